// The officer information list's line fill over 1300 officers, which looks for the selected
// officer's bonds among all of them (the pane's bond button) on every scroll, sort or click:
// one fill, reported as a share of the 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "lists/info_bushou_list.h"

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

}  // namespace
