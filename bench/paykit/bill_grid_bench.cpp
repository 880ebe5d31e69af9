// A collective batch on the kit's bill grid, shown offscreen, against the in-process demo host:
// listing N members (an inquiry each, then its row) and paying them in one run (an inquiry and a
// payment each, the row marked as it ends). Reported per row, so 10, 100 and 1000 rows compare
// directly, with the longest stretch the event loop did not run while the rows were paid (a
// 1 ms timer probe: what the operator sees as a frozen screen). The same runs with the header
// sizing its columns in contents mode show what measuring every row on every change cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

// Answers every question with its first button and keeps the last message, for a run that
// goes wrong.
class SilentOperator : public OperatorUi {
  public:
    int Present(const OperatorMessage& m) override {
        if (first.empty()) first = m.code + " " + std::to_string(m.number) + " " + m.text;
        return kResultOk;
    }
    std::string first;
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
        // Enough deposit for every run of the benchmark.
        products->SetBalance("QAL0001", {1'000'000'000'000'000, 100'000, 0});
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

qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The longest stretch between two turns of the event loop: on the wall clock (what the operator
// sees, including the time a busy machine does not give the program) and in the user-interface
// thread's own processor time (what the program itself spent there).
class GapProbe {
  public:
    GapProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        clock_.start();
        lastCpu_ = ThreadCpuNs();
        timer_.start();
    }
    // Wall and processor milliseconds.
    std::pair<double, double> Longest() {
        Tick();
        return {static_cast<double>(longestNs_) / 1e6, static_cast<double>(longestCpuNs_) / 1e6};
    }

  private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        longestNs_ = std::max(longestNs_, now - last_);
        longestCpuNs_ = std::max(longestCpuNs_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longestNs_ = 0;
    qint64 longestCpuNs_ = 0;
};

// Per-row figures of each run, for the ratio printed at the end.
std::map<std::string, double>& PerRow() {
    static std::map<std::string, double> figures;
    return figures;
}

// seconds: on the wall clock; cpuSeconds: the user-interface thread's processor time (the
// in-process demo host's share included), which a busy machine does not stretch.
void Record(benchmark::State& state, const std::string& what, double seconds, double cpuSeconds,
            int rows, std::pair<double, double> gap) {
    const double perRow = seconds / static_cast<double>(rows * state.iterations());
    const double cpuPerRow = cpuSeconds / static_cast<double>(rows * state.iterations());
    state.counters["ms_per_row"] = perRow * 1e3;
    state.counters["cpu_ms_per_row"] = cpuPerRow * 1e3;
    state.counters["max_gap_ms"] = gap.first;
    state.counters["max_gap_cpu_ms"] = gap.second;
    const std::string key =
        what + (state.range(1) != 0 ? "/contents-mode" : "") + "/" + std::to_string(rows);
    PerRow()[key] = perRow;
    PerRow()["cpu/" + key] = cpuPerRow;
}

void BM_ListMembers(benchmark::State& state) {
    AppContext& ctx = *Shared().ctx;
    const int rows = static_cast<int>(state.range(0));
    double total = 0;
    double cpu = 0;
    std::pair<double, double> gap{0, 0};
    for (auto _ : state) {
        auto grid = NewGrid(state.range(1) != 0);
        GapProbe probe;
        QElapsedTimer t;
        t.start();
        const qint64 cpuStart = ThreadCpuNs();
        for (int i = 1; i <= rows; ++i)
            if (!ListMember(ctx, *grid, i)) return state.SkipWithError("a member was not listed");
        QApplication::processEvents();
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        cpu += static_cast<double>(ThreadCpuNs() - cpuStart) / 1e9;
        const auto longest = probe.Longest();
        gap = {std::max(gap.first, longest.first), std::max(gap.second, longest.second)};
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "list", total, cpu, rows, gap);
}

void BM_PayMembers(benchmark::State& state) {
    AppContext& ctx = *Shared().ctx;
    const int rows = static_cast<int>(state.range(0));
    double total = 0;
    double cpu = 0;
    std::pair<double, double> gap{0, 0};
    for (auto _ : state) {
        auto grid = NewGrid(state.range(1) != 0);
        for (int i = 1; i <= rows; ++i)
            if (!ListMember(ctx, *grid, i)) return state.SkipWithError("a member was not listed");
        QApplication::processEvents();
        QWidget screen;
        bool taken = false;
        RunOptions options;
        options.finishedMessage = false;
        options.refreshBalance = false;
        GapProbe probe;
        QElapsedTimer t;
        t.start();
        const qint64 cpuStart = ThreadCpuNs();
        std::string why;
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
                const PaymentResult paid = PayOnce(ctx, ask);
                if (!paid.Paid() && why.empty())
                    why = paid.reply.Element(39) + " " + paid.reply.Element(62);
                return paid.outcome;
            },
            options);
        QApplication::processEvents();
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        cpu += static_cast<double>(ThreadCpuNs() - cpuStart) / 1e9;
        if (tally.paid != rows) {
            why = "paid " + std::to_string(tally.paid) + " of " + std::to_string(rows) + ": " +
                  why + " " + Shared().ui.first;
            return state.SkipWithError(why.c_str());
        }
        const auto longest = probe.Longest();
        gap = {std::max(gap.first, longest.first), std::max(gap.second, longest.second)};
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "pay", total, cpu, rows, gap);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const int contents : {0, 1}) {
        for (const int rows : {10, 100, 1000})
            b->Args({rows, contents});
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
    for (const char* what : {"list", "pay", "list/contents-mode", "pay/contents-mode", "cpu/list",
                             "cpu/pay", "cpu/list/contents-mode", "cpu/pay/contents-mode"}) {
        const auto small = perRow.find(std::string(what) + "/10");
        const auto large = perRow.find(std::string(what) + "/1000");
        if (small != perRow.end() && large != perRow.end() && small->second > 0)
            std::printf("per-row cost 1000 rows / 10 rows, %s: %.2fx\n", what,
                        large->second / small->second);
    }
    return 0;
}
