// The water and telecom records against texts laid out by hand: the inquiry data, the utility
// order, pages, fee shares, the months of a reply, the group payment record, the quoted periods
// of the pilot points, and the telecom product table.
#include <gtest/gtest.h>

#include "products/water_telecom_records.h"

namespace tago {
namespace {

// The inquiry reply record of customer 1001000002 of utility 400011, column by column: product
// code, language, identifier (20), buy flag, pay kind, date, time, name (30), amount (12), fee
// (12), reference 1 (32), reference 2 (32), record id (10).
std::string WaterRecord(const std::string& amount, const std::string& fee, const std::string& ref1,
                        const std::string& ref2) {
    // The columns add up to 171 characters: 6+1+20+1+1+8+6+30+12+12+32+32+10. So the identifier
    // occupies characters 8 to 27, and the amount and fee occupy characters 74 to 97.
    return std::string("400011") + "0" + "1001000002          " + "0" + "0" + "20240517" +
           "103045" + "IMAS MASITOH                  " + amount + fee + ref1 + ref2 +
           "0000000007";
}
// A blank 32-character reference column.
const std::string kBlank32(32, ' ');

TEST(WaterTelecomRecords, InquiryDataPadsTheNumberAndEndsInTwoZeros) {
    // The number is blank-padded to 20 and then followed by "00": ten digits plus ten blanks, or
    // twelve digits plus eight blanks.
    EXPECT_EQ(BillInquiryData("1001000002"), "1001000002          00");
    EXPECT_EQ(BillInquiryData("081110002222"), "081110002222        00");
}

TEST(WaterTelecomRecords, UtilitiesOfCitiesComeFirstEachPartSorted) {
    // Expected order: the "KOTA" utilities first, sorted by name, then the others, also sorted:
    // "AIR MINUM TIRTA" before "PDAM KAB BOGOR". Both entries with the same name are kept.
    const std::vector<PdamUtility> order = OrderPdamUtilities(
        {"PDAM KAB BOGOR|400021", "PDAM KOTA SURABAYA|400031", "PDAM KOTA BANDUNG|400011",
         "AIR MINUM TIRTA|400051", "PDAM KOTA BANDUNG|400099"});
    ASSERT_EQ(order.size(), 5u);
    const char* expected[][2] = {{"PDAM KOTA BANDUNG", "400011"},
                                 {"PDAM KOTA BANDUNG", "400099"},
                                 {"PDAM KOTA SURABAYA", "400031"},
                                 {"AIR MINUM TIRTA", "400051"},
                                 {"PDAM KAB BOGOR", "400021"}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].name, expected[i][0]) << i;
        EXPECT_EQ(order[i].code, expected[i][1]) << i;
    }
    // A name listed twice answers with its first code; only an exact name has one.
    EXPECT_EQ(PdamCodeOf(order, "PDAM KOTA BANDUNG"), "400011");
    // The lookup matches whole names only and is case-sensitive, so a prefix or a lower-case name
    // yields an empty code.
    EXPECT_EQ(PdamCodeOf(order, "PDAM KOTA"), "");
    EXPECT_EQ(PdamCodeOf(order, "pdam kab bogor"), "");
}

TEST(WaterTelecomRecords, PagesAreSixDigits) {
    // The first three digits give the page and the last three give the count: "001003" reads as
    // page 1 of 3.
    const auto page = ReadPdamPage("001003");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->page, 1);
    EXPECT_EQ(page->count, 3);
    // Any text that is not exactly six digits is rejected, including one with a leading blank.
    for (const char* bad : {"", "00103", "0010030", "0a1003", " 01003"})
        EXPECT_FALSE(ReadPdamPage(bad).has_value()) << bad;
}

TEST(WaterTelecomRecords, FeeSharesAreWholeRupiahAndAddUpToTheFee) {
    // Each share is the fee divided by the count, rounded down, and the last share takes the
    // remainder. For 2500 over 3: 833, 833, then 833+1 = 834.
    EXPECT_EQ(FeeShares(2500, 3), (std::vector<Money>{833, 833, 834}));
    EXPECT_EQ(FeeShares(3000, 2), (std::vector<Money>{1500, 1500}));
    EXPECT_EQ(FeeShares(1, 3), (std::vector<Money>{0, 0, 1}));
    EXPECT_EQ(FeeShares(2500, 1), (std::vector<Money>{2500}));
    // A count of zero gives no shares at all.
    EXPECT_TRUE(FeeShares(2500, 0).empty());
}

TEST(WaterTelecomRecords, ReplyOfThreeMonthsWithPenalties) {
    // 76.000 + 5.000, 81.500 + 5.000, 79.000 + 0 = 246.500; with the fee 2.500: 249.000.
    const std::string record =
        WaterRecord("000000246500", "000000002500",
                    "202403,202404,202405            ", kBlank32);
    // This length check guards the hand-built layout before anything is read from it.
    ASSERT_EQ(record.size(), 171u);
    // Element 62 lists one "bill|penalty" piece per month, separated by '#'. Their sum plus the
    // fee must equal element 4: 246500 + 2500 = 249000.
    const auto bill = ReadPdamBill("249000", record, "76000|5000#81500|5000#79000|0");
    ASSERT_TRUE(bill.has_value());
    EXPECT_EQ(bill->number, "1001000002");
    EXPECT_EQ(bill->name, "IMAS MASITOH                  ");
    EXPECT_EQ(bill->adminFee, 2500);
    EXPECT_EQ(bill->total, 249000);
    ASSERT_EQ(bill->months.size(), 3u);
    const struct {
        const char* period;
        Money bill, penalty, fee;
    } expected[] = {{"202403", 76000, 5000, 833},
                    {"202404", 81500, 5000, 833},
                    {"202405", 79000, 0, 834}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(bill->months[k].period, expected[k].period);
        EXPECT_EQ(bill->months[k].bill, expected[k].bill);
        EXPECT_EQ(bill->months[k].penalty, expected[k].penalty);
        EXPECT_EQ(bill->months[k].fee, expected[k].fee);
    }
    // A month's total is its bill, penalty and fee share: 76000 + 5000 + 833 = 81833.
    EXPECT_EQ(bill->months[0].Total(), 81833);
}

TEST(WaterTelecomRecords, PeriodsRunOnIntoTheSecondReference) {
    const std::string amounts = "76000|0#1|0#2|0#3|0#4|0";
    const struct {
        const char* ref1;
        const char* ref2;
    } cases[] = {
        {"202401,202402,202403,202404,    ", "202405                          "},
        {"202401,202402,202403,202404,    ", ",202405,                        "},
        // The first column full, its last period cut after "2024": the rest opens the second.
        {"202401,202402,202403,202404,2024", "05                              "},
    };
    for (const auto& c : cases) {
        // The five bills add up as 76000+1+2+3+4 = 76010 with no fee, so each case is judged only
        // on how its periods are read across the two references.
        const auto bill =
            ReadPdamBill("76010", WaterRecord("000000076010", "000000000000", c.ref1, c.ref2),
                         amounts);
        ASSERT_TRUE(bill.has_value()) << c.ref1 << "/" << c.ref2;
        ASSERT_EQ(bill->months.size(), 5u);
        EXPECT_EQ(bill->months[3].period, "202404");
        EXPECT_EQ(bill->months[4].period, "202405");
    }
}

TEST(WaterTelecomRecords, RepliesThatDoNotAddUpAreNotListed) {
    const std::string ref1 = "202403,202404                   ";
    const std::string good = WaterRecord("000000162500", "000000002500", ref1, kBlank32);
    // The good case checks out: 76000+5000+81500+0 = 162500, and with the 2500 fee that makes
    // 165000.
    ASSERT_TRUE(ReadPdamBill("165000", good, "76000|5000#81500|0").has_value());
    const struct {
        const char* why;
        std::string e4;
        std::string e48;
        std::string e62;
    } cases[] = {
        {"element 4 one rupiah more", "165001", good, "76000|5000#81500|0"},
        {"element 4 not digits", "16500O", good, "76000|5000#81500|0"},
        {"three months, two periods", "165000", good, "76000|5000#40000|0#41500|0"},
        {"one month, two periods", "165000", good, "162500|0"},
        {"a bill that is not digits", "165000", good, "76000|5000#81.500|0"},
        {"three pieces in a month", "165000", good, "76000|5000|1#81500|0"},
        {"a record one character short", "165000", good.substr(0, 170), "76000|5000#81500|0"},
        {"no customer", "165000",
         std::string("4000110") + std::string(20, ' ') + good.substr(27), "76000|5000#81500|0"},
        {"no months", "2500", good, ""},
        // The columns are one text: the first's padding does not part two periods.
        {"a period cut at the first column's padding", "76010",
         WaterRecord("000000076010", "000000000000", "202401,202402,202403,202404     ",
                     "202405                          "),
         "76000|0#1|0#2|0#3|0#4|0"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadPdamBill(c.e4, c.e48, c.e62).has_value()) << c.why;
}

TEST(WaterTelecomRecords, GroupRecordCarriesTheGroupSumsAtPositions74To97) {
    // The first page's record of a customer paid over two pages: its own page sums replaced by
    // those of the whole group.
    const std::string first =
        WaterRecord("000000150500", "000000003000", "202311,202312                   ", kBlank32);
    // Only the amount and fee columns change, to the group's 421500 and 9000; every other
    // character of the record is carried over as it stands.
    EXPECT_EQ(PdamGroupRecord(first, 421500, 9000),
              std::string("4000110") + "1001000002          " + "00" + "20240517103045" +
                  "IMAS MASITOH                  " + "000000421500" + "000000009000" +
                  "202311,202312                   " + kBlank32 + "0000000007");
    // A record one character short or one too long yields an empty text.
    EXPECT_EQ(PdamGroupRecord(first.substr(0, 170), 421500, 9000), "");
    EXPECT_EQ(PdamGroupRecord(first + " ", 421500, 9000), "");
}

TEST(WaterTelecomRecords, PilotPeriodsAreQuotedOneByOne) {
    // An opening quote, then a comma and the quoted period for each period: {"P1","P2"} gives
    // `","P1","P2"`, and an empty list gives only `"`.
    EXPECT_EQ(PilotPeriodsText({"P1", "P2"}), "\",\"P1\",\"P2\"");
    EXPECT_EQ(PilotPeriodsText({"202405"}), "\",\"202405\"");
    EXPECT_EQ(PilotPeriodsText({}), "\"");
}

TEST(WaterTelecomRecords, PilotPointsAreWholeIds) {
    EXPECT_TRUE(IsPilotPoint("QAL0001", "QAL0001"));
    // The ids are separated by commas, blanks around each id are ignored, and case does not
    // matter.
    EXPECT_TRUE(IsPilotPoint("QAL0009, QAL0002 ,QAL0001", "qal0002"));
    // Only whole ids match: "QAL00011" does not contain a match for "QAL0001".
    EXPECT_FALSE(IsPilotPoint("QAL00011,QAL0002", "QAL0001"));
    EXPECT_FALSE(IsPilotPoint("QAL0001", "QAL000"));
    EXPECT_FALSE(IsPilotPoint("", "QAL0001"));
    EXPECT_FALSE(IsPilotPoint("QAL0001,", ""));
}

TEST(WaterTelecomRecords, OnlyTheNewestMonthOfAGroupMayGo) {
    const std::vector<int> groups{0, 0, 0, 1, 2, 2};
    // A row is the newest when the next row has another group or there is no next row: groups
    // {0,0,0,1,2,2} mark rows 2, 3 and 5.
    const bool expected[] = {false, false, true, true, false, true};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(IsNewestOfGroup(groups, row), expected[row]) << row;
    // Rows past either end, and an empty list, are never the newest.
    EXPECT_FALSE(IsNewestOfGroup(groups, 6));
    EXPECT_FALSE(IsNewestOfGroup(groups, -1));
    EXPECT_FALSE(IsNewestOfGroup({}, 0));
}

TEST(WaterTelecomRecords, TelecomProductsAndTheirEndpoints) {
    const struct {
        const char* code;
        int entry;
    } table[] = {{"520011", 4},  {"520021", 16}, {"550041", 30}, {"560031", 29},
                 {"560061", 29}, {"550071", 24}, {"550081", 24}, {"102111", 0},
                 {"", 0}};
    for (const auto& row : table)
        EXPECT_EQ(TelecomEndpointEntry(row.code), row.entry) << row.code;

    const std::vector<std::string> entries =
        TelecomProductEntries({"TELKOMSEL HALO|520021", "TELKOM PSTN / SPEEDY|520011"});
    ASSERT_EQ(entries.size(), 2u);
    // Each entry is the name, 150 blanks and the code, in the order given.
    EXPECT_EQ(entries[0], "TELKOMSEL HALO" + std::string(150, ' ') + "520021");
    EXPECT_EQ(entries[1], "TELKOM PSTN / SPEEDY" + std::string(150, ' ') + "520011");
}

TEST(WaterTelecomRecords, TelecomBillOfOneReply) {
    const std::string record = std::string("520021") + "0" + "081110002222        " + "00" +
                               "20240517103045" + "RUDI HARTONO                  " +
                               "000000156000" + "000000002500" +
                               "2                               " + kBlank32 + "0000000003";
    // The total comes from element 4 and the fee from the record, so the bill is 158500 − 2500 =
    // 156000.
    const auto bill = ReadTelecomBill("158500", record);
    ASSERT_TRUE(bill.has_value());
    EXPECT_EQ(bill->number, "081110002222");
    EXPECT_EQ(bill->name, "RUDI HARTONO                  ");
    EXPECT_EQ(bill->sheets, "2");
    EXPECT_EQ(bill->total, 158500);
    EXPECT_EQ(bill->fee, 2500);
    EXPECT_EQ(bill->Bill(), 156000);
    // An empty total and a record cut short are rejected just like a fee above the total.
    EXPECT_FALSE(ReadTelecomBill("2000", record).has_value());  // fee above the total
    EXPECT_FALSE(ReadTelecomBill("", record).has_value());
    EXPECT_FALSE(ReadTelecomBill("158500", record.substr(0, 20)).has_value());
}

}  // namespace
}  // namespace tago
