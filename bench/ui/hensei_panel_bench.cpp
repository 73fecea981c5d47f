// The organisation list's strip with the unit panel up, as while the mouse rests on the faces:
// one draw of the strip and its panel (faces, values, the skill maxima over three officers, the
// tactic and the strength score, all worked out again each frame) for a unit of three officers,
// reported as a share of the 33 ms frame, with the 2-D draw list entries it queues.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "lists/hensei_list.h"
#include "ui/prims/draw_context.h"

namespace {

constexpr double kHpbFrameMicros = 33000.0;
constexpr int kHpbDraws = 200;

void BM_HenseiPanelHovered(benchmark::State& state) {
    CGame& game = GetGameData();
    for (int id = 0; id < 3; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.state = 3;
        o.skillLevel[static_cast<std::size_t>(10 + id * 3)] = static_cast<std::uint8_t>(id + 1);
    }
    CButai unit;
    unit.id = 0;
    unit.heikaId = 0;
    unit.bushouId = {0, 1, 2};
    CIchiranHenseiInfoWin strip;
    strip.x = 16;
    strip.y = 442;
    strip.width = 881;
    strip.height = 68;
    strip.SetVisible(true);
    strip.unit = &unit;
    strip.panel.unit = &unit;
    strip.panel.x = 16;
    strip.panel.y = 442 - kHenseiPanelHeightAbove;
    Prim2DContext context;
    Prim2DContext* previous = g_Prim2DContext;
    g_Prim2DContext = &context;
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int n = 0; n < kHpbDraws; ++n) {
            context.EmptyDrawList();
            const auto start = std::chrono::steady_clock::now();
            strip.Draw();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(context.RangeCount());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_of_frame"] = micros[micros.size() / 2] / kHpbFrameMicros;
    state.counters["worst_of_frame"] = micros.back() / kHpbFrameMicros;
    state.counters["draw_entries"] = context.RangeCount();
    context.EmptyDrawList();
    g_Prim2DContext = previous;
}
BENCHMARK(BM_HenseiPanelHovered)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
