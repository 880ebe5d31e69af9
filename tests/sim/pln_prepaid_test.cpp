// The demo host's prepaid electricity: token inquiries by meter and IDPEL laid out by hand, the
// unsold token, purchases counted per IDPEL, the lost purchase that the manual advice answers,
// non-bill charges, and what it leaves to the handlers registered before it.
#include <gtest/gtest.h>

#include "sim/pln.h"
#include "sim/pln_prepaid.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The same fixed time appears as "20240517" and "103045" in the records laid out below.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));
// kBlank20 fills a twenty-character number field that the request leaves empty.
constexpr const char* kBlank20 = "                    ";

// Registers products, postpaid electricity and then prepaid in that order. OtherProductsGoOn
// relies on this to show that requests prepaid does not take still reach the earlier handlers.
class PrepaidAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(pln.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(prepaid.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        pln.Register(dispatcher);
        prepaid.Register(dispatcher);
    }

    // Packs and unpacks the request as a counter would, then calls the chosen handler on entry 2.
    DemoReply Ask(const std::vector<std::pair<int, std::string>>& e) {
        TIsoAJN request;
        for (const auto& [k, v] : e)
            request.SetBit(k, v);
        request.Unpack(request.Pack(0, "0200").substr(2));
        DemoReply reply;
        const Handler* handler = dispatcher.Find(request, false);
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) (*handler)(DemoRequest{request, 2, false, true}, reply);
        return reply;
    }
    // A payment carries the inquiry's record in element 48, the amount in 4 and the reference in
    // 37 for payment point QAL0001.
    DemoReply Pay(const std::string& record, const std::string& amount,
                  const std::string& reference) {
        return Ask({{3, "180000"}, {4, amount}, {37, reference}, {42, "QAL0001"}, {48, record}});
    }
    Money Balance() { return products.BalanceOf("QAL0001")->balance; }

    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoPln pln{clock, products};
    DemoPlnPrepaid prepaid{clock, products};
    Dispatcher dispatcher;
};

// A purchase record of 20.000 by the meter number 14200000001 (identifier 2).
std::string Purchase14200000001(const char* flags) {
    // The layout is "1003020", an empty 20-character slot, the meter at offset 27, two flag
    // characters, the date and time, a 30-character name at offset 63, the 12-digit amount and
    // admin fee, two 32-character fields and a 10-digit tail, 191 characters in all. 20000 plus
    // the 2500 fee is the 22500 paid.
    return std::string("1003020") + kBlank20 + "14200000001         " + flags + "20240517" +
           "103045" + "BUDI SANTOSO                  " + "000000020000" + "000000002500" +
           "R1/1300VA                       " + "PRABAYAR                        " + "0000000001";
}

// An advice puts the IDPEL in the first slot and leaves the meter blank. It uses the flags "3P",
// writes the date day first, and carries zero amounts.
std::string Advice(const std::string& idpel) {
    return std::string("1003020") + idpel + "        " + kBlank20 + "3P" + "17052024" + "103045" +
           "                              " + "000000000000" + "000000000000" +
           "                                " + "                                " + "0000000001";
}

TEST_F(PrepaidAnswers, TokenInquiryByMeterOrIdpel) {
    // Both the meter number and the IDPEL find the same customer, so the loop checks one expected
    // answer for the two.
    for (const char* number : {"14200000001         ", "532200000001        "}) {
        const DemoReply r =
            Ask({{3, "380000"}, {48, std::string("1003020") + number + kBlank20 + "00"}});
        EXPECT_EQ(r.message.GetBit(39), "00");
        // The expected text covers the first 181 characters, and the rest is copied from the
        // reply, so only the layout up to the two 32-character fields is compared.
        EXPECT_EQ(r.message.GetBit(48),
                  std::string("1003020") + "14200000001         " + "532200000001        " +
                      "00" + "20240517" + "103045" + "BUDI SANTOSO                  " +
                      "000000000000" + "000000002500" + "R1/1300VA                       " +
                      "PRABAYAR                        " + r.message.GetBit(48).substr(181));
        EXPECT_EQ(r.message.GetBit(62),
                  "00NO METER     : 14200000001|IDPEL        : 532200000001|"
                  "NAMA         : BUDI SANTOSO|TARIF/DAYA   : R1/1300VA|ADMIN BANK   : Rp 2.500");
        EXPECT_FALSE(r.message.IsPresent(122));
    }
    // Meter ...002 has an unsold token of 20000, shown in element 122 and as the last line of
    // element 62. Meter ...006 gets 88.
    const DemoReply ani = Ask({{3, "380000"},
                               {48, std::string("1003020") + "14200000002         " + kBlank20 +
                                        "00"}});
    EXPECT_EQ(ani.message.GetBit(122), "20000|");
    EXPECT_EQ(Explode("|", ani.message.GetBit(62)).back(), "TOKEN UNSOLD : Rp 20.000");

    const DemoReply refused = Ask({{3, "380000"},
                                   {48, std::string("1003020") + "14200000006         " +
                                            kBlank20 + "00"}});
    EXPECT_EQ(refused.message.GetBit(39), "88");
}

TEST_F(PrepaidAnswers, PurchaseDebitsOnceAndCountsPerIdpel) {
    const Money before = Balance();
    // 22500 is the 20000 purchase plus the 2500 fee.
    const DemoReply paid = Pay(Purchase14200000001("00"), "22500", "000000000101");
    EXPECT_EQ(paid.message.GetBit(39), "00");
    // The token is kept under the IDPEL, not under the meter number that the record used.
    ASSERT_EQ(prepaid.TokensOf("532200000001").size(), 1u);
    const IssuedToken& token = prepaid.TokensOf("532200000001")[0];
    EXPECT_EQ(token.token.size(), 24u);  // five groups of four digits
    EXPECT_NE(paid.message.GetBit(62).find("|LBSTROOM/TOKEN    : " + token.token + "|"),
              std::string::npos);
    EXPECT_EQ(Balance(), before - 22500);

    // The same reference again is a duplicate; a wrong amount or layout is refused undebited.
    EXPECT_EQ(Pay(Purchase14200000001("00"), "22500", "000000000101").message.GetBit(39), "94");
    EXPECT_EQ(Pay(Purchase14200000001("00"), "20000", "000000000102").message.GetBit(39), "30");
    EXPECT_EQ(Pay(Purchase14200000001("00").substr(0, 190), "22500", "000000000103")
                  .message.GetBit(39),
              "30");
    EXPECT_EQ(Balance(), before - 22500);
    // The ledger counts every attempt for the IDPEL (four) and the repeated reference twice.
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("532200000001"), 4);
    EXPECT_EQ(products.Ledger().PaymentsOfReference("000000000101"), 2);
}

TEST_F(PrepaidAnswers, UnsoldTokenIsSoldWhenTaken) {
    std::string record = Purchase14200000001("11");
    // Offset 27 is the meter field and 63 the name, so the purchase becomes meter ...002's with
    // its own name. The flags are "11".
    record.replace(27, 20, "14200000002         ");
    record.replace(63, 30, "ANI RAHMAWATI                 ");
    const DemoReply paid = Pay(record, "22500", "000000000201");
    EXPECT_EQ(paid.message.GetBit(39), "00");
    EXPECT_NE(paid.message.GetBit(62).find("TOKEN UNSOLD"), std::string::npos);
    // Taking the unsold token in a purchase clears the meter's unsold amount to zero.
    EXPECT_EQ(prepaid.FindMeter("14200000002")->unsold, 0);
}

TEST_F(PrepaidAnswers, LostPurchaseIsAnsweredByTheAdvice) {
    std::string record = Purchase14200000001("00");
    // Meter ...003 is staged to debit and then close the connection without a reply.
    record.replace(27, 20, "14200000003         ");
    const Money before = Balance();
    const DemoReply lost = Pay(record, "22500", "000000000301");
    EXPECT_EQ(lost.fault, Fault::CloseWithoutReply);
    EXPECT_EQ(Balance(), before - 22500);  // debited all the same

    // An advice by IDPEL with amount 0 delivers the token already issued, marks it delivered and
    // labels it a manual advice. It is not counted as a payment, and the balance is unchanged.
    const DemoReply advice = Pay(Advice("532200000003"), "0", "000000000302");
    EXPECT_EQ(advice.message.GetBit(39), "00");
    const IssuedToken& token = prepaid.TokensOf("532200000003").at(0);
    EXPECT_TRUE(token.delivered);
    EXPECT_NE(advice.message.GetBit(62).find(token.token), std::string::npos);
    EXPECT_NE(advice.message.GetBit(62).find("MANUAL ADVICE"), std::string::npos);
    EXPECT_EQ(Balance(), before - 22500);  // the advice pays nothing
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("532200000003"), 1);
    EXPECT_EQ(prepaid.AdvicesOf("532200000003"), 1);

    // An advice with an amount is no advice.
    EXPECT_EQ(Pay(Advice("532200000003"), "20000", "000000000303").message.GetBit(39), "30");
}

TEST_F(PrepaidAnswers, PendingRefusedAndUnknownAdvices) {
    std::string pending = Purchase14200000001("00");
    pending.replace(27, 20, "14200000004         ");
    // Meter ...004 answers the purchase with 16 and a text pointing to an advice, which then
    // succeeds.
    const DemoReply r = Pay(pending, "22500", "000000000401");
    EXPECT_EQ(r.message.GetBit(39), "16");
    EXPECT_NE(r.message.GetBit(62).find("ADVICE"), std::string::npos);
    EXPECT_EQ(Pay(Advice("532200000004"), "0", "000000000402").message.GetBit(39), "00");

    std::string refused = Purchase14200000001("00");
    refused.replace(27, 20, "14200000005         ");
    // Meter ...005 closes without a reply, and its advice is refused with 05.
    EXPECT_EQ(Pay(refused, "22500", "000000000501").fault, Fault::CloseWithoutReply);
    EXPECT_EQ(Pay(Advice("532200000005"), "0", "000000000502").message.GetBit(39), "05");

    // Nothing bought: nothing to tell.
    EXPECT_EQ(Pay(Advice("532200000001"), "0", "000000000601").message.GetBit(39), "88");
}

TEST_F(PrepaidAnswers, NonBillChargeInquiryAndPayment) {
    // "1003110" selects non-bill charges with a 13-digit registration number padded to 20.
    const std::string data = std::string("1003110") + "5390000000001       " + "00";
    const DemoReply r = Ask({{3, "380000"}, {48, data}});
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(4), "1253000");
    // The first two characters of element 62 are skipped before it is split on "|".
    EXPECT_EQ(Explode("|", r.message.GetBit(62).substr(2)).at(2),
              "NO REGISTRASI: 5390000000001");
    const Money before = Balance();
    // The reply's own element 48 serves as the payment record. Repeating the reference gives 94
    // with one debit, and the ledger still counts both.
    EXPECT_EQ(Pay(r.message.GetBit(48), "1253000", "000000000701").message.GetBit(39), "00");
    EXPECT_EQ(Pay(r.message.GetBit(48), "1253000", "000000000701").message.GetBit(39), "94");
    EXPECT_EQ(Balance(), before - 1253000);
    EXPECT_EQ(products.Ledger().PaymentsOfCustomer("5390000000001"), 2);

    const DemoReply timeout =
        Ask({{3, "380000"}, {48, std::string("1003110") + "5390000000004       " + "00"}});
    // Registration ...004 is staged to answer with a timeout text.
    EXPECT_EQ(timeout.message.GetBit(62), "=TIMEOUT BILLER");
}

// A postpaid "1003010" record still reaches the electricity bills handler.
TEST_F(PrepaidAnswers, OtherProductsGoOn) {
    // A postpaid bill still reaches the electricity bills; its marked reference 2 comes along.
    const DemoReply r =
        Ask({{3, "380000"}, {48, std::string("1003010") + "531100000018        " + "00"}});
    EXPECT_EQ(r.message.GetBit(39), "00");
    // Offset 129 is the second 32-character field of the postpaid record (7 + 20 + 2 + 14 + 30 +
    // 24 + 32).
    EXPECT_EQ(r.message.GetBit(48).substr(129, 32), "R1|1300VA|3|JPA                 ");
    // An unknown meter is nobody's.
    EXPECT_EQ(Ask({{3, "380000"},
                   {48, std::string("1003020") + "14299999999         " + kBlank20 + "00"}})
                  .message.GetBit(39),
              "14");
}

}  // namespace
}  // namespace tago::sim
