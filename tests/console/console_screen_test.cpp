// The main console against the demo host: the bars of the demo rights, product screens in the
// work area, the connection choice, the payment cut-off, the idle lock and the block checks.
#include <gtest/gtest.h>

#include "context/collective_wiring.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "console/console_rules.h"
#include "console/console_screens.h"
#include "console/deposit_screens.h"
#include "console/konfig_client.h"
#include "console/menu_rights.h"
#include "console/menu_utama.h"
#include "console/messages_screens.h"
#include "console/popups.h"
#include "core/digest.h"
#include "core/startup.h"
#include "core/ui/message_window.h"
#include "support/demo_context.h"
#include "support/scoped_tmpfs.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

// Timer intervals and clock advances are in milliseconds.
constexpr qint64 kMinuteMs = 60 * 1000;

// Each test gets a running demo host, a console prepared from it, and the two product screens
// registered as labels that count how often they were built.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test depends on the demo host, so a failed start ends the test here with the
        // host's own error.
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        // The service list comes from the demo host's configuration port.
        demo.PrepareConsole();
        // Ten minutes is the idle period the lock tests count against, for example nine minutes
        // and then one more.
        c.session.AutoLogoffMinutes = 10;
        for (const char* name : {"Tf_pln_postpaidfm", "Tf_pdam"})
            c.screens.Add(name, [this, name](AppContext&, QWidget* parent) -> QWidget* {
                ++made[name];
                auto* screen = new QLabel(name, parent);
                screen->resize(300, 200);
                return screen;
            });
    }

    // The dialog hook is installed before show and RunAfterShow, so dialogs raised during the
    // first refresh are recorded rather than run modally. Returning 0 lets the console go on
    // without any user.
    std::unique_ptr<TF_MenuUtama> Open() {
        auto console = std::make_unique<TF_MenuUtama>(demo.ctx());
        console->execDialog = [this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            if (onDialog) onDialog(dialog);
            return 0;
        };
        console->resize(1280, 800);
        console->show();
        console->RunAfterShow();
        return console;
    }

    // Requests the host received with this administrative code (and data, when given).
    int Count(const std::string& code, const std::string& data = {}) const {
        int n = 0;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(70) == code && (data.empty() || m.GetBit(48) == data)) ++n;
        }
        return n;
    }
    // Keeps overwriting, so the result is the data of the last matching request, or empty when
    // none matched.
    std::string LastData(const std::string& code) const {
        std::string data;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(70) == code) data = m.GetBit(48);
        }
        return data;
    }

    // A failed ASSERT here returns only from this helper, so the caller's next steps still run.
    void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The header is clicked first so the bar is expanded before its item is clicked, as a cashier
    // would do it.
    void Choose(TF_MenuUtama& console, const std::string& bar, int item) {
        Click(console.BarHeader(bar));
        Click(console.MenuItem(bar, item));
    }
    // Builds the text shown after failed expectations, listing every operator message as code and
    // text.
    std::string Messages() const {
        std::string out;
        for (const OperatorMessage& m : demo.ui.Messages())
            out += m.code + " " + m.text + "\n";
        return out;
    }
    static std::string Text(const QLabel* label) { return FromQString(label->text()); }

    test::DemoHostContext demo;
    std::map<std::string, int> made;
    std::vector<std::string> dialogs;
    std::function<void(QDialog&)> onDialog;
};

TEST_F(ConsoleTest, DemoRightsShowTheirBars) {
    auto console = Open();
    AppContext& c = demo.ctx();
    EXPECT_TRUE(demo.ui.Messages().empty()) << Messages();
    // The rights come from the demo host's answer, and every bar is visible under them. Items can
    // still be visible but disabled (Laporan 0, Kolektif 3) or hidden outright (Multibil 15,
    // Asuransi 6).
    EXPECT_EQ(c.console.MenuRights, sim::kDemoMenuRights);

    for (const MenuBarDef& bar : ConsoleMenuBars())
        EXPECT_FALSE(console->BarContainer(bar.name)->isHidden()) << bar.name;
    EXPECT_TRUE(console->MenuItem("mnPLN", 0)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnMultibil", 14)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnMultibil", 15)->isHidden());
    EXPECT_FALSE(console->MenuItem("mnLaporan", 0)->isHidden());
    EXPECT_FALSE(console->MenuItem("mnLaporan", 0)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnLaporan", 3)->isEnabled());
    EXPECT_FALSE(console->MenuItem("mnKolektif", 3)->isHidden());
    EXPECT_FALSE(console->MenuItem("mnKolektif", 3)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnAsuransi", 6)->isHidden());
    EXPECT_TRUE(console->BarHeader("mnMultiPayment")->isEnabled());
    EXPECT_EQ(c.console.ReportOption, "2");
    EXPECT_TRUE(console->MenuColumn()->isEnabled());
    EXPECT_FALSE(console->pnlMenuAtas->isHidden());
    for (QToolButton* picture : console->imgMenu)
        EXPECT_FALSE(picture->isHidden());
    for (const MenuBarDef& bar : ConsoleMenuBars())
        EXPECT_FALSE(console->BarExpanded(bar.name));

    // What the status refresh stored and showed.
    EXPECT_EQ(c.console.InfoParams, "1##10#1#1#0111#1##11#1");
    EXPECT_EQ(c.console.InfoParamPieces[8], "11");
    EXPECT_EQ(c.console.DepositDeadline, "180524");
    EXPECT_EQ(c.console.DepositId, "SETOR-0001");
    EXPECT_TRUE(c.console.TransactionMenusEnabled);
    EXPECT_TRUE(Text(console->KetBlok).empty());
    ASSERT_NE(demo.products.BalanceOf("QAL0001"), nullptr);
    EXPECT_EQ(Text(console->txtSisaPlafon),
              FormatRupiah(demo.products.BalanceOf("QAL0001")->balance));
    EXPECT_NE(Text(console->txtMsgInfo).find("SELAMAT DATANG"), std::string::npos);
    EXPECT_FALSE(console->imgAdaPesan->isHidden());
    EXPECT_TRUE(console->imgPesan->isHidden());
    EXPECT_TRUE(console->Gauge1->isHidden());
    // The information timer runs every five minutes after the first refresh.
    EXPECT_TRUE(console->updateMsgInfo->isActive());
    EXPECT_EQ(console->updateMsgInfo->interval(), 5 * kMinuteMs);

    // Requests of the refresh, the connection report with the server order first.
    EXPECT_GE(Count("501", c.startup.DeviceKey), 1);
    EXPECT_GE(Count("504", "||"), 1);
    EXPECT_GE(Count("500", "."), 1);
    EXPECT_GE(Count("200"), 1);
    ASSERT_GE(Count("642"), 1);
    EXPECT_EQ(LastData("642"), "01234|" + c.channelState.HostLabel + "|" + c.startup.DeviceKey);
    // The demo profile does not let the client set the machine's clock.
    EXPECT_TRUE(demo.platform.clockSets.empty());

    // The status line of the next tick.
    console->Timer2Timer();
    EXPECT_EQ(Text(console->txtTgl),
              "TGL :17-05-2024 (10:30:45) | PETUGAS: KASIR1 | PP : [ QAL0001-LOKET : T0000001 ] "
              "TOKO MAJU JAYA [ 0 ]");
}

TEST_F(ConsoleTest, ActionsOpenFreshScreensAndOnlyTheNewestIsVisible) {
    auto console = Open();
    AppContext& c = demo.ctx();
    Click(console->BarHeader("mnPLN"));
    EXPECT_TRUE(console->BarExpanded("mnPLN"));
    Click(console->MenuItem("mnPLN", 0));
    ASSERT_EQ(made["Tf_pln_postpaidfm"], 1);
    QPointer<QWidget> first = console->Screen("Tf_pln_postpaidfm");
    ASSERT_TRUE(first);
    // Product screens are children of the work area pUtama, placed at y 2.
    EXPECT_EQ(first->parentWidget(), console->pUtama);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->y(), 2);
    EXPECT_EQ(c.console.ProductCode, "100301");
    EXPECT_EQ(c.console.SelectedItemTag, "0");
    EXPECT_TRUE(console->hasform());

    // Reopening destroys the old instance and makes a fresh one.
    Click(console->MenuItem("mnPLN", 0));
    EXPECT_EQ(made["Tf_pln_postpaidfm"], 2);
    EXPECT_FALSE(first);
    QPointer<QWidget> postpaid = console->Screen("Tf_pln_postpaidfm");
    ASSERT_TRUE(postpaid);

    // Another screen hides the first without destroying it; bars open one at a time.
    Click(console->BarHeader("mnMultibil"));
    EXPECT_FALSE(console->BarExpanded("mnPLN"));
    EXPECT_TRUE(console->BarExpanded("mnMultibil"));
    Click(console->MenuItem("mnMultibil", 0));
    ASSERT_EQ(made["Tf_pdam"], 1);
    EXPECT_TRUE(postpaid);
    EXPECT_TRUE(postpaid->isHidden());
    EXPECT_FALSE(console->Screen("Tf_pdam")->isHidden());
    EXPECT_EQ(console->VisibleScreen(), console->Screen("Tf_pdam"));
    EXPECT_EQ(c.console.ProductCode, "400011");
    EXPECT_TRUE(demo.ui.Messages().empty()) << Messages();

    // A screen not built yet: the operator is told, nothing is prepared or hidden.
    Click(console->MenuItem("mnMultibil", 1));
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "MENU BELUM TERSEDIA");
    EXPECT_EQ(c.console.SelectedItemTag, "1");
    EXPECT_EQ(c.console.ProductCode, "400011");
    EXPECT_FALSE(console->Screen("Tf_pdam")->isHidden());

    // The next refresh keeps the shortcut pictures hidden while screens exist.
    console->acRefreshBlokPPExecute();
    for (QToolButton* picture : console->imgMenu)
        EXPECT_TRUE(picture->isHidden());
}

// By keyboard alone: the first menu has the keyboard after login, Enter on a header goes into
// its items, Enter on an item or a shortcut picture opens its screen, and the balance is read
// by its caption.
TEST_F(ConsoleTest, EveryStepByKeyboard) {
    auto console = Open();
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    // After login the keyboard is on the first header that is both enabled and shown.
    QPushButton* first = nullptr;
    for (const MenuBarDef& bar : ConsoleMenuBars())
        if (console->BarHeader(bar.name)->isEnabled() &&
            !console->BarContainer(bar.name)->isHidden()) {
            first = console->BarHeader(bar.name);
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // The information page goes up over the work area without taking the keyboard.
    QPointer<QDialog> page;
    // The page is shown without a modal loop, so the test can check it and the focus after it
    // opens.
    console->openWindow = [&](QDialog& window) {
        page = &window;
        window.show();
    };
    console->ShowInfoPage("http://127.0.0.1:9/info");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), first);

    QTest::keyClick(console->BarHeader("mnPLN"), Qt::Key_Return);
    EXPECT_TRUE(console->BarExpanded("mnPLN"));
    EXPECT_EQ(QApplication::focusWidget(), console->MenuItem("mnPLN", 0));
    QTest::keyClick(console->MenuItem("mnPLN", 0), Qt::Key_Return);
    EXPECT_EQ(made["Tf_pln_postpaidfm"], 1);
    // The screen asked for takes the information page's place.
    EXPECT_TRUE(!page || !page->isVisible());

    // The shortcut pictures, by Enter and by Space.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Pictures are hidden while screens exist, so each one is shown again before it gets the
        // focus.
        console->imgMenu[3]->show();
        const int before = made["Tf_pdam"];
        console->imgMenu[3]->setFocus();
        QTest::keyClick(console->imgMenu[3], key);
        EXPECT_EQ(made["Tf_pdam"], before + 1) << key;
    }

    // Once the last screen is closed the keyboard is back on the menus.
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    console->btnRefresh->setFocus();
    // Deleting both screens empties the work area. processEvents lets the console react before
    // focus and hasform are checked.
    delete console->Screen("Tf_pdam");
    delete console->Screen("Tf_pln_postpaidfm");
    QCoreApplication::processEvents();
    EXPECT_FALSE(console->hasform());
    EXPECT_EQ(QApplication::focusWidget(), first);

    // The balance label is read by its accessible name, and its value is the label's own text.
    QAccessibleInterface* balance = QAccessible::queryAccessibleInterface(console->txtSisaPlafon);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->text(QAccessible::Name), "Sisa Plafon");
    EXPECT_EQ(balance->text(QAccessible::Value), console->txtSisaPlafon->text());
    EXPECT_NE(balance->text(QAccessible::Value), "");
}

TEST_F(ConsoleTest, ShortcutsAndRefusedActions) {
    auto console = Open();
    AppContext& c = demo.ctx();
    Click(console->imgMenu[3]);  // PDAM
    EXPECT_EQ(made["Tf_pdam"], 1);
    // Picture 0 leads to a screen not registered here, so it gives the same refusal message as an
    // unbuilt menu item.
    Click(console->imgMenu[0]);  // electricity prepaid, not registered in this test
    EXPECT_EQ(c.console.SelectedItemTag, "1");
    EXPECT_EQ(demo.ui.Last().text, "MENU BELUM TERSEDIA");

    demo.ui.Clear();
    // A refused action gives exactly one message with the same code as an unbuilt screen, but with
    // a different text.
    Choose(*console, "mnUtility", 7);  // UPGRADE LOKET is for one partner only
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "ANDA TIDAK DIPERBOLEHKAN UNTUK MENGAKSES MENU INI");
}

TEST_F(ConsoleTest, ConnectionThreeSavesItsOrderAndRefreshes) {
    auto console = Open();
    AppContext& c = demo.ctx();
    Choose(*console, "mnMultibil", 0);
    QPointer<QWidget> pdam = console->Screen("Tf_pdam");
    const int refreshes = Count("501");

    // Setting 3 selects connection 3. The order "30124" goes to both the channel settings and the
    // startup state, ConfigLink is saved to the store, and the matching radio button (index 2) is
    // checked.
    Choose(*console, "mnSetting", 3);
    EXPECT_EQ(c.config.ConfigLink, "3");
    EXPECT_EQ(c.channelSettings.ServerOrder, "30124");
    EXPECT_EQ(c.startup.ServerOrder, "30124");
    ClientConfig stored;
    ASSERT_TRUE(c.store.LoadConfig(stored));
    EXPECT_EQ(stored.ConfigLink, "3");
    EXPECT_TRUE(console->rdCon[2]->isChecked());
    // A change of connection triggers exactly one more refresh, whose report starts with the new
    // order.
    EXPECT_EQ(Count("501"), refreshes + 1);
    EXPECT_EQ(LastData("642").substr(0, 6), "30124|");
    // No screen is destroyed, every one is hidden.
    ASSERT_TRUE(pdam);
    // Open screens are hidden rather than destroyed, so the PDAM screen's QPointer is still set.
    EXPECT_TRUE(pdam->isHidden());
    EXPECT_TRUE(demo.ui.Messages().empty()) << Messages();

    // The radio button does the same.
    Click(console->rdCon[1]);
    EXPECT_EQ(c.config.ConfigLink, "2");
    EXPECT_EQ(c.channelSettings.ServerOrder, "23014");
    EXPECT_EQ(Count("501"), refreshes + 2);
}

TEST_F(ConsoleTest, StoredConnectionIsChosenWhenTheConsoleShows) {
    AppContext& c = demo.ctx();
    // "0" is not one of the connections, so showing the console falls back to connection 1 and its
    // order "01234".
    c.config.ConfigLink = "0";
    auto console = Open();
    EXPECT_TRUE(console->rdCon[0]->isChecked());
    EXPECT_EQ(c.config.ConfigLink, "1");
    EXPECT_EQ(c.channelSettings.ServerOrder, "01234");
}

TEST_F(ConsoleTest, PaymentsStopAtTheCutoff) {
    AppContext& c = demo.ctx();
    // Starting before eleven gives a cut-off of 110000. The check is inclusive, so payments stop
    // exactly at 11:00:00 and not a second earlier.
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(10, 59, 58)));
    auto console = Open();
    EXPECT_EQ(c.console.PaymentCutoff, 110000);
    console->Timer2Timer();
    EXPECT_TRUE(c.session.TransactionsAllowed);
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(11, 0, 0)));
    console->Timer2Timer();
    EXPECT_FALSE(c.session.TransactionsAllowed);

    // The engine now refuses payments and asks for a restart.
    demo.ui.Clear();
    const int before = static_cast<int>(demo.Received().size());
    // After the cut-off, an inquiry returns empty without sending anything, shows the
    // closed-for-transactions text and asks the platform for one restart.
    EXPECT_TRUE(c.engine.Inquiry("123456789012", "100301").empty());
    EXPECT_EQ(static_cast<int>(demo.Received().size()), before);
    EXPECT_EQ(demo.ui.Last().text, kTransactionsClosedText);
    EXPECT_EQ(demo.platform.restarts, 1);
}

// A slow host: while a request waits, the status line's clock goes on ticking (the cut-off
// check waits for the end of the exchange).
TEST_F(ConsoleTest, TheClockTicksWhileASlowHostIsWaitedFor) {
    AppContext& c = demo.ctx();
    auto console = Open();
    // The host stays silent, and the alternative endpoint is pointed at port 1 on the same
    // address, so the admin request waits until it ends with an empty reply.
    demo.host->SetFault(sim::Fault::Silence);
    const std::string admin = c.channelState.AlternativeEndpoint;
    c.channelState.AlternativeEndpoint = admin.substr(0, admin.rfind(':')) + ":1";
    std::string during;
    bool inFlight = false;
    // The single shot fires while AdminRequest is still waiting. inFlight records that the tick
    // really happened during the exchange.
    QTimer::singleShot(200, [&] {
        inFlight = c.channel.InFlight();
        demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(10, 31, 7)));
        console->Timer2Timer();
        during = Text(console->txtTgl);
    });
    EXPECT_TRUE(c.engine.AdminRequest(".", "500").empty());
    demo.host->SetFault(sim::Fault::None);
    EXPECT_TRUE(inFlight);
    // The first 27 characters hold the date and time, here 10:31:07, so the status line advanced
    // during the wait.
    EXPECT_EQ(during.substr(0, 27), "TGL :17-05-2024 (10:31:07) ");
}

// Start-up could not reach the host, so the run has no service list: REFRESH fetches it
// itself; while the host stays down it says so once, in our words.
TEST_F(ConsoleTest, RefreshWithoutAServiceListFetchesItFirst) {
    AppContext& c = demo.ctx();
    auto console = Open();
    // An empty alternative endpoint stands for the missing service list. The short probe keeps the
    // failed attempt brief while the host is stopped.
    c.channelState.AlternativeEndpoint.clear();
    c.channel.Timeouts().ProbeMs = 300;
    demo.host->Stop();
    demo.ui.Clear();
    console->acRefreshBlokPPExecute();
    // While the host is down, the refresh gives exactly one warning, built from the
    // host-unreachable text.
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, HostUnreachableText("SAAT REFRESH BERIKUTNYA"));

    std::string error;
    ASSERT_TRUE(demo.host->Resume(&error)) << error;
    demo.ui.Clear();
    const int before = Count("501");
    console->acRefreshBlokPPExecute();
    // Once the host resumes, the refresh first takes the endpoint of server 0 from the fetched
    // list, then sends its status request.
    EXPECT_EQ(c.channelState.AlternativeEndpoint, demo.host->EndpointOf(0));
    EXPECT_EQ(Count("501"), before + 1);
}

// A connection chosen while apps.cfg cannot be written (a read-only working folder) holds for
// this run, and the cashier is told it was not saved. Needs root for the read-only filesystem.
TEST_F(ConsoleTest, AConnectionChoiceThatCannotBeSavedSaysSo) {
    AppContext& c = demo.ctx();
    auto console = Open();
    // The program folder is remounted read-only for the rest of the test. The test is skipped when
    // mounting fails, for example without root.
    test::ScopedTmpfs readOnly(c.programFolder, "64k", true);
    if (!readOnly.mounted) GTEST_SKIP() << readOnly.why;
    demo.ui.Clear();
    console->RunAction("actKoneksi2");
    EXPECT_EQ(c.config.ConfigLink, "2");
    int told = 0;
    for (const OperatorMessage& m : demo.ui.Messages())
        told += m.code == "F02:W-TR" && m.text == kSettingNotSavedText ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST_F(ConsoleTest, StartedAfterTheCutoffPaymentsStayOpenUntilTheEndOfTheDay) {
    AppContext& c = demo.ctx();
    // Starting at 11:05, after the cut-off, moves the cut-off to 235959. Payments stay open at
    // 23:59:58 and close at 23:59:59.
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(11, 5, 0)));
    auto console = Open();
    EXPECT_EQ(c.console.PaymentCutoff, 235959);
    console->Timer2Timer();
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(23, 59, 58)));
    console->Timer2Timer();
    EXPECT_TRUE(c.session.TransactionsAllowed);
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(23, 59, 59)));
    console->Timer2Timer();
    EXPECT_FALSE(c.session.TransactionsAllowed);
}

TEST_F(ConsoleTest, SecondKindOfPaymentPointNeverCloses) {
    AppContext& c = demo.ctx();
    // PPKind2 exempts the payment point from the cut-off, so it still takes payments at 15:00
    // after starting at 10:00.
    c.session.PPKind2 = true;
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 0)));
    auto console = Open();
    demo.clock.Set(QDateTime(QDate(2024, 5, 17), QTime(15, 0, 0)));
    console->Timer2Timer();
    EXPECT_TRUE(c.session.TransactionsAllowed);
}

// The lock hook counts locks and notes whether IdleLocked is already set when the lock opens. The
// sync hook counts idle syncs.
class IdleLockTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        AppContext& c = demo.ctx();
        c.hooks.openLock = [this, &c](QWidget*) {
            ++locks;
            lockedFlagSeen = c.console.IdleLocked;
        };
        c.hooks.syncCollectiveWhenIdle = [this] { ++syncs; };
    }
    int locks = 0;
    int syncs = 0;
    bool lockedFlagSeen = false;
};

TEST_F(IdleLockTest, LocksAfterTheIdleMinutesAndSynchronisesOnce) {
    AppContext& c = demo.ctx();
    // A period shorter than five minutes is raised to five. The lock comes at exactly five
    // minutes: one second earlier nothing happens.
    c.session.AutoLogoffMinutes = 2;  // too short: five minutes
    c.session.SyncWhenIdle = true;
    auto console = Open();
    demo.clock.AdvanceMs(5 * kMinuteMs - 1000);
    console->timerIdleTimer();
    EXPECT_EQ(c.session.AutoLogoffMinutes, 5);
    EXPECT_EQ(locks, 0);

    demo.clock.AdvanceMs(1000);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
    // IdleLocked is true while the lock runs and false afterwards. The one sync sends 510 with
    // "009" and clears SyncWhenIdle, so later locks skip the sync. Both timers keep running after
    // the unlock.
    EXPECT_TRUE(lockedFlagSeen);
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(Count("510", "009"), 1);
    EXPECT_FALSE(c.session.SyncWhenIdle);
    EXPECT_FALSE(c.console.IdleLocked);
    EXPECT_TRUE(console->timerIdle->isActive());
    EXPECT_TRUE(console->Timer2->isActive());

    // Unlocking counts as input: the next lock waits a whole period again, without a sync.
    demo.clock.AdvanceMs(4 * kMinuteMs);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
    demo.clock.AdvanceMs(kMinuteMs);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 2);
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(Count("510", "009"), 1);
}

// With the application's own hook, the idle lock's sync really asks the host for the lists.
TEST_F(IdleLockTest, TheRealSyncRunsBetweenTheFlagAndTheNotice) {
    AppContext& c = demo.ctx();
    // The application's own hook sends the 510 "001" request as well as "009", with
    // ConfigModeReport set to "1".
    InstallCollectiveSync(c);
    c.config.ConfigModeReport = "1";
    c.session.AutoLogoffMinutes = 5;
    c.session.SyncWhenIdle = true;
    auto console = Open();
    demo.clock.AdvanceMs(5 * kMinuteMs - 1000);
    console->timerIdleTimer();
    demo.clock.AdvanceMs(1000);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(Count("510", "001"), 1);
    EXPECT_EQ(Count("510", "009"), 1);
    EXPECT_FALSE(c.session.SyncWhenIdle);
}

TEST_F(IdleLockTest, InputKeepsTheConsoleOpen) {
    auto console = Open();
    demo.clock.AdvanceMs(9 * kMinuteMs);
    // Any key counts as input. At 18 minutes since the start but 9 since the key there is no lock;
    // one minute more makes 10 and the console locks.
    QTest::keyClick(console->txtTgl, Qt::Key_Shift);
    demo.clock.AdvanceMs(9 * kMinuteMs);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 0);
    demo.clock.AdvanceMs(kMinuteMs);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
}

TEST_F(IdleLockTest, TheDesktopsIdleTimeWinsWhereThePlatformTellsIt) {
    auto console = Open();
    // When the platform reports desktop idle time, that value decides instead of the console
    // clock. Thirty console minutes with nine desktop minutes do not lock; ten desktop minutes do.
    demo.platform.idleMs = 9 * kMinuteMs;
    demo.clock.AdvanceMs(30 * kMinuteMs);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 0);
    demo.platform.idleMs = 10 * kMinuteMs;
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
}

TEST_F(IdleLockTest, NoLockWhileAnExchangeIsInFlight) {
    AppContext& c = demo.ctx();
    auto console = Open();
    demo.clock.AdvanceMs(11 * kMinuteMs);
    int tickedInFlight = -1;
    // Both ticks run inside the admin request's wait. Even after 11 idle minutes no lock opens
    // mid-exchange, but the first tick after the exchange locks.
    QTimer::singleShot(0, console.get(), [&] {
        tickedInFlight = c.channel.InFlight() ? 1 : 0;
        console->timerIdleTimer();
        console->Timer2Timer();
    });
    c.engine.AdminRequest("||", "504");
    ASSERT_EQ(tickedInFlight, 1);
    EXPECT_EQ(locks, 0);
    console->timerIdleTimer();
    EXPECT_EQ(locks, 1);
}

TEST_F(ConsoleTest, ConfigurationOnlyConsoleNeverLocks) {
    AppContext& c = demo.ctx();
    // A configuration-only console starts neither the idle timer nor Timer2. Sixty idle minutes, a
    // tick and a Utility choice still give no lock.
    c.session.ConfigOnly = true;
    int locks = 0;
    c.hooks.openLock = [&](QWidget*) { ++locks; };
    auto console = Open();
    EXPECT_FALSE(console->timerIdle->isActive());
    EXPECT_FALSE(console->Timer2->isActive());
    demo.clock.AdvanceMs(60 * kMinuteMs);
    console->timerIdleTimer();
    Choose(*console, "mnUtility", 2);
    EXPECT_EQ(locks, 0);
}

class BlockStatusTest : public ConsoleTest, public ::testing::WithParamInterface<const char*> {};

// Statuses "1" and "2" show the blocked text, and any other status shows the locked text. The
// first items of the transaction bars stay visible but disabled, and the MultiPayment header is
// disabled, while reports, utilities and settings stay usable.
TEST_P(BlockStatusTest, BlockedCounterKeepsOnlyReportsUtilitiesAndSettings) {
    AppContext& c = demo.ctx();
    const std::string status = GetParam();
    c.session.BlockStatus = status;
    auto console = Open();
    const bool known = status == "1" || status == "2";
    EXPECT_EQ(Text(console->KetBlok),
              FromQString(DisplayText(std::string(known ? kBlockedText : kLockedText))));
    EXPECT_TRUE(c.console.BlockedByStatus);
    EXPECT_FALSE(c.console.TransactionMenusEnabled);
    for (const char* bar : {"mnPLN", "mnMultibil", "mnKolektif", "mnBPJS", "mnTiket"}) {
        EXPECT_FALSE(console->MenuItem(bar, 0)->isHidden()) << bar;
        EXPECT_FALSE(console->MenuItem(bar, 0)->isEnabled()) << bar;
    }
    EXPECT_FALSE(console->BarHeader("mnMultiPayment")->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnLaporan", 2)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnUtility", 0)->isEnabled());
    EXPECT_TRUE(console->MenuItem("mnSetting", 0)->isEnabled());
    EXPECT_TRUE(console->MenuColumn()->isEnabled());
    // No deposit check while blocked; an unknown status ends the refresh before its report.
    EXPECT_EQ(Count("500"), 0);
    EXPECT_EQ(Count("642") > 0, known);
}

INSTANTIATE_TEST_SUITE_P(Statuses, BlockStatusTest, ::testing::Values("1", "2", "9"));

TEST_F(ConsoleTest, DepositShortfallHoldsTransactionsBack) {
    AppContext& c = demo.ctx();
    // This version selects the shortfall wording with the formatted amount. The host is
    // re-registered to report a shortfall of 150000 before the console opens.
    c.startup.AppVersion = "2.0.0.15";
    sim::DemoConsoleData data;
    data.shortfall = "150000";
    sim::RegisterConsole(demo.host->Handlers(), demo.clock, data);
    auto console = Open();
    EXPECT_TRUE(c.console.BlockedByDeposit);
    EXPECT_FALSE(c.console.TransactionMenusEnabled);
    EXPECT_EQ(Text(console->KetBlok),
              FromQString(DisplayText(ShortfallText("2.0.0.15", "150000"))));
    EXPECT_NE(Text(console->KetBlok).find("Kekurangan Rp150.000"), std::string::npos);
    EXPECT_FALSE(console->MenuItem("mnPLN", 0)->isEnabled());
}

TEST_F(ConsoleTest, ExpiredPasswordIsRemindedWhenNothingElseIsSaid) {
    AppContext& c = demo.ctx();
    // With the security login checked and no other block text, the block label reminds user kasir1
    // that the password has expired.
    c.session.SecurityLoginChecked = true;
    auto console = Open();
    EXPECT_EQ(Text(console->KetBlok), FromQString(DisplayText(ExpiredPasswordText("kasir1"))));
}

TEST_F(ConsoleTest, MissingBlockInfoIsReportedAndTurnsTheDepositCheckOn) {
    AppContext& c = demo.ctx();
    // Empty block info is reported to the operator, and the deposit check is then on, so 500 is
    // sent.
    c.session.BlockInfo.clear();
    auto console = Open();
    bool reported = false;
    for (const OperatorMessage& m : demo.ui.Messages())
        reported = reported || m.text == kBlockInfoMissingText;
    EXPECT_TRUE(reported) << Messages();
    EXPECT_TRUE(c.console.DepositCheckOn);
    EXPECT_GE(Count("500"), 1);
}

TEST_F(ConsoleTest, InformationIntervalThatIsNoNumberLeavesTheTimerAsItWas) {
    AppContext& c = demo.ctx();
    // "1|7" sets a seven-minute interval. A later "1|tujuh" does not parse, so the timer keeps
    // seven minutes, and the refresh still reaches its report.
    c.session.BlockInfo = "1|7";
    auto console = Open();
    EXPECT_EQ(console->updateMsgInfo->interval(), 7 * kMinuteMs);
    c.session.BlockInfo = "1|tujuh";
    const int reports = Count("642");
    console->acRefreshBlokPPExecute();
    // The refresh went on to its end.
    EXPECT_EQ(Count("642"), reports + 1);
    EXPECT_TRUE(console->updateMsgInfo->isActive());
    EXPECT_EQ(console->updateMsgInfo->interval(), 7 * kMinuteMs);
    // Zero minutes: the information timer stops instead of firing without pause.
    c.session.BlockInfo = "1|0";
    console->acRefreshBlokPPExecute();
    EXPECT_FALSE(console->updateMsgInfo->isActive());
}

TEST_F(ConsoleTest, MalformedRightsEndTheApplication) {
    sim::DemoConsoleData data;
    // These rights are rejected. The operator gets the rights-failure message, the platform exits
    // with code 1, the menu is disabled and Timer2 is stopped.
    data.menuRights = "1,1,1,1,1,1,1,1,1,1,1,1,1,1";
    sim::RegisterConsole(demo.host->Handlers(), demo.clock, data);
    auto console = Open();
    ASSERT_FALSE(demo.ui.Messages().empty());
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, kMenuRightsFailedText);
    EXPECT_EQ(demo.platform.exits, std::vector<int>{1});
    EXPECT_FALSE(demo.ctx().console.MenuEnabled);
    EXPECT_FALSE(console->Timer2->isActive());
}

TEST_F(ConsoleTest, HostAddressesOpenOnlyAsWebPages) {
    AppContext& c = demo.ctx();
    auto console = Open();
    // Utility item 9 opens a page under the demo web base through the platform.
    Choose(*console, "mnUtility", 9);  // SYARAT & KETENTUAN
    ASSERT_EQ(demo.platform.opened.size(), 1u);
    EXPECT_EQ(demo.platform.opened[0],
              sim::DemoWebBase() + "banner/larisnet/syarat_ketentuan_before_login.html");

    sim::DemoConsoleData data;
    // With a file: base the host's address is not opened, although the host is still asked each
    // time (641 CEK twice).
    data.webBase = "file:///etc/";
    sim::RegisterConsole(demo.host->Handlers(), demo.clock, data);
    Click(console->MenuItem("mnUtility", 9));
    EXPECT_EQ(demo.platform.opened.size(), 1u);
    EXPECT_EQ(Count("641", "CEK"), 2);

    // The information text is shown, but nothing in it can be followed.
    EXPECT_FALSE(console->txtMsgInfo->openExternalLinks());
    // The information label neither opens links nor lets the user select or follow anything in its
    // text.
    EXPECT_EQ(console->txtMsgInfo->textInteractionFlags(), Qt::NoTextInteraction);
    (void)c;
}

TEST_F(ConsoleTest, ProductNoticeShowsTheCachedPicture) {
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    AppContext& c = demo.ctx();
    sim::DemoConsoleData data;
    data.webBase = "http://127.0.0.1:" + std::to_string(web.Port()) + "/";
    sim::RegisterConsole(demo.host->Handlers(), demo.clock, data);
    // Flag 0 makes the first PLN action show a custom popup before its screen is built.
    c.session.ProductFlags[0] = true;
    QSize picture;
    QSize window;
    onDialog = [&](QDialog& dialog) {
        if (auto* popup = dynamic_cast<Tf_PopUpCustom*>(&dialog)) {
            picture = popup->imgIklan->pixmap().size();
            window = popup->size();
            // Borderless, but an assistive tool reads what the window is.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(popup)->text(QAccessible::Name),
                      "PEMBERITAHUAN");
        }
    };
    auto console = Open();
    Choose(*console, "mnPLN", 0);
    ASSERT_EQ(dialogs, std::vector<std::string>{"Tf_PopUpCustom"});
    const std::string notice = data.webBase + "banner/notice-pln.jpg";
    EXPECT_EQ(c.console.ProductNotices[0], notice);
    const QPixmap served(QString::fromStdString(web.Data() + "/banner/notice-pln.jpg"));
    ASSERT_FALSE(served.isNull());
    EXPECT_EQ(picture, served.size());
    // The popup's picture is the served picture at its own size, and the window adds 8 pixels of
    // width and 40 of height to it. The picture is cached under its notice file name in the
    // program folder.
    EXPECT_EQ(window, served.size() + QSize(8, 40));
    EXPECT_TRUE(
        QFileInfo::exists(QString::fromStdString(c.programFolder + NoticeFileName(notice))));
    EXPECT_EQ(made["Tf_pln_postpaidfm"], 1);

    // The notice and its picture are kept for the run.
    Click(console->MenuItem("mnPLN", 0));
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(Count("630", "001"), 1);
    EXPECT_EQ(web.Server().RequestCount("/banner/notice-pln.jpg"), 1);
}

TEST_F(ConsoleTest, AdvertisementIsFetchedOnceAndOldPicturesGo) {
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    AppContext& c = demo.ctx();
    c.session.AdImages =
        "http://127.0.0.1:" + std::to_string(web.Port()) + "/banner/iklan-demo.jpg";
    // An older advertisement in the client's own name form is written first, so opening the
    // console must delete it.
    const std::string old = c.programFolder + "1" + Md5HexUpper("old") + ".jpg";
    test::WriteFile(old, "old picture");
    auto console = Open();
    EXPECT_EQ(console->AdvertisementKind(), 1);
    EXPECT_TRUE(console->Timer1->isActive());
    // Timer1 runs once: it downloads the advertisement, shows it and stops itself, and the server
    // sees a single request.
    console->Timer1Timer();
    EXPECT_FALSE(console->Timer1->isActive());
    EXPECT_TRUE(QFileInfo::exists(
        QString::fromStdString(c.programFolder + AdvertisementFileName(1, c.session.AdImages))));
    EXPECT_FALSE(console->imgIklan->pixmap().isNull());
    EXPECT_FALSE(console->imgIklan->isHidden());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(old)));
    EXPECT_EQ(web.Server().RequestCount("/banner/iklan-demo.jpg"), 1);
}

TEST_F(ConsoleTest, ExitOnlyAfterTheConfirmation) {
    AppContext& c = demo.ctx();
    bool answer = false;
    int asked = 0;
    // The exit button asks the confirm hook each time. A refusal, and also a plain close(), leave
    // the console visible.
    c.hooks.confirmLogout = [&](QWidget*) {
        ++asked;
        return answer;
    };
    auto console = Open();
    EXPECT_EQ(console->buKeluar->text(), "K &E L U A R");
    Click(console->buKeluar);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(console->isVisible());
    console->close();
    EXPECT_TRUE(console->isVisible());

    // After confirmation the console hides with Closing and MayClose set, and later bar clicks no
    // longer expand anything.
    answer = true;
    Click(console->buKeluar);
    EXPECT_FALSE(console->isVisible());
    EXPECT_TRUE(c.console.Closing);
    EXPECT_TRUE(c.console.MayClose);
    // Bar clicks are ignored from now on.
    console->BarHeaderClick("mnPLN");
    EXPECT_FALSE(console->BarExpanded("mnPLN"));
}

TEST_F(ConsoleTest, ConfigurationOnlyConsoleOffersOnlyTheSettings) {
    AppContext& c = demo.ctx();
    c.session.ConfigOnly = true;
    c.session.LoggedIn = false;
    c.config.ConfigPrinter = "2";
    c.config.ConfigPaper = "0";
    auto console = Open();
    // A configuration-only console sends no request, and it shows only the Setting bar with its
    // first item.
    EXPECT_EQ(demo.Received().size(), 0u);
    EXPECT_EQ(console->buKeluar->text(), "K &E M B A L I");
    EXPECT_EQ(Text(console->lblVersi), "TAGO CLIENT KONFIGURASI");
    EXPECT_TRUE(console->rdCon[0]->isHidden());
    for (const MenuBarDef& bar : ConsoleMenuBars())
        EXPECT_EQ(console->BarContainer(bar.name)->isHidden(), bar.name != "mnSetting") << bar.name;
    EXPECT_FALSE(console->MenuItem("mnSetting", 0)->isHidden());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(console->MenuItem("mnSetting", i)->isHidden());
    EXPECT_TRUE(console->MenuColumn()->isEnabled());

    // The settings screen opens in the work area; leaving with a change asks to save it.
    Choose(*console, "mnSetting", 0);
    Tf_konfigClient* settings = console->SettingsScreen();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->parentWidget(), console->pUtama);
    // Changing the paper enables saving. Leaving then asks whether to save, the queued yes stores
    // paper "1", and the console hides after one restart.
    Click(settings->rdKertas[1]);
    EXPECT_TRUE(settings->buSimpan->isEnabled());
    demo.ui.QueueAnswer(kResultYes);
    Click(console->buKeluar);
    EXPECT_EQ(demo.ui.Last().code, "F02:C-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "Anda belum menyimpan perubahan konfigurasi Anda\r\n\r\nApakah anda ingin "
              "menyimpannya ?");
    ClientConfig stored;
    ASSERT_TRUE(c.store.LoadConfig(stored));
    EXPECT_EQ(stored.ConfigPaper, "1");
    EXPECT_EQ(demo.platform.restarts, 1);
    EXPECT_FALSE(console->isVisible());
}

// What the login left decides the partner's looks: the info panel of RNO and QAL needs an
// element 63 of more than 10 characters in the location answer, QAL's payment points of type
// "7" never see the header's deposit labels.
TEST_F(ConsoleTest, PartnerLooksFollowTheLogin) {
    AppContext& c = demo.ctx();
    const struct {
        const char* caId;
        const char* location;
        bool info;
    } cases[] = {{"QAL", "", false},
                 {"QAL", "1234567890", false},
                 {"QAL", "iklan.jpg|http://x|INFO", true},
                 {"RNO", "", false},
                 {"QEK", "", true}};
    // Each row builds a fresh console without showing it, so the constructor alone decides the
    // info panel. "1234567890" is exactly 10 characters and keeps QAL's panel hidden, while QEK
    // shows it even with no location answer.
    for (const auto& k : cases) {
        c.config.CaId = k.caId;
        c.session.LocationInfo = k.location;
        const TF_MenuUtama console(c);
        EXPECT_EQ(console.pnlInfo->isHidden(), !k.info) << k.caId << " " << k.location;
    }
    // For QAL with payment point type "7", the header's deposit labels stay hidden.
    c.config.CaId = "QAL";
    c.config.ConfigTypePP = "7";
    const TF_MenuUtama console(c);
    EXPECT_TRUE(console.lblIdSetor->isHidden());
    EXPECT_TRUE(console.lblRekeningSetor->isHidden());
}

// The second kind of payment point reads the notice the login chose for its partner.
TEST_F(ConsoleTest, SecondKindOfPaymentPointGetsThePartnersNotice) {
    AppContext& c = demo.ctx();
    c.config.ConfigTypePP = "6";
    c.session.PPKind2 = true;
    // For the second kind of payment point, opening the console copies the partner's notice into
    // the low-balance text.
    c.console.PartnerLowBalanceNotice = "PEMBERITAHUAN MITRA";
    auto console = Open();
    EXPECT_EQ(c.session.LowBalanceText, "PEMBERITAHUAN MITRA");
}

TEST_F(ConsoleTest, DepositPopupStopsTheActionWhenThePlafonIsEmpty) {
    AppContext& c = demo.ctx();
    c.config.ConfigTypePP = "6";
    c.session.DepositPopup = true;
    // A zero balance shows as "0". With the deposit popup on, a product action shows the deposit
    // popup and builds no screen, while the settings screen opens without any popup.
    demo.products.SetBalance("QAL0001", sim::DemoBalance{0, 0, 0});
    auto console = Open();
    EXPECT_EQ(Text(console->txtSisaPlafon), "0");
    Choose(*console, "mnMultibil", 0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Tf_PopUpDeposit"});
    EXPECT_EQ(made["Tf_pdam"], 0);
    // The settings need no deposit.
    Choose(*console, "mnSetting", 0);
    EXPECT_NE(console->SettingsScreen(), nullptr);
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ConsoleTest, MessageIconsAndDepositItemsOpenTheirScreens) {
    AppContext& c = demo.ctx();
    c.session.MessagePartners = "QAL";
    // The real console screens are registered here, so the message and deposit items build their
    // actual classes.
    RegisterConsoleScreens(c.screens);
    auto console = Open();
    // The demo host has two unread messages.
    ASSERT_FALSE(console->imgAdaPesan->isHidden());

    // Opening the message list hides the lower panel pBawah and swaps the two message icons. One
    // Timer1 tick fills the grid with 3 rows, and BitBtn2 closes the list and brings pBawah back.
    Click(console->imgAdaPesan);
    auto* list = qobject_cast<Tf_Pesan*>(console->VisibleScreen());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), console->pUtama);
    EXPECT_TRUE(console->pBawah->isHidden());
    EXPECT_FALSE(console->imgPesan->isHidden());
    EXPECT_TRUE(console->imgAdaPesan->isHidden());
    list->Timer1Timer();
    EXPECT_EQ(list->gridPesan->rowCount(), 3);
    Click(list->BitBtn2);
    EXPECT_FALSE(console->pBawah->isHidden());

    // "TOP UP PLAFON" - "BANK TRANSFER", and "UTILITY" - "TIKET DEPOSIT".
    Choose(*console, "mnDeposit", 0);
    auto* deposit = qobject_cast<Tf_tiketdeposit*>(console->VisibleScreen());
    ASSERT_NE(deposit, nullptr);
    EXPECT_TRUE(console->pBawah->isHidden());
    EXPECT_EQ(deposit->panels->currentWidget(), deposit->pnlthp1);
    Click(deposit->btnTutup);
    EXPECT_FALSE(console->pBawah->isHidden());
    Choose(*console, "mnUtility", 8);
    EXPECT_NE(qobject_cast<Tf_tiketdeposit*>(console->VisibleScreen()), nullptr);
    EXPECT_TRUE(demo.ui.Messages().empty()) << Messages();
}

}  // namespace
}  // namespace tago
