/*
 * Turns a receipt text read from standard input into what the printer would get, and writes it to
 * standard output. The options fill three records: the input (copy label, references, product
 * code), the printer settings and the stamp (time, version, operator). After the options, the
 * model default is set from the final mode and the profile's check texts are read. Only then is
 * standard input read and composed, and the raw bytes (plus one line each on the ink route) are
 * written out.
 */
#include <cstdio>
#include <iostream>
#include <iterator>
#include <utility>

#include <QDateTime>

#include "commands.h"
#include "core/clock.h"
#include "core/text.h"
#include "print/receipt_composer.h"

namespace tago::tool {
namespace {

constexpr const char* kReceiptUsage =
    "tago-tool receipt [OPTIONS] < RECEIPT-TEXT\n"
    "  Writes what the printer would get for a receipt text (element 62, with \"[*-*]\" and\n"
    "  element 63 for a two-part receipt): the raw ESC/P job of a dot-matrix printer, or the\n"
    "  lines of an ink printer, one per line.\n"
    "  --paper P        paper layout 0 to 5 (CONFIG-PAPER; default 0)\n"
    "  --model MODEL    printer model (CONFIG-TYPE-PRINTER): LX-300+, LX-300+II, LX-300,\n"
    "                   LX-800, OTHER_PRINTER, PRINTER_TINTA (default OTHER_PRINTER;\n"
    "                   PRINTER_TINTA with --ink)\n"
    "  --dot-matrix     a dot-matrix printer: raw ESC/P bytes (the default)\n"
    "  --ink            an ink or laser printer: the printed lines\n"
    "  --copy LABEL     copy label of the header (default ASLI; reprints say COPY)\n"
    "  --stan STAN      first reference of the check line (element 11)\n"
    "  --rrn RRN        second reference of the check line (element 37)\n"
    "  --product CODE   product code (100301, 100302 and 100311 are PLN; 000000 has no\n"
    "                   header and no check line)\n"
    "  --user ID        the logged-in operator\n"
    "  --time TIME      print time as yyyymmddhhnnss (default now)\n"
    "  --version V      program version of the header (default this build's)\n"
    "  The check texts come from the site profile's [receipt] section.";

// These are the only two options without a value; every other option consumes the argument after
// it.
bool IsFlag(const std::string& name) {
    return name == "--dot-matrix" || name == "--ink";
}

}  // namespace

void ReceiptHelp() {
    std::puts(kReceiptUsage);
}

int ReceiptCommand(const SiteProfile& site, const Args& args) {
    ReceiptInput input;
    // Starts in dot-matrix mode on paper "0" with an empty model, so the default below can tell
    // whether --model was given.
    ReceiptSettings settings{true, "0", ""};
    ReceiptStamp stamp{SystemClock().Now(), ProgramVersion(), "", "", ""};
    // Options are read in order and a later one overwrites an earlier one, so with both --ink and
    // --dot-matrix the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            ReceiptHelp();
            return 0;
        }
        if (IsFlag(name)) {
            settings.dotMatrixMode = name == "--dot-matrix";
            continue;
        }
        // A value option given as the last argument has no value and ends the run as a usage error
        // (status 2).
        if (i + 1 >= args.size()) return Usage(kReceiptUsage);
        const std::string& value = args[++i];
        if (name == "--time") {
            stamp.printTime =
                QDateTime::fromString(QString::fromStdString(value), "yyyyMMddHHmmss");
            // The time is kept only if it is exactly 14 characters and parses as valid; otherwise
            // the run fails with status 1.
            if (value.size() != 14 || !stamp.printTime.isValid())
                return Fail("--time wants yyyymmddhhnnss, got \"" + value + "\"");
            continue;
        }
        // The options that take their text as it is.
        const std::pair<const char*, std::string*> texts[] = {
            {"--paper", &settings.configPaper}, {"--model", &settings.configTypePrinter},
            {"--copy", &input.copyLabel},       {"--stan", &input.reference1},
            {"--rrn", &input.reference2},       {"--product", &input.productCode},
            {"--user", &stamp.userId},          {"--version", &stamp.version}};
        std::string* target = nullptr;
        // The option names are distinct, so at most one entry matches; a name not in the table
        // leaves target null.
        for (const auto& [option, field] : texts)
            if (name == option) target = field;
        if (target == nullptr) return Usage(kReceiptUsage);
        *target = value;
    }
    // This runs after the loop because it depends on the final mode: --ink alone gives
    // PRINTER_TINTA, no mode option gives OTHER_PRINTER, and an explicit --model is kept.
    if (settings.configTypePrinter.empty())
        settings.configTypePrinter = settings.dotMatrixMode ? "OTHER_PRINTER" : "PRINTER_TINTA";
    std::string error;
    if (!ReadReceiptCheckTexts(site, stamp, &error)) return Fail(error);

    input.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    const ComposedReceipt receipt = ComposeReceipt(input, settings, stamp);
    if (receipt.paperReplaced)
        std::fprintf(stderr,
                     "tago-tool: paper \"%s\" is none of 0 to 5; printed as the client "
                     "does, as paper 0\n",
                     settings.configPaper.c_str());
    std::string out = receipt.bytes;
    // On the ink route the lines follow the raw bytes, each ended by a newline; other routes write
    // the bytes alone.
    if (receipt.route == ReceiptRoute::Ink)
        for (const std::string& line : receipt.lines)
            out += line + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) != 0 ? Fail("cannot write the output") : 0;
}

}  // namespace tago::tool
