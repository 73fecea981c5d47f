// The area grid: its data read from the ends of three items or refused whole, the cells and
// zones of positions, and each side's areas ordered by distance from its start.
#include "battle/ai/war_area_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ai/unit_paths.h"
#include "tests/battle/war_grid_fixture.h"
#include "tools/databuild/war_area_writer.h"

namespace zorel::test {
namespace {

TEST(WarAreaGridReadTest, TheItemsEndsAreTakenOrTheAreasCleared) {
    const databuild::WarAreaSource source = databuild::MakeDemoWarAreas();
    const std::vector<std::uint8_t> good = databuild::WriteWarAreas(source, 12);
    // Returns a copy of the good image with one 32-bit number replaced, lowest byte first: 1199,
    // which is 0x4AF, is written as AF 04 00 00. The good image itself stays whole for the other
    // cases.
    auto with = [&good](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
        return b;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> image;
        bool read;
    } cases[] = {
        {"the writer's image", good, true},
        {"no lead bytes", databuild::WriteWarAreas(source, 0), true},
        {"a short index", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), false},
        {"cut inside item 2", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false},
        {"the cells claim more than the entry", with(16, 0xFFFFF), false},
        {"the areas smaller than twenty", with(8, 1199), false},
        {"two items", with(0, 2), false},
    };
    auto grid = std::make_unique<CWarAreaGrid>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load first: a refused one must not keep it.
        ASSERT_TRUE(ReadWarAreaImage(*grid, good.data(), good.size()));
        EXPECT_EQ(ReadWarAreaImage(*grid, c.image.data(), c.image.size()), c.read);
        // Areas are numbered four to a row, so this cell, in column 1 of row 2, belongs to area 1
        // + 2 * 4 = 9. After a refused read the same cell has no area.
        EXPECT_EQ(grid->GetCellAreaAt(80 + 30, 80 + 50), c.read ? 1 + 2 * 4 : -1);
        EXPECT_EQ(grid->GetAreaZone(7), c.read ? 1 : -1);
        EXPECT_EQ(grid->AreZonesLinked(1, 2), c.read);
        EXPECT_EQ(grid->GetCellByte(80 + 30, 80 + 50, 2), c.read ? 1 : 0) << "all four bytes of a cell are kept";
        EXPECT_EQ(grid->loaded != 0, c.read);
    }
    ASSERT_TRUE(ReadWarAreaImage(*grid, good.data(), good.size()));
    // Area 0 is column 0 of row 0 and area 19 is column 3 of row 4: three steps across and four
    // down make 7.
    EXPECT_EQ(grid->GetAreaDistance(0, 19), 3 + 4);
    EXPECT_TRUE(grid->AreAreasAdjacent(0, 1));
    // Area 5 lies diagonally from area 0, which does not count as adjacent.
    EXPECT_FALSE(grid->AreAreasAdjacent(0, 5));
    // Twenty is one past the last area id. It gives the largest int, so it compares as farther
    // than any real distance.
    EXPECT_EQ(grid->GetAreaDistance(20, 0), 2147483647);
    EXPECT_EQ(grid->GetCellAreaAt(79, 100), -1) << "outside the central cells";
    // The central cells run from 80 to 175, so 79 and 176 are the first ones outside on either
    // side.
    EXPECT_EQ(grid->GetCellAreaAt(176, 100), -1);
    // Kinds 0 and 15 give 268 plus the kind, 16 and 26 give 267 plus the kind, so 15 and 16 share
    // entry 283. Kinds 27 and 28 are crossed, and -1 and 29 fall back to 268.
    const struct {
        int kind;
        int entry;
    } entries[] = {{0, 268}, {15, 283}, {16, 283}, {26, 293}, {27, 295}, {28, 294}, {29, 268}, {-1, 268}};
    for (const auto& e : entries) EXPECT_EQ(GetWarAreaEntry(e.kind), e.entry) << e.kind;
}

class WarAreaOrderTest : public WarGridTest {};

TEST_F(WarAreaOrderTest, EachSidesAreasByDistanceFromItsStartTiesByAreaId) {
    databuild::WarAreaSource source = databuild::MakeDemoWarAreas();
    // Area 19 is cut off from everything.
    for (auto& a : source.areas) a.distance[19] = 32767;
    const std::vector<std::uint8_t> image = databuild::WriteWarAreas(source);
    // The shared grid is loaded here because IsWarUnitInCentralArea() below is given a unit and no
    // grid.
    CWarAreaGrid& grid = *GetWarAreaGrid();
    ASSERT_TRUE(ReadWarAreaImage(grid, image.data(), image.size()));
    Paint(80 + 5, 80 + 5, BattleTerrain::kStart0);    // in area 0
    Paint(80 + 30, 80 + 40, BattleTerrain::kStart1);  // in area 9
    // The orders start from the painted start cells, so they are built after the painting and
    // again whenever a start changes.
    grid.BuildAreaOrders();
    // Sorted by column plus row, the distance from area 0: 1 and 4 at one step, then 2, 5 and 8 at
    // two. Area 19 cannot be reached, so it is left out and the last place holds -1.
    const std::array<std::int16_t, 20> side0 = {0, 1, 4, 2, 5, 8, 3, 6, 9, 12, 7, 10, 13, 16, 11, 14, 17, 15, 18, -1};
    EXPECT_EQ(grid.areaOrder[0], side0);
    EXPECT_EQ(grid.areaOrder[1][0], 9);
    // Area 9 has 5, 8, 10 and 13 at one step, and the lowest id comes first.
    EXPECT_EQ(grid.areaOrder[1][1], 5) << "the four at one step by rising id";
    EXPECT_EQ(grid.areaOrder[1][19], -1);
    EXPECT_EQ(grid.GetPositionArea(CentreX(80 + 30), CentreZ(80 + 40)), 9);
    EXPECT_EQ(grid.GetPositionZone(CentreX(80 + 30), CentreZ(80 + 40)), 2);
    EXPECT_EQ(grid.GetPositionZone(CentreX(10), CentreZ(10)), -1);
    // The inner half of the demo's cells carries the central-area mark.
    CWarUnit& unit = Join(0, W::kCao, 0, CentreX(80 + 48), CentreZ(80 + 48));
    Build();
    EXPECT_TRUE(IsWarUnitInCentralArea(&unit));
    battle_butai_field::SetPosition(*unit.record, CentreX(80 + 10), 0.0f, CentreZ(80 + 48));
    EXPECT_FALSE(IsWarUnitInCentralArea(&unit));
    // Cell 200 lies beyond the central cells altogether, whereas the position before it was inside
    // them but without the mark.
    battle_butai_field::SetPosition(*unit.record, CentreX(200), 0.0f, CentreZ(80 + 48));
    EXPECT_FALSE(IsWarUnitInCentralArea(&unit));
    // Without a start the side's order is empty.
    Paint(80 + 30, 80 + 40, BattleTerrain::kOpen);
    // The rebuild must also wipe the order that side 1 had from its earlier start.
    grid.BuildAreaOrders();
    EXPECT_EQ(grid.areaOrder[1][0], -1);
}

}  // namespace
}  // namespace zorel::test
