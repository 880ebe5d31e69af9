// The counter as a cashier meets it on a shop PC's 1366x768 screen: the README's operator logs
// in, the console fills the screen and stays inside it however long its status line grows, the
// electricity screen takes the work area with its bill list readable without scrolling, the
// shortcut pictures keep out of its way, the totals are the README's, and every field and button
// of the login window, the console, the settings screen and the electricity screen has a name
// that an assistive tool reads, with no hidden column in the tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "console/konfig_client.h"
#include "console/menu_utama.h"
#include "core/text.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/product_widgets.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid.h"
#include "products/product_screens.h"
#include "session/login_window.h"
#include "support/demo_context.h"
#include "support/screen_probe.h"

namespace tago {
namespace {

struct Credentials {
    std::string user;
    std::string password;
};

// The operator the README recommends for the demo.
Credentials RecommendedOperator() {
    const QString readme = ToQString(test::ReadFile(test::SourcePath("README.md")));
    const QRegularExpression pattern(
        R"(Log in with operator\s+\*\*`([^`]+)`\*\*, password \*\*`([^`]+)`\*\*)");
    const QRegularExpressionMatch match = pattern.match(readme);
    if (!match.hasMatch()) return {};
    return {FromQString(match.captured(1)), FromQString(match.captured(2))};
}

// The README's electricity customers with the "TOT.TAGIHAN" it says the screen shows.
std::vector<std::pair<std::string, std::string>> ReadmeTotals() {
    const QString readme = ToQString(test::ReadFile(test::SourcePath("README.md")));
    const QRegularExpression row(R"(\| `(\d{12})` \| [^\n]*"TOT\.TAGIHAN" Rp ([\d.]+))");
    std::vector<std::pair<std::string, std::string>> totals;
    for (auto it = row.globalMatch(readme); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        totals.emplace_back(FromQString(m.captured(1)), FromQString(m.captured(2)));
    }
    return totals;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::vector<bool> ShortcutsShown(const TF_MenuUtama& console) {
    std::vector<bool> shown;
    for (const QToolButton* picture : console.imgMenu)
        shown.push_back(picture->isVisible());
    return shown;
}

class CashierScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->geometry(), test::CashierScreen())
            << "run through ctest: the offscreen screen is set to 1366x768 there";
        AppContext& c = demo.ctx();
        c.session = SessionState{};  // nobody is logged in yet
        c.startup.DeviceKey = "0123456789ABCDEF0123456789ABCDEF";
        c.startup.AppVersion = "2.0.0.1";
        c.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
        c.channelSettings.ServerOrder = "01234";
        c.config.ConfigLink = "1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "PRINTER_TINTA";
        c.startup.DotMatrixMode = true;
        c.UseRawSink(std::make_unique<test::PrinterSinkSimulator>());
        RegisterProductScreens(c.screens);
    }

    std::unique_ptr<TF_LoginUSER> Login() {
        auto login = std::make_unique<TF_LoginUSER>(demo.ctx());
        login->Conversation().localAddress = [] { return std::string("10.0.0.7"); };
        login->Conversation().systemName = [] { return std::string("Unknown (Windows 6.1)"); };
        login->show();
        return login;
    }

    void LogIn(TF_LoginUSER& login, const Credentials& who) {
        login.txtUserID->clear();
        QTest::keyClicks(login.txtUserID, ToQString(who.user));
        QTest::keyClick(login.txtUserID, Qt::Key_Return);
        QTest::keyClicks(login.txtPasswordID, ToQString(who.password));
        QTest::keyClick(login.txtPasswordID, Qt::Key_Return);
    }

    test::DemoHostContext demo;
};

TEST_F(CashierScreen, TheReadmeOperatorsCounterFitsAndNamesEverything) {
    const Credentials who = RecommendedOperator();
    ASSERT_FALSE(who.user.empty()) << "README.md names no demo operator";
    const auto totals = ReadmeTotals();
    ASSERT_GE(totals.size(), 3u) << "README.md lists no electricity totals";
    AppContext& c = demo.ctx();

    bool consoleOpened = false;
    std::vector<std::string> pages;
    c.hooks.openConsole = [&](QWidget*) {
        consoleOpened = true;
        TF_MenuUtama console(c);
        console.execDialog = [](QDialog&) { return 0; };
        console.openWindow = [&](QDialog& page) {
            pages.push_back(FromQString(page.objectName()));
        };
        console.FitToScreen();
        console.show();
        console.RunAfterShow();

        // The console fills the screen, and its reminder texts are the operator's.
        EXPECT_TRUE(test::InsideScreen(console));
        EXPECT_EQ(console.geometry(), test::CashierScreen());
        EXPECT_EQ(FromQString(console.KetBlok->text()).find("EXPIRED"), std::string::npos)
            << FromQString(console.KetBlok->text());
        // The balance shows once the refresh is through, the menus open.
        EXPECT_NE(FromQString(console.txtSisaPlafon->text()), "0");
        EXPECT_TRUE(console.MenuColumn()->isEnabled());

        // A status line as long as a refresh makes it asks for no width.
        console.Timer2Timer();
        console.txtTgl->setText(console.txtTgl->text() + " (tunggu ... sedang refresh !!!)" +
                                QString(200, 'x'));
        console.layout()->activate();
        EXPECT_LE(console.minimumSizeHint().width(), test::CashierScreen().width());
        EXPECT_TRUE(test::InsideScreen(console));
        console.Timer2Timer();

        EXPECT_EQ(Joined(test::UnnamedControls(console)), "");
        EXPECT_EQ(Joined(test::HiddenColumnsReported(console)), "");

        // The electricity screen from its shortcut: the pictures go while it exists.
        const std::vector<bool> before = ShortcutsShown(console);
        ASSERT_TRUE(console.imgMenu[1]->isVisible());
        QTest::mouseClick(console.imgMenu[1], Qt::LeftButton);
        auto* screen = console.findChild<Tf_pln_postpaidfm*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ShortcutsShown(console), std::vector<bool>(before.size(), false));

        auto* field = screen->findChild<DigitsEdit*>("txtIdpel");
        ASSERT_NE(field, nullptr);
        for (const auto& [number, total] : totals) {
            QTest::keyClicks(field, ToQString(number));
            QTest::keyClick(field, Qt::Key_Return);
        }
        auto* grid = screen->findChild<QTableWidget*>("sgPerorangan");
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), static_cast<int>(totals.size()));
        Money sum = 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const auto& [number, total] = totals[static_cast<std::size_t>(row)];
            EXPECT_EQ(FromQString(grid->item(row, Tf_pln_postpaidfm::colIdPelanggan)->text()),
                      number);
            EXPECT_EQ(FromQString(grid->item(row, Tf_pln_postpaidfm::colTotTagihan)->text()), total)
                << number;
            sum += ParseRupiah(total);
        }
        EXPECT_EQ(FromQString(screen->findChild<TmmRupiahEdit*>("txtTotal")->text()),
                  FormatRupiah(sum));

        // The screen lies in the work area above the bottom strip, inside the screen, and
        // every column of its list reads without scrolling.
        QApplication::processEvents();
        EXPECT_TRUE(test::InsideScreen(*screen));
        const QRect area(console.pUtama->mapToGlobal(QPoint(0, 0)), console.pUtama->size());
        const QRect shown(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        EXPECT_TRUE(area.contains(shown));
        EXPECT_LE(shown.bottom(), console.pBawah->mapToGlobal(QPoint(0, 0)).y());
        EXPECT_FALSE(console.pBawah->isHidden());
        EXPECT_GE(screen->width(), console.pUtama->width());
        EXPECT_EQ(Joined(test::ClippedColumns(*grid)), "");
        EXPECT_EQ(Joined(test::UnnamedControls(console)), "");
        EXPECT_EQ(Joined(test::HiddenColumnsReported(console)), "");

        // Closed, the last product screen gives the pictures back.
        QTest::mouseClick(screen->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(console.hasform());
        EXPECT_EQ(ShortcutsShown(console), before);
    };

    auto login = Login();
    EXPECT_EQ(Joined(test::UnnamedControls(*login)), "");
    LogIn(*login, who);
    ASSERT_TRUE(consoleOpened) << Joined(demo.MessageTexts());
    // The partner's page went up over the console instead of holding it.
    EXPECT_EQ(pages, std::vector<std::string>{"Tf_WebBrowser"});
}

TEST_F(CashierScreen, EveryModeOfTheLoginWindowNamesItsFields) {
    demo.ctx().config.CaId = "QAL";
    auto login = Login();
    EXPECT_EQ(Joined(test::UnnamedControls(*login)), "");
    login->lblLupaPasswdClick();
    EXPECT_EQ(Joined(test::UnnamedControls(*login)), "");
}

TEST_F(CashierScreen, TheSettingsConsoleFitsAndNamesItsFields) {
    AppContext& c = demo.ctx();
    c.session.ConfigOnly = true;
    TF_MenuUtama console(c);
    console.execDialog = [](QDialog&) { return 0; };
    console.FitToScreen();
    console.show();
    console.RunAfterShow();
    console.RunAction("acKonfig");
    QWidget* settings = console.SettingsScreen();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isVisible());
    EXPECT_TRUE(test::InsideScreen(console));
    EXPECT_TRUE(test::InsideScreen(*settings));
    EXPECT_EQ(Joined(test::UnnamedControls(console)), "");
    EXPECT_EQ(Joined(test::HiddenColumnsReported(console)), "");
}

}  // namespace
}  // namespace tago
