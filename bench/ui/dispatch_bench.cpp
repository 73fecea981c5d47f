// The mouse dispatch of one modal-loop pass over a crowded screen: 5000 controls on the 19 window
// layers, each the fourth of a chain of views (so every hit test walks three parents), the cursor
// over none of them so that every control is hit-tested and gets its input. Reported as the
// median and the worst pass against the 33 ms frame.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "app/frame_stack.h"
#include "bench/support/frame_report.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kControls = 5000;
constexpr int kDepth = 4;

struct Chain {
    std::array<CCmnControl, kDepth> views;
};

void BM_UpdateMouse5000Views(benchmark::State& state) {
    ResetFrameStack();
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<std::unique_ptr<Chain>> chains;
    for (int i = 0; i < kControls; ++i) {
        auto chain = std::make_unique<Chain>();
        for (int d = 0; d < kDepth; ++d) {
            CCmnControl& view = chain->views[static_cast<std::size_t>(d)];
            view.x = (i % 40) * 3 + d;
            view.y = (i / 40) % 40 * 3 + d;
            view.width = 20;
            view.height = 12;
            if (d > 0) view.parent = &chain->views[static_cast<std::size_t>(d - 1)];
        }
        CCmnControl& top = chain->views[kDepth - 1];
        top.SetId(i);
        top.layer = i % kWindowLayerCount;
        layers.AddView(&top);
        chains.push_back(std::move(chain));
    }
    CMouseState* mouse = GetMouseState();
    mouse->x = 1200.0f;  // right of every control
    mouse->y = 700.0f;

    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        layers.UpdateMouse();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(layers.hovered);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    layers.Clear();
    DestroyMouseState();
    ResetFrameStack();
}
BENCHMARK(BM_UpdateMouse5000Views)->Unit(benchmark::kMicrosecond);

}  // namespace
