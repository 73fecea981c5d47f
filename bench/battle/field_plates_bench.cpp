// The battle field's plates in one frame, without a graphics device: the unit-plate layout of
// twenty units standing on one screen point (every candidate a plate, the pushes at their limit),
// the plate manager's placement and hover over its 85 plates, 64 popups and the 1480 number
// controls of the camp, gate and siege-weapon plates all showing, stepped and drawn. The counters
// median_vs_2ms and worst_vs_2ms give the median and the worst CPU time of one frame as a ratio to
// 2 ms, and of the worst frame worst_frame its index, worst_wall_vs_2ms its wall time against 2 ms,
// worst_faults and worst_switches its page faults and forced switches; pushes the separation's
// pushes of a frame; list_vs_2047 the most ranges one frame asked of the 2-D draw list against the
// list's 2047, and list_dropped the most of them it turned away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "bench/support/frame_probe.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "ui/prims/draw_context.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kPlatesBenchBudget = 0.002;

void PlatesBenchField() {
    // The game's stage stands from the game's start, long before a battle's frame: the hover's
    // ground pick would otherwise build it in the first frame.
    (void)GetStage();
    CGame& game = GetGameData();
    ResetGameData();
    SetWarFieldPresent(true);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 3000;
        battle_butai_field::SetPosition(record, 30000.0f + static_cast<float>(i), 0.0f, 30000.0f);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = i % 2;
        (void)AddWarUnitToTable(unit);
    }
    CView& view = GetMainView();
    view.worldToPixel = vhgl::S_MATRIX{};
    view.worldToPixel.m[0][0] = 0.01f;
    view.worldToPixel.m[2][1] = 0.01f;
    view.worldToPixel.m[3][2] = 0.5f;
    view.worldToPixel.m[3][3] = 1.0f;
    view.eye = vhgl::S_VECTOR4{30000.0f, 20000.0f, 30000.0f, 1.0f};
    view.target = vhgl::S_VECTOR4{30000.0f, 0.0f, 30000.0f, 1.0f};
}

void BM_FieldPlatesFrame(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    PlatesBenchField();
    CWarField& root = *GetWarField();
    root.windowsOpen = 1;
    // The battle runs, so the plates may show and draw.
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    root.plates.SetUp(true);
    root.effectAnimeUi.Open();
    CWarViewSettings settings;
    // The frame's 2-D draw list, counted and emptied as the frame loop does.
    Prim2DContext list;
    Prim2DContext* const previousList = g_Prim2DContext;
    g_Prim2DContext = &list;
    std::vector<bench::SFrameSample> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    bench::CFrameProbe probe;
    int pushes = 0;
    int mostRanges = 0;
    int mostDropped = 0;
    for (auto _ : state) {
        list.EmptyDrawList();
        probe.Begin();
        std::array<SPlateCandidate, kPlateCandidates> candidates{};
        const int found = settings.CollectPlateCandidates(candidates);
        std::array<SPlacedPlate, kPlateCandidates> placed{};
        const int count = settings.ProjectPlateCandidates(candidates, found, placed);
        pushes = SeparateOverlappingPlates(placed.data(), count);
        settings.SmoothPlatePositions(placed, count);
        root.plates.Update();
        for (CBattleJinInfoPlateWin& p : root.plates.campPlates)
            for (CBattleJinDamage& n : p.numbers)
                if (n.value == 0) n.Start(123);
        for (CBattleGateInfoPlateWin& p : root.plates.gatePlates)
            for (CBattleDamage& n : p.numbers)
                if (n.value == 0) n.Start(45);
        for (CBattleHeikiInfoPlateWin& p : root.plates.heikiPlates)
            for (CBattleDamage& n : p.numbers)
                if (n.value == 0) n.Start(6);
        while (root.effectAnimeUi.StartOnUnit(-250, GetWarUnitObject(root.effectAnimeUi.CountInUse() % kWarUnitCount))) {
        }
        for (CBattleButaiInfoPlateWin& p : root.plates.unitPlates) {
            p.Update();
            p.Draw();
        }
        for (CBattleJinInfoPlateWin& p : root.plates.campPlates) {
            p.SetVisible(true);
            p.Update();
            p.Draw();
        }
        for (CBattleGateInfoPlateWin& p : root.plates.gatePlates) {
            p.SetVisible(true);
            p.Update();
            p.Draw();
        }
        for (CBattleHeikiInfoPlateWin& p : root.plates.heikiPlates) {
            p.SetVisible(true);
            p.Update();
            p.Draw();
        }
        root.effectAnimeUi.Update();
        root.effectAnimeUi.Draw();
        frames.push_back(probe.End());
        // What the frame asked the list for: the ranges it holds and the ones it turned away.
        const auto dropped = static_cast<int>(list.DroppedRanges());
        list.ResetStatistics();
        mostRanges = std::max(mostRanges, list.RangeCount() + dropped);
        mostDropped = std::max(mostDropped, dropped);
    }
    list.EmptyDrawList();
    g_Prim2DContext = previousList;
    DestroyWarMode();
    root.effectAnimeUi.Close();
    root.plates.TearDown();
    SetWarFieldPresent(false);
    if (frames.empty()) return;
    bench::ReportFrameSamples(state, frames, kPlatesBenchBudget, "2ms");
    state.counters["pushes"] = pushes;
    state.counters["list_vs_2047"] = static_cast<double>(mostRanges) / static_cast<double>(kDrawListMaxRanges);
    state.counters["list_dropped"] = mostDropped;
}
BENCHMARK(BM_FieldPlatesFrame)->Iterations(300);

}  // namespace
