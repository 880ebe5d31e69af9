// The demo launcher's wait for its clients, with real processes: a client that restarts itself
// ends at once, and the launcher (and so the demo's servers) stays until its successor ends.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/fixtures.h"

namespace tago {
namespace {

TEST(DemoClients, TheLauncherOutlivesAClientRestartedByItself) {
    QTemporaryDir run;
    const QString done = run.filePath("successor-done");
    QProcess launcher;
    launcher.start("bash", {QString::fromStdString(test::SourcePath("sim/demo_clients.sh")),
                            run.path(), RESTARTING_CLIENT_PATH, "restart", "2500"});
    ASSERT_TRUE(launcher.waitForStarted(10000));
    ASSERT_TRUE(launcher.waitForFinished(60000)) << launcher.readAllStandardError().toStdString();
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    // The successor had ended (and left its mark) before the launcher gave up its servers.
    EXPECT_TRUE(QFile::exists(done));
}

TEST(DemoClients, AClientStartedInAnotherFolderIsNotWaitedFor) {
    QTemporaryDir run;
    QTemporaryDir other;
    // A long-running client of another working folder.
    QProcess elsewhere;
    elsewhere.setWorkingDirectory(other.path());
    elsewhere.start(RESTARTING_CLIENT_PATH, {"stay", "600000"});
    ASSERT_TRUE(elsewhere.waitForStarted(10000));
    QProcess launcher;
    launcher.start("bash", {QString::fromStdString(test::SourcePath("sim/demo_clients.sh")),
                            run.path(), RESTARTING_CLIENT_PATH, "stay", "10"});
    ASSERT_TRUE(launcher.waitForStarted(10000));
    EXPECT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launcher.exitCode(), 0);
    elsewhere.kill();
    elsewhere.waitForFinished(10000);
}

}  // namespace
}  // namespace tago
