// Pack + unpack of the two typical messages; the client does both for every exchange.
#include <benchmark/benchmark.h>

#include "host/iso8583.h"
#include "messages.h"

namespace {

// kind is passed to Pack unchanged. Unpack gets the packed text without its first two characters,
// so it only sees what follows that prefix.
void PackUnpack(benchmark::State& state, const tago::bench::Fields& fields, int kind) {
    for (auto _ : state) {
        tago::TIsoAJN out;
        for (const auto& [element, value] : fields)
            out.SetBit(element, value);
        const std::string packed = out.Pack(kind);
        tago::TIsoAJN in;
        in.Unpack(std::string_view(packed).substr(2));
        // Reading element 48 back makes the result of the unpack count as used.
        benchmark::DoNotOptimize(in.GetBit(48).size());
    }
}

void BM_InquiryPackUnpack(benchmark::State& state) {
    PackUnpack(state, tago::bench::InquiryRequest(), 1);
}
void BM_PaymentReplyPackUnpack(benchmark::State& state) {
    PackUnpack(state, tago::bench::PaymentReply(), 2);
}

}  // namespace

BENCHMARK(BM_InquiryPackUnpack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaymentReplyPackUnpack)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
