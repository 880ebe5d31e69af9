// A member table of 10 000 members in 100 groups: reading it from disk and finding one group's
// members (what a collective screen does when a collector is chosen). Aim: under 20 ms.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "collective/store/collective_store.h"
#include "core/clock.h"
#include "core/text.h"

namespace {

// These two counts give the fixture's 10 000-row check and the 100 rows each group lookup must
// return.
constexpr int kGroups = 100;
constexpr int kMembersPerGroup = 100;

// Pads the group number with ZeroLeftPad to width 3 after a fixed prefix, so group 50 gives
// "PP0000123050".
std::string GroupId(int group) {
    return "PP0000123" + tago::ZeroLeftPad(std::to_string(group), 3);
}

// One store with a full member table, made once for every benchmark.
struct Fixture {
    // dir and clock are declared before store, so they are built first; store's initializer reads
    // dir.path() and takes clock, so moving these fields below store would pass it unbuilt
    // objects.
    QTemporaryDir dir;
    tago::SystemClock clock;
    tago::CollectiveStore store{dir.path().toStdString(), clock};

    Fixture() {
        std::vector<tago::CollectorRecord> collectors;
        std::vector<tago::MemberRecord> members;
        // Groups start at 1. The customer number g*1000+m cannot repeat across groups because m
        // stays below 100: group 3, member 42 gives 3042, padded to 8 digits after "5512".
        for (int g = 1; g <= kGroups; ++g) {
            collectors.push_back({GroupId(g), "KOLEKTOR " + std::to_string(g), "100301", 0});
            for (int m = 0; m < kMembersPerGroup; ++m)
                members.push_back({GroupId(g),
                                   "5512" + tago::ZeroLeftPad(std::to_string(g * 1000 + m), 8),
                                   "PELANGGAN NOMOR " + std::to_string(m), "100301", "", false, 0});
        }
        // Reading Members() back confirms that all 10 000 rows landed. A failure throws out of the
        // first Shared() call, so no benchmark times a partial table.
        if (!store.ReplaceTables(collectors, members) || store.Members().size() != 10000u)
            throw std::runtime_error("member table not built");
    }
};

// A function-local static is built on the first call and reused by all three benchmarks, so
// building the table is never inside a timed loop.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_LoadAndFindOneGroup(benchmark::State& state) {
    auto& store = Shared().store;
    const std::string group = GroupId(kGroups / 2);
    for (auto _ : state) {
        auto rows = store.ListMembers(group);
        // Any count other than 100 means the lookup returned rows from the wrong group.
        if (rows.size() != kMembersPerGroup) state.SkipWithError("wrong group size");
        benchmark::DoNotOptimize(rows);
    }
    // This reports the size of the table searched, not the number of rows returned.
    state.counters["members"] = kGroups * kMembersPerGroup;
}
BENCHMARK(BM_LoadAndFindOneGroup)->Unit(benchmark::kMillisecond);

void BM_LoadAllMembers(benchmark::State& state) {
    auto& store = Shared().store;
    for (auto _ : state) {
        auto members = store.Members();
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_LoadAllMembers)->Unit(benchmark::kMillisecond);

void BM_MemberExistsScansToTheEnd(benchmark::State& state) {
    auto& store = Shared().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.MemberExists(GroupId(kGroups), "0", "100301"));
}
BENCHMARK(BM_MemberExistsScansToTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
