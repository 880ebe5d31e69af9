#include <cstdio>

#include "commands.h"
#include "core/payment_journal.h"

namespace tago::tool {

// The journal of payments with an unknown outcome, one payment a line, in clear.
int JournalCommand(const Args& args) {
    if (args.size() > 1) return Usage("tago-tool journal [FILE]");
    const std::string path = args.empty() ? std::string(kPaymentJournalFile) : args[0];
    const auto lines = ReadJournal(path);
    if (!lines) return Fail("cannot read " + path);
    int bad = 0;
    for (const std::string& line : *lines) {
        const auto p = ParseJournalLine(line);
        if (!p) {
            std::printf("(unreadable line) %s\n", line.c_str());
            ++bad;
            continue;
        }
        std::printf("%s  operator %s  product %s  customer %s  amount %s  STAN %s  RRN %s  (%s)\n",
                    p->time.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str(),
                    p->operatorId.c_str(), p->productCode.c_str(), p->customer.c_str(),
                    FormatRupiah(p->amount).c_str(), p->stan.c_str(), p->rrn.c_str(),
                    p->reason.c_str());
    }
    return bad == 0 ? 0 : 1;
}

}  // namespace tago::tool
