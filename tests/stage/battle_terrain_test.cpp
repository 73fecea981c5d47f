// The terrain a battle on the map reads under a point: the kind of the terrain cell there.
#include "stage/battle_cells.h"

#include <gtest/gtest.h>

#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

TEST(BattleTerrainTest, APointReadsTheKindOfTheCellHoldingIt) {
    TestTerrain terrain(8, 4);
    terrain.Cell(3, 2).kind = 5;
    terrain.Cell(0, 0).kind = 1;
    terrain.Cell(7, 3).kind = 4;
    terrain.Cell(1, 0).kind = 9;  // where cell (0, 4) would lie in memory
    const struct {
        const char* name;
        int x;
        int z;
        int terrain;
    } cases[] = {
        {"inside cell (3, 2)", 3 * 250 + 10, 2 * 250 + 249, 5},
        {"the cell's first corner", 750, 500, 5},
        {"the cell after it along z", 750, 750, 0},
        {"the first cell", 0, 0, 1},
        {"the last cell", 7 * 250 + 249, 3 * 250 + 249, 4},
        {"just before the grid", -1, 0, 0},
        {"past the grid along x", 8 * 250, 0, 0},
        {"past the grid along z", 0, 4 * 250, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(battle_cells::GetTerrainAt(c.x, c.z), c.terrain) << c.name;
}

}  // namespace
}  // namespace zorel::test
