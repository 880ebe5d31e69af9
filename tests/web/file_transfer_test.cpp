/*
 * Runs the web client's FTP report download and photo upload against a live demo FTP server that
 * serves a private copy of the demo files. Each test checks the returned text or result and also
 * the side effects: the files in the working folder, the activity log lines, and the
 * busy-indicator counters. SetUp starts the server before any test body and copies its port into
 * ftpPort, so MakeSetup's endpoint sends every non-catalogue entry there. SetUp also changes the
 * process's current folder, and TearDown restores it. The last test uses a stub exchange whose
 * admin reply names a report file, so the collector list is read from that file.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "web/catalogue.h"
#include "web/web_fixture.h"

namespace tago {
namespace {

class FileTransferTest : public test::WebTest {
  protected:
    test::DemoFtpServer ftp;
    // Captured when the fixture is built, before SetUp changes the current folder, so TearDown can
    // restore it for the tests that run after.
    QString previousFolder = QDir::currentPath();

    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs when the server does not start or
        // reports no usable port.
        ASSERT_TRUE(ftp.Start());
        ftpPort = ftp.Port();
        // The working folder is where a careless download would land.
        QDir().mkpath(QString::fromStdString(folder + "cwd"));
        QDir::setCurrent(QString::fromStdString(folder + "cwd"));
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    // Lists only files (hidden ones included) directly inside cwd, so a download that left a copy
    // or a temporary file there makes the list non-empty.
    QStringList WorkingFolderFiles() const {
        return QDir(QString::fromStdString(folder + "cwd")).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(FileTransferTest, ReportFileIsReadAndLeavesNothingBehind) {
    WebClient client(MakeSetup(), log);
    const std::string text = client.FetchReportFile("KOLEKTOR_QAL0001.txt");
    EXPECT_EQ(text,
              test::ReadFile(test::SourcePath("sim/data/ftp/reporting/KOLEKTOR_QAL0001.txt")));
    // A correct fetch returns the text and leaves no file in the working folder.
    EXPECT_TRUE(WorkingFolderFiles().isEmpty());
    EXPECT_TRUE(ActivityLines().empty());
    // Both counters at 1 mean the busy indicator was shown and hidden exactly once for one fetch.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(FileTransferTest, MissingReportFileGivesEmptyAndOneLogLine) {
    WebClient client(MakeSetup(), log);
    EXPECT_EQ(client.FetchReportFile("TIDAK_ADA.txt"), "");
    const auto lines = ActivityLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind(prefix, 0) == 0 is a starts-with test, so only the start of the log line is pinned.
    EXPECT_EQ(lines[0].rfind("Gagal mendownload dari FTP @", 0), 0u) << lines[0];
    EXPECT_TRUE(WorkingFolderFiles().isEmpty());
}

// Six names each must return empty and log a refused name: a parent path, a bare "..", a forward
// or back slash, an empty name and an embedded newline. The local apps.cfg must keep its content
// and stay the only file in cwd, which shows that no fetch wrote over it or beside it.
TEST_F(FileTransferTest, NamesThatLeaveTheFolderAreRefused) {
    // A file one level above the report folder, and a settings file in the working folder.
    test::WriteFile(ftp.Root() + "/apps.cfg", "served by mistake");
    test::WriteFile(folder + "cwd/apps.cfg", "local settings");
    WebClient client(MakeSetup(), log);
    const std::string names[] = {"../apps.cfg", "..", "a/b.txt",
                                 "a\\b.txt",    "",   std::string("x\ny")};
    for (const std::string& name : names)
        EXPECT_EQ(client.FetchReportFile(name), "") << name;
    const auto lines = ActivityLines();
    // One log line per refused name, so six here.
    ASSERT_EQ(lines.size(), std::size(names));
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("Gagal mendownload dari FTP @refused file name", 0), 0u) << line;
    EXPECT_EQ(test::ReadFile(folder + "cwd/apps.cfg"), "local settings");
    EXPECT_EQ(WorkingFolderFiles(), QStringList{"apps.cfg"});
}

TEST_F(FileTransferTest, UploadReplacesTheRemoteFile) {
    // The remote file is longer than the new content, so the exact comparison shows the upload
    // replaces the whole file and leaves no tail of the old one.
    test::WriteFile(ftp.Root() + "/lakupandai/KTP_QAL0001.JPG", "an older and longer photo");
    test::WriteFile(folder + "photo.JPG", "new photo");
    WebClient client(MakeSetup(), log);
    EXPECT_TRUE(client.UploadFile(folder + "photo.JPG", "KTP_QAL0001.JPG"));
    EXPECT_EQ(test::ReadFile(ftp.Root() + "/lakupandai/KTP_QAL0001.JPG"), "new photo");
    EXPECT_TRUE(ActivityLines().empty());
}

TEST_F(FileTransferTest, UploadToAMissingFolderFailsWithOneLogLine) {
    test::WriteFile(folder + "photo.JPG", "new photo");
    WebSetup setup = MakeSetup();
    // Points the upload at a folder the server does not have, so the transfer must fail.
    setup.ftp.upload.folder = "/tidak_ada/";
    WebClient client(setup, log);
    EXPECT_FALSE(client.UploadFile(folder + "photo.JPG", "KTP.JPG"));
    const auto lines = ActivityLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Gagal upload dari FTP @", 0), 0u) << lines[0];
}

// A stub with no catalogue traffic: every inquiry gets a default reply, and every admin request
// gets a reply built from true, "00" and the name of a report file held in the served folder.
struct NamedFile : CatalogueExchanges {
    ExchangeReply Inquiry(const std::string&, const std::string&) override { return {}; }
    ExchangeReply AdminRequest(const std::string&, const std::string&) override {
        return {true, "00", "KOLEKTOR_QAL0001.txt"};
    }
};

TEST_F(FileTransferTest, CollectorsInReportModeTwoComeFromTheNamedFile) {
    WebClient client(MakeSetup(), log);
    NamedFile exchanges;
    CatalogueService catalogue(client, ui, &exchanges);
    // With the stub above, mode "1" yields four lines, and the third comes from the named report
    // file. The fourth is empty, and the operator sees no message.
    const TextLines collectors = catalogue.ListCollectors("1");
    ASSERT_EQ(collectors.size(), 4u);
    EXPECT_EQ(collectors[2], "KOL000000003|ANDI PRATAMA|QAL0001");
    EXPECT_EQ(collectors[3], "");
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace tago
