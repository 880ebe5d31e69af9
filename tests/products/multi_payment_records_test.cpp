// The multi-payment records against texts worked out by hand from the layouts: the payment body
// of a group, the parts of element 120, each product's service entry, the three row layouts, and
// the escaped row hint and summary.
#include <gtest/gtest.h>

#include <string>

#include "products/multi_payment_records.h"

namespace tago {
namespace {

// A 171-character record of one identifier, column by column.
std::string Record(const std::string& code, const std::string& language, const std::string& id,
                   const std::string& flags, const std::string& name, const std::string& amount,
                   const std::string& fee, const std::string& ref1, const std::string& ref2) {
    // The result is 171 characters only when each argument has its layout width: 6 code, 1
    // language, 20 identifier, 2 flags, 30 name, 12 amount, 12 fee and 32 for each reference,
    // around the fixed date, time and ten closing digits.
    return code + language + id + flags + "20240517" + "103045" + name + amount + fee + ref1 +
           ref2 + "0000000001";
}

// Blank-padded by hand: "541100000001" + 8 blanks is 20.
const std::string kId = "541100000001        ";
// Thirty characters, blanks kept: the electricity row returns the name with its padding, so
// comparing against this constant checks that nothing is trimmed.
const std::string kName = "DEDI MULYADI                  ";  // 30
// Fills a 32-character reference field that the layout leaves unused.
const std::string kBlank32 = "                                ";

// Element 18 "6012" becomes "0001" and the type 0210 becomes 0200, while the bitmap and every
// other element pass through unchanged; the bitmap digits 3, 4, 2 and 1 at positions 1, 5, 10 and
// 12 give bits 3 and 4, 18, 39 and 48.
TEST(MultiPaymentRecords, GroupBodyIsTheStoredReplyWithElement18AsA0200) {
    // MTI, bitmap of 3, 4, 18, 39, 48 (0011 0000 0000 0000 0100 ... bit 39, bit 48), elements.
    const std::string stored = std::string("0210") + "3000400002010000" + "380000" +
                               "000000150001" + "6012" + "00" + "011" + "400011 DATA";
    // Element 4 "000000150001" comes back unchanged, so the amount paid for the group is the one
    // the stored reply carried.
    EXPECT_EQ(MultiPaymentBody(stored), std::string("0200") + "3000400002010000" + "380000" +
                                            "000000150001" + "0001" + "00" + "011" + "400011 DATA");
    // A reply without element 18 gets it: bit 18 joins the bitmap.
    const std::string without = std::string("0210") + "2000000000000000" + "380000";
    // With only bit 3 set, the fifth bitmap digit turns from 0 to 4 to mark bit 18, and "0001"
    // follows element 3 because the elements stay in bit order.
    EXPECT_EQ(MultiPaymentBody(without),
              std::string("0200") + "2000400000000000" + "380000" + "0001");
    // An empty stored reply gives an empty body rather than a message with only element 18.
    EXPECT_EQ(MultiPaymentBody(""), "");
}

// Element 120 is read as nine characters: a three-digit part, three characters that are not
// checked ("XYZ" passes), then a three-digit count, so "003000003" is part 3 of 3; eight or ten
// characters, a letter in the part, or an empty value give no parts.
TEST(MultiPaymentRecords, PartsOfElement120) {
    const struct {
        const char* e120;
        bool read;
        int part;
        int count;
    } cases[] = {
        {"001000003", true, 1, 3}, {"003000003", true, 3, 3},   {"001XYZ002", true, 1, 2},
        {"00100003", false, 0, 0}, {"0010000030", false, 0, 0}, {"A01000003", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parts = ReadBillParts(c.e120);
        // ASSERT stops this case when the read result differs, so the part and count below are
        // checked only on values that were read.
        ASSERT_EQ(parts.has_value(), c.read) << c.e120;
        if (!parts) continue;
        EXPECT_EQ(parts->part, c.part) << c.e120;
        EXPECT_EQ(parts->count, c.count) << c.e120;
    }
}

// Each product code maps to its own service entry number; 400011 and 412345 both give 5, and
// 510011, 209111 and 600011 give 0.
TEST(MultiPaymentRecords, EachProductsServiceEntry) {
    const struct {
        const char* code;
        int entry;
    } cases[] = {{"100301", 1},  {"100311", 3},  {"204111", 9},  {"212111", 8},  {"520091", 10},
                 {"208041", 22}, {"560051", 29}, {"104111", 4},  {"520021", 16}, {"520031", 25},
                 {"520061", 17}, {"560041", 23}, {"540021", 24}, {"550041", 30}, {"550051", 28},
                 {"400011", 5},  {"412345", 5},  {"510011", 0},  {"209111", 0},  {"600011", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MultiPaymentEndpointEntry(c.code), c.entry) << c.code;
}

TEST(MultiPaymentRecords, ProductLinesAndNumbers) {
    // In each case shown, the number of entries equals the number of '1' characters in the flag
    // text: "10100" gives two, "00100" one.
    EXPECT_EQ(PlnProductEntries("10100").size(), 2u);
    ASSERT_EQ(PlnProductEntries("00100").size(), 1u);
    EXPECT_EQ(CaptionOfEntry(PlnProductEntries("00100")[0]), "PLN NON TAGLIST");
    EXPECT_TRUE(PlnProductEntries("").empty());
    // A line is kept only with the full "caption|code|..." shape: "BROKEN" and "X|12" are dropped,
    // and the kept entry ends with its six-digit code.
    const auto lines = CatalogueProductEntries({"INDIHOME|510011|TELKOM", "BROKEN", "X|12"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(CaptionOfEntry(lines[0]), "INDIHOME");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), "510011");
    // The number is blank-padded to 20, here ten digits plus ten blanks, and then "MP" follows.
    EXPECT_EQ(MultiPaymentInquiryData("1221000001"), "1221000001          MP");
    EXPECT_TRUE(DigitsOnlyProduct("100301"));
    EXPECT_FALSE(DigitsOnlyProduct("510011"));
    // Dashes, blanks and the dot are dropped, leaving only the twelve digits.
    EXPECT_EQ(DigitsOf("5411-0000 0001."), "541100000001");
}

TEST(MultiPaymentRecords, ElectricityRow) {
    const std::string e48 =
        Record("100301", "0", kId, "00", kName, "000000150000", "000000002500",
               "MULTIPAYMENT                    ", "REF1|541100000001|1             ");
    // The last argument is the period for the electricity layout; element 4 "152500" must equal
    // the bill 150000 plus the fee 2500 shown as the total.
    const auto rows =
        ReadMultiPaymentRows(RowLayout::Electricity, "100301", "152500", e48, "202601");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    const MultiPaymentRow& r = rows->front();
    EXPECT_EQ(r.customer, "541100000001");
    EXPECT_EQ(r.name, kName);
    EXPECT_EQ(r.sheets, "1");
    EXPECT_EQ(r.period, "202601");
    EXPECT_EQ(r.bill, 150000);
    EXPECT_EQ(r.fee, 2500);
    EXPECT_EQ(r.total, 152500);
    EXPECT_EQ(r.productCode, "100301");
    // A fee above element 4, or element 4 not a number: not listed.
    EXPECT_FALSE(ReadMultiPaymentRows(RowLayout::Electricity, "100301", "2000", e48, "X"));
    EXPECT_FALSE(ReadMultiPaymentRows(RowLayout::Electricity, "100301", "15x", e48, "X"));
}

// The fee 2501 is split over the two months in whole rupiah as 1250 and 1251, the leftover rupiah
// going to the last month. The bills 75000 and 72500 are the sums of each "#"-separated month's
// two parts (70000+5000 and 72500+0), and 75000+72500+2501 equals element 4, 150001.
TEST(MultiPaymentRecords, WaterMonthsShareTheFeeInWholeRupiah) {
    const std::string e48 =
        Record("400011", "0", "4011000001          ", "00", "AGUS SALIM                    ",
               "000000147500", "000000002501", "202602,202603                   ", kBlank32);
    const auto rows =
        ReadMultiPaymentRows(RowLayout::Water, "400011", "150001", e48, "70000|5000#72500|0");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].period, "202602");
    EXPECT_EQ((*rows)[0].bill, 75000);
    EXPECT_EQ((*rows)[0].fee, 1250);
    EXPECT_EQ((*rows)[0].total, 76250);
    EXPECT_EQ((*rows)[1].period, "202603");
    EXPECT_EQ((*rows)[1].bill, 72500);
    EXPECT_EQ((*rows)[1].fee, 1251);
    EXPECT_EQ((*rows)[1].total, 73751);
    EXPECT_EQ((*rows)[1].sheets, "1");
    EXPECT_EQ((*rows)[1].productCode, "400011");
    // Periods and months that do not match one to one: not listed.
    EXPECT_FALSE(ReadMultiPaymentRows(RowLayout::Water, "400011", "150001", e48, "147500|0"));
}

// In the general layout the language character decides sheets and period: "M" takes the flags as
// the sheet count (02 gives "2") and the trimmed first reference as the period. "N" also takes the
// flags as the count but gives period "-". "O" gives one sheet and "-", and "0" gives "0" and an
// empty period.
TEST(MultiPaymentRecords, GeneralRowByLanguage) {
    const struct {
        const char* language;
        const char* flags;
        const char* sheets;
        const char* period;
    } cases[] = {
        {"M", "02", "2", "202603"},
        {"N", "10", "10", "-"},
        {"O", "02", "1", "-"},
        {"0", "02", "0", ""},
    };
    for (const auto& c : cases) {
        const std::string e48 =
            Record("510011", c.language, "1221000001          ", c.flags, kName, "000000330000",
                   "000000002500", "  202603                        ", kBlank32);
        const auto rows = ReadMultiPaymentRows(RowLayout::General, "510011", "332500", e48, "");
        ASSERT_TRUE(rows.has_value()) << c.language;
        EXPECT_EQ(rows->front().sheets, c.sheets) << c.language;
        EXPECT_EQ(rows->front().period, c.period) << c.language;
        EXPECT_EQ(rows->front().bill, 330000);
        EXPECT_EQ(rows->front().fee, 2500);
        EXPECT_EQ(rows->front().total, 332500);
        EXPECT_EQ(rows->front().customer, "1221000001");
    }
}

// In bitmap "0000000002000004", digit 10 (2) sets bit 39 and digit 16 (4) sets bit 62. The hint
// splits element 62 on '|', trims each part ("  A" becomes "A"), escapes its markup and wraps it
// as a bold Courier line.
TEST(MultiPaymentRecords, HostTextsAreShownAsText) {
    // 39 "00" and 62 "  A|<b>x</b>" (length 012).
    const std::string stored =
        std::string("0210") + "0000000002000004" + "00" + "012" + "  A|<b>x</b>";
    EXPECT_EQ(LayoutOf("100301"), RowLayout::Electricity);
    EXPECT_EQ(RowHintHtml(stored),
              "<FONT face=\"Courier New\" size=\"10\"><B>A</B></FONT><BR>"
              "<FONT face=\"Courier New\" size=\"10\"><B>&lt;b&gt;x&lt;/b&gt;</B></FONT><BR>");
    // The same reply with element 39 "05" gives an empty hint, so a refused reply shows no host
    // text.
    const std::string refused =
        std::string("0210") + "0000000002000004" + "05" + "012" + "  A|<b>x</b>";
    EXPECT_EQ(RowHintHtml(refused), "");

    // The output puts the entry flagged true first, then the print-again entry in green although
    // its flag is false, then the unknown outcome in orange, then the failures in red in input
    // order. A failure with no text reads "TIDAK MENDAPAT RESPONSE", and host text has its markup
    // escaped.
    const std::vector<SummaryEntry> entries = {
        {false, "0227300002", "202603", "NO <b>DITOLAK</b> <a href=\"http://x\">&</a>"},
        {true, "541100000001", "202601", ""},
        {false, "1221000001", "-", ""},
        {false, "4011000001", "202602", "", SummaryEntry::SheetToPrintAgain, 2},
        {false, "541100000002", "202603", "", SummaryEntry::Unknown},
    };
    EXPECT_EQ(SummaryHtml(entries),
              "<p>"
              " IDPEL <font color=\"#115f07\"><b>541100000001</b></font>, PERIODE 202601 "
              "BERHASIL<br>"
              " IDPEL <font color=\"#115f07\"><b>4011000001</b></font>, PERIODE 202602 "
              "BERHASIL, STRUK LEMBAR 2 BELUM TERCETAK [<b>TIDAK MENDAPAT RESPONSE</b>] - CETAK "
              "ULANG LEMBAR INI<br>"
              " IDPEL <font color=\"#c05800\"><b>541100000002</b></font>, PERIODE 202603 STATUS "
              "TIDAK DIKETAHUI [<b>JANGAN DIBAYAR ULANG, SELESAIKAN DI MENU STATUS PEMBAYARAN "
              "TIDAK DIKETAHUI</b>]<br>"
              " IDPEL <font color=\"#FF0000\"><b>0227300002</b></font>, PERIODE 202603 GAGAL "
              "[<b>NO &lt;b&gt;DITOLAK&lt;/b&gt; &lt;a href=&quot;http://x&quot;&gt;&amp;&lt;/"
              "a&gt;</b>]<br>"
              " IDPEL <font color=\"#FF0000\"><b>1221000001</b></font>, PERIODE - GAGAL "
              "[<b>TIDAK MENDAPAT RESPONSE</b>]<br>"
              "</p>");
}

}  // namespace
}  // namespace tago
