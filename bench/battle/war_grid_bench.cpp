// The battle field's two searches that the computer side runs for its units every frame, on a
// 256 x 256 battle stage: the free spot for a unit among the twenty units of a battle packed
// round the point it wants, and the straight walk from one corner of the field to the other.
// The counter spot_vs_frame (walk_vs_frame) gives one search as a ratio to the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/test_terrain.h"

namespace {

constexpr double kGridFrameSeconds = 1.0 / 30.0;
constexpr int kGridStage = 68;
constexpr float kGridCell = 250.0f;

// The running battle on stage 68 (a field, the whole grid its area), its twenty units standing
// in a 5 x 4 block round cell (128, 128), 300 apart.
void SetUpBattle() {
    CGame& game = GetGameData();
    ResetGameData();
    CBattleStage& stage = game.battleStages[kGridStage];
    stage.id = kGridStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, kGridStage);
    battle_base_field::SetStageId(game.battleBases[0], kGridStage);
    SetWarFieldPresent(true);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 1000;
        const float x = 128.5f * kGridCell + static_cast<float>(i % 5 - 2) * 300.0f;
        const float z = 128.5f * kGridCell + static_cast<float>(i / 5 - 2) * 300.0f;
        battle_butai_field::SetPosition(record, x, 0.0f, z);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = i % 2;
        (void)AddWarUnitToTable(unit);
    }
}

void BM_FindFreeSpotAmongTwentyUnits(benchmark::State& state) {
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    SetUpBattle();
    const CWarUnit* unit = GetWarUnitObject(0);
    const float x = 128.5f * kGridCell;
    SWarVec4 spot;
    double total = 0.0;
    std::int64_t searches = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool found = FindFreeSpotNear(x, x, unit, &spot);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++searches;
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(spot);
    }
    state.counters["ring_cells_out"] = static_cast<double>(WorldToCell(spot.x, spot.z).x - 128);
    state.counters["spot_vs_frame"] = searches > 0 ? total / static_cast<double>(searches) / kGridFrameSeconds : 0.0;
    SetWarFieldPresent(false);
    ResetGameData();
}

void BM_WalkStraightCornerToCorner(benchmark::State& state) {
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    SetUpBattle();
    const float near = 0.5f * kGridCell;
    const float far = 255.5f * kGridCell;
    double total = 0.0;
    std::int64_t walks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool open = CanWalkStraight(near, near, far, far);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++walks;
        benchmark::DoNotOptimize(open);
    }
    state.counters["walk_vs_frame"] = walks > 0 ? total / static_cast<double>(walks) / kGridFrameSeconds : 0.0;
    SetWarFieldPresent(false);
    ResetGameData();
}

BENCHMARK(BM_FindFreeSpotAmongTwentyUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkStraightCornerToCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
