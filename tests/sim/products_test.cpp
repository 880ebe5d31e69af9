// The demo host's products: the bill record laid out by hand, the data files, and the answers.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sim/products.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed time reappears in the records as the columns "20240517" and "103045".
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// Record layout: product 6, "0", identifier 20, "0", "0", date 8, time 6, name 30, amount 12,
// admin 12, two text columns of 32, sequence 10. That adds up to 6+1+20+1+1+8+6+30+12+12+32+32+10
// = 171. Numbers are zero-padded on the left and text is blank-padded on the right.
TEST(DemoProducts, BillRecordsColumnByColumn) {
    const DemoBill one{"100301", "123456789012", "",         "BUDI SANTOSO",
                       152500,   2500,           "R1/900VA", "JAN 2024"};
    const std::string expectedOne =
        std::string("100301") + "0" + "123456789012        " + "0" + "0" + "20240517" + "103045" +
        "BUDI SANTOSO                  " + "000000152500" + "000000002500" +
        "R1/900VA                        " + "JAN 2024                        " + "0000000001";
    EXPECT_EQ(BillRecord(one, kNow, 1), expectedOne);
    EXPECT_EQ(expectedOne.size(), 171u);

    const DemoBill two{"100302", "123456789012", "5300123456", "BUDI SANTOSO",
                       312000,   5000,           "",           ""};
    // A second identifier adds its own 20-character column right after the first, at offset 27.
    // That moves the name from 43 to 63 and makes the record 191 long; the sequence 42 becomes
    // "0000000042".
    const std::string record = BillRecord(two, kNow, 42);
    EXPECT_EQ(record.size(), 191u);
    EXPECT_EQ(record.substr(27, 20), "5300123456          ");  // characters 28 to 47
    EXPECT_EQ(record.substr(63, 30), "BUDI SANTOSO                  ");
    EXPECT_EQ(record.substr(181), "0000000042");
}

class Answers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
    }

    // The request is packed and unpacked again, skipping the first two characters of the packed
    // form, so the handler sees the elements as they would arrive. Administrative requests go in
    // with entry 0, all others with entry 1.
    DemoReply Ask(const std::string& mti, const std::vector<std::pair<int, std::string>>& e,
                  bool administrative = false) {
        TIsoAJN request;
        for (const auto& [k, v] : e)
            request.SetBit(k, v);
        request.Unpack(request.Pack(0, mti).substr(2));
        DemoReply reply;
        const Handler* handler = dispatcher.Find(request, administrative);
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr)
            (*handler)(DemoRequest{request, administrative ? 0 : 1, administrative, true}, reply);
        return reply;
    }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    Dispatcher dispatcher;
};

// Trailing characters after a known customer number still find its bill. An unknown number or an
// unknown product code gets 14. With one identifier column the name sits at offset 43 of the reply
// record.
TEST_F(Answers, InquiriesFindTheBillOfTheLongestKnownNumber) {
    const struct {
        const char* mti;
        const char* e48;
        const char* code;
        const char* name;
    } cases[] = {
        {"0200", "1003010123456789012", "00", "BUDI SANTOSO"},
        {"0200", "100301012345678901210", "00", "BUDI SANTOSO"},  // receipt digit and "0"
        {"0200", "1003010543210987654", "00", "SITI RAHAYU"},
        {"0601", "3073110081234567890", "00", "PULSA 10.000"},
        {"0200", "1003010999", "14", ""},
        {"0200", "9999990123456789012", "14", ""},
    };
    for (const auto& c : cases) {
        const DemoReply r = Ask(c.mti, {{3, "380000"}, {48, c.e48}});
        EXPECT_EQ(r.message.GetBit(39), c.code) << c.e48;
        if (std::string(c.code) == "00") {
            EXPECT_EQ(Trim(r.message.GetBit(48).substr(43, 30)), c.name) << c.e48;
        }
    }
    const DemoReply r = Ask("0200", {{3, "380000"}, {48, "1003010123456789012"}});
    // Element 4 carries the total to pay, which the payment below sends back as 000000155000.
    EXPECT_EQ(r.message.GetBit(4), "155000");
}

TEST_F(Answers, PaymentsAreCountedPerReferenceAndLowerTheBalance) {
    const std::vector<std::pair<int, std::string>> pay{
        {3, "180000"},
        {4, "000000155000"},
        {37, "000000000001"},
        {42, "QAL0001"},
        {48, BillRecord(products.Bills()[0], kNow, 1)}};
    // A successful payment debits 155000 from the opening 2500000. Repeating the reference gives
    // 94 with no debit, but counts as a second payment and one duplicate.
    EXPECT_EQ(Ask("0200", pay).message.GetBit(39), "00");
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 155000);
    EXPECT_EQ(Ask("0200", pay).message.GetBit(39), "94");
    EXPECT_EQ(products.PaymentsOf("000000000001"), 2);
    EXPECT_EQ(products.DuplicatePayments(), 1);
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 155000);

    // 170000 with a known reference returns the receipt with the customer's name in element 62; an
    // unknown reference gets 25.
    const DemoReply again = Ask("0200", {{3, "170000"}, {37, "000000000001"}});
    EXPECT_EQ(again.message.GetBit(39), "00");
    EXPECT_NE(again.message.GetBit(62).find("BUDI SANTOSO"), std::string::npos);
    EXPECT_EQ(Ask("0200", {{3, "170000"}, {37, "000000000999"}}).message.GetBit(39), "25");

    // QAL0002 has no balance and 99999999999 exceeds QAL0001's balance, so both are refused with
    // 51.
    EXPECT_EQ(Ask("0200", {{3, "180000"}, {4, "1"}, {37, "2"}, {42, "QAL0002"}}).message.GetBit(39),
              "51");
    EXPECT_EQ(Ask("0200", {{3, "180000"}, {4, "99999999999"}, {37, "3"}, {42, "QAL0001"}})
                  .message.GetBit(39),
              "51");
}

TEST_F(Answers, PackagesComeWithTheBillAndArePaidAtTheirPrice) {
    // The inquiry lists the packages in element 63 as name#code|price, joined by "$".
    const DemoReply bill = Ask("0200", {{3, "380000"},
                                        {48,
                                         "5500310"
                                         "7700110001"}});
    EXPECT_EQ(bill.message.GetBit(39), "00");
    EXPECT_EQ(bill.message.GetBit(63), "PAKET A#PKA001|120000$PAKET B#PKB002|150000");
    const std::string record = bill.message.GetBit(48);
    const struct {
        const char* e120;
        const char* amount;
        const char* code;
    } cases[] = {
        {"", "000000150000", "13"},                // no package named
        {"PKB002|PAKET B", "000000120000", "13"},  // another price
        {"PKX999|PAKET X", "000000150000", "13"},  // a package not offered
        {"PKB002|PAKET B", "000000150000", "00"},
    };
    int reference = 10;
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> pay{{3, "180000"},
                                                     {4, c.amount},
                                                     {37, std::to_string(++reference)},
                                                     {42, "QAL0001"},
                                                     {48, record}};
        // An empty case leaves element 120 unset rather than sending it blank.
        if (*c.e120 != '\0') pay.push_back({120, c.e120});
        EXPECT_EQ(Ask("0200", pay).message.GetBit(39), c.code) << c.e120 << " " << c.amount;
    }
    EXPECT_EQ(products.BalanceOf("QAL0001")->balance, 2500000 - 150000);
    // A product without priced packages offers none.
    EXPECT_EQ(Ask("0200", {{3, "380000"}, {48, "5100110121000111222"}}).message.GetBit(63), "");
}

TEST_F(Answers, BalanceWithDotsOrRefusalWithAText) {
    // An administrative 0800 with element 70 "200" reads the balance. The amounts come back with
    // thousand dots between "|" fields; a terminal without a balance gets 17 and a text.
    const DemoReply ok = Ask("0800", {{42, "QAL0001"}, {70, "200"}}, true);
    EXPECT_EQ(ok.message.GetBit(39), "00");
    EXPECT_EQ(ok.message.GetBit(62), "||2.500.000|100.000|150.000||");
    const DemoReply none = Ask("0800", {{42, "QAL0002"}, {70, "200"}}, true);
    EXPECT_EQ(none.message.GetBit(39), "17");
    EXPECT_NE(none.message.GetBit(62).find('|'), std::string::npos);
}

TEST(DemoProductsData, MalformedLinesAreNamed) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    test::WriteFile(base + "payment_points.txt", "QAL0001|TOKO|KOTA\n");
    test::WriteFile(base + "balances.txt", "QAL0001|1000|0|0\n");
    const struct {
        const char* customers;
        const char* where;
    } cases[] = {
        {"; comment\n100301|1||A|1|0|x|y\n10030|1||A|1|0|x|y\n", "customers.txt line 3"},
        {"100301|1||A|1.000|0|x|y\n", "customers.txt line 1"},
        {"100301|1||A|1|0|x\n", "customers.txt line 1"},
    };
    for (const auto& c : cases) {
        test::WriteFile(base + "customers.txt", c.customers);
        test::FixedClock clock{kNow};
        DemoProducts products(clock);
        std::string error;
        EXPECT_FALSE(products.Load(base, &error)) << c.customers;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
    test::FixedClock clock{kNow};
    DemoProducts products(clock);
    std::string error;
    EXPECT_FALSE(products.Load(base + "missing", &error));
}

}  // namespace
}  // namespace tago::sim
