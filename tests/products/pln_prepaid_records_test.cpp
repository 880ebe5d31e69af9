// The prepaid electricity records laid out by hand: the inquiry data, the 191-character token
// purchase and manual advice records, the details lines, the unsold tokens, and the one-customer
// bill lines of the postpaid detail screen.
#include <gtest/gtest.h>

#include "products/pln_postpaid_detail_records.h"
#include "products/pln_prepaid_records.h"

namespace tago {
namespace {

// An inquiry reply's element 48 for the meter 14234567890 of IDPEL 531234567890.
const std::string kInquiry48 = std::string("1003020") +
                               "14234567890         " +   // identifier 1 (20)
                               "531234567890        " +   // identifier 2 (20)
                               "00" + "20240517" + "103045" +
                               "BUDI SANTOSO                  " +   // name (30)
                               "000000000000" + "000000002500" +
                               "R1/1300VA                       " +  // reference 1 (32)
                               "PRABAYAR|1300                   " +  // reference 2 (32)
                               "0000000042";

// Meter numbers and IDPELs both go into the first 40-character identifier column, followed by
// "00". For example, "14234567890" is 11 characters followed by 29 spaces.
TEST(PlnPrepaidRecords, InquiryDataPutsTheNumberFirst) {
    EXPECT_EQ(TokenInquiryData("14234567890"),
              "14234567890                             00");
    EXPECT_EQ(TokenInquiryData("531234567890"),
              "531234567890                            00");
    // The non-bill number is trimmed before padding to 20 characters. The 13 digits therefore get
    // exactly 7 spaces before "00".
    EXPECT_EQ(NonBillInquiryData(" 5300123456789 "), "5300123456789       00");
}

TEST(PlnPrepaidRecords, PurchaseRecordOfMeterAndIdpel) {
    // Checks the fixture itself: 7 + 20 + 20 + 2 + 8 + 6 + 30 + 12 + 12 + 32 + 32 + 10 = 191
    // characters.
    ASSERT_EQ(kInquiry48.size(), 191u);
    // Each expected record copies the date, time, name, fee and both references from the inquiry.
    // It writes the amount as 12 zero-padded digits and replaces the inquiry's last field
    // 0000000042 with 0000000001. The two flag characters are "11", "10" or "00", from the offered
    // and taken pair.
    const struct {
        TokenPurchase purchase;
        std::string record;
    } cases[] = {
        // An 11-digit meter number is identifier 2; an unsold token on offer and taken.
        {{"14234567890", 20000, true, true},
         std::string("1003020") + "                    " + "14234567890         " + "11" +
             "20240517" + "103045" + "BUDI SANTOSO                  " + "000000020000" +
             "000000002500" + "R1/1300VA                       " +
             "PRABAYAR|1300                   " + "0000000001"},
        // On offer, declined.
        {{"14234567890", 20000, true, false},
         std::string("1003020") + "                    " + "14234567890         " + "10" +
             "20240517" + "103045" + "BUDI SANTOSO                  " + "000000020000" +
             "000000002500" + "R1/1300VA                       " +
             "PRABAYAR|1300                   " + "0000000001"},
        // A 12-digit IDPEL is identifier 1; nothing unsold.
        {{"531234567890", 1000000, false, false},
         std::string("1003020") + "531234567890        " + "                    " + "00" +
             "20240517" + "103045" + "BUDI SANTOSO                  " + "000001000000" +
             "000000002500" + "R1/1300VA                       " +
             "PRABAYAR|1300                   " + "0000000001"},
    };
    // The identifiers come from the purchase's number alone. The inquiry held the meter in
    // identifier 1 and the IDPEL in identifier 2, yet a meter purchase leaves identifier 1 blank
    // and a 12-digit IDPEL leaves identifier 2 blank.
    for (const auto& c : cases) {
        const std::string record = TokenPurchaseRecord(c.purchase, kInquiry48);
        EXPECT_EQ(record.size(), 191u);
        // Streaming the number names the failing case.
        EXPECT_EQ(record, c.record) << c.purchase.number;
    }
}

// Cutting at 93 ends the inquiry right after the 30-character name (7+20+20+2+8+6+30).
TEST(PlnPrepaidRecords, PurchaseRecordKeepsItsLayoutOnAShortInquiryRecord) {
    // A record cut short after the name: the columns after it are empty, not misplaced.
    const std::string record =
        TokenPurchaseRecord({"14234567890", 50000, false, false}, kInquiry48.substr(0, 93));
    // The fee reads as twelve zeros and both references as 32 spaces each. The amount and the
    // closing 0000000001 still come from the purchase, so every column keeps its offset.
    EXPECT_EQ(record, std::string("1003020") + "                    " + "14234567890         " +
                          "00" + "20240517" + "103045" + "BUDI SANTOSO                  " +
                          "000000050000" + "000000000000" + "                                " +
                          "                                " + "0000000001");
}

TEST(PlnPrepaidRecords, ManualAdviceAsksWithoutAnAmount) {
    // A fixed time makes the date and time columns predictable.
    const QDateTime now(QDate(2024, 5, 17), QTime(9, 5, 7));
    // The advice puts "3" and "P" where a purchase has its flags, and writes the date day first
    // (17052024), unlike the inquiry's year-first date. Name, amounts and references are left
    // empty.
    EXPECT_EQ(ManualAdviceRecord("14234567890", now),
              std::string("1003020") + "                    " + "14234567890         " + "3" +
                  "P" + "17052024" + "090507" + "                              " +
                  "000000000000" + "000000000000" + "                                " +
                  "                                " + "0000000001");
    // substr(7, 42) takes the two identifier columns and the flag pair; the 12-digit IDPEL fills
    // identifier 1.
    EXPECT_EQ(ManualAdviceRecord("531234567890", now).substr(7, 42),
              "531234567890                            3P");
    EXPECT_EQ(ManualAdviceRecord("531234567890", now).size(), 191u);
}

TEST(PlnPrepaidRecords, DetailsLinesLeaveOutTheFirstTwoCharactersAndThe00Pieces) {
    // The first two characters are dropped, the rest is split on "|", and only pieces equal to
    // "00" are removed. The empty piece between two bars stays as an empty line.
    EXPECT_EQ(DetailsLines("00NO METER : 1|00|NAMA : A||TOKEN UNSOLD : Rp 20.000"),
              (std::vector<std::string>{"NO METER : 1", "NAMA : A", "", "TOKEN UNSOLD : Rp 20.000"}));
    // Two characters or fewer leave nothing to split.
    EXPECT_TRUE(DetailsLines("").empty());
    EXPECT_TRUE(DetailsLines("0").empty());
    EXPECT_TRUE(DetailsLines("00").empty());
}

TEST(PlnPrepaidRecords, UnsoldTokens) {
    // A trailing bar is accepted.
    EXPECT_EQ(UnsoldAmounts("20000|50000|"), (std::vector<Money>{20000, 50000}));
    // Only 20000 survives; the non-numeric, negative and zero pieces and the trailing "END" yield
    // no amount.
    EXPECT_EQ(UnsoldAmounts("20000|x|-5|0|END"), (std::vector<Money>{20000}));
    // A single amount with no bar at all yields nothing.
    EXPECT_TRUE(UnsoldAmounts("20000").empty());
    EXPECT_TRUE(UnsoldAmounts("").empty());
    // UnsoldItemText and DenominationOfItem are inverse here: dots group thousands, and "(UNSOLD)"
    // is ignored when reading. Text without digits reads as 0.
    EXPECT_EQ(UnsoldItemText(20000), "20.000 (UNSOLD)");
    EXPECT_EQ(DenominationOfItem("20.000 (UNSOLD)"), 20000);
    EXPECT_EQ(DenominationOfItem("1.000.000"), 1000000);
    EXPECT_EQ(DenominationOfItem(""), 0);
    EXPECT_EQ(DenominationOfItem("abc"), 0);

    // A details line offers the token when it is a TOKEN UNSOLD or TOKEN AVAIL line whose "Rp"
    // amount equals the chosen denomination. "Rp100.000 " shows that the space after "Rp" and a
    // trailing space are both optional. A line without "Rp", or with another label, never offers.
    const struct {
        const char* line;
        Money denomination;
        bool offered;
    } cases[] = {
        {"TOKEN UNSOLD : Rp 20.000", 20000, true},
        {"TOKEN UNSOLD : Rp 20.000", 50000, false},
        {"TOKEN AVAIL1 : Rp 50.000", 50000, true},
        {"TOKEN AVAIL2 : Rp100.000 ", 100000, true},
        {"TOKEN AVAIL1 : 50.000", 50000, false},  // no "Rp": nothing to compare
        {"TOKEN UNSOLD : 20.000", 20000, false},
        {"SISA TOKEN   : Rp 20.000", 20000, false},
    };
    // An unrelated line comes first, so the token line must be found among several.
    for (const auto& c : cases)
        EXPECT_EQ(UnsoldTokenInDetails({"NAMA : A", c.line}, c.denomination), c.offered) << c.line;
}

// A postpaid reply's element 48 with the given reference 2.
std::string Postpaid48(const std::string& reference2) {
    // Uses the inquiry layout: product 1003010, the IDPEL in a 20-character identifier, bill
    // amount 450000 and fee 7500. The caller supplies the 32-character reference 2.
    return std::string("1003010") + "531100000015        " + "00" + "20240517" + "103045" +
           "SITI AMINAH                   " + "000000450000" + "000000007500" +
           "R1/1300VA                       " + reference2 + "0000000007";
}

TEST(PlnPostpaidDetailRecords, LinesOfABillOfThreeSheets) {
    // The sheets line reads "TTL LBR TAG" only when reference 2 splits on "|" into exactly four
    // pieces, the last being JPA. Three or five pieces, or JPB, give "JML TAG".
    const struct {
        const char* reference2;
        const char* sheetsLine;
    } cases[] = {
        {"R1|1300VA|3|JPA                 ", "TTL LBR TAG: 3 BULAN"},
        {"R1|1300VA|3                     ", "JML TAG    : 3 BULAN"},
        {"R1|1300VA|3|JPA|X               ", "JML TAG    : 3 BULAN"},  // not four pieces
        {"R1|1300VA|3|JPB                 ", "JML TAG    : 3 BULAN"},
    };
    for (const auto& c : cases) {
        // The total comes from the first argument, 457500, which is the 450000 bill plus the 7500
        // fee. The IDPEL is trimmed but the name keeps its padding, and the bill line shows 450000
        // as Rp.450.000.
        const PostpaidBillDetail bill =
            ReadBillDetail("457500", Postpaid48(c.reference2), "MAR24, APR24, MEI24");
        EXPECT_EQ(bill.number, "531100000015");
        EXPECT_EQ(bill.total, 457500);
        EXPECT_EQ(bill.fee, 7500);
        EXPECT_EQ(bill.lines, (std::vector<std::string>{
                                  "INFORMASI TAGIHAN LISTRIK", "", "",
                                  "IDPEL      : 531100000015",
                                  "NAMA       : SITI AMINAH                   ",
                                  c.sheetsLine, "BL/TH      : MAR24, APR24, MEI24",
                                  "RP TAG PLN : Rp.450.000"}))
            << c.reference2;
    }
}

TEST(PlnPostpaidDetailRecords, AnotherProductLeavesTheSheetsOpen) {
    std::string e48 = Postpaid48("R1|1300VA|3|JPA                 ");
    // With product code 100309 the sheet count is not filled in, leaving two spaces around the
    // missing number.
    e48.replace(0, 6, "100309");
    const PostpaidBillDetail bill = ReadBillDetail("457500", e48, "MEI24");
    EXPECT_EQ(bill.lines[5], "JML TAG    :  BULAN");
    // A short record: no crash, the columns past its end are empty.
    const PostpaidBillDetail cut = ReadBillDetail("x", "1003010", "");
    EXPECT_EQ(cut.number, "");
    EXPECT_EQ(cut.total, 0);
    EXPECT_EQ(cut.lines.size(), 8u);
}

}  // namespace
}  // namespace tago
