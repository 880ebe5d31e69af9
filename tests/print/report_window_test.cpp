// The report window as the operator uses it: print a range of pages to a dot-matrix printer
// through the page-range dialog, everything to an ink printer, and the dialog's refusals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "print/printer_sink_sim.h"
#include "print/report_pages.h"
#include "print/ui/report_window.h"
#include "support/fixed_clock.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// With the report code "01", this time gives kTitle through ReportWindowTitle, as the last test
// checks.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));
const std::string kTitle = "[TAGO] -PP 01, 17/05/2024 10:30:45";

// Each line's text is distinct, so its presence in the raw job or the PDF can be searched for.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("LAPORAN BARIS " + std::to_string(i));
    return lines;
}

// What the page-range dialog does when it opens: filled in by each test.
using RangeAction = std::function<int(TF_BatasCetakLap&)>;

class ReportWindowTest : public ::testing::Test {
  protected:
    // Builds the window's dependencies from the fixture. exec replaces running a dialog modally,
    // so each test drives dialogs synchronously.
    ReportWindowSetup WindowSetup() {
        ReportWindowSetup setup;
        setup.sink = &sink;
        setup.printerName = "OTHER_PRINTER";
        setup.inkFolder = ink.path().toStdString();
        setup.ui = &ui;
        setup.clock = &clock;
        // Only the page-range dialog is answered: it is counted, its all-pages caption recorded,
        // shown so its set-up runs, and handed to onRange. Any other dialog, or a missing onRange,
        // is rejected.
        setup.exec = [this](QDialog& dialog) {
            if (auto* range = qobject_cast<TF_BatasCetakLap*>(&dialog)) {
                ++rangeDialogs;
                // The all-pages option's text carries the page count, e.g. "3 Halaman" for 200
                // lines at 81 a page.
                rangeCaption = range->rbSemua->text().toStdString();
                range->show();  // its boxes are emptied as it shows
                const int result = onRange ? onRange(*range) : static_cast<int>(QDialog::Rejected);
                range->hide();
                return result;
            }
            return static_cast<int>(QDialog::Rejected);
        };
        return setup;
    }

    test::PrinterSinkSimulator sink;
    test::ScriptedOperator ui;
    test::FixedClock clock{kNow};
    QTemporaryDir ink;
    RangeAction onRange;
    int rangeDialogs = 0;
    std::string rangeCaption;
};

// Picks the from-page option before typing into the boxes; the dialog's result then tells the
// window whether to print.
int ChooseRange(TF_BatasCetakLap& dialog, const char* first, const char* last) {
    QTest::mouseClick(dialog.rbDariHal, Qt::LeftButton);
    QTest::keyClicks(dialog.txtDariHal, first);
    QTest::keyClicks(dialog.txtSampaiHal, last);
    QTest::mouseClick(dialog.btnCetak, Qt::LeftButton);
    return dialog.result();
}

TEST_F(ReportWindowTest, PagesTwoToThreeOfTwoHundredLinesReachTheDotMatrixPrinter) {
    const std::vector<std::string> report = Numbered(200);
    onRange = [](TF_BatasCetakLap& d) { return ChooseRange(d, "2", "3"); };
    // 200 lines on a printer that is not an LQ-300+ make three pages of 81, so the range dialog
    // opens.
    TF_Laporan window(WindowSetup(), kTitle, report);
    EXPECT_TRUE(window.rbDotMatrix->isChecked());
    QTest::mouseClick(window.btnCetak, Qt::LeftButton);

    EXPECT_EQ(rangeDialogs, 1);
    EXPECT_EQ(rangeCaption, "3 Halaman");
    ASSERT_EQ(sink.Jobs().size(), 1u);
    // The same pages worked out by the paging rules: lines 82 to 162, then 163 to 200.
    std::vector<std::string> expected = {ReportSetupLine(false)};
    // Builds each page the way the paging rules do: its lines, blank lines up to 81, a blank, the
    // footer and the feed line.
    auto page = [&](int from, int to, int number) {
        for (int i = from; i <= to; ++i)
            expected.push_back(report[static_cast<size_t>(i - 1)]);
        expected.insert(expected.end(), static_cast<size_t>(81 - (to - from + 1)), "");
        expected.push_back("");
        // 16 + 87 spaces: 16 pad the 34-character title to 50, and 87 come before "HALAMAN ".
        expected.push_back(kTitle + std::string(16 + 87, ' ') + "HALAMAN " +
                           std::to_string(number) + "/3");
        expected.push_back(ReportFeedLine(false));
    };
    page(82, 162, 2);
    page(163, 200, 3);
    // The expected lines go through the same raw report path into a second sink, so the comparison
    // is of final job bytes.
    test::PrinterSinkSimulator byHand;
    ASSERT_FALSE(RawPrintReportLines(byHand, "", expected));
    EXPECT_EQ(sink.Jobs()[0].bytes, byHand.Jobs()[0].bytes);
    EXPECT_EQ(sink.Jobs()[0].bytes.find("LAPORAN BARIS 81\n"), std::string::npos);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ReportWindowTest, OnePageNeedsNoDialogAndACancelledDialogPrintsNothing) {
    {
        // 81 lines fit one page, so printing goes straight to the sink with no dialog.
        TF_Laporan window(WindowSetup(), kTitle, Numbered(81));
        window.btnCetakClick();
        EXPECT_EQ(rangeDialogs, 0);
        ASSERT_EQ(sink.Jobs().size(), 1u);
        EXPECT_NE(sink.Jobs()[0].bytes.find("HALAMAN 1/1"), std::string::npos);
    }
    onRange = [](TF_BatasCetakLap& d) {
        QTest::mouseClick(d.btnBatal, Qt::LeftButton);
        return d.result();
    };
    // 82 lines need two pages. Cancelling the dialog adds no job, so the count stays at the 1 from
    // the block above.
    TF_Laporan window(WindowSetup(), kTitle, Numbered(82));
    window.btnCetakClick();
    EXPECT_EQ(rangeDialogs, 1);
    EXPECT_EQ(sink.Jobs().size(), 1u);
}

TEST_F(ReportWindowTest, AllPagesIsTheFirstChoice) {
    // Clicking print without touching the options keeps the all-pages choice, so every page's
    // footer appears.
    onRange = [](TF_BatasCetakLap& d) {
        QTest::mouseClick(d.btnCetak, Qt::LeftButton);
        return d.result();
    };
    TF_Laporan window(WindowSetup(), kTitle, Numbered(200));
    window.btnCetakClick();
    ASSERT_EQ(sink.Jobs().size(), 1u);
    const std::string& job = sink.Jobs()[0].bytes;
    for (const char* footer : {"HALAMAN 1/3", "HALAMAN 2/3", "HALAMAN 3/3"})
        EXPECT_NE(job.find(footer), std::string::npos) << footer;
}

TEST_F(ReportWindowTest, TheDialogRefusesWhatItCannotPrintAndStaysOpen) {
    const struct {
        const char* first;
        const char* last;
        const char* code;
        int number;
        const char* text;
    } cases[] = {
        {"", "2", "F16:I_TR", 9, "SILAHKAN ISI NOMOR HALAMAN AWAL YANG AKAN DICETAK."},
        {"4", "", "F16:I_TR", 100,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"3", "1", "F16:I_TR", 100,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"dua", "", "F16:I_TR", 100, "NOMOR HALAMAN HARUS BERUPA ANGKA."},
    };
    for (const auto& c : cases) {
        ui.Clear();
        // The dialog is made directly for a 3-page report, so its refusals can be checked without
        // a report window.
        TF_BatasCetakLap dialog(3, ui);
        dialog.show();
        // Typing into the last box chooses "Dari Hal" and keeps the caret there.
        QTest::mouseClick(dialog.txtSampaiHal, Qt::LeftButton);
        EXPECT_TRUE(dialog.rbDariHal->isChecked());
        QTest::keyClicks(dialog.txtSampaiHal, c.last);
        QTest::keyClicks(dialog.txtDariHal, c.first);
        // Each refusal shows one message and leaves the dialog open: number 9 for the empty first
        // box, 100 for the others.
        QTest::mouseClick(dialog.btnCetak, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << c.first;
        ASSERT_EQ(ui.Messages().size(), 1u) << c.first;
        EXPECT_EQ(ui.Last().code, c.code);
        EXPECT_EQ(ui.Last().number, c.number);
        EXPECT_EQ(ui.Last().text, c.text);
    }
}

TEST_F(ReportWindowTest, InkPrintsEveryLineOnLandscapePages) {
    // The ink path needs pdftotext to read the PDF back, so the test is skipped without it.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TF_Laporan window(WindowSetup(), kTitle, Numbered(200));
    window.rbTinta->setChecked(true);
    QTest::mouseClick(window.btnCetak, Qt::LeftButton);
    // Ink printing takes every line: no range dialog and no raw job, only a LAPORAN-*.pdf in the
    // ink folder.
    EXPECT_EQ(rangeDialogs, 0);  // no page range on an ink printer
    EXPECT_TRUE(sink.Jobs().empty());
    const QStringList files = QDir(ink.path()).entryList({"LAPORAN-*.pdf"});
    ASSERT_EQ(files.size(), 1);
    QProcess text;
    text.start("pdftotext", {"-layout", QDir(ink.path()).filePath(files[0]), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The newline after each number keeps matches exact, so "LAPORAN BARIS 1" is not found inside
    // "LAPORAN BARIS 10".
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(printed.contains(QString("LAPORAN BARIS %1\n").arg(i))) << i;
    QProcess info;
    info.start("pdfinfo", {QDir(ink.path()).filePath(files[0])});
    ASSERT_TRUE(info.waitForFinished(30000));
    // "Page size:      841.89 x 595.276 pts (A4)": wider than high.
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(details);
    ASSERT_TRUE(size.hasMatch()) << details.toStdString();
    // Landscape: the first page-size number, the width, must be larger than the second.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
}

TEST_F(ReportWindowTest, ShowReportWindowTitlesTheReportAndHidesTheMenuColumnMeanwhile) {
    std::vector<bool> column;
    ReportWindowSetup setup = WindowSetup();
    // menuColumn records each call: false when the window opens, true after it closes.
    setup.menuColumn = [&column](bool shown) { column.push_back(shown); };
    std::string header;
    bool readOnly = false;
    Qt::ContextMenuPolicy menu = Qt::DefaultContextMenu;
    QString shownText;
    // Inspects the report window while it is shown, then closes it through its close button.
    setup.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<TF_Laporan*>(&dialog);
        if (window == nullptr) return 0;
        window->show();
        header = window->lblHeader->text().toStdString();
        readOnly = window->Memo1->isReadOnly();
        menu = window->Memo1->contextMenuPolicy();
        shownText = window->Memo1->toPlainText();
        EXPECT_EQ(column, std::vector<bool>{false});
        QTest::mouseClick(window->btnClose, Qt::LeftButton);
        return 0;
    };
    // The first entry holds CR LF, so the preview shows three lines joined by LF.
    ShowReportWindow({"JUDUL\r\nBARIS", "AKHIR"}, "01", setup);
    EXPECT_EQ(header, " Preview : " + kTitle);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(menu, Qt::NoContextMenu);
    EXPECT_EQ(shownText, "JUDUL\nBARIS\nAKHIR");
    EXPECT_EQ(column, (std::vector<bool>{false, true}));
    EXPECT_EQ(ReportWindowTitle("01", kNow), kTitle);
}

}  // namespace
}  // namespace tago
