// The main command bar's per-frame layout over a focused city, headless: the seven city buttons'
// model nodes raised and projected through the main view, each clamped into the command area, then
// the overlap pass over the buttons, three speech plates and the action gauge, all crowded on one
// spot so that the pass has work to do. Reported as the median and the worst frame against the 2 ms
// the strategic map's heads-up windows may take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "render/picking.h"
#include "render/view.h"
#include "render/view_set.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/player_dispatch.h"

namespace {

constexpr double kMainBarBenchBudgetMs = 2.0;
constexpr int kMainBarBenchPlates = 3;

void BM_MainBarLayout(benchmark::State& state) {
    CView& view = GetMainView();
    view.Setup(nullptr);
    view.SetEye(vhgl::S_VECTOR4{180000.0f, 8000.0f, 158000.0f, 1.0f});
    view.SetTarget(vhgl::S_VECTOR4{180000.0f, 0.0f, 152500.0f, 1.0f});
    view.UpdateMatrices();
    // The city's nodes: a few hundred units apart around its centre.
    std::array<vhgl::S_VECTOR4, kMainBarCityButtons> nodes{};
    for (int i = 0; i < kMainBarCityButtons; ++i)
        nodes[static_cast<std::size_t>(i)] = {180000.0f + 120.0f * (i % 3), 0.0f, 152500.0f + 90.0f * (i / 3), 1.0f};
    const SScreenRect screen{-1.0e6f, 1.0e6f, -1.0e6f, 1.0e6f};
    std::vector<double> frames;
    int moves = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::array<SMainBarRect, kMainBarRectCapacity> rects{};
        int count = 0;
        for (int i = 0; i < kMainBarCityButtons; ++i) {
            const vhgl::S_VECTOR4& n = nodes[static_cast<std::size_t>(i)];
            vhgl::S_VECTOR4 q{0.0f, 0.0f, 0.0f, 1.0f};
            (void)ProjectToScreen(view.worldToPixel, vhgl::S_VECTOR4{n.x, n.y + 100.0f, n.z, 1.0f}, screen, q);
            const SViewRect r = ClampRectToCommandArea(SViewRect{static_cast<int>(q.x) - kMainBarCitySize / 2,
                                                                 static_cast<int>(q.y) - kMainBarCitySize / 2,
                                                                 kMainBarCitySize, kMainBarCitySize});
            rects[static_cast<std::size_t>(count++)] = SMainBarRect{r.x, r.y, r.width, r.height, i, false};
        }
        for (int i = 0; i < kMainBarBenchPlates; ++i) {
            const SMainBarRect& b = rects[static_cast<std::size_t>(i)];
            const SViewRect r = PlaceRectInCommandArea(SViewRect{b.x, b.y, kMainBarPlateWidth, kMainBarPlateHeight});
            rects[static_cast<std::size_t>(count++)] = SMainBarRect{r.x, r.y, r.width, r.height, i, true};
        }
        rects[static_cast<std::size_t>(count++)] = SMainBarRect{rects[4].x, rects[4].y, kMainBarGaugeWidth, kMainBarGaugeHeight, -1, false};
        moves = ResolveRectOverlaps(rects.data(), count);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rects);
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0.0 : frames.back();
    state.counters["overlap_moves"] = moves;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["median_of_budget"] = median / kMainBarBenchBudgetMs;
    state.counters["worst_of_budget"] = worst / kMainBarBenchBudgetMs;
}
BENCHMARK(BM_MainBarLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
