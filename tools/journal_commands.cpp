/*
 * Implements the "journal" command of tago-tool. It parses the options, resolves the one optional
 * path into the folder and file name that PaymentJournal takes, and loads the journal. It then
 * prints each unreadable line, and finally prints every record on one line, or only open and
 * still-sending records when --open is given.
 */
#include <cstdio>

#include <QFileInfo>

#include "commands.h"
#include "core/payment_journal.h"

namespace tago::tool {

constexpr const char* kJournalUsage = "tago-tool journal [--open] [FOLDER | FILE]";

void JournalHelp() {
    std::printf(
        "usage: %s\n"
        "  Every payment of the payment journal with its current state, one a line, in clear.\n"
        "  --open   only payments whose outcome is unknown and not settled yet (and any left\n"
        "           in flight by a program that stopped: the client marks them unknown when\n"
        "           it starts)\n"
        "  FOLDER   the client's working folder (default: the current folder)\n"
        "  FILE     a journal file of another name\n"
        "  The journal is only read, never changed. A line that cannot be read (cut short by\n"
        "  a crash) is reported and the rest is listed.\n",
        kJournalUsage);
}

namespace {

// Maps each journal state to a fixed label; the "?" after the switch covers a value outside the
// enumerators.
std::string StateText(const JournalRecord& r) {
    switch (r.state) {
        case JournalState::Sending:
            return "SENDING, NO OUTCOME YET";
        case JournalState::Paid:
            return "PAID";
        case JournalState::Refused:
            return "REFUSED";
        case JournalState::NotSent:
            return "NOT SENT";
        case JournalState::Unknown:
            return "UNKNOWN, OPEN";
        case JournalState::SettledPaid:
            return "SETTLED: PAID";
        case JournalState::SettledNotPaid:
            return "SETTLED: NOT PAID";
        case JournalState::SettledByHand:
            return "SETTLED BY HAND";
    }
    return "?";
}

// The point, screen and reason parts are appended only when non-empty, so the position of later
// fields differs from line to line.
void PrintRecord(const JournalRecord& r) {
    const JournalPayment& p = r.payment;
    std::string line = p.time.toString("yyyy-MM-dd HH:mm:ss").toStdString() + "  " + StateText(r) +
                       "  id " + p.id + "  operator " + p.operatorId;
    if (!p.paymentPoint.empty()) line += "  point " + p.paymentPoint;
    line += "  product " + p.productCode + "  customer " + p.customer + "  amount " +
            FormatRupiah(p.amount) + "  STAN " + p.stan + "  RRN " + p.rrn;
    if (!p.screen.empty()) line += "  screen " + p.screen;
    if (!r.reason.empty()) line += "  (" + r.reason + ")";
    std::printf("%s\n", line.c_str());
}

}  // namespace

// The payment journal in clear: every payment with its state, or only the open ones.
int JournalCommand(const Args& args) {
    bool openOnly = false;
    std::string where;
    // --help exits at once when it is reached, but an earlier bad argument returns usage first.
    // Only one path is taken, so a second path, any other dash option or an empty argument gives
    // usage.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            JournalHelp();
            return 0;
        }
        if (a == "--open") {
            openOnly = true;
        } else if (where.empty() && !a.empty() && a[0] != '-') {
            where = a;
        } else {
            return Usage(kJournalUsage);
        }
    }
    // The default is the standard journal file name in the current folder.
    std::string folder = "./";
    std::string name(kPaymentJournalFile);
    if (!where.empty()) {
        const QFileInfo info(QString::fromStdString(where));
        if (info.isDir()) {
            // A folder gets a trailing slash when it lacks one: "data" becomes "data/".
            folder = where + (where.back() == '/' ? "" : "/");
        } else {
            // Anything that is not a folder, a missing path included, is taken as a file: its
            // absolute parent becomes the folder and its last part the name.
            folder = info.absolutePath().toStdString() + "/";
            name = info.fileName().toStdString();
        }
    }
    PaymentJournal journal(folder, name);
    if (!journal.Load(QDateTime::currentDateTime(), true))
        return Fail("cannot read " + journal.Path());
    for (const std::string& torn : journal.TornLines())
        std::printf("(unreadable line, skipped) %s\n", torn.c_str());
    int shown = 0;
    for (const JournalRecord& r : journal.All()) {
        // --open keeps the records that Open() reports and also those still Sending.
        if (openOnly && !r.Open() && r.state != JournalState::Sending) continue;
        PrintRecord(r);
        ++shown;
    }
    // Printed whenever no record was printed, even without --open, for example when the journal is
    // empty.
    if (shown == 0) std::printf("nothing open\n");
    return 0;
}

}  // namespace tago::tool
