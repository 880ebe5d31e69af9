// The texts the session sends and the reading of the host's answers, against texts worked out by
// hand from the layouts.
#include <gtest/gtest.h>

#include "core/config_store.h"
#include "session/login_flow.h"
#include "session/login_rules.h"
#include "session/web_browser.h"

namespace tago {
namespace {

TEST(LoginRules, RequestDataLayouts) {
    EXPECT_EQ(LoginData("kasir1", "rahasia1", " 2.0.0.1 ", "10.0.0.7",
                        "0123456789ABCDEF0123456789ABCDEF", "QAL0001", "Windows 10"),
              "kasir1|rahasia1|2.0.0.1|10.0.0.7|0123456789ABCDEF0123456789ABCDEF|SOCKET|QAL0001|"
              "Windows 10|");
    // 2, 4, 6 and 8 characters from the end of each item, each in 10; line feeds as blanks.
    EXPECT_EQ(LocationData("JAWA BARAT   -32", "KOTA BANDUNG   -3273", "COBLONG  -327302",
                           "DAGO   -3273021001", "JL. DAGO 1\nBANDUNG"),
              "32        3273      327302    73021001  JL. DAGO 1 BANDUNG");
    EXPECT_EQ(ForgotPasswordData("081234567890", "a@b.id", "1"),
              "003081234567890        a@b.id                                            1");
    // The device text is "001" followed directly by the device key, with no separator or padding.
    EXPECT_EQ(DeviceData("0123456789ABCDEF0123456789ABCDEF"),
              "0010123456789ABCDEF0123456789ABCDEF");
    // The digest is 32 lower-case hexadecimal characters. The same text for "demo1234" closes the
    // new device request in the login window test.
    EXPECT_EQ(PasswordDigestLower("demo1234"), "6e5e58f45bda5be953e63b78503d02f3");
}

// The layout is 3 + 30 + 20 + 40 + 10 + 10 = 113. Name, partner ID and referral are upper-cased,
// while phone and e-mail keep their case.
TEST(LoginRules, RegistrationDataIsAlways113Characters) {
    const std::string shortOne = RegistrationData("ani", "081234567890", "", "", "qal1870");
    // Name of 3 in 30, phone of 12 in 20, e-mail 40 blanks, partner ID 10 blanks, referral.
    EXPECT_EQ(shortOne, "001ANI" + std::string(27, ' ') + "081234567890" +
                            std::string(8 + 40 + 10, ' ') + "QAL1870   ");
    EXPECT_EQ(shortOne.size(), 113u);
    // Every item here is longer than its field. The name of 35 is cut to 30, the phone of 21 to
    // 20, and the e-mail of 42 to 40, which ends it at "co.id.". The partner ID "mitra12345x"
    // becomes "MITRA12345" and the referral becomes "QAL1870ABC".
    const std::string longOne = RegistrationData(
        "abcdefghijklmnopqrstuvwxyzabcdEXTRA", "123456789012345678901",
        "nama.panjang.sekali@contoh-domain.co.id.xx", "mitra12345x", "QAL1870ABCDE");
    EXPECT_EQ(longOne,
              "001ABCDEFGHIJKLMNOPQRSTUVWXYZABCD12345678901234567890nama.panjang.sekali@contoh-"
              "domain.co.id.MITRA12345QAL1870ABC");
    EXPECT_EQ(longOne.size(), 113u);
}

// Each row pins the name for one major.minor.build triple. A pair that is not in the table, such
// as 6.4, yields "Unknown (Windows major.minor)".
TEST(LoginRules, SystemNames) {
    const struct {
        int major, minor, build;
        const char* name;
    } cases[] = {
        {4, 0, 0, "Windows 95"},
        {4, 10, 0, "Windows 98"},
        {4, 90, 0, "Windows ME"},
        {5, 0, 0, "Windows 2000"},
        {5, 1, 0, "Windows XP"},
        {6, 0, 0, "Windows Vista"},
        {6, 1, 0, "Windows 7"},
        {6, 2, 0, "Windows 8"},
        {6, 3, 0, "Windows 8.1"},
        {10, 0, 19045, "Windows 10"},
        {10, 0, 22000, "Windows 11"},
        {10, 0, 22621, "Windows 10"},
        {6, 4, 0, "Unknown (Windows 6.4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsVersionName(c.major, c.minor, c.build), c.name);
    // Only the prefix of the running system's name is checked, so the test holds whatever version
    // the machine reports.
    EXPECT_EQ(RunningSystemName().rfind("Unknown (Windows ", 0), 0u);
}

TEST(LoginRules, VersionsCompareByTheirNumbers) {
    EXPECT_GT(CompareVersionTexts("2.0.0.15", "2.0.0.9"), 0);
    EXPECT_EQ(CompareVersionTexts("2.0.0.1", " 2.0.0.1"), 0);
    EXPECT_LT(CompareVersionTexts("2.0.0.1", "2.0.1"), 0);
    // Empty items between or after pipes are dropped, so the trailing "||" adds nothing.
    const std::vector<std::string> accepted = AcceptedVersions("2.0.0.0|2.0.0.1||");
    EXPECT_EQ(accepted, (std::vector<std::string>{"2.0.0.0", "2.0.0.1"}));
    EXPECT_TRUE(VersionAccepted(accepted, "2.0.0.1"));
    EXPECT_FALSE(VersionAccepted(accepted, "2.0.0.10"));
}

// The text is a date and a flag. With flag 1 and an ISO date, the result is the days from today to
// that date: 20 May minus 17 May gives 3, the same day gives 0 and the day before gives -1. Flag
// 0, a day-first date or an empty text give no value at all.
TEST(LoginRules, GracePeriod) {
    const QDate today(2024, 5, 17);
    EXPECT_EQ(GraceDaysLeft("2024-05-20|1", today), 3);
    EXPECT_EQ(GraceDaysLeft("2024-05-17|1", today), 0);
    EXPECT_EQ(GraceDaysLeft("2024-05-16|1", today), -1);
    EXPECT_FALSE(GraceDaysLeft("2024-05-20|0", today));
    EXPECT_FALSE(GraceDaysLeft("20-05-2024|1", today));
    EXPECT_FALSE(GraceDaysLeft("", today));
    EXPECT_EQ(GraceMessage(3, "2.0.0.15"),
              "\r\nAplikasi yang anda pakai sudah expired (kadaluarsa) !!\r\r\nKami beri tenggang "
              "waktu \"3 HARI\" lagi\r\nuntuk dapat mengupdate dengan aplikasi versi terbaru\r\n"
              "(versi 2.0.0.15)\r\r\nTerimakasih.");
    // The log form opens with "100 " and drops the line break that starts the shown message.
    EXPECT_EQ(GraceLogText(3, "2.0.0.15").substr(0, 60),
              "100 Aplikasi yang anda pakai sudah expired (kadaluarsa) !!\r\r");
}

TEST(LoginRules, PriceTableLastEntryWins) {
    // Each "code:amount" item becomes one entry in text order, and the trailing pipe adds none.
    const std::vector<TMap> prices = ParsePriceTable("900041:2500|906011:5000|");
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0].Code, "900041");
    EXPECT_EQ(prices[1].Amount, "5000");
    EXPECT_EQ(ProductPrice(prices, "906011"), 5000);
    // A code that is not in the table costs 0.
    EXPECT_EQ(ProductPrice(prices, "123456"), 0);
    // When a code repeats, the last entry wins, and its 7500.50 comes out rounded to 7501. An
    // amount that is not a number, such as "abc", counts as 0.
    const std::vector<TMap> repeated = ParsePriceTable("906011:5000|906011:7500.50|x:abc|");
    EXPECT_EQ(ProductPrice(repeated, "906011"), 7501);
    EXPECT_EQ(ProductPrice(repeated, "x"), 0);
    EXPECT_TRUE(ParsePriceTable("").empty());
}

// Sets the insurance (field 0), the inquiry limit (1), the payment point ID (6) and the terminal
// ID (15). Writing field 15 needs at least 16 fields, which is why the callers below never ask for
// fewer.
TExplodeArray Fields(std::size_t count) {
    TExplodeArray f(count);
    f[0] = "2500";
    f[1] = "3";
    f[6] = "QAL0009";
    f[15] = "T0000009";
    return f;
}

// The boolean fields accept "true", "True" and "TRUE" alike. Field 14 comes out upper-cased, '#'
// in field 18 becomes '|', field 22 is trimmed, and field 23 goes to the stored configuration
// rather than to the session.
TEST(LoginRules, LoginFieldsFillTheSession) {
    TExplodeArray f = Fields(kLoginFieldCount);
    f[2] = "true";
    f[3] = "True";
    f[5] = "BANDUNG";
    f[7] = "TOKO";
    f[14] = "qal|qbm";
    f[16] = "TRUE";
    f[18] = "A#B#C";
    f[19] = "2";
    f[22] = "  http://x/ID-PP  ";
    f[23] = "7";
    f[26] = "true";
    f[32] = "TRUE";
    SessionState s;
    ClientConfig config;
    config.IdPP = "QAL0001";
    ASSERT_EQ(ApplyLoginFields(f, s, config), LoginFieldsResult::Applied);
    // No field was set for it, yet the merchant type still comes out as 5111.
    EXPECT_EQ(s.MerchantType, "5111");
    EXPECT_EQ(s.InsuranceValue, 2500);
    EXPECT_EQ(s.MaxInquiriesWithoutPayment, 3);
    EXPECT_TRUE(s.SyncWhenIdle);
    EXPECT_TRUE(s.InsuranceDefault);
    EXPECT_EQ(config.IdPP, "QAL0009");
    EXPECT_EQ(s.PPName, "TOKO");
    EXPECT_EQ(s.MessagePartners, "QAL|QBM");
    EXPECT_EQ(s.TerminalId, "T0000009");
    EXPECT_TRUE(s.DepositPopup);
    EXPECT_EQ(s.BlockInfo, "A|B|C");
    EXPECT_TRUE(s.PPKind2);
    EXPECT_EQ(s.InfoPageUrl, "http://x/ID-PP");
    EXPECT_EQ(config.ConfigTypePP, "7");
    // Fields 26 and 32 are the first and last of the seven product flags. The flags in between
    // stay false because their fields are empty.
    EXPECT_EQ(s.ProductFlags, (std::array<bool, 7>{true, false, false, false, false, false, true}));
}

// A limit of "0", "abc" or "-2" leaves the inquiry limit at 5. Bad insurance text is reported but
// the limit of 4 is still taken. A blank field 0, or a count of 10 that is short of the full set,
// applies nothing and is reported as EmptyFirstField, and a single field is TooFewFields.
TEST(LoginRules, LoginFieldsThatCannotBeUsed) {
    const struct {
        const char* field0;
        const char* field1;
        std::size_t count;
        LoginFieldsResult result;
        Money insurance;
        int inquiries;
    } cases[] = {
        {"2500", "0", kLoginFieldCount, LoginFieldsResult::Applied, 2500, 5},
        {"2500", "abc", kLoginFieldCount, LoginFieldsResult::Applied, 2500, 5},
        {"2500", "-2", kLoginFieldCount, LoginFieldsResult::Applied, 2500, 5},
        {"0", "4", kLoginFieldCount, LoginFieldsResult::Applied, 0, 4},
        {"seribu", "4", kLoginFieldCount, LoginFieldsResult::BadInsurance, 0, 4},
        {"  ", "4", kLoginFieldCount, LoginFieldsResult::EmptyFirstField, 0, 5},
        {"2500", "4", 10, LoginFieldsResult::EmptyFirstField, 0, 5},
        {"2500", "4", 1, LoginFieldsResult::TooFewFields, 0, 5},
    };
    for (const auto& c : cases) {
        // Built at no fewer than 16 so that Fields can write index 15, then cut down to the count
        // under test.
        TExplodeArray f = Fields(std::max<std::size_t>(c.count, 16));
        f.resize(c.count);
        f[0] = c.field0;
        // With one field there is no index 1 to write.
        if (c.count > 1) f[1] = c.field1;
        SessionState s;
        ClientConfig config;
        EXPECT_EQ(ApplyLoginFields(f, s, config), c.result) << c.field0 << " / " << c.count;
        EXPECT_EQ(s.InsuranceValue, c.insurance) << c.field0;
        EXPECT_EQ(s.MaxInquiriesWithoutPayment, c.inquiries) << c.field1;
    }
    // A blank payment point ID leaves the known one.
    TExplodeArray f = Fields(kLoginFieldCount);
    f[6] = " ";
    SessionState s;
    ClientConfig config;
    config.IdPP = "QAL0001";
    ApplyLoginFields(f, s, config);
    EXPECT_EQ(config.IdPP, "QAL0001");
}

TEST(LoginRules, InfoElementAndLoginText) {
    SessionState s;
    // Fewer than three pipe items leave the info element untouched.
    ApplyInfoElement("short|x", s);
    EXPECT_TRUE(s.InfoKey.empty());
    ApplyInfoElement("iklan.jpg|http://x/y|INFO LAIN", s);
    EXPECT_EQ(s.InfoKey, "iklan.jpg");
    EXPECT_EQ(s.InfoLink, "http://x/y");
    EXPECT_EQ(s.InfoCaption, "INFO LAIN");
    // Leading and trailing pipes are stripped and inner ones kept. A text with no pipe at all
    // yields an empty text.
    EXPECT_EQ(StripLoginText("||a|b|||"), "a|b");
    EXPECT_EQ(StripLoginText("abcd"), "");
}

TEST(LoginRules, PaymentPointIdsFromTheHost) {
    // Rejected IDs include empty ones, ones with a blank, pipe, slash or carriage return, and a
    // 22-character one. The login window test's "QAL100/777" is refused by the same rule.
    EXPECT_TRUE(IsUsablePaymentPointId("QAL100777"));
    for (const char* bad : {"", "QAL 1", "QAL|1", "../etc", "QAL\r1", "QAL1234567890123456789"})
        EXPECT_FALSE(IsUsablePaymentPointId(bad)) << bad;
}

// Tag names are upper-cased and attribute quotes removed, while quotes inside the element's text
// stay. Both quoting styles of a button therefore reach the same constant, but a changed caption
// does not.
TEST(TermsPage, ButtonsAreKnownByTheirHtml) {
    EXPECT_EQ(
        NormaliseElementHtml("<button id=\"setuju\" class=\"myButton\">Ya, Saya Setuju</button>"),
        kAgreeButtonHtml);
    EXPECT_EQ(NormaliseElementHtml(
                  "<Button id='tdk_setuju' class='myButton'>Tidak, Tutup Aplikasi</bUTTON>"),
              kDeclineButtonHtml);
    EXPECT_NE(NormaliseElementHtml("<button id=\"setuju\" class=\"myButton\">Ya</button>"),
              kAgreeButtonHtml);
    EXPECT_EQ(NormaliseElementHtml("<p class=\"a\">\"kutip\"</p>"), "<P class=a>\"kutip\"</P>");
    // A host with no port gets 8080, a given port is kept, surrounding blanks are trimmed and an
    // empty host gives an empty address.
    EXPECT_EQ(TermsPageAddress("banner.example"),
              "http://banner.example:8080/banner/larisnet/syarat_ketentuan_before_login.html");
    EXPECT_EQ(TermsPageAddress(" 127.0.0.1:22680 "),
              "http://127.0.0.1:22680/banner/larisnet/syarat_ketentuan_before_login.html");
    EXPECT_EQ(TermsPageAddress(""), "");
}

}  // namespace
}  // namespace tago
