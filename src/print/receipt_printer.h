// PrintReceipt: composes a receipt and prints it at once on the counter's printer.
#pragma once

#include <string>
#include <string_view>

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

    // Prints one receipt. A printer failure never stops the caller: the operator sees the
    // printer's own text ("U02:E-TR", 100), the log gets the details, and the answer is false;
    // the receipt can be printed again later.
    bool PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                      const ReceiptInput& input);
    bool PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                      std::string_view text, std::string_view copyLabel,
                      std::string_view reference1, std::string_view reference2,
                      std::string_view productCode);

  private:
    PrintError Print(const ComposedReceipt& receipt);
    PrintError PrintThroughFile(const ComposedReceipt& receipt);
    void Log(const std::string& line) const;

    RawPrintSink& sink_;
    OperatorUi& ui_;
    const Clock& clock_;
    ReceiptPrinterSetup setup_;
    int inkJobs_ = 0;
};

}  // namespace tago
