// The single-bill screens' records: the customer data of each member's inquiry, the inquiry
// reply as the screen reads it, the receipt and success text of a payment, and the choice
// lists. Expected texts are laid out by hand.
#include <gtest/gtest.h>

#include "host/iso8583.h"
#include "products/single_bill_records.h"

namespace tago {
namespace {

// The customer data is the number padded to twenty columns (forty for a property-tax code with two
// identifier columns), then two closing characters. These are the first two of "12 BULAN", the
// last two of the tax year, or "00". For vehicle tax, the card number follows in another twenty
// columns.
TEST(SingleBillRecords, CustomerDataOfEveryMember) {
    const struct {
        SingleBillKind kind;
        SingleBillInputs in;
        const char* data;
        const char* log;
        const char* logNumber;
    } cases[] = {
        {SingleBillKind::Bpjs,
         {"1234567890123", "", "12 BULAN", "", "900001"},
         "1234567890123       12",
         "Inquiry 1234567890123:900001 premi:12 BULAN",
         "1234567890123"},
        {SingleBillKind::Bpjs,
         {"8888801000001", "", "01 BULAN", "", "900001"},
         "8888801000001       01",
         "Inquiry 8888801000001:900001 premi:01 BULAN",
         "8888801000001"},
        {SingleBillKind::BpjsPenalty,
         {"8888802000001", "", "", "", "900031"},
         "8888802000001       00",
         "Inquiry 8888802000001:900031",
         "8888802000001"},
        {SingleBillKind::Gas,
         {"0110000001", "", "", "", "100401"},
         "0110000001          00",
         "Inquiry 0110000001:100401",
         "0110000001"},
        // Two identifier columns: the object number fills forty characters.
        {SingleBillKind::PropertyTax,
         {"3201010001001000100012345", "", "", "2023", "570022"},
         "3201010001001000100012345               23",
         "Inquiry 3201010001001000100012345:570022 tahun:2023",
         "3201010001001000100012345"},
        {SingleBillKind::PropertyTax,
         {"327301000100100010", "", "", "2024", "570011"},
         "327301000100100010  24",
         "Inquiry 327301000100100010:570011 tahun:2024",
         "327301000100100010"},
        {SingleBillKind::VehicleTax,
         {"1234567890123", "3273010101800001", "", "", "780022"},
         "1234567890123       3273010101800001    00",
         "Inquiry 1234567890123:3273010101800001",
         "1234567890123->3273010101800001"},
    };
    // The log names number and product, plus " premi:" or " tahun:" where they apply. Vehicle tax
    // logs number and card instead and joins them with "->" for its log number.
    for (const auto& c : cases) {
        EXPECT_EQ(SingleBillCustomerData(c.kind, c.in), c.data) << c.log;
        EXPECT_EQ(SingleBillInquiryLog(c.kind, c.in), c.log);
        EXPECT_EQ(SingleBillLogNumber(c.kind, c.in), c.logNumber);
    }
}

TEST(SingleBillRecords, InquiryReplyReadAsShown) {
    // The columns are: product 6, "0", number 20, buy flag and payment kind 1 each (offsets 27 and
    // 28), date 8, time 6, name 30, bill 12, fee 12, phone 32, months 32 and 10 digits, for 171 in
    // all.
    const std::string record = std::string("900001") + "0" + "8888801000002       " + "0" +
                               "0" + "20240517" + "103045" + "BUDI HARTONO                  " +
                               "000000105000" + "000000002500" +
                               "081234567890                    " +
                               "03                              " + "0000000001";
    ASSERT_EQ(record.size(), 171u);
    TIsoAJN reply;
    reply.SetBit(4, "107500");
    reply.SetBit(48, record);
    reply.SetBit(62, "INFO BPJS KESEHATAN||NO VA : 8888801000002|");
    reply.SetBit(120, "JUMLAH PREMI : 03 BULAN||TOTAL : Rp 107.500");
    const SingleBillInquiry bill = ReadSingleBillInquiry(reply);
    // The total is read from element 4 (107500), not from the bill column of element 48 (105000).
    EXPECT_EQ(bill.total, 107500);
    EXPECT_EQ(bill.adminFee, 2500);
    EXPECT_EQ(bill.phone, "081234567890");
    EXPECT_TRUE(bill.phoneAsked);
    // Elements 62 and 120 are joined and split at each "|". The "||" gives an empty line, and
    // "...002|" directly followed by "JUMLAH..." yields no extra empty line.
    EXPECT_EQ(bill.details,
              (std::vector<std::string>{"INFO BPJS KESEHATAN", "", "NO VA : 8888801000002",
                                        "JUMLAH PREMI : 03 BULAN", "", "TOTAL : Rp 107.500"}));

    // "X" and "X" in the buy-flag and payment-kind columns: no phone number needed.
    std::string noPhone = record;
    // A phone is not asked for only when both columns hold "X"; "X0" still asks for one.
    noPhone.replace(27, 2, "XX");
    reply.SetBit(48, noPhone);
    EXPECT_FALSE(ReadSingleBillInquiry(reply).phoneAsked);
    noPhone.replace(27, 2, "X0");
    reply.SetBit(48, noPhone);
    EXPECT_TRUE(ReadSingleBillInquiry(reply).phoneAsked);

    // A reply cut short: no fee, no phone, nothing past its end.
    TIsoAJN shortReply;
    // "12x" is not a number and reads as a total of 0. The ten-character record ends before the
    // fee and phone columns, which read as 0 and empty.
    shortReply.SetBit(4, "12x");
    shortReply.SetBit(48, "9000010123");
    shortReply.SetBit(62, "ONLY|");
    const SingleBillInquiry cut = ReadSingleBillInquiry(shortReply);
    EXPECT_EQ(cut.total, 0);
    EXPECT_EQ(cut.adminFee, 0);
    EXPECT_EQ(cut.phone, "");
    // With no element 120, "ONLY|" leaves its empty last piece, giving two lines.
    EXPECT_EQ(cut.details, (std::vector<std::string>{"ONLY", ""}));
}

TEST(SingleBillRecords, ReceiptAndSuccessTextPerMember) {
    TIsoAJN reply;
    reply.SetBit(62, "CBSTRUK|LFNAMA : X|");
    reply.SetBit(63, "CNTerima Kasih|");
    reply.SetBit(120, "LUNAS S/D 2025");
    const struct {
        SingleBillKind kind;
        const char* receipt;
        const char* success;
    } cases[] = {
        {SingleBillKind::Bpjs, "CBSTRUK|LFNAMA : X|CNTerima Kasih|", "TRANSAKSI SUKSES"},
        {SingleBillKind::BpjsPenalty, "CBSTRUK|LFNAMA : X|CNTerima Kasih|", "TRANSAKSI SUKSES"},
        {SingleBillKind::Gas, "CBSTRUK|LFNAMA : X|", "LUNAS S/D 2025"},
        {SingleBillKind::PropertyTax, "CBSTRUK|LFNAMA : X|CNTerima Kasih|", "TRANSAKSI SUKSES"},
        {SingleBillKind::VehicleTax, "CBSTRUK|LFNAMA : X|CNTerima Kasih|", "LUNAS S/D 2025"},
    };
    // The receipt is element 62 followed by element 63 for every member except gas, which prints
    // element 62 alone. Gas and vehicle tax show element 120 as their success text, and the others
    // always show "TRANSAKSI SUKSES".
    for (const auto& c : cases) {
        EXPECT_EQ(SingleBillReceipt(c.kind, reply), c.receipt) << c.success;
        EXPECT_EQ(SingleBillSuccessText(c.kind, reply), c.success) << c.receipt;
    }
    // With element 120 empty, gas and vehicle tax also fall back to "TRANSAKSI SUKSES".
    reply.SetBit(120, "");
    EXPECT_EQ(SingleBillSuccessText(SingleBillKind::Gas, reply), "TRANSAKSI SUKSES");
    EXPECT_EQ(SingleBillSuccessText(SingleBillKind::VehicleTax, reply), "TRANSAKSI SUKSES");
}

TEST(SingleBillRecords, ChoiceLists) {
    const std::vector<std::string> months = PremiumMonthEntries();
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "01 BULAN");
    EXPECT_EQ(months[1], "02 BULAN");
    EXPECT_EQ(months.back(), "12 BULAN");

    // Twenty-one years, counting down from the given year: 2024 down to 2024 - 20 = 2004.
    const std::vector<std::string> years = TaxYearEntries(2024);
    ASSERT_EQ(years.size(), 21u);
    EXPECT_EQ(years.front(), "2024");
    EXPECT_EQ(years[1], "2023");
    EXPECT_EQ(years.back(), "2004");

    const std::string bandung = RegionEntry("KOTA BANDUNG|570011");
    // The region name is padded to 250 columns before its code: 12 + 238, 5 + 245, and 23 + 227
    // for the vehicle-tax entry.
    EXPECT_EQ(bandung, "KOTA BANDUNG" + std::string(238, ' ') + "570011");
    // A line without "|" and a line whose code is not six characters are dropped, and the order of
    // the rest is kept.
    EXPECT_EQ(RegionEntries({"KOTA BANDUNG|570011", "NO CODE", "SHORT|57001", "BOGOR|570022"}),
              (std::vector<std::string>{bandung, "BOGOR" + std::string(245, ' ') + "570022"}));
    EXPECT_EQ(VehicleTaxRegionEntry(),
              "SAMSAT DIGITAL NASIONAL" + std::string(227, ' ') + "780022");

    // Of the cases shown, "570022" gets forty characters, while "570011" and an empty code get
    // twenty.
    EXPECT_EQ(ObjectNumberLength("570022"), 40);
    EXPECT_EQ(ObjectNumberLength("570011"), 20);
    EXPECT_EQ(ObjectNumberLength(""), 20);
}

}  // namespace
}  // namespace tago
