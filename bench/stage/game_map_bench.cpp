// The whole game map's CPU per frame, headless: scenario 1 (the full-size map) started, the strategy
// frame set up as the game does (bench/stage/strategy_frame_bench.cpp), the 2-D side and the sprite
// stations the map screen draws with, the strategic-map screen set up and open over the map with
// its on-map plates shown, and 60 armies launched along the roads round the middle of the map
// (bench/support/map_armies.h), each with its formation. Per frame, as the loop runs it: the
// frame's Update and UpdateLate, the window layers' update (the map screen's own: plates placed,
// spread and pointed), the frame's Draw inside the headless device's scene, the layers' draw (the
// plates) and the 2-D list. The march moves the armies an hour every 30 frames, outside the timing.
// The camera stands over the middle node at the zoom levels the plates change at (1, 3 and 5),
// dragged slowly as a player pans. Each setting prints the median, the 99th percentile and the
// worst frame and the map screen's share of it (its update and draw), as ratios to the map's 2 ms
// CPU budget and to the 33 ms frame; beside the wall times, the same of the thread's processor
// time (cpu_*), which a busy machine's preemption does not inflate, and the worst frame's index.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/ui_colors.h"
#include "bench/support/frame_probe.h"
#include "bench/support/headless_strategy_frame.h"
#include "bench/support/map_armies.h"
#include "engine/device/graphics_device.h"
#include "march/march_hour.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::size_t kGmHeapRegion = std::size_t{512} << 20;
constexpr int kGmFrames = 600;
constexpr int kGmSettleFrames = 60;
constexpr int kGmFramesPerHour = 30;
constexpr double kGmMapBudgetMs = 2.0;
constexpr double kGmFrameBudgetMs = 33.0;
constexpr std::uint32_t kGmArmies = 60;
constexpr std::uint16_t kGmTroops = 20000;
// The nodes round the middle the armies start at and walk between: all in view near by.
constexpr std::size_t kGmNearNodes = 12;
constexpr double kGmDragPerDistance = 0.01;
constexpr int kGmDragTurn = 120;

using GmClock = std::chrono::steady_clock;

struct GmTimes {
    double frame = 0.0;
    double screen = 0.0;
    double cpu = 0.0;
};

// One frame as the loop runs it, and the map screen's share.
GmTimes GmFrame(CMainFrame& frame, vhgl::CDX9GraphicsDevice* device) {
    GmTimes t;
    bench::CFrameProbe probe;
    probe.Begin();
    const GmClock::time_point a = GmClock::now();
    frame.Update();
    frame.UpdateLate();
    const GmClock::time_point b = GmClock::now();
    GetWindowLayers().UpdateViews();
    const GmClock::time_point c = GmClock::now();
    std::chrono::duration<double> drawViews{};
    if (device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF000000u, 1.0f, 0)) {
        frame.Draw();
        const GmClock::time_point d = GmClock::now();
        GetWindowLayers().DrawViews();
        FlushFrameDrawList();
        drawViews = GmClock::now() - d;
        device->EndScene();
    }
    t.frame = std::chrono::duration<double>(GmClock::now() - a).count();
    t.cpu = probe.End().cpu;
    t.screen = std::chrono::duration<double>(c - b).count() + drawViews.count();
    return t;
}

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Of a sorted list, the value that 99 in 100 do not exceed.
double P99(const std::vector<double>& sorted) { return sorted[(sorted.size() * 99) / 100]; }

void BM_GameMapHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::HeadlessStrategyFrame map;
    std::string error;
    if (!map.Start(kGmHeapRegion, 1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CMainFrame& frame = map.Frame();
    // The screen and the 2-D side given back before the frame leaves.
    const auto stop = [] {
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.Close();
        screen.Clear();
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseRscStations();
        ReleasePrim2DContext();
    };
    if (!CreatePrim2DContext() || !CreateRscStations()) {
        stop();
        state.SkipWithError("no 2-D side for the map screen");
        return;
    }
    BuildUiColorTable();

    // The armies among the nodes nearest the middle of the road graph.
    const std::vector<CNode*> nodes = bench::NodesFromTheMiddle();
    const std::uint32_t launched =
        bench::LaunchArmiesAmong(nodes, kGmArmies, kGmNearNodes, [](std::uint32_t) { return kGmTroops; });
    if (launched == 0) {
        stop();
        state.SkipWithError("no army could be launched");
        return;
    }
    // The screen as the strategy loop opens it, its plates shown.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    screen.Open();
    screen.SetMapHudShown(true);
    screen.ShowOnMapInfoWins(true);

    vhgl::S_VECTOR4 look{};
    GridToWorldPosition(&look, SGridPoint{nodes[0]->x, nodes[0]->z});
    CStage& stage = GetStage();
    stage.cameraCtrl.JumpToZoomLevel(level, look);
    int n = 0;
    const auto hourly = [&n] {
        if (n % kGmFramesPerHour == 0) UpdateMapArmiesHourly();
        ++n;
    };
    for (int f = 0; f < kGmSettleFrames; ++f) {
        hourly();
        (void)GmFrame(frame, map.Device());
    }

    const double drag = stage.cameraCtrl.distance * kGmDragPerDistance;
    std::vector<double> frames;
    std::vector<double> screenTimes;
    std::vector<double> cpuTimes;
    frames.reserve(kGmFrames);
    screenTimes.reserve(kGmFrames);
    cpuTimes.reserve(kGmFrames);
    int k = 0;
    for (auto _ : state) {
        hourly();
        stage.cameraCtrl.Pan(0.0, (k / kGmDragTurn) % 2 == 0 ? drag : -drag);
        ++k;
        const GmTimes t = GmFrame(frame, map.Device());
        state.SetIterationTime(t.frame);
        frames.push_back(t.frame * 1000.0);
        screenTimes.push_back(t.screen * 1000.0);
        cpuTimes.push_back(t.cpu * 1000.0);
    }
    const std::uint32_t visible = GetGunzeiManager().VisibleCount();
    stop();
    if (frames.empty()) return;
    const double worstFrame = static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin());
    const double median = Median(frames);
    const double p99 = P99(frames);
    const double worst = frames.back();
    const double cpuMedian = Median(cpuTimes);
    const double cpuP99 = P99(cpuTimes);
    const double cpuWorst = cpuTimes.back();
    const double screenMedian = Median(screenTimes);
    const double screenWorst = screenTimes.back();
    state.counters["zoom_level"] = level;
    state.counters["armies"] = launched;
    state.counters["figures_shown"] = visible;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["p99_ms"] = p99;
    state.counters["worst_frame"] = worstFrame;
    state.counters["median_per_budget"] = median / kGmMapBudgetMs;
    state.counters["p99_per_budget"] = p99 / kGmMapBudgetMs;
    state.counters["worst_per_budget"] = worst / kGmMapBudgetMs;
    state.counters["cpu_median_per_budget"] = cpuMedian / kGmMapBudgetMs;
    state.counters["cpu_p99_per_budget"] = cpuP99 / kGmMapBudgetMs;
    state.counters["cpu_worst_per_budget"] = cpuWorst / kGmMapBudgetMs;
    state.counters["median_per_frame"] = median / kGmFrameBudgetMs;
    state.counters["worst_per_frame"] = worst / kGmFrameBudgetMs;
    state.counters["screen_median_ms"] = screenMedian;
    state.counters["screen_worst_ms"] = screenWorst;
    state.counters["screen_median_per_budget"] = screenMedian / kGmMapBudgetMs;
    state.counters["screen_worst_per_budget"] = screenWorst / kGmMapBudgetMs;
}
BENCHMARK(BM_GameMapHeadless)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(kGmFrames)->UseManualTime();

}  // namespace
