// The demo host's prepaid sales: the catalogue files agree with what it sells, phone credit on
// its entry, "WIFI ID" purchases that stay pending and their status check, the staged faults.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/prepaid.h"
#include "support/fixed_clock.h"
#include "tests/sim/ask.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// Binary mode keeps line endings as stored, so the caller strips "\r" itself and the check works
// the same whichever line endings the files were saved with.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both product sets load from the same data folder and register on one dispatcher, so each request
// reaches whichever handler claims it. Products must be loaded first, because the prepaid set is
// built over it and debits its balances.
class PrepaidAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(prepaid.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        prepaid.Register(dispatcher);
    }

    // The entry number selects the counter entry the request arrives on: in these tests 11 is the
    // phone-credit entry, 29 the WIFI ID entry and 27 the player voucher entry, and a product
    // asked on the wrong entry is refused with 12.
    DemoReply Ask(const Elements& e, int entry) { return sim::Ask(dispatcher, e, entry); }
    DemoReply Inquire(const std::string& e48, int entry) {
        // Processing code 380000 asks for a price; 180000 buys and 170000 checks a status.
        return Ask({{3, "380000"}, {48, e48}}, entry);
    }
    DemoReply Buy(const std::string& e48, const std::string& amount, const std::string& reference,
                  int entry) {
        // Every purchase comes from terminal QAL0001, the same terminal Balance() reads, so a
        // debit shows up there.
        return Ask({{3, "180000"}, {4, amount}, {37, reference}, {42, "QAL0001"}, {48, e48}},
                   entry);
    }
    // The status check always goes on the WIFI ID entry with a zero amount and the fixed reference
    // 000000000900. Element 48 is "5XXX010", the phone number, eight blanks and "00"; the reply
    // puts the purchased product's code in place of "XXX".
    DemoReply Check(const std::string& phone) {
        return Ask({{3, "170000"},
                    {4, "000000000000"},
                    {37, "000000000900"},
                    {42, "QAL0001"},
                    {48, "5XXX010" + phone + "        00"}},
                   29);
    }
    // QAL0001 must be in the loaded balances, because the pointer is dereferenced without a check.
    Money Balance() { return products.BalanceOf("QAL0001")->balance; }

    // The clock is fixed, so every time written into a reply is the same on each run.
    test::FixedClock clock{QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45))};
    DemoProducts products{clock};
    DemoPrepaid prepaid{products};
    Dispatcher dispatcher;
};

// Every denomination and voucher the counter is shown is one the host sells, under the same
// provider or game; and every product the host sells is shown.
TEST_F(PrepaidAnswers, CatalogueFilesAgreeWithTheProducts) {
    // Each listed code is counted once. The final comparison with Products().size() therefore
    // shows every sold product is listed, as long as no code appears twice.
    int shown = 0;
    for (const char* file : {"pulsa/001.txt", "pulsa/002.txt", "games.txt"}) {
        std::string text =
            ReadFile(test::SourcePath(std::string("sim/data/catalogue/list/product/") + file));
        // Line breaks are dropped so entries are split only on "#". The text must end in "CHK",
        // the trailer after the last "#", which pop_back then removes.
        text = ReplaceAll(ReplaceAll(text, "\r", ""), "\n", "");
        ASSERT_EQ(text.substr(text.size() - 3), "CHK") << file;
        TExplodeArray entries = Explode("#", text);
        entries.pop_back();
        for (const std::string& entry : entries) {
            // An entry is provider|names|codes|fourth column, with "*" between items. In the
            // phone-credit files the fourth column has one item per name; the games file is
            // exempt.
            const TExplodeArray f = Explode("|", entry);
            ASSERT_GE(f.size(), 4u) << entry;
            const TExplodeArray names = Explode("*", f[1]);
            const TExplodeArray codes = Explode("*", f[2]);
            ASSERT_EQ(names.size(), codes.size()) << entry;
            if (std::string(file) != "games.txt") {
                EXPECT_EQ(Explode("*", f[3]).size(), names.size()) << entry;
            }
            for (const std::string& code : codes) {
                const PrepaidProduct* p = prepaid.Find(code);
                ASSERT_NE(p, nullptr) << code;
                EXPECT_EQ(p->provider, f[0]) << code;
                ++shown;
            }
        }
    }
    EXPECT_EQ(shown, static_cast<int>(prepaid.Products().size()));
}

TEST_F(PrepaidAnswers, PhoneCreditIsPricedAndSoldOncePerReference) {
    // "500510" + "0" + the number blank-padded to 20 + its first character + "0".
    const std::string e48 = "5005100081234567890        00";
    const DemoReply priced = Inquire(e48, 11);
    EXPECT_EQ(priced.message.GetBit(39), "00");
    // The price inquiry answers in element 4 with the amount to pay, 11500 for the 10.000 credit
    // named in the receipt.
    EXPECT_EQ(priced.message.GetBit(4), "11500");
    const Money before = Balance();
    const DemoReply sold = Buy(e48, "11500", "000000000001", 11);
    EXPECT_EQ(sold.message.GetBit(39), "00");
    EXPECT_EQ(sold.message.GetBit(62),
              "PEMBELIAN TELKOMSEL SIMPATI 10.000 BERHASIL|NO HP : 081234567890|SN : "
              "0000000000000001");
    EXPECT_EQ(Balance(), before - 11500);
    // The same reference again is answered 94 with no second debit, yet the ledger still records
    // both attempts: two for the customer and two for the reference.
    EXPECT_EQ(Buy(e48, "11500", "000000000001", 11).message.GetBit(39), "94");
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("081234567890"), 2);
    EXPECT_EQ(products.Ledger().PaymentsOfReference("000000000001"), 2);
    EXPECT_EQ(Balance(), before - 11500);
}

TEST_F(PrepaidAnswers, RefusalsOfTheInquiry) {
    const struct {
        std::string e48;
        int entry;
        const char* code;
    } cases[] = {
        {"5005100081234567890        00", 29, "12"},  // phone credit on the WIFI ID entry
        {"5090010081234567890        00", 11, "12"},  // WIFI ID on the phone-credit entry
        {"5005100081234567890        80", 11, "30"},  // closing characters wrong
        {"5005100081234567890       00", 11, "30"},  // one character short
        {"5005100071234567890        00", 11, "14"},  // not a mobile number
        {"5005100081200000014        00", 11, "14"},  // staged refusal
        {"8000110" "12345678" "            " "00", 27, "00"},  // a voucher for a player
        {"8000110" "12345678" "            " "00", 11, "12"},
    };
    // Element 39 carries the answer code: 12 wrong entry, 30 bad layout, 14 no such number or a
    // staged refusal, 00 accepted.
    for (const auto& c : cases)
        EXPECT_EQ(Inquire(c.e48, c.entry).message.GetBit(39), c.code) << c.e48;
}

TEST_F(PrepaidAnswers, WifiIdPendingThenTheStatusCheckTellsTheEnd) {
    const Money before = Balance();
    // A WIFI ID purchase answers 16 with status SEDANG DIPROSES, but the balance is already
    // debited.
    const DemoReply pending = Buy("5090070081300000016        00", "20000", "000000000002", 29);
    EXPECT_EQ(pending.message.GetBit(39), "16");
    EXPECT_NE(pending.message.GetBit(62).find("LFSTATUS         : SEDANG DIPROSES|"),
              std::string::npos);
    EXPECT_EQ(Balance(), before - 20000);
    // The check settles the purchase as SUKSES and echoes the bought element 48. It counts as one
    // status check, not as a second payment.
    const DemoReply done = Check("081300000016");
    EXPECT_EQ(done.message.GetBit(39), "00");
    EXPECT_EQ(done.message.GetBit(48), "5090070081300000016        00");
    EXPECT_NE(done.message.GetBit(62).find("LFSTATUS         : SUKSES|"), std::string::npos);
    EXPECT_EQ(prepaid.StatusChecksFor("081300000016"), 1);
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("081300000016"), 1);

    EXPECT_EQ(Buy("5090070081300000006        00", "20000", "000000000003", 29)
                  .message.GetBit(39),
              "16");
    // The number ending in 06 ends in failure (06) on every check. Trace: before minus 20000 for
    // the first purchase, minus 20000 for this one, plus a single 20000 refund gives before minus
    // 20000, so the repeated check does not refund twice.
    EXPECT_EQ(Check("081300000006").message.GetBit(39), "06");
    EXPECT_EQ(Check("081300000006").message.GetBit(39), "06");
    EXPECT_EQ(Balance(), before - 20000);  // refunded once
    // A number that was never bought is answered 14.
    EXPECT_EQ(Check("081299999999").message.GetBit(39), "14");
}

TEST_F(PrepaidAnswers, StagedPurchaseFaults) {
    const Money before = Balance();
    // The number ending in 05 is refused with 05 and nothing is debited; the one ending in 04 is
    // debited and then the connection closes without a reply.
    const DemoReply refused = Buy("5005100081200000005        00", "11500", "000000000004", 11);
    EXPECT_EQ(refused.message.GetBit(39), "05");
    EXPECT_EQ(Balance(), before);
    const DemoReply lost = Buy("5005100081200000004        00", "11500", "000000000005", 11);
    EXPECT_EQ(lost.fault, Fault::CloseWithoutReply);
    EXPECT_EQ(Balance(), before - 11500);  // debited, though the counter never hears it
    // An amount other than the quoted price (10000 against 11500) is refused with 13.
    EXPECT_EQ(Buy("5005100081234567890        00", "10000", "000000000006", 11)
                  .message.GetBit(39),
              "13");
}

}  // namespace
}  // namespace tago::sim
