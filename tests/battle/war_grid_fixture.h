// The movement grid's tests share the synthetic battle stage with the battle objects made on a
// game heap of their own; every terrain kind is passable but the walls (kind 1), and the grid is
// built on request after the cells are painted.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "battle/ai/war_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/war_mode_heap.h"

namespace zorel::test {

class WarGridTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ASSERT_TRUE(heap_.Ok());
        CreateWarObjects();
        ASSERT_NE(GetWarGrid(), nullptr);
        for (CChikei& t : world_.Game().chikeis) t.terrainValue[1] = 0;
        world_.Game().chikeis[BattleTerrain::kWall].terrainValue[1] = 1;
    }
    void TearDown() override {
        if (CWarGrid* grid = GetWarGrid()) grid->Release();
        DestroyWarObjects();
        BattleStageTest::TearDown();
    }
    CWarGrid& Build() {
        CWarGrid& grid = *GetWarGrid();
        EXPECT_TRUE(grid.Build(&GetGameHeap()));
        return grid;
    }
    void PaintBlock(int x0, int z0, int x1, int z1, int kind) {
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) Paint(x, z, kind);
        }
    }
    // A unit joined as Join does, already on the field with its sub-unit.
    CWarUnit& Unit(int index, int officer, int side, float x, float z, int troops = 1000) {
        CWarUnit& u = Join(index, officer, side, x, z, troops);
        u.subUnitCount = 1;
        return u;
    }
    // The world centre of a cell in whole units.
    [[nodiscard]] static std::int32_t At(int c) { return static_cast<std::int32_t>((static_cast<float>(c) + 0.5f) * kCell); }

    WarModeHeap heap_;
};

}  // namespace zorel::test
