// The strategy frame's CPU per frame, headless, over the demo ground with its whole scenery: the
// real frame's set-up (shadow scene, post effects, unit figures, battle mode, the stage and its
// data files), then per frame its Update, UpdateLate and Draw inside the headless device's scene,
// as the loop runs them, with start-up's render side around it (the render manager and its effect
// layers, the view set, the display lists, the stage render set, the camera modules). The camera
// stands at the zoom levels the player uses, dragged slowly as a player pans. Each setting prints
// the median and the worst frame, and both as ratios to the 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "bench/support/headless_strategy_frame.h"
#include "engine/device/graphics_device.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

namespace {

constexpr std::size_t kSfHeapRegion = std::size_t{512} << 20;
constexpr int kSfFrames = 600;
constexpr int kSfSettleFrames = 60;
constexpr double kSfFrameBudgetMs = 33.0;
constexpr double kSfDragPerDistance = 0.01;
constexpr int kSfDragTurn = 120;

using SfClock = std::chrono::steady_clock;

double SfFrame(CMainFrame& frame, vhgl::CDX9GraphicsDevice* device) {
    const SfClock::time_point a = SfClock::now();
    frame.Update();
    frame.UpdateLate();
    if (device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF000000u, 1.0f, 0)) {
        frame.Draw();
        device->EndScene();
    }
    return std::chrono::duration<double>(SfClock::now() - a).count();
}

void BM_StrategyFrameHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::HeadlessStrategyFrame map;
    std::string error;
    if (!map.Start(kSfHeapRegion, -1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CMainFrame& frame = map.Frame();
    CStage& stage = GetStage();
    stage.cameraCtrl.JumpToZoomLevel(level, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    for (int f = 0; f < kSfSettleFrames; ++f) (void)SfFrame(frame, map.Device());

    const double drag = stage.cameraCtrl.distance * kSfDragPerDistance;
    std::vector<double> times;
    times.reserve(kSfFrames);
    int n = 0;
    for (auto _ : state) {
        stage.cameraCtrl.Pan(0.0, (n / kSfDragTurn) % 2 == 0 ? drag : -drag);
        const double seconds = SfFrame(frame, map.Device());
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        ++n;
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    state.counters["zoom_level"] = level;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["median_per_frame"] = median / kSfFrameBudgetMs;
    state.counters["worst_per_frame"] = worst / kSfFrameBudgetMs;
}
BENCHMARK(BM_StrategyFrameHeadless)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)
    ->Iterations(kSfFrames)
    ->UseManualTime();

}  // namespace
