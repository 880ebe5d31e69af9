/*
 * Prints a composed receipt and reports the outcome to the operator and the activity log.
 * PrintReceipt stamps the input with the clock time, version, user and the profile's check texts,
 * composes it, and sends it by the route ComposeReceipt chose. That route is a raw line job to the
 * sink, a temporary file spooled raw, or ink printing. A failure is logged with its references and
 * system detail. Its operator notice is shown at once, or held while held_ is above zero and shown
 * later by ReleaseNotices.
 */
#include "print/receipt_printer.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "print/ink_printer.h"

namespace tago {

ReceiptPrinter::ReceiptPrinter(RawPrintSink& sink, OperatorUi& ui, const Clock& clock,
                               ReceiptPrinterSetup setup)
    : sink_(sink), ui_(ui), clock_(clock), setup_(std::move(setup)) {
    // An empty version in the setup is replaced by ProgramVersion(), so every header carries a
    // version.
    if (setup_.version.empty()) setup_.version = ProgramVersion();
}

bool ReceiptPrinter::PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                                  std::string_view text, std::string_view copyLabel,
                                  std::string_view reference1, std::string_view reference2,
                                  std::string_view productCode) {
    return PrintReceipt(
        settings, userId,
        ReceiptInput{std::string(text), std::string(copyLabel), std::string(reference1),
                     std::string(reference2), std::string(productCode)});
}

bool ReceiptPrinter::PrintReceipt(const ReceiptSettings& settings, const std::string& userId,
                                  const ReceiptInput& input) {
    const ReceiptStamp stamp{clock_.Now(), setup_.version, userId, setup_.profile.checkPrefix,
                             setup_.profile.checkSuffix};
    const ComposedReceipt receipt = ComposeReceipt(input, settings, stamp);
    // The receipt still prints with layout "0"; only the log records the unknown setting.
    if (receipt.paperReplaced)
        Log("STRUK|CONFIG-PAPER=" + settings.configPaper + "|TIDAK DIKENAL|DICETAK SEPERTI 0");

    const PrintError error = Print(receipt);
    if (error) {
        Log("STRUK|GAGAL|" + input.reference1 + "|" + input.reference2 + "|" + error->message +
            (error->detail.empty() ? "" : "|" + error->detail));
        const std::string notice = PrintFailureText(*error);
        if (held_ > 0) {
            // Identical notices are queued once, so several failures with the same cause give one
            // message.
            if (std::find(waiting_.begin(), waiting_.end(), notice) == waiting_.end())
                waiting_.push_back(notice);
        } else {
            ShowOperatorMessage(ui_, "U02:W-TR", 100, notice);
        }
        return false;
    }
    Log("STRUK|" + (input.copyLabel.empty() ? std::string("ASLI") : input.copyLabel) + "|" +
        input.reference1 + "|" + input.reference2 + "|OK");
    return true;
}

void ReceiptPrinter::ReleaseNotices() {
    // Each call lowers the hold by one, never below zero. Only the call that reaches zero shows
    // the queued notices, in order, and the swap empties waiting_ before any is shown.
    if (held_ > 0) --held_;
    if (held_ > 0) return;
    std::vector<std::string> notices;
    notices.swap(waiting_);
    for (const std::string& notice : notices)
        ShowOperatorMessage(ui_, "U02:W-TR", 100, notice);
}

PrintError ReceiptPrinter::Print(const ComposedReceipt& receipt) {
    switch (receipt.route) {
        case ReceiptRoute::RawLines:
            return RawPrintLines(sink_, setup_.profile.rawQueue, receipt.lines, receipt.pitch);
        case ReceiptRoute::SpoolFile:
            return PrintThroughFile(receipt);
        case ReceiptRoute::Ink:
            break;
    }
    std::string pdfPath;
    // Without an ink folder, pdfPath stays empty when PrintInkReceipt is called.
    if (!setup_.profile.inkFolder.empty()) {
        if (!QDir().mkpath(QString::fromStdString(setup_.profile.inkFolder)))
            return PrinterNotAvailableError(setup_.profile.inkFolder);
        // The millisecond time plus the running counter keeps two PDFs made in the same
        // millisecond apart.
        pdfPath = setup_.profile.inkFolder + "/STRUK-" +
                  clock_.Now().toString("yyyyMMdd-HHmmsszzz").toStdString() + "-" +
                  std::to_string(++inkJobs_) + ".pdf";
    }
    return PrintInkReceipt(receipt.lines, receipt.inkFontSize, receipt.paper == "3", pdfPath);
}

// Roll paper: the lines go to a file first, and the file to the printer.
PrintError ReceiptPrinter::PrintThroughFile(const ComposedReceipt& receipt) {
    // The result of mkpath is not checked; a missing folder shows up as the file failing to open
    // below.
    QDir().mkpath(QString::fromStdString(setup_.tempFolder));
    const QString stem = QDir(QString::fromStdString(setup_.tempFolder))
                             .filePath("debugprint_" + clock_.Now().toString("yyMMddHHmmsszzz"));
    QFile file;
    // NewOnly never overwrites an existing file. debugprint_<time>.txt is tried first, then
    // suffixes -1 up to -99, and the file is readable and writable only by its owner.
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        file.setFileName(stem + (attempt == 0 ? QString() : "-" + QString::number(attempt)) +
                         ".txt");
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const qint64 size = static_cast<qint64>(receipt.bytes.size());
    const bool written = file.isOpen() && file.write(receipt.bytes.data(), size) == size;
    file.close();
    PrintError error;
    if (!written) {
        error = DocumentError("MyDocument");
        error->detail = "cannot write " + file.fileName().toStdString();
    } else {
        error = SpoolFileRaw(sink_, setup_.profile.rawQueue, file.fileName().toStdString());
    }
    // The temporary file is removed whether spooling succeeded or not.
    if (file.exists() && !file.remove()) file.remove();  // one retry
    return error;
}

void ReceiptPrinter::Log(const std::string& line) const {
    if (setup_.log != nullptr) setup_.log->WriteActivityLog(line);
}

}  // namespace tago
