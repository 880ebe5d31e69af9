// The messages and deposit screens opened as the operator opens them: from the console's
// message icons and menu items, with the console's own strips hidden while they are open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "console/console_screens.h"
#include "console/deposit_screens.h"
#include "console/menu_utama.h"
#include "console/messages_screens.h"
#include "core/startup.h"
#include "support/demo_context.h"

namespace tago {
namespace {

TEST(InboxFromTheConsole, MessageIconsAndDepositItemsOpenTheirScreens) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& c = demo.ctx();
    // These channel, config, device-key and session settings are filled in before the console is
    // built. RegisterConsoleScreens registers the screens that the message icons and menu items
    // open.
    c.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
    c.channelSettings.ServerOrder = "01234";
    c.channelState.HostLabel = "0 LIST_IP[127.0.0.1]";
    c.config.ConfigLink = "1";
    c.config.ConfigTypePP = "1";
    c.startup.DeviceKey = DeviceKeyFor("QAL", "QAL0001", demo.platform.volumeSerial,
                                       test::DemoSite().DeviceKeySuffix());
    c.session.BlockStatus = "0";
    c.session.BlockInfo = "1|5";
    c.session.MessagePartners = "QAL";
    RegisterConsoleScreens(c.screens);

    TF_MenuUtama console(c);
    // Every modal dialog the console raises returns 0 at once, so the test never blocks.
    console.execDialog = [](QDialog&) { return 0; };
    console.resize(1366, 768);
    console.show();
    console.RunAfterShow();
    // The demo host has two unread messages.
    ASSERT_FALSE(console.imgAdaPesan->isHidden());

    // The message list opens inside pUtama and hides the bottom strip, and the unread icon gives
    // way to the plain one.
    QTest::mouseClick(console.imgAdaPesan, Qt::LeftButton);
    auto* list = qobject_cast<Tf_Pesan*>(console.VisibleScreen());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), console.pUtama);
    EXPECT_TRUE(console.pBawah->isHidden());
    EXPECT_FALSE(console.imgPesan->isHidden());
    EXPECT_TRUE(console.imgAdaPesan->isHidden());
    // Timer1Timer is run by hand to fill the grid. Three rows are expected, although two messages
    // are unread.
    list->Timer1Timer();
    EXPECT_EQ(list->gridPesan->rowCount(), 3);
    // BitBtn2 closes the list, and the bottom strip comes back.
    QTest::mouseClick(list->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(console.pBawah->isHidden());

    // "TOP UP PLAFON" - "BANK TRANSFER", and "UTILITY" - "TIKET DEPOSIT".
    QTest::mouseClick(console.BarHeader("mnDeposit"), Qt::LeftButton);
    // Menu items are addressed by bar name and index. Item 0 of mnDeposit and item 8 of mnUtility
    // both open the deposit ticket screen.
    QTest::mouseClick(console.MenuItem("mnDeposit", 0), Qt::LeftButton);
    auto* deposit = qobject_cast<Tf_tiketdeposit*>(console.VisibleScreen());
    ASSERT_NE(deposit, nullptr);
    EXPECT_TRUE(console.pBawah->isHidden());
    EXPECT_EQ(deposit->panels->currentWidget(), deposit->pnlthp1);
    QTest::mouseClick(deposit->btnTutup, Qt::LeftButton);
    EXPECT_FALSE(console.pBawah->isHidden());
    QTest::mouseClick(console.BarHeader("mnUtility"), Qt::LeftButton);
    QTest::mouseClick(console.MenuItem("mnUtility", 8), Qt::LeftButton);
    EXPECT_NE(qobject_cast<Tf_tiketdeposit*>(console.VisibleScreen()), nullptr);
    // No message may appear during the whole run; on failure, the last one is printed.
    EXPECT_TRUE(demo.ui.Messages().empty()) << demo.ui.Last().text;
}

}  // namespace
}  // namespace tago
