// One update of a frame's views with the map's plates on it: 1381 animated plates closed at rest
// on their layer, and four set-up-opened windows (as the filter and caption windows and two
// more) running their open animation. Reported as the median and the worst update against the
// 0.5 ms the step may take and against the 33 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/frame_stack.h"
#include "bench/support/frame_report.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kPlates = 1381;
constexpr int kPlateLayer = 8;
constexpr int kInitWindows = 4;
constexpr int kInitLayers[kInitWindows] = {12, 15, 14, 16};
constexpr double kBudgetMs = 0.5;

class BenchWin : public CCmnWindow {
public:
    bool Init() {
        CCmnWindow::Open();
        return true;
    }
    void Update() override { ++updates; }
    int updates = 0;
};
using Window = CCmnInitAnimeWindow<BenchWin>;

void BM_UpdateViews1381PlatesAndFourInitWindows(benchmark::State& state) {
    ResetFrameStack();
    CWindowLayerSet& layers = GetWindowLayers();
    layers.Init();
    auto plates = std::make_unique<Window[]>(kPlates);
    for (int i = 0; i < kPlates; ++i) {
        Window& p = plates[static_cast<std::size_t>(i)];
        p.layer = kPlateLayer;
        p.x = i % 60 * 20;
        p.y = i / 60 * 30;
        (void)p.Init();
    }
    Window windows[kInitWindows];
    for (int i = 0; i < kInitWindows; ++i) {
        windows[i].layer = kInitLayers[i];
        (void)windows[i].Init();
    }
    // The plates' layer off: every plate closes, then rests closed.
    const SLayerSwitch off{kPlateLayer, false, true};
    layers.SetLayersActive(&off, 1, false, false);
    for (int frame = 0; frame < 9; ++frame) layers.UpdateViews();

    std::vector<double> passes;
    for (auto _ : state) {
        for (Window& w : windows) {
            if (!w.IsAnimationRunning()) w.OwnOpen(w);
        }
        const auto start = std::chrono::steady_clock::now();
        layers.UpdateViews();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plates[0].closed);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes, "budget", kBudgetMs);
    state.counters["closed_plates"] = plates[0].closed != 0 && plates[kPlates - 1].closed != 0 ? kPlates : 0;

    for (Window& w : windows) w.Term();
    for (int i = 0; i < kPlates; ++i) plates[static_cast<std::size_t>(i)].Term();
    layers.Clear();
    ResetFrameStack();
}
BENCHMARK(BM_UpdateViews1381PlatesAndFourInitWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
