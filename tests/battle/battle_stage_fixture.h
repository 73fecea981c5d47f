// The battle's tests share one synthetic battle stage: a 256 x 256 grid of 250-unit cells (its
// origin at 0 or elsewhere), flat, every cell of terrain 0; terrain kinds with the blocked,
// water, gate and slope ids the battle tells apart; battle stages of each kind class; a running
// battle whose battle base is fought on the chosen stage; camps 0-7 as stage camp objects with
// their points 0-10; and the battle root with its unit table. Units join from the standard test
// world's armies. Everything is put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view_module.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "stage/terrain/stage_desc.h"
#include "tests/rules/test_world.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {

// The terrain ids of the synthetic stage.
struct BattleTerrain {
    static constexpr int kOpen = 0;
    static constexpr int kWall = 1;
    static constexpr int kSlope = 2;
    static constexpr int kWater = 7;
    static constexpr int kShallows = 8;
    static constexpr int kRough = 11;       // blocked but for stage kind 27's free id
    static constexpr int kFreeOn27 = 15;    // blocked, yet free on a kind-27 stage
    static constexpr int kStart0 = 16;      // side 0's start marker
    static constexpr int kStart1 = 17;      // side 1's start marker
    static constexpr int kMarsh = 18;       // slow: move cost 50
    static constexpr int kGround1 = 19;     // ground class 1
    static constexpr int kGround2 = 20;     // ground class 2, footing class 1
    static constexpr int kForest = 21;      // blocked
    static constexpr int kGate0 = 26;       // gate parts 0-3: 26-29
};

// The battle stages of the fixture, one of each kind class: a city (kind 3), a field (kind 16),
// kind 27 and a pass gate (kind 28).
struct BattleStages {
    static constexpr int kCity = 5;
    static constexpr int kField = 68;
    static constexpr int kKind27 = 77;
    static constexpr int kGate = 80;
};

class BattleStageTest : public ::testing::Test {
protected:
    using W = World;
    static constexpr int kBase = 7;
    static constexpr float kCell = 250.0f;
    static constexpr int kCells = 256;

    void SetUp() override {
        world_.BuildStandardScenario();
        terrain_ = std::make_unique<TestTerrain>(kCells, kCells, 0, true);
        CGame& game = world_.Game();
        for (std::uint8_t k = 0; k < CChikei::kCount; ++k) {
            game.chikeis[k].Clear();
            game.chikeis[k].id = k;
        }
        auto terrain = [&game](int id, int blocked, int cost, int ground, int footing) {
            CChikei& t = game.chikeis[static_cast<std::size_t>(id)];
            t.terrainValue = {static_cast<std::uint8_t>(footing), static_cast<std::uint8_t>(blocked), 0,
                              static_cast<std::uint8_t>(cost), static_cast<std::uint8_t>(ground)};
        };
        terrain(BattleTerrain::kOpen, 0, 0, 0, 0);
        terrain(BattleTerrain::kWall, 1, 0, 255, 255);
        terrain(BattleTerrain::kSlope, 0, 30, 0, 2);
        terrain(BattleTerrain::kWater, 0, 80, 255, 255);
        terrain(BattleTerrain::kShallows, 0, 40, 1, 255);
        terrain(BattleTerrain::kRough, 1, 0, 0, 0);
        terrain(BattleTerrain::kFreeOn27, 1, 0, 0, 0);
        terrain(BattleTerrain::kStart0, 0, 0, 0, 0);
        terrain(BattleTerrain::kStart1, 0, 0, 0, 0);
        terrain(BattleTerrain::kMarsh, 0, 50, 0, 0);
        terrain(BattleTerrain::kGround1, 0, 0, 1, 0);
        terrain(BattleTerrain::kGround2, 0, 0, 2, 1);
        terrain(BattleTerrain::kForest, 1, 0, 0, 0);
        for (int g = 0; g < 4; ++g) terrain(BattleTerrain::kGate0 + g, 1, 0, 255, 255);
        auto stage = [&game](int id, int kind, int width, int depth) {
            CBattleStage& s = game.battleStages[static_cast<std::size_t>(id)];
            s.Clear();
            s.id = static_cast<std::uint8_t>(id);
            s.stageByte[0] = static_cast<std::uint8_t>(kind);
            s.stageWord = {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(depth)};
        };
        stage(BattleStages::kCity, 3, 256, 256);
        stage(BattleStages::kField, 16, 256, 256);
        stage(BattleStages::kKind27, 27, 256, 256);
        stage(BattleStages::kGate, 28, 256, 256);
        GetStage().battleStructures.fill(nullptr);
        GetStage().battleObjects.ReleaseAll();
        SetWarFieldPresent(true);
        UseStage(BattleStages::kField);
    }

    void TearDown() override {
        SetWarFieldPresent(false);
        // A cut-in leaves the camera module it went back to (the map's, when there was none
        // before): the next case starts without one.
        DestroyViewModule();
        CStage& stage = GetStage();
        for (CBattleObject& o : stage.battleObjects.pool) o.matrices.fill(vhgl::S_MATRIX{});
        stage.battleObjects.ReleaseAll();
        stage.battleStructures.fill(nullptr);
        terrain_.reset();
    }

    // The battle is fought on the stage, with the grid's origin at (ox, oz).
    void UseStage(int stageId, float ox = 0.0f, float oz = 0.0f) {
        CGame& game = world_.Game();
        battle_field::SetBattleBaseId(game.battle, kBase);
        battle_field::SetStageId(game.battle, stageId);
        battle_base_field::SetStageId(game.battleBases[kBase], stageId);
        Desc().originX = ox;
        Desc().originZ = oz;
    }
    // The state that camp n (0-7) starts with on the running battle's stage.
    void SetStageCampStart(int camp, int state) {
        CGame& game = world_.Game();
        const int stage = battle_field::GetStageId(game.battle);
        battle_stage_field::SetCampStart(game.battleStages[static_cast<std::size_t>(stage)], static_cast<unsigned>(camp), state);
    }
    // The area of the running battle's stage (w x d cells, centred).
    void SetArea(int width, int depth) {
        const int stage = battle_field::GetStageId(world_.Game().battle);
        world_.Game().battleStages[static_cast<std::size_t>(stage)].stageWord = {static_cast<std::uint16_t>(width),
                                                                                 static_cast<std::uint16_t>(depth)};
    }

    [[nodiscard]] CStageDesc& Desc() { return terrain_->Desc(); }
    void Paint(int cx, int cz, int terrainId) {
        terrain_->Cell(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cz)).kind = static_cast<std::uint8_t>(terrainId);
    }
    void PaintRow(int cz, int x0, int x1, int terrainId) {
        for (int x = x0; x <= x1; ++x) Paint(x, cz, terrainId);
    }
    // The world centre of a cell.
    [[nodiscard]] float CentreX(int cx) const { return (static_cast<float>(cx) + 0.5f) * kCell + GetStageDesc().originX; }
    [[nodiscard]] float CentreZ(int cz) const { return (static_cast<float>(cz) + 0.5f) * kCell + GetStageDesc().originZ; }

    // Battle unit index of the army's first unit (the army is added round the officer) on the
    // side at world (x, z); the unit joins the battle base's side and the unit table.
    CWarUnit& Join(int index, int officer, int side, float x, float z, int troops = 1000) {
        CGame& game = world_.Game();
        const int unitId = 100 + index;
        world_.AddArmy(unitId, officer, troops);
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(index)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(index);
        record.butaiId = static_cast<std::uint16_t>(unitId);
        battle_butai_field::SetPosition(record, x, 0.0f, z);
        CBattleBase& base = game.battleBases[kBase];
        for (std::size_t n = 0; n < CBattleBase::kUnitSlots; ++n) {
            std::int16_t& slot = base.butaiId[static_cast<std::size_t>(side)][n];
            if (slot < 0 || slot >= CButai::kCount) {
                slot = static_cast<std::int16_t>(unitId);
                break;
            }
        }
        CWarUnit& unit = *GetWarUnitObject(index);
        unit.record = &record;
        unit.side = side;
        EXPECT_TRUE(AddWarUnitToTable(&unit));
        return unit;
    }
    void SetCommander(int side, int officer) { world_.Game().battleBases[kBase].SetCommanderId(side, officer); }
    [[nodiscard]] CBattleBase& Base() { return world_.Game().battleBases[kBase]; }

    // Camp n (0-7 camps, 8-11 gate parts) stands at (x, z) as a stage camp object; its point k
    // (0-10) at (x + 10 k, z + 20 k).
    void PlaceCamp(int camp, float x, float z, int state = 0) {
        CBattleObject& o = GetStage().battleObjects.pool[static_cast<std::size_t>(camp + 1)];
        o.flags = CArtificialObject::kInUse;
        for (int k = 0; k < CBattleObject::kMatrices; ++k) {
            vhgl::S_MATRIX& m = o.matrices[static_cast<std::size_t>(k)];
            m = vhgl::S_MATRIX{};
            m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
            m.m[3][0] = x + 10.0f * static_cast<float>(k);
            m.m[3][2] = z + 20.0f * static_cast<float>(k);
        }
        GetStage().battleStructures[static_cast<std::size_t>(camp)] = &o;
        battle_base_field::SetCampState(Base(), static_cast<unsigned>(camp), state);
    }

    TestWorld world_;
    std::unique_ptr<TestTerrain> terrain_;
};

}  // namespace zorel::test
