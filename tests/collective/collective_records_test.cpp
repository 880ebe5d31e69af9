// The collectives' widget-free pieces against texts worked out by hand from the documented
// layouts: member keys, endpoints by product, customer data, the printed bill list and the
// batch summary.
#include <gtest/gtest.h>

#include "collective/collective_records.h"

namespace tago {
namespace {

// Builds a run of n blanks so the expected lines can state their exact padding widths.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The cases show three key rules: a 14-character BPJS number loses its leading "000" to leave 11
// characters, and a shorter one is kept as typed; surrounding blanks are trimmed for BPJS and
// electricity; the multi-biller key is the typed text unchanged, zeros included.
TEST(CollectiveRecords, MemberKeys) {
    const struct {
        CollectiveKind kind;
        const char* typed;
        const char* key;
    } cases[] = {
        {CollectiveKind::Bpjs, "00012345678901", "12345678901"},
        {CollectiveKind::Bpjs, " 12345678901 ", "12345678901"},
        {CollectiveKind::Bpjs, "1234567", "1234567"},
        {CollectiveKind::Electricity, " 534400000001 ", "534400000001"},
        {CollectiveKind::MultiBiller, "00012345678901", "00012345678901"},
    };
    // The typed text is streamed on failure, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(MemberKey(c.kind, c.typed), c.key) << c.typed;
}

// Codes map to endpoint entries. Both "400011" and "499999" give 5, and a code outside the table,
// such as "600011", gives 0, as does an empty code.
TEST(CollectiveRecords, MultiBillerEndpointsByProduct) {
    const struct {
        const char* code;
        int entry;
    } cases[] = {{"400011", 5},  {"499999", 5},  {"212131", 29}, {"201111", 29},
                 {"520011", 4},  {"520021", 16}, {"520031", 25}, {"520061", 17},
                 {"212121", 22}, {"212111", 8},  {"204111", 9},  {"206121", 10},
                 {"540011", 23}, {"540021", 24}, {"600011", 0},  {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MultiBillerEntry(c.code), c.entry) << c.code;
}

TEST(CollectiveRecords, RequestPiecesAndReplyTexts) {
    // The customer is padded to 20 characters and the two-character code follows: 12 digits plus 8
    // blanks plus "00" makes 22 characters. A 24-digit customer is cut to its first 20.
    EXPECT_EQ(CollectiveCustomerData("534400000001", "00"), "534400000001        00");
    EXPECT_EQ(CollectiveCustomerData("123456789012345678901234", "01"), "1234567890123456789001");
    // The layout is "005", then the 6-character product, the 12-character collector ID and the
    // customer padded to 20 characters (8 blanks here), 41 characters in all. The second case
    // shows the product text is placed as given, without a check.
    EXPECT_EQ(RemovalData("100301", "QAL000001005", "534400000024"),
              "005100301QAL000001005534400000024        ");
    EXPECT_EQ(RemovalData("XXXXXX", "QAL000001006", "800100200399"),
              "005XXXXXXQAL000001006800100200399        ");
    // The first and the last month of the comma list are joined by a dash. A single month stands
    // for both ends.
    EXPECT_EQ(MonthSpan("MAR24,APR24,MEI24"), "MAR24-MEI24");
    EXPECT_EQ(MonthSpan("MEI24"), "MEI24-MEI24");
    // Name of a bill record: 25 (or 30) characters from position 44.
    const std::string record =
        "1003010534400000001        00"
        "20240517"
        "103045"
        "ARIF BUDIMAN" +
        Blanks(18) + "000000085000";
    // 6 + 1 + 12 + 8 + 2 + 8 + 6 = 43 characters come before the name, so it starts at position
    // 44. The 30-character name field is cut to 25 characters: 12 letters and 13 blanks.
    EXPECT_EQ(NameOfRecord(record, 25), "ARIF BUDIMAN" + Blanks(13));
    // The ID is the text before the first dash. The name is the second dash-separated field:
    // "BUDI" from "A1-BUDI-JAYA", the whole rest after a single dash, and empty when there is no
    // dash.
    EXPECT_EQ(CollectorIdOfEntry("A1-BUDI-JAYA"), "A1");
    EXPECT_EQ(CollectorNameOfEntry("A1-BUDI-JAYA"), "BUDI");
    EXPECT_EQ(CollectorNameOfEntry("QAL000001004-RUDI HARTONO"), "RUDI HARTONO");
    EXPECT_EQ(CollectorNameOfEntry("QAL000001004"), "");
}

BillListHead Head() {
    BillListHead head;
    head.version = " 1.2.3.4 ";
    head.idPP = "QAL000001";
    head.ppName = "TOKO MAJU JAYA";
    head.ppCity = "BANDUNG";
    head.userId = "admin";
    head.day = "17";
    head.month = 5;
    head.year = "2024";
    return head;
}

// Only "00" rows enter the priced table. Every other row goes to the unprocessed list with its
// name printed as given, inner blanks kept, and followed by 81 blanks. The total is 87.500 +
// 145.000 = 232.500, with dots grouping thousands, and 2 of the 4 rows count as successes.
TEST(CollectiveBillList, ElectricityLinesByHand) {
    BillListHead head = Head();
    head.collectorEntry = "QAL000001004-RUDI HARTONO";
    const std::vector<BillListRow> rows = {
        {"00", "534400000001", "ARIF BUDIMAN", "MEI24-MEI24", 85000, 2500, 87500},
        {"88", "534400000022", "TAGIHAN SUDAH LUNAS", "", 0, 0, 0},
        {"00", "534400000003", "CITRA DEWI", "APR24-MEI24", 140000, 5000, 145000},
        {"17", "534400000023", "  Transaksi Gagal  ", "", 0, 0, 0},
    };
    // The electricity table is 81 columns wide. The multi-biller one below is 89, because its ID
    // column is wider.
    const std::string dashes =
        "---------------------------------------------------------------------------------";
    const std::vector<std::string> expected = {
        "TAGIHAN ONLINE GATEWAY (TAGO V 1.2.3.4)",
        "",
        Blanks(34) + "DAFTAR PELANGGAN & TAGIHAN REKENING LISTRIK PLN" + Blanks(34),
        "KOLEKTOR          : QAL000001004-RUDI HARTONO",
        "TEMPAT PEMBAYARAN : QAL000001 / TOKO MAJU JAYA",
        "BULAN TAGIHAN     : Mei / 2024",
        dashes,
        "  NO  | ID PELANGGAN |             N A M A       |     BLTH    | TOTAL TAGIHAN   ",
        dashes,
        "    1 | 534400000001 | ARIF BUDIMAN              | MEI24-MEI24 |          87.500 ",
        "      |              |                           |             |                 ",
        "    2 | 534400000003 | CITRA DEWI                | APR24-MEI24 |         145.000 ",
        "      |              |                           |             |                 ",
        dashes,
        "                                                      TOTAL    |         232.500",
        dashes,
        "*DAFTAR TIDAK DAPAT DIPROSES ( SUDAH LUNAS / TAGIHAN BELUM TERSEDIA / DLL )",
        "    1 | 534400000022 | TAGIHAN SUDAH LUNAS" + Blanks(81),
        "    2 | 534400000023 |   Transaksi Gagal  " + Blanks(81),
        dashes,
        "=================================================================================",
        "TOTAL SUKSES :        2 DARI        4",
        "TOTAL GAGAL  :        2 DARI        4",
        Blanks(46) + "BANDUNG,17 Mei 2024",
        "     YANG MENERIMA                                         PETUGAS LOKET",
        "",
        "",
        "  (   .............  )                           (          admin          )",
    };
    EXPECT_EQ(BillListLines(CollectiveKind::Electricity, head, rows), expected);
}

// In all three kinds the title is centred in 115 columns: 34 + 47 + 34, 44 + 27 + 44 and 37 + 41 +
// 37. The multi-biller ID column holds 20 characters, its TOTAL line keeps a trailing blank, its
// unprocessed names are followed by 135 blanks and its signature block sits further right.
TEST(CollectiveBillList, MultiBillerAndBpjsLinesByHand) {
    BillListHead head = Head();
    head.collectorEntry = "QAL000001006-ANI RAHMAWATI";
    const std::string dashes89 = std::string(89, '-');
    const std::vector<std::string> mb =
        BillListLines(CollectiveKind::MultiBiller, head,
                      {{"00", "800100200300", "ASEP SUNANDAR", " MAR24-MEI24 ", 95000, 2500, 97500},
                       {"65", "800100200399", "BUKAN PELANGGAN", "", 0, 0, 0}});
    const std::vector<std::string> mbExpected = {
        "TAGIHAN ONLINE GATEWAY (TAGO V 1.2.3.4)",
        "",
        Blanks(44) + "DAFTAR PELANGGAN & TAGIHAN " + Blanks(44),
        "KOLEKTOR          : QAL000001006-ANI RAHMAWATI",
        "TEMPAT PEMBAYARAN : QAL000001 / TOKO MAJU JAYA",
        "BULAN TAGIHAN     : Mei / 2024",
        dashes89,
        "  NO  |     ID PELANGGAN     |             N A M A       |     BLTH    |  TOTAL TAGIHAN  ",
        dashes89,
        "    1 | 800100200300         | ASEP SUNANDAR             | MAR24-MEI24 |          97.500 ",
        "      |                      |                           |             |                 ",
        dashes89,
        "                                                              TOTAL    |          97.500 ",
        dashes89,
        "*DAFTAR TIDAK DAPAT DIPROSES ( SUDAH LUNAS / TAGIHAN BELUM TERSEDIA / DLL )",
        "    1 | 800100200399 | BUKAN PELANGGAN" + Blanks(135),
        dashes89,
        std::string(89, '='),
        "TOTAL SUKSES :        1 DARI        2",
        "TOTAL GAGAL  :        1 DARI        2",
        Blanks(54) + "BANDUNG,17 Mei 2024",
        "       YANG MENERIMA                                          PETUGAS LOKET",
        "",
        "",
        "    (   .............  )                               (          admin          )",
    };
    EXPECT_EQ(mb, mbExpected);

    const std::vector<std::string> bpjs =
        BillListLines(CollectiveKind::Bpjs, head,
                      {{"00", "12345678901", "HANA PERTIWI", " 01 BULAN  ", 150000, 2500, 152500}});
    // In the BPJS list the single row is followed directly by the dashes, without the blank
    // separator row the other kinds print. That is why 23 lines come out and the dashes sit at
    // index 10.
    ASSERT_EQ(bpjs.size(), 23u);
    EXPECT_EQ(bpjs[2], Blanks(37) + "DAFTAR PELANGGAN & TAGIHAN BPJS KESEHATAN" + Blanks(37));
    EXPECT_EQ(bpjs[7],
              "  NO  | ID PELANGGAN |             N A M A       |   PERIODE   | TOTAL TAGIHAN   ");
    EXPECT_EQ(bpjs[9],
              "    1 | 12345678901  | HANA PERTIWI              |  01 BULAN   |         152.500 ");
    EXPECT_EQ(bpjs[10], std::string(81, '-'));
    EXPECT_EQ(bpjs[11],
              "                                                      TOTAL    |         152.500");
}

// The counts are right-aligned before "Lbr" and the amounts are grouped by dots. The TOTAL line is
// the sum of both lines: 9 + 1 = 10 sheets and 871.500 + 100.000 = 971.500.
TEST(CollectiveBatch, SummaryLinesByHand) {
    const std::vector<std::string> expected = {
        "===========================",
        "** STATUS CETAK KOLEKTIF **",
        "===========================",
        "",
        "CETAK SUKSES :      9 Lbr      Rp.      871.500,-",
        "CETAK GAGAL  :      1 Lbr      Rp.      100.000,-",
        "              ------------------------------------ +",
        "TOTAL        :     10 Lbr      Rp.      971.500,-",
    };
    EXPECT_EQ(BatchSummaryLines(9, 871500, 1, 100000), expected);
    // With all zeros the TOTAL line still prints, with "0" in both columns.
    EXPECT_EQ(BatchSummaryLines(0, 0, 0, 0)[7],
              "TOTAL        :      0 Lbr      Rp.            0,-");
}

}  // namespace
}  // namespace tago
