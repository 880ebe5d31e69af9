// The payment report's requests and report texts, worked out by hand from the report layouts.
#include <gtest/gtest.h>

#include "console/lap_multibiller_records.h"
#include "core/activity_log.h"

namespace tago {
namespace {

// Spells out runs of padding in the expected lines, e.g. B(12) is twelve blanks.
std::string B(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// Fills every header field, with "SEMUA" for operator, counter and product; date is today written
// as yyyy-MM-dd.
ReportSubject Subject(QDate today) {
    ReportSubject s;
    s.date = today.toString("yyyy-MM-dd").toStdString();
    s.idPP = "QAL0001";
    s.ppName = "TOKO MAJU JAYA";
    s.ppCity = "BANDUNG";
    s.regionName = "BANDUNG";
    s.operatorName = "SEMUA";
    s.counter = "SEMUA";
    s.product = "SEMUA";
    s.today = today;
    return s;
}

// Request data is a three-digit kind followed by fields. For "003" these are date, date, "0",
// counter, the product up to its first blank and the operator, all joined by "|". "SEMUA" passes
// through whole.
TEST(PaymentReportRecords, RequestData) {
    EXPECT_EQ(ChoiceListsRequestData(), "001");
    EXPECT_EQ(DailyPaymentsRequestData("2024-05-17", "0", "T0000001", "100301 PLN POSTPAID",
                                       "kasir1"),
              "0032024-05-17|2024-05-17|0|T0000001|100301|kasir1");
    EXPECT_EQ(DailyPaymentsRequestData("2024-05-17", "0", "SEMUA", "SEMUA", "SEMUA"),
              "0032024-05-17|2024-05-17|0|SEMUA|SEMUA|SEMUA");
    EXPECT_EQ(MonthRecapRequestData("2024-05-17"), "0072024-05-17");
}

TEST(PaymentReportRecords, ChoiceListsKindsAndDates) {
    using V = std::vector<std::string>;
    // Sections are split by "#" and entries by "|", and each list gets a leading "SEMUA". With no
    // counters section the counters are "SEMUA" and "1"; an empty string leaves each list with
    // just "SEMUA".
    ReportChoices c = ParseChoiceLists("kasir1|kasir2|#100301 PLN|400011 PDAM|#T1|T2|");
    EXPECT_EQ(c.operators, (V{"SEMUA", "kasir1", "kasir2"}));
    EXPECT_EQ(c.products, (V{"SEMUA", "100301 PLN", "400011 PDAM"}));
    EXPECT_EQ(c.counters, (V{"SEMUA", "T1", "T2"}));
    c = ParseChoiceLists("kasir1|#100301 PLN|");  // no counters section
    EXPECT_EQ(c.counters, (V{"SEMUA", "1"}));
    c = ParseChoiceLists("");
    EXPECT_EQ(c.operators, V{"SEMUA"});
    EXPECT_EQ(c.counters, V{"SEMUA"});

    const V both = {"DAFTAR PELUNASAN", "REKAP BULANAN"};
    const struct {
        const char* option;
        V offered;
        int selected;
    } kinds[] = {{"0", {"DAFTAR PELUNASAN"}, 0}, {"1", {"REKAP BULANAN"}, 0}, {"2", both, 1},
                 {"15", both, 1},                {"", both, 0},                {"x", both, 0}};
    for (const auto& k : kinds) {
        const ReportKinds got = ReportKindsFor(k.option);
        EXPECT_EQ(got.offered, k.offered) << k.option;
        EXPECT_EQ(got.selected, k.selected) << k.option;
    }

    // From 2024-01-15 the limit is 2023-11-01 and from 2024-02-29 it is 2023-12-01, the first of
    // the month two months back. On 2024-05-17 there is no limit. EarliestSecondDate gives
    // 2023-11-01 from 2024-02-29 and nothing from 2024-03-01.
    EXPECT_EQ(EarliestSettlementDate(QDate(2024, 1, 15)), QDate(2023, 11, 1));
    EXPECT_EQ(EarliestSettlementDate(QDate(2024, 2, 29)), QDate(2023, 12, 1));
    EXPECT_FALSE(EarliestSettlementDate(QDate(2024, 5, 17)));
    EXPECT_EQ(EarliestSecondDate(QDate(2024, 2, 29)), QDate(2023, 11, 1));
    EXPECT_FALSE(EarliestSecondDate(QDate(2024, 3, 1)));
}

TEST(PaymentReportRecords, DecimalAmounts) {
    // Amounts are scaled by kAmountUnit. "2500.5" gives 25005000, four decimal places, and
    // "0.00005" rounds up to 1.
    EXPECT_EQ(ParseReportAmount("2500"), 2500 * kAmountUnit);
    EXPECT_EQ(ParseReportAmount("2500.00"), 2500 * kAmountUnit);
    EXPECT_EQ(ParseReportAmount("2500.5"), 25005000);
    EXPECT_EQ(ParseReportAmount("-100"), -100 * kAmountUnit);
    EXPECT_EQ(ParseReportAmount("0.00005"), 1);  // past four decimals: rounded
    for (const char* bad : {"", "12a", "1.2.3", ".", "1.", "- 1", "1e3"})
        EXPECT_FALSE(ParseReportAmount(bad)) << bad;
    // Rounds to whole units and groups thousands with ".". 25005000 is 2500.5 and becomes "2.501",
    // while 25004999 becomes "2.500".
    EXPECT_EQ(ReportMoneyText(25005000), "2.501");
    EXPECT_EQ(ReportMoneyText(25004999), "2.500");
    EXPECT_EQ(ReportMoneyText(-2500 * kAmountUnit), "-2.500");
    EXPECT_EQ(ReportMoneyText(0), "0");
}

// The first money column is total minus fee: 155000 - 2500 = 152.500 and 90000 - 5000 = 85.000.
// The total row sums the sheets 1 + 2 = 3, and the amounts 152.500 + 85.000 = 237.500, fees 7.500,
// totals 245.000.
TEST(PaymentReportRecords, DailyListByHand) {
    const BuiltReport r = BuildDailyReport(
        Subject(QDate(2024, 5, 17)),
        "100301|PLN POSTPAID|531100000001|AGUS SETIAWAN|1|2500.00|155000.00|kasir1#"
        "400011|PDAM KOTA BANDUNG|7001234567|HENDRA WIJAYA|2|5000|90000|kasir2#");
    ASSERT_TRUE(r.ok) << r.problem;
    const std::string dashes(158, '-');
    const std::vector<std::string> expected = {
        ReportHeader("", "DAFTAR PELUNASAN HARIAN", "", "", "BANDUNG"),
        "TGL PELUNASAN      : 2024-05-17",
        "TEMPAT PEMBAYARAN  : QAL0001 / TOKO MAJU JAYA",
        "PETUGAS            : SEMUA",
        "LOKET              : SEMUA",
        "PRODUK             : SEMUA",
        "",
        dashes,
        " NO  | KODE |" + B(5) + "NAMA PRODUK" + B(4) + "|" + B(4) + "ID PELANGGAN" + B(4) + "|" +
            B(10) + "NAMA" + B(11) + "|   LBR  | TGLLUNAS |    TAGIHAN    | ADMIN FEE|     TOTAL" +
            B(5) + "|    PETUGAS    ",
        dashes,
        "    1 100301 PLN POSTPAID" + B(8) + " 531100000001" + B(8) + " AGUS SETIAWAN" + B(12) +
            " " + B(7) + "1 2024-05-17 " + B(8) + "152.500 " + B(5) + "2.500 " + B(8) +
            "155.000 kasir1" + B(9),
        "    2 400011 PDAM KOTA BANDUNG" + B(3) + " 7001234567" + B(10) + " HENDRA WIJAYA" +
            B(12) + " " + B(7) + "2 2024-05-17 " + B(9) + "85.000 " + B(5) + "5.000 " + B(9) +
            "90.000 kasir2" + B(9),
        dashes,
        B(5) + " " + B(6) + " " + B(20) + " T O T A L" + B(11) + " " + B(25) + " " + B(7) + "3 " +
            B(10) + " " + B(8) + "237.500 " + B(5) + "7.500 " + B(8) + "245.000",
        dashes,
        "",
        B(69) + B(24) + "BANDUNG, 17 Mei 2024" + B(25),
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(r.lines, expected);
}

// On 2024-06-29, only day 30 is filled with a zero row after the two file rows. Totals are 3 + 2 =
// 5 sheets, 300.000 + 100.000 = 400.000, and fees 7.500 + 5.000 = 12.500.
TEST(PaymentReportRecords, MonthRecapOnThe29thOfAThirtyDayMonth) {
    const BuiltReport r = BuildMonthRecap(
        Subject(QDate(2024, 6, 29)),
        "01-06-2024|3|7500.00|307500.00#02-06-2024|2|5000|105000#\n");
    ASSERT_TRUE(r.ok) << r.problem;
    const std::string S = "   ";  // cells are joined by three blanks
    const std::vector<std::string> expected = {
        ReportHeader("", "REKAP PELUNASAN HARIAN", "", "", "BANDUNG"),
        "BULAN              : Juni 2024",
        "TEMPAT PEMBAYARAN  : QAL0001 / TOKO MAJU JAYA",
        "",
        std::string(87, '-'),
        " NO  |     TANGGAL    | LEMBAR |     TAGIHAN     |    ADMIN FEE    |       TOTAL" + B(6),
        std::string(87, '-'),
        "   1" + S + "  01-06-2024  " + S + B(5) + "3" + S + B(8) + "300.000" + S + B(10) +
            "7.500" + S + B(10) + "307.500",
        "   2" + S + "  02-06-2024  " + S + B(5) + "2" + S + B(8) + "100.000" + S + B(10) +
            "5.000" + S + B(10) + "105.000",
        "  30" + S + "  30-06-2024  " + S + B(5) + "0" + S + B(14) + "0" + S + B(14) + "0" + S +
            B(16) + "0",
        std::string(87, '='),
        B(4) + S + "   T O T A L  " + S + B(5) + "5" + S + B(8) + "400.000" + S + B(9) + "12.500" +
            S + B(10) + "412.500",
        std::string(87, '-'),
        "", "", "", "", "", "",
        "",
        B(33) + B(7) + "BANDUNG, 29 Juni 2024" + B(6),
        "", "", "", "",
    };
    EXPECT_EQ(r.lines, expected);
}

// An empty daily file goes straight from the column dashes to the total row. The recap on a
// month's last day has no filler rows, so the "=" rule follows the column header directly.
TEST(PaymentReportRecords, EmptyFilesAndFieldsThatAreNoNumber) {
    const ReportSubject s = Subject(QDate(2024, 5, 31));
    const BuiltReport empty = BuildDailyReport(s, "");
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.lines[10], std::string(158, '-'));  // straight to the totals
    EXPECT_NE(empty.lines[11].find("T O T A L"), std::string::npos);
    const BuiltReport recap = BuildMonthRecap(s, "");  // the last day: no filler rows
    ASSERT_TRUE(recap.ok);
    EXPECT_EQ(recap.lines[7], std::string(87, '='));

    const struct {
        bool daily;
        const char* file;
        const char* problem;
    } bad[] = {
        {true, "100301|PLN|1|A|x|2500|3000|k#",
         "DATA LAPORAN TIDAK DAPAT DIBACA:\rLEMBAR PADA BARIS 1 BUKAN ANGKA (\"x\")."},
        {true, "100301|PLN|1|A|1|2500|3000|k#100301|PLN|2|B|1|2500#",
         "DATA LAPORAN TIDAK DAPAT DIBACA:\rTOTAL PADA BARIS 2 BUKAN ANGKA (\"\")."},
        {false, "01-05-2024|1|2.500,00|3000#\n",
         "DATA LAPORAN TIDAK DAPAT DIBACA:\rADMIN FEE PADA BARIS 1 BUKAN ANGKA (\"2.500,00\")."},
    };
    // Each problem names the field, the record number counted from 1 and the offending text in
    // quotes. A record one field short reports TOTAL as empty, and a comma decimal fails the
    // recap's ADMIN FEE parse.
    for (const auto& b : bad) {
        const BuiltReport r = b.daily ? BuildDailyReport(s, b.file) : BuildMonthRecap(s, b.file);
        EXPECT_FALSE(r.ok) << b.file;
        EXPECT_EQ(r.problem, b.problem);
    }
}

}  // namespace
}  // namespace tago
