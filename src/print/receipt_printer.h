// PrintReceipt: composes a receipt and prints it at once on the counter's printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/printer_profile.h"
#include "print/receipt_composer.h"

namespace tago {

class ActivityLog;
class Clock;
class OperatorUi;

// False: the program runs natively, not on a compatibility layer of another system.
constexpr bool RunningOnUnixLayer() {
    return false;
}

struct ReceiptPrinterSetup {
    PrinterProfile profile;
    std::string tempFolder;  // a folder of the program's own for the roll-paper print file
    std::string version;     // printed in the header; empty: ProgramVersion()
    const ActivityLog* log = nullptr;
};

class ReceiptPrinter {
  public:
    ReceiptPrinter(RawPrintSink& sink, OperatorUi& ui, const Clock& clock,
                   ReceiptPrinterSetup setup);

    // Prints one receipt. A printer failure never stops the caller: the operator is told in our
    // words ("U02:W-TR", 100, PrintFailureText), the log gets the printer's own text and
    // details, and the answer is false; the receipt can be printed again later.
    bool PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                      const ReceiptInput& input);
    bool PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                      std::string_view text, std::string_view copyLabel,
                      std::string_view reference1, std::string_view reference2,
                      std::string_view productCode);

    // While held (calls nest), a failure's notice waits instead of showing at once, so that a
    // payment's own result comes first; the last Release shows the waiting notices, each text
    // once, in order.
    void HoldNotices() { ++held_; }
    void ReleaseNotices();

  private:
    PrintError Print(const ComposedReceipt& receipt);
    PrintError PrintThroughFile(const ComposedReceipt& receipt);
    void Log(const std::string& line) const;

    RawPrintSink& sink_;
    OperatorUi& ui_;
    const Clock& clock_;
    ReceiptPrinterSetup setup_;
    int inkJobs_ = 0;
    int held_ = 0;
    std::vector<std::string> waiting_;
};

// Holds a printer's failure notices for as long as it lives (a payment run).
class ReceiptNoticeHold {
  public:
    explicit ReceiptNoticeHold(ReceiptPrinter& printer) : printer_(printer) {
        printer_.HoldNotices();
    }
    ~ReceiptNoticeHold() { printer_.ReleaseNotices(); }
    ReceiptNoticeHold(const ReceiptNoticeHold&) = delete;
    ReceiptNoticeHold& operator=(const ReceiptNoticeHold&) = delete;

  private:
    ReceiptPrinter& printer_;
};

}  // namespace tago
