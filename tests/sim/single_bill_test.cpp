// The demo host's single bills: records laid out by hand, the identifier columns it insists on,
// the count per customer, and the payments it debits before leaving them without a valid reply
// (the ledger's fault list).
#include <gtest/gtest.h>

#include "sim/single_bill.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// Products load first and the single bills are built over the same clock and products, so their
// payments debit the shared QAL0001 balance.
class SingleBillAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(bills.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        bills.Register(dispatcher);
    }

    // The reply starts with every request element already set, so elements the handler leaves
    // alone come back as sent. Every request is a non-administrative 0200 on entry 33.
    DemoReply Ask(const std::vector<std::pair<int, std::string>>& e) {
        TIsoAJN request;
        for (const auto& [k, v] : e)
            request.SetBit(k, v);
        request.Unpack(request.Pack(0, "0200").substr(2));
        DemoReply reply;
        for (const auto& [k, v] : e)
            reply.message.SetBit(k, v);
        const Handler* handler = dispatcher.Find(request, false);
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) (*handler)(DemoRequest{request, 33, false, true}, reply);
        return reply;
    }
    DemoReply Inquire(const std::string& element48) {
        return Ask({{3, "380000"}, {48, element48}});
    }
    // The payment of an inquiry reply's record, as the counter sends it.
    DemoReply Pay(const DemoReply& inquiry, const std::string& reference, Money amount,
                  const std::string& e120 = "") {
        // The amount goes unpadded through to_string, and element 120 is always included, even
        // when it is empty.
        return Ask({{3, "180000"},
                    {4, std::to_string(amount)},
                    {37, reference},
                    {42, "QAL0001"},
                    {48, inquiry.message.GetBit(48)},
                    {120, e120}});
    }
    Money Balance() const { return products.BalanceOf("QAL0001")->balance; }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoSingleBill bills{clock, products};
    Dispatcher dispatcher;
};

TEST_F(SingleBillAnswers, BpjsInquiryOfSeveralMonthsColumnByColumn) {
    // The months column "03" is kept as two characters.
    const DemoReply r = Inquire("9000010" "8888801000002       " "03");
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(4), "107500");  // 3 x 35.000 + 2.500
    // The reply record has the identifier in 20 characters, then bill 105000 and admin 2500 in 12
    // digits each. The phone number and months follow in 32-character columns, then sequence 1 in
    // ten digits, for 171 characters.
    const std::string expected = std::string("900001") + "0" + "8888801000002       " + "0" +
                                 "0" + "20240517" + "103045" + "BUDI HARTONO                  " +
                                 "000000105000" + "000000002500" +
                                 "081234567890                    " +
                                 "03                              " + "0000000001";
    EXPECT_EQ(r.message.GetBit(48), expected);
    // The text may be split between elements 62 and 120, so the two are compared joined.
    EXPECT_EQ(r.message.GetBit(62) + r.message.GetBit(120),
              "INFO BPJS KESEHATAN||NO VA         : 8888801000002|NAMA          : BUDI HARTONO|"
              "JUMLAH PREMI  : 03 BULAN|TAGIHAN       : Rp 105.000|ADMIN BANK    : Rp 2.500|"
              "TOTAL BAYAR   : Rp 107.500");

    // No phone number needed: "XX" in the buy-flag and payment-kind columns.
    const std::string noPhone = Inquire("9000010" "8888801000001       " "01").message.GetBit(48);
    // Offsets 27 and 28 are the two columns after the identifier. They hold "00" when a phone
    // number is required (see the payment test below).
    EXPECT_EQ(noPhone.substr(27, 2), "XX");
    // Months outside 01 to 12 have no bill.
    EXPECT_EQ(Inquire("9000010" "8888801000001       " "13").message.GetBit(39), "14");
    EXPECT_EQ(Inquire("9000010" "8888801000001       " "00").message.GetBit(39), "14");
}

TEST_F(SingleBillAnswers, IdentifierColumnsMustBeExactlyPadded) {
    const std::string nop = "3201010001001000100012345";
    const struct {
        std::string e48;
        const char* code;
        const char* amount;
    } cases[] = {
        // Two identifier columns: blank-padded to forty; the year 2023 has its own bill.
        {"5700220" + nop + std::string(15, ' ') + "23", "00", "392500"},
        {"5700220" + nop + std::string(15, ' ') + "24", "00", "452500"},
        // Padded to twenty only: the host does not know the number.
        {"5700220" + nop + "23", "14", ""},
        {"5700110" "327301000100100020  " "23", "00", "415000"},
        {"5700110" "327301000100100020  " "24", "14", ""},
        // Payment code and identity card number, twenty each.
        {"7800220" "1234567890123       " "3273010101800001    " "00", "00", "877500"},
        {"7800220" "1234567890123       " "3273010101800002    " "00", "14", ""},
        {"1004010" "0110000001          " "00", "00", "256800"},
        {"1004010" "0110000001          " "00X", "14", ""},
    };
    for (const auto& c : cases) {
        const DemoReply r = Inquire(c.e48);
        EXPECT_EQ(r.message.GetBit(39), c.code) << c.e48;
        EXPECT_EQ(r.message.GetBit(4), c.amount) << c.e48;
    }
    // The forty-character column stands in place of the two 20-character columns, so the name is
    // at 7+40+16 = 63 and the record is 191 long.
    const std::string pbb = Inquire("5700220" + nop + std::string(15, ' ') + "23").message.GetBit(48);
    ASSERT_EQ(pbb.size(), 191u);
    EXPECT_EQ(pbb.substr(7, 40), nop + std::string(15, ' '));
    EXPECT_EQ(pbb.substr(63, 30), "H. ABDUL MANAF                ");
}

TEST_F(SingleBillAnswers, PaymentCountedPerCustomerAndDebited) {
    const Money before = Balance();
    const DemoReply gas = Inquire("1004010" "0110000001          " "00");
    // Paying one less than the 256800 quoted is refused with 13.
    EXPECT_EQ(Pay(gas, "000000000101", 256799).message.GetBit(39), "13");
    const DemoReply paid = Pay(gas, "000000000102", 256800);
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "TERIMA KASIH, TAGIHAN PGN ANDA LUNAS");
    EXPECT_EQ(paid.message.GetBit(62),
              "CBSTRUK PEMBAYARAN TAGIHAN PGN||LFID PELANGGAN : 0110000001|LFNAMA : CV SUMBER "
              "GAS|LFNO REF : 000000000102|LBTAGIHAN : Rp 254.300|LFADMIN BANK : Rp 2.500|"
              "LBTOTAL BAYAR : Rp 256.800|");
    EXPECT_EQ(Balance(), before - 256800);
    EXPECT_EQ(Pay(gas, "000000000102", 256800).message.GetBit(39), "94");
    // All three attempts count for the customer: the underpayment, the payment and the duplicate.
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("0110000001"), 3);
    EXPECT_EQ(products.Ledger().PaymentsOfReference("000000000102"), 2);
    EXPECT_EQ(bills.DuplicatePayments(), 1);

    // A participant who needs a phone number pays only with one.
    const DemoReply asked = Inquire("9000010" "8888801000003       " "02");
    // This participant's record shows "00" at offsets 27 and 28. The payment is then refused with
    // 30 until element 120 carries a phone number, which the host records as sent.
    EXPECT_EQ(asked.message.GetBit(48).substr(27, 2), "00");
    EXPECT_EQ(Pay(asked, "000000000103", 72500).message.GetBit(39), "30");
    EXPECT_EQ(Pay(asked, "000000000104", 72500, "08561234567").message.GetBit(39), "00");
    EXPECT_EQ(bills.Seen().back().element120, "08561234567");
}

TEST_F(SingleBillAnswers, DebitedPaymentsLeftWithoutAValidReply) {
    const struct {
        const char* e48;
        Money amount;
        Fault fault;
    } cases[] = {
        {"9000010" "8888801000006       " "01", 44500, Fault::CloseWithoutReply},
        {"1004010" "0110000004          " "00", 95900, Fault::WrongProcessingCode},
        {"7800220" "1234567890125       " "3273010101800003    " "00", 622500,
         Fault::CloseWithoutReply},
    };
    // Each staged fault is debited in full while element 39 still reads 00, so only the fault
    // tells the counter nothing valid arrived.
    int reference = 200;
    for (const auto& c : cases) {
        const Money before = Balance();
        const DemoReply inquiry = Inquire(c.e48);
        ASSERT_EQ(inquiry.message.GetBit(39), "00") << c.e48;
        const DemoReply r = Pay(inquiry, "000000000" + std::to_string(++reference), c.amount);
        EXPECT_EQ(r.fault, c.fault) << c.e48;
        EXPECT_EQ(r.message.GetBit(39), "00") << c.e48;
        EXPECT_EQ(Balance(), before - c.amount) << c.e48;
    }
    // Because Ask echoes the request, even this inquiry's reply carries element 48 to pay with.
    // The payment is refused with 05 and no text in element 62.
    const DemoReply refused = Inquire("9000310" "8888802000003       " "00");
    const DemoReply silent = Pay(refused, "000000000301", 122500);
    EXPECT_EQ(silent.message.GetBit(39), "05");
    EXPECT_EQ(silent.message.GetBit(62), "");
    // A bill already paid is reported as a text, and the number ending in 007 closes the
    // connection at the inquiry itself.
    EXPECT_EQ(Inquire("9000010" "8888801000004       " "01").message.GetBit(62),
              "TAGIHAN SUDAH TERBAYAR|NO VA : 8888801000004");
    EXPECT_EQ(Inquire("9000010" "8888801000007       " "01").fault, Fault::CloseWithoutReply);
}

}  // namespace
}  // namespace tago::sim
