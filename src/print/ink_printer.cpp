/*
 * Draws receipt and report text with a QPainter onto a QPrinter, which feeds either a real printer
 * or a PDF file. PrintInkReceipt picks that target and hands over to PrintReceiptPage.
 * PrintReceiptPage splits each line into plain and bold runs, shrinks one monospace font until the
 * widest line fits, and lays the lines top-down with page breaks. PrintLinesOnCanvas draws lines
 * in the printer's own page layout without that parsing. Both painters use MonospaceFont, whose
 * family is chosen once from the installed fonts.
 */
#include "print/ink_printer.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/text.h"

namespace tago {
namespace {

// The document name set on ink jobs; the error texts repeat whatever name the printer carries.
const char* const kInkDocument = "STRUK";

// A line split into runs of plain and bold text.
struct Run {
    QString text;
    bool bold = false;
};

// Brackets become parentheses first, then the text is cut at whichever of "<b>" or "</b>" comes
// next. Trace "x<b>y</b>": "x" is plain, the tag turns bold on, "y" is bold, "</b>" turns bold off
// and the empty rest is dropped. A "</b>" with no opener only sets plain, and tags do not nest.
std::vector<Run> Runs(const std::string& line) {
    std::string shown = line;
    for (char& c : shown) {
        if (c == '[') c = '(';
        if (c == ']') c = ')';
    }
    std::vector<Run> runs;
    bool bold = false;
    size_t at = 0;
    while (at <= shown.size()) {
        const size_t on = shown.find("<b>", at);
        const size_t off = shown.find("</b>", at);
        const size_t tag = std::min(on, off);
        // When no tag is left, npos as the length takes the rest of the line.
        const std::string piece = shown.substr(at, tag == std::string::npos ? tag : tag - at);
        if (!piece.empty()) runs.push_back({ToQString(piece), bold});
        if (tag == std::string::npos) break;
        bold = tag == on;
        at = tag + (bold ? 3 : 4);
    }
    return runs;
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// Sums each run's advance in its own weight, because bold glyphs may be wider than plain ones.
qreal Advance(const std::vector<Run>& runs, const QFont& font, QPaintDevice* device) {
    const QFontMetricsF plain(font, device);
    const QFontMetricsF bold(Bold(font), device);
    qreal width = 0;
    for (const Run& r : runs)
        width += (r.bold ? bold : plain).horizontalAdvance(r.text);
    return width;
}

// The lines of a text, with any line breaks inside a line taken as further lines.
std::vector<std::string> SplitBreaks(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        for (const std::string& part : Explode("\n", ReplaceAll(line, "\r\n", "\n")))
            out.push_back(part);
    return out;
}

}  // namespace

FontStyle FontStyleOf(const QFont& font) {
    return {font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

const std::vector<std::string>& MonospaceFaces() {
    static const std::vector<std::string> faces = {"Courier New",
                                                   "Bitstream Vera Sans Mono",
                                                   "Courier 10 Pitch",
                                                   "Courier-PS",
                                                   "FreeMono",
                                                   "Liberation Mono",
                                                   "Liberation Mono Bold",
                                                   "Liberation Mono Bold Italic",
                                                   "Liberation Mono Italic",
                                                   "Liberation Mono Regular",
                                                   "Mitra Mono",
                                                   "Nimbus Mono L",
                                                   "Noto Mono",
                                                   "Tlwg Typist",
                                                   "Tlwg Typo",
                                                   "TlwgMono",
                                                   "TlwgTypewriter",
                                                   "Ubuntu Mono",
                                                   "Lucida Console",
                                                   "Courier New",
                                                   "Courier",
                                                   "Andale Mono"};
    return faces;
}

QString MonospaceFamily() {
    // Installed fonts do not change while the program runs.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const std::string& face : MonospaceFaces()) {
            const QString name = QString::fromStdString(face);
            if (installed.contains(name, Qt::CaseInsensitive)) return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

// A size of zero or less leaves the QFont default point size.
QFont MonospaceFont(int size, FontStyle style) {
    QFont font(MonospaceFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (size > 0) font.setPointSize(size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

PrintError PrintReceiptPage(QPrinter& printer, const std::vector<std::string>& lines, int fontSize,
                            bool tight) {
    const QPageLayout layout(
        QPageSize(QSizeF(210, 278), QPageSize::Millimeter, "STRUK", QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setPageLayout(layout);
    printer.setFullPage(false);

    QPainter painter;
    if (!painter.begin(&printer)) return DocumentError(printer.docName().toStdString());
    // Coordinates are in printer pixels. With full page off, the painter's origin is the corner of
    // the printable area, so y 0 is the top margin's edge.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());

    std::vector<std::vector<Run>> runs;
    runs.reserve(lines.size());
    for (const std::string& line : lines)
        runs.push_back(Runs(line));

    QFont font = MonospaceFont(fontSize > 0 ? fontSize : 10);
    qreal widest = 0;
    for (const auto& r : runs)
        widest = std::max(widest, Advance(r, font, &printer));
    // Scales the font by the area-to-line ratio less 2%. For example, a widest line of 2000 px on
    // an 1800 px area takes 10 pt to 10 × 0.9 × 0.98 = 8.82 pt. Text that already fits is never
    // enlarged.
    if (widest > area.width()) font.setPointSizeF(font.pointSizeF() * area.width() / widest * 0.98);

    const QFont bold = Bold(font);
    const QFontMetricsF metrics(font, &printer);
    const QFontMetricsF boldMetrics(bold, &printer);
    // With tight, the step is the font height alone; otherwise lineSpacing also adds the leading.
    const qreal step = tight ? metrics.height() : metrics.lineSpacing();
    qreal y = 0;
    for (const auto& line : runs) {
        // The y > 0 test puts at least one line on each page, so a step taller than the page
        // cannot keep producing empty pages.
        if (y > 0 && y + step > area.height()) {
            printer.newPage();
            y = 0;
        }
        qreal x = 0;
        for (const Run& r : line) {
            painter.setFont(r.bold ? bold : font);
            // Text is drawn at its baseline, one ascent below the line's top.
            painter.drawText(QPointF(x, y + metrics.ascent()), r.text);
            x += (r.bold ? boldMetrics : metrics).horizontalAdvance(r.text);
        }
        y += step;
    }
    if (!painter.end()) return DocumentError(printer.docName().toStdString());
    return std::nullopt;
}

PrintError PrintInkReceipt(const std::vector<std::string>& lines, int fontSize, bool tight,
                           const std::string& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    // An empty path prints to the default printer; otherwise the job becomes a PDF at pdfPath and
    // no printer is looked up.
    if (pdfPath.empty()) {
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (target.isNull()) return NoDefaultPrinterError();
        printer.setPrinterName(target.printerName());
        // Setting a name does not prove the queue works; isValid rejects a printer that is
        // unavailable.
        if (!printer.isValid()) return PrinterNotAvailableError(target.printerName().toStdString());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfPath));
    }
    printer.setDocName(kInkDocument);
    return PrintReceiptPage(printer, lines, fontSize, tight);
}

PrintError PrintLinesOnCanvas(QPrinter& printer, const std::vector<std::string>& lines, int x,
                              int fontSize) {
    QPainter painter;
    if (!painter.begin(&printer)) return DocumentError(printer.docName().toStdString());
    // Bold, italic, underline and strike-out come from the painter's starting font, and only the
    // family and size are replaced. A fontSize of 0 leaves the QFont default size.
    const QFont font = MonospaceFont(fontSize, FontStyleOf(painter.font()));
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const qreal pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    const std::vector<std::string> all = SplitBreaks(lines);
    // A 10-unit top gap; the same gap at the bottom decides when a page is full.
    qreal y = 10;
    for (size_t i = 0; i < all.size(); ++i) {
        painter.drawText(QPointF(x, y + metrics.ascent()), ToQString(all[i]));
        y += metrics.height();
        // The i + 1 test avoids a blank page after the last line.
        if (y >= pageHeight - 10 && i + 1 < all.size()) {
            printer.newPage();
            y = 10;
        }
        // Keep the windows painting, but take no clicks or keys while the job runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!painter.end()) return DocumentError(printer.docName().toStdString());
    return std::nullopt;
}

}  // namespace tago
