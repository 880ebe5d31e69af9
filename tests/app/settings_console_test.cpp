// The configuration-only console as the login window's "&Setting" opens it: only the settings
// bar, and however the operator leaves it (its exit button, the title bar, Escape) unsaved
// settings are asked about and the program starts again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "console/install.h"
#include "console/konfig_client.h"
#include "console/menu_rights.h"
#include "console/menu_utama.h"
#include "core/operator_messages.h"
#include "session/login_window.h"
#include "support/demo_context.h"
#include "tests/session/session_fixture.h"

namespace tago {
namespace {

constexpr const char* kUnsavedQuestion =
    "Anda belum menyimpan perubahan konfigurasi Anda\r\n\r\nApakah anda ingin menyimpannya ?";

class SettingsConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        c.session = SessionState{};  // nobody is logged in
        c.config.ConfigPrinter = "2";
        c.config.ConfigPaper = "0";
        ASSERT_TRUE(c.store.SaveConfig(c.config));
        InstallConsole(c);
    }

    // Presses "&Setting" and acts on the console while it shows; true when the console ended
    // by itself (otherwise it is closed here, so a fault cannot hang the test).
    bool RunSettingsConsole(const std::function<void(TF_MenuUtama*)>& inside) {
        bool endedByItself = false;
        TF_LoginUSER login(c);
        login.show();
        test::WhenShown<TF_MenuUtama>([&](TF_MenuUtama* console) {
            inside(console);
            endedByItself = !console->isVisible();
            if (!endedByItself) {
                c.console.MayClose = true;
                console->done(QDialog::Rejected);
            }
        });
        QTest::mouseClick(login.buSeting, Qt::LeftButton);
        EXPECT_FALSE(login.isVisible());
        return endedByItself;
    }
    // Opens the settings from the console's only bar and changes the paper.
    static Tf_konfigClient* ChangeThePaper(TF_MenuUtama* console) {
        QTest::mouseClick(console->BarHeader("mnSetting"), Qt::LeftButton);
        QTest::mouseClick(console->MenuItem("mnSetting", 0), Qt::LeftButton);
        Tf_konfigClient* settings = console->SettingsScreen();
        if (settings == nullptr) return nullptr;
        QTest::mouseClick(settings->rdKertas[1], Qt::LeftButton);
        return settings;
    }
    std::string StoredPaper() {
        ClientConfig stored;
        EXPECT_TRUE(c.store.LoadConfig(stored));
        return stored.ConfigPaper;
    }

    test::DemoHostContext demo;
    AppContext& c = demo.ctx();
};

TEST_F(SettingsConsoleTest, OnlyTheSettingsAndTheExitAskBeforeLeavingUnsavedChanges) {
    EXPECT_TRUE(RunSettingsConsole([this](TF_MenuUtama* console) {
        EXPECT_TRUE(console->ConfigOnly());
        EXPECT_EQ(console->lblVersi->text(), "TAGO CLIENT KONFIGURASI");
        EXPECT_EQ(console->buKeluar->text(), "K &E M B A L I");
        for (const MenuBarDef& bar : ConsoleMenuBars())
            EXPECT_EQ(console->BarContainer(bar.name)->isVisible(), bar.name == "mnSetting")
                << bar.name;
        EXPECT_EQ(console->BarHeader("mnSetting")->text(), "SETTING KONEKSI");
        Tf_konfigClient* settings = ChangeThePaper(console);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(console->MenuItem("mnSetting", 0)->text(), "KONFIGURASI PP");
        EXPECT_TRUE(settings->buSimpan->isEnabled());
        demo.ui.QueueAnswer(kResultYes);
        QTest::mouseClick(console->buKeluar, Qt::LeftButton);
    }));
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F02:C-TR");
    EXPECT_EQ(demo.ui.Last().text, kUnsavedQuestion);
    EXPECT_EQ(StoredPaper(), "1");
    EXPECT_EQ(demo.platform.restarts, 1);
    EXPECT_TRUE(demo.Received().empty());
}

TEST_F(SettingsConsoleTest, TheTitleBarAndEscapeFollowTheExitRule) {
    // Closed by the window system with a change, "Tidak": nothing saved, the program restarts.
    EXPECT_TRUE(RunSettingsConsole([this](TF_MenuUtama* console) {
        ASSERT_NE(ChangeThePaper(console), nullptr);
        demo.ui.QueueAnswer(kResultNo);
        console->close();
    }));
    EXPECT_EQ(demo.ui.Last().text, kUnsavedQuestion);
    EXPECT_EQ(StoredPaper(), "0");
    EXPECT_EQ(demo.platform.restarts, 1);

    // Escape without a change: no question.
    demo.ui.Clear();
    EXPECT_TRUE(RunSettingsConsole(
        [](TF_MenuUtama* console) { QTest::keyClick(console, Qt::Key_Escape); }));
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(demo.platform.restarts, 2);
}

TEST_F(SettingsConsoleTest, TutupLeavesTheConsoleWithItsSettingsBar) {
    bool stillThere = false;
    bool reopened = false;
    EXPECT_TRUE(RunSettingsConsole([&](TF_MenuUtama* console) {
        Tf_konfigClient* settings = ChangeThePaper(console);
        ASSERT_NE(settings, nullptr);
        QTest::mouseClick(settings->buTutup, Qt::LeftButton);
        stillThere = console->isVisible() && console->BarContainer("mnSetting")->isVisible() &&
                     console->buKeluar->isVisible() && console->buKeluar->isEnabled();
        QTest::mouseClick(console->MenuItem("mnSetting", 0), Qt::LeftButton);
        reopened = console->SettingsScreen() != nullptr && console->SettingsScreen()->isVisible();
        QTest::mouseClick(console->buKeluar, Qt::LeftButton);
    }));
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(reopened);
    // The paper chosen before "&TUTUP" took effect in memory only; nothing was asked.
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(demo.platform.restarts, 1);
}

}  // namespace
}  // namespace tago
