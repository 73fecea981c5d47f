// The officer information list's line fill over 1300 officers, which looks for the selected
// officer's bonds among all of them (the pane's bond button) on every scroll, sort or click:
// one fill, reported as a share of the 33 ms frame. And one frame of the officer pane (its common
// part and each of its four pages), of the force pane with its statistics (its scan of the 120
// corps) and of the city pane's values page, with the draw-list entries a frame queued.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/gundan.h"
#include "data/game.h"
#include "lists/info_bushou_list.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_city_pane.h"
#include "lists/info_force_pane.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window.h"

namespace {

constexpr double kIblFrameMicros = 33000.0;
constexpr int kIblFills = 200;

void BM_InfoBushouFillLines(benchmark::State& state) {
    CGame& game = GetGameData();
    game.officerList.Clear();
    std::vector<CBushou*> officers;
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.state = 3;
        // Every tenth officer is a son of the first: the search finds some of them.
        if (id % 10 == 1) o.fatherId = 0;
        (void)game.officerList.Add(static_cast<std::uint16_t>(id));
        officers.push_back(&o);
    }
    CInfoIchiranBushouList list;
    list.SetRows(officers);
    list.checkedRecords.assign(1, officers.front());
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int n = 0; n < kIblFills; ++n) {
            const auto start = std::chrono::steady_clock::now();
            list.FillLines(n % 100);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(list.paneButtons[0].IsEnabled());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_of_frame"] = micros[micros.size() / 2] / kIblFrameMicros;
    state.counters["worst_of_frame"] = micros.back() / kIblFrameMicros;
    state.counters["bond_button_on"] = list.paneButtons[0].IsEnabled() ? 1 : 0;
}
BENCHMARK(BM_InfoBushouFillLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of a pane's paint on a draw list of its own: the median and worst as shares of the 33 ms
// frame, and the most draw-list entries a frame queued.
template <class Paint>
void TimeInfoPaneFrames(benchmark::State& state, Paint paint) {
    Prim2DContext context;
    Prim2DContext* previous = g_Prim2DContext;
    g_Prim2DContext = &context;
    std::vector<double> micros;
    int entries = 0;
    for (auto _ : state) {
        micros.clear();
        for (int n = 0; n < kIblFills; ++n) {
            context.EmptyDrawList();
            const auto start = std::chrono::steady_clock::now();
            paint(n);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            entries = std::max(entries, context.RangeCount());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_of_frame"] = micros[micros.size() / 2] / kIblFrameMicros;
    state.counters["worst_of_frame"] = micros.back() / kIblFrameMicros;
    state.counters["draw_entries"] = entries;
    context.EmptyDrawList();
    g_Prim2DContext = previous;
}

void BM_InfoBushouPaneFrame(benchmark::State& state) {
    CGame& game = GetGameData();
    game.officerList.Clear();
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.state = 3;
        o.fatherId = id > 2 ? 1 : -1;
        o.motherId = id > 2 ? 2 : -1;
        (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    }
    game.player.bushouId = 5;
    CCmnWindow list;
    list.SetVisible(true);
    SInfoBushouPane pane;
    std::array<CCmnSkillMarkerString, 20> skills;
    TimeInfoPaneFrames(state, [&](int n) { pane.Paint(list, &game.bushous[5], n % 4, skills); });
}
BENCHMARK(BM_InfoBushouPaneFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InfoForcePaneFrame(benchmark::State& state) {
    CGame& game = GetGameData();
    for (int id = 0; id < 120; ++id) {
        CGundan& corps = game.gundans[static_cast<std::size_t>(id)];
        corps.id = static_cast<std::uint8_t>(id);
        corps.forceId = static_cast<std::uint8_t>(id % 3);
        corps.leaderId = static_cast<std::uint16_t>(id);
    }
    CForce& force = game.forces[0];
    force.id = 0;
    force.rulerId = 0;
    force.juushinId = {1, 2, 3};
    CCmnWindow list;
    list.SetVisible(true);
    SInfoForcePane pane;
    TimeInfoPaneFrames(state, [&](int) { pane.Paint(list, &force, 0); });
    state.counters["corps"] = pane.shownCorps;
}
BENCHMARK(BM_InfoForcePaneFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InfoCityValuesFrame(benchmark::State& state) {
    CGame& game = GetGameData();
    CCity& city = game.cities[0];
    city.id = 0;
    city.hanei = 2;
    city.shougyou = 2500;
    city.nougyou = 1800;
    city.minshin = 700;
    CCmnWindow list;
    list.SetVisible(true);
    SInfoCityPane pane;
    TimeInfoPaneFrames(state, [&](int) { pane.Paint(list, &city, 0); });
}
BENCHMARK(BM_InfoCityValuesFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
