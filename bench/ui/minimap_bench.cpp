// The minimap's per-frame work on the strategic map, headless: five new history entries at five
// places each frame (so five pings run all the time and the history is walked every frame), then
// the control's update and its draw (the picture, the sixty city dots, the view's outline through
// the main view's inverse and the five pings' rings). Reported as the median and the worst frame
// against the 33 ms frame and against the 2 ms the strategic map's heads-up windows may take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/frame_report.h"
#include "data/game.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/history.h"
#include "screens/minimap_win.h"
#include "ui/sprites/rsc_station.h"

namespace {

constexpr double kMinimapBenchBudgetMs = 2.0;
constexpr int kMinimapBenchPings = 5;

// The ten station classes without their packs: lookups and rectangles work, textures are none.
struct MinimapBenchStations {
    RscStationStuff::CRscStation_00_common s0;
    RscStationStuff::CRscStation_15_jisetsu s1;
    RscStationStuff::CRscStation_20_seiryoku s2;
    RscStationStuff::CRscStation_25_bushou s3;
    RscStationStuff::CRscStation_27_bushou_shinkou s4;
    RscStationStuff::CRscStation_37_battle_shinkou s5;
    RscStationStuff::CRscStation_45_hanyou s6;
    RscStationStuff::CRscStation_50_main s7;
    RscStationStuff::CRscStation_51_duel s8;
    RscStationStuff::CRscStation_55_info s9;
    RscStationTable table{{&s0, &s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9}};
};

void BM_MinimapFrameWithFivePings(benchmark::State& state) {
    MinimapBenchStations stations;
    RscStationTable* const saved = g_RscStationTable;
    g_RscStationTable = &stations.table;
    CView& view = GetMainView();
    view.Setup(nullptr);
    view.SetEye(vhgl::S_VECTOR4{180000.0f, 30000.0f, 170000.0f, 1.0f});
    view.SetTarget(vhgl::S_VECTOR4{180000.0f, 0.0f, 152500.0f, 1.0f});
    view.UpdateMatrices();
    CMinimapCtrl map;
    map.SetIdAndRect(kMinimapCtrlId, SViewRect{1078, 600, kMinimapWinWidth, kMinimapWinHeight});
    int frame = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < kMinimapBenchPings; ++i) {
            (void)AddJishouEntry(1, 0, "", "", 40000 + 30000 * i + (frame % 7) * 250, 60000 + 20000 * i);
        }
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        map.Update();
        map.Draw();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(map.prims);
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, frames, "budget", kMinimapBenchBudgetMs);
    g_RscStationTable = saved;
}
BENCHMARK(BM_MinimapFrameWithFivePings)->Unit(benchmark::kMicrosecond);

}  // namespace
