// The hour-0 story-event check over a large script set: 800 entries of the timing 0, a quarter
// of them with an all-of group of three to five filters that each walk the 1300 officers of the
// game, the rest a plain counter test; no entry holds, so every check evaluates them all. The
// time of one check is reported in milliseconds and as a share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "events/story/event_runner.h"
#include "tools/databuild/event_pack_writer.h"

namespace {

constexpr int kEntries = 800;
constexpr int kOfficers = 1300;
constexpr double kFrameMs = 33.0;

// The filters of group n: the officers of no force, then abilities and reputations, three to five.
std::string EcBenchGroup(int n) {
    const char* const filters[] = {"1580 0 61", "1510 0 0 3 20", "1530 0 1 3 0", "1510 0 2 3 30", "1500 0 3"};
    std::string group = "if 2 99997 0 {\n";
    const int count = 3 + n % 3;
    for (int f = 0; f < count; ++f) group += std::string(filters[f]) + "\n";
    // Never exactly one left: the group holds nothing to bind.
    group += "1510 0 0 4 1000\n}\n";
    return group;
}

std::string EcBenchSource() {
    std::string source = "set 1\n";
    for (int n = 0; n < kEntries; ++n) {
        source += "entry e" + std::to_string(n) + " priority " + std::to_string(n % 50) + "\nif 1 1457 0 0\n";
        source += n % 4 == 0 ? EcBenchGroup(n) : "if 2 0 0 " + std::to_string(n % 64) + " 4 60000\n";
        source += "do 10 0 1 1\n";
    }
    return source;
}

void EcBenchWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    game.officerList.Clear();
    for (int id = 0; id < kOfficers; ++id) {
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        b.ClearWithId(id);
        b.state = 3;
        b.condition = 0;
        for (std::size_t a = 0; a < b.ability.size(); ++a) b.ability[a] = static_cast<std::uint8_t>(1 + (id * 7 + a * 13) % 100);
        b.repute[1] = static_cast<std::int16_t>(id % 200);
        (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    }
}

void BM_HourZeroCheckOf800Entries(benchmark::State& state) {
    EcBenchWorld();
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    if (!databuild::CompileEventPackSource(EcBenchSource(), &sets, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    DestroyEventRunner();
    (void)CreateEventRunner();
    (void)AdoptEventPack(true, databuild::WriteEventScriptPack(sets));
    IndexEventScripts();
    if (GetEventRunner()->lists[0].entries.size() != static_cast<std::size_t>(kEntries)) {
        state.SkipWithError("the entries did not all load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double total = 0;
    std::int64_t checks = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(CheckEvents(0, false));
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++checks;
    }
    const double ms = checks > 0 ? total / static_cast<double>(checks) : 0;
    state.counters["check_ms"] = ms;
    state.counters["frame_share"] = ms / kFrameMs;
    DestroyEventRunner();
    ReleaseEventManager();
    ResetGameData();
}
BENCHMARK(BM_HourZeroCheckOf800Entries)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
