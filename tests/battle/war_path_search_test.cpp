// The field's path search: the search's own cases as a table, and the heap-kept search against a
// plain one that keeps its open cells in a list (the cell opened last at its head, the first of
// the cheapest taken) over a table of fields, path for path.
#include "battle/ai/war_path_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "march/map_math.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

using namespace war_search;

// The cells of the path, in order, as (cx, cz).
std::vector<std::pair<int, int>> PathCells(const CWarPath& path) {
    std::vector<std::pair<int, int>> out;
    for (const SWarGridNode* n = path.cells.First(); n != nullptr; n = n->next) out.emplace_back(n->cell->cx, n->cell->cz);
    return out;
}

// The plain search over the same cell tests: the open cells taken as from a list pushed at its
// head, the first of the smallest totals taken, each cell's scratch cleared before the search.
std::vector<std::pair<int, int>> PlainSearch(CWarGrid& grid, SWarSearchPoint start, SWarSearchPoint goal,
                                             const CWarUnit* unit, std::uint32_t flags, bool* found) {
    struct Scratch {
        std::uint32_t total = 0;
        std::int32_t pathCost = 0;
        int parent = -1;
        bool open = false;
        bool closed = false;
    };
    std::vector<Scratch> s(kWarGridCells);
    const SWarSearchPoint effective = FindFreeCellTowards(grid, goal, start, unit, flags);
    const SWarIntPoint sc = WorldToCellInt({start.x, start.z});
    const SWarIntPoint gc = WorldToCellInt({effective.x, effective.z});
    const SWarGridCell& gcell = grid.Cell(gc.x, gc.z);
    *found = true;
    if (sc.x == gc.x && sc.z == gc.z) return {};
    if (IsCellBlockedForSearch(gcell, unit, flags & ~kLevelStepsBlock, 0, nullptr)) {
        *found = false;
        return {};
    }
    // The open cells in the order a list pushed at its head and scanned for the first of the
    // smallest totals takes them: the smallest total first, of equal totals the cell opened last.
    // An open cell's total never changes (an open or closed cell is not opened again).
    std::set<std::tuple<std::uint32_t, int, int>> open;  // total, the opening's number negated, cell
    int opened = 0;
    const int first = grid.IndexOf(grid.Cell(sc.x, sc.z));
    s[static_cast<std::size_t>(first)].open = true;
    open.emplace(0u, -opened++, first);
    while (!open.empty()) {
        const int best = std::get<2>(*open.begin());
        open.erase(open.begin());
        const SWarGridCell& x = grid.cells[static_cast<std::size_t>(best)];
        if (&x == &gcell) {
            std::vector<std::pair<int, int>> out;
            for (int i = best; i >= 0; i = s[static_cast<std::size_t>(i)].parent)
                out.insert(out.begin(), {grid.cells[static_cast<std::size_t>(i)].cx, grid.cells[static_cast<std::size_t>(i)].cz});
            return out;
        }
        s[static_cast<std::size_t>(best)].closed = true;
        const int width = GetSearchStepWidth(grid, x, unit, flags);
        for (std::size_t d = 0; d < kWarSearchDirections.size(); d += static_cast<std::size_t>(width)) {
            const int nx = x.cx + kWarSearchDirections[d][0];
            const int nz = x.cz + kWarSearchDirections[d][1];
            if (!CWarGrid::IsInside(nx, nz)) continue;
            const SWarGridCell& n = grid.Cell(nx, nz);
            Scratch& ns = s[static_cast<std::size_t>(grid.IndexOf(n))];
            if (IsCellBlockedForSearch(n, unit, flags | kLevelStepsBlock, x.level, &x) || ns.open || ns.closed) continue;
            const SWarSearchPoint c = GetSearchCellCentre(n);
            ns.pathCost = s[static_cast<std::size_t>(best)].pathCost + GetStepCost(x, n, unit, flags);
            ns.total = static_cast<std::uint32_t>(IntVectorLength({c.x - effective.x, c.z - effective.z})) +
                       static_cast<std::uint32_t>(ns.pathCost);
            ns.open = true;
            ns.parent = best;
            open.emplace(ns.total, -opened++, grid.IndexOf(n));
        }
    }
    *found = false;
    return {};
}

class WarPathSearchTest : public WarGridTest {
protected:
    bool Search(CWarPath& path, int sx, int sz, int gx, int gz, const CWarUnit* unit = nullptr,
                std::uint32_t flags = kUnitPath, const CWarPathList* wayPoints = nullptr) {
        return GetWarGrid()->SearchPath(path, At(sx), At(sz), At(gx), At(gz), unit, flags, wayPoints);
    }
    // No step of the path cuts the corner of a blocked cell, and every step is to a neighbour.
    void ExpectNoCornerCut(const CWarGrid& grid, const std::vector<std::pair<int, int>>& cells) {
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const int dx = cells[i].first - cells[i - 1].first;
            const int dz = cells[i].second - cells[i - 1].second;
            ASSERT_LE(std::abs(dx), 1);
            ASSERT_LE(std::abs(dz), 1);
            if (dx == 0 || dz == 0) continue;
            EXPECT_EQ(grid.Cell(cells[i - 1].first + dx, cells[i - 1].second).flags & war_cell::kBlocked, 0u);
            EXPECT_EQ(grid.Cell(cells[i - 1].first, cells[i - 1].second + dz).flags & war_cell::kBlocked, 0u);
        }
    }
    CWarUnit& Unit(int side) {
        CWarUnit& unit = *GetWarUnitObject(side);
        unit.side = side;
        return unit;
    }
    CWarPath path_;
};

TEST_F(WarPathSearchTest, TheSearchsOwnCases) {
    PaintBlock(60, 40, 60, 80, BattleTerrain::kWall);  // a wall across z 40-80 at x 60
    PaintBlock(100, 100, 104, 104, BattleTerrain::kWall);  // a solid block
    CWarGrid& grid = Build();
    // The same cell: found, nothing added; the straight line first has no line to walk.
    EXPECT_TRUE(Search(path_, 5, 5, 5, 5));
    EXPECT_EQ(path_.cells.count, 0);
    EXPECT_FALSE(Search(path_, 5, 5, 5, 5, nullptr, kUnitPath | kStraightFirst));
    // A goal inside the block ends at the first free cell on the line back to the start.
    ASSERT_TRUE(Search(path_, 102, 90, 102, 102));
    ASSERT_NE(path_.cells.Last(), nullptr);
    EXPECT_EQ(PathCells(path_).back(), (std::pair<int, int>{102, 99}));
    EXPECT_EQ(path_.goalX, At(102));
    EXPECT_EQ(path_.goalZ, At(99));
    EXPECT_EQ(path_.legs.count, 1);
    EXPECT_EQ(path_.legGoals[0].z, At(102)) << "the leg keeps the goal asked for";
    // Round the wall: no corner cut, starting in the start cell and ending in the goal's.
    ASSERT_TRUE(Search(path_, 55, 60, 65, 60));
    const auto round = PathCells(path_);
    EXPECT_EQ(round.front(), (std::pair<int, int>{55, 60}));
    EXPECT_EQ(round.back(), (std::pair<int, int>{65, 60}));
    ExpectNoCornerCut(grid, round);
    EXPECT_EQ(path_.searchFlags, kUnitPath);
    EXPECT_EQ(path_.firstNode, path_.cells.First());
    // Without diagonals every step is straight.
    ASSERT_TRUE(Search(path_, 10, 10, 30, 25, nullptr, kUnitPath | kNoDiagonals));
    const auto straight = PathCells(path_);
    for (std::size_t i = 1; i < straight.size(); ++i)
        EXPECT_EQ(std::abs(straight[i].first - straight[i - 1].first) + std::abs(straight[i].second - straight[i - 1].second), 1);
    // The straight line first walks the line when it is free.
    ASSERT_TRUE(Search(path_, 10, 10, 30, 10, nullptr, kStraightFirst));
    EXPECT_EQ(path_.cells.count, 21);
    // and goes round what blocks it.
    ASSERT_TRUE(Search(path_, 55, 60, 65, 60, nullptr, kStraightFirst));
    EXPECT_EQ(PathCells(path_).back(), (std::pair<int, int>{65, 60}));
}

// A step costs its length times the largest multiplier its cell and the options give: 16 for the
// costly classes, 8 for the restricted ones, 4 for near-rough ground with the costly rough option.
TEST_F(WarPathSearchTest, AStepCostsItsLengthTimesTheLargestMultiplierThatApplies) {
    using namespace war_cell;
    CWarGrid& grid = Build();
    SWarGridCell& from = grid.Cell(10, 10);
    SWarGridCell& to = grid.Cell(11, 10);
    const std::uint32_t plain = to.flags;
    const int length = GetStepCost(from, to, nullptr, 0);
    ASSERT_EQ(length, At(11) - At(10));
    const struct {
        const char* what;
        std::uint32_t flags;
        std::uint32_t cell;
        int multiplier;
    } cases[] = {
        {"rough, costly", kRoughCostly, kRough, 16},
        {"rough, restricted", kRoughCost, kRough, 8},
        {"rough, both: the larger", kRoughCostly | kRoughCost, kRough, 16},
        {"near rough, costly rough", kRoughCostly, kNearRough, 4},
        {"near rough, restricted rough", kRoughCost, kNearRough, 1},
        {"a gate by a wall, costly", kGateByWallCostly, kGateByWall, 16},
        {"a gate by a wall, restricted", kGateByWallCost, kGateByWall, 8},
        {"gate ground", kGateGroundCost, kGateGround, 8},
        {"rough, no option", 0, kRough, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        to.flags = plain | c.cell;
        EXPECT_EQ(GetStepCost(from, to, nullptr, c.flags), length * c.multiplier);
    }
    to.flags = plain;
}

// Beside an obstacle a level step of more than one blocks when level steps block, and water or
// shallows block with their option; away from obstacles neither rule is asked.
TEST_F(WarPathSearchTest, BesideAnObstacleLevelStepsAndWaterBlockByTheirOptions) {
    using namespace war_cell;
    CWarGrid& grid = Build();
    SWarGridCell& cell = grid.Cell(20, 20);
    const SWarGridCell saved = cell;
    const struct {
        const char* what;
        std::uint32_t cellFlags;
        int level;
        int fromLevel;
        std::uint32_t flags;
        bool blocked;
    } cases[] = {
        {"a step of two", kNearObstacle, 2, 0, kLevelStepsBlock, true},
        {"a step of one", kNearObstacle, 1, 0, kLevelStepsBlock, false},
        {"a step of two, steps allowed", kNearObstacle, 2, 0, 0, false},
        {"a step of two in the open", 0, 2, 0, kLevelStepsBlock, false},
        {"water beside an obstacle", kNearObstacleA | kWater, 0, 0, kWaterNearObstacleBlocks, true},
        {"shallows beside an obstacle", kNearObstacleB | kShallows, 0, 0, kWaterNearObstacleBlocks, true},
        {"water beside an obstacle, no option", kNearObstacle | kWater, 0, 0, 0, false},
        {"water in the open", kWater, 0, 0, kWaterNearObstacleBlocks, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell.flags = c.cellFlags;
        cell.level = c.level;
        EXPECT_EQ(IsCellBlockedForSearch(cell, nullptr, c.flags, c.fromLevel, nullptr), c.blocked);
    }
    cell = saved;
}

TEST_F(WarPathSearchTest, GatesBlockTheSecondSideWhileTheyStand) {
    PaintBlock(80, 0, 80, 255, BattleTerrain::kWall);
    Paint(80, 128, BattleTerrain::kGate0);
    CWarGrid& grid = Build();
    UseGateCity(world_.Game(), *GetWarGateManager(), 3, BattleStages::kCity);
    GetWarGateManager()->parts[0] = {80, 128, 80, 128, {}, {}, 1};
    SetGateDurability(world_.Game(), *GetWarGateManager(), 0, 500);
    const struct {
        const char* name;
        int side;
        std::uint32_t flags;
        bool found;
    } cases[] = {
        {"side 1 with the gates blocking", 1, kUnitPathGates, false},
        {"side 0 passes its own gate", 0, kUnitPathGates, true},
        {"side 1 without the gate bit", 1, kUnitPath, true},
        {"no unit with the gates blocking", -1, kUnitPathGates, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CWarUnit* unit = c.side >= 0 ? &Unit(c.side) : nullptr;
        EXPECT_EQ(Search(path_, 70, 128, 90, 128, unit, c.flags), c.found);
    }
    SetGateDurability(world_.Game(), *GetWarGateManager(), 0, 0);
    ASSERT_TRUE(Search(path_, 70, 128, 90, 128, &Unit(1), kUnitPathGates)) << "the gate is down";
    const auto cells = PathCells(path_);
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::pair<int, int>{80, 128}), cells.end());
    (void)grid;
}

TEST_F(WarPathSearchTest, WayPointsMakeLegsAndMoreThanTwentyAreRefused) {
    Build();
    CWarPathList points;
    for (int k = 0; k < 3; ++k) (void)points.AppendCell(At(20 + 10 * k), At(40), 0, 0);
    ASSERT_TRUE(Search(path_, 10, 10, 60, 60, nullptr, kUnitPath, &points));
    EXPECT_EQ(path_.legs.count, 4);
    EXPECT_EQ(path_.legGoals[0].x, At(20));
    EXPECT_EQ(path_.legGoals[3].x, At(60));
    ASSERT_NE(path_.legEnds[1], nullptr);
    EXPECT_EQ(path_.legEnds[1]->cell->cx, 30);
    EXPECT_EQ(path_.legEnds[3], path_.cells.Last());
    const auto cells = PathCells(path_);
    ExpectNoCornerCut(*GetWarGrid(), cells);
    points.Clear();
    for (int k = 0; k < kMaxWayPoints; ++k) (void)points.AppendCell(At(20 + k), At(40), 0, 0);
    EXPECT_TRUE(Search(path_, 10, 10, 60, 60, nullptr, kUnitPath, &points));
    EXPECT_EQ(path_.legs.count, kMaxLegs);
    (void)points.AppendCell(At(50), At(40), 0, 0);
    EXPECT_FALSE(Search(path_, 10, 10, 60, 60, nullptr, kUnitPath, &points)) << "21 way points";
    EXPECT_EQ(path_.cells.count, 0);
    points.Clear();
    path_.ClearAll();
    EXPECT_EQ(GetWarGrid()->nodePool.CountInUse(), 0);
}

TEST_F(WarPathSearchTest, CostsSteerRoundRoughGroundAndStandingCamps) {
    PaintBlock(40, 20, 41, 60, BattleTerrain::kWall);
    Paint(120, 50, 18);
    Build();
    Base().SetTaikyuu(2, 100);
    const struct {
        const char* name;
        int cx;
        int cz;
        std::uint32_t flags;
        int cost;
    } cases[] = {
        {"open ground", 70, 70, kUnitPath, 250},
        {"rough at x16 with its costly bit", 42, 40, kRoughCostly, 250 * 16},
        {"rough at x8 with its own bit", 42, 40, kRoughCost, 250 * 8},
        {"near rough at x4", 43, 40, kRoughCostly, 250 * 4},
        {"standing camp ground avoided", 120, 50, kCampsAvoided, 250 * 256},
        {"its fringe avoided too", 121, 50, kCampsAvoided, 250 * 256},
        {"its surroundings costly", 122, 50, kCampsAvoided, 250 * 16},
        {"the fringe costly with its own bit", 121, 50, kCampFringeCostly, 250 * 16},
    };
    const CWarGrid& grid = *GetWarGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetStepCost(grid.Cell(c.cx, c.cz - 1), grid.Cell(c.cx, c.cz), nullptr, c.flags), c.cost);
    }
    Base().SetTaikyuu(2, 0);
    EXPECT_EQ(GetStepCost(grid.Cell(120, 49), grid.Cell(120, 50), nullptr, kCampsAvoided), 250) << "a fallen camp";
}

TEST_F(WarPathSearchTest, TheHeapFindsThePlainSearchsPathsCellForCell) {
    const struct {
        const char* name;
        int field;
        std::uint32_t flags;
    } fields[] = {
        {"an open field", 0, kUnitPath},
        {"a maze", 1, kUnitPath},
        {"a maze without diagonals", 1, kUnitPath | kNoDiagonals},
        {"scattered rocks and water", 2, kUnitPath},
        {"scattered rocks, rough ground costly", 2, kRoughCostly | kLevelStepsBlock},
        {"a walled camp", 3, kUnitPathGates},
    };
    const SWarSearchPoint trips[][2] = {{{2, 2}, {250, 250}}, {{250, 3}, {3, 250}}, {{128, 128}, {10, 240}},
                                        {{30, 200}, {200, 30}}, {{5, 128}, {251, 128}}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        PaintBlock(0, 0, 255, 255, BattleTerrain::kOpen);
        if (f.field == 1) {
            for (int x = 10; x < 250; x += 12) {
                const bool top = (x / 12) % 2 == 0;
                PaintBlock(x, top ? 0 : 8, x + 1, top ? 247 : 255, BattleTerrain::kWall);
            }
        } else if (f.field == 2) {
            std::uint32_t r = 12345;
            for (int k = 0; k < 5000; ++k) {
                r = r * 1103515245u + 12345u;
                const int x = static_cast<int>((r >> 8) % 256);
                const int z = static_cast<int>((r >> 20) % 256);
                Paint(x, z, k % 3 == 0 ? BattleTerrain::kWater : BattleTerrain::kWall);
            }
        } else if (f.field == 3) {
            PaintBlock(100, 100, 160, 100, BattleTerrain::kWall);
            PaintBlock(100, 160, 160, 160, BattleTerrain::kWall);
            PaintBlock(100, 100, 100, 160, BattleTerrain::kWall);
            PaintBlock(160, 100, 160, 160, BattleTerrain::kWall);
            Paint(130, 100, BattleTerrain::kGate0);
            PaintBlock(125, 125, 135, 135, 18);
        }
        CWarGrid& grid = Build();
        Base().SetTaikyuu(2, 100);
        for (const auto& t : trips) {
            SCOPED_TRACE(std::to_string(t[0].x) + "," + std::to_string(t[0].z) + " to " + std::to_string(t[1].x) + "," +
                         std::to_string(t[1].z));
            const SWarSearchPoint from{At(t[0].x), At(t[0].z)};
            const SWarSearchPoint to{At(t[1].x), At(t[1].z)};
            bool plainFound = false;
            const auto plain = PlainSearch(grid, from, to, nullptr, f.flags, &plainFound);
            CWarPath path;
            const bool found = SearchPathAStar(grid, path, from, to, nullptr, f.flags, false);
            EXPECT_EQ(found, plainFound);
            if (f.field != 2) {
                EXPECT_TRUE(found) << "every trip has a way";
            }
            EXPECT_EQ(PathCells(path), plain);
            path.ClearAll();
        }
    }
}

}  // namespace
}  // namespace zorel::test
