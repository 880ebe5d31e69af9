/*
 * End-to-end checks of SoftwareUpdater against a local FTP server seeded with the published
 * release files, using a temporary working folder and a separate program folder. The fixture
 * builds UpdaterServices from the QAL settings with the port pointed at the local server. Its host
 * probe records each host before really probing, so tests can check probe order. Each test either
 * lets UpdateNow run the whole path (check, download, verify, install) or first changes the
 * published files, settings or platform. It then checks the outcome, the operator's messages and
 * whether the running program was left as it was. A parameterized suite lists the ways an update
 * is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/operator_messages.h"
#include "core/update/updater.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"
#include "web/demo_ftp.h"
#include "web/update_transport.h"

namespace tago {
namespace {

// Contents of the program before any update; matching it proves nothing replaced or moved the
// program.
const std::string kOldBuild = "old build";

class UpdaterTest : public ::testing::Test {
  public:  // the refusal cases prepare it
    test::DemoFtpServer ftp;
    QTemporaryDir dir;
    // Working and program folders are kept apart, so a download can be told from an install.
    std::string work = dir.path().toStdString() + "/work/";
    std::string bin = dir.path().toStdString() + "/bin/";
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3))};
    test::ScriptedOperator ui;
    test::FakePlatform platform;
    ActivityLog log{work, clock, test::DemoSite().LogKey()};
    FtpUpdateTransport transport;
    // Every host the probe was asked about, in order, across all connection attempts.
    std::vector<std::string> probed;
    std::string runningVersion = "2.0.0.1";

    void SetUp() override {
        // The server must be listening before Services() reads its port.
        ASSERT_TRUE(ftp.Start());
        QDir().mkpath(QString::fromStdString(work));
        QDir().mkpath(QString::fromStdString(bin));
        test::WriteFile(bin + "tago-client", kOldBuild);
        platform.programFileName = bin + "tago-client";
    }

    UpdaterServices Services() {
        std::string error;
        auto settings = LoadUpdateSettings(test::DemoSite(), "QAL", false, &error);
        EXPECT_TRUE(settings) << error;
        // The listed hosts are loopback addresses, so only the port has to match the local server.
        settings->port = std::to_string(ftp.Port());
        return UpdaterServices{*settings,
                               transport,
                               [this](const std::string& host, const std::string& port) {
                                   // Records first, then really probes, so a test sees each host
                                   // tried in order.
                                   probed.push_back(host);
                                   return ProbeHost(host, port);
                               },
                               ui,
                               log,
                               platform,
                               clock,
                               work,
                               runningVersion};
    }

    std::string Published(const std::string& name) const {
        return ftp.Root() + "/tago_qal/" + name;
    }
    QStringList ProgramFolder() const {
        // Hidden files are listed too, so a leftover dot-file from an install would be caught.
        return QDir(QString::fromStdString(bin)).entryList(QDir::Files | QDir::Hidden);
    }
    // The program still holds the old bytes and is alone in its folder, with no backup and no
    // partial download. Nothing was started or restarted.
    void ExpectProgramUntouched() const {
        EXPECT_EQ(test::ReadFile(bin + "tago-client"), kOldBuild);
        EXPECT_EQ(ProgramFolder(), QStringList{"tago-client"});
        EXPECT_TRUE(platform.started.empty());
        EXPECT_EQ(platform.restarts, 0);
    }
};

TEST_F(UpdaterTest, NewerBuildIsInstalledBesideItsBackupAndStarted) {
    SoftwareUpdater updater(Services());
    EXPECT_EQ(updater.UpdateNow(), UpdateOutcome::Installed);

    EXPECT_EQ(probed, (std::vector<std::string>{"127.0.0.1", "127.0.0.1"}));  // check, download
    // Exactly one message: the release information shown before downloading, with the published
    // version and info text.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Last().code, "F28:I-TR");
    EXPECT_EQ(
        ui.Last().text,
        ">>Informasi Release Aplikasi <<\r\n------------------------\r\nRelease Version : "
        "\r\n9.0.0.0\r\nRelease Info    : \r\nDemo release: perbaikan tampilan dan kecepatan");
    EXPECT_EQ(test::ReadFile(bin + "tago-client"),
              test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0")));
    // After install the program file must be executable.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(bin + "tago-client")).isExecutable());
    // The old build is kept beside the new one. Its name is the fixed clock as yymmdd_hhmm
    // (seconds dropped), then v. and the running version, then the program's name.
    EXPECT_EQ(ProgramFolder(), (QStringList{"240105_0905_v.2.0.0.1_tago-client", "tago-client"}));
    EXPECT_EQ(test::ReadFile(bin + "240105_0905_v.2.0.0.1_tago-client"), kOldBuild);
    EXPECT_EQ(platform.started, std::vector<std::string>{bin + "tago-client"});
    // The description stays in the working folder's temp/; the download is gone from it.
    EXPECT_EQ(QDir(QString::fromStdString(work + "temp")).entryList(QDir::Files),
              QStringList{"cvs.ini"});
    // The log file is named after the program and the clock's day, and records the path the build
    // was sent from.
    EXPECT_NE(test::ReadFile(log.LogDirectory() + "tago-client_20240105.log")
                  .find("TRY Send realease App ON: " + work + "temp/tago-client"),
              std::string::npos);
}

// Installed by a package, the program is the package manager's: the verified build and its
// signature wait in the working folder, the operator is told where, nothing is started.
TEST_F(UpdaterTest, PackagedProgramKeepsTheVerifiedBuildForTheTechnician) {
    UpdaterServices services = Services();
    // installedByPackage makes the updater keep the verified build instead of replacing the
    // program.
    services.installedByPackage = true;
    // A packaged program's folder is not the cashier's to write.
    platform.programFileName = work + "usr-bin-not-writable/tago-client";
    SoftwareUpdater updater(services);
    EXPECT_EQ(updater.UpdateNow(), UpdateOutcome::Kept);

    // Kept builds go to updates/ under the working folder, with the published file name rather
    // than the program's.
    const std::string kept = work + "updates/tago-client-9.0.0.0";
    EXPECT_EQ(test::ReadFile(kept),
              test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0")));
    EXPECT_EQ(test::ReadFile(kept + ".sig"),
              test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0.sig")));
    EXPECT_EQ(ui.Last().code, "F28:I-TR");
    EXPECT_EQ(ui.Last().text,
              "Update Aplikasi versi 9.0.0.0 sudah diunduh dan tanda tangan digitalnya sah :\r\n" +
                  kept +
                  "\r\n\r\nAplikasi ini terpasang sebagai paket sistem, jadi tidak mengganti "
                  "dirinya sendiri.\r\nSilahkan hubungi teknisi / helpdesk untuk memasang update "
                  "ini.\r\nAplikasi tetap versi 2.0.0.1.");
    ExpectProgramUntouched();
    // No download remains in temp/.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "temp/tago-client")));

    // A badly signed build is not kept either.
    const std::string build = Published("tago-client-9.0.0.0");
    // Appending bytes to the published build makes it no longer match its signature.
    test::WriteFile(build, test::ReadFile(build) + "rm -rf ~\n");
    // The earlier kept copies are removed, so the empty updates/ check below proves the second run
    // kept nothing.
    QFile::remove(QString::fromStdString(kept));
    QFile::remove(QString::fromStdString(kept + ".sig"));
    SoftwareUpdater again(services);
    EXPECT_EQ(again.UpdateNow(), UpdateOutcome::Refused);
    EXPECT_EQ(QDir(QString::fromStdString(work + "updates")).entryList(QDir::Files), QStringList{});
    ExpectProgramUntouched();
}

// A "temp" that cannot be made (a file holds its name): the working folder takes its place.
TEST_F(UpdaterTest, WithoutATempFolderTheWorkingFolderIsUsed) {
    // A file named temp blocks making the folder, and the updater must use the working folder
    // itself instead of failing.
    test::WriteFile(work + "temp", "not a folder");
    SoftwareUpdater updater(Services());
    EXPECT_EQ(updater.UpdateNow(), UpdateOutcome::Installed);
    EXPECT_EQ(test::ReadFile(bin + "tago-client"),
              test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0")));
    EXPECT_EQ(platform.started, std::vector<std::string>{bin + "tago-client"});
    // The blocking file is left as it was.
    EXPECT_EQ(test::ReadFile(work + "temp"), "not a folder");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(work + "cvs.ini")));
    // The download in the working folder is gone after install.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "tago-client")));
}

// The working folder is the program's own: the download never takes the running program's name.
TEST_F(UpdaterTest, TheFallbackFolderBesideTheProgramKeepsItUntilInstalled) {
    // Here the program lives in the working folder too, so the download cannot take its name.
    // DownloadedFile already gives the .download path before UpdateNow runs.
    test::WriteFile(work + "temp", "not a folder");
    test::WriteFile(work + "tago-client", kOldBuild);
    platform.programFileName = work + "tago-client";
    SoftwareUpdater updater(Services());
    EXPECT_EQ(updater.DownloadedFile(), work + "tago-client.download");
    EXPECT_EQ(updater.UpdateNow(), UpdateOutcome::Installed);
    EXPECT_EQ(test::ReadFile(work + "tago-client"),
              test::ReadFile(test::SourcePath("sim/data/ftp/tago_qal/tago-client-9.0.0.0")));
    EXPECT_EQ(test::ReadFile(work + "240105_0905_v.2.0.0.1_tago-client"), kOldBuild);
    // The .download file is consumed by the install.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "tago-client.download")));
}

TEST_F(UpdaterTest, MissingFileKeyAsksAbortRetryIgnore) {
    // The description names a version but no file key, so file becomes the default 'nothing'. No
    // such file is published, so the download fails.
    test::WriteFile(Published("cvs.ini"), "[application]\r\nversion=9.0.0.0\r\n");
    // Only one answer is queued. Retry repeats the failing download, which asks again.
    ui.QueueAbortRetryIgnore(kResultRetry);  // then Abort
    SoftwareUpdater updater(Services());
    EXPECT_EQ(updater.UpdateNow(), UpdateOutcome::Aborted);
    // Two questions: one for the first failure and one after the Retry.
    ASSERT_EQ(ui.Questions().size(), 2u);
    EXPECT_EQ(ui.Questions()[0],
              "Gagal Download Update Aplikasi yang terbaru...\r\nRetry -> Ulangi\r\nIgnore -> "
              "Abaikan [setting ulang koneksi]..\r\nAbort -> Tutup updater..");
    ExpectProgramUntouched();
}

TEST_F(UpdaterTest, ProbesInOrderAndFallsBackToTheFirstHost) {
    // Records each host it is asked to connect to and always refuses.
    struct RecordingTransport : UpdateTransport {
        std::vector<std::string> hosts;
        bool Connect(const UpdateLogin& login, std::string* error) override {
            hosts.push_back(login.host);
            *error = "refused";
            return false;
        }
        bool Download(const std::string&, const std::string&, const UpdateProgressFn&,
                      std::string*) override {
            return false;
        }
        void Disconnect() override {}
    } recording;
    // Only this host answers the probe; clearing it later makes every probe fail.
    std::string answering = "127.0.0.3";
    UpdaterServices services{Services().settings,
                             recording,
                             [&](const std::string& host, const std::string&) {
                                 probed.push_back(host);
                                 return host == answering;
                             },
                             ui,
                             log,
                             platform,
                             clock,
                             work,
                             runningVersion};
    SoftwareUpdater updater(services);
    EXPECT_FALSE(updater.ConnectUpdateServer());
    EXPECT_EQ(probed, (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    answering.clear();
    EXPECT_FALSE(updater.ConnectUpdateServer());
    EXPECT_EQ(probed.size(), 8u);
    EXPECT_EQ(recording.hosts, (std::vector<std::string>{"127.0.0.3", "127.0.0.1"}));
    // The operator is told the connection failed.
    EXPECT_EQ(ui.Last().text, "Gagal melakukan koneksi ke Server, Proses di batalkan !");
}

// Ways an update ends without touching the running program.
struct Refusal {
    // Suffix of the generated test name.
    const char* name;
    // Runs before the updater is built and may change the fixture, the published files or the
    // services.
    std::function<void(UpdaterTest&, UpdaterServices&)> prepare;
    UpdateOutcome outcome;
    std::string message;  // the start of the last message
};

class UpdateRefusalTest : public UpdaterTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpdateRefusalTest, LeavesTheRunningProgramInPlace) {
    UpdaterServices services = Services();
    // prepare gets both the fixture and the services, so it can change either before the updater
    // is built.
    GetParam().prepare(*this, services);
    SoftwareUpdater updater(services);
    EXPECT_EQ(updater.UpdateNow(), GetParam().outcome);
    ASSERT_FALSE(ui.Messages().empty());
    // Only the start is compared, so messages that go on with a path or detail still match.
    EXPECT_EQ(ui.Last().text.substr(0, GetParam().message.size()), GetParam().message)
        << ui.Last().text;
    ExpectProgramUntouched();
    // No download is left in temp/ after a refusal.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "temp/tago-client")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRefusalTest,
    ::testing::Values(
        Refusal{"equal", [](UpdaterTest&, UpdaterServices& s) { s.runningVersion = "9.0.0.0"; },
                UpdateOutcome::NoUpdate, "Informasi Update Aplikasi tidak ada .. !"},
        Refusal{"older_by_number",
                [](UpdaterTest&, UpdaterServices& s) { s.runningVersion = "10.0.0.0"; },
                UpdateOutcome::NoUpdate, "Informasi Update Aplikasi tidak ada .. !"},
        Refusal{"no_cvs_ini",
                [](UpdaterTest& t, UpdaterServices&) {
                    // Without the description the check itself fails.
                    QFile::remove(QString::fromStdString(t.Published("cvs.ini")));
                },
                UpdateOutcome::Failed,
                "Gagal Mendapatkan Info Control Versioning Server(CSV), Proses dibatalkan !"},
        Refusal{"no_signature",
                [](UpdaterTest& t, UpdaterServices&) {
                    // The build downloads but has no signature beside it, so it is refused before
                    // install.
                    QFile::remove(QString::fromStdString(t.Published("tago-client-9.0.0.0.sig")));
                },
                UpdateOutcome::Refused, "Tanda tangan digital file update tidak ditemukan."},
        Refusal{"bad_signature",
                [](UpdaterTest& t, UpdaterServices&) {
                    const std::string build = t.Published("tago-client-9.0.0.0");
                    // Same change as in the packaged test: the build no longer matches its
                    // signature.
                    test::WriteFile(build, test::ReadFile(build) + "rm -rf ~\n");
                },
                UpdateOutcome::Refused, "Tanda tangan digital file update tidak sah."},
        Refusal{"unreachable",
                [](UpdaterTest&, UpdaterServices& s) {
                    QTcpServer closed;  // a port that was free a moment ago
                    closed.listen(QHostAddress::LocalHost);
                    // The server is destroyed when this lambda returns, so the port is closed by
                    // the time the updater connects and every host refuses.
                    s.settings.port = std::to_string(closed.serverPort());
                },
                UpdateOutcome::Failed, "Gagal melakukan koneksi ke Server, Proses di batalkan !"},
        Refusal{"program_folder_not_writable",
                [](UpdaterTest& t, UpdaterServices&) {
                    // A program folder that does not exist cannot be written, so the install is
                    // refused and the message starts with 'Folder '.
                    t.platform.programFileName = t.work + "gone/tago-client";
                },
                UpdateOutcome::Refused, "Folder "}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, TenIsNewerThanNine) {
    test::WriteFile(Published("cvs.ini"),
                    "[application]\r\nversion=10.0.0.0\r\ninfo=x\r\nfile=tago-client-9.0.0.0\r\n");
    runningVersion = "9.0.0.0";
    SoftwareUpdater updater(Services());
    EXPECT_EQ(updater.CheckForUpdate(), SoftwareUpdater::Check::Available);
}

}  // namespace
}  // namespace tago
