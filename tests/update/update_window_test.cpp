/*
 * Drives the update window through an in-memory transport, so its labels, buttons and outcome can
 * be checked without a network. MemoryServer serves named files from a map and calls the progress
 * callback twice per download, recording a watched label's text between the two calls. The fixture
 * joins it with a scripted operator, fake platform, fixed clock and log into UpdaterServices built
 * from the site's QAL settings. Tests construct Tf_update, show it, click Update and read back the
 * outcome and the widgets.
 */
#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/activity_log.h"
#include "core/update/ui/update_window.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// An update server in memory; every transfer reports half way and then the end.
struct MemoryServer : UpdateTransport {
    // Remote name to contents; a name not in the map makes Download fail with a 550 error.
    std::map<std::string, std::string> files;
    std::vector<std::string> halfWay;  // "File Size" seen in the window half way
    // Label sampled between the two progress calls; while null, nothing is recorded.
    QLabel* watched = nullptr;
    bool Connect(const UpdateLogin&, std::string*) override { return true; }
    bool Download(const std::string& name, const std::string& localPath,
                  const UpdateProgressFn& progress, std::string* error) override {
        const auto it = files.find(name);
        if (it == files.end()) {
            *error = "550 not found";
            return false;
        }
        // Progress is reported only when a callback is given: first at half the size (integer
        // division, so 5 bytes report 2), then at the full size. Only after that are the bytes
        // written to the local path.
        const auto size = static_cast<std::int64_t>(it->second.size());
        if (progress) {
            progress(size / 2, size);
            if (watched != nullptr) halfWay.push_back(watched->text().toStdString());
            progress(size, size);
        }
        test::WriteFile(localPath, it->second);
        return true;
    }
    void Disconnect() override {}
};

class UpdateWindowTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Ends in a slash, so the paths below are joined to it without a separator.
    std::string work = dir.path().toStdString() + "/";
    // A fixed clock keeps timestamps in log names predictable.
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3))};
    test::ScriptedOperator ui;
    test::FakePlatform platform;
    ActivityLog log{work, clock, test::DemoSite().LogKey()};
    MemoryServer server;

    void SetUp() override {
        // A program file exists at the platform's program path, for an install to replace.
        test::WriteFile(work + "tago-client", "old build");
        platform.programFileName = work + "tago-client";
    }
    UpdaterServices Services() {
        std::string error;
        // The transport is the in-memory server, the host probe is left empty, and the published
        // version is compared with the running version 2.0.0.1.
        auto settings = LoadUpdateSettings(test::DemoSite(), "QAL", false, &error);
        EXPECT_TRUE(settings) << error;
        return UpdaterServices{*settings, server, {}, ui, log, platform, clock, work, "2.0.0.1"};
    }
};

TEST_F(UpdateWindowTest, StartsIdleAndSaysWhenThereIsNothingNewer) {
    server.files["cvs.ini"] = "[application]\r\nversion=2.0.0.1\r\n";
    Tf_update window(Services());
    // The title gains its suffix only once shown, so it is checked before and after show().
    EXPECT_EQ(window.windowTitle(), " :: V-EZU ::");
    window.show();
    EXPECT_EQ(window.windowTitle(), " :: V-EZU :: ManualUpdater upd.x.1");
    // Before any transfer the figures are plain zeros, without the two decimals
    // ComputeTransferFigures produces.
    EXPECT_EQ(window.txtFileSize->text(), "0 KB");
    EXPECT_EQ(window.txtByteReceived->text(), "0 KB");
    EXPECT_EQ(window.txtAverageSpeed->text(), "0 KB/s");
    EXPECT_EQ(window.txtTimeLeft->text(), "00:00:00");
    EXPECT_EQ(window.txtTimeElapsed->text(), "00:00:00");
    EXPECT_EQ(window.buUpdate->text(), "&Update Now ..");

    QTest::mouseClick(window.buUpdate, Qt::LeftButton);
    EXPECT_EQ(window.LastOutcome(), UpdateOutcome::NoUpdate);
    EXPECT_EQ(ui.Last().text, "Informasi Update Aplikasi tidak ada .. !");
    EXPECT_TRUE(window.buUpdate->isEnabled());
    EXPECT_TRUE(window.buClose->isEnabled());
    EXPECT_EQ(window.grpProgress->title(), "Progress ->FTP: Disconnected.");
}

TEST_F(UpdateWindowTest, ShowsTheTargetAndTheProgressOfASignedBuild) {
    const std::string build =
        test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0"));
    server.files["cvs.ini"] = test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/cvs.ini"));
    server.files["tago-client-9.0.0.0"] = build;
    server.files["tago-client-9.0.0.0.sig"] =
        test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0.sig"));
    Tf_update window(Services());
    // Watching the received-bytes label captures each download's half-way text.
    server.watched = window.txtByteReceived;
    window.show();
    QTest::mouseClick(window.buUpdate, Qt::LeftButton);
    EXPECT_EQ(window.LastOutcome(), UpdateOutcome::Installed);
    // The build is downloaded into temp/ under the working folder, with the program's own name.
    EXPECT_EQ(window.txtFile->text().toStdString(), work + "temp/tago-client");
    ASSERT_EQ(server.halfWay.size(), 2u);  // cvs.ini, then the build
    // The second sample belongs to the build, and it already shows 50%. So the label is refreshed
    // during the transfer, not only at its end.
    EXPECT_NE(server.halfWay[1].find("(50% )"), std::string::npos) << server.halfWay[1];
    // After install the platform is asked to start the program at its original path.
    EXPECT_EQ(platform.started, std::vector<std::string>{work + "tago-client"});
}

}  // namespace
}  // namespace tago
