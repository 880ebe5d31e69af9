// The prepaid screens' records without widgets: price lists and game lines as the catalogue
// sends them, the denomination and voucher lines, the customer data and the status-check record,
// each against texts worked out by hand.
#include <gtest/gtest.h>

#include "products/prepaid_credit_records.h"
#include "products/voucher_game_records.h"

namespace tago {
namespace {

// Both cases show the number padded to twenty columns, not a fixed run of blanks: "8123" gets
// sixteen blanks. Then come its first character and "0", so "8123" ends in "80" and "081234567890"
// in "00".
TEST(PrepaidRecords, CustomerDataAndStatusCheckRecord) {
    // The number, eight blanks, its first character "0", and "0": 22 characters.
    EXPECT_EQ(PrepaidCustomerData("081234567890"), "081234567890        00");
    EXPECT_EQ(PrepaidCustomerData("081234567890").size(), 22u);
    EXPECT_EQ(PrepaidCustomerData("8123"), "8123                80");
    // The status check puts the seven characters "5XXX010" before the same layout: twelve digits
    // plus eight blanks make twenty columns, then "0" (the number's first character) and "0".
    EXPECT_EQ(StatusCheckRecord("081300000016"), "5XXX010081300000016        00");
}

TEST(PrepaidRecords, KindsEndpointsAndMobileNumbers) {
    EXPECT_STREQ(PrepaidKindOf("001").header, " - PEMBELIAN PULSA PRABAYAR [HP] - ");
    EXPECT_STREQ(PrepaidKindOf("001").tabCaption, " TRANSAKSI PULSA ");
    EXPECT_STREQ(PrepaidKindOf("001").priceLabel, "HARGA PULSA Rp");
    EXPECT_STREQ(PrepaidKindOf("002").header, " - PEMBELIAN PAKET DATA [HP] - ");
    EXPECT_STREQ(PrepaidKindOf("002").tabCaption, " TRANSAKSI PAKET DATA ");
    EXPECT_STREQ(PrepaidKindOf("002").priceLabel, "HARGA PAKET DATA Rp");
    // Only the exact text "WIFI ID" maps to entry 29. The next check shows that a trailing blank
    // is not trimmed and falls back to entry 11, like any other provider.
    EXPECT_EQ(PrepaidEndpointEntry("WIFI ID"), 29);
    EXPECT_EQ(PrepaidEndpointEntry("TELKOMSEL"), 11);
    EXPECT_EQ(PrepaidEndpointEntry("WIFI ID "), 11);
    // Taken case by case, "08" at the start is accepted, "07" is refused, and a lone "0" is too
    // short to qualify.
    EXPECT_TRUE(LooksLikeMobileNumber("0812"));
    EXPECT_FALSE(LooksLikeMobileNumber("0712"));
    EXPECT_FALSE(LooksLikeMobileNumber("0"));
}

TEST(PrepaidRecords, PriceListTakenApart) {
    // Each provider record is "name|captions|codes|details" with "*" between the items of a list,
    // and it ends in "#". Records are split at CRLF, and the last record carries the closing
    // "CHK".
    const PriceList list = ParsePriceList(
        "TSEL|T 5*T 10|500505*500510|D5*D10#\r\nWIFI ID|1 HARI|509001|24 JAM#CHK\r\n");
    ASSERT_EQ(list.status, PriceListStatus::Complete);
    ASSERT_EQ(list.providers.size(), 2u);
    EXPECT_EQ(list.providers[0].name, "TSEL");
    ASSERT_EQ(list.providers[0].denominations.size(), 2u);
    // Items are paired by position: the second caption goes with the second code and the second
    // detail.
    EXPECT_EQ(list.providers[0].denominations[1].caption, "T 10");
    EXPECT_EQ(list.providers[0].denominations[1].code, "500510");
    EXPECT_EQ(list.providers[0].denominations[1].detail, "D10");
    EXPECT_EQ(list.providers[1].name, "WIFI ID");
    EXPECT_EQ(list.providers[1].denominations[0].detail, "24 JAM");
}

// A reply without "CHK" (including "CHK " with a trailing blank) is Incomplete. Lists of unequal
// length, a code that is not six characters, or a missing details field make it Malformed. A bare
// "CHK" is a complete, empty list.
TEST(PrepaidRecords, PriceListsRefused) {
    const struct {
        const char* reply;
        PriceListStatus status;
    } cases[] = {
        {"TSEL|T 5|500505|D5#", PriceListStatus::Incomplete},
        {"TSEL|T 5|500505|D5#CHK ", PriceListStatus::Incomplete},
        {"TSEL|T 5*T 10|500505|D5*D10#CHK", PriceListStatus::Malformed},  // one code short
        {"TSEL|T 5*T 10|500505*500510|D5#CHK", PriceListStatus::Malformed},  // one detail short
        {"TSEL|T 5|50050|D5#CHK", PriceListStatus::Malformed},    // five-character code
        {"TSEL|T 5|5005050|D5#CHK", PriceListStatus::Malformed},  // seven-character code
        {"TSEL|T 5|500505#CHK", PriceListStatus::Malformed},      // no details at all
        {"CHK", PriceListStatus::Complete},
    };
    for (const auto& c : cases) {
        const PriceList list = ParsePriceList(c.reply);
        EXPECT_EQ(list.status, c.status) << c.reply;
        // A refused list keeps no providers at all, not even the records before the broken one.
        if (c.status != PriceListStatus::Complete) {
            EXPECT_TRUE(list.providers.empty()) << c.reply;
        }
    }
}

TEST(PrepaidRecords, LinesEndInTheirCode) {
    const std::string caption(150, 'X');
    // The code stands last, after the caption and a run of blanks: 150 + 200 columns here, 10 +
    // 600 for the voucher line, so a reader can take the code from the line's end.
    EXPECT_EQ(DenominationLine({caption, "510115", "detail"}),
              caption + std::string(200, ' ') + "510115");
    EXPECT_EQ(VoucherLine({"86 DIAMOND", "800011"}), "86 DIAMOND" + std::string(600, ' ') + "800011");
}

TEST(VoucherGameRecords, GameLinesTakenApart) {
    // The game line has the layout "name|voucher names|codes|caption", with "*" separating the
    // vouchers, which are paired with their codes by position.
    const std::optional<GameEntry> game =
        ParseGameLine("MOBILE LEGENDS|86 DIAMOND*172 DIAMOND|800011*800012|player id");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name, "MOBILE LEGENDS");
    ASSERT_EQ(game->vouchers.size(), 2u);
    EXPECT_EQ(game->vouchers[1].name, "172 DIAMOND");
    EXPECT_EQ(game->vouchers[1].code, "800012");
    EXPECT_EQ(game->caption, "PLAYER ID");  // shown in upper case
    // A missing fourth field or one that is only blank falls back to the caption "NO HP
    // PELANGGAN".
    EXPECT_EQ(ParseGameLine("FF|70 DIAMOND|800021")->caption, "NO HP PELANGGAN");
    EXPECT_EQ(ParseGameLine("FF|70 DIAMOND|800021| ")->caption, "NO HP PELANGGAN");

    // The four lines are refused for, in order: two names against one code, a five-character code,
    // only two fields, and an empty game name. Each must yield no entry.
    for (const char* broken : {"FF|70 DIAMOND*140 DIAMOND|800021|ID", "FF|70 DIAMOND|80002|ID",
                               "FF|70 DIAMOND", "|70 DIAMOND|800021|ID"})
        EXPECT_FALSE(ParseGameLine(broken)) << broken;
}

}  // namespace
}  // namespace tago
