// The debate hall's frame against the 33 ms frame, headless, as the game runs it: the hall's own
// frame (its figures and backdrop loaded from the demo archive) over scenario 1 on the strategy
// frame's render side, a mission debate with its nine seated parties and the two debaters up, the
// four lamps lit, and the exchange running in both views; per frame the hall frame's Step,
// Update, UpdateLate and Draw inside the headless device's scene, as the loop runs them. Whenever an exchange comes to rest a
// new one starts, outside the timing. Prints the median and the worst frame, both as ratios to the
// 33 ms frame, and the figures the hall holds; again without the shadow scene, whose steps then
// do not run (the frame's cost before it had them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "battle/figures/figure_resources.h"
#include "battle/figures/unit_model_manager.h"
#include "bench/support/frame_report.h"
#include "bench/support/headless_strategy_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_hall.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "render/shadow_scene.h"

namespace {

constexpr std::size_t kDhHeapRegion = std::size_t{512} << 20;
constexpr int kDhFrames = 600;
constexpr int kDhSettleFrames = 60;
constexpr int kDhPeople = zessen::kSeatCount;
constexpr int kDhCities = 60;

using DhClock = std::chrono::steady_clock;

double DhFrame(zessen::CFrame& frame, vhgl::CDX9GraphicsDevice* device) {
    const DhClock::time_point a = DhClock::now();
    frame.Step();
    frame.Update();
    frame.UpdateLate();
    if (device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil, 0xFF000000u, 1.0f, 0)) {
        frame.Draw();
        device->EndScene();
    }
    return std::chrono::duration<double>(DhClock::now() - a).count();
}

// A new exchange: side A's quick against side B's charge, both debaters back at rest first.
void DhStartExchange(zessen::CManager& m) {
    m.round = 0;
    m.opening = false;
    m.commands = {MATCH_QUICK, MATCH_CHARGE};
    m.outcome = ExchangeOutcome{};
    m.outcome.winner = 0;
    m.outcome.damage = 0;
    for (zessen::CUnit& d : m.debaters) (void)d.SetAction(m.IdleAction());
    m.StartExchange();
}

// The hall's frame, with the strategy frame's shadow scene (its shadow steps run) or without it.
void DhRun(benchmark::State& state, bool shadows) {
    bench::HeadlessStrategyFrame map;
    std::string error;
    if (!map.Start(kDhHeapRegion, 1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!shadows) DestroyShadowScene();
    // The first officers of the scenario who stand in a city: the envoy, his companion, the host
    // and six attendants; the envoy and the host argue.
    std::vector<int> people;
    for (const CBushou& b : GetGameData().bushous) {
        const int city = b.GetPresentCityId();
        if (city >= 0 && city < kDhCities && static_cast<int>(people.size()) < kDhPeople) people.push_back(b.id);
    }
    if (static_cast<int>(people.size()) < kDhPeople) {
        state.SkipWithError("the scenario has too few officers");
        return;
    }
    DebateRequest r;
    r.Init(people[zessen::kSeatEnvoy], people[zessen::kSeatHost], 1, 1, 0);
    for (std::size_t i = 0; i < r.parties.size(); ++i) r.parties[i] = people[i];
    r.missionDebate = 1;
    g_CurrentDebateRequest = r;

    zessen::CFrame frame;
    frame.Enter();
    zessen::CManager& m = zessen::GetDebateManager();
    // The first step waits for the hall's load; the first update after it seats the parties.
    for (int f = 0; f < kDhSettleFrames && !m.sceneReady; ++f) (void)DhFrame(frame, map.Device());
    if (!m.sceneReady) {
        frame.Leave();
        state.SkipWithError("the hall was not set up");
        return;
    }
    m.debateInMission = true;
    m.SetupDebaters();
    m.UpdateLamps();
    DhStartExchange(m);
    for (int f = 0; f < kDhSettleFrames; ++f) {
        if (m.phase != zessen::DP_EXCHANGE) DhStartExchange(m);
        (void)DhFrame(frame, map.Device());
    }

    std::vector<double> times;
    times.reserve(kDhFrames);
    int twoViews = 0;
    for (auto _ : state) {
        if (m.phase != zessen::DP_EXCHANGE) DhStartExchange(m);
        const double seconds = DhFrame(frame, map.Device());
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        twoViews += m.twoViews ? 1 : 0;
    }
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    state.counters["figures"] = manager != nullptr ? static_cast<double>(manager->FigureCount()) : 0.0;
    state.counters["two_view_frames"] = twoViews;
    // The models the hall wanted and those its load found in the archive.
    int loaded = 0;
    if (const CFigureResourceSet* set = GetFigureResourceSet(); set != nullptr)
        for (const int model : frame.sceneLists.models) loaded += set->GetModel(model) != nullptr ? 1 : 0;
    state.counters["models_wanted"] = static_cast<double>(frame.sceneLists.models.size());
    state.counters["models_loaded"] = loaded;
    // The casters the last frame's shadow job took.
    state.counters["shadow_casters"] = GetShadowScene() != nullptr ? GetShadowScene()->casterLinkCount : 0;
    frame.Leave();
    (void)bench::ReportPasses(state, times);
}

void BM_DebateHallFrame(benchmark::State& state) { DhRun(state, true); }
void BM_DebateHallFrameWithoutShadowScene(benchmark::State& state) { DhRun(state, false); }

BENCHMARK(BM_DebateHallFrame)->Unit(benchmark::kMillisecond)->Iterations(kDhFrames)->UseManualTime();
BENCHMARK(BM_DebateHallFrameWithoutShadowScene)->Unit(benchmark::kMillisecond)->Iterations(kDhFrames)->UseManualTime();

}  // namespace
