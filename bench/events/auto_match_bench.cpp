// The duel and the debate fought out without a scene, against the 33 ms frame: a council can
// settle several in one hour. 1300 serving officers in one home city make every supporter check
// walk them all; the time of one match is reported in milliseconds and as a share of the frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "data/bushou.h"
#include "data/game.h"
#include "events/match/match_entry.h"

namespace {

constexpr int kAmOfficers = 1300;
constexpr double kAmFrameMs = 33.0;

void AmBenchWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    for (int id = 0; id < kAmOfficers; ++id) {
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        b.ClearWithId(id);
        b.state = 3;
        b.condition = 0;
        b.cityId = 0;
        for (std::size_t a = 0; a < b.ability.size(); ++a) b.ability[a] = static_cast<std::uint8_t>(1 + (id * 7 + a * 13) % 100);
        b.skillLevel[7] = static_cast<std::uint8_t>(id % 10);
        b.skillLevel[17] = static_cast<std::uint8_t>(id % 10);
    }
}

template <class Run>
void AmMeasure(benchmark::State& state, Run run) {
    AmBenchWorld();
    using Clock = std::chrono::steady_clock;
    double total = 0;
    std::int64_t matches = 0;
    for (auto _ : state) {
        GetGameData().state.dayCount = static_cast<std::uint16_t>(matches % 360);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(run(static_cast<int>(matches % kAmOfficers)));
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++matches;
    }
    const double ms = matches > 0 ? total / static_cast<double>(matches) : 0;
    state.counters["match_ms"] = ms;
    state.counters["frame_share"] = ms / kAmFrameMs;
    ResetGameData();
}

void BM_AutomaticDuel(benchmark::State& state) {
    AmMeasure(state, [](int n) {
        DuelRequest r;
        r.Init(n, (n + 1) % kAmOfficers, 0, 1, 0, 0, -1, nullptr);
        return r.RunAutomaticDuel()->result;
    });
}
BENCHMARK(BM_AutomaticDuel)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AutomaticDebate(benchmark::State& state) {
    AmMeasure(state, [](int n) {
        DebateRequest r;
        r.Init(n, (n + 7) % kAmOfficers, 1, 0, 0);
        r.advantage = 5;
        r.advantaged = n;
        return r.RunAutomaticDebate()->result;
    });
}
BENCHMARK(BM_AutomaticDebate)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
