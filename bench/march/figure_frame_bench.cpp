// The army figures' CPU per frame, headless, on scenario 1's map with the strategy frame set up as
// the game does it (bench/stage/strategy_frame_bench.cpp): 700 armies launched along the map's
// roads, each with a formation from the figure manager, then per frame the manager's work in the
// frame's order: PruneFormations, StepFrame and UpdateVisibility with the main view's camera, the
// unit figures' update, then into the display list being written the march's figures (made and
// posed in the unit-figure manager) and the unit figures' draw lists, FlushArmyMarkers. The march moves the armies an hour every 30 frames, outside the timing. The
// camera stands near (zoom level 1: squads and soldiers) over the busiest node, or far (zoom
// level 5: markers). Each setting prints the median and the worst frame, both as ratios to the
// map's 2 ms CPU budget and to the 33 ms frame, and the squads and soldiers in use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frame.h"
#include "battle/figures/unit_model_system.h"
#include "bench/support/headless_strategy_frame.h"
#include "bench/support/map_armies.h"
#include "march/army_launch.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/march_hour.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "render/display_list_mgr.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"

namespace {

constexpr std::size_t kFbHeapRegion = std::size_t{512} << 20;
constexpr int kFbFrames = 600;
constexpr int kFbSettleFrames = 60;
constexpr int kFbFramesPerHour = 30;
constexpr double kFbMapBudgetMs = 2.0;
constexpr double kFbFrameBudgetMs = 33.0;
constexpr std::uint32_t kFbArmies = 700;
// Troops for six squads an army, every fourth army's for four: the 60 formation slots want more
// squads than the 256, and the four-squad armies take the last ones.
constexpr std::uint16_t kFbTroops = 40000;
constexpr std::uint16_t kFbFewerTroops = 20000;
constexpr std::size_t kFbNearNodes = 24;

using FbClock = std::chrono::steady_clock;

// The figure manager's share of one frame, as the strategy frame runs it.
double FbFigureFrame() {
    CDisplayListMgr* lists = GetDisplayListMgr();
    const FbClock::time_point a = FbClock::now();
    CGunzeiManager& figures = GetGunzeiManager();
    figures.PruneFormations();
    figures.StepFrame();
    figures.UpdateVisibility(&GetMainView());
    UpdateUnitModels();
    const bool writing = lists->BeginWrite();
    if (writing) {
        DrawMarchFigures();
        BuildUnitModelDrawLists(GetMainView());
    }
    figures.FlushArmyMarkers();
    const double seconds = std::chrono::duration<double>(FbClock::now() - a).count();
    // The buffer handed over and read back, and the 2-D list emptied, as the frame's draw does.
    if (writing) {
        lists->StoreViewState(lists->writeIndex);
        lists->EndWrite();
    }
    if (lists->BeginRead()) lists->EndRead();
    FlushFrameDrawList();
    return seconds;
}

void BM_FigureFrameHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::HeadlessStrategyFrame map;
    std::string error;
    if (!map.Start(kFbHeapRegion, 1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    // The nodes nearest the middle of the road graph first. Near the camera the armies start at
    // and walk between the 24 nearest nodes; far away they stand on every node of the map.
    const std::vector<CNode*> nodes = bench::NodesFromTheMiddle();
    if (nodes.size() < 2) {
        state.SkipWithError("the map has no roads");
        return;
    }
    const std::size_t spread = level <= 3 ? std::min<std::size_t>(kFbNearNodes, nodes.size()) : nodes.size();
    const std::uint32_t launched = bench::LaunchArmiesAmong(
        nodes, kFbArmies, spread, [](std::uint32_t i) { return i % 4 == 0 ? kFbFewerTroops : kFbTroops; });
    if (launched == 0) {
        state.SkipWithError("no army could be launched");
        return;
    }

    // The camera over the middle node.
    vhgl::S_VECTOR4 look{};
    GridToWorldPosition(&look, SGridPoint{nodes[0]->x, nodes[0]->z});
    CStage& stage = GetStage();
    CView& view = GetMainView();
    stage.cameraCtrl.MoveToNow(look, GetZoomLevelDistance(level), 0.0);
    (void)stage.cameraCtrl.Update(view);
    view.UpdateMatrices();

    int n = 0;
    const auto hourly = [&n] {
        if (n % kFbFramesPerHour == 0) UpdateMapArmiesHourly();
        ++n;
    };
    for (int f = 0; f < kFbSettleFrames; ++f) {
        hourly();
        (void)FbFigureFrame();
    }

    std::vector<double> times;
    times.reserve(kFbFrames);
    // The squads and soldiers in use: the fewest and the most of any frame.
    std::uint32_t squads = 0;
    std::uint32_t soldiers = 0;
    std::uint32_t fewestSquads = kSquadPoolSize;
    std::uint32_t fewestSoldiers = kSoldierPoolSize;
    for (auto _ : state) {
        hourly();
        const double seconds = FbFigureFrame();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        squads = std::max(squads, GetSquadsInUse());
        soldiers = std::max(soldiers, GetSoldiersInUse());
        fewestSquads = std::min(fewestSquads, GetSquadsInUse());
        fewestSoldiers = std::min(fewestSoldiers, GetSoldiersInUse());
    }
    const std::uint32_t formations = GetGunzeiManager().FormationCount();
    const std::uint32_t visible = GetGunzeiManager().VisibleCount();
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    state.counters["zoom_level"] = level;
    state.counters["formations"] = formations;
    state.counters["visible"] = visible;
    state.counters["squads"] = squads;
    state.counters["soldiers"] = soldiers;
    state.counters["fewest_squads"] = fewestSquads;
    state.counters["fewest_soldiers"] = fewestSoldiers;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["median_per_budget"] = median / kFbMapBudgetMs;
    state.counters["worst_per_budget"] = worst / kFbMapBudgetMs;
    state.counters["median_per_frame"] = median / kFbFrameBudgetMs;
    state.counters["worst_per_frame"] = worst / kFbFrameBudgetMs;
}
BENCHMARK(BM_FigureFrameHeadless)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)
    ->Iterations(kFbFrames)
    ->UseManualTime();

}  // namespace
