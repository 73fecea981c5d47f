// One frame's update of a watched duel against the 33 ms frame: both riders on an exchange path,
// their timelines firing, 32 effect attachments each following its rider, the phase machine's
// exchange handler. The riders start a new exchange whenever they come to rest.
#include <benchmark/benchmark.h>

#include <chrono>

#include "data/bushou.h"
#include "data/game.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"

namespace duel_frame_bench {

constexpr double kDfFrameMs = 33.0;

void DfBenchWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    for (int id = 0; id < 2; ++id) {
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        b.ClearWithId(id);
        b.state = 3;
        b.cityId = 0;
        b.ability.fill(static_cast<std::uint8_t>(60 + id));
    }
}

void BM_DuelFrameUpdate(benchmark::State& state) {
    DfBenchWorld();
    g_CurrentDuelRequest.Init(0, 1, 0, 0, 0, 1, -1, nullptr);
    ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    m.Begin();
    m.introPending = false;
    m.opening = false;
    m.sceneReady = true;
    for (int s = 0; s < 2; ++s) {
        ikkiuchi::CUnit& unit = m.Side(s);
        unit.Setup(3, 100, s, s, s == 0);
        unit.figure = s;
        for (std::size_t n = 0; n < unit.effects.size(); ++n) {
            unit.effects[n].kind = static_cast<int>(100 + n);
            unit.effects[n].figure = s;
            unit.effects[n].bone = 1;
        }
    }
    (void)m.SetExchangeValue(0, MATCH_QUICK);
    (void)m.SetExchangeValue(1, MATCH_HEAVY);
    using Clock = std::chrono::steady_clock;
    double total = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (m.phase != ikkiuchi::DUEL_EXCHANGE || (m.Side(0).IsIdle() && m.Side(1).IsIdle())) {
            m.Side(0).points = 100;
            m.Side(1).points = 100;
            m.round = 0;
            m.PlayExchangeMotions();
        }
        const auto start = Clock::now();
        m.Update();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
    }
    const double ms = frames > 0 ? total / static_cast<double>(frames) : 0;
    state.counters["frame_ms"] = ms;
    state.counters["frame_share"] = ms / kDfFrameMs;
    m.End();
    ResetGameData();
}
BENCHMARK(BM_DuelFrameUpdate)->Iterations(20000);

}  // namespace duel_frame_bench
