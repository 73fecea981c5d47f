// The soldiers of twenty battle units on the move: each unit holds 50 sub-units of six figures in
// the figure table and walks 10 a frame across a flat field stage; a frame is every unit's
// formation step (StepSubUnits) and figure upkeep (UpdateFigures). The counters median_vs_frame
// and worst_vs_frame give the median and the worst CPU time of such a frame as a ratio to the
// 1/30 s frame; figures counts those in the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_sub_units.h"
#include "battle/war_unit.h"
#include "bench/support/thread_cpu.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_figure_manager.h"
#include "tests/support/war_mode_heap.h"

namespace {

// Divisor that turns seconds into a share of a frame: a step of 1 ms gives 0.03, and 1.0 means the
// whole 1/30 s is used.
constexpr double kSubUnitsBenchFrame = 1.0 / 30.0;
constexpr int kSubUnitsBenchStage = 68;
// World units along one cell side. The half in factors such as 40.5 puts a position at a cell's
// centre: 40.5 * 250 = 10125.
constexpr float kSubUnitsBenchCell = 250.0f;
constexpr int kSubUnitsBenchTroopScale = 2880;

// Needs CreateWarObjects to have run, since the field and unit pointers are used without a null
// check.
void SetUpSubUnitsBattle() {
    CGame& game = GetGameData();
    ResetGameData();
    CBattleStage& stage = game.battleStages[kSubUnitsBenchStage];
    stage.id = kSubUnitsBenchStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, kSubUnitsBenchStage);
    battle_base_field::SetStageId(game.battleBases[0], kSubUnitsBenchStage);
    SetWarFieldPresent(true);
    GetWarField()->strengthRef = kSubUnitsBenchTroopScale;
    const int per = GetTroopsPerSubUnit(0);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 30000;
        game.butais[static_cast<std::size_t>(i)].heikaId = 0;
        const float x = 40.5f * kSubUnitsBenchCell;
        // One lane per unit, ten cells apart: unit 0 stands at z = 5125 and unit 19 at 52625,
        // inside the 64000 that 256 cells span.
        const float z = (20.5f + 10.0f * static_cast<float>(i)) * kSubUnitsBenchCell;
        battle_butai_field::SetPosition(record, x, 0.0f, z);
        CWarUnit* unit = GetWarUnitObject(i);
        // The unit points at the global record instead of holding a copy, so the benchmark loop
        // moves a unit by writing to its record.
        unit->record = &record;
        unit->side = i % 2;
        unit->facing = 1.5707964f;
        unit->detailLevel = 1;
        (void)AddWarUnitToTable(unit);
        unit->subUnitCount = CWarUnit::kSubUnits;
        unit->liveSubUnitCount = CWarUnit::kSubUnits;
        for (int g = 0; g < CWarUnit::kSubUnits; ++g) {
            // The layout call receives this by pointer, and the result becomes the sub-unit's
            // starting place.
            vhgl::S_VECTOR4 at{};
            unit->LayoutFormationRows(g, &at, nullptr, true);
            SetUpSubUnit(unit->subUnits[static_cast<std::size_t>(g)], 0, per, at, unit->facing, unit, g == 0, g, true,
                         kSubUnitNoOfficer, false);
        }
    }
}

void BM_SubUnitsTwentyUnitsWalking(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    zorel::test::WarFigureManager figures;
    if (!figures.Ok()) {
        state.SkipWithError("no figure pool");
        // Leaving here needs no teardown because the war objects are created only afterwards.
        return;
    }
    CreateWarObjects();
    SetUpSubUnitsBattle();
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        // The scripted move stays out of both measurements: the library's clock is paused and the
        // CPU sample has not started.
        state.PauseTiming();
        for (int i = 0; i < kWarUnitCount; ++i) {
            CBattleButai& r = *GetWarUnitObject(i)->record;
            float p[3];
            battle_butai_field::GetPosition(r, p);
            // Back and forth across the middle of the field.
            p[0] = p[0] > 200.0f * kSubUnitsBenchCell ? 40.5f * kSubUnitsBenchCell : p[0] + 10.0f;
            battle_butai_field::SetPosition(r, p[0], p[1], p[2]);
        }
        state.ResumeTiming();
        const double start = bench::ThreadCpuSeconds();
        for (int i = 0; i < kWarUnitCount; ++i) {
            CWarUnit* unit = GetWarUnitObject(i);
            unit->StepSubUnits();
            unit->UpdateFigures(1);
        }
        // The difference is computed before push_back runs, so growth of the vector is never part
        // of a sample.
        frames.push_back(bench::ThreadCpuSeconds() - start);
    }
    if (!frames.empty()) {
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this takes the upper of the two middle samples, such as index 500 of
        // 1000.
        state.counters["median_vs_frame"] = sorted[sorted.size() / 2] / kSubUnitsBenchFrame;
        state.counters["worst_vs_frame"] = sorted.back() / kSubUnitsBenchFrame;
    }
    // Read before the units release their figures below.
    state.counters["figures"] = zorel::test::WarFigureManager::Count();
    for (int i = 0; i < kWarUnitCount; ++i) GetWarUnitObject(i)->ReleaseFigures();
    SetWarFieldPresent(false);
    DestroyWarObjects();
    ResetGameData();
}

// With no fixed iteration count the library may call the function several times to choose one, so
// each call sets up and tears down everything itself.
BENCHMARK(BM_SubUnitsTwentyUnitsWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
