// The terrain grid's geometry: heights under a world point, block kinds and bounds, normals and
// the ray test against a cell.
#include "stage/terrain/stage_desc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "app/game_heap.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

constexpr float kStep = 33.0f;  // one height step at the land map's scale

// The game heap gives the block records.
class TerrainGeometryTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 1 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
    }
    void TearDown() override {
        terrain_.reset();
        GetGameHeap().Detach();
        std::free(region_);
    }
    TestTerrain& Make(std::uint32_t cellsX, std::uint32_t cellsZ, std::uint8_t height = 0, bool battle = false) {
        terrain_.reset();
        terrain_ = std::make_unique<TestTerrain>(cellsX, cellsZ, height, battle);
        return *terrain_;
    }

    void* region_ = nullptr;
    std::unique_ptr<TestTerrain> terrain_;
};

TEST_F(TerrainGeometryTest, HeightsComeFromTheTriangleOfTheCellThatHoldsThePoint) {
    // Cell (1, 1), from x 250 and z 250: P0 at 4 steps, P1 and P2 at 2, P3 at 0.
    TestTerrain& t = Make(4, 4, 1);
    t.Point(1, 1).height = 4;
    t.Point(2, 1).height = 2;
    t.Point(1, 2).height = 2;
    t.Point(2, 2).height = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float x;
        float z;
        float height;
    } cases[] = {
        {"on P0", 250.0f, 250.0f, 4 * kStep},
        {"by P3", 499.999f, 499.999f, 0.0f},
        // x on the cell's first edge: (P0, P1, P2), which runs from P0 to P2 along z there.
        {"on the first edge", 250.0f, 350.0f, (4 - 2 * 0.4f) * kStep},
        // The diagonal from P1 to P2 (dz / dx = -1), shared by both triangles.
        {"on the diagonal", 375.0f, 375.0f, 2 * kStep},
        {"beside the diagonal towards P0", 370.0f, 370.0f, (4 - 2 * 240.0f / 250.0f) * kStep},
        {"beside the diagonal towards P3", 380.0f, 380.0f, 2 * (500.0f - 380.0f) * 2.0f / 250.0f * kStep},
        {"a flat cell", 900.0f, 100.0f, kStep},
        {"x at the grid's extent", 1000.0f, 100.0f, 0.0f},
        {"z at the grid's extent", 100.0f, 1000.0f, 0.0f},
        {"x below 0", -0.01f, 100.0f, 0.0f},
        {"z below 0", 100.0f, -0.01f, 0.0f},
        {"not a number", nan, 100.0f, 0.0f},
        {"far out", 3.0e38f, -3.0e38f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(GetTerrainHeightAt(c.x, c.z), c.height, 1e-3f) << c.name;
}

TEST_F(TerrainGeometryTest, TheHeightScaleOfTheGridsKind) {
    for (const bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "a battle stage" : "the land map");
        Make(4, 4, 10, battle);
        EXPECT_FLOAT_EQ(GetTerrainHeightAt(300.0f, 300.0f), battle ? 500.0f : 330.0f);
        EXPECT_FLOAT_EQ(TerrainHeightStep(), battle ? 50.0f : 33.0f);
    }
}

TEST_F(TerrainGeometryTest, BlockKindsFollowTheWaterOverThem) {
    constexpr float kWater = (3 + 0.075f) * kStep;
    const struct {
        const char* name;
        std::uint8_t alpha;    // every grid point's, or 255 but one point 0 when mixed
        bool mixedAlpha;
        std::uint8_t coarse;   // every coarse byte's
        bool secondLevel;      // one coarse byte 4 instead
        std::uint8_t kind;
        float level;
    } cases[] = {
        {"dry", 0, false, 0, false, 4, 0.0f},
        {"under water at one level", 255, false, 3, false, 3, kWater},
        {"covered without coarse water", 255, false, 0, false, 2, 0.0f},
        // The row that meets the other level ends there: the level stays the first one.
        {"covered at two levels", 255, false, 3, true, 1, kWater},
        {"partly covered with coarse water", 255, true, 3, false, 1, kWater},
        {"partly covered, no coarse water", 255, true, 0, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two blocks along x.
        TestTerrain& t = Make(64, 32, 2);
        for (std::uint32_t i = 0; i <= 32; ++i) {
            for (std::uint32_t j = 0; j <= 32; ++j) t.Point(i, j).waterAlpha = c.alpha;
        }
        if (c.mixedAlpha) t.Point(17, 5).waterAlpha = 0;
        for (std::uint32_t q = 0; q < 64; ++q) t.Coarse(q / 8, q % 8) = c.coarse;
        if (c.secondLevel) t.Coarse(7, 7) = 4;
        t.Point(3, 3).height = 9;
        t.Desc().ClassifyBlocks();
        const CBlockInfo* block = t.Desc().Block(0, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->kind, c.kind);
        EXPECT_NEAR(block->waterLevel, c.level, 1e-3f);
        EXPECT_FLOAT_EQ(block->minHeight, 2 * kStep);
        EXPECT_NEAR(block->maxHeight, std::max(9 * kStep, c.level), 1e-3f);
        EXPECT_EQ(t.Desc().Block(2, 0), nullptr);
    }
}

TEST_F(TerrainGeometryTest, BlockBoundsSpanTheBlockFromItsLowestToItsHighestPoint) {
    TestTerrain& t = Make(64, 64, 1);
    t.Point(40, 40).height = 5;
    t.Desc().ClassifyBlocks();
    vhgl::S_VECTOR4 box[8];
    t.Desc().GetBlockBounds(1, 1, box);
    EXPECT_FLOAT_EQ(box[0].x, 8000.0f);
    EXPECT_FLOAT_EQ(box[0].z, 8000.0f);
    EXPECT_FLOAT_EQ(box[3].x, 16000.0f);
    EXPECT_FLOAT_EQ(box[3].z, 16000.0f);
    EXPECT_FLOAT_EQ(box[1].x, 16000.0f);
    EXPECT_FLOAT_EQ(box[1].z, 8000.0f);
    EXPECT_FLOAT_EQ(box[0].y, kStep);
    EXPECT_FLOAT_EQ(box[7].y, 5 * kStep);
    EXPECT_FLOAT_EQ(box[7].x, 16000.0f);
    // Block 2 along x lies outside: its far side is 0.
    t.Desc().GetBlockBounds(2, 0, box);
    EXPECT_FLOAT_EQ(box[0].x, 16000.0f);
    EXPECT_FLOAT_EQ(box[1].x, 0.0f);
    EXPECT_FLOAT_EQ(box[4].y, 0.0f);
}

// The stored normal and axis of a point, decoded.
vhgl::S_VECTOR3 Decoded(const std::uint8_t bytes[3]) {
    const auto d = [](std::uint8_t b) { return static_cast<float>(b) * 2.0f / 255.0f - 1.0f; };
    return {d(bytes[0]), d(bytes[1]), d(bytes[2])};
}

TEST_F(TerrainGeometryTest, NormalsOfInnerPointsFollowTheSlope) {
    // Rising by a step a cell along x.
    TestTerrain& t = Make(6, 6);
    for (std::uint32_t i = 0; i <= 6; ++i) {
        for (std::uint32_t j = 0; j <= 6; ++j) t.Point(i, j).height = static_cast<std::uint8_t>(i);
    }
    t.Desc().UpdateNormals(0, 0, 100, 100);
    const float length = std::sqrt(kStep * kStep + 250.0f * 250.0f);
    const vhgl::S_VECTOR3 slope{-kStep / length, 250.0f / length, 0.0f};
    for (std::uint32_t i = 0; i <= 6; ++i) {
        for (std::uint32_t j = 0; j <= 6; ++j) {
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            const CGrid& p = t.Point(i, j);
            // Points 1-4 inside; the last inner row and column are left as well.
            if (i < 1 || i > 4 || j < 1 || j > 4) {
                EXPECT_EQ(p.normal[1], 0);
                continue;
            }
            const vhgl::S_VECTOR3 n = Decoded(p.normal);
            EXPECT_NEAR(n.x, slope.x, 0.01f);
            EXPECT_NEAR(n.y, slope.y, 0.01f);
            EXPECT_NEAR(n.z, slope.z, 0.01f);
            // The axis is the normal turned a quarter turn back about x.
            const vhgl::S_VECTOR3 a = Decoded(p.axis);
            EXPECT_NEAR(a.x, n.x, 0.01f);
            EXPECT_NEAR(a.y, n.z, 0.01f);
            EXPECT_NEAR(a.z, -n.y, 0.01f);
        }
    }
    // A flat point gets the flat encodings.
    TestTerrain& flat = Make(4, 4, 3);
    flat.Desc().UpdateNormals(2, 2, 3, 3);
    const CGrid& p = flat.Point(2, 2);
    EXPECT_EQ((std::array<int, 6>{p.normal[0], p.normal[1], p.normal[2], p.axis[0], p.axis[1], p.axis[2]}),
              (std::array<int, 6>{127, 255, 127, 127, 127, 0}));
    EXPECT_EQ(flat.Point(1, 2).normal[1], 0) << "outside the rectangle";
}

TEST_F(TerrainGeometryTest, ARayMeetsACellFromAboveOnly) {
    // Cell (1, 1) at two steps with its first point at three; cell (4, 1) under water.
    TestTerrain& t = Make(8, 8, 2);
    t.Point(1, 1).height = 3;
    t.Coarse(1, 0) = 5;  // cells 4-7 along x, 0-3 along z
    constexpr float kWater = (5 + 0.075f) * kStep;
    const struct {
        const char* name;
        vhgl::S_VECTOR4 start;
        vhgl::S_VECTOR4 end;
        std::int32_t i;
        std::int32_t j;
        bool hit;
        float y;
    } cases[] = {
        {"straight down", {400, 1000, 400, 1}, {400, -1000, 400, 1}, 1, 1, true, 2 * kStep},
        {"slanting down", {300, 200, 300, 1}, {500, 0, 500, 1}, 1, 1, true, 0.0f},
        {"straight up from below", {400, -1000, 400, 1}, {400, 1000, 400, 1}, 1, 1, false, 0.0f},
        {"up from below 0, wholly beneath", {400, -200, 400, 1}, {400, -100, 400, 1}, 1, 1, false, 0.0f},
        // Below the cell the corners flatten onto a slope between the segment's ends, and the
        // hit reports the height of the cell's first point.
        {"down, wholly beneath", {300, 40, 300, 1}, {300, 10, 300, 1}, 1, 1, true, 3 * kStep},
        {"passing over", {300, 5000, 300, 1}, {400, 4000, 400, 1}, 1, 1, false, 0.0f},
        {"horizontal", {300, 66, 300, 1}, {400, 66, 300, 1}, 1, 1, false, 0.0f},
        {"the water's surface", {1100, 1000, 300, 1}, {1100, -1000, 300, 1}, 4, 1, true, kWater},
        {"a cell before the grid", {-100, 1000, 100, 1}, {-100, -1000, 100, 1}, -1, 0, false, 0.0f},
        {"a cell past the grid", {2100, 1000, 100, 1}, {2100, -1000, 100, 1}, 8, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vhgl::S_VECTOR4 out{-1, -1, -1, -1};
        ASSERT_EQ(t.Desc().IntersectCell(&out, c.start, c.end, c.i, c.j), c.hit);
        if (!c.hit) continue;
        if (c.y != 0.0f) {
            EXPECT_NEAR(out.y, c.y, 1e-3f);
        }
        EXPECT_FLOAT_EQ(out.w, 1.0f);
    }
    // The slanting ray meets the surface where its height has come down to it.
    vhgl::S_VECTOR4 out{};
    ASSERT_TRUE(t.Desc().IntersectCell(&out, {300, 200, 300, 1}, {500, 0, 500, 1}, 1, 1));
    EXPECT_NEAR(out.y, GetTerrainHeightAt(out.x, out.z), 1e-2f);
    EXPECT_NEAR(out.y, 200.0f - (out.x - 300.0f), 1e-2f);
}

TEST(TerrainTriangleTest, TheTriangleTestGivesThePointAndItsDistance) {
    const vhgl::S_VECTOR4 a{0, 0, 0, 1};
    const vhgl::S_VECTOR4 b{250, 0, 0, 1};
    const vhgl::S_VECTOR4 c{0, 0, 250, 1};
    vhgl::S_VECTOR4 out{};
    float distance = 0.0f;
    ASSERT_TRUE(IntersectTerrainTriangle(&out, &distance, {50, 100, 50, 7}, {0, -2, 0, 0}, a, b, c));
    EXPECT_FLOAT_EQ(out.x, 50.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    EXPECT_FLOAT_EQ(out.w, 7.0f);
    EXPECT_FLOAT_EQ(distance, 100.0f);
    EXPECT_FALSE(IntersectTerrainTriangle(&out, &distance, {50, -100, 50, 1}, {0, -1, 0, 0}, a, b, c)) << "behind";
    EXPECT_FALSE(IntersectTerrainTriangle(&out, &distance, {200, 100, 200, 1}, {0, -1, 0, 0}, a, b, c)) << "beside";
}

}  // namespace
}  // namespace zorel::test
