// The movement grid: the class bits of each stage cell kind, the playable rectangle, gates beside
// walls, rough ground, camp fringes, the path nodes and the field maps.
#include "battle/ai/war_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/work_arena.h"
#include "tests/battle/war_grid_fixture.h"
#include "tools/databuild/war_map_writer.h"

namespace zorel::test {
namespace {

using namespace war_cell;

// The tests paint stage cells, build the movement grid from them and read back flags, level and
// zone per cell. Building is a snapshot: a change to a cell, a terrain byte, the stage or the
// playable area shows after the next build, which is why several tests build more than once. Path
// lists draw their nodes from the pool inside the same grid, so they need a successful build too.
// Field maps are read into a grid separately from an image in memory. This mask picks the bits
// that come from a cell's own kind and leaves out those set by its neighbours.
constexpr std::uint32_t kClassBits = kBlocked | kGateGround | kMainCamp0 | kMainCamp1 | kKind4 | kWater | kGate | kShallows |
                                     kKind6 | kCampGround | kBlockedCopy | kBank;

// The kinds are painted 8 cells apart because walls and camp ground also mark cells up to 2 away.
TEST_F(WarGridTest, EachStageCellKindGivesItsClassLevelAndZone) {
    // Kind 17 is the main camp of zone 0 and kind 16 that of zone 1, so the order is reversed.
    // Camp ground gives its kind minus 16 (18 is zone 2, 25 is zone 9), and gates give their kind
    // minus 26 (26 is zone 0, 29 is zone 3). The water kinds 7 to 10 step down from level 4 to 1.
    const struct {
        int kind;
        std::uint32_t flags;
        int level;
        int zone;
    } cases[] = {
        {0, 0, 0, kWarZoneNone},
        {1, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {2, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {3, 0, 0, kWarZoneNone},
        {4, kKind4, 0, kWarZoneNone},
        {6, kKind6, 0, kWarZoneNone},
        {7, kWater, 4, kWarZoneNone},
        {8, kWater | kShallows, 3, kWarZoneNone},
        {9, kShallows, 2, kWarZoneNone},
        {10, kShallows, 1, kWarZoneNone},
        {11, kBank, 0, kWarZoneNone},
        {13, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {14, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {15, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {16, kMainCamp1, 0, 1},
        {17, kMainCamp0, 0, 0},
        {18, kCampGround, 0, 2},
        {25, kCampGround, 0, 9},
        {26, kGateGround | kGate, 0, 0},
        {29, kGateGround | kGate, 0, 3},
        {30, 0, 0, kWarZoneNone},
        {31, kBlocked | kBlockedCopy, 0, kWarZoneNone},
        {32, kBlocked | kBlockedCopy, 0, kWarZoneNone},
    };
    // Each kind on a cell of its own, far from the others.
    for (std::size_t i = 0; i < std::size(cases); ++i) Paint(10 + 8 * static_cast<int>(i % 25), 10 + 8 * static_cast<int>(i / 25), cases[i].kind);
    const CWarGrid& grid = Build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("kind " + std::to_string(cases[i].kind));
        const SWarGridCell& cell = grid.Cell(10 + 8 * static_cast<int>(i % 25), 10 + 8 * static_cast<int>(i / 25));
        // Without the mask the blocked kinds would fail, since a wall also carries kRough.
        EXPECT_EQ(cell.flags & kClassBits, cases[i].flags);
        EXPECT_EQ(cell.level, cases[i].level);
        EXPECT_EQ(cell.zone, cases[i].zone);
    }
    // The passability byte blocks any kind; kind 15 and its byte do not block on a battle of ships.
    world_.Game().chikeis[BattleTerrain::kMarsh].terrainValue[1] = 1;
    // Kind 15 blocks by its kind already; setting its byte too shows that a battle of ships
    // ignores both reasons.
    world_.Game().chikeis[15].terrainValue[1] = 1;
    Paint(100, 100, BattleTerrain::kMarsh);
    Paint(110, 110, 15);
    EXPECT_NE(Build().Cell(100, 100).flags & kBlocked, 0u);
    EXPECT_NE(Build().Cell(110, 110).flags & kBlocked, 0u);
    // The stage is switched without repainting. Cell (110, 110) opens, while the marsh cell stays
    // blocked by its byte, so the exemption does not spread to other kinds.
    UseStage(BattleStages::kKind27);
    EXPECT_EQ(Build().Cell(110, 110).flags & kBlocked, 0u);
    EXPECT_NE(Build().Cell(100, 100).flags & kBlocked, 0u);
}

TEST_F(WarGridTest, TheLargeBlockAreasOfABattleOfShipsBlockTheirCellsAndNoOthers) {
    CWarBlockAreas* areas = GetWarBlockAreas();
    ASSERT_NE(areas, nullptr);
    areas->Empty();
    // The first number is the size. Size 2 reaches 17 cells along x and 7 along z from its centre:
    // (43, 53) is blocked, (42, 60) and (60, 68) are not. Size 3 reaches 8 and 4, so (128, 124) is
    // blocked while (111, 120) and (120, 125) are free.
    areas->areas[0] = {2, 60, 60};
    areas->areas[1] = {3, 120, 120};
    areas->areas[2] = {0, 180, 180};  // a small area only slows units
    const struct {
        int cx;
        int cz;
        bool blocked;
    } cases[] = {{60, 60, true},   {43, 53, true},   {77, 67, true},   {42, 60, false}, {60, 68, false},
                 {112, 116, true}, {128, 124, true}, {111, 120, false}, {120, 125, false}, {180, 180, false}};
    // The stage with ships is built first, so the second build also has to drop the blocks left by
    // the first.
    for (const bool kind27 : {true, false}) {
        UseStage(kind27 ? BattleStages::kKind27 : BattleStages::kField);
        const CWarGrid& grid = Build();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.cx) + ", " + std::to_string(c.cz) + (kind27 ? " ships" : " field"));
            EXPECT_EQ(grid.Cell(c.cx, c.cz).flags & (kBlocked | kBlockedCopy),
                      kind27 && c.blocked ? kBlocked | kBlockedCopy : 0u);
        }
    }
    // The areas are shared battle state, so they are emptied again once the checks are done.
    areas->Empty();
}

TEST_F(WarGridTest, CellsOutsideThePlayableRectangleBlock) {
    // The rectangle is centred, with the halves truncated: (256 - 200) / 2 is 28 and (256 - 100) /
    // 2 is 78. A width of 0 counts as 1, so (256 - 1) / 2 gives 127, and a width of 255 starts at
    // 0 and leaves column 255 outside.
    const struct {
        int width;
        int depth;
        int x0;
        int z0;
    } cases[] = {{256, 256, 0, 0}, {200, 100, 28, 78}, {0, 0, 127, 127}, {255, 1, 0, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.depth));
        SetArea(c.width, c.depth);
        const CWarGrid& grid = Build();
        const int w = std::max(c.width, 1);
        const int d = std::max(c.depth, 1);
        EXPECT_EQ(grid.Cell(c.x0, c.z0).flags & kBlocked, 0u);
        EXPECT_EQ(grid.Cell(c.x0 + w - 1, c.z0 + d - 1).flags & kBlocked, 0u);
        // The guards skip neighbours that would lie off the grid, as on all four sides of the full
        // 256 x 256 area.
        if (c.x0 > 0) {
            EXPECT_EQ(grid.Cell(c.x0 - 1, c.z0).flags & (kBlocked | kBlockedCopy), kBlocked | kBlockedCopy);
        }
        if (c.z0 > 0) {
            EXPECT_NE(grid.Cell(c.x0, c.z0 - 1).flags & kBlocked, 0u);
        }
        if (c.x0 + w < kWarGridSize) {
            EXPECT_NE(grid.Cell(c.x0 + w, c.z0).flags & kBlocked, 0u);
        }
        if (c.z0 + d < kWarGridSize) {
            EXPECT_NE(grid.Cell(c.x0, c.z0 + d).flags & kBlocked, 0u);
        }
    }
}

TEST_F(WarGridTest, GatesWallsRoughGroundAndCampFringes) {
    Paint(50, 50, BattleTerrain::kGate0);
    Paint(51, 50, BattleTerrain::kWall);
    Paint(60, 60, BattleTerrain::kGate0 + 1);
    Paint(61, 61, BattleTerrain::kWall);  // only a diagonal neighbour
    Paint(100, 100, BattleTerrain::kWall);
    Paint(150, 150, BattleTerrain::kWater);  // level 4 beside level 0
    // The second water cell gives (150, 150) a neighbour of its own level on one side and level 0
    // ground on the other. The step makes the ground rough but not the water.
    Paint(149, 150, BattleTerrain::kWater);
    Paint(120, 120, 18);  // camp ground of camp 2
    Paint(200, 200, 18);
    Paint(204, 200, 19);  // camp 3: 2 cells from (202, 200), which camp 2 reaches too
    const CWarGrid& grid = Build();
    const struct {
        const char* name;
        int cx;
        int cz;
        // Bits named in neither has nor lacks are left unchecked, so a case states just the marks
        // it is about.
        std::uint32_t has;
        std::uint32_t lacks;
        int zone;
    } cases[] = {
        {"a gate beside a wall", 50, 50, kGateByWall, 0, 0},
        {"a gate with a diagonal wall", 60, 60, 0, kGateByWall, 1},
        {"beside a wall", 101, 101, kRough, kNearRough, kWarZoneNone},
        {"two from a wall", 102, 100, kNearRough, kRough, kWarZoneNone},
        {"three from a wall", 103, 100, 0, kRough | kNearRough, kWarZoneNone},
        {"the wall itself", 100, 100, kRough, kNearRough, kWarZoneNone},
        {"water beside a level step", 150, 150, 0, kRough | kNearRough, kWarZoneNone},
        {"ground beside the water", 151, 150, kRough, 0, kWarZoneNone},
        {"next to camp ground", 121, 120, kCampFringe, kCampSurroundings, 2},
        {"two from camp ground", 122, 121, kCampSurroundings, kCampFringe, 2},
        {"three from camp ground", 123, 120, 0, kCampFringe | kCampSurroundings, kWarZoneNone},
        {"camp ground keeps its own zone", 120, 120, kCampGround, kCampFringe | kCampSurroundings, 2},
        {"the later camp in the 5 x 5 ring", 202, 200, kCampSurroundings, kCampFringe, 3},
        {"the 3 x 3 ring over the 5 x 5", 203, 200, kCampFringe, kCampSurroundings, 3},
        {"beside a wall, near an obstacle", 99, 100, kNearObstacle, 0, kWarZoneNone},
        {"two from a wall, clear", 98, 100, 0, kNearObstacle, kWarZoneNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SWarGridCell& cell = grid.Cell(c.cx, c.cz);
        // The result is compared with the whole mask and not with zero, because a mask such as
        // kNearObstacle holds more than one bit and a single one would otherwise pass.
        EXPECT_EQ(cell.flags & c.has, c.has);
        EXPECT_EQ(cell.flags & c.lacks, 0u);
        EXPECT_EQ(cell.zone, c.zone);
    }
}

// A broken gate part opens its own gate cells, blocked by their stage cells, and no others.
TEST_F(WarGridTest, ABrokenGatePartOpensItsOwnCells) {
    // The fixture makes gates passable, so the bytes of the two painted gate kinds are set here to
    // give the gate cells something to be opened from.
    for (int g = 0; g < 2; ++g) world_.Game().chikeis[static_cast<std::size_t>(BattleTerrain::kGate0 + g)].terrainValue[1] = 1;
    Paint(50, 50, BattleTerrain::kGate0);
    Paint(51, 50, BattleTerrain::kGate0);
    Paint(60, 60, BattleTerrain::kGate0 + 1);
    Paint(70, 70, BattleTerrain::kWall);
    CWarGrid& grid = Build();
    // The cells must be blocked beforehand, or finding them open later would prove nothing.
    for (const auto& c : {std::array<int, 2>{50, 50}, {51, 50}, {60, 60}, {70, 70}})
        ASSERT_NE(grid.Cell(c[0], c[1]).flags & kBlocked, 0u) << c[0];
    grid.OpenGatePartCells(0);
    // Gate numbers run from 0 to 3, so 4 and -1 lie just outside and must change nothing.
    grid.OpenGatePartCells(4);
    grid.OpenGatePartCells(-1);
    const struct {
        int cx;
        int cz;
        bool open;
    } cases[] = {{50, 50, true}, {51, 50, true}, {60, 60, false}, {70, 70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cx);
        const SWarGridCell& cell = grid.Cell(c.cx, c.cz);
        // Both blocking bits have to go; clearing one and leaving its copy would count as still
        // closed.
        EXPECT_EQ((cell.flags & (kBlocked | kBlockedCopy)) == 0, c.open);
        if (c.open) {
            EXPECT_NE(cell.flags & kGate, 0u) << "still a gate";
        }
    }
}

TEST_F(WarGridTest, MainCampGroundMarksItsRingWithOneBitAndTheBorderMarksNothingOfItsOwn) {
    // Main camp ground sets just kNearObstacleB on its ring, whereas a wall sets the whole
    // kNearObstacle mask, as the last check shows.
    Paint(80, 80, 17);
    // This wall lies on the grid's border, where part of its ring would fall at x -1. The wall at
    // (1, 60) is one cell inside and does mark its neighbours on the border.
    Paint(0, 40, BattleTerrain::kWall);
    Paint(1, 60, BattleTerrain::kWall);
    const CWarGrid& grid = Build();
    EXPECT_EQ(grid.Cell(81, 81).flags & kNearObstacle, kNearObstacleB);
    EXPECT_EQ(grid.Cell(1, 40).flags & kNearObstacle, 0u) << "a border cell marks nothing";
    EXPECT_EQ(grid.Cell(0, 61).flags & kNearObstacle, kNearObstacle) << "but is marked from inside";
}

TEST_F(WarGridTest, ThePoolHands16384NodesAndThenNone) {
    CWarGrid& grid = Build();
    for (int i = 0; i < CWarPathNodePool::kNodes; ++i) {
        SWarGridNode* node = grid.nodePool.Take();
        ASSERT_NE(node, nullptr) << i;
        node->cell = &grid.Cell(0, 0);
    }
    // The loop has taken node number 16384, so the next request gets null; the pool does not grow.
    EXPECT_EQ(grid.nodePool.Take(), nullptr);
    EXPECT_EQ(grid.nodePool.CountInUse(), CWarPathNodePool::kNodes);
    CWarPathList list;
    // The list is not handed a pool, yet it draws on this grid's. A failed append must leave count
    // at 0, or the list would claim a node it does not have.
    EXPECT_EQ(list.AppendCell(At(3), At(4), 0, 0), nullptr) << "a full pool adds nothing";
    EXPECT_EQ(list.count, 0);
}

TEST_F(WarGridTest, AListGivesItsNodesBackAndCopiesCellsAndGoals) {
    CWarGrid& grid = Build();
    CWarPathList a;
    ASSERT_NE(a.AppendCell(At(3), At(4), 11, 12), nullptr);
    // The position is outside on both axes: x -500 becomes cell 0, and cell 300 becomes 255, the
    // last one.
    ASSERT_NE(a.AppendCell(-500, At(300), 13, 14), nullptr);
    EXPECT_EQ(a.First()->cell, &grid.Cell(3, 4));
    EXPECT_EQ(a.Last()->cell, &grid.Cell(0, 255)) << "clamped to the grid";
    CWarPathList b;
    b.AppendCopy(a);
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(b.Last()->cell, a.Last()->cell);
    EXPECT_EQ(b.Last()->x2, 13);
    // The copy takes nodes of its own, 2 + 2 = 4, so each list has to be cleared before the pool
    // is empty again.
    EXPECT_EQ(grid.nodePool.CountInUse(), 4);
    a.Clear();
    b.Clear();
    EXPECT_EQ(grid.nodePool.CountInUse(), 0);
    EXPECT_EQ(a.Last(), nullptr);
}

TEST_F(WarGridTest, NoRoomForTheNodesIsReportedAndLeavesThePathsEmpty) {
    // These 4096 bytes are to hold 16384 nodes, a quarter of a byte each, so the request cannot
    // fit.
    alignas(16) static std::uint8_t small[4096];
    CWorkArena arena;
    ASSERT_TRUE(arena.Init(small, sizeof(small)));
    // The failure counter runs on between builds, so the test compares with its value beforehand
    // and not with a fixed number.
    const int before = GetWarGridPoolFailures();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GetWarGrid()->Build(&arena));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("path nodes find no room"), std::string::npos) << log;
    EXPECT_EQ(GetWarGridPoolFailures(), before + 1);
    EXPECT_FALSE(GetWarGrid()->Build(nullptr));
    // After a failed build there is no node to draw, so appending gives null as it does with a
    // full pool.
    CWarPathList list;
    EXPECT_EQ(list.AppendCell(0, 0, 0, 0), nullptr);
    arena.Detach();
}

TEST_F(WarGridTest, FieldMapsAreTakenFromTheItemsEndsOrRefusedWhole) {
    std::vector<std::uint16_t> words(kWarGridCells);
    std::vector<std::uint8_t> bytes(kWarGridCells);
    // The values wrap to their types: the last word is 65533 and the last byte 251. None of the
    // four values probed below is 0 or 9, so real data cannot be mistaken for a cleared or
    // untouched map.
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<std::uint16_t>(i * 3);
        bytes[i] = static_cast<std::uint8_t>(i * 5);
    }
    // The 40 lead bytes stand before the map in item 1, so the reader has to count back from the
    // item's end to find the first cell.
    const std::vector<std::uint8_t> good = databuild::WriteWarMap(words, bytes, 40);
    // The helper overwrites one 32-bit little-endian field in a copy of the good image, so a
    // refusal can be put down to that field.
    auto with = [&good](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
        return b;
    };
    // The index starts with the item count at 0 and goes on with item 0's size at 8, item 1's
    // offset at 12 and its size at 16. Three bytes are enough for the offset, as the image is far
    // smaller than 16 MB.
    const std::uint32_t bytesAt = good[12] | good[13] << 8 | good[14] << 16;
    const struct {
        const char* name;
        std::vector<std::uint8_t> image;
        bool read;
    } cases[] = {
        {"the writer's image", good, true},
        {"no lead bytes", databuild::WriteWarMap(words, bytes, 0), true},
        {"a short index", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), false},
        {"cut inside item 1", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false},
        {"item 1 claims more than the entry", with(16, kWarGridCells + 41), false},
        {"item 0 smaller than the words", with(8, CWarGrid::kMapWordBytes - 2), false},
        {"item 1 past the end", with(12, bytesAt + 1), false},
        {"one item", with(0, 1), false},
    };
    // The two maps alone come to about three bytes for each of 65536 cells, so the grid is put on
    // the heap and not on the stack.
    auto grid = std::make_unique<CWarGrid>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 9s separate three outcomes: cells read, cells cleared to 0, and cells left alone. A
        // refusal must clear both maps, even where item 0 was sound and only item 1 was cut short.
        grid->mapBytes.fill(9);
        grid->mapWords.fill(9);
        EXPECT_EQ(ReadWarMapImage(*grid, c.image.data(), c.image.size()), c.read);
        EXPECT_EQ(grid->mapWords[1], c.read ? words[1] : 0);
        EXPECT_EQ(grid->mapWords[65535], c.read ? words[65535] : 0);
        EXPECT_EQ(grid->mapBytes[7], c.read ? bytes[7] : 0);
        EXPECT_EQ(grid->mapBytes[65535], c.read ? bytes[65535] : 0);
    }
    // Fields 0 to 15 map to 297 plus the number, so 15 gives 312. Numbers outside that range, here
    // 16 and -1, share entry 296.
    EXPECT_EQ(GetWarMapEntry(0), 297);
    EXPECT_EQ(GetWarMapEntry(15), 312);
    EXPECT_EQ(GetWarMapEntry(16), 296);
    EXPECT_EQ(GetWarMapEntry(-1), 296);
}

TEST_F(WarGridTest, LevelsByCellAndByPositionAndCellIndexes) {
    Paint(30, 40, BattleTerrain::kWater);
    CWarGrid& grid = Build();
    EXPECT_EQ(GetCellLevel(30, 40), 4);
    // The same name serves cell numbers and world positions, and the argument type decides which
    // is meant, so a cell number passed as a float would be read as a position.
    EXPECT_EQ(GetCellLevel(CentreX(30), CentreZ(40)), 4);
    EXPECT_EQ(GetCellLevel(-5, 40), 0);
    // The two numberings swap the axes. Cell (30, 40) is 30 + 40 * kCells in an order but 30 * 256
    // + 40 = 7720 in the grid, so using one for the other lands on the mirrored cell without any
    // error.
    EXPECT_EQ(CellOfIndex(grid, 30 + 40 * kCells), &grid.Cell(30, 40)) << "orders count x + z x width";
    EXPECT_EQ(grid.IndexOf(grid.Cell(30, 40)), 30 * 256 + 40) << "the grid is x-major";
}

}  // namespace
}  // namespace zorel::test
