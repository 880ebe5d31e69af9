// The lock screen and the exit confirmation over a logged-in counter.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>

#include "session/lock_screen.h"
#include "session/session_screens.h"
#include "support/demo_context.h"
#include "tests/session/session_fixture.h"

namespace tago::test {
namespace {

// Each test gets a fresh demo host; callbacks given to WhenShown act on a dialog once it appears,
// while openLock or confirmLogout waits for it.
class LockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the test with the host's start error if the demo host did not start.
        ASSERT_TRUE(demo.started) << demo.startError;
        ctx.startup.DeviceKey = kDeviceKey;
        // The session screens are installed into ctx, and the tests reach them through ctx.hooks.
        InstallSessionScreens(ctx);
    }

    DemoHostContext demo;  // kasir1 logged in with "rahasia1"
    AppContext& ctx = demo.ctx();
};

TEST_F(LockTest, OnlyThePasswordOfThisLoginOpensTheLock) {
    std::vector<bool> stillShown;
    std::vector<std::string> passwordsLeft;
    WhenShown<TF_LockUSER>([&](TF_LockUSER* lock) {
        EXPECT_EQ(lock->txtUserID->text(), "kasir1");
        EXPECT_TRUE(lock->txtUserID->isReadOnly());
        // Wrong passwords: a different one, an empty one and a prefix of the right one; each keeps
        // the lock shown and empties the field.
        for (const char* wrong : {"rahasia2", "", "rahasia"}) {
            Type(lock->txtPasswordID, wrong);
            Enter(lock->txtPasswordID);
            stillShown.push_back(lock->isVisible());
            passwordsLeft.push_back(lock->txtPasswordID->text().toStdString());
        }
        EXPECT_FALSE(lock->close());  // the window system cannot close it
        // The right password typed in uppercase opens the lock through buOK.
        Type(lock->txtPasswordID, "RAHASIA1");
        QTest::mouseClick(lock->buOK, Qt::LeftButton);
    });
    ctx.hooks.openLock(nullptr);

    EXPECT_EQ(stillShown, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(passwordsLeft, (std::vector<std::string>{"", "", ""}));
    // Wrong passwords give message 1 under a login-error title; the empty try gives message 16
    // with its own code.
    const std::vector<OperatorMessage>& m = demo.ui.Messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].code, "F29:I-DB");
    EXPECT_EQ(m[0].number, 1);
    EXPECT_EQ(m[0].text, "Password yang anda masukan salah");
    EXPECT_EQ(m[0].title, "Kesalahan Login");
    EXPECT_EQ(m[1].code, "F29:I-TR");
    EXPECT_EQ(m[1].number, 16);
    EXPECT_EQ(m[1].text, "Input Kode Petugas/Password harus diisi !");
    EXPECT_EQ(m[2].number, 1);
    // The lock asks nothing of the host.
    EXPECT_TRUE(demo.Received().empty());
    // No exit is requested by the failed tries.
    EXPECT_TRUE(demo.platform.exits.empty());
}

TEST_F(LockTest, ALongOperatorCodeIsShownWholeAndUnlocks) {
    ctx.session.UserId = "kasir.cabang.utama20";  // 20 characters
    std::string shown;
    bool stillLocked = true;
    WhenShown<TF_LockUSER>([&](TF_LockUSER* lock) {
        shown = lock->txtUserID->text().toStdString();
        Type(lock->txtPasswordID, "rahasia1");
        Enter(lock->txtPasswordID);
        stillLocked = lock->isVisible();
        if (stillLocked) lock->done(QDialog::Rejected);  // so a failure does not hang the test
    });
    ctx.hooks.openLock(nullptr);
    EXPECT_EQ(shown, "kasir.cabang.utama20");
    EXPECT_FALSE(stillLocked);
    EXPECT_TRUE(demo.ui.Messages().empty());
}

TEST_F(LockTest, KembaliLeavesTheLockShownAndLocked) {
    bool lockShownAfter = false;
    bool answer = true;
    // Batal on the exit confirmation returns to the lock, still shown and not allowed to close;
    // the password then unlocks so openLock returns.
    WhenShown<TF_LockUSER>([&](TF_LockUSER* lock) {
        WhenShown<TF_Logout>([&](TF_Logout* confirmation) {
            EXPECT_EQ(confirmation->lblTitle->text(), "K O N F I R M A S I");
            EXPECT_EQ(confirmation->lblQuestion->text(), "APAKAH ANDA INGIN MENUTUP APLIKASI  ?");
            EXPECT_EQ(confirmation->windowTitle(), "Konfirmasi");
            EXPECT_TRUE(confirmation->buIstirahat->isDefault());
            QTest::mouseClick(confirmation->buBatal, Qt::LeftButton);
        });
        QTest::mouseClick(lock->buKeluar, Qt::LeftButton);
        lockShownAfter = lock->isVisible() && !lock->MayClose();
        Type(lock->txtPasswordID, "rahasia1");
        Enter(lock->txtPasswordID);
    });
    ctx.hooks.openLock(nullptr);
    EXPECT_TRUE(lockShownAfter);
    EXPECT_TRUE(demo.Received().empty());
    EXPECT_TRUE(demo.platform.exits.empty());

    WhenShown<TF_Logout>(
        [](TF_Logout* confirmation) { QTest::mouseClick(confirmation->buBatal, Qt::LeftButton); });
    // Outside the lock, cancelling the confirmation makes confirmLogout return false.
    answer = ctx.hooks.confirmLogout(nullptr);
    EXPECT_FALSE(answer);
}

TEST_F(LockTest, TutupTellsTheHostAndEnds) {
    // Istirahat confirms: one request carrying "612" in element 70 and the device key in element
    // 48 reaches the host, and the run exits with code 0.
    WhenShown<TF_Logout>([](TF_Logout* confirmation) {
        QTest::mouseClick(confirmation->buIstirahat, Qt::LeftButton);
    });
    EXPECT_TRUE(ctx.hooks.confirmLogout(nullptr));
    ASSERT_EQ(demo.Received().size(), 1u);
    TIsoAJN sent;
    sent.Unpack(demo.Received()[0]);
    EXPECT_EQ(sent.GetBit(70), "612");
    EXPECT_EQ(sent.GetBit(48), kDeviceKey);
    EXPECT_EQ(demo.session.Requests("612"), 1);
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
}

TEST_F(LockTest, TutupWithTheHostDownStillEnds) {
    QTcpServer closed;
    // Port 0 gets a free port; closing the listener leaves that port with nothing behind it, so
    // the channel cannot connect.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    ctx.channelState.AlternativeEndpoint = "127.0.0.1:" + std::to_string(port) + ":2";

    WhenShown<TF_LockUSER>([](TF_LockUSER* lock) {
        WhenShown<TF_Logout>([](TF_Logout* confirmation) {
            QTest::mouseClick(confirmation->buIstirahat, Qt::LeftButton);
        });
        QTest::mouseClick(lock->buKeluar, Qt::LeftButton);
        // The run has been asked to end; the test unlocks to get back.
        Type(lock->txtPasswordID, "rahasia1");
        Enter(lock->txtPasswordID);
    });
    ctx.hooks.openLock(nullptr);
    // The exit with code 0 is still requested although nothing reached the host.
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
    // The channel told the operator it could not reach the host.
    EXPECT_FALSE(demo.ui.Messages().empty());
    EXPECT_TRUE(demo.Received().empty());
}

}  // namespace
}  // namespace tago::test
