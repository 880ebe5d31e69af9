// The payment report screen against the demo host and its FTP server: the choice lists, the
// day's payments and the month recap reach the report window; a refused day opens none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "console/install.h"
#include "console/lap_multibiller_ftp.h"
#include "console/menu_utama.h"
#include "console/open_console.h"
#include "console/report_screens.h"
#include "print/printer_sink_sim.h"
#include "print/ui/report_window.h"
#include "support/demo_context.h"
#include "web/demo_ftp.h"

namespace tago {
namespace {

// The demo host is paired with a local FTP server. The file-download service entry points at that
// server's port so report files come from it. The report-window hook records what would be shown
// instead of opening a window.
class PaymentReportTest : public ::testing::Test {
  protected:
    // The assertions stop each test if either server failed to start.
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(ftp.Start());
        AppContext& c = demo.ctx();
        c.channelState.ServiceEndpoint[kFileDownloadEntry] =
            "127.0.0.1:" + std::to_string(ftp.Port()) + ":30";
        // An empty ReportOption offers both report kinds with the daily list selected, as
        // ReportKindsFor's cases in the records test show.
        c.console.ReportOption = "";
        // Counts the windows and keeps the caller, lines and code of the latest one. Tests check
        // windows before they read the other fields.
        c.hooks.showReportWindow = [this](QWidget* from, const std::vector<std::string>& lines,
                                          const std::string& code) {
            ++windows;
            shownFrom = from;
            shown = lines;
            shownCode = code;
        };
    }

    // WA_DeleteOnClose is off so that only the unique_ptr deletes the screen, even after it is
    // closed.
    std::unique_ptr<Tf_LapMultibillerFTP> Open() {
        auto screen = std::make_unique<Tf_LapMultibillerFTP>(demo.ctx());
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        return screen;
    }

    // ASSERT_GE inside a helper only returns from the helper. The calling test goes on after the
    // failure, but the combo index is left unchanged rather than set to -1.
    static void Choose(QComboBox* box, const char* entry) {
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry;
        box->setCurrentIndex(index);
    }

    // Lines of the report that are rows: they carry the settlement date or the recap's dates.
    static int Rows(const std::vector<std::string>& lines, const std::string& mark) {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(mark) != std::string::npos) ++n;
        return n;
    }

    test::DemoHostContext demo;
    test::DemoFtpServer ftp;
    int windows = 0;
    QWidget* shownFrom = nullptr;
    std::vector<std::string> shown;
    std::string shownCode;
};

// Opening sends "001" to the host. Each list gets a leading "SEMUA", so three operator entries
// mean two came from the host. The date starts at 2024-05-17 and cannot go past it.
TEST_F(PaymentReportTest, OpeningLoadsTheChoiceListsAndOffersBothKinds) {
    auto screen = Open();
    EXPECT_EQ(demo.reports.LastData("001"), "001");
    ASSERT_EQ(screen->cbxPetugas->count(), 3);
    EXPECT_EQ(screen->cbxPetugas->itemText(0), "SEMUA");
    EXPECT_EQ(screen->cbxPetugas->itemText(2), "kasir2");
    EXPECT_EQ(screen->cbxProduk->count(), 5);
    EXPECT_EQ(screen->cbxProduk->itemText(1), "100301 PLN POSTPAID");
    EXPECT_EQ(screen->cbxLoket->count(), 3);
    EXPECT_EQ(screen->cbxLoket->currentText(), "SEMUA");
    EXPECT_EQ(screen->cbxJenis->count(), 2);
    EXPECT_EQ(screen->cbxJenis->currentText(), "DAFTAR PELUNASAN");
    EXPECT_EQ(screen->dtpTanggal->date(), QDate(2024, 5, 17));
    EXPECT_EQ(screen->dtpTanggal->maximumDate(), QDate(2024, 5, 17));
    EXPECT_TRUE(screen->cbxProduk->isEnabled());
    EXPECT_TRUE(demo.ui.Messages().empty());
    // Every field is found by its caption.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // Only visible, focusable combo boxes, date edits and buttons are checked; labels and
        // widgets that take no focus are skipped.
        if (w->isVisibleTo(screen.get()) && w->focusPolicy() != Qt::NoFocus &&
            (qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) ||
             qobject_cast<QPushButton*>(w))) {
            EXPECT_FALSE(w->accessibleName().trimmed().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// The request carries the date twice, "0", the counter, the product's code without its name, and
// the operator. The window gets code "01" and is shown from the screen itself.
TEST_F(PaymentReportTest, TheDaysPaymentsOpenInTheReportWindow) {
    auto screen = Open();
    Choose(screen->cbxProduk, "100301 PLN POSTPAID");
    Choose(screen->cbxPetugas, "kasir1");
    QTest::mouseClick(screen->btnTampilkan, Qt::LeftButton);

    EXPECT_EQ(demo.reports.LastData("003"), "0032024-05-17|2024-05-17|0|SEMUA|100301|kasir1");
    ASSERT_EQ(windows, 1);
    EXPECT_EQ(shownCode, "01");
    EXPECT_EQ(shownFrom, screen.get());
    // Sixty rows carry the settlement date with a blank on each side.
    EXPECT_EQ(Rows(shown, " 2024-05-17 "), 60);
    // The first record of the file, "100301|PLN POSTPAID|531100000001|AGUS SETIAWAN|2|
    // 5000.00|60500.00|kasir2", as its row.
    EXPECT_EQ(shown[10], "    1 100301 PLN POSTPAID         531100000001         AGUS SETIAWAN" +
                             std::string(13, ' ') + "       2 2024-05-17          55.500" +
                             "      5.000          60.500 kasir2         ");
    // shown[3] and shown[5] echo the operator and product that were chosen.
    EXPECT_EQ(shown[3], "PETUGAS            : kasir1");
    EXPECT_EQ(shown[5], "PRODUK             : 100301 PLN POSTPAID");
    EXPECT_TRUE(demo.ui.Messages().empty());
}

// The host refuses 2024-05-15. Its own text is shown under F21:I-TR, and no report window opens.
TEST_F(PaymentReportTest, ARefusedDayShowsTheHostsTextAndOpensNoWindow) {
    auto screen = Open();
    screen->dtpTanggal->setDate(QDate(2024, 5, 15));
    QTest::mouseClick(screen->btnTampilkan, Qt::LeftButton);
    EXPECT_EQ(demo.reports.LastData("003"), "0032024-05-15|2024-05-15|0|SEMUA|SEMUA|SEMUA");
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F21:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "TIDAK ADA TRANSAKSI PADA TANGGAL TERSEBUT");
}

// ReportOption "2" selects the month recap, which disables the date and operator choices. Its
// request is just "007" followed by the current date.
TEST_F(PaymentReportTest, TheMonthRecapFillsTheRestOfTheMonth) {
    demo.ctx().console.ReportOption = "2";
    auto screen = Open();
    EXPECT_EQ(screen->cbxJenis->currentText(), "REKAP BULANAN");
    EXPECT_FALSE(screen->dtpTanggal->isEnabled());
    EXPECT_FALSE(screen->cbxPetugas->isEnabled());
    QTest::mouseClick(screen->btnTampilkan, Qt::LeftButton);
    EXPECT_EQ(demo.reports.LastData("007"), "0072024-05-17");
    ASSERT_EQ(windows, 1);
    EXPECT_EQ(Rows(shown, "-05-2024  "), 17 + 14);  // 1 to 17 from the file, 18 to 31 filled
    // The month header gives the month's name in the report's language, followed by the year.
    EXPECT_EQ(shown[1], "BULAN              : Mei 2024");
    // Choosing the daily list again enables its choices.
    Choose(screen->cbxJenis, "DAFTAR PELUNASAN");
    EXPECT_TRUE(screen->dtpTanggal->isEnabled());
    EXPECT_TRUE(screen->cbxLoket->isEnabled());
}

// "7" keeps both kinds and selects the recap. A new screen is opened for each case and deleted at
// the end of that loop pass.
TEST_F(PaymentReportTest, TheReportOptionDecidesTheKinds) {
    const struct {
        const char* option;
        int count;
        const char* selected;
    } cases[] = {{"0", 1, "DAFTAR PELUNASAN"}, {"1", 1, "REKAP BULANAN"}, {"7", 2, "REKAP BULANAN"}};
    for (const auto& c : cases) {
        demo.ctx().console.ReportOption = c.option;
        auto screen = Open();
        EXPECT_EQ(screen->cbxJenis->count(), c.count) << c.option;
        EXPECT_EQ(screen->cbxJenis->currentText(), c.selected) << c.option;
    }
}

// The unreachable alternative endpoint is set only after opening, so the choice lists load
// normally. Messages are cleared first, so only the two from the failed show are counted.
TEST_F(PaymentReportTest, NoReportServerMeansOneMessageEachAndNoWindow) {
    auto screen = Open();
    demo.ui.Clear();
    demo.ctx().channelState.AlternativeEndpoint = "127.0.0.1:1:2";  // nobody listens
    QTest::mouseClick(screen->btnTampilkan, Qt::LeftButton);
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Messages()[0].code, "U03:W-TR");
    EXPECT_EQ(demo.ui.Messages()[1].text, "GAGAL MENERIMA RESPONSE DARI SERVER ADMINISTRASI");
}

// Through the console: the screen opens from its menu item, and the report window covers the
// work area with the menu column hidden until it closes.
TEST_F(PaymentReportTest, FromTheConsoleMenuToTheReportWindow) {
    // The console runs with a simulated raw sink, the console hooks and the registered report
    // screens, and opens through the demo host.
    AppContext& c = demo.ctx();
    c.UseRawSink(std::make_unique<test::PrinterSinkSimulator>());
    InstallConsole(c);
    RegisterReportScreens(c.screens);
    auto opened = test::OpenConsole(demo);
    TF_MenuUtama& console = *opened;
    // The service list the console fetched names the demo's own file server; this test's one
    // serves the files.
    c.channelState.ServiceEndpoint[kFileDownloadEntry] =
        "127.0.0.1:" + std::to_string(ftp.Port()) + ":30";
    // The action opens the screen inside the console, and it must fit within pUtama.
    console.RunAction("actRekapMultibillFTP");
    auto* screen = console.findChild<Tf_LapMultibillerFTP*>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_LE(screen->width(), console.pUtama->width());
    EXPECT_LE(screen->height(), console.pUtama->height());

    bool seen = false;
    bool columnHidden = false;
    QRect area;
    // The exchanges turn the event loop too: wait until the report window is the modal one.
    QTimer poll;
    // Polls every 20 ms. The click on btnTampilkan does not return while the report window runs
    // modally, so only a timer can inspect the window and close it.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TF_Laporan*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) return;
        poll.stop();
        seen = true;
        // The column state and window geometry are captured while the window is open. Clicking
        // btnClose then ends the modal loop and lets the outer click return.
        columnHidden = console.pkiri->isHidden();
        area = window->geometry();
        QTest::mouseClick(window->btnClose, Qt::LeftButton);
    });
    poll.start();
    QTest::mouseClick(screen->btnTampilkan, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(columnHidden);
    // After closing, the menu column shows again. The window had the console's full width and
    // bottom edge, with its top below the console's top.
    EXPECT_FALSE(console.pkiri->isHidden());
    EXPECT_EQ(area.width(), console.width());
    EXPECT_EQ(area.bottom(), console.geometry().bottom());
    EXPECT_GT(area.top(), console.geometry().top());
}

}  // namespace
}  // namespace tago
