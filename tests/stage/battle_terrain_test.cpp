// The terrain a battle on the map reads under a point: the kind of the terrain cell there. Points
// are map positions, as armies stand (0.48828125 world units each, 512 to a 250-unit cell).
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
        {"inside cell (3, 2)", 3 * 512 + 10, 2 * 512 + 511, 5},
        {"the cell's first corner", 1536, 1024, 5},
        {"the cell after it along z", 1536, 1536, 0},
        // World point (879, 635): cell (3, 2), not cell (7, 5) off the grid as map units taken
        // for world units would have it.
        {"a point past 250 map units into the cell", 1800, 1300, 5},
        {"the first cell", 0, 0, 1},
        {"the last cell", 7 * 512 + 511, 3 * 512 + 511, 4},
        {"just before the grid", -1, 0, 0},
        {"past the grid along x", 8 * 512, 0, 0},
        {"past the grid along z", 0, 4 * 512, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(battle_cells::GetTerrainAt(c.x, c.z), c.terrain) << c.name;
}

}  // namespace
}  // namespace zorel::test
