// The demo host's multi-payment customers: only requests in the multi-payment mode are theirs,
// parts follow one another by element 120, and one payment pays every part.
#include <gtest/gtest.h>

#include "sim/ask.h"
#include "sim/multi_payment.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed clock is shared by the products and the bills, so dated fields come out the same in
// every run.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// The bills hold the products, and a payment debits the products' balances and is counted in their
// ledger. SetUp registers the products first.
class MultiPaymentAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(bills.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        bills.Register(dispatcher);
    }
    // Element 18 decides whether a request is in the multi-payment mode. Element 120, when given,
    // asks for the part that follows the one it names.
    DemoReply Inquire(const std::string& e18, const std::string& e120 = "") {
        Elements e{{3, "380000"}, {18, e18}, {48, "1003010541100000001        00"}};
        if (!e120.empty()) e.emplace_back(120, e120);
        return Ask(dispatcher, e, 1);
    }
    DemoReply Pay(const std::string& e18, const std::string& amount, const std::string& record,
                  const std::string& reference) {
        return Ask(
            dispatcher,
            {{3, "180000"}, {4, amount}, {18, e18}, {37, reference}, {42, "QAL0001"}, {48, record}},
            1);
    }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoMultiPayment bills{clock, products};
    Dispatcher dispatcher;
};

TEST_F(MultiPaymentAnswers, PartsInTheMultiPaymentModeAndOnePaymentForAll) {
    // Not in the multi-payment mode: another family's, here nobody's.
    EXPECT_EQ(Inquire("5111").message.GetBit(39), "14");

    const DemoReply first = Inquire("0001");
    EXPECT_EQ(first.message.GetBit(39), "00");
    EXPECT_EQ(first.message.GetBit(4), "152500");
    EXPECT_EQ(first.message.GetBit(62), "202601");
    // The first part's element 120, sent back unchanged, fetches the next part, whose element 120
    // then reads "002000003".
    EXPECT_EQ(first.message.GetBit(120), "001000003");
    const DemoReply second = Inquire("0001", "001000003");
    EXPECT_EQ(second.message.GetBit(4), "154500");
    EXPECT_EQ(second.message.GetBit(120), "002000003");

    const std::string& record = first.message.GetBit(48);
    // A payment outside the mode gets 30, and a payment of only the first part's 152500 gets 13.
    // Only the 458000 total pays, and it answers with 3 in element 120.
    EXPECT_EQ(Pay("5111", "458000", record, "000000000001").message.GetBit(39), "30");
    EXPECT_EQ(Pay("0001", "152500", record, "000000000002").message.GetBit(39), "13");
    const DemoReply paid = Pay("0001", "458000", record, "000000000003");
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_EQ(paid.message.GetBit(120), "3");
    // The payment point starts from 2500000 in the data and is debited once for the whole amount.
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 458000);
    // Paid: a further payment is refused, and counted.
    EXPECT_EQ(Pay("0001", "458000", record, "000000000004").message.GetBit(39), "88");
    // The ledger counts all four payment attempts, including the refused and the late ones. An
    // inquiry after payment also gets 88.
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("541100000001"), 4);
    EXPECT_EQ(Inquire("0001").message.GetBit(39), "88");
}

}  // namespace
}  // namespace tago::sim
