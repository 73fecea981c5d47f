// The officer list over the whole officer table: a click on a column header re-sorts 1300
// officers, once for each of the 189 officer columns, reported as the worst and the median
// share of the 33 ms frame; and the 2-D draw list entries one frame of the open list queues,
// against the list's limit of 2047.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr double kOlbFrameMicros = 33000.0;

std::vector<CBushou*> OlbOfficers() {
    CGame& game = GetGameData();
    std::vector<CBushou*> officers;
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.state = 3;
        o.condition = static_cast<std::uint8_t>(id % 3 == 0 ? 1 : 0);
        officers.push_back(&o);
    }
    return officers;
}

void BM_OfficerListSortEveryColumn(benchmark::State& state) {
    const std::vector<CBushou*> officers = OlbOfficers();
    CIchiranBushouList list;
    list.switchesLayers = false;
    list.Open();
    list.Setup(officers, kIchiranModeSingle, -1);
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int column = 0; column < kBushouListNoSort; ++column) {
            list.sortColumn = kBushouListNoSort;
            list.visibleColumnIds[0] = column;
            layers.activated = &list.columnButtons[0];
            const auto start = std::chrono::steady_clock::now();
            list.SortByColumn();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            layers.activated = nullptr;
        }
        benchmark::DoNotOptimize(list.rows.data());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["worst_of_frame"] = micros.back() / kOlbFrameMicros;
    state.counters["median_of_frame"] = micros[micros.size() / 2] / kOlbFrameMicros;
    // One frame of the open list on the 2-D draw list.
    Prim2DContext context;
    Prim2DContext* previous = g_Prim2DContext;
    g_Prim2DContext = &context;
    layers.DrawAllViews();
    g_Prim2DContext = previous;
    state.counters["draw_entries"] = context.RangeCount();
    state.counters["draw_entries_of_limit"] = static_cast<double>(context.RangeCount()) / kDrawListMaxRanges;
    list.Close();
}
BENCHMARK(BM_OfficerListSortEveryColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
