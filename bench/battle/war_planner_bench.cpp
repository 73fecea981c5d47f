// The army-level planner: the set-up of a battle (a whole trial pass, then the groups built anew)
// and the frame in which every timed pass fires at once (the objective review, newcomers, pools,
// the plan choice, the group records and steps), for twenty units on a field of twenty areas in
// five zones, the player leading one; and the frame of the planner and the units' AI together in
// which every group of both sides starts its plan again (each lead's path searched on the built
// movement grid). The counters median_vs_frame and worst_vs_frame give the median and the worst
// CPU time of one call as a ratio to the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/game_heap.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_planner.h"
#include "battle/unit_passes.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "bench/support/thread_cpu.h"
#include "data/battle.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kPlannerBenchFrame = 1.0 / 30.0;
constexpr int kPlannerBenchStage = 68;
constexpr float kPlannerBenchCell = 250.0f;

// Twenty areas of 24 x 19 cells (four columns, five rows, a row a zone), each adjoining the areas
// beside it, every fourth a goal of the advance; ten units a side of 12000 troops spread over
// them, the player leading unit 0.
void PlannerBenchBattle(std::array<CWarUnit*, 11>& sideA, std::array<CWarUnit*, 11>& sideB) {
    CGame& game = GetGameData();
    ResetGameData();
    CBattleStage& stage = game.battleStages[kPlannerBenchStage];
    stage.id = kPlannerBenchStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, kPlannerBenchStage);
    battle_field::SetWinnerSide(game.battle, -1);
    battle_base_field::SetStageId(game.battleBases[0], kPlannerBenchStage);
    SetWarFieldPresent(true);
    CWarAreaGrid& grid = *GetWarAreaGrid();
    grid.Clear();
    for (int x = 0; x < kWarAreaCells; ++x)
        for (int z = 0; z < kWarAreaCells; ++z)
            grid.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][0] = static_cast<std::uint8_t>(std::min(z / 19, 4) * 4 + x / 24);
    for (int a = 0; a < kWarAreas; ++a) {
        SWarArea& r = grid.areas[static_cast<std::size_t>(a)];
        r.zone = static_cast<std::int8_t>(a / 4);
        r.advanceFlags = a % 4 == 0 ? 1 : 0;
        r.cellX = static_cast<std::int16_t>(kWarAreaFirstCell + (a % 4) * 24 + 12);
        r.cellZ = static_cast<std::int16_t>(kWarAreaFirstCell + (a / 4) * 19 + 9);
        for (int b = 0; b < kWarAreas; ++b) {
            const int d = std::abs(a % 4 - b % 4) + std::abs(a / 4 - b / 4);
            r.distance[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(d);
            if (d == 1) r.neighbours |= 1u << b;
        }
        r.nearAreas = r.neighbours;
    }
    for (int i = 0; i < kWarUnitCount; ++i) {
        const int side = i % 2;
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 12000;
        game.butais[static_cast<std::size_t>(i)].bushouId[0] = static_cast<std::int16_t>(100 + i);
        game.battleBases[0].butaiId[static_cast<std::size_t>(side)][static_cast<std::size_t>(i / 2)] = static_cast<std::int16_t>(i);
        const float x = (side == 0 ? 90.0f : 165.0f) * kPlannerBenchCell;
        const float z = (85.0f + 9.0f * static_cast<float>(i / 2)) * kPlannerBenchCell;
        battle_butai_field::SetPosition(record, x, 0.0f, z);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = side;
        (void)AddWarUnitToTable(unit);
        (side == 0 ? sideA : sideB)[static_cast<std::size_t>(i / 2)] = unit;
    }
    game.player.bushouId = 100;
}

void PlannerBenchCounters(benchmark::State& state, std::vector<double>& calls) {
    if (calls.empty()) return;
    std::sort(calls.begin(), calls.end());
    state.counters["median_vs_frame"] = calls[calls.size() / 2] / kPlannerBenchFrame;
    state.counters["worst_vs_frame"] = calls.back() / kPlannerBenchFrame;
}

// Every saved group of both sides without a step: the next group step starts every plan anew.
void PlannerBenchRestartGroups() {
    CBattle& battle = GetGameData().battle;
    for (int s = 0; s < kPlanSides; ++s) {
        for (unsigned g = 0; g < static_cast<unsigned>(kPlanSavedGroups); ++g) {
            battle_field::SSavedPlanGroup saved = battle_field::GetSavedPlanGroup(battle, s, g);
            saved.stepKind = saved.stepUnit = saved.stepCamp = -1;
            saved.stepCell = 0;
            battle_field::SetSavedPlanGroup(battle, s, g, saved);
        }
    }
}

enum class PlannerBenchMode { kSetUp, kEveryPass, kRestarting };

void PlannerBenchRun(benchmark::State& state, PlannerBenchMode mode) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CreateWarObjects();
    const bool grid = mode == PlannerBenchMode::kRestarting;
    if (GetWarPlanner() == nullptr || GetWarAreaGrid() == nullptr || (grid && (GetWarGrid() == nullptr || !GetWarGrid()->Build(&GetGameHeap())))) {
        state.SkipWithError("no planner or grid");
        DestroyWarObjects();
        return;
    }
    std::array<CWarUnit*, 11> sideA{};
    std::array<CWarUnit*, 11> sideB{};
    PlannerBenchBattle(sideA, sideB);
    SetUpWarPlanner(sideA.data(), sideB.data());
    std::vector<double> calls;
    calls.reserve(1 << 16);
    int clock = 0;
    for (auto _ : state) {
        battle_field::SetBattleTime(GetGameData().battle, clock += 60);
        if (mode != PlannerBenchMode::kSetUp) GetWarPlanner()->ResetTimers();
        if (mode == PlannerBenchMode::kRestarting) PlannerBenchRestartGroups();
        const double start = bench::ThreadCpuSeconds();
        if (mode == PlannerBenchMode::kSetUp) {
            SetUpWarPlanner(sideA.data(), sideB.data());
        } else {
            StepWarPlanner(1);
        }
        if (mode == PlannerBenchMode::kRestarting) StepWarUnitsAi(1);
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    PlannerBenchCounters(state, calls);
    const CWarPlanner& p = *GetWarPlanner();
    state.counters["side1_groups"] = static_cast<double>(std::count_if(p.groups[1].begin(), p.groups[1].end(), [](const SPlanGroup& g) { return g.count > 0; }));
    state.counters["side1_objective"] = battle_field::GetSideObjective(GetGameData().battle, 1).kindA;
    int stepped = 0;
    for (int s = 0; s < kPlanSides; ++s)
        for (unsigned g = 0; g < static_cast<unsigned>(kPlanSavedGroups); ++g)
            stepped += battle_field::GetSavedPlanGroup(GetGameData().battle, s, g).stepKind >= 0 ? 1 : 0;
    state.counters["groups_with_a_step"] = stepped;
    SetWarFieldPresent(false);
    if (grid) GetWarGrid()->Release();
    DestroyWarObjects();
    ResetGameData();
}

void BM_WarPlannerSetUp(benchmark::State& state) { PlannerBenchRun(state, PlannerBenchMode::kSetUp); }
void BM_WarPlannerEveryPassAtOnce(benchmark::State& state) { PlannerBenchRun(state, PlannerBenchMode::kEveryPass); }
void BM_WarPlannerAndUnitAiEveryGroupRestarting(benchmark::State& state) { PlannerBenchRun(state, PlannerBenchMode::kRestarting); }

BENCHMARK(BM_WarPlannerSetUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarPlannerEveryPassAtOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarPlannerAndUnitAiEveryGroupRestarting)->Unit(benchmark::kMicrosecond);

}  // namespace
