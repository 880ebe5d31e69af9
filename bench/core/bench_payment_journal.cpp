// The payment journal of a busy counter: 100 000 lines (50 000 payments, each a send entry and
// its outcome, one in fifty left unknown). What a start costs (reading and folding the file into
// the index) and what the guard costs before each payment (one lookup by customer key).
// Aim: the lookup well under 1 ms; the start well under a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include <QTemporaryDir>

#include "core/payment_journal.h"

namespace {

constexpr int kPayments = 50000;

std::string Customer(int n) {
    std::string digits = std::to_string(n);
    return "5311" + std::string(8 - digits.size(), '0') + digits;
}

// One journal file, written once for every benchmark.
struct Fixture {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";

    Fixture() {
        std::ofstream out(folder + std::string(tago::kPaymentJournalFile), std::ios::binary);
        const QDateTime t(QDate(2024, 5, 17), QTime(10, 30, 45));
        for (int n = 0; n < kPayments; ++n) {
            tago::JournalPayment p;
            p.id = "240517103045-" + std::to_string(n + 1);
            p.time = t;
            p.operatorId = "kasir1";
            p.paymentPoint = "QAL0001";
            p.productCode = "100301";
            p.customer = Customer(n);
            p.customerKey = tago::CustomerKey(p.productCode, p.customer);
            p.amount = 114500;
            p.stan = "171030";
            p.rrn = "0000" + std::to_string(10000000 + n);
            p.screen = "Tf_pln_postpaidfm";
            out << tago::SendLine(p) << '\n'
                << tago::OutcomeLine(
                       p.id, t,
                       n % 50 == 0 ? tago::JournalState::Unknown : tago::JournalState::Paid,
                       n % 50 == 0 ? "tanpa jawaban" : "kode 00")
                << '\n';
        }
        if (!out) throw std::runtime_error("the journal could not be written");
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_StartUpFold(benchmark::State& state) {
    Fixture& f = Shared();
    const QDateTime now(QDate(2024, 5, 18), QTime(8, 0, 0));
    for (auto _ : state) {
        tago::PaymentJournal journal(f.folder);
        if (!journal.Load(now) || journal.OpenUnknown().size() != kPayments / 50)
            state.SkipWithError("the journal did not fold");
        benchmark::DoNotOptimize(journal);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPayments);
}
BENCHMARK(BM_StartUpFold)->Unit(benchmark::kMillisecond);

void BM_GuardLookup(benchmark::State& state) {
    Fixture& f = Shared();
    tago::PaymentJournal journal(f.folder);
    if (!journal.Load(QDateTime(QDate(2024, 5, 18), QTime(8, 0, 0)))) {
        state.SkipWithError("the journal did not load");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The key is made per payment too, as PayOnce does.
        const std::string key = tago::CustomerKey("100301", Customer(n));
        benchmark::DoNotOptimize(journal.OpenUnknownFor(key));
        n = (n + 7919) % kPayments;
    }
}
BENCHMARK(BM_GuardLookup)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
