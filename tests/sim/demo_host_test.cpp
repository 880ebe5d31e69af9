// The demo host as a peer: routing, the checks it makes and the faults it stages.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>

#include "host/framing.h"
#include "host/signature.h"
#include "host/socket_io.h"
#include "sim/demo_host.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// Each route names a message type, an optional element 3 value, an optional element 70 value and a
// scope. Find prefers a route that also matches element 3 over one that matches the message type
// alone, so 0200 with 380000 reaches "inquiry" while 0200 with 180000 falls back to "mti".
TEST(Dispatcher, MostSpecificRouteWins) {
    Dispatcher d;
    std::string hit;
    d.Add({"0200", "", "", Scope::Any}, [&](const DemoRequest&, DemoReply&) { hit = "mti"; });
    d.Add({"0200", "380000", "", Scope::Any},
          [&](const DemoRequest&, DemoReply&) { hit = "inquiry"; });
    d.Add({"0800", "", "001", Scope::Administrative},
          [&](const DemoRequest&, DemoReply&) { hit = "login"; });
    // An empty expected label means Find returned no handler. The fourth case shows that an
    // Administrative route is not found for a request that is not administrative. The last case
    // shows that a message type with no route finds nothing.
    const struct {
        const char* mti;
        const char* code;
        const char* code70;
        bool admin;
        const char* expected;
    } cases[] = {
        {"0200", "380000", "", false, "inquiry"},
        {"0200", "180000", "", false, "mti"},
        {"0800", "", "001", true, "login"},
        {"0800", "", "001", false, ""},
        {"0400", "", "", false, ""},
    };
    for (const auto& c : cases) {
        TIsoAJN m;
        // Each field of the case is set even when it is empty, so every case goes through the same
        // pack and unpack.
        m.SetBit(3, c.code);
        m.SetBit(70, c.code70);
        // The message is packed with the case's message type, and the body after its two-byte
        // prefix is unpacked again. This puts the type in element 0 the way a request read off the
        // wire carries it, which is what Find reads.
        m.Unpack(m.Pack(0, c.mti).substr(2));
        // Clearing the label keeps a case that finds no handler from showing the previous case's
        // label.
        hit.clear();
        const Handler* h = d.Find(m, c.admin);
        if (h != nullptr) {
            DemoReply r;
            (*h)(DemoRequest{m, 1, c.admin, true}, r);
        }
        EXPECT_EQ(hit, c.expected) << c.mti << " " << c.code << " " << c.code70;
    }
    // FaultOfElement48 reads a staged fault from the element 48 text alone. The same prefix with a
    // short customer field stages no fault.
    EXPECT_EQ(FaultOfElement48("1003010990000000006"), Fault::WrongMti);
    EXPECT_EQ(FaultOfElement48("990000000001|x"), Fault::RefuseWithText);
    EXPECT_EQ(FaultOfElement48("1003010123"), Fault::None);
    EXPECT_EQ(FaultByName("split"), Fault::SplitReply);
    // An unknown name gives an empty result, so callers can test the lookup as a condition.
    EXPECT_FALSE(FaultByName("nonsense"));
}

// Starts a real DemoHost on the fixed clock for each test, with one operator registered and every
// log line collected in log_. Tests reach the host over local TCP through Exchange.
class DemoHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        profile_ = *HostProfile::FromSite(test::DemoSite(), &error);
        host_ = std::make_unique<DemoHost>(profile_, DemoHostOptions{}, clock_);
        ASSERT_TRUE(host_->Start(&error)) << error;
        // These are the terminal, cashier and password that Signed signs with. A password passed
        // to Signed that differs from this one yields a signature the host should refuse.
        host_->AddOperator("QAL0001", "kasir1", "rahasia1");
        host_->SetLogSink([this](const std::string& line) { log_ += line + "\n"; });
    }

    // One raw exchange: frame, write, read the framed reply.
    TIsoAJN Exchange(int entry, const TIsoAJN& request, const std::string& mti) {
        QTcpSocket socket;
        std::string error, frame;
        // Only the first two bytes of the packed message go out in clear. The rest is scrambled
        // with the profile's table, and the reply frame is unscrambled the same way after its own
        // two bytes.
        const std::string packed = request.Pack(0, mti);
        // The entry number selects which of the host's listening ports receives the request.
        EXPECT_TRUE(ConnectWithin(socket, "127.0.0.1", host_->ServicePort(entry), 2000, &error));
        EXPECT_TRUE(WriteAllWithin(
            socket, packed.substr(0, 2) + Scramble(packed.substr(2), profile_.ScrambleTable), 2000,
            &error));
        EXPECT_TRUE(ReadFrameWithin(socket, 2000, &frame, &error)) << error;
        TIsoAJN reply;
        // A frame of two bytes or fewer leaves the reply empty, so any GetBit on it then fails the
        // comparison instead of crashing.
        if (frame.size() > 2) reply.Unpack(Unscramble(frame.substr(2), profile_.UnscrambleTable));
        return reply;
    }

    // Builds an inquiry whose element 55 signs the element 7 time and the element 48 text for the
    // QAL0001 operator with the given password. Element 48 is the only part a test varies besides
    // the password.
    TIsoAJN Signed(const std::string& e48, const std::string& password) {
        SignerIdentity who{"QAL0001", "QAL", "kasir1", password, ""};
        TIsoAJN m;
        m.SetBit(3, "380000");
        m.SetBit(7, "0517103000");
        m.SetBit(32, "QAL");
        m.SetBit(35, "kasir1");
        m.SetBit(42, "QAL0001");
        m.SetBit(48, e48);
        m.SetBit(55, MessageSignature(profile_.Signature, who, "0517103000", e48));
        m.SetBit(56, "F1");
        m.SetBit(70, "999");
        return m;
    }

    // The clock's date matches the element 7 time that Signed sends and the date against which the
    // response token is checked.
    test::FixedClock clock_{QDateTime(QDate(2024, 5, 17), QTime(10, 30))};
    HostProfile profile_;
    std::unique_ptr<DemoHost> host_;
    std::string log_;
};

TEST_F(DemoHostTest, ChecksTheSignature) {
    // A correctly signed request gets code 12, while a wrong password or an empty element 55 both
    // get 63.
    EXPECT_EQ(Exchange(1, Signed("1003010123", "rahasia1"), "0200").GetBit(39), "12");
    EXPECT_EQ(Exchange(1, Signed("1003010123", "salah"), "0200").GetBit(39), "63");
    TIsoAJN unsigned_ = Signed("1003010123", "rahasia1");
    unsigned_.SetBit(55, "");
    EXPECT_EQ(Exchange(1, unsigned_, "0200").GetBit(39), "63");
    EXPECT_NE(log_.find("signature NOT VALID"), std::string::npos);
    // The refusal is logged, but the password never appears in the log.
    EXPECT_EQ(log_.find("rahasia1"), std::string::npos);
}

TEST_F(DemoHostTest, AdministrativeRepliesCarryPointAndToken) {
    // This request is a 0800 sent on entry 0 and answered with 0810.
    const TIsoAJN reply = Exchange(0, Signed(".", "rahasia1"), "0800");
    EXPECT_EQ(reply.GetBit(0), "0810");
    // Element 42 comes back padded with spaces to 15 characters.
    EXPECT_EQ(reply.GetBit(42), "QAL0001        ");
    SignerIdentity who{"QAL0001", "QAL", "kasir1", "", ""};
    // The element 45 token validates for the same identity without its password on the clock's
    // date, and the token itself is never written to the log.
    EXPECT_TRUE(ResponseTokenValid(reply.GetBit(45), profile_.Signature, who, QDate(2024, 5, 17)));
    EXPECT_EQ(log_.find(reply.GetBit(45)), std::string::npos);
}

// Each customer number in element 48 makes the host change one element of an otherwise normal
// reply. The table gives that element and the value it must then hold, where an empty value means
// the element is absent.
TEST_F(DemoHostTest, MagicNumbersStageReplyFaults) {
    const struct {
        const char* customer;
        int element;
        const char* value;
    } cases[] = {
        {"990000000001", 39, "05"},
        {"990000000002", 62, ""},
        {"990000000006", 0, "0810"},
        {"990000000007", 3, "999999"},
    };
    for (const auto& c : cases) {
        const TIsoAJN reply =
            Exchange(2, Signed(std::string("1003010") + c.customer, "rahasia1"), "0200");
        EXPECT_EQ(reply.GetBit(c.element), c.value) << c.customer;
    }
}

// Runs the built program twice on one QProcess, which is allowed because the first run has
// finished before the second starts.
TEST(DemoHostProgram, Help) {
    QProcess program;
    program.start(DEMO_HOST_PATH, {"--help"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(program.readAllStandardOutput().indexOf("--config-port"), -1);
    // An unknown fault name is refused at start-up with a non-zero exit code.
    program.start(DEMO_HOST_PATH, {"--fault", "nonsense"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_NE(program.exitCode(), 0);
}

}  // namespace
}  // namespace tago::sim
