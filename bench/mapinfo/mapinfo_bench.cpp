// The map information windows per frame, headless, at zoom level 3: the plates of 60 cities
// (each held by one of 20 forces), 300 towns, 20 gates and 1000 armies in use, placed, updated
// and drawn onto the 2-D draw list as the map screen does it each frame, with the text tables and
// the text layout in place so that the labels are measured and laid out.
//   BM_MapInfoFrame: placement + Update + Draw of every plate. Prints the mean and the 99th
//   percentile of a frame as ratios to the map's 2 ms of CPU a frame, and the peak count of
//   draw-list entries a frame took (the list holds 2047) and the ranges it turned away over the run.
//   BM_MainLineNavi: the guidance line's hint worked out once a frame for an officer of a corps
//   of the first force, whose 200 armies the army rule walks among the 1000 (none under his
//   orders, so every rule after it runs too). The mean and the 99th percentile as ratios to the
//   same 2 ms.
//   BM_MainCityPanel: the main city panel's update and draw once a frame on its officer page, for
//   a city of 40 officers that the panel sorts by its five keys every frame. The mean and the
//   99th percentile as ratios to the same 2 ms.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "bench/march/map_plates_rig.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/mapinfo/main_line_navi.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/prims/draw_context.h"

namespace {

using namespace map_plates_rig;

constexpr std::size_t kMiHeapBytes = std::size_t{24} << 20;

// The game heap, the text tables (text N reads "tN") and the text layout for the run.
class MiTexts {
public:
    MiTexts() {
        region_ = ::mmap(nullptr, kMiHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region_ == MAP_FAILED) {
            region_ = nullptr;
            return;
        }
        (void)GetGameHeap().Init(region_, kMiHeapBytes, true);
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t) {
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
        }
        if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image_)) {
            (void)AttachTextTables(image_.data(), image_.size());
        }
        (void)InitGlyphTable();
    }
    ~MiTexts() {
        ReleaseTextTables();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            ::munmap(region_, kMiHeapBytes);
        }
    }
    MiTexts(const MiTexts&) = delete;
    MiTexts& operator=(const MiTexts&) = delete;

private:
    void* region_ = nullptr;
    std::string image_;
};

void BM_MapInfoFrame(benchmark::State& state) {
    MiTexts texts;
    MpRig rig;
    CGame& game = GetGameData();
    for (int c = 0; c < static_cast<int>(CCity::kCount); ++c) {
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c % kMpForces);
    }
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SystemButtonWin.townUsable = 1;
    screen.m_SystemButtonWin.townSwitch = 1;
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    g_Prim2DContext = &context;

    std::vector<double> times;
    times.reserve(kMpFrames);
    int peak = 0;
    for (auto _ : state) {
        context.EmptyDrawList();
        const auto a = MpClock::now();
        screen.UpdateOnMapInfoWins();
        screen.DrawOnMapInfoWins();
        const auto b = MpClock::now();
        const double seconds = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        peak = std::max(peak, context.RangeCount());
    }
    g_Prim2DContext = saved;

    if (!times.empty()) {
        const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
        std::sort(times.begin(), times.end());
        const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["mean_ms"] = mean;
        state.counters["p99_ms"] = p99;
        state.counters["mean_per_map_budget"] = mean / kMpMapBudgetMs;
        state.counters["p99_per_map_budget"] = p99 / kMpMapBudgetMs;
    }
    state.counters["peak_draw_entries"] = peak;
    state.counters["dropped_ranges"] = static_cast<double>(context.DroppedRanges());
    state.counters["city_plates"] = screen.m_ShownCityCount;
    state.counters["town_plates"] = screen.m_ShownTownCount;
    state.counters["gate_plates"] = screen.m_ShownGateCount;
    state.counters["army_plates"] = screen.m_ShownGunzeiCount;
}
BENCHMARK(BM_MapInfoFrame)->Unit(benchmark::kMillisecond)->Iterations(kMpFrames)->UseManualTime();

// The mean and the 99th percentile of the frames' times (ms) as ratios to the map's budget.
void MiBudgetRatios(benchmark::State& state, std::vector<double>& times) {
    if (times.empty()) return;
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["mean_per_map_budget"] = mean / kMpMapBudgetMs;
    state.counters["p99_per_map_budget"] = p99 / kMpMapBudgetMs;
}

void BM_MainLineNavi(benchmark::State& state) {
    MiTexts texts;
    MpRig rig;
    CGame& game = GetGameData();
    constexpr std::uint16_t kNaviOfficer = 1250;
    CBushou& officer = game.bushous[kNaviOfficer];
    officer.id = kNaviOfficer;
    officer.state = 3;
    officer.gundanId = 0;
    officer.cityId = 0;
    officer.locationKind = 0;
    game.player.bushouId = kNaviOfficer;
    game.player.money = 5000;
    CMainLineNaviWinBase navi;
    navi.SetVisible(true);
    std::vector<double> times;
    times.reserve(kMpFrames);
    for (auto _ : state) {
        const auto a = MpClock::now();
        benchmark::DoNotOptimize(UpdateMainLineNavi(navi));
        const auto b = MpClock::now();
        const double seconds = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    game.player.bushouId = kNoId16;
    MiBudgetRatios(state, times);
}
BENCHMARK(BM_MainLineNavi)->Unit(benchmark::kMicrosecond)->Iterations(kMpFrames)->UseManualTime();

void BM_MainCityPanel(benchmark::State& state) {
    MiTexts texts;
    MpRig rig;
    CGame& game = GetGameData();
    constexpr int kPanelCity = 0;
    constexpr int kPanelFirstOfficer = 1100;
    constexpr int kPanelOfficers = 40;
    CCity& city = game.cities[kPanelCity];
    city.id = kPanelCity;
    for (int n = 0; n < kPanelOfficers; ++n) {
        const int id = kPanelFirstOfficer + n;
        CBushou& officer = game.bushous[static_cast<std::size_t>(id)];
        officer.id = static_cast<std::uint16_t>(id);
        officer.state = 3;
        officer.cityId = kPanelCity;
        officer.presentCityId = kPanelCity;
        officer.locationKind = 0;
        officer.post = static_cast<std::uint8_t>(n % 15);
        (void)city.officerLists[CCity::kServingOfficers].Add(static_cast<std::uint16_t>(id));
    }
    CMainCityInfoWinBase panel;
    (void)panel.Init();
    panel.SetCity(kPanelCity);
    panel.SetVisible(true);
    panel.SelectPage(kCityPanelPageOfficers);
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    g_Prim2DContext = &context;
    std::vector<double> times;
    times.reserve(kMpFrames);
    for (auto _ : state) {
        context.EmptyDrawList();
        const auto a = MpClock::now();
        panel.Update();
        panel.Draw();
        const auto b = MpClock::now();
        const double seconds = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    g_Prim2DContext = saved;
    panel.Detach();
    city.officerLists[CCity::kServingOfficers].Clear();
    MiBudgetRatios(state, times);
    state.counters["officers"] = static_cast<double>(panel.Officers().size());
}
BENCHMARK(BM_MainCityPanel)->Unit(benchmark::kMicrosecond)->Iterations(kMpFrames)->UseManualTime();

}  // namespace
