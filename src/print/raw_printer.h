// Raw printing: ESC/P command bytes, the raw printer object and the jobs it sends to a sink.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

enum class PrintFailure {
    NoDefaultPrinter,
    PrinterNotAvailable,  // subject: the printer
    Document,             // subject: the document
};

// A failed print job, in the printer system's own words for the log (message, and in detail
// what the print system answered). The operator is told in ours (PrintFailureText).
struct ERAWPrinterError {
    std::string message;
    std::string detail;
    PrintFailure kind = PrintFailure::Document;
    std::string subject;
};

// What the cashier is told of a receipt that did not print: what is wrong, that the transaction
// itself is done, and that the receipt can be printed again from "Cetak Ulang".
std::string PrintFailureText(const ERAWPrinterError& error);
// The same cause for other printouts (reports), without the words on receipts.
std::string PrintFailureCause(const ERAWPrinterError& error);
using PrintError = std::optional<ERAWPrinterError>;

ERAWPrinterError NoDefaultPrinterError();
ERAWPrinterError PrinterNotAvailableError(std::string_view printer);
ERAWPrinterError DocumentError(std::string_view document);

// Where raw jobs go: a print queue, a folder, or a test's recorder. One call is one whole job;
// the bytes reach the printer unchanged and in order.
class RawPrintSink {
  public:
    virtual ~RawPrintSink() = default;
    // printer empty: the default printer.
    virtual PrintError SubmitRawJob(const std::string& printer, const std::string& title,
                                    std::string_view bytes) = 0;
};

enum class TRawFontName { rfnCourier, rfnRoman, rfnSanserif };
enum class TRawFontPitch { rfpNormal, rfpCondensed, rfpExpanded, rfpDoubled };
enum class TRawFontStyle {
    rfsBold,
    rfsItalic,
    rfsUnderline,
    rfsStrike,
    rfsSubScript,
    rfsSuperScript
};
enum class TRawCommandType { rpcIBM, rpcEpson };
enum class TRawPrintingMode { rpmText, rpmGraphic };
enum class TRawLineEnd { LfCr, CrLf, Lf, Cr };

// A set of TRawFontStyle values.
class TRawFontStyles {
  public:
    TRawFontStyles() = default;
    TRawFontStyles(std::initializer_list<TRawFontStyle> styles) {
        for (TRawFontStyle s : styles)
            Include(s);
    }
    void Include(TRawFontStyle s) { bits_ |= Bit(s); }
    void Exclude(TRawFontStyle s) { bits_ &= static_cast<std::uint8_t>(~Bit(s)); }
    bool Has(TRawFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    bool operator==(const TRawFontStyles&) const = default;

  private:
    static std::uint8_t Bit(TRawFontStyle s) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
    }
    std::uint8_t bits_ = 0;
};

// The raw printer: collects one job's bytes (font commands, lines, line ends, page breaks) and
// hands the whole job to its sink at EndDoc. Epson commands only; with rpcIBM no font command
// is sent.
class TRAWPrinter {
  public:
    explicit TRAWPrinter(RawPrintSink& sink) : sink_(sink) {}

    std::string PrinterName;  // empty: the default printer
    std::string DocumentTitle = "RAW Printing";
    TRawCommandType CommandType = TRawCommandType::rpcEpson;
    TRawPrintingMode PrintingMode = TRawPrintingMode::rpmText;
    int LeftMargin = 0;
    int TopMargin = 0;
    int PageWidth = 98;
    int PageHeight = 68;  // lines; a page break comes after this many counted line ends
    bool EjectOnFinish = true;
    bool ResetOnStart = false;
    TRawLineEnd LineEnd = TRawLineEnd::LfCr;
    std::function<void()> OnBeforePrint;
    std::function<void()> OnAfterPrint;
    std::function<void()> OnNewPage;

    TRawFontName FontName() const { return font_; }
    TRawFontPitch FontPitch() const { return pitch_; }
    TRawFontStyles FontStyle() const { return style_; }
    // Each setter sends its commands into the job.
    void SetFontName(TRawFontName font);
    void SetFontPitch(TRawFontPitch pitch);
    void SetFontStyle(TRawFontStyles style);
    // Courier, condensed, no style; back to the previous settings; then the given pitch and
    // Courier again.
    void SendFontSetup(TRawFontPitch pitch);

    int CurrentPage() const { return currentPage_; }

    void BeginDoc();
    void Write(std::string_view bytes);
    // A counted line end: the line-end bytes, a page break when the page is full, then the
    // font set-up again and the left margin.
    void NewLine();
    // Hands the job to the sink. The bytes of the job are kept for inspection.
    PrintError EndDoc();
    const std::string& JobBytes() const { return job_; }

  private:
    void PageBreak();

    RawPrintSink& sink_;
    TRawFontName font_ = TRawFontName::rfnCourier;
    TRawFontPitch pitch_ = TRawFontPitch::rfpNormal;
    TRawFontStyles style_;
    TRawFontPitch setupPitch_ = TRawFontPitch::rfpNormal;
    std::string job_;
    int line_ = 0;
    int currentPage_ = 0;
};

// Receipt mode: the font set-up, then every line followed by LF. No page breaks, no form feed.
PrintError RawPrintLines(RawPrintSink& sink, const std::string& printer,
                         const std::vector<std::string>& lines, TRawFontPitch pitch);
// Report mode: condensed Courier, every line followed by LF CR, a form feed after every 84th
// line end, the font set-up after every line end. No form feed at the end.
PrintError RawPrintReportLines(RawPrintSink& sink, const std::string& printer,
                               const std::vector<std::string>& lines);
// A file's bytes as one raw job (document "MyDocument").
PrintError SpoolFileRaw(RawPrintSink& sink, const std::string& printer, const std::string& path);

// The bytes RawPrintLines sends for these lines.
std::string RawReceiptJobBytes(const std::vector<std::string>& lines, TRawFontPitch pitch);

}  // namespace tago
