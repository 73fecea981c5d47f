#include "stage/terrain/terrain_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "stage/core/stage.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Eight cells along x by twelve along z: two coarse rows of three. Cells of 250 by 100, so a
// coarse cell is 1000 along x and 400 along z; the grid starts at (1000, 2000).
std::uint8_t kCoarse[] = {
    0, 10, 20,   // row 0
    30, 0, 255,  // row 1
};

// The height of a byte over a water offset of 1 at the land map's scale.
float HeightOf(int value) { return static_cast<float>(value + 1) * 33.0f; }

class TerrainGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        TerrainHeightScale() = kLandHeightScale;
        CStageDesc& desc = GetStageDesc();
        desc.originX = 1000.0f;
        desc.originZ = 2000.0f;
        desc.cellWidth = 250.0f;
        desc.cellDepth = 100.0f;
        desc.cellsX = 8;
        desc.cellsZ = 12;
        desc.blockCellsZ = 4;
        desc.waterOffset = 1.0f;
        desc.coarseWater = kCoarse;
        // The heights below are at the land map's scale, whatever a battle stage before left.
        TerrainHeightScale() = kLandHeightScale;
    }
    void TearDown() override { CStage::ResetForTests(); }
};

TEST_F(TerrainGridTest, CoarseCellsClampToTheLastRowAndColumn) {
    constexpr std::uint32_t kFar = 0xFFFFFFFFu;  // -1 taken as unsigned
    const struct {
        std::uint32_t row;
        std::uint32_t column;
        float height;
    } cases[] = {
        {0, 0, 0.0f},  // a byte of 0 has no height
        {0, 1, HeightOf(10)},
        {1, 2, HeightOf(255)},
        {0, 7, HeightOf(20)},
        {5, 0, HeightOf(30)},
        {5, 1, 0.0f},
        {kFar, kFar, HeightOf(255)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GetTerrainCoarseCellHeight(c.row, c.column), c.height, 1e-3f) << c.row << ", " << c.column;
    }
}

TEST_F(TerrainGridTest, APointReadsTheCoarseCellUnderIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float x;
        float z;
        float height;
    } cases[] = {
        {"inside", 1000.0f + 10.0f, 2000.0f + 900.0f, HeightOf(20)},
        {"a byte of 0", 1000.0f + 1500.0f, 2000.0f + 500.0f, 0.0f},
        {"past the far edge along z", 1000.0f + 10.0f, 2000.0f + 90000.0f, HeightOf(20)},
        {"past the far edge along x", 1000.0f + 90000.0f, 2000.0f + 10.0f, HeightOf(30)},
        // Truncated towards zero: less than a coarse cell before the origin is still row 0.
        {"just before the origin", 1000.0f - 500.0f, 2000.0f + 450.0f, HeightOf(10)},
        {"a cell before the origin along x", 1000.0f - 1500.0f, 2000.0f + 10.0f, HeightOf(30)},
        {"before the origin along z", 1000.0f + 10.0f, 2000.0f - 800.0f, HeightOf(20)},
        {"far out", -3.0e38f, 3.0e38f, HeightOf(255)},
        {"not a number", nan, nan, HeightOf(255)},
    };
    for (const auto& c : cases) EXPECT_NEAR(GetTerrainCellHeight(c.x, c.z), c.height, 1e-3f) << c.name;
}

TEST_F(TerrainGridTest, RaisedCellsNeedAByteAndAHeightAboveZero) {
    const struct {
        float base;
        std::uint32_t row;
        std::uint32_t column;
        bool raised;
    } cases[] = {
        {1.0f, 0, 0, false},  // byte 0
        {1.0f, 3, 4, true},   // coarse (0, 1)
        {1.0f, 4, 4, false},  // coarse (1, 1): byte 0
        {1.0f, 100, 100, true},
        {-15.0f, 0, 4, false},  // 10 - 15 is below the ground
        {-15.0f, 0, 8, true},
        {-20.0f, 0, 8, false},  // exactly 0
    };
    for (const auto& c : cases) {
        GetStageDesc().waterOffset = c.base;
        EXPECT_EQ(IsTerrainCellRaised(c.row, c.column), c.raised) << c.base << ": " << c.row << ", " << c.column;
    }
}

TEST_F(TerrainGridTest, ColumnBlockCentres) {
    // Three blocks of four fine columns, 400 wide.
    EXPECT_FLOAT_EQ(GetTerrainColumnBlockCentre(0), 2200.0f);
    EXPECT_FLOAT_EQ(GetTerrainColumnBlockCentre(2), 3000.0f);
    EXPECT_EQ(GetTerrainColumnBlockCentre(-1), 0.0f);
    EXPECT_EQ(GetTerrainColumnBlockCentre(3), 0.0f);
    GetStageDesc().blockCellsZ = 0;
    EXPECT_EQ(GetTerrainColumnBlockCentre(0), 0.0f);
}

TEST_F(TerrainGridTest, AGridWithoutBytesHasNoHeights) {
    const struct {
        std::uint32_t rows;
        std::uint32_t columns;
        std::uint8_t* coarse;
    } grids[] = {{8, 12, nullptr}, {3, 12, kCoarse}, {8, 3, kCoarse}};
    for (const auto& g : grids) {
        CStageDesc& desc = GetStageDesc();
        desc.cellsX = g.rows;
        desc.cellsZ = g.columns;
        desc.coarseWater = g.coarse;
        EXPECT_EQ(GetTerrainCoarseCellHeight(0, 1), 0.0f);
        EXPECT_EQ(GetTerrainCellHeight(1000.0f, 2400.0f), 0.0f);
        EXPECT_FALSE(IsTerrainCellRaised(0, 4));
    }
}

}  // namespace
