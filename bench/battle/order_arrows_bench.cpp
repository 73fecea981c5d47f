// The order arrows of a frame, headless: twenty units on an open 256 x 256 field, each moving with
// five queued moves (the route legs searched on the first frame, then taken from the leg cache),
// and the frame's other 280 groups of six points each, so that 300 groups are built a frame.
// BM_OrderArrowsFrame runs the battle's frames from its start: median_vs_1ms and worst_vs_1ms give
// the median and the worst CPU time of one frame's build as a ratio to 1 ms, and of the worst frame
// (the first, which searches every leg) worst_frame its index, worst_wall_vs_1ms its wall time,
// worst_faults and worst_switches its page faults and forced switches; searches_median and
// searches_worst the path searches of a frame. BM_OrderArrowsSearchFrame measures that searching
// frame many times over: the leg cache is emptied before each frame, as a battle's start does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/game_heap.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_grid.h"
#include "battle/order_queue.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "battle/screen/order_arrows.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "bench/support/frame_probe.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view_set.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kArrowsBenchBudget = 0.001;
constexpr int kArrowsBenchStage = 68;
constexpr float kArrowsBenchCell = 250.0f;
constexpr SArrowRenderSettings kArrowsBenchSettings{12};

float ArrowsBenchAt(int c) { return (static_cast<float>(c) + 0.5f) * kArrowsBenchCell; }

// The field and its units as above; every frame searches afresh when searchEveryFrame is set.
void RunArrowsFrames(benchmark::State& state, bool searchEveryFrame) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CGame& game = GetGameData();
    ResetGameData();
    for (std::uint8_t k = 0; k < CChikei::kCount; ++k) game.chikeis[k].id = k;
    CBattleStage& stage = game.battleStages[kArrowsBenchStage];
    stage.id = kArrowsBenchStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetStageId(game.battle, kArrowsBenchStage);
    CreateWarObjects();
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr || !grid->Build(&GetGameHeap())) {
        state.SkipWithError("no grid");
        return;
    }
    SetWarFieldPresent(true);
    (void)CreateArrowMarkerBuffer();
    CWarField& root = *GetWarField();
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 3000;
        const int row = 20 + 10 * i;
        battle_butai_field::SetPosition(record, ArrowsBenchAt(20), 0.0f, ArrowsBenchAt(row));
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = i % 2;
        unit->selected = i < 5 ? 1 : 0;
        (void)AddWarUnitToTable(unit);
        PushCellOrder(unit, 2, 40, row);
        for (int leg = 0; leg < 5; ++leg) PushCellOrder(unit, 2, 60 + 30 * leg, row + (leg % 2) * 4);
    }
    // The game's main view stands from its start, long before a battle's frame.
    (void)GetMainView();
    CBattleArrowMarker& marker = root.arrowMarker;
    marker.SetRenderSettings(&kArrowsBenchSettings);
    marker.legs.Reset();
    std::vector<SArrowPoint> extra;
    for (int k = 0; k < 6; ++k) extra.push_back({2000 + 700 * k, 3000 + (k % 2) * 900 + 150 * k});
    std::vector<bench::SFrameSample> frames;
    std::vector<int> searches;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    searches.reserve(static_cast<std::size_t>(state.max_iterations));
    bench::CFrameProbe probe;
    for (auto _ : state) {
        if (searchEveryFrame) marker.legs.Reset();
        probe.Begin();
        marker.BeginBuild();
        marker.BuildArrows();
        const int frameSearches = marker.SearchesThisBuild();
        while (marker.GroupCount() < CBattleArrowMarker::kGroups) (void)marker.EmitArrowGroup(extra, 1, true);
        marker.EndBuild();
        frames.push_back(probe.End());
        searches.push_back(frameSearches);
    }
    if (!frames.empty()) {
        bench::ReportFrameSamples(state, frames, kArrowsBenchBudget, "1ms");
        std::sort(searches.begin(), searches.end());
        state.counters["searches_median"] = searches[searches.size() / 2];
        state.counters["searches_worst"] = searches.back();
        state.counters["groups"] = marker.GroupCount();
    }
    DeleteArrowMarkerBuffer();
    SetWarFieldPresent(false);
    grid->Release();
    DestroyWarObjects();
}
void BM_OrderArrowsFrame(benchmark::State& state) { RunArrowsFrames(state, false); }
BENCHMARK(BM_OrderArrowsFrame)->Iterations(500);

void BM_OrderArrowsSearchFrame(benchmark::State& state) { RunArrowsFrames(state, true); }
BENCHMARK(BM_OrderArrowsSearchFrame)->Iterations(200);

}  // namespace
