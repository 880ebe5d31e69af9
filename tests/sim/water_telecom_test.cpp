// The demo host's water and telecom customers: records laid out by hand, pages, the group
// payment with its sums and periods, sheets, the telecom service entries, and the counts per
// reference and per customer.
#include <gtest/gtest.h>

#include "sim/water_telecom.h"
#include "sim/ask.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed clock's instant; replies stamp it into element 48 as 20240517 and 103045.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));
// An empty 32-column field of the element 48 record.
const std::string kBlank32(32, ' ');

// Loads the products and the water and telecom bills onto one dispatcher; Balance follows the
// counter QAL0001.
class WaterTelecomAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(bills.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        bills.Register(dispatcher);
    }

    // Runs the shared helper on this fixture's dispatcher; entry is the service entry the request
    // arrives on.
    DemoReply Ask(const std::vector<std::pair<int, std::string>>& e, int entry) {
        return ::tago::sim::Ask(dispatcher, e, entry);
    }
    // Element 48 is the product code, "0", the number padded to 20 columns and "00": 29
    // characters, the head of the reply record. Element 120, the last page received, is sent only
    // when given.
    DemoReply Inquire(const std::string& code, const std::string& number, int entry,
                      const std::string& e120 = "") {
        std::vector<std::pair<int, std::string>> e{
            {3, "380000"}, {48, code + "0" + SpaceRightPad(number, 20) + "00"}};
        if (!e120.empty()) e.emplace_back(120, e120);
        return Ask(e, entry);
    }
    // Pays with the record the inquiry returned in element 48; element 121, the periods, is sent
    // only when given.
    DemoReply Pay(const std::string& record, const std::string& amount,
                  const std::string& reference, int entry, const std::string& e121 = "") {
        std::vector<std::pair<int, std::string>> e{
            {3, "180000"}, {4, amount}, {37, reference}, {42, "QAL0001"}, {48, record}};
        if (!e121.empty()) e.emplace_back(121, e121);
        return Ask(e, entry);
    }
    // A reply record with its amount and fee columns replaced (positions 74 to 97).
    static std::string WithSums(const std::string& record, const std::string& sums) {
        return record.substr(0, 73) + sums + record.substr(97);
    }
    // The demo counter's balance, 2500000 before any payment.
    Money Balance() const { return products.BalanceOf("QAL0001")->balance; }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoWaterTelecom bills{clock, products};
    Dispatcher dispatcher;
};

TEST_F(WaterTelecomAnswers, InquiryOfThreeMonthsColumnByColumn) {
    // Three months on one page: the amount column 246500 is 81000 + 86500 + 79000, each month in
    // element 62 given as bill and penalty (76000 + 5000 and so on); element 4 adds the fee 2500.
    const DemoReply r = Inquire("400011", "1001000002", 5);
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(4), "249000");  // 81.000 + 86.500 + 79.000 + 2.500
    EXPECT_EQ(r.message.GetBit(62), "76000|5000#81500|5000#79000|0");
    EXPECT_EQ(r.message.GetBit(120), "");
    EXPECT_EQ(r.message.GetBit(48), std::string("400011") + "0" + "1001000002          " + "00" +
                                        "20240517" + "103045" + "IMAS MASITOH                  " +
                                        "000000246500" + "000000002500" +
                                        "202403,202404,202405            " + kBlank32 +
                                        "0000000001");
    // A customer of another utility, and an unknown number, are not this utility's.
    EXPECT_EQ(Inquire("400021", "1001000002", 5).message.GetBit(39), "14");
    EXPECT_EQ(Inquire("400011", "1001009999", 5).message.GetBit(39), "14");
}

TEST_F(WaterTelecomAnswers, ThreePagesEachAskedWithTheLastPageReceived) {
    const struct {
        const char* asked;
        const char* page;
        const char* months;
        const char* total;
        const char* periods;
    } pages[] = {
        {"", "001003", "64000|10000#66500|10000", "153500", "202311,202312"},
        {"001003", "002003", "61000|7500#70250|7500", "149250", "202401,202402"},
        {"002003", "003003", "68000|5000#65500|0", "141500", "202403,202404"},
    };
    // Each inquiry sends back the page the last reply named, "001003" being page 1 of 3. Page 1's
    // total, 153500, is 64000 + 10000 + 66500 + 10000 plus the fee 3000, which every page repeats.
    for (const auto& p : pages) {
        const DemoReply r = Inquire("400011", "1001000003", 5, p.asked);
        EXPECT_EQ(r.message.GetBit(39), "00") << p.asked;
        EXPECT_EQ(r.message.GetBit(120), p.page) << p.asked;
        EXPECT_EQ(r.message.GetBit(62), p.months) << p.asked;
        EXPECT_EQ(r.message.GetBit(4), p.total) << p.asked;
        EXPECT_EQ(Copy(r.message.GetBit(48), 86, 12), "000000003000") << p.asked;
        EXPECT_EQ(Trim(Copy(r.message.GetBit(48), 98, 32)), p.periods) << p.asked;
    }
    // Asking past the last page is answered 25.
    EXPECT_EQ(Inquire("400011", "1001000003", 5, "003003").message.GetBit(39), "25");
    // The customer whose second page fails.
    EXPECT_EQ(Inquire("400011", "1001000007", 5).message.GetBit(120), "001002");
    // This customer names two pages, and asking for the second is answered 05.
    EXPECT_EQ(Inquire("400011", "1001000007", 5, "001002").message.GetBit(39), "05");
}

TEST_F(WaterTelecomAnswers, AllPagesPaidInOnePaymentWithSixSheets) {
    // The first page's record, its sums replaced with all six months over the three pages and
    // three fees; the reply's element 120 counts six sheets and a later inquiry is answered 88.
    const std::string record = Inquire("400011", "1001000003", 5).message.GetBit(48);
    // 74.000 + 76.500 + 68.500 + 77.750 + 73.000 + 65.500 = 435.250; three fees of 3.000.
    const DemoReply paid =
        Pay(WithSums(record, "000000435250000000009000"), "444250", "000000000301", 5);
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "6");
    EXPECT_EQ(Balance(), 2500000 - 444250);
    EXPECT_EQ(Inquire("400011", "1001000003", 5).message.GetBit(39), "88");
}

TEST_F(WaterTelecomAnswers, GroupPaymentSheetsAndNoSecondPayment) {
    const std::string record = Inquire("400011", "1001000002", 5).message.GetBit(48);
    // Paying the whole three-month record debits 249000 and is told in three sheets; element 62
    // holds the first, period 202403.
    const DemoReply paid = Pay(record, "249000", "000000000101", 5);
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "3");
    EXPECT_EQ(paid.message.GetBit(11), "000001");
    EXPECT_EQ(paid.message.GetBit(62),
              "CBSTRUK PEMBAYARAN TAGIHAN PDAM|"
              "||"
              "LFIDPEL          : 1001000002|"
              "LFNAMA           : IMAS MASITOH|"
              "LFPERIODE        : 202403|"
              "LFNO REF         : 000000000101|"
              "LBTAGIHAN        : Rp 76.000|"
              "LFDENDA          : Rp 5.000|"
              "RGLEMBAR 1 DARI 3.|");
    EXPECT_EQ(Balance(), 2500000 - 249000);

    // The same reference again is answered 94, a new one 88 as the bill is paid; neither debits,
    // yet the ledger counts every attempt: 2 for the reference, 3 for the customer.
    EXPECT_EQ(Pay(record, "249000", "000000000101", 5).message.GetBit(39), "94");
    EXPECT_EQ(Pay(record, "249000", "000000000102", 5).message.GetBit(39), "88");
    EXPECT_EQ(products.Ledger().PaymentsOfReference("000000000101"), 2);
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("1001000002"), 3);
    EXPECT_EQ(Balance(), 2500000 - 249000);

    // Each reply marks the record with its sheet number; the next sheet carries the last one.
    EXPECT_EQ(paid.message.GetBit(48), record.substr(0, 161) + "0000000001");
    std::string last = paid.message.GetBit(48);
    const struct {
        const char* k;
        bool chained;
        const char* code;
        const char* period;
    } sheets[] = {{"1", false, "30", ""},      {"1", true, "00", "202404"},
                  {"2", true, "00", "202405"}, {"3", true, "25", ""},
                  {"0", true, "25", ""}};
    // Each sheet request (170000) carries the reference, k in element 120 and in element 48 the
    // last reply's record; a record stamped 99 is answered 30. k = 1 after the first sheet gives
    // the second, 202404, stamped 0000000002; k = 3 or 0 is answered 25.
    for (const auto& s : sheets) {
        const DemoReply r = Ask(
            {{3, "170000"}, {37, "000000000101"}, {120, s.k}, {48, s.chained ? last : record.substr(0, 161) + "0000000099"}}, 5);
        EXPECT_EQ(r.message.GetBit(39), s.code) << s.k;
        // Refused sheets leave last unchanged, so the k = 0 case still carries sheet 3.
        if (std::string(s.code) != "00") continue;
        // A sheet reply carries the payment's processing code, 180000.
        EXPECT_EQ(r.message.GetBit(3), "180000");
        EXPECT_NE(r.message.GetBit(62).find(std::string("LFPERIODE        : ") + s.period),
                  std::string::npos);
        EXPECT_EQ(r.message.GetBit(121), "CNTerima Kasih|");
        EXPECT_EQ(r.message.GetBit(48), record.substr(0, 161) + "000000000" +
                                            std::to_string(ToIntOrZero(s.k) + 1));
        last = r.message.GetBit(48);
    }
    // The three counted are the three Pay calls above, refused ones included.
    EXPECT_EQ(products.Ledger().PaymentsOfProduct("400011"), 3);  // sheets are not payments
}

TEST_F(WaterTelecomAnswers, TheOldestMonthAloneWithItsPeriodAndRefusals) {
    // Two months of 98.000 + 3.000 and 101.000; the fee 3.000 is 1.500 a month.
    const std::string record = Inquire("400021", "2002000002", 5).message.GetBit(48);
    // The oldest month alone: 98000 + 3000 = 101000 and its half fee 1500, due 102500.
    const std::string month = WithSums(record, "000000101000000000001500");
    const struct {
        const char* why;
        std::string record;
        const char* amount;
        int entry;
        const char* e121;
        const char* code;
    } refused[] = {
        {"another service entry", month, "102500", 4, "", "12"},
        {"amount other than the sums", month, "102501", 5, "", "13"},
        {"a fee share that is not the host's",
         WithSums(record, "000000101000000000001499"), "102499", 5, "", "13"},
        {"a bill that is no run of months", WithSums(record, "000000101001000000001500"),
         "102501", 5, "", "13"},
        {"periods of other months", month, "102500", 5, "\",\"202405\"", "30"},
    };
    // Each refusal gets its own reference, 000000000201 to 000000000205, so no two share one.
    int reference = 200;
    for (const auto& r : refused)
        EXPECT_EQ(Pay(r.record, r.amount, "000000000" + std::to_string(++reference), r.entry,
                      r.e121)
                      .message.GetBit(39),
                  r.code)
            << r.why;
    // No refusal debits.
    EXPECT_EQ(Balance(), 2500000);

    // Named with the oldest month's period, 202404, the payment passes and is one sheet.
    const DemoReply paid = Pay(month, "102500", "000000000299", 5, "\",\"202404\"");
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "1");
    // Six: the five refused attempts and this payment.
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("2002000002"), 6);
    EXPECT_EQ(Balance(), 2500000 - 102500);
    // The newest month is still open, with the whole fee of its reply.
    const DemoReply rest = Inquire("400021", "2002000002", 5);
    EXPECT_EQ(rest.message.GetBit(62), "101000|0");
    // 104000 is the month's 101000 plus the whole fee 3000 again.
    EXPECT_EQ(rest.message.GetBit(4), "104000");
}

TEST_F(WaterTelecomAnswers, StagedFaults) {
    // Customer numbers stage the faults: a refusal code, a closed connection and a reply of the
    // wrong message type.
    EXPECT_EQ(Inquire("400011", "1001000004", 5).message.GetBit(39), "88");
    EXPECT_EQ(Inquire("400011", "1001000005", 5).fault, Fault::CloseWithoutReply);
    EXPECT_EQ(Inquire("400011", "1001000006", 5).fault, Fault::WrongMti);

    // Paying this customer is refused with the utility's text in element 62.
    const std::string refused = Inquire("400011", "1001000008", 5).message.GetBit(48);
    EXPECT_EQ(Pay(refused, "99500", "000000000401", 5).message.GetBit(62),
              "PEMBAYARAN IDPEL 1001000008 DITOLAK OLEH PDAM");

    // Debited and paid, and then no reply.
    const std::string lost = Inquire("400011", "1001000010", 5).message.GetBit(48);
    const DemoReply r = Pay(lost, "145500", "000000000402", 5);
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.fault, Fault::CloseWithoutReply);
    // The debit stands though no reply arrives.
    EXPECT_EQ(Balance(), 2500000 - 145500);

    // This customer pays, but asking for a sheet is answered 06.
    const std::string sheets = Inquire("400011", "1001000011", 5).message.GetBit(48);
    const DemoReply paid = Pay(sheets, "178500", "000000000403", 5);
    ASSERT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(Ask({{3, "170000"}, {37, "000000000403"}, {120, "1"}, {48, paid.message.GetBit(48)}},
                  5)
                  .message.GetBit(39),
              "06");
}

TEST_F(WaterTelecomAnswers, BundledInsuranceOnTheInsuranceEntry) {
    // A hand-built record: 7 + 20 + 2 + 14 + 30 + 12 + 12 + 74 = 171 characters, the length of the
    // records the inquiries return.
    const auto record = [](const std::string& number, const std::string& name) {
        return "9000510" + SpaceRightPad(number, 20) + "01" + "17052024103045" +
               SpaceRightPad(name, 30) + "000000005000" + "000000000000" + SpaceRightPad("PDAM", 74);
    };
    const std::string asep = record("1001000001", "ASEP SUNANDAR");
    ASSERT_EQ(asep.size(), 171u);
    // This product is refused on entry 5 (12) and sold on entry 37, with the premium on the
    // receipt; a different amount is answered 30 and another customer 05.
    EXPECT_EQ(Pay(asep, "5000", "000000000501", 5).message.GetBit(39), "12");
    const DemoReply bought = Pay(asep, "5000", "000000000502", 37);
    EXPECT_EQ(bought.message.GetBit(39), "00");
    EXPECT_NE(bought.message.GetBit(62).find("LBPREMI          : Rp 5.000|"), std::string::npos);
    EXPECT_EQ(Pay(asep, "4000", "000000000503", 37).message.GetBit(39), "30");
    EXPECT_EQ(Pay(record("1001000012", "LILIS SURYANI"), "5000", "000000000504", 37)
                  .message.GetBit(39),
              "05");
    // Only the one sale debits.
    EXPECT_EQ(Balance(), 2500000 - 5000);
}

TEST_F(WaterTelecomAnswers, TelecomBillsArePaidOnTheirProductsEntries) {
    // A telecom bill on entry 16: 156000 plus the fee 2500 gives 158500, the periods column
    // holding "1".
    const DemoReply r = Inquire("520021", "081110002222", 16);
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(4), "158500");
    EXPECT_EQ(r.message.GetBit(48), std::string("520021") + "0" + "081110002222        " + "00" +
                                        "20240517103045" + "RUDI HARTONO                  " +
                                        "000000156000" + "000000002500" +
                                        "1                               " + kBlank32 +
                                        "0000000001");
    const std::string record = r.message.GetBit(48);
    // Entry 4 is refused 12, one rupiah short 13, a repeat 88; the customer count, 4, includes
    // every attempt.
    EXPECT_EQ(Pay(record, "158500", "000000000601", 4).message.GetBit(39), "12");
    EXPECT_EQ(Pay(record, "158499", "000000000602", 16).message.GetBit(39), "13");
    const DemoReply paid = Pay(record, "158500", "000000000603", 16);
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_NE(paid.message.GetBit(62).find("LFNOMOR          : 081110002222|"), std::string::npos);
    EXPECT_EQ(Pay(record, "158500", "000000000604", 16).message.GetBit(39), "88");
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("081110002222"), 4);

    // A product outside the table is paid on any entry.
    const std::string other = Inquire("102111", "081610009999", 4).message.GetBit(48);
    // Product 102111 is not in the table and is paid on entry 4.
    EXPECT_EQ(Pay(other, "117500", "000000000605", 4).message.GetBit(39), "00");
    EXPECT_EQ(Balance(), 2500000 - 158500 - 117500);

    for (const char* product : {"520011", "520021", "550041", "560031", "560061", "550071",
                                "550081"})
        EXPECT_NE(DemoWaterTelecom::TelecomEntry(product), 0) << product;
    EXPECT_EQ(Inquire("520011", "0227205555", 4).message.GetBit(39), "88");
}

}  // namespace
}  // namespace tago::sim
