// The channel against the in-process demo host on loopback, ephemeral ports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTemporaryDir>

#include "core/activity_log.h"
#include "host/busy_indicator.h"
#include "host/channel.h"
#include "host/iso8583.h"
#include "host/signature.h"
#include "host/ui/busy_window.h"
#include "sim/demo_host.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// Lets the event loop run until the condition holds (bounded; nothing is timed).
bool Eventually(const std::function<bool()>& condition) {
    // Polls for at most five seconds, pumping events in 20 ms slices so in-process sockets make
    // progress, then checks once more after the deadline.
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// A port nobody listens on: bound, then released.
quint16 ClosedPort() {
    // The server is destroyed on return and frees the port, so connecting to it is expected to be
    // refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Counts show and hide calls, and how many shows came while the channel reported a request in
// flight. It reads the channel through a pointer to the fixture's raw_ pointer, because the
// indicator exists before any channel and Build replaces the channel.
class RecordingBusy : public BusyIndicator {
  public:
    explicit RecordingBusy(const HostChannel* const* channel) : channel_(channel) {}
    void ShowBusy() override {
        ++shows;
        if (*channel_ != nullptr && (*channel_)->InFlight()) ++showsInFlight;
    }
    void HideBusy() override { ++hides; }
    int shows = 0, hides = 0, showsInFlight = 0;

  private:
    const HostChannel* const* channel_;
};

class ChannelTest : public ::testing::Test {
  protected:
    void SetUp() override { Build({}); }

    // Rebuilds the whole chain: a demo host with one operator, settings aimed at its config port
    // with server order 01234, a signer for the demo identity, a log in the temp folder, and then
    // a fresh channel. The old channel is reset first, and raw_ is updated so RecordingBusy sees
    // the current channel. The probe time-out is cut to one second.
    void Build(sim::DemoHostOptions options) {
        std::string error;
        profile_ = *HostProfile::FromSite(test::DemoSite(), &error);
        // The seconds option is forced to 5 whatever the caller passed; later tests rely on the
        // 5000 ms read time-out this gives endpoints.
        options.seconds = 5;
        host_ = std::make_unique<sim::DemoHost>(profile_, options, clock_);
        ASSERT_TRUE(host_->Start(&error)) << error;
        host_->AddOperator("QAL0001", "kasir1", "rahasia1");
        settings_.HostPort = std::to_string(host_->ConfigPort());
        settings_.ServerOrder = "01234";
        settings_.AppVersion = "2.0.0.1";
        signer_ = std::make_unique<RequestSigner>(profile_.Signature, machine_,
                                                  test::DemoSite().ConfigPassPhrase(), false);
        signer_->Identity().IdPP = "QAL0001";
        signer_->Identity().CaId = "QAL";
        log_ = std::make_unique<ActivityLog>(dir_.path().toStdString(), clock_,
                                             test::DemoSite().LogKey());
        channel_.reset();
        channel_ = std::make_unique<HostChannel>(profile_, settings_, state_, *signer_, ui_, *log_,
                                                 &busy_);
        raw_ = channel_.get();
        channel_->Timeouts().ProbeMs = 1000;
    }

    // A fixed message with bit 70 "001", which the demo answers with bit 39 "00".
    std::string NetworkInfo() {
        TIsoAJN m;
        m.SetBit(7, "0517103000");
        m.SetBit(11, "171030");
        m.SetBit(70, "001");
        m.SetBit(127, "002");
        return m.Pack(11);
    }

    // Bit 48 joins "100301", "0" and the customer number. The operator credentials must be set on
    // the signer before bit 55 is signed over bits 7 and 48, and bit 56 carries the terminal
    // fingerprint.
    std::string Inquiry(const std::string& customer) {
        TIsoAJN m;
        m.SetBit(3, "380000");
        m.SetBit(7, "0517103000");
        m.SetBit(35, "kasir1");
        m.SetBit(42, "QAL0001");
        m.SetBit(48,
                 "100301"
                 "0" +
                     customer);
        signer_->Identity().UserId = "kasir1";
        signer_->Identity().Password = "rahasia1";
        m.SetBit(55, signer_->MessageSignature(m.GetBit(7), m.GetBit(48)));
        m.SetBit(56, signer_->TerminalFingerprint());
        return m.Pack(1);
    }

    // The debug log is named by the fixed clock's date, so its path stays the same throughout a
    // test.
    std::string DebugLog() {
        return test::ReadFile(log_->LogDirectory() + "DEBUG_" +
                              clock_.Now().toString("yyyyMMdd").toStdString() + ".log");
    }

    // Selecting one of the demo's service endpoints must raise no operator message.
    void PointAt(int entry) {
        channel_->SelectEndpoint(host_->EndpointOf(entry));
        ASSERT_TRUE(ui_.Messages().empty());
    }

    QTemporaryDir dir_;
    test::FixedClock clock_{QDateTime(QDate(2024, 5, 17), QTime(10, 30))};
    test::FakePlatform machine_;
    test::ScriptedOperator ui_;
    HostProfile profile_;
    ChannelSettings settings_;
    ChannelState state_;
    std::unique_ptr<sim::DemoHost> host_;
    std::unique_ptr<RequestSigner> signer_;
    std::unique_ptr<ActivityLog> log_;
    // raw_ is declared before busy_, which keeps its address, and channel_ is declared last so it
    // is destroyed first, since members are destroyed in reverse order.
    const HostChannel* raw_ = nullptr;
    RecordingBusy busy_{&raw_};
    std::unique_ptr<HostChannel> channel_;
};

// A signed fetch fills the host label, the alternative endpoint from entry 0 and the numbered
// service endpoints. The exchange that follows must end disconnected with no message, and the busy
// indicator must be shown only while in flight, once for each hide.
TEST_F(ChannelTest, ServiceListThenNetworkInfo) {
    state_.AlternativeEndpoint = "before";
    ASSERT_TRUE(channel_->FetchServiceList(true));
    EXPECT_TRUE(host_->LastServiceListSigned());
    EXPECT_EQ(state_.HostLabel, "0 LIST_IP[127.0.0.1]");
    EXPECT_EQ(state_.AlternativeEndpoint, host_->EndpointOf(0));
    EXPECT_EQ(state_.ServiceEndpoint[1], host_->EndpointOf(1));
    EXPECT_EQ(state_.ServiceEndpoint[67], host_->EndpointOf(67));

    PointAt(5);
    EXPECT_EQ(state_.ReadTimeoutMs, 5000);
    // The reply carries two characters before the message type, so Unpack is given the text from
    // offset 2.
    const std::string reply = channel_->SendAndReceive(NetworkInfo(), true, false);
    ASSERT_EQ(reply.substr(0, 6), "XX0810") << reply;
    TIsoAJN answer;
    answer.Unpack(reply.substr(2));
    EXPECT_EQ(answer.GetBit(39), "00");
    EXPECT_EQ(answer.GetBit(70), "001");
    EXPECT_FALSE(channel_->Connected());  // every exchange ends disconnected
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(busy_.shows, busy_.hides);
    EXPECT_EQ(busy_.shows, busy_.showsInFlight);
    EXPECT_FALSE(channel_->InFlight());
}

// With only 10 entries, entry 9 is updated but entry 10 keeps its old value, and the shortness is
// only logged. Passing false leaves the alternative endpoint as it was.
TEST_F(ChannelTest, ServiceListWithoutAlternativeAndShort) {
    Build({.serviceListEntries = 10});
    state_.AlternativeEndpoint = "before";
    state_.ServiceEndpoint[9] = "old9";
    state_.ServiceEndpoint[10] = "old10";
    ASSERT_TRUE(channel_->FetchServiceList(false));
    EXPECT_EQ(state_.AlternativeEndpoint, "before");
    EXPECT_EQ(state_.ServiceEndpoint[9], host_->EndpointOf(9));
    EXPECT_EQ(state_.ServiceEndpoint[10], "old10");
    EXPECT_NE(DebugLog().find("debug121651 short list: 10 entries"), std::string::npos);
    EXPECT_TRUE(ui_.Messages().empty());
}

// The demo announces its web and file servers for their entries.
TEST_F(ChannelTest, AnnouncedEntriesPointElsewhere) {
    // Announced entries become host:port:5, with the demo's five seconds as the last part; other
    // entries keep their demo endpoint.
    Build({.announcedPorts = {{67, 22680}, {14, 22621}}});
    ASSERT_TRUE(channel_->FetchServiceList(true));
    EXPECT_EQ(state_.ServiceEndpoint[67], "127.0.0.1:22680:5");
    EXPECT_EQ(state_.ServiceEndpoint[14], "127.0.0.1:22621:5");
    EXPECT_EQ(state_.ServiceEndpoint[13], host_->EndpointOf(13));
}

// An empty server order leaves no host to try: the demo sees no request, one message is shown and
// the failure is logged.
TEST_F(ChannelTest, ServiceListFailsWhenNoHostAnswers) {
    settings_.ServerOrder = "";
    EXPECT_FALSE(channel_->FetchServiceList(true));
    EXPECT_EQ(host_->ServiceListRequests(), 0);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Last().code, "U03:W-TR");
    EXPECT_NE(ui_.Last().text.find("Koneksi Ke S/W Mengalami Gangguan.\r\rUlangi sekali lagi !"),
              std::string::npos);
    EXPECT_NE(DebugLog().find("debug2533255 "), std::string::npos);
}

TEST_F(ChannelTest, ChooseHostFollowsTheOrder) {
    // Two candidates answer: index 2 (the demo host) and index 4 (a bare listener).
    Build({.bindAddress = "127.0.0.3"});
    // A bare listener at the config port is enough for address index 4 to count as answering.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.5"), host_->ConfigPort()));
    // ChooseHost returns the first address in the order that accepts a connection. "0139" finds
    // none that answers and an empty order gives empty.
    EXPECT_EQ(channel_->ChooseHost("40123"), "127.0.0.5");
    EXPECT_EQ(channel_->ChooseHost("20134"), "127.0.0.3");
    EXPECT_EQ(channel_->ChooseHost("0139"), "");
    EXPECT_EQ(channel_->ChooseHost(""), "");
    EXPECT_NE(DebugLog().find("debug452362 "), std::string::npos);
    // Order 12340 reaches index 2 before index 4, which the host label records.
    settings_.ServerOrder = "12340";
    ASSERT_TRUE(channel_->FetchServiceList(true));
    EXPECT_EQ(state_.HostLabel, "2 LIST_IP[127.0.0.3]");
}

// A reply that arrives in pieces must be gathered into one whole 0810 message.
TEST_F(ChannelTest, SplitReplyIsGathered) {
    PointAt(3);
    host_->SetFault(sim::Fault::SplitReply);
    const std::string reply = channel_->SendAndReceive(NetworkInfo(), true, true);
    EXPECT_EQ(reply.substr(0, 6), "XX0810") << reply;
    EXPECT_TRUE(ui_.Messages().empty());
}

// The inquiry is signed for the operator added in Build, so the demo should answer with a 0210.
TEST_F(ChannelTest, SignedInquiryIsAccepted) {
    PointAt(1);
    const std::string reply = channel_->SendAndReceive(Inquiry("123456789012"), true, true);
    TIsoAJN answer;
    answer.Unpack(reply.substr(2));
    EXPECT_EQ(answer.GetBit(0), "0210");
    EXPECT_NE(answer.GetBit(39), "63") << "signature refused";
}

// A message is shown only when report is true and the request is a payment inquiry. Network
// messages time out silently even with report set. The inquiry uses customer 990000000003 with no
// Fault mode set, so the demo's own handling lets it time out, while network messages use Silence.
TEST_F(ChannelTest, SilencePastTheTimeOut) {
    const struct {
        bool report;
        bool payment;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        ui_.Clear();
        PointAt(4);
        // 300 ms keeps each time-out short; it is set after PointAt because selecting an endpoint
        // resets the read time-out.
        state_.ReadTimeoutMs = 300;
        const std::string request = c.payment ? Inquiry("990000000003") : NetworkInfo();
        host_->SetFault(c.payment ? sim::Fault::None : sim::Fault::Silence);
        const std::string reply = channel_->SendAndReceive(request, true, c.report);
        EXPECT_EQ(reply.substr(0, 5), "ERROR") << reply;
        EXPECT_NE(reply.find("timed out"), std::string::npos) << reply;
        ASSERT_EQ(ui_.Messages().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_NE(ui_.Last().text.find("Proses Timeout.\r\rUlangi sekali lagi !"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(busy_.shows, busy_.hides);
}

// A close without a reply and a garbled length both come back as ERROR text, and with report false
// no message appears.
TEST_F(ChannelTest, FaultsGiveErrors) {
    for (sim::Fault fault : {sim::Fault::CloseWithoutReply, sim::Fault::GarbledLength}) {
        PointAt(2);
        host_->SetFault(fault);
        const std::string reply = channel_->SendAndReceive(NetworkInfo(), false, false);
        EXPECT_EQ(reply.substr(0, 5), "ERROR") << reply;
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// The alternative route takes a message carrying bits 32 and 42 and a signed bit 48, sent with an
// operator that has empty credentials. The reply's bits 42 and 45 must verify against this point
// and the fixed date.
TEST_F(ChannelTest, AlternativeEndpoint) {
    state_.AlternativeEndpoint = host_->EndpointOf(0);
    host_->AddOperator("QAL0001", "", "");
    TIsoAJN m;
    m.SetBit(7, "0517103000");
    m.SetBit(32, "QAL");
    m.SetBit(42, "QAL0001");
    m.SetBit(48, ".");
    m.SetBit(55, signer_->MessageSignature("0517103000", "."));
    m.SetBit(56, signer_->TerminalFingerprint());
    m.SetBit(70, "999");
    const std::string reply = channel_->SendAndReceiveAlt(m.Pack(11), true);
    ASSERT_EQ(reply.substr(0, 6), "XX0810") << reply;
    TIsoAJN answer;
    answer.Unpack(reply.substr(2));
    EXPECT_TRUE(signer_->ResponseFromThisPoint(answer.GetBit(42)));
    EXPECT_TRUE(signer_->ResponseTokenValid(answer.GetBit(45), clock_.Now().date()));
    EXPECT_TRUE(ui_.Messages().empty());

    // The last character is the seconds part, so this turns 5 into 1 and keeps the silent wait
    // short.
    state_.AlternativeEndpoint =
        host_->EndpointOf(0).substr(0, host_->EndpointOf(0).size() - 1) + "1";
    host_->SetFault(sim::Fault::Silence);
    EXPECT_EQ(channel_->SendAndReceiveAlt(m.Pack(11), true), "");
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_NE(ui_.Last().text.find("Gagal Koneksi Ke Server Adminitrasi\r\rUlangi sekali lagi !"),
              std::string::npos);

    // A seconds part that is not a number is an error here.
    state_.AlternativeEndpoint = "127.0.0.1:" + std::to_string(host_->ServicePort(0)) + ":x";
    // A bad seconds part adds a message even with report false.
    EXPECT_EQ(channel_->SendAndReceiveAlt(m.Pack(11), false), "");
    EXPECT_EQ(ui_.Messages().size(), 2u);
    EXPECT_EQ(busy_.shows, busy_.hides);
}

TEST_F(ChannelTest, RefusedConnection) {
    // Selecting a refused endpoint shows the connection message at once; the next exchange returns
    // ERROR with detail but shows nothing more.
    const std::string endpoint = "127.0.0.1:" + std::to_string(ClosedPort()) + ":5";
    channel_->SelectEndpoint(endpoint);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_NE(ui_.Last().text.find("Gagal Koneksi Ke Server\r\rUlangi sekali lagi !"),
              std::string::npos);
    const std::string reply = channel_->SendAndReceive(NetworkInfo(), true, false);
    EXPECT_EQ(reply.substr(0, 5), "ERROR");
    EXPECT_GT(reply.size(), 5u);
    EXPECT_EQ(ui_.Messages().size(), 1u);
}

// Reselecting the same endpoint keeps the open connection, while another port drops it and
// connects anew, and the exchange then reuses that connection. A seconds part that is not a number
// falls back to a 60 s read time-out here, whereas the alternative route refuses it.
TEST_F(ChannelTest, SelectEndpointKeepsOrDropsTheConnection) {
    PointAt(3);
    EXPECT_TRUE(channel_->Connected());
    ASSERT_TRUE(Eventually([&] { return host_->Connections(3) == 1; }));
    PointAt(3);  // same host and port: the connection stays
    EXPECT_TRUE(channel_->Connected());
    PointAt(4);  // another port: dropped, then connected there
    EXPECT_TRUE(channel_->Connected());
    ASSERT_TRUE(Eventually([&] { return host_->Connections(4) == 1; }));
    EXPECT_EQ(host_->Connections(3), 1);
    const std::string reply = channel_->SendAndReceive(NetworkInfo(), false, false);
    EXPECT_EQ(reply.substr(0, 6), "XX0810");
    EXPECT_EQ(host_->Connections(4), 1);  // the exchange used the selected connection
    EXPECT_EQ(host_->Exchanges(4), 1);

    channel_->SelectEndpoint("127.0.0.1:" + std::to_string(host_->ServicePort(4)) + ":soon");
    EXPECT_EQ(state_.ReadTimeoutMs, 60000);
}

// Uses a real busy window. The demo handler runs inside the channel's wait, so it can observe the
// modal window, the in-flight flag and the countdown seeded from the endpoint's 5 s read time-out.
TEST_F(ChannelTest, BusyWindowIsModalWhileTheHostWorks) {
    TF_ProsesThread window;
    HostChannel channel(profile_, settings_, state_, *signer_, ui_, *log_, &window);
    bool modal = false;
    bool inFlight = false;
    int secondsLeft = -1;
    // The in-process host answers from inside the channel's wait.
    host_->Handlers().Add({"0800", "", "777", sim::Scope::Any},
                          [&](const sim::DemoRequest&, sim::DemoReply& reply) {
                              modal = QApplication::activeModalWidget() == &window;
                              inFlight = channel.InFlight();
                              secondsLeft = window.SecondsLeft();
                              reply.message.SetBit(39, "00");
                          });
    channel.SelectEndpoint(host_->EndpointOf(6));
    TIsoAJN m;
    m.SetBit(70, "777");
    EXPECT_EQ(channel.SendAndReceive(m.Pack(11), true, false).substr(0, 6), "XX0810");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(inFlight);
    EXPECT_EQ(secondsLeft, 5);  // the endpoint's read time-out, counted down
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(channel.InFlight());
}

}  // namespace
}  // namespace tago
