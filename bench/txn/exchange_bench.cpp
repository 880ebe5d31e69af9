// One exchange, client side and whole. Client side: build, sign, fingerprint, pack, scramble,
// frame, then unscramble and unpack a reply: everything but waiting for the host, with the
// fingerprint's hardware reads (this machine's /sys) and without them (fixed ids). Whole: an
// inquiry against the in-process demo host on loopback, next to a bare connect/write/read/close
// loop against a trivial echo server in the same process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "host/framing.h"
#include "host/socket_io.h"
#include "platform/platform.h"
#include "sim/demo_host.h"
#include "sim/products.h"

namespace tago {
namespace {

// Answers every operator message with OK, so no run stops to wait for input.
class SilentOperator : public OperatorUi {
  public:
    int Present(const OperatorMessage&) override { return kResultOk; }
};

// A machine whose ids cost nothing to read.
class FixedMachine : public LinuxPlatform {
  public:
    std::vector<BlockDeviceInfo> BlockDevices() override { return {{"DISK", "SN0001", "1.0"}}; }
    std::vector<std::string> AdapterMacs() override { return {"52-54-00-12-34-56"}; }
    std::string UserName() override { return "kasir"; }
};

// Loaded on the first call and shared by every Run. A load failure aborts, because no benchmark
// can start without the site profile.
const SiteProfile& Site() {
    static const SiteProfile site = [] {
        std::string error;
        auto s = SiteProfile::Load(TAGO_SOURCE_DIR "/sim/data/site.ini", &error);
        if (!s) std::abort();
        return *s;
    }();
    return site;
}

// A logged-in counter, and the demo host when asked.
struct Run {
    // Fills in the session as it would be after a login. When withHost is false it stops before
    // any host exists, for benchmarks that never send anything. Any failure while setting up the
    // host aborts.
    explicit Run(Platform& machine, bool withHost) {
        std::string error;
        ctx = AppContext::Create(
            AppServices{Site(), ui, clock, machine, dir.path().toStdString() + "/", nullptr}, false,
            &error);
        ctx->config.CaId = "QAL";
        ctx->config.IdPP = "QAL0001";
        ctx->startup.PanValue = "00";
        ctx->startup.AppVersion = "2.0.0.1";
        ctx->session.UserId = "kasir1";
        ctx->session.Password = "rahasia1";
        ctx->session.SessionToken = "TKN-DEMO-0001";
        ctx->session.TerminalId = "T0000001";
        ctx->session.MerchantType = "5111";
        ctx->session.PPName = "TOKO MAJU JAYA";
        if (!withHost) return;
        host = std::make_unique<sim::DemoHost>(ctx->hostProfile, sim::DemoHostOptions{}, clock);
        products = std::make_unique<sim::DemoProducts>(clock);
        if (!host->LoadOperators(TAGO_SOURCE_DIR "/sim/data/operators.txt", &error) ||
            !products->Load(TAGO_SOURCE_DIR "/sim/data", &error) || !host->Start(&error))
            std::abort();
        products->Register(host->Handlers());
        // Points the channel at the demo host's endpoint 1, so engine.Inquiry travels over
        // loopback to the host in this process.
        ctx->channel.SelectEndpoint(host->EndpointOf(1));
    }

    QTemporaryDir dir;
    SystemClock clock;
    SilentOperator ui;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<sim::DemoProducts> products;
    std::unique_ptr<sim::DemoHost> host;
};

// The host's reply to an inquiry, as it comes off the wire.
std::string ReplyFrame(const AppContext& ctx) {
    // Builds an inquiry reply as the host sends it: packed with kind 2, then everything after the
    // two-character prefix is scrambled with the host profile's table.
    TIsoAJN m;
    m.SetBit(3, "380000");
    m.SetBit(4, "000000155000");
    m.SetBit(7, "0517103045");
    m.SetBit(37, "000000123456");
    m.SetBit(39, "00");
    m.SetBit(42, "QAL0001");
    // Element 48 is fixed-width fields placed end to end; names and texts are padded with spaces
    // to their width.
    m.SetBit(48, std::string("100301") + "0" + "123456789012        " + "00" + "20240517" +
                     "103045" + "BUDI SANTOSO                  " + "000000152500" + "000000002500" +
                     "R1/900VA                        " + "JAN 2024                        " +
                     "0000000001");
    m.SetBit(62, "IDPEL : 123456789012|NAMA : BUDI SANTOSO|TOTAL : Rp 155.000");
    m.SetBit(127, "002");
    const std::string packed = m.Pack(2);
    // The first two characters stay unscrambled and are put back in front of the scrambled rest.
    return packed.substr(0, 2) + Scramble(packed.substr(2), ctx.hostProfile.ScrambleTable);
}

// LinuxPlatform reads this machine's hardware ids while FixedMachine returns constants, so each
// pair of benchmarks differs only in that cost. payment chooses PackPayment over PackInquiry.
void ClientSide(benchmark::State& state, Platform& machine, bool payment) {
    Run run(machine, false);
    AppContext& ctx = *run.ctx;
    const std::string reply = ReplyFrame(ctx);
    // Unscrambled once, outside the loop: this is the body PackPayment answers, and its element 4
    // (000000155000) is the 155000 passed below.
    const std::string inquiryBody = Unscramble(reply.substr(2), ctx.hostProfile.UnscrambleTable);
    for (auto _ : state) {
        const std::string packed = payment ? ctx.engine.PackPayment(inquiryBody, 155000)
                                           : ctx.engine.PackInquiry("123456789012", "100301");
        // The frame gets a length header computed from the body alone (packed.size() - 2), which
        // replaces Pack's own two-character prefix, and the body is scrambled as the host expects.
        const std::string frame = LengthHeader(packed.size() - 2) +
                                  Scramble(packed.substr(2), ctx.hostProfile.ScrambleTable);
        TIsoAJN answer;
        // The reply is unscrambled and unpacked again on every iteration, so the receiving side is
        // measured too.
        answer.Unpack(
            Unscramble(std::string_view(reply).substr(2), ctx.hostProfile.UnscrambleTable));
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(answer.GetBit(39));
    }
}

// The four client-side benchmarks combine inquiry or payment with hardware reads or fixed ids.
// Each builds its Run before the timed loop.
void BM_ClientSideInquiry_HardwareReads(benchmark::State& state) {
    LinuxPlatform machine;
    ClientSide(state, machine, false);
}
void BM_ClientSideInquiry_FixedIds(benchmark::State& state) {
    FixedMachine machine;
    ClientSide(state, machine, false);
}
void BM_ClientSidePayment_HardwareReads(benchmark::State& state) {
    LinuxPlatform machine;
    ClientSide(state, machine, true);
}
void BM_ClientSidePayment_FixedIds(benchmark::State& state) {
    FixedMachine machine;
    ClientSide(state, machine, true);
}

// Context and demo host are built once before the loop, so only the exchange itself is timed. A
// response shorter than 6 characters counts as no reply.
void BM_WholeInquiryAgainstDemoHost(benchmark::State& state) {
    LinuxPlatform machine;
    Run run(machine, true);
    for (auto _ : state) {
        const std::string response = run.ctx->engine.Inquiry("123456789012", "100301");
        if (response.size() < 6) state.SkipWithError("no reply");
        benchmark::DoNotOptimize(response);
    }
}

// The floor: connect, write a frame of the same size, read it back, close.
void BM_BareLoopbackEcho(benchmark::State& state) {
    QTcpServer echo;
    // Port 0 lets the system choose a free port, which is read back with serverPort() in the loop.
    if (!echo.listen(QHostAddress::LocalHost, 0)) std::abort();
    QObject::connect(&echo, &QTcpServer::newConnection, [&echo] {
        // Takes every pending connection. Each one echoes back whatever arrives and is freed with
        // deleteLater once it disconnects. The lambdas use peer as their context, so they go away
        // with the socket.
        while (QTcpSocket* peer = echo.nextPendingConnection()) {
            QObject::connect(peer, &QTcpSocket::readyRead, peer,
                             [peer] { peer->write(peer->readAll()); });
            QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    const std::string body(700, 'x');
    // The body gets the same length header as real traffic, so ReadFrameWithin can find where the
    // echoed frame ends.
    const std::string frame = LengthHeader(body.size()) + body;
    for (auto _ : state) {
        QTcpSocket client;
        std::string error, answer;
        if (!ConnectWithin(client, "127.0.0.1", echo.serverPort(), 5000, &error) ||
            !WriteAllWithin(client, frame, 5000, &error) ||
            !ReadFrameWithin(client, 5000, &answer, &error))
            state.SkipWithError(error.c_str());
        // abort drops the connection at once, so every iteration pays for a new connect.
        client.abort();
        benchmark::DoNotOptimize(answer);
    }
}

BENCHMARK(BM_ClientSideInquiry_HardwareReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientSideInquiry_FixedIds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientSidePayment_HardwareReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientSidePayment_FixedIds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeInquiryAgainstDemoHost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopbackEcho)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tago

int main(int argc, char** argv) {
    // Created before any benchmark runs, so Qt sockets and the demo host have an application
    // object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Returns 1 when a command-line flag is left that the library did not recognize.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
