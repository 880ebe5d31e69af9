// A collective batch on the kit's bill grid, shown offscreen, against the in-process demo host:
// listing N members (an inquiry each, then its row) and paying them in one run (an inquiry and a
// payment each, the row marked as it ends). Reported per row, so 10, 100 and 1000 rows compare
// directly, with the longest stretch the event loop did not run while the rows were paid (a
// 1 ms timer probe: what the operator sees as a frozen screen). The same runs with the header
// sizing its columns in contents mode show what measuring every row on every change cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "paykit/bill_grid.h"
#include "paykit/payment_outcome.h"
#include "paykit/payment_run.h"
#include "paykit/product_reply.h"
#include "platform/platform.h"
#include "sim/collective_bills.h"
#include "sim/demo_host.h"
#include "sim/products.h"

namespace tago {
namespace {

constexpr int kMaxRows = 1000;
constexpr const char* kProduct = "100301";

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

std::string Member(int i) {
    char id[24];
    std::snprintf(id, sizeof id, "539900%06d", i);
    return id;
}

// A logged-in counter and a demo host that knows kMaxRows members' electricity bills.
struct Desk {
    Desk() {
        std::string error;
        const auto loaded = SiteProfile::Load(TAGO_SOURCE_DIR "/sim/data/site.ini", &error);
        if (!loaded) Fail(error);
        site = std::make_unique<SiteProfile>(*loaded);
        ctx = AppContext::Create(
            AppServices{*site, ui, clock, machine, dir.path().toStdString() + "/", nullptr}, false,
            &error);
        if (!ctx) Fail(error);
        ctx->config.CaId = "QAL";
        ctx->config.IdPP = "QAL0001";
        ctx->startup.PanValue = "00";
        ctx->startup.AppVersion = "2.0.0.1";
        ctx->session.UserId = "kasir1";
        ctx->session.Password = "rahasia1";
        ctx->session.LoggedIn = true;
        ctx->session.SessionToken = "TKN-DEMO-0001";
        ctx->session.TerminalId = "T0000001";
        ctx->session.MerchantType = "5111";
        ctx->session.PPName = "TOKO MAJU JAYA";

        const std::string bills = dir.path().toStdString() + "/collective_bills.txt";
        std::ofstream out(bills);
        for (int i = 1; i <= kMaxRows; ++i)
            out << kProduct << '|' << Member(i) << "|ANGGOTA KOLEKTIF NOMOR " << i << "|MEI24|"
                << 50000 + (i % 97) * 1250 << "|2500|1|ok\n";
        out.close();

        host = std::make_unique<sim::DemoHost>(ctx->hostProfile, sim::DemoHostOptions{}, clock);
        products = std::make_unique<sim::DemoProducts>(clock);
        members = std::make_unique<sim::DemoCollectiveBills>(clock, *products);
        if (!host->LoadOperators(TAGO_SOURCE_DIR "/sim/data/operators.txt", &error) ||
            !products->Load(TAGO_SOURCE_DIR "/sim/data", &error) ||
            !members->Load(dir.path().toStdString(), &error) || !host->Start(&error))
            Fail(error);
        products->Register(host->Handlers());
        members->Register(host->Handlers());
        ctx->channel.SelectEndpoint(host->EndpointOf(1));
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "bench set-up failed: %s\n", why.c_str());
        std::abort();
    }

    QTemporaryDir dir;
    SystemClock clock;
    SilentOperator ui;
    FixedMachine machine;
    std::unique_ptr<SiteProfile> site;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<sim::DemoHost> host;
    std::unique_ptr<sim::DemoProducts> products;
    std::unique_ptr<sim::DemoCollectiveBills> members;
};

Desk& Shared() {
    static Desk desk;
    return desk;
}

enum { colNo, colIdpel, colNama, colTagihan, colResp };

// The grid of a collective batch screen, shown at the size it has on a 1366x768 console.
std::unique_ptr<BillGrid> NewGrid(bool contentsMode) {
    auto grid =
        std::make_unique<BillGrid>("gridPelanggan",
                                   std::vector<GridColumn>{{"NO"},
                                                           {"ID PELANGGAN"},
                                                           {"NAMA"},
                                                           {"TAGIHAN", GridColumn::Amount},
                                                           {"RESPONSE", GridColumn::Response}},
                                   nullptr);
    if (contentsMode) grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->resize(1300, 560);
    grid->show();
    QApplication::processEvents();
    return grid;
}

std::string CustomerData(const std::string& id) {
    std::string data = id;
    data.resize(20, ' ');
    return data + "00";
}

// One member listed as the collective screens list them.
bool ListMember(AppContext& ctx, BillGrid& grid, int i) {
    const std::string id = Member(i);
    const ProductReply reply = ReadReply(ctx.engine.Inquiry(CustomerData(id), kProduct));
    if (!reply.replied || reply.Element(39) != "00") return false;
    const int row = grid.AddRow();
    grid.SetCell(row, colIdpel, id);
    grid.SetCell(row, colNama, Trim(Copy(reply.Element(48), 44, 30)));
    grid.SetCell(row, colTagihan, FormatRupiah(DigitsAmount(Trim(reply.Element(4)))));
    grid.SetStoredResponse(row, reply.body);
    return true;
}

// The longest stretch between two turns of the event loop while it runs.
class GapProbe {
  public:
    GapProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        clock_.start();
        timer_.start();
    }
    double LongestMs() {
        Tick();
        return static_cast<double>(longestNs_) / 1e6;
    }

  private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestNs_ = 0;
};

// Per-row figures of each run, for the ratio printed at the end.
std::map<std::string, double>& PerRow() {
    static std::map<std::string, double> figures;
    return figures;
}

void Record(benchmark::State& state, const std::string& what, double seconds, int rows,
            double gapMs) {
    const double perRow = seconds / static_cast<double>(rows * state.iterations());
    state.counters["ms_per_row"] = perRow * 1e3;
    state.counters["max_gap_ms"] = gapMs;
    PerRow()[what + (state.range(1) != 0 ? "/contents-mode" : "") + "/" + std::to_string(rows)] =
        perRow;
}

void BM_ListMembers(benchmark::State& state) {
    AppContext& ctx = *Shared().ctx;
    const int rows = static_cast<int>(state.range(0));
    double total = 0;
    double gap = 0;
    for (auto _ : state) {
        auto grid = NewGrid(state.range(1) != 0);
        GapProbe probe;
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= rows; ++i)
            if (!ListMember(ctx, *grid, i)) return state.SkipWithError("a member was not listed");
        QApplication::processEvents();
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        gap = std::max(gap, probe.LongestMs());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "list", total, rows, gap);
}

void BM_PayMembers(benchmark::State& state) {
    AppContext& ctx = *Shared().ctx;
    const int rows = static_cast<int>(state.range(0));
    double total = 0;
    double gap = 0;
    for (auto _ : state) {
        auto grid = NewGrid(state.range(1) != 0);
        for (int i = 1; i <= rows; ++i)
            if (!ListMember(ctx, *grid, i)) return state.SkipWithError("a member was not listed");
        QApplication::processEvents();
        QWidget screen;
        bool taken = false;
        RunOptions options;
        options.finishedMessage = false;
        GapProbe probe;
        QElapsedTimer t;
        t.start();
        const RunTally tally = RunPayments(
            ctx, screen, taken, *grid,
            [&](int row) {
                // As a collective batch pays a member: ask again, then pay what the host asks.
                const std::string id = grid->Cell(row, colIdpel);
                const ProductReply inquiry =
                    ReadReply(ctx.engine.Inquiry(CustomerData(id), kProduct));
                if (!inquiry.replied || inquiry.Element(39) != "00") return PaymentOutcome::NotSent;
                PaymentAsk ask;
                ask.inquiryBody = inquiry.body;
                ask.amount = DigitsAmount(Trim(inquiry.Element(4)));
                ask.productCode = kProduct;
                ask.customer = id;
                return PayOnce(ctx, ask).outcome;
            },
            options);
        QApplication::processEvents();
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (tally.paid != rows) return state.SkipWithError("not every member was paid");
        gap = std::max(gap, probe.LongestMs());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "pay", total, rows, gap);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const int contents : {0, 1}) {
        b->Args({10, contents})->Iterations(20);
        b->Args({100, contents})->Iterations(3);
        b->Args({1000, contents})->Iterations(1);
    }
    b->ArgNames({"rows", "contents_mode"});
}

BENCHMARK(BM_ListMembers)->Apply(Sizes);
BENCHMARK(BM_PayMembers)->Apply(Sizes);

}  // namespace
}  // namespace tago

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Per-row cost of 1000 rows against 10 rows, each way of sizing the columns.
    auto& perRow = tago::PerRow();
    for (const char* what : {"list", "pay", "list/contents-mode", "pay/contents-mode"}) {
        const auto small = perRow.find(std::string(what) + "/10");
        const auto large = perRow.find(std::string(what) + "/1000");
        if (small != perRow.end() && large != perRow.end() && small->second > 0)
            std::printf("per-row cost 1000 rows / 10 rows, %s: %.2fx\n", what,
                        large->second / small->second);
    }
    return 0;
}
