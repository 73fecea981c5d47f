// The battle frame: the battle mode's per-frame update and the battle root's update with its
// units' passes, for twenty units of 30000 troops on a 256 x 256 field stage, one battle tick a
// frame. The counters median_vs_frame and worst_vs_frame give the median and the worst CPU time
// of one frame as a ratio to the 1/30 s frame (the worst should stay within a quarter of it). The
// walking run sends the twenty units across the field along their paths; walking counts those
// still on the way at the end. The melee run sets ten pairs of 3000 troops face to face, each
// unit ordered to attack its partner: combat_worst_vs_frame is the worst of the frames that ran a
// combat cycle, and losses the troops the twenty lost. The missions run walks the units as the
// walking run does while three missions run for the player's side (defeat and rout missions on
// units of side 1 and a pincer mission on a third), each frame setting both unit missions' deadlines again
// with their path searches from side 0's main camp to the target. The castle run fights a siege
// of ten units a side of 3000 troops on a walled city stage: the defenders in the court with the
// city's three fixed weapons, the besiegers sent through the standing gate with a gate ram at it
// and a thrower before it (gate_parts the parts still standing at the end, weapons those placed,
// most_flying the most flights in the air at once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/war_missions.h"
#include "battle/ai/war_grid.h"
#include "battle/order_queue.h"
#include "battle/war_objects.h"
#include "battle/war_field.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_projectiles.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/chikei.h"
#include "data/heika.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_figure_manager.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kFrameBenchSeconds = 1.0 / 30.0;
constexpr int kFrameBenchStage = 68;
constexpr float kFrameBenchCell = 250.0f;

[[nodiscard]] double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Stage 68 (a field, the whole grid its area) with its battle base: ten units a side of 30000
// troops, side 0 in a block round cell (96, 128), side 1 round (160, 128).
void SetUpFrameBattle() {
    CGame& game = GetGameData();
    ResetGameData();
    CBattleStage& stage = game.battleStages[kFrameBenchStage];
    stage.id = kFrameBenchStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetBattleBaseId(game.battle, 0);
    battle_field::SetStageId(game.battle, kFrameBenchStage);
    battle_field::SetWinnerSide(game.battle, -1);
    battle_field::SetBattleTime(game.battle, 0);
    CBattleBase& base = game.battleBases[0];
    battle_base_field::SetStageId(base, kFrameBenchStage);
    SetWarFieldPresent(true);
    for (int i = 0; i < kWarUnitCount; ++i) {
        const int side = i % 2;
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 30000;
        base.butaiId[static_cast<std::size_t>(side)][static_cast<std::size_t>(i / 2)] = static_cast<std::int16_t>(i);
        const float x = (side == 0 ? 96.5f : 160.5f) * kFrameBenchCell + static_cast<float>(i / 2 % 5 - 2) * 600.0f;
        const float z = 128.5f * kFrameBenchCell + static_cast<float>(i / 10 - 1) * 600.0f;
        battle_butai_field::SetPosition(record, x, 0.0f, z);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = side;
        (void)AddWarUnitToTable(unit);
    }
}

int gFrameBenchLastStep = 0;
void NoteFrameBenchStep(int step) { gFrameBenchLastStep = std::max(gFrameBenchLastStep, step); }

enum class FrameBenchRun { Standing, Walking, Melee, Missions, Castle };

// The castle: a wall ring round a court (x 112-164, z 98-158) with its gate's two parts in the
// west wall (cells 112-113, z 126-129), a moat before the wall (x 110, z 110-146) and the city's
// three fixed weapons inside the gate. Side 0 holds the court, side 1 comes from the west toward
// the court's cells behind the gate, a gate ram at the gate and a thrower shooting at it: the
// besiegers stand before the gate and press it while the weapons shoot.
constexpr int kFrameBenchCity = 0;
constexpr int kFrameBenchWall = 13;
constexpr int kFrameBenchMoat = 7;
constexpr int kFrameBenchGate = 26;

void PaintFrameBenchCastle(zorel::test::TestTerrain& terrain) {
    CGame& game = GetGameData();
    game.battleStages[kFrameBenchStage].stageByte[0] = 3;
    game.battleStages[kFrameBenchStage].stageByte[2] = 4;
    CChikei& wall = game.chikeis[kFrameBenchWall];
    wall.terrainValue = {255, 1, 0, 0, 255};
    game.chikeis[kFrameBenchMoat].terrainValue = {255, 0, 0, 80, 255};
    for (int g = 0; g < 4; ++g) game.chikeis[static_cast<std::size_t>(kFrameBenchGate + g)].terrainValue = {255, 1, 0, 0, 255};
    auto paint = [&terrain](int x0, int z0, int x1, int z1, int kind) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) terrain.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z)).kind = static_cast<std::uint8_t>(kind);
    };
    paint(112, 98, 164, 98, kFrameBenchWall);
    paint(112, 158, 164, 158, kFrameBenchWall);
    paint(164, 99, 164, 157, kFrameBenchWall);
    paint(112, 99, 112, 125, kFrameBenchWall);
    paint(112, 130, 112, 157, kFrameBenchWall);
    paint(112, 126, 112, 127, kFrameBenchGate);
    paint(112, 128, 112, 129, kFrameBenchGate + 1);
    paint(113, 126, 113, 127, kFrameBenchGate + 2);
    paint(113, 128, 113, 129, kFrameBenchGate + 3);
    paint(110, 110, 110, 146, kFrameBenchMoat);
    CCity& city = game.cities[kFrameBenchCity];
    city.id = kFrameBenchCity;
    city.battleStageId = kFrameBenchStage;
    city.hanei = 1;
    city.extraWord = 5000;
    city.taikyuu.fill(2000);
    game.battleBases[0].placeId = kFrameBenchCity;
}

// After the grid: the gate and the weapons, the defenders in the court and the besiegers sent to
// it from the west.
void SetUpFrameBenchCastle() {
    CWarGateManager& gates = *GetWarGateManager();
    gates.cityIndex = kFrameBenchCity;
    gates.gateId = -1;
    gates.Build();
    // The siege kinds' reach and strength.
    for (int kind : {19, 20, 21, 26, 27, 28}) {
        CHeika& h = GetGameData().heikas[static_cast<std::size_t>(kind)];
        h.attr[6] = 50;
        h.attr[7] = 250;
        h.attr[8] = 200;
        h.valueA = 1000;
    }
    CWarHeikiManager& weapons = *GetWarHeikiManager();
    weapons.Reset();
    for (int k = 0; k < 3; ++k) (void)weapons.PlaceFixedWeapon(26 + k, 20 + k, 116, 120 + 6 * k);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CWarUnit* unit = GetWarUnitObject(i);
        const int row = i / 2;
        const float x = (unit->side == 0 ? 125.5f + static_cast<float>(row % 5) * 6.0f : 95.5f - static_cast<float>(row % 5) * 3.0f) * kFrameBenchCell;
        const float z = (118.5f + static_cast<float>(row / 5) * 16.0f) * kFrameBenchCell;
        battle_butai_field::SetPosition(*unit->record, x, 0.0f, z);
        ClearWarUnitOrders(unit->record);
        GetGameData().butais[static_cast<std::size_t>(i)].troops = 3000;
        if (unit->side == 1) {
            PushCellOrder(unit, kOrderKindCell, 130, 120 + row);
            (void)AdvanceOrders(unit);
        }
    }
    (void)weapons.PlaceGateRam(0.0f, 111, 126, GetWarUnitObject(1), 1, -1);
    (void)weapons.PlaceThrower(0.0f, 100, 124, GetWarUnitObject(3), 1, -1);
}

// Ten pairs face to face across the middle of the field, 3000 troops each, each unit attacking
// its partner.
void SetUpFrameBenchMelee() {
    for (int i = 0; i < kWarUnitCount; ++i) {
        CWarUnit* unit = GetWarUnitObject(i);
        CButai& butai = GetGameData().butais[static_cast<std::size_t>(i)];
        butai.id = static_cast<std::uint16_t>(i);
        butai.troops = 3000;
        const float x = 128.0f * kFrameBenchCell + (i % 2 == 0 ? -140.0f : 140.0f);
        const float z = (80.0f + 10.0f * static_cast<float>(i / 2)) * kFrameBenchCell;
        battle_butai_field::SetPosition(*unit->record, x, 0.0f, z);
        ClearWarUnitOrders(unit->record);
        PushUnitOrder(unit, kAiAttack, i ^ 1, GetWarUnitObject(i ^ 1));
    }
}

// The two main camps (camp 0 west of the field, camp 1 east) as stage camp objects, held by
// neither side so that the battle stays undecided, and the three missions.
void SetUpFrameBenchMissions() {
    for (int c = 0; c < 2; ++c) {
        CBattleObject& camp = GetStage().battleObjects.pool[static_cast<std::size_t>(c + 1)];
        camp.flags = CArtificialObject::kInUse;
        for (vhgl::S_MATRIX& m : camp.matrices) {
            m = vhgl::S_MATRIX{};
            m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
            m.m[3][0] = (c == 0 ? 20.5f : 235.5f) * kFrameBenchCell;
            m.m[3][2] = 128.5f * kFrameBenchCell;
        }
        GetStage().battleStructures[static_cast<std::size_t>(c)] = &camp;
        battle_base_field::SetCampState(GetGameData().battleBases[0], static_cast<unsigned>(c), 0);
        GetGameData().battleBases[0].SetTaikyuu(static_cast<unsigned>(c), 5000);
    }
    const std::array<std::array<int, 3>, 3> missions = {{{MISSION_DEFEAT_UNIT, 1, 255}, {MISSION_ROUT_UNIT, 3, 255}, {MISSION_PINCER_UNIT, 5, 255}}};
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        SWarMission m;
        m.state = MISSION_ACTIVE;
        m.kind = missions[static_cast<std::size_t>(slot)][0];
        m.targetUnit = missions[static_cast<std::size_t>(slot)][1];
        m.camp = missions[static_cast<std::size_t>(slot)][2];
        SetWarMission(slot, m);
        SetMissionDeadline(slot);
    }
}

void StepFrameBenchMissions() {
    for (int slot = 0; slot < 2; ++slot) SetMissionDeadline(slot);
}

int FrameBenchTroops() {
    int troops = 0;
    for (int i = 0; i < kWarUnitCount; ++i) troops += GetGameData().butais[static_cast<std::size_t>(i)].troops;
    return troops;
}

void RunFrameBench(benchmark::State& state, FrameBenchRun run) {
    zorel::test::WarModeHeap heap;
    // The siege weapons' figures of the castle run.
    std::optional<zorel::test::WarFigureManager> siegeFigures;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    SetUpFrameBattle();
    const bool missions = run == FrameBenchRun::Missions;
    const bool castle = run == FrameBenchRun::Castle;
    const bool walking = run == FrameBenchRun::Walking || missions;
    if (run != FrameBenchRun::Standing) {
        // The field grid of the stage, and every unit sent to a cell across the field: side 0 to
        // +x, side 1 to -x, each on its own row.
        // Open ground that costs the units none of their pace.
        for (std::uint8_t k = 0; k < CChikei::kCount; ++k) {
            GetGameData().chikeis[k].id = k;
            GetGameData().chikeis[k].terrainValue[3] = 0;
        }
        for (int i = 0; i < kWarUnitCount; ++i) GetGameData().butais[static_cast<std::size_t>(i)].heikaId = 0;
        GetGameData().heikas[0].codeD = 120;
        if (castle) {
            PaintFrameBenchCastle(terrain);
            siegeFigures.emplace();
        }
        CreateWarObjects();
        if (GetWarGrid() == nullptr || !GetWarGrid()->Build(&GetGameHeap())) {
            state.SkipWithError("no field grid");
            return;
        }
        if (castle) SetUpFrameBenchCastle();
        for (int i = 0; walking && i < kWarUnitCount; ++i) {
            CWarUnit* unit = GetWarUnitObject(i);
            PushCellOrder(unit, kOrderKindCell, i % 2 == 0 ? 200 : 56, 40 + 9 * i);
            (void)AdvanceOrders(unit);
        }
        if (run == FrameBenchRun::Melee) SetUpFrameBenchMelee();
        if (missions) SetUpFrameBenchMissions();
    }
    const int troops = FrameBenchTroops();
    // The start's cut-in has shown: the battle runs.
    GetWarField()->startShown = 1;
    StrategyLoopMode = kLoopRun;
    // No message page stands over the battle.
    GetActiveFrame().message.SetVisible(false);
    SetWarFieldStepHook(&NoteFrameBenchStep);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    double combatWorst = 0.0;
    int mostFlying = 0;
    int combatFrames = 0;
    for (auto _ : state) {
        const int before = battle_field::GetBattleTime(GetGameData().battle);
        const double start = ThreadCpuSeconds();
        UpdateWarMode();
        const bool skipped = UpdateWarField(1);
        if (missions) StepFrameBenchMissions();
        const double spent = ThreadCpuSeconds() - start;
        frames.push_back(spent);
        if (castle) mostFlying = std::max(mostFlying, GetWarProjectileManager()->CountFlying());
        if (battle_field::GetBattleTime(GetGameData().battle) / 30 != before / 30) {
            combatWorst = std::max(combatWorst, spent);
            ++combatFrames;
        }
        benchmark::DoNotOptimize(skipped);
    }
    if (run == FrameBenchRun::Melee) {
        state.counters["combat_worst_vs_frame"] = combatWorst / kFrameBenchSeconds;
        state.counters["combat_frames"] = combatFrames;
        state.counters["losses"] = troops - FrameBenchTroops();
    }
    if (!frames.empty()) {
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_vs_frame"] = sorted[sorted.size() / 2] / kFrameBenchSeconds;
        state.counters["worst_vs_frame"] = sorted.back() / kFrameBenchSeconds;
    }
    state.counters["last_step"] = gFrameBenchLastStep;
    state.counters["battle_time"] = battle_field::GetBattleTime(GetGameData().battle);
    if (castle) {
        state.counters["gate_parts"] = GetWarGateManager()->CountStandingParts();
        state.counters["most_flying"] = mostFlying;
        int placed = 0;
        for (int e = 0; e < CWarHeikiManager::kEntries; ++e) placed += GetWarHeikiManager()->IsInUse(e) ? 1 : 0;
        state.counters["weapons"] = placed;
    }
    if (missions) {
        int running = 0;
        for (int slot = 0; slot < kWarMissionSlots; ++slot) running += GetWarMission(slot).state == MISSION_ACTIVE ? 1 : 0;
        state.counters["missions"] = running;
        state.counters["over"] = GetWarField()->IsBattleOver() ? 1 : 0;
    }
    if (walking) {
        int moving = 0;
        for (int i = 0; i < kWarUnitCount; ++i) moving += GetWarUnitObject(i)->waypoint != nullptr ? 1 : 0;
        // And how far they came: the mean x distance from the middle of the field.
        float spread = 0.0f;
        for (int i = 0; i < kWarUnitCount; ++i) {
            float p[3];
            GetWarUnitRecordPosition(GetWarUnitObject(i), p);
            spread += std::fabs(p[0] - 128.0f * 250.0f) / static_cast<float>(kWarUnitCount);
        }
        state.counters["spread"] = spread;
        state.counters["walking"] = moving;
    }
    SetWarFieldStepHook(nullptr);
    if (castle) {
        GetWarHeikiManager()->Release();
        siegeFigures.reset();
    }
    GetStage().battleStructures.fill(nullptr);
    GetStage().battleObjects.ReleaseAll();
    SetWarFieldPresent(false);
    if (CWarGrid* grid = GetWarGrid()) grid->Release();
    DestroyWarObjects();
    ResetGameData();
}

void BM_BattleFrameTwentyUnits(benchmark::State& state) { RunFrameBench(state, FrameBenchRun::Standing); }
void BM_BattleFrameTwentyWalkingUnits(benchmark::State& state) { RunFrameBench(state, FrameBenchRun::Walking); }
void BM_BattleFrameTwentyUnitsInMelee(benchmark::State& state) { RunFrameBench(state, FrameBenchRun::Melee); }
void BM_BattleFrameThreeMissions(benchmark::State& state) { RunFrameBench(state, FrameBenchRun::Missions); }
void BM_BattleFrameCastleSiege(benchmark::State& state) { RunFrameBench(state, FrameBenchRun::Castle); }

BENCHMARK(BM_BattleFrameTwentyUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameTwentyWalkingUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameTwentyUnitsInMelee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameThreeMissions)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameCastleSiege)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
