// A frame of the lesson dialog over the map screen: the map's information windows (the plates of
// 60 cities, 300 towns, 20 gates and 1000 armies of the plates' rig) updated and drawn first, then
// the dialog open over them with an ability chosen, so that the candidate skills pulse: every
// view of the frame's layers drawn (the dialog, its switches and buttons) into the 2-D draw list;
// the dialog holds the map screen's layers off, so the plates queue nothing while it is open.
// Reported as the median and the worst of the dialog's part against the 33 ms frame, and the
// ranges of the map's part and of the dialog against the draw list's 2047 (the rig's map is
// crowded: its plates alone fill the list).
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/march/map_plates_rig.h"
#include "bench/support/frame_report.h"
#include "command/lesson_command.h"
#include "data/game.h"
#include "dialogs/shiji_dlg.h"
#include "screens/strategy_screen.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::size_t kSdbHeapBytes = std::size_t{24} << 20;
constexpr int kSdbStudent = 1100;
constexpr int kSdbTeacher = 1101;

void SdbOfficer(int id, std::uint8_t base, std::uint16_t tactic) {
    CBushou& o = GetGameData().bushous[static_cast<std::size_t>(id)];
    o.ClearWithId(id);
    o.ability = {base, base, base, base};
    o.baseAbility = o.ability;
    o.abilityExp = {20, 40, 60, 80};
    o.auxId = tactic;
    for (std::size_t s = 0; s < o.skillLevel.size(); ++s) o.skillLevel[s] = static_cast<std::uint8_t>(1 + (s + base) % 8);
}

void BM_LessonDialogOverTheMap(benchmark::State& state) {
    void* region = ::mmap(nullptr, kSdbHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    (void)GetGameHeap().Init(region, kSdbHeapBytes, true);
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    std::string image;
    if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image)) (void)AttachTextTables(image.data(), image.size());
    (void)InitGlyphTable();
    {
        map_plates_rig::MpRig rig;
        CGame& game = GetGameData();
        for (int c = 0; c < static_cast<int>(CCity::kCount); ++c) {
            CCity& city = game.cities[static_cast<std::size_t>(c)];
            city.id = static_cast<std::uint8_t>(c);
            city.gundanId = static_cast<std::uint8_t>(c % map_plates_rig::kMpForces);
        }
        GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
        SdbOfficer(kSdbStudent, 50, 0xFFFF);
        SdbOfficer(kSdbTeacher, 80, 3);
        CPlainFrame frame;
        ResetFrameStack();
        (void)PushFrame(&frame);
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        // The map's ranges before the dialog opens (it holds the map screen's layers off).
        Prim2DContext before;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &before;
        screen.UpdateOnMapInfoWins();
        screen.DrawOnMapInfoWins();
        g_Prim2DContext = saved;
        SShijiRequest request{kSdbStudent, kSdbTeacher, 4};
        CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
        dialog.request = &request;
        dialog.Open();
        dialog.SelectAbility(0);
        // The map's plates fill a list of their own, so that the dialog's ranges are counted whole
        // even where the two together would pass the list's end.
        Prim2DContext mapContext;
        Prim2DContext dialogContext;
        std::vector<double> passes;
        int mapRanges = 0;
        int dialogRanges = 0;
        for (auto _ : state) {
            mapContext.EmptyDrawList();
            dialogContext.EmptyDrawList();
            g_Prim2DContext = &mapContext;
            screen.UpdateOnMapInfoWins();
            screen.DrawOnMapInfoWins();
            g_Prim2DContext = &dialogContext;
            const auto start = std::chrono::steady_clock::now();
            dialog.Update();
            frame.layers.DrawAllViews();
            const auto end = std::chrono::steady_clock::now();
            mapRanges = std::max(mapRanges, mapContext.RangeCount());
            dialogRanges = std::max(dialogRanges, dialogContext.RangeCount());
            passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        g_Prim2DContext = saved;
        state.counters["candidate_skills"] = static_cast<double>(dialog.candidates.size());
        state.counters["map_ranges_before"] = before.RangeCount();
        state.counters["map_ranges"] = mapRanges;
        state.counters["dialog_ranges"] = dialogRanges;
        state.counters["dialog_of_draw_list"] = static_cast<double>(dialogRanges) / kDrawListMaxRanges;
        (void)bench::ReportPasses(state, passes);
        dialog.Close();
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
    }
    ReleaseTextTables();
    GetGameHeap().Detach();
    ::munmap(region, kSdbHeapBytes);
}
BENCHMARK(BM_LessonDialogOverTheMap)->Unit(benchmark::kMicrosecond);

}  // namespace
