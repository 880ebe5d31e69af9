// The console's status rules and the clean-up of cached files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "console/console_rules.h"
#include "core/activity_log.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago {
namespace {

// Each row pairs a status code with the full expected outcome. "1" and "2" share one blocked text.
// "3" and the empty status share another text that also stops the refresh, so an empty status is
// handled as a lock rather than as clear.
TEST(ConsoleRulesTest, BlockStatus) {
    const struct {
        const char* status;
        bool clear;
        const char* text;
        bool blocked;
        bool menus;
        bool stop;
    } cases[] = {
        {"0", true, "", false, true, false},
        {"1", false,
         " Loket sedang DIBLOKIR !!\r\n Silahkan menyelesaikan\r\n kekurangan setor PP anda.", true,
         false, false},
        {"2", false,
         " Loket sedang DIBLOKIR !!\r\n Silahkan menyelesaikan\r\n kekurangan setor PP anda.", true,
         false, false},
        {"3", false, " Loket TERKUNCI, karena\r\n gagal proses info server.\r\n [Hubungi petugas ]",
         true, false, true},
        {"", false, " Loket TERKUNCI, karena\r\n gagal proses info server.\r\n [Hubungi petugas ]",
         true, false, true},
    };
    for (const auto& c : cases) {
        // The loop reports every row at the same place, so SCOPED_TRACE adds the status to any
        // failure message.
        SCOPED_TRACE(c.status);
        const BlockStatusCheck check = CheckBlockStatus(c.status);
        EXPECT_EQ(check.clearTexts, c.clear);
        EXPECT_EQ(check.blockText, c.text);
        EXPECT_EQ(check.blockedByStatus, c.blocked);
        EXPECT_EQ(check.transactionMenusEnabled, c.menus);
        EXPECT_EQ(check.stopRefresh, c.stop);
    }
}

// The info reads "flag|minutes". Only a leading "1" turns the deposit check on; "0" and "2" leave
// it off. The interval is kept only when the part after the bar reads as a whole number once
// spaces are trimmed, so "2| 7 " gives 7. A negative or fractional value, letters, an empty part
// or a missing bar give no interval.
TEST(ConsoleRulesTest, BlockInfoGivesTheCheckAndAWholeInterval) {
    const struct {
        const char* info;
        bool check;
        std::optional<int> minutes;
    } cases[] = {{"1|5", true, 5},
                 {"0|10", false, 10},
                 {"1|x", true, std::nullopt},
                 {"1|", true, std::nullopt},
                 {"1", true, std::nullopt},
                 {"1|-3", true, std::nullopt},
                 {"1|2.5", true, std::nullopt},
                 {"2| 7 ", false, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        const BlockInfoParts parts = ReadBlockInfo(c.info);
        EXPECT_EQ(parts.depositCheckOn, c.check);
        EXPECT_EQ(parts.intervalMinutes, c.minutes);
    }
}

TEST(ConsoleRulesTest, ShortfallTextByVersion) {
    EXPECT_EQ(ShortfallText("2.0.0.15", "150000"),
              "Menu Transaksi akan Aktif,\r\nsetelah membuka kunci,\r\ndi menu Utility ->\r\n"
              "Laporan Setoran.\r\nKekurangan Rp150.000");
    EXPECT_EQ(ShortfallText("2.0.0.1", "150000"),
              " Menu Transaksi akan Aktif,\r\n setelah anda mencetak\r\n bukti setor.150000");
    // The user name is quoted inside the text. The doubled carriage return is part of the expected
    // string, so the comparison is exact.
    EXPECT_EQ(ExpiredPasswordText("kasir1"),
              " * PASSWORD USER :\r\n   \"kasir1\" -> EXPIRED !!!\r\r\n * SETING PASSWORD :\r\n"
              "   Utility - Seting Keamanan");
}

// Two forms are read: six digits as day, month and two-digit year, and year/month/day with or
// without leading zeros. Anything that is not a real calendar date, including an empty string or a
// word, gives an invalid QDate.
TEST(ConsoleRulesTest, DepositDeadline) {
    EXPECT_EQ(ReadDepositDeadline("311224"), QDate(2024, 12, 31));
    EXPECT_EQ(ReadDepositDeadline("2024/12/31"), QDate(2024, 12, 31));
    EXPECT_EQ(ReadDepositDeadline("2024/1/5"), QDate(2024, 1, 5));
    EXPECT_FALSE(ReadDepositDeadline("").isValid());
    EXPECT_FALSE(ReadDepositDeadline("310224").isValid());  // 31 February
    EXPECT_FALSE(ReadDepositDeadline("SEGERA").isValid());
}

// Text fields are upper-cased and the time keeps leading zeros. Only the leading "3" of the last
// argument appears in the closing brackets. With every field empty, the separators and brackets
// still stand.
TEST(ConsoleRulesTest, StatusLine) {
    EXPECT_EQ(StatusLineText(QDateTime(QDate(2024, 5, 17), QTime(9, 5, 3)), "kasir1", "QAL0001",
                             "T0000001", "Toko Maju", "3 LIST_IP[127.0.0.4]"),
              "TGL :17-05-2024 (09:05:03) | PETUGAS: KASIR1 | PP : [ QAL0001-LOKET : T0000001 ] "
              "TOKO MAJU [ 3 ]");
    EXPECT_EQ(StatusLineText(QDateTime(QDate(2024, 5, 17), QTime(23, 0, 0)), "", "", "", "", ""),
              "TGL :17-05-2024 (23:00:00) | PETUGAS:  | PP : [ -LOKET :  ]  [  ]");
}

// The cut-off applies to QAL, RNO and QFT only while the second argument is false, and never to
// QEK.
TEST(ConsoleRulesTest, CutoffPartnersAndConnectionOrders) {
    EXPECT_TRUE(CutoffApplies("QAL", false));
    EXPECT_TRUE(CutoffApplies("RNO", false));
    EXPECT_TRUE(CutoffApplies("QFT", false));
    EXPECT_FALSE(CutoffApplies("QAL", true));
    EXPECT_FALSE(CutoffApplies("QEK", false));
    // The time of day becomes the number HHMMSS, so 11:00:00 gives 110000 and can be compared
    // directly with a cut-off stored in the same form.
    EXPECT_EQ(TimeOfDayNumber(QTime(11, 0, 0)), 110000);
    // Each connection number maps to a different arrangement of the five servers 0 to 4, each with
    // a different first server.
    EXPECT_EQ(ServerOrderOfConnection(1), "01234");
    EXPECT_EQ(ServerOrderOfConnection(2), "23014");
    EXPECT_EQ(ServerOrderOfConnection(3), "30124");
    EXPECT_EQ(ServerOrderOfConnection(4), "40123");
    // The expected names are a digit prefix (1 for an advertisement of kind 1, 3 for a notice,
    // which also goes under banner/), then 32 upper-case hex characters, then .jpg. The picture
    // clean-up below sorts files by this form.
    EXPECT_EQ(AdvertisementFileName(1, "abc"), "1900150983CD24FB0D6963F7D28E17F72.jpg");
    EXPECT_EQ(NoticeFileName("abc"), "banner/3900150983CD24FB0D6963F7D28E17F72.jpg");
}

// Writes a file, making its folders first.
void Put(const std::string& path) {
    // mkpath creates every missing parent folder, so nested paths such as
    // logging/202312/deep/b.log are written in one call.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    test::WriteFile(path, "x");
}

// Each test gets its own work folder plus a second folder outside it, so link targets sit where
// the clean-up must not reach.
class CleanUpTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QTemporaryDir outside;
    // Must stay declared after dir and before log. Members initialise in declaration order, so
    // work needs dir built first, and log needs both work and clock. The trailing slash matters
    // because paths are joined by plain concatenation.
    std::string work = dir.path().toStdString() + "/";
    // Fixed on 10 March 2024, which makes 202403 the current month folder for the log clean-up.
    test::FixedClock clock{QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0))};
    ActivityLog log{work, clock, test::DemoSite().LogKey()};

    void Touch(const std::string& relative) { Put(work + relative); }
    // QFileInfo::exists follows links and is false for a link whose target is missing, so
    // isSymLink is checked as well to detect the link itself.
    bool Exists(const std::string& relative) {
        return QFileInfo(QString::fromStdString(work + relative)).exists() ||
               QFileInfo(QString::fromStdString(work + relative)).isSymLink();
    }
};

// Among names of the client's own form, only the two current advertisements stay. The returned 2
// counts the old advertisement and the cached deposit picture. Lower-case hex, other names and
// other extensions are not touched.
TEST_F(CleanUpTest, PicturesOnlyTheClientsOwn) {
    const std::string hex = "0123456789ABCDEF0123456789ABCDEF";
    const std::string current1 = "1" + hex + ".jpg";
    const std::string current2 = "2" + hex + ".jpg";
    Touch(current1);
    Touch(current2);
    Touch("1FEDCBA9876543210FEDCBA9876543210.jpg");  // an old advertisement
    Touch(hex + ".jpg");                             // a cached deposit picture
    Touch("holiday.jpg");                            // somebody else's picture
    Touch("1fedcba9876543210fedcba9876543210.jpg");  // not a name the client makes
    Touch("notes.jpg.txt");
    // A link named like a cached picture: neither it nor its target goes.
    const std::string target = outside.path().toStdString() + "/keep.jpg";
    Put(target);
    // This name has the form of a cached picture yet must survive, and so must its target. The
    // clean-up therefore neither deletes links nor follows them.
    const std::string link = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.jpg";
    ASSERT_EQ(symlink(target.c_str(), (work + link).c_str()), 0);

    EXPECT_EQ(CleanUpPictures(work, current1, current2, log), 2);
    EXPECT_TRUE(Exists(current1));
    EXPECT_TRUE(Exists(current2));
    EXPECT_FALSE(Exists("1FEDCBA9876543210FEDCBA9876543210.jpg"));
    EXPECT_FALSE(Exists(hex + ".jpg"));
    EXPECT_TRUE(Exists("holiday.jpg"));
    EXPECT_TRUE(Exists("1fedcba9876543210fedcba9876543210.jpg"));
    EXPECT_TRUE(Exists("notes.jpg.txt"));
    EXPECT_TRUE(Exists(link));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(target)));
}

// With the date 10 March 2024, the current and previous month folders stay. Older month folders go
// with everything inside them, and those are the 2 counted. Folders not named as a month, such as
// archive, stay.
TEST_F(CleanUpTest, OldMonthFoldersWithoutFollowingLinks) {
    Touch("logging/202403/a.log");
    Touch("logging/202402/a.log");
    Touch("logging/202401/a.log");
    Touch("logging/202312/deep/b.log");
    Touch("logging/archive/c.log");  // not a month folder
    // A link inside an old month folder to a folder elsewhere: the link goes, the folder stays.
    Put(outside.path().toStdString() + "/precious/d.txt");
    // This link goes together with its old month folder, but the outside folder it points at keeps
    // its file.
    ASSERT_EQ(symlink((outside.path().toStdString() + "/precious").c_str(),
                      (work + "logging/202312/link").c_str()),
              0);
    // A month-named link to a folder elsewhere is left alone.
    Put(outside.path().toStdString() + "/other/e.txt");
    // A link whose own name is a month is left in place, so only real folders count as month
    // folders.
    ASSERT_EQ(symlink((outside.path().toStdString() + "/other").c_str(),
                      (work + "logging/202311").c_str()),
              0);

    EXPECT_EQ(CleanUpLogFolders(work, clock.Now().date(), log), 2);
    EXPECT_TRUE(Exists("logging/202403/a.log"));
    EXPECT_TRUE(Exists("logging/202402/a.log"));
    EXPECT_FALSE(Exists("logging/202401"));
    EXPECT_FALSE(Exists("logging/202312"));
    EXPECT_TRUE(Exists("logging/archive/c.log"));
    EXPECT_TRUE(Exists("logging/202311"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/precious/d.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/other/e.txt"));
}

// On 2 January 2024 the previous month is December 2023, so the kept range crosses the year
// boundary: 202312 stays and only 202311 goes, giving a count of 1.
TEST_F(CleanUpTest, JanuaryKeepsDecember) {
    Touch("logging/202401/a.log");
    Touch("logging/202312/a.log");
    Touch("logging/202311/a.log");
    EXPECT_EQ(CleanUpLogFolders(work, QDate(2024, 1, 2), log), 1);
    EXPECT_TRUE(Exists("logging/202312/a.log"));
    EXPECT_FALSE(Exists("logging/202311"));
}

}  // namespace
}  // namespace tago
