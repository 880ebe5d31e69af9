/*
 * Checks the activity log files under a fixed clock. Lines go to a month folder under logging,
 * into a daily file whose name carries the identity once SetIdentity has been called. Each line
 * starts with a 24-character timestamp, ends with CR LF, and has its text scrambled with the key.
 * A line beginning DEBUG is also written plain to a DEBUG log, program lines go to a file named
 * after the program, and a blocked folder raises nothing. The report header is checked for its
 * line count and cell widths.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/text.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago {
namespace {

constexpr const char* kKey = "qwertyuiopasdfgh";

class ActivityLogTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // 9:05:03 and 7 ms produce the prefix "2024-01-05 09:05:03:007 " and the month folder 202401.
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3, 7))};
    std::string Folder() const { return dir.path().toStdString() + "/"; }
};

TEST_F(ActivityLogTest, FileNameAndLineFormat) {
    ActivityLog log(Folder(), clock, kKey);
    log.WriteActivityLog("before login");
    log.SetIdentity("PP01", "T7");
    log.WriteActivityLog("inquiry id.5411");

    const std::string month = Folder() + "logging/202401/";
    // Before SetIdentity both identity parts are empty, which leaves three underscores in a row in
    // the file name.
    const std::string before = test::ReadFile(month + "transaction_activities___20240105.log");
    ASSERT_FALSE(before.empty());
    const std::string after = test::ReadFile(month + "transaction_activities_PP01_T7_20240105.log");
    ASSERT_EQ(after.substr(0, 24), "2024-01-05 09:05:03:007 ");
    ASSERT_EQ(after.substr(after.size() - 2), "\r\n");
    const std::string body = after.substr(24, after.size() - 26);
    // The scrambled body is one character plus two per plain character, so 15 characters become
    // 31.
    EXPECT_EQ(body.size(), 1 + 2 * std::string("inquiry id.5411").size());
    EXPECT_EQ(UnscrambleText(body, kKey), "inquiry id.5411");
}

TEST_F(ActivityLogTest, DebugLinesAlsoGoPlainToTheDebugLog) {
    ActivityLog log(Folder(), clock, kKey, "tago-client");
    log.WriteActivityLog("DEBUG raw reply");
    log.WriteProgramLog("update started");
    const std::string month = Folder() + "logging/202401/";
    EXPECT_EQ(test::ReadFile(month + "DEBUG_20240105.log"),
              "2024-01-05 09:05:03:007 DEBUG raw reply\r\n");
    EXPECT_FALSE(test::ReadFile(month + "transaction_activities___20240105.log").empty());
    EXPECT_EQ(test::ReadFile(month + "tago-client_20240105.log"),
              "2024-01-05 09:05:03:007 update started\r\n");
    log.WriteNamedLog("DEBUG", "second");
    EXPECT_NE(test::ReadFile(month + "DEBUG_20240105.log").find("second\r\n"), std::string::npos);
}

TEST_F(ActivityLogTest, NeverFailsVisiblyWhenTheFolderCannotBeMade) {
    // A regular file where the log folder should be.
    test::WriteFile(Folder() + "logging", "in the way");
    ActivityLog log(Folder(), clock, kKey);
    EXPECT_NO_THROW(log.WriteActivityLog("still fine"));
    EXPECT_EQ(test::ReadFile(Folder() + "logging"), "in the way");
    // When the logging folder cannot be made, LogDirectory falls back to the current working
    // directory; TempDirectory still gives temp under the given path.
    EXPECT_EQ(LogDirectory(Folder(), clock), QDir::currentPath().toStdString() + "/");
    EXPECT_EQ(TempDirectory(Folder()), Folder() + "temp/");
}

TEST(ReportHeader, FourLinesOfFixedCells) {
    const std::string header = ReportHeader("LAPORAN", "L2", "L3", "L4", "jawa timur");
    const TExplodeArray lines = Explode("\r\n", header);
    ASSERT_EQ(lines.size(), 7u);
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(lines[static_cast<size_t>(i)].size(), 158u) << i;
    EXPECT_EQ(lines[0], std::string(60 + 46, ' ') + "LAPORAN" + std::string(45, ' '));
    EXPECT_EQ(lines[1].substr(0, 60),
              SpaceRightPad("TAGIHAN ONLINE GATEWAY ( TAGO v." + ProgramVersion() + " )", 60));
    EXPECT_EQ(lines[2].substr(0, 20), "WILAYAH JAWA TIMUR  ");
    EXPECT_EQ(lines[3], std::string(60, '-'));
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "");
}

}  // namespace
}  // namespace tago
