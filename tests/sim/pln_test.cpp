// The demo host's electricity customers: bill records and receipts laid out by hand, sheets,
// insurance, the staged faults, and what it leaves to the products answered before it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sim/pln.h"
#include "support/fixed_clock.h"
#include "tests/sim/ask.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed time appears as "20240517" and "103045" in the expected records.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// Registers products before electricity. OtherCustomersAreLeftToTheProductsBefore relies on this
// for numbers the electricity data does not hold.
class PlnAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(pln.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        pln.Register(dispatcher);
    }

    // Entry 1 is the default. Insurance tests pass entry 37 explicitly.
    DemoReply Ask(const Elements& e, int entry = 1) { return sim::Ask(dispatcher, e, entry); }
    DemoReply Inquire(const std::string& number, char receipts) {
        // The 12-digit number is padded with eight spaces to a 20-character slot. It is followed
        // by the receipt choice and a '0'.
        return Ask({{3, "380000"}, {48, "1003010" + number + "        " + receipts + "0"}});
    }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoPln pln{clock, products};
    Dispatcher dispatcher;
};

TEST_F(PlnAnswers, InquiryOfSeveralMonthsColumnByColumn) {
    const DemoReply r = Inquire("531100000002", '1');
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(4), "302250");  // 98.000 + 101.500 + 95.250 + 3 x 2.500
    EXPECT_EQ(r.message.GetBit(62), "MAR24, APR24, MEI24");
    // The record echoes the request's "1003010". It carries 294750, which is 98000 + 101500 +
    // 95250 in bills, and 7500 in fees, which is 3 x 2500. Three months are named in element 62.
    const std::string expected =
        std::string("100301") + "0" + "531100000002        " + "1" + "0" + "20240517" + "103045" +
        "DEWI LESTARI                  " + "000000294750" + "000000007500" +
        "R1/1300VA                       " + "R1|1300VA|3                     " + "0000000001";
    EXPECT_EQ(r.message.GetBit(48), expected);
    // The receipt choice comes back as sent.
    EXPECT_EQ(Inquire("531100000002", '0').message.GetBit(48)[27], '0');
}

TEST_F(PlnAnswers, StagedInquiryFaults) {
    const struct {
        const char* number;
        const char* code;
        const char* text;
        Fault fault;
    } cases[] = {
        {"531100000004", "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : 531100000004", Fault::None},
        {"531100000005", "05", "", Fault::None},
        {"531100000006", "", "", Fault::CloseWithoutReply},
        {"531100000013", "", "", Fault::Silence},
        {"531100000007", "00", "MEI24", Fault::WrongMti},
        {"531100000008", "00", "MEI24", Fault::WrongProcessingCode},
    };
    for (const auto& c : cases) {
        const DemoReply r = Inquire(c.number, '0');
        EXPECT_EQ(r.message.GetBit(39), c.code) << c.number;
        EXPECT_EQ(r.message.GetBit(62), c.text) << c.number;
        EXPECT_EQ(r.fault, c.fault) << c.number;
    }
}

TEST_F(PlnAnswers, ReceiptTextsCarryTheLineMarkup) {
    // The sheet index counts from 0, so 1 is APR24, printed as "LEMBAR 2 DARI 3", with a total of
    // 101500 + 2500 = 104000. Each line begins with a two-letter layout prefix and ends with "|".
    const PlnCustomer& dewi = *pln.Find("531100000002");
    EXPECT_EQ(pln.Receipt(dewi, 1, "000000000042"),
              "CBSTRUK PEMBAYARAN TAGIHAN LISTRIK|"
              "||"
              "LFIDPEL          : 531100000002|"
              "LFNAMA           : DEWI LESTARI|"
              "LFTARIF/DAYA     : R1/1300VA|"
              "LFBL/TH          : APR24|"
              "LFNO REF         : 000000000042|"
              "LBRP TAG PLN     : Rp 101.500|"
              "||"
              "CNPLN menyatakan struk ini sebagai bukti pembayaran yang sah.|"
              "||"
              "LFADMIN BANK     : Rp 2.500|"
              "LBTOTAL BAYAR    : Rp 104.000|"
              "RGLEMBAR 2 DARI 3.|"
              "CNTerima Kasih|");
    // Index -1 gives a stub covering every month and the full 302250.
    EXPECT_EQ(pln.ReceiptStub(dewi, -1),
              "CBPLN PASCABAYAR|LFIDPEL : 531100000002|LFBL/TH : MAR24,APR24,MEI24|RGRp 302.250|");
}

TEST_F(PlnAnswers, PaymentCountsSheetsAndDebitsTheDeposit) {
    const std::string record = Inquire("531100000002", '1').message.GetBit(48);
    const std::vector<std::pair<int, std::string>> pay{
        {3, "180000"}, {4, "302250"}, {37, "000000000077"}, {42, "QAL0001"}, {48, record}};
    // Receipt choice '1' yields one sheet per month. The reply carries 3 sheets in element 120 and
    // the first sheet in element 62, and it debits 302250.
    const DemoReply paid = Ask(pay);
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "3");
    EXPECT_EQ(paid.message.GetBit(11), "000001");
    EXPECT_EQ(paid.message.GetBit(62).substr(0, 35), "CBSTRUK PEMBAYARAN TAGIHAN LISTRIK|");
    EXPECT_NE(paid.message.GetBit(62).find("RGLEMBAR 1 DARI 3.|"), std::string::npos);
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 302250);

    // The same reference again gets 94. It is counted by PaymentsOf and DuplicatePayments but not
    // debited a second time.
    EXPECT_EQ(Ask(pay).message.GetBit(39), "94");
    EXPECT_EQ(pln.PaymentsOf("000000000077"), 2);
    EXPECT_EQ(pln.DuplicatePayments(), 1);
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 302250);

    const struct {
        const char* k;
        const char* code;
    } sheets[] = {{"1", "00"}, {"2", "00"}, {"3", "25"}, {"0", "25"}};
    for (const auto& s : sheets) {
        const DemoReply r = Ask({{3, "170000"}, {37, "000000000077"}, {120, s.k}, {48, record}});
        EXPECT_EQ(r.message.GetBit(39), s.code) << s.k;
        if (std::string(s.code) == "00") {
            EXPECT_EQ(r.message.GetBit(3), "180000");
            EXPECT_NE(
                r.message.GetBit(62).find(std::string("LEMBAR ") + (s.k[0] == '1' ? "2" : "3")),
                std::string::npos);
        }
    }
    // Payments counts only the two 180000 requests above.
    EXPECT_EQ(pln.Payments(), 2);  // sheets are not payments

    // One receipt for all months when the counter asked for one.
    const DemoReply single = Ask({{3, "180000"},
                                  {4, "302250"},
                                  {37, "000000000078"},
                                  {42, "QAL0001"},
                                  {48, Inquire("531100000002", '0').message.GetBit(48)}});
    EXPECT_EQ(single.message.GetBit(120), "1");
    EXPECT_NE(single.message.GetBit(62).find("MAR24, APR24, MEI24"), std::string::npos);
}

TEST_F(PlnAnswers, RefusedPaymentsWrongAmountsAndAFailingSheet) {
    const auto payment = [&](const std::string& number, const std::string& amount,
                             const std::string& reference) {
        return Ask({{3, "180000"},
                    {4, amount},
                    {37, reference},
                    {42, "QAL0001"},
                    {48, Inquire(number, '1').message.GetBit(48)}});
    };
    // Customer ...009 is refused with text in elements 62 and 63, customer ...010 is refused with
    // no text, and 155001 is a wrong amount for ...001 and gets 13.
    const DemoReply refused = payment("531100000009", "136500", "000000000101");
    EXPECT_EQ(refused.message.GetBit(39), "05");
    EXPECT_EQ(refused.message.GetBit(62), "PEMBAYARAN IDPEL 531100000009 DITOLAK OLEH PLN");
    EXPECT_EQ(refused.message.GetBit(63), "|SILAHKAN HUBUNGI PETUGAS");
    const DemoReply silent = payment("531100000010", "90500", "000000000102");
    EXPECT_EQ(silent.message.GetBit(39), "05");
    EXPECT_EQ(silent.message.GetBit(62), "");
    EXPECT_EQ(payment("531100000001", "155001", "000000000103").message.GetBit(39), "13");
    // All three refused payments are counted, and none of them is debited.
    EXPECT_EQ(pln.Payments(), 3);
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000);

    const std::string eko = Inquire("531100000011", '1').message.GetBit(48);
    ASSERT_EQ(payment("531100000011", "371000", "000000000104").message.GetBit(39), "00");
    // Eko's payment succeeds, but the request with element 120 "1" is staged to fail with 06 while
    // the one with "2" succeeds.
    const DemoReply sheet = Ask({{3, "170000"}, {37, "000000000104"}, {120, "1"}, {48, eko}});
    EXPECT_EQ(sheet.message.GetBit(39), "06");
    EXPECT_EQ(Ask({{3, "170000"}, {37, "000000000104"}, {120, "2"}, {48, eko}}).message.GetBit(39),
              "00");
}

TEST_F(PlnAnswers, InsuranceOnlyOnItsEndpointWithAWellFormedRecord) {
    // This is an insurance record of product "900041", 171 characters long, for a premium of 5000.
    const std::string record = std::string("900041") + "0" + "531100000001        " + "0" + "1" +
                               "17052024103045" + "AGUS SETIAWAN                 " +
                               "000000005000" + "000000000000" + "PLN_POSTPAID" +
                               std::string(62, ' ');
    ASSERT_EQ(record.size(), 171u);
    const auto buy = [&](const std::string& r, const std::string& reference, int entry) {
        return Ask({{3, "180000"}, {4, "000000005000"}, {37, reference}, {42, "QAL0001"}, {48, r}},
                   entry);
    };
    // Sent on entry 1 it gets 12. One character short on entry 37 it gets 30, and only the full
    // record on entry 37 is bought and debited.
    EXPECT_EQ(buy(record, "000000000201", 1).message.GetBit(39), "12");
    EXPECT_EQ(buy(record.substr(0, 170), "000000000202", 37).message.GetBit(39), "30");
    const DemoReply bought = buy(record, "000000000203", 37);
    EXPECT_EQ(bought.message.GetBit(39), "00");
    EXPECT_NE(bought.message.GetBit(62).find("LBPREMI          : Rp 5.000|"), std::string::npos);
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 5000);
    std::string nurul = record;
    nurul.replace(7, 12, "531100000012");
    // Offset 7 holds the 12-digit customer number, and customer ...012 is refused with 05.
    EXPECT_EQ(buy(nurul, "000000000204", 37).message.GetBit(39), "05");
    EXPECT_EQ(pln.Payments(), 4);
    // Seen records all four requests, including the one on entry 1, so index 2 is the purchase
    // that succeeded.
    ASSERT_EQ(pln.Seen().size(), 4u);
    EXPECT_EQ(pln.Seen()[2].entry, 37);
    EXPECT_EQ(pln.Seen()[2].product, "900041");
    EXPECT_EQ(pln.Seen()[2].amount, 5000);
}

TEST_F(PlnAnswers, OtherCustomersAreLeftToTheProductsBefore) {
    // A number missing from the electricity data is answered by the products registered before it,
    // with the name at offset 43.
    const DemoReply r =
        Ask({{3, "380000"}, {48, std::string("1003010") + "123456789012        00"}});
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(Trim(r.message.GetBit(48).substr(43, 30)), "BUDI SANTOSO");
    // A 19-digit number gets 14, and a sheet request for an unknown reference gets 25.
    EXPECT_EQ(Ask({{3, "380000"}, {48, "1003010999999999999"}}).message.GetBit(39), "14");
    EXPECT_EQ(Ask({{3, "170000"}, {37, "000000000999"}}).message.GetBit(39), "25");
    // Seen still records all three requests, including those it left to the earlier handler.
    EXPECT_EQ(pln.Seen().size(), 3u);
}

TEST(DemoPlnData, MalformedLinesAreNamed) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"53110000000|A|R1/900VA|MEI24|1000|2500|ok", "12 digits"},
        {"531100000001|A|R1/900VA|MEI24,APR24|1000|2500|ok", "one bill per month"},
        {"531100000001|A|R1/900VA|MEI24|1.000|2500|ok", "whole rupiah"},
        {"531100000001|A|R1/900VA|MEI24|1000|2500|sometimes", "unknown behaviour"},
        {"531100000001|A|R1/900VA|MEI24|1000|2500", "7 fields"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        test::WriteFile(dir.filePath("pln_customers.txt").toStdString(),
                        std::string("; comment\n") + c.line + "\n");
        test::FixedClock clock{kNow};
        DemoProducts products(clock);
        DemoPln pln(clock, products);
        std::string error;
        EXPECT_FALSE(pln.Load(dir.path().toStdString(), &error)) << c.line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tago::sim
