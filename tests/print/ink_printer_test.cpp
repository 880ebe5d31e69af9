/*
 * Tests the ink side of printing: choosing a monospace face, rendering line lists into PDFs,
 * ReceiptPrinter placing ink receipts as PDFs in the profile's ink folder, and paging lines on a
 * canvas. Results are read back from the PDFs with poppler's command-line tools. Tests that need
 * those tools skip when pdftotext is missing.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/text.h"
#include "print/ink_printer.h"
#include "print/printer_sink_sim.h"
#include "print/receipt_fixtures.h"
#include "print/receipt_printer.h"
#include "support/fixed_clock.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// Runs a poppler tool on a PDF and returns its output; empty when the tool is missing.
std::string Poppler(const QString& tool, const QStringList& args) {
    // Returns an empty string when the tool is absent, so callers see a failed search rather than
    // a crash.
    if (QStandardPaths::findExecutable(tool).isEmpty()) return {};
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

std::string PdfText(const QString& pdf) {
    return Poppler("pdftotext", {"-layout", pdf, "-"});
}

// Layout output positions words by column, so runs of spaces, tabs and form feeds become one
// space. A line with tags or double spaces can then be matched as plain text.
std::string Squeezed(std::string text) {
    static const QRegularExpression blanks("[ \\t\\f]+");
    return QString::fromStdString(text).replace(blanks, " ").toStdString();
}

bool HasPoppler() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// Reads the count from pdfinfo's "Pages:" line; 0 if the tool is missing or the line is absent.
int PageCount(const QString& pdf) {
    static const QRegularExpression pages("Pages:\\s+(\\d+)");
    const auto m = pages.match(QString::fromStdString(Poppler("pdfinfo", {pdf})));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TEST(MonospaceFont, PicksTheFirstInstalledFaceOfTheList) {
    // These machines carry fonts-liberation and none of the faces before it in the list.
    EXPECT_EQ(MonospaceFamily(), "Liberation Mono");
    const QFont font = MonospaceFont(9, {true, false, true, false});
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Mono");
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(MonospaceFaces().front(), "Courier New");
    // The face list has 22 entries with Courier New first, so Liberation Mono is chosen only
    // because the faces before it are not installed.
    EXPECT_EQ(MonospaceFaces().size(), 22u);
}

TEST(InkPrinting, ReceiptToPdfHoldsEveryLine) {
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("struk.pdf");
    const std::vector<std::string> lines = {
        ".",
        CenterText("*** ASLI/20240305140709/1.2.3.4 ***", 82),
        "<b>" + CenterText("LUNAS [PLN]", 85) + "</b>",
        "TARIF/DAYA : R1/900VA  <b>TOKEN</b> : 1234",
        "",
        "LAST LINE " + std::string(75, '#'),
    };
    // PrintInkReceipt returns an error value that is empty on success, hence ASSERT_FALSE.
    ASSERT_FALSE(PrintInkReceipt(lines, 10, false, pdf.toStdString()));
    const std::string text = Squeezed(PdfText(pdf));
    // "<b>" tags become bold type and not text, and "[" prints as "(". The checks look for "LUNAS
    // (PLN)" and for no bracket or tag anywhere in the text.
    for (const char* expected : {"*** ASLI/20240305140709/1.2.3.4 ***", "LUNAS (PLN)",
                                 "TARIF/DAYA : R1/900VA TOKEN : 1234", "LAST LINE ####"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("<b>"), std::string::npos);
    EXPECT_EQ(text.find('['), std::string::npos);

    const std::string fonts = Poppler("pdffonts", {pdf});
    // The bold Liberation face must be embedded, which shows the tags switched the font.
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
    const std::string info = Poppler("pdfinfo", {pdf});
    EXPECT_NE(info.find("595 x 788 pts"), std::string::npos) << info;  // 210 x 278 mm
    // "STRUK" is looked for in pdfinfo's output, where the document's metadata appears.
    EXPECT_NE(info.find("STRUK"), std::string::npos) << info;
}

TEST(InkPrinting, NothingIsClippedOnLongOrWideReceipts) {
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i)
        lines.push_back("ROW" + ZeroLeftPad(std::to_string(i), 3));
    lines.push_back("WIDE" + std::string(150, '=') + "END");
    // 120 rows plus one 157-character line at size 10 must fill exactly two pages, with nothing
    // dropped.
    ASSERT_FALSE(PrintInkReceipt(lines, 10, false, pdf.toStdString()));
    const std::string text = PdfText(pdf);
    for (int i = 1; i <= 120; ++i)
        EXPECT_NE(text.find("ROW" + ZeroLeftPad(std::to_string(i), 3)), std::string::npos) << i;
    EXPECT_EQ(PageCount(pdf), 2);

    // Every word lies inside the page less its right margin (10 mm = 28.35 pt).
    const std::string boxes = Poppler("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression word("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    bool sawWide = false;
    for (auto it = word.globalMatch(QString::fromStdString(boxes)); it.hasNext();) {
        const auto m = it.next();
        // Each word's right edge must stay at or below the page width less the right margin.
        EXPECT_LE(m.captured(1).toDouble(), 595.276 - 28.3) << m.captured(2).toStdString();
        sawWide = sawWide || m.captured(2).endsWith("END");
    }
    // Ensures the wide line's last word was seen, so the bound check did not pass over a clipped
    // line.
    EXPECT_TRUE(sawWide);
}

TEST(InkPrinting, PrintReceiptWritesThePdfOfTheInkFolder) {
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    test::PrinterSinkSimulator sink;
    test::ScriptedOperator ui;
    test::FixedClock clock(test::FixedStamp().printTime);
    PrinterProfile profile;
    profile.inkFolder = dir.filePath("pdf").toStdString();
    profile.checkPrefix = "TG";
    profile.checkSuffix = "STRK";
    ReceiptPrinter printer(sink, ui, clock,
                           {profile, dir.filePath("temp").toStdString(), "1.2.3.4"});
    EXPECT_TRUE(printer.PrintReceipt({false, "0", "PRINTER_TINTA"}, "KASIR01", "CNTerima Kasih|",
                                     "", "000123", "RRN456789012", "999999"));
    // An ink receipt must not reach the raw sink; its only output is the single PDF in the ink
    // folder.
    EXPECT_TRUE(sink.Jobs().empty());
    const QStringList pdfs = QDir(dir.filePath("pdf")).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const std::string text = PdfText(dir.filePath("pdf/" + pdfs[0]));
    // The lines of the hand-worked golden file, blanks aside.
    for (const std::string& line : Explode("\n", test::Golden("p0-ink-terima-kasih.txt"))) {
        // Blank golden lines are skipped and the others trimmed, because PDF text extraction does
        // not keep leading padding.
        const std::string shown = Trim(line);
        if (shown.empty()) continue;
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

TEST(InkPrinting, LinesOnCanvasBreakIntoPagesAndAtLineBreaks) {
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("report.pdf"));
    // "\r\n" inside one entry must break it into two printed lines.
    std::vector<std::string> lines = {"HEAD ONE\r\nHEAD TWO"};
    for (int i = 1; i <= 150; ++i)
        lines.push_back("REPORT LINE " + std::to_string(i));
    ASSERT_FALSE(PrintLinesOnCanvas(printer, lines, 0, 8));
    const std::string text = PdfText(dir.filePath("report.pdf"));
    EXPECT_NE(text.find("HEAD ONE\nHEAD TWO"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("REPORT LINE 150"), std::string::npos);
    // 150 lines at size 8 cannot fit on one page, so at least two pages are required.
    EXPECT_GE(PageCount(dir.filePath("report.pdf")), 2);
}

}  // namespace
}  // namespace tago
