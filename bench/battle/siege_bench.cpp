// Sieges: one step of the flights with 1024 arrows in the air and their trails; one battle
// start's gate build, siege-weapon reset (a whole-grid scan) and blocked-area population on a
// stage of ships with 32 areas; and the blocked-cell test on that stage. The counters
// median_vs_frame and worst_vs_frame give the median and the worst CPU time of one call as a
// ratio to the 1/30 s frame. Also a battle frame of eight fire zones at their widest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "bench/support/thread_cpu.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_stage.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kSiegeBenchFrame = 1.0 / 30.0;
constexpr int kSiegeBenchStage = 77;

void SiegeBenchCounters(benchmark::State& state, std::vector<double>& calls) {
    if (calls.empty()) return;
    std::sort(calls.begin(), calls.end());
    state.counters["median_vs_frame"] = calls[calls.size() / 2] / kSiegeBenchFrame;
    state.counters["worst_vs_frame"] = calls.back() / kSiegeBenchFrame;
}

// A kind-27 stage of 256 x 256 cells with block markers every 6 cells of the central grid (far
// more than 32 come up) and ramp ground before a wall row.
void SiegeBenchStage(zorel::test::TestTerrain& terrain) {
    CGame& game = GetGameData();
    ResetGameData();
    for (std::uint8_t k = 0; k < CChikei::kCount; ++k) game.chikeis[k].id = k;
    CBattleStage& stage = game.battleStages[kSiegeBenchStage];
    stage.id = kSiegeBenchStage;
    stage.stageByte[0] = 27;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, kSiegeBenchStage);
    battle_base_field::SetStageId(game.battleBases[0], kSiegeBenchStage);
    for (std::uint32_t x = 80; x < 176; x += 6) {
        for (std::uint32_t z = 80; z < 176; z += 6) terrain.Cell(x, z).kind = static_cast<std::uint8_t>(18 + (x + z) % 4);
    }
    for (std::uint32_t x = 0; x < 256; ++x) {
        terrain.Cell(x, 40).kind = 11;
        terrain.Cell(x, 43).kind = 7;
    }
}

void BM_SiegeFlightsStepWith1024Arrows(benchmark::State& state) {
    auto manager = std::make_unique<CWarProjectileManager>();
    manager->OpenLineBatch(CWarProjectileManager::kBatchPoints, CWarProjectileManager::kBatchIndices);
    std::vector<double> calls;
    calls.reserve(1 << 16);
    for (auto _ : state) {
        state.PauseTiming();
        if (manager->CountFlying() < CWarProjectileManager::kFlights) {
            manager->Clear();
            for (int k = 0; k < CWarProjectileManager::kFlights; ++k) {
                (void)manager->Launch({0.0f, 0.0f, static_cast<float>(k)}, {60000.0f, 0.0f, static_cast<float>(k)}, 1.0f, false, -1, -1,
                                      -1.0f, 0.5f);
            }
            for (int f = 0; f < 20; ++f) manager->Step(1);
        }
        state.ResumeTiming();
        const double start = bench::ThreadCpuSeconds();
        manager->Step(1);
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    SiegeBenchCounters(state, calls);
    state.counters["quads"] = manager->line.QuadCount();
}

void BM_SiegeBattleStartBuildResetPopulate(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CreateWarObjects();
    SiegeBenchStage(terrain);
    std::vector<double> calls;
    calls.reserve(1 << 12);
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        GetWarGateManager()->Build();
        GetWarHeikiManager()->Reset();
        GetWarBlockAreas()->Empty();
        GetWarBlockAreas()->Populate();
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    SiegeBenchCounters(state, calls);
    state.counters["ramp_cells"] = GetWarHeikiManager()->wallRampCount;
    DestroyWarObjects();
    ResetGameData();
}

void BM_SiegeIsCellBlockedWith32Areas(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CreateWarObjects();
    SiegeBenchStage(terrain);
    GetWarBlockAreas()->Empty();
    GetWarBlockAreas()->Populate();
    const auto& areas = GetWarBlockAreas()->areas;
    std::vector<double> calls;
    calls.reserve(1 << 16);
    int blocked = 0;
    int cell = 0;
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        blocked += IsCellBlocked(80 + cell % 96, 80 + (cell / 96) % 96) ? 1 : 0;
        calls.push_back(bench::ThreadCpuSeconds() - start);
        ++cell;
    }
    SiegeBenchCounters(state, calls);
    state.counters["areas"] = static_cast<double>(std::count_if(areas.begin(), areas.end(), [](const auto& a) { return a.kind >= 0; }));
    benchmark::DoNotOptimize(blocked);
    DestroyWarObjects();
    ResetGameData();
}

// Eight fire zones burning at once, every point lit, on a field whose ground burns long: one
// battle frame of their advance and sound upkeep (no render manager: the effects are not played).
void BM_SiegeEightFireZonesAdvance(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CreateWarObjects();
    CGame& game = GetGameData();
    ResetGameData();
    for (std::uint8_t k = 0; k < CChikei::kCount; ++k) game.chikeis[k].id = k;
    game.chikeis[1].terrainValue = {0, 0, 0, 0, 2};
    for (std::uint32_t x = 0; x < 256; ++x)
        for (std::uint32_t z = 0; z < 256; ++z) terrain.Cell(x, z).kind = 1;
    CBattleStage& stage = game.battleStages[68];
    stage.id = 68;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, 68);
    battle_field::SetWind(game.battle, 3, 3);
    CWarEffectChains* chains = GetWarEffectChains();
    for (int c = 0; c < CWarEffectChains::kChains; ++c) {
        chains->ResetChain(c, false);
        (void)chains->Start({8000.0f + 6000.0f * static_cast<float>(c), 0.0f, 30000.0f, 1.0f}, c % 2, 100.0f);
        for (int f = 0; f < 130; ++f) chains->Advance(c, 10);
    }
    std::vector<double> calls;
    calls.reserve(1 << 16);
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        for (int c = 0; c < CWarEffectChains::kChains; ++c) {
            chains->Advance(c, 1);
            chains->UpdateSounds(c);
        }
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    SiegeBenchCounters(state, calls);
    int lit = 0;
    for (int c = 0; c < CWarEffectChains::kChains; ++c)
        for (int p = 0; p < effect_chain::kPoints; ++p) lit += chains->IsLit(c, p) ? 1 : 0;
    state.counters["lit_points"] = lit;
    DestroyWarObjects();
    ResetGameData();
}

BENCHMARK(BM_SiegeFlightsStepWith1024Arrows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SiegeBattleStartBuildResetPopulate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SiegeIsCellBlockedWith32Areas)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SiegeEightFireZonesAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
