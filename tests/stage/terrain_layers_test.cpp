// The ground's texture layers: the atlas UV tables, the blend patterns and each cell's base and
// overlay layers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "stage/terrain/stage_desc.h"

namespace {

// A grid of its own, cellsX x cellsZ cells of texture type 0.
struct LayerGrid {
    LayerGrid(std::uint32_t cellsX, std::uint32_t cellsZ, bool battle = false)
        : desc(std::make_unique<CStageDesc>()),
          cells(static_cast<std::size_t>(cellsX) * cellsZ),
          points(static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1)) {
        desc->Init();
        desc->Setup({cellsX, cellsZ, cells.data(), points.data(), nullptr, nullptr, nullptr, battle});
    }
    CTerrainCell& Cell(std::uint32_t x, std::uint32_t z) { return *desc->Cell(x, z); }
    void Build() { desc->BuildCellLayers(0, 0, desc->cellsX, desc->cellsZ); }
    // The overlay layers present (bits 4-7 of the flags).
    int Layers(std::uint32_t x, std::uint32_t z) { return Cell(x, z).flags >> 4; }

    std::unique_ptr<CStageDesc> desc;
    std::vector<CTerrainCell> cells;
    std::vector<CGrid> points;
};

// The land map's atlas unit of type 0 (rectangle (0, 0)-(16, 16)) and of type 5 ((16, 16)-(32, 32)).
std::uint16_t Type0Unit(std::uint32_t x, std::uint32_t z) { return static_cast<std::uint16_t>((z % 16) * 64 + x % 16); }
std::uint16_t Type5Unit(std::uint32_t x, std::uint32_t z) {
    return static_cast<std::uint16_t>((16 + z % 16) * 64 + 16 + x % 16);
}

TEST(TerrainLayersTest, EachCornerMaskGivesItsBlendPatterns) {
    // The cell's four corner cells: (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1) are mask bits
    // 0-3; those in the mask take type 5 over the others' type 0.
    const struct {
        int mask;
        std::uint32_t x;
        std::uint32_t z;
        int first;
        int second;  // -1: one layer
    } cases[] = {
        {1, 2, 2, 15, -1},  {2, 2, 2, 12, -1}, {3, 2, 2, 14, -1},  {3, 1, 2, 13, -1}, {4, 2, 2, 3, -1},
        {5, 2, 2, 11, -1},  {5, 2, 1, 7, -1},  {6, 2, 2, 3, 12},   {7, 2, 2, 5, -1},  {8, 2, 2, 0, -1},
        {9, 2, 2, 0, 15},   {10, 2, 2, 8, -1}, {10, 2, 1, 4, -1},  {11, 2, 2, 6, -1}, {12, 2, 2, 2, -1},
        {12, 1, 2, 1, -1},  {13, 2, 2, 9, -1}, {14, 2, 2, 10, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " at (" << c.x << ", " << c.z << ")");
        LayerGrid grid(6, 6);
        for (int corner = 0; corner < 4; ++corner) {
            if ((c.mask & (1 << corner)) != 0) grid.Cell(c.x + (corner & 1), c.z + (corner >> 1)).textureType = 5;
        }
        grid.Build();
        const CTerrainCell& cell = grid.Cell(c.x, c.z);
        EXPECT_EQ(cell.atlasIndex[0], Type0Unit(c.x, c.z)) << "the base layer is the smallest type";
        EXPECT_EQ(cell.overlayPattern[0], c.first);
        EXPECT_EQ(cell.atlasIndex[1], Type5Unit(c.x, c.z));
        if (c.second < 0) {
            EXPECT_EQ(grid.Layers(c.x, c.z), 0b0001);
        } else {
            // Two layers of one unit.
            EXPECT_EQ(grid.Layers(c.x, c.z), 0b0011);
            EXPECT_EQ(cell.overlayPattern[1], c.second);
            EXPECT_EQ(cell.atlasIndex[2], cell.atlasIndex[1]);
        }
    }
}

TEST(TerrainLayersTest, LayersStackByTypeOverTheSmallestAndKeepTheFilesFlags) {
    LayerGrid grid(4, 4);
    grid.Cell(1, 1).flags = 0x0B;
    grid.Cell(2, 1).textureType = 9;
    grid.Cell(1, 2).textureType = 3;
    grid.Cell(2, 2).textureType = 60;  // counts as 27
    grid.Cell(1, 1).textureType = 2;
    grid.Build();
    const CTerrainCell& cell = grid.Cell(1, 1);
    EXPECT_EQ(cell.flags, 0x7B) << "three overlays over the file's low bits";
    EXPECT_EQ(cell.atlasIndex[0], (1 % 16) * 64 + 32 + 1) << "type 2's rectangle starts at column 32";
    // Types 3 (corner 2: pattern 3), 9 (corner 1: 12), 27 (corner 3: 0), in that order.
    EXPECT_EQ((std::vector<int>{cell.overlayPattern[0], cell.overlayPattern[1], cell.overlayPattern[2]}),
              (std::vector<int>{3, 12, 0}));
    EXPECT_EQ(cell.atlasIndex[3], (56 + 1 % 8) * 64 + 56 + 1 % 8) << "type 27's unit";

    // Built again over one type everywhere: no overlays are left.
    for (CTerrainCell& c : grid.cells) c.textureType = 4;
    grid.Build();
    EXPECT_EQ(cell.flags, 0x0B);
    EXPECT_EQ(cell.overlayPattern[0], 0);
    EXPECT_EQ(cell.atlasIndex[1], 0);
    EXPECT_EQ(cell.atlasIndex[0], (16 + 1) * 64 + 1);
}

TEST(TerrainLayersTest, CellsOnTheLastColumnAndRowBlendOnlyCellsInsideTheGrid) {
    // x-major: the cell after (1, 3) in memory is (2, 0), and nothing follows (3, 3).
    LayerGrid grid(4, 4);
    grid.Cell(2, 0).textureType = 5;
    grid.Cell(3, 1).textureType = 5;
    grid.Build();
    EXPECT_EQ(grid.Layers(1, 3), 0) << "the last row";
    EXPECT_EQ(grid.Layers(3, 3), 0) << "the last cell";
    // Cell (3, 0): corners (3, 0) type 0 and (3, 1) type 5 (mask 4).
    EXPECT_EQ(grid.Layers(3, 0), 0b0001);
    EXPECT_EQ(grid.Cell(3, 0).overlayPattern[0], 3);
    EXPECT_EQ(grid.Cell(3, 0).atlasIndex[0], Type0Unit(3, 0));
}

TEST(TerrainLayersTest, UvTablesInsetTheEdgesOfEachTypesRectangle) {
    LayerGrid land(4, 4);
    const struct {
        const char* name;
        std::uint32_t scale;
        int col;
        int row;
        SUvRect uv;
    } cases[] = {
        {"type 0's last column", 1, 15, 0, {15 / 64.0f, 16 / 4096.0f, 16 / 64.0f - 16 / 4096.0f, 1 / 64.0f}},
        {"type 0 inside", 1, 5, 7, {5 / 64.0f, 7 / 64.0f, 6 / 64.0f, 8 / 64.0f}},
        {"type 12 (tile 8)", 1, 0, 55, {8 / 4096.0f, 55 / 64.0f, 1 / 64.0f, 56 / 64.0f - 8 / 4096.0f}},
        // At scale 4 a unit covers a 4 x 4 square: column 5 is the second square of its row.
        {"type 0 at scale 4", 4, 5, 0, {4 / 64.0f, 16 / 4096.0f, 8 / 64.0f, 4 / 64.0f}},
        {"type 0 at scale 4, wrapped", 4, 4, 4, {16 / 4096.0f, 16 / 4096.0f, 4 / 64.0f, 4 / 64.0f}},
        // The tile size caps the square: type 12's tile is 8.
        {"type 12 at scale 16", 16, 1, 48, {8 / 4096.0f, 48 / 64.0f + 8 / 4096.0f, 8 / 64.0f - 8 / 4096.0f,
                                            56 / 64.0f - 8 / 4096.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        land.desc->BuildUvTableA(c.scale);
        const SUvRect& uv = land.desc->uvTableA[c.row * 64 + c.col];
        EXPECT_FLOAT_EQ(uv.uMin, c.uv.uMin);
        EXPECT_FLOAT_EQ(uv.vMin, c.uv.vMin);
        EXPECT_FLOAT_EQ(uv.uMax, c.uv.uMax);
        EXPECT_FLOAT_EQ(uv.vMax, c.uv.vMax);
    }
    // A battle stage's types 0 and 1 are 32 units wide.
    LayerGrid battle(4, 4, true);
    EXPECT_FLOAT_EQ(battle.desc->uvTableB[31].uMax, 32 / 64.0f - 32 / 4096.0f);
    EXPECT_FLOAT_EQ(battle.desc->uvTableB[32].uMin, 32 / 64.0f + 32 / 4096.0f);
}

TEST(TerrainLayersTest, ScalesOutsideOneToSixteenClamp) {
    LayerGrid grid(4, 4);
    CStageDesc& d = *grid.desc;
    const struct {
        std::uint32_t asked;
        std::uint32_t same;
    } cases[] = {{0, 1}, {40, 16}, {17, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        d.BuildUvTableA(c.same);
        std::vector<SUvRect> expected(std::begin(d.uvTableA), std::end(d.uvTableA));
        d.BuildUvTableA(7);
        d.BuildUvTableA(c.asked);
        EXPECT_EQ(d.uvScaleA, c.same);
        EXPECT_EQ(std::memcmp(expected.data(), d.uvTableA, sizeof d.uvTableA), 0);
        d.BuildUvTableB(c.asked);
        EXPECT_EQ(d.uvScaleB, c.same);
        EXPECT_EQ(std::memcmp(expected.data(), d.uvTableB, sizeof d.uvTableB), 0);
    }
}

TEST(TerrainLayersTest, PatternRectanglesInsetTheSheetsEdges) {
    LayerGrid grid(4, 4);
    const SUvRect& first = grid.desc->patternUvs[0];
    const SUvRect& last = grid.desc->patternUvs[15];
    const SUvRect& inner = grid.desc->patternUvs[1 * 4 + 2];
    EXPECT_EQ((std::vector<float>{first.uMin, first.vMin, first.uMax, first.vMax}),
              (std::vector<float>{0.0078125f, 0.0078125f, 0.0625f, 0.0625f}));
    EXPECT_EQ((std::vector<float>{last.uMin, last.vMin, last.uMax, last.vMax}),
              (std::vector<float>{0.1875f, 0.1875f, 0.25f - 0.0078125f, 0.25f - 0.0078125f}));
    EXPECT_EQ((std::vector<float>{inner.uMin, inner.vMin, inner.uMax, inner.vMax}),
              (std::vector<float>{0.125f, 0.0625f, 0.1875f, 0.125f}));
}

}  // namespace
