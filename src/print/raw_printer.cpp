/*
 * Builds ESC/P print jobs as one byte string and hands them to a RawPrintSink. TRAWPrinter keeps
 * the current font, pitch and style plus line and page counters, and its setters append command
 * bytes only when CommandType is rpcEpson. BeginDoc clears the buffer and EndDoc submits it whole,
 * so a job runs BeginDoc, then writes, then EndDoc. The free functions compose receipts and
 * reports through it, and turn print failures into error values and user-facing text.
 */
#include "print/raw_printer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace tago {
namespace {

constexpr char ESC = 27;
constexpr char SI = 15;
constexpr char DC2 = 18;
constexpr char FF = 12;

std::string Esc(std::string_view rest) {
    return std::string(1, ESC) + std::string(rest);
}

std::string PitchCommand(TRawFontPitch pitch) {
    switch (pitch) {
        case TRawFontPitch::rfpNormal:
            return std::string(1, DC2) + Esc("M");
        case TRawFontPitch::rfpCondensed:
            return std::string(1, SI);
        case TRawFontPitch::rfpExpanded:
            return Esc("P");
        case TRawFontPitch::rfpDoubled:
            return Esc("W1");
    }
    return {};
}

std::string FontCommand(TRawFontName font) {
    switch (font) {
        case TRawFontName::rfnCourier:
            return Esc("x0");
        case TRawFontName::rfnRoman:
            return Esc("x1");
        case TRawFontName::rfnSanserif:
            break;  // no command of its own; the pitch still follows
    }
    return {};
}

// Each style has an on and an off command. SetFontStyle sends one of the two for every row, so no
// style carries over from earlier.
struct StyleCommands {
    TRawFontStyle style;
    const char* on;
    const char* off;
};
// In the order the commands are sent.
constexpr std::array<StyleCommands, 6> kStyleCommands = {{
    {TRawFontStyle::rfsBold, "E", "F"},
    {TRawFontStyle::rfsItalic, "4", "5"},
    {TRawFontStyle::rfsUnderline, "-1", "-0"},
    {TRawFontStyle::rfsStrike, "G", "H"},
    {TRawFontStyle::rfsSuperScript, "S1", "T"},
    {TRawFontStyle::rfsSubScript, "S0", "T"},
}};

std::string LineEndBytes(TRawLineEnd end) {
    switch (end) {
        case TRawLineEnd::LfCr:
            return "\n\r";
        case TRawLineEnd::CrLf:
            return "\r\n";
        case TRawLineEnd::Lf:
            return "\n";
        case TRawLineEnd::Cr:
            return "\r";
    }
    // Values outside the enum fall back to LF then CR.
    return "\n\r";
}

// Accepts every job and drops it, which lets RawReceiptJobBytes compose a job without printing it.
class DiscardSink : public RawPrintSink {
  public:
    PrintError SubmitRawJob(const std::string&, const std::string&, std::string_view) override {
        return std::nullopt;
    }
};

}  // namespace

// Each error holds a message, an empty detail, the failure kind and, for the named kinds, the
// printer or document.
ERAWPrinterError NoDefaultPrinterError() {
    return {"No default printer found.", {}, PrintFailure::NoDefaultPrinter, {}};
}

ERAWPrinterError PrinterNotAvailableError(std::string_view printer) {
    return {"The printer \"" + std::string(printer) + "\" is not available.",
            {},
            PrintFailure::PrinterNotAvailable,
            std::string(printer)};
}

ERAWPrinterError DocumentError(std::string_view document) {
    return {"Error printing the document \"" + std::string(document) + "\".",
            {},
            PrintFailure::Document,
            std::string(document)};
}

std::string PrintFailureCause(const ERAWPrinterError& error) {
    switch (error.kind) {
        case PrintFailure::NoDefaultPrinter:
            return "TIDAK ADA PRINTER UTAMA (DEFAULT) DI KOMPUTER INI.";
        case PrintFailure::PrinterNotAvailable:
            return "PRINTER \"" + error.subject +
                   "\" TIDAK TERSEDIA (MATI, TIDAK TERHUBUNG ATAU TIDAK DIKENAL).";
        case PrintFailure::Document:
            break;
    }
    return "PRINTER GAGAL MENCETAK DOKUMEN (KERTAS, KABEL ATAU ANTRIAN CETAK BERMASALAH).";
}

// The parts are joined with CR, with a blank line before the closing advice.
std::string PrintFailureText(const ERAWPrinterError& error) {
    return "STRUK TIDAK DAPAT DICETAK :\r" + PrintFailureCause(error) +
           "\r\rTRANSAKSINYA SENDIRI SUDAH SELESAI, JANGAN DIULANG.\r"
           "PERIKSA PRINTER, LALU CETAK STRUK INI LAGI DARI MENU \"Cetak Ulang\".";
}

// The font is stored even for other command types, so that SendFontSetup can restore it. For
// Epson, the pitch is sent again after each font command.
void TRAWPrinter::SetFontName(TRawFontName font) {
    font_ = font;
    if (CommandType != TRawCommandType::rpcEpson) return;
    Write(FontCommand(font));
    SetFontPitch(pitch_);
}

void TRAWPrinter::SetFontPitch(TRawFontPitch pitch) {
    pitch_ = pitch;
    if (CommandType != TRawCommandType::rpcEpson) return;
    // W0 is sent before every pitch, so moving away from rfpDoubled, whose command is W1, does not
    // keep that width.
    Write(Esc("W0"));
    Write(PitchCommand(pitch));
}

void TRAWPrinter::SetFontStyle(TRawFontStyles style) {
    style_ = style;
    if (CommandType != TRawCommandType::rpcEpson) return;
    // For example, the style {bold} sends E, 5, -0, H, T, T, each after ESC.
    for (const StyleCommands& c : kStyleCommands)
        Write(Esc(style.Has(c.style) ? c.on : c.off));
}

void TRAWPrinter::SendFontSetup(TRawFontPitch pitch) {
    // Saved for NewLine, which repeats this setup after every line end.
    setupPitch_ = pitch;
    const TRawFontName font = font_;
    const TRawFontPitch previousPitch = pitch_;
    const TRawFontStyles style = style_;
    // Sends a Courier, condensed, plain base, then the caller's saved font, pitch and style, then
    // the requested pitch, and ends on Courier. Afterwards font_ is Courier, pitch_ is the
    // argument and style_ is the saved style.
    SetFontName(TRawFontName::rfnCourier);
    SetFontPitch(TRawFontPitch::rfpCondensed);
    SetFontStyle({});
    SetFontName(font);
    SetFontPitch(previousPitch);
    SetFontStyle(style);
    SetFontPitch(pitch);
    SetFontName(TRawFontName::rfnCourier);
}

void TRAWPrinter::BeginDoc() {
    job_.clear();
    line_ = 0;
    currentPage_ = 1;
    if (OnBeforePrint) OnBeforePrint();
    // The reset comes after OnBeforePrint and before any setup the caller writes.
    if (ResetOnStart && CommandType == TRawCommandType::rpcEpson) Write(Esc("@"));
}

void TRAWPrinter::Write(std::string_view bytes) {
    job_.append(bytes);
}

void TRAWPrinter::NewLine() {
    Write(LineEndBytes(LineEnd));
    // With PageHeight 84, the 84th NewLine sends a form feed and restarts the count at 0. Font
    // setup and the left margin follow on every new line, and a negative LeftMargin pads nothing.
    if (++line_ >= PageHeight) PageBreak();
    SendFontSetup(setupPitch_);
    Write(std::string(static_cast<size_t>(std::max(LeftMargin, 0)), ' '));
}

void TRAWPrinter::PageBreak() {
    Write(std::string(1, FF));
    line_ = 0;
    ++currentPage_;
    if (OnNewPage) OnNewPage();
}

PrintError TRAWPrinter::EndDoc() {
    if (EjectOnFinish) Write(std::string(1, FF));
    // The whole buffer goes out as one job, and OnAfterPrint runs only when the sink reports no
    // error.
    PrintError error = sink_.SubmitRawJob(PrinterName, DocumentTitle, job_);
    if (!error && OnAfterPrint) OnAfterPrint();
    return error;
}

namespace {

void ComposeReceiptJob(TRAWPrinter& printer, const std::vector<std::string>& lines,
                       TRawFontPitch pitch) {
    printer.EjectOnFinish = false;  // a receipt ends with its own paper feed
    printer.BeginDoc();
    printer.SendFontSetup(pitch);
    for (const std::string& line : lines) {
        // Lines end with a bare LF rather than NewLine, so LineEnd, LeftMargin and PageHeight do
        // not apply and no page breaks are inserted.
        printer.Write(line);
        printer.Write("\n");
    }
}

}  // namespace

std::string RawReceiptJobBytes(const std::vector<std::string>& lines, TRawFontPitch pitch) {
    DiscardSink sink;
    TRAWPrinter printer(sink);
    ComposeReceiptJob(printer, lines, pitch);
    // EndDoc never runs here, so nothing is submitted and OnAfterPrint is not called.
    return printer.JobBytes();
}

PrintError RawPrintLines(RawPrintSink& sink, const std::string& printerName,
                         const std::vector<std::string>& lines, TRawFontPitch pitch) {
    TRAWPrinter printer(sink);
    printer.PrinterName = printerName;
    ComposeReceiptJob(printer, lines, pitch);
    return printer.EndDoc();
}

PrintError RawPrintReportLines(RawPrintSink& sink, const std::string& printerName,
                               const std::vector<std::string>& lines) {
    TRAWPrinter printer(sink);
    printer.PrinterName = printerName;
    // Report lines go through NewLine, so a form feed follows every 84 lines.
    printer.PageHeight = 84;
    printer.EjectOnFinish = false;
    printer.BeginDoc();
    printer.SendFontSetup(TRawFontPitch::rfpCondensed);
    for (const std::string& line : lines) {
        printer.Write(line);
        printer.NewLine();
    }
    return printer.EndDoc();
}

PrintError SpoolFileRaw(RawPrintSink& sink, const std::string& printerName,
                        const std::string& path) {
    static const std::string kTitle = "MyDocument";
    // Binary mode keeps the file's bytes unchanged. An unreadable file gives a Document error
    // whose detail names the path.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ERAWPrinterError error = DocumentError(kTitle);
        error.detail = "cannot read " + path;
        return error;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return sink.SubmitRawJob(printerName, kTitle, bytes.str());
}

}  // namespace tago
