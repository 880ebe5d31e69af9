// The host's day list ("502") follows what it carried out: a payment debited and then left
// without a reply is listed as paid, one dropped before its debit is not.
#include <gtest/gtest.h>

#include <optional>

#include <QTcpSocket>

#include "host/framing.h"
#include "host/signature.h"
#include "host/socket_io.h"
#include "sim/demo_host.h"
#include "sim/pln.h"
#include "sim/products.h"
#include "sim/reprint.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// Starts a demo host on real local ports with a clock fixed at 17 May 2024, 10:30. It then
// registers the product, electricity and reprint handlers.
class DayListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The profile supplies the scramble tables and signature settings that Exchange and Signed
        // use.
        profile_ = *HostProfile::FromSite(test::DemoSite(), &error);
        host_ = std::make_unique<DemoHost>(profile_, DemoHostOptions{}, clock_);
        ASSERT_TRUE(host_->Start(&error)) << error;
        host_->AddOperator("QAL0001", "kasir1", "rahasia1");
        ASSERT_TRUE(products_.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(pln_.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(reprint_.Load(test::SourcePath("sim/data"), &error)) << error;
        // Handlers are registered only after their data has loaded. A failed load stops SetUp
        // through the ASSERTs above.
        products_.Register(host_->Handlers());
        pln_.Register(host_->Handlers());
        reprint_.Register(host_->Handlers());
    }

    // One exchange; nothing when the host closed the connection without a reply.
    std::optional<TIsoAJN> Exchange(int entry, const TIsoAJN& request, const std::string& mti) {
        // The first two bytes of the packed message are sent as they are, and the rest is
        // scrambled with the profile's table. A reply is unscrambled the same way after its first
        // two bytes. Each step waits at most 2 seconds, and a read failure or a frame of two bytes
        // or fewer gives no reply.
        QTcpSocket socket;
        std::string error, frame;
        const std::string packed = request.Pack(0, mti);
        EXPECT_TRUE(ConnectWithin(socket, "127.0.0.1", host_->ServicePort(entry), 2000, &error));
        EXPECT_TRUE(WriteAllWithin(
            socket, packed.substr(0, 2) + Scramble(packed.substr(2), profile_.ScrambleTable), 2000,
            &error));
        if (!ReadFrameWithin(socket, 2000, &frame, &error) || frame.size() <= 2) return {};
        TIsoAJN reply;
        reply.Unpack(Unscramble(frame.substr(2), profile_.UnscrambleTable));
        return reply;
    }

    TIsoAJN Signed(const std::string& code, const std::string& e48) {
        SignerIdentity who{"QAL0001", "QAL", "kasir1", "rahasia1", ""};
        TIsoAJN m;
        m.SetBit(3, code);
        m.SetBit(7, "0517103000");
        m.SetBit(32, "QAL");
        m.SetBit(35, "kasir1");
        m.SetBit(42, "QAL0001");
        m.SetBit(48, e48);
        // Element 7's time, 0517103000, is 17 May at 10:30:00 on the fixed clock. The signature is
        // computed from the operator identity, that time and element 48.
        m.SetBit(55, MessageSignature(profile_.Signature, who, "0517103000", e48));
        m.SetBit(56, "F1");
        return m;
    }

    // Inquiry and payment of an electricity customer: the payment's reply, if any came.
    std::optional<TIsoAJN> Pay(const std::string& number, const std::string& rrn) {
        // The inquiry's element 48 is built from the customer number. The reply's element 48 and
        // amount (element 4) are reused for the payment, which adds a trace number and the given
        // reference.
        const std::optional<TIsoAJN> bill =
            Exchange(1, Signed("380000", "1003010" + number + "        00"), "0200");
        EXPECT_TRUE(bill && bill->GetBit(39) == "00") << number;
        if (!bill) return {};
        TIsoAJN payment = Signed("180000", bill->GetBit(48));
        payment.SetBit(4, bill->GetBit(4));
        payment.SetBit(11, "103001");
        payment.SetBit(37, rrn);
        return Exchange(1, payment, "0200");
    }

    // The day list of a customer: its element 39 and the messages it announces.
    std::pair<std::string, std::vector<TIsoAJN>> DayList(const std::string& customer) {
        // Customer numbers are padded to 60 characters. The request with index 000 comes first,
        // and its reply's element 48 holds the message count at characters 3 to 5.
        const std::string padded = customer + std::string(60 - customer.size(), ' ');
        TIsoAJN list = Signed("", "000000000" + padded + "17052024");
        list.SetBit(70, "502");
        const std::optional<TIsoAJN> reply = Exchange(0, list, "0800");
        EXPECT_TRUE(reply.has_value());
        if (!reply) return {};
        std::vector<TIsoAJN> messages;
        const std::string e48 = reply->GetBit(48);
        // Without a "00" reply no messages are fetched; for example, code 14 comes back for a
        // customer with nothing carried out.
        const int count = reply->GetBit(39) == "00" ? std::stoi(e48.substr(3, 3)) : 0;
        for (int k = 1; k <= count; ++k) {
            // Indexes are three digits, so 7 becomes "007" and 12 becomes "012". Each fetch
            // repeats six characters of the first reply's element 48, starting at the count.
            const std::string n = std::string(k < 10 ? "00" : "0") + std::to_string(k);
            TIsoAJN one = Signed("", n + e48.substr(3, 6) + padded + "17052024");
            one.SetBit(70, "502");
            // A message that gets no reply is left out, so the list can be shorter than the count.
            if (std::optional<TIsoAJN> m = Exchange(0, one, "0800")) messages.push_back(*m);
        }
        return {reply->GetBit(39), messages};
    }

    test::FixedClock clock_{QDateTime(QDate(2024, 5, 17), QTime(10, 30))};
    HostProfile profile_;
    std::unique_ptr<DemoHost> host_;
    // Members are built in declaration order, so the clock and products exist before pln_ and
    // reprint_ take them.
    DemoProducts products_{clock_};
    DemoPln pln_{clock_, products_};
    DemoReprint reprint_{clock_, &products_.Ledger()};
};

TEST_F(DayListTest, ListsWhatWasCarriedOutWhateverBecameOfItsReply) {
    // Each case's debit adds to a running total, so after every payment the balance is checked
    // against the starting balance.
    const Money before = products_.BalanceOf("QAL0001")->balance;
    const struct {
        const char* number;
        const char* rrn;
        bool replied;
        bool carriedOut;
        Money debit;
    } cases[] = {
        {"531100000001", "RP0517000001", true, true, 152500 + 2500},   // ordinary
        {"531100000016", "RP0517000002", false, true, 112000 + 2500},  // debited, then closed
        {"531100000017", "RP0517000003", true, true, 64500 + 2500},    // wrong processing code
        {"531100000030", "RP0517000004", false, false, 0},             // closed before the debit
    };
    Money debited = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::optional<TIsoAJN> reply = Pay(c.number, c.rrn);
        EXPECT_EQ(reply.has_value(), c.replied);
        debited += c.debit;
        EXPECT_EQ(products_.BalanceOf("QAL0001")->balance, before - debited);
        // Each customer has exactly one payment in the ledger. Only debited payments count as
        // carried out, and they count even when the reply was lost.
        EXPECT_EQ(products_.Ledger().PaymentsOfCustomer(c.number), 1);
        EXPECT_EQ(products_.Ledger().CarriedOutOf(c.number), c.carriedOut ? 1 : 0);

        const auto [code, messages] = DayList(c.number);
        // 531100000001 also has two transactions of the reprint data of today.
        const std::size_t fromFile = std::string(c.number) == "531100000001" ? 2 : 0;
        if (!c.carriedOut) {
            // A customer with nothing carried out today gets code 14 and no messages.
            EXPECT_EQ(code, "14");
            continue;
        }
        ASSERT_EQ(messages.size(), fromFile + 1);
        // The payment is the last message, after any from the reprint data. For example, the first
        // customer has 2 messages from the file plus this one.
        const TIsoAJN& kept = messages.back();
        // As the host built it: "00", the payment's processing code and the request's reference.
        EXPECT_EQ(kept.GetBit(0), "0210");
        EXPECT_EQ(kept.GetBit(39), "00");
        EXPECT_EQ(kept.GetBit(3), "180000");
        EXPECT_EQ(kept.GetBit(37), c.rrn);
        EXPECT_EQ(kept.GetBit(48).substr(0, 19), std::string("1003010") + c.number);
        // The listed amount equals the debit, for example 155000 in the first case.
        EXPECT_EQ(std::stoll(kept.GetBit(4)), c.debit);
    }
    // Another day lists nothing of today's payments.
    EXPECT_TRUE(
        products_.Ledger().CarriedFor("QAL0001", "531100000016", QDate(2024, 5, 16)).empty());
}

}  // namespace
}  // namespace tago::sim
