// Screen projection and terrain picking: the walk over a test grid, the projections of view 0, the
// pointer's rays and the shapes tested against a ray.
#include "render/picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "app/screen_settings.h"
#include "engine/system/matrix.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/support/demo_height_grid.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

S_VECTOR4 Point(float x, float y, float z) { return S_VECTOR4{x, y, z, 1.0f}; }
S_VECTOR4 Direction(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return S_VECTOR4{x / l, y / l, z / l, 0.0f};
}

// View 0 over the screen in effect, looking down on the test grid.
class PickingTest : public ::testing::Test {
protected:
    // A new view 0, whatever an earlier case left in its flags (a reversed depth range).
    void SetUp() override {
        ResetMainView();
        LookAt(Point(2000.0f, 3000.0f, 3500.0f), Point(2000.0f, 0.0f, 1500.0f));
    }
    void TearDown() override { ResetMainView(); }

    static void LookAt(const S_VECTOR4& eye, const S_VECTOR4& target) {
        CView& view = GetMainView();
        const CView::SParams params{40.0f, 64.0f, 80000.0f, 0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                    static_cast<float>(GetScreenHeight())};
        view.Setup(&params);
        view.eye = eye;
        view.target = target;
        view.UpdateMatrices();
    }
};

// A walk over an 8 x 6 grid of 250-unit cells on the plain, with a raised square where a case
// needs terrain that stands up.
TEST_F(PickingTest, TheWalkFindsTheGroundUnderTheRay) {
    struct Case {
        const char* name;
        S_VECTOR4 origin;
        S_VECTOR4 direction;
        bool hits;
        S_VECTOR4 at;
    };
    const Case cases[] = {
        {"straight down into its own cell", Point(625.0f, 500.0f, 875.0f), Direction(0.0f, -1.0f, 0.0f), true,
         Point(625.0f, 0.0f, 875.0f)},
        {"level: never", Point(625.0f, 10.0f, 875.0f), Direction(1.0f, 0.0f, 0.0f), false, {}},
        {"almost level: within the tolerance", Point(625.0f, 10.0f, 875.0f), S_VECTOR4{1.0f, -1e-5f, 0.0f, 0.0f},
         false, {}},
        {"from below the window", Point(625.0f, -1500.0f, 875.0f), Direction(0.0f, -1.0f, 0.0f), false, {}},
        {"entering through x = 0 into column 0", Point(-1000.0f, 1100.0f, 625.0f), Direction(1.0f, -1.0f, 0.0f),
         true, Point(100.0f, 0.0f, 625.0f)},
        {"entering through z = 0 into row 0", Point(625.0f, 1100.0f, -1000.0f), Direction(0.0f, -1.0f, 1.0f), true,
         Point(625.0f, 0.0f, 100.0f)},
        {"along x into the last column of the last row", Point(1500.0f, 1000.0f, 1375.0f),
         Direction(375.0f, -1000.0f, 0.0f), true, Point(1875.0f, 0.0f, 1375.0f)},
        {"along z into the last row", Point(875.0f, 1000.0f, 1000.0f), Direction(0.0f, -1000.0f, 375.0f), true,
         Point(875.0f, 0.0f, 1375.0f)},
        {"diagonally into the far corner cell", Point(1100.0f, 800.0f, 600.0f), Direction(800.0f, -800.0f, 800.0f),
         true, Point(1900.0f, 0.0f, 1400.0f)},
        {"back towards the origin corner", Point(1100.0f, 800.0f, 900.0f), Direction(-1000.0f, -800.0f, -800.0f),
         true, Point(100.0f, 0.0f, 100.0f)},
        {"leaving the grid before it comes down", Point(1000.0f, 100.0f, 700.0f), Direction(1.0f, -0.01f, 0.0f),
         false, {}},
        {"upwards", Point(1000.0f, 100.0f, 700.0f), Direction(0.2f, 1.0f, 0.1f), false, {}},
    };
    TestTerrain terrain(8, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_VECTOR4 hit{-1.0f, -1.0f, -1.0f, -1.0f};
        ASSERT_EQ(PickTerrainAlongPickRay(&hit, false, c.origin, c.direction), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.x, c.at.x, 0.05f);
        EXPECT_NEAR(hit.y, c.at.y, 0.05f);
        EXPECT_NEAR(hit.z, c.at.z, 0.05f);
    }
}

TEST_F(PickingTest, TheWalkMeetsRaisedGroundBeforeThePlainBehindIt) {
    TestTerrain terrain(8, 6);
    // Grid points 4..5 x 0..6 at 10 steps (330 units): a wall across the grid between x 1000 and 1250.
    for (std::uint32_t i = 4; i <= 5; ++i) {
        for (std::uint32_t j = 0; j <= 6; ++j) terrain.Point(i, j).height = 10;
    }
    S_VECTOR4 hit{};
    // Level with 200 units over the plain: the wall's face at x 1000 stops it.
    ASSERT_TRUE(PickTerrainAlongPickRay(&hit, false, Point(100.0f, 300.0f, 625.0f), Direction(1.0f, -0.05f, 0.0f)));
    EXPECT_GT(hit.x, 750.0f);
    EXPECT_LT(hit.x, 1000.0f);
    EXPECT_NEAR(hit.y, 300.0f - (hit.x - 100.0f) * 0.05f, 0.05f);
    // The ground heights of the battle read the same terrain here.
    S_VECTOR4 ground{};
    ASSERT_TRUE(PickTerrainAlongPickRay(&ground, true, Point(100.0f, 300.0f, 625.0f), Direction(1.0f, -0.05f, 0.0f)));
    EXPECT_NEAR(ground.x, hit.x, 0.05f);
}

// Over uneven ground the walk with the ground's heights meets the terrain where the walk with the
// grid's own heights does, whichever way the ray runs across the cells (each step shares corners
// with the cell before it: along a row, along a column or across a corner).
TEST_F(PickingTest, TheGroundWalkMeetsUnevenTerrainWhereTheGridWalkDoesInEveryDirection) {
    TestTerrain terrain(16, 16);
    for (std::uint32_t i = 0; i <= 16; ++i) {
        for (std::uint32_t j = 0; j <= 16; ++j) terrain.Point(i, j).height = static_cast<std::uint8_t>((i * 7 + j * 13) % 9);
    }
    const float directions[][2] = {{1.0f, 0.0f},  {-1.0f, 0.0f}, {0.0f, 1.0f},  {0.0f, -1.0f}, {1.0f, 1.0f},
                                   {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 0.35f}, {-0.35f, -1.0f}};
    int hits = 0;
    for (const auto& d : directions) {
        for (const float slope : {0.1f, 0.25f, 0.6f}) {
            SCOPED_TRACE(::testing::Message() << "direction " << d[0] << ", " << d[1] << " slope " << slope);
            const S_VECTOR4 origin = Point(2030.0f - 900.0f * d[0], 500.0f, 1970.0f - 900.0f * d[1]);
            const S_VECTOR4 direction = Direction(d[0], -slope * std::hypot(d[0], d[1]), d[1]);
            S_VECTOR4 grid{};
            S_VECTOR4 ground{};
            const bool onGrid = PickTerrainAlongPickRay(&grid, false, origin, direction);
            ASSERT_EQ(PickTerrainAlongPickRay(&ground, true, origin, direction), onGrid);
            if (!onGrid) continue;
            ++hits;
            EXPECT_NEAR(ground.x, grid.x, 0.05f);
            EXPECT_NEAR(ground.y, grid.y, 0.05f);
            EXPECT_NEAR(ground.z, grid.z, 0.05f);
        }
    }
    EXPECT_GT(hits, 20);
}

// A long grid: 1100 x 4 cells. The walk's 1024 cells reach from its start cell; a start above
// 10000 moves down the ray first.
TEST_F(PickingTest, TheWalkEndsAfter1024CellsCountedFromWhereTheRayIsBelow10000) {
    struct Case {
        const char* name;
        float originY;
        float hitCell;
        bool hits;
    };
    const Case cases[] = {
        {"from 9000 to cell 1000", 9000.0f, 1000.5f, true},
        {"from 9000 to cell 1090: too far", 9000.0f, 1090.5f, false},
        {"from far above to cell 1090: starts at y 10000", 1.0e7f, 1090.5f, true},
    };
    TestTerrain terrain(1100, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float hitX = c.hitCell * 250.0f;
        const S_VECTOR4 origin = Point(100.0f, c.originY, 500.0f);
        const S_VECTOR4 direction = Direction(hitX - 100.0f, -c.originY, 0.0f);
        S_VECTOR4 hit{};
        ASSERT_EQ(PickTerrainAlongPickRay(&hit, false, origin, direction), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.x, hitX, hitX * 1e-4f);
        }
    }
}

// The longest walk a map ray can take: corner to corner across the land map's grid, along its
// diagonal through the grid points, down to the far corner cell.
TEST_F(PickingTest, TheWorstDiagonalReachesTheFarCornerCellWithinItsCells) {
    TestTerrain terrain(400, 400);
    const S_VECTOR4 origin = Point(0.0f, 5000.0f, 0.0f);
    const float far = 399.5f * 250.0f;
    S_VECTOR4 hit{};
    ASSERT_TRUE(PickTerrainAlongPickRay(&hit, false, origin, Direction(far, -5000.0f, far)));
    EXPECT_NEAR(hit.x, far, 1.0f);
    EXPECT_NEAR(hit.z, far, 1.0f);
    // Off the diagonal by a hair, the same.
    ASSERT_TRUE(PickTerrainAlongPickRay(&hit, false, Point(0.01f, 5000.0f, 0.0f), Direction(far, -5000.0f, far)));
    EXPECT_NEAR(hit.x, far, 1.0f);
}

TEST_F(PickingTest, GridVerticesAndCellsFollowTheGridAndItsHeightScale) {
    TestTerrain terrain(8, 6);
    terrain.Point(8, 6).height = 3;
    terrain.Point(2, 5).height = 1;
    const S_VECTOR4 corner = GetGridVertex(8, 6);
    EXPECT_FLOAT_EQ(corner.x, 2000.0f);
    EXPECT_FLOAT_EQ(corner.y, 3.0f * 33.0f);
    EXPECT_FLOAT_EQ(corner.z, 1500.0f);
    EXPECT_FLOAT_EQ(GetGridVertex(2, 5).y, 33.0f);
    for (const auto& [ix, iz] : {std::pair{9, 0}, std::pair{0, 7}, std::pair{-1, 0}}) {
        const S_VECTOR4 v = GetGridVertex(ix, iz);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    struct Case {
        float x, z;
        int ix, iz;
    };
    for (const Case& c : {Case{260.0f, 499.0f, 1, 1}, Case{-300.0f, 100.0f, 0, 0}, Case{2000.0f, 1500.0f, 8, 6},
                          Case{99999.0f, -1.0f, 8, 0}}) {
        const SGridCellIndex cell = GetGridCell(c.x, c.z);
        EXPECT_EQ(cell.ix, c.ix) << c.x;
        EXPECT_EQ(cell.iz, c.iz) << c.z;
    }
}

TEST_F(PickingTest, ProjectionKeepsTheRectangleAndTheDepthRangeWithTheirEdges) {
    struct Case {
        const char* name;
        S_VECTOR4 point;
        bool inside;
    };
    const SScreenRect rect{0.0f, 100.0f, 0.0f, 50.0f};
    const Case cases[] = {
        {"the middle", Point(50.0f, 25.0f, 0.5f), true},
        {"the top left corner at depth 0", Point(0.0f, 0.0f, 0.0f), true},
        {"the bottom right corner at depth 1", Point(100.0f, 50.0f, 1.0f), true},
        {"right of it", Point(100.01f, 25.0f, 0.5f), false},
        {"below it", Point(50.0f, 50.01f, 0.5f), false},
        {"in front of depth 0", Point(50.0f, 25.0f, -0.001f), false},
        {"beyond depth 1", Point(50.0f, 25.0f, 1.001f), false},
    };
    for (const Case& c : cases) {
        S_VECTOR4 q{};
        EXPECT_EQ(ProjectToScreen(vhgl::MatrixIdentity(), c.point, rect, q), c.inside) << c.name;
    }
    // Through the view: the target lands in the middle of the screen; a point behind the eye does
    // not land at all.
    const CView& view = GetMainView();
    const SScreenRect screen{0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
    S_VECTOR4 q{};
    ASSERT_TRUE(ProjectToScreen(view.worldToPixel, view.target, screen, q));
    EXPECT_NEAR(q.x, screen.maxX / 2.0f, 0.5f);
    EXPECT_NEAR(q.y, screen.maxY / 2.0f, 0.5f);
    EXPECT_EQ(q.w, 1.0f);
    const S_VECTOR4 behind{2.0f * view.eye.x - view.target.x, 2.0f * view.eye.y - view.target.y,
                           2.0f * view.eye.z - view.target.z, 1.0f};
    EXPECT_FALSE(ProjectToScreen(view.worldToPixel, behind, screen, q));
}

TEST_F(PickingTest, DeviceCoordinatesCountFromTheCentrePixel) {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    S_VECTOR4 q{};
    PixelToNdc(q, static_cast<float>(w / 2), static_cast<float>(h - h / 2));
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    PixelToNdc(q, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(q.x, -1.0f);
    EXPECT_FLOAT_EQ(q.y, 2.0f * static_cast<float>(h - h / 2) / static_cast<float>(h));

    // A visible point gives the device coordinates of its pixel; one behind the eye leaves the
    // output as it was.
    const CView& view = GetMainView();
    S_VECTOR4 out{7.0f, 7.0f, 7.0f, 7.0f};
    ProjectToNdcIfVisible(out, view.target);
    EXPECT_NEAR(out.x, 0.0f, 2.0f / static_cast<float>(w));
    EXPECT_NEAR(out.y, 0.0f, 2.0f / static_cast<float>(h));
    out = S_VECTOR4{7.0f, 7.0f, 7.0f, 7.0f};
    ProjectToNdcIfVisible(out, Point(view.eye.x, view.eye.y + 10.0f, view.eye.z + 10.0f));
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_EQ(out.w, 7.0f);
}

TEST_F(PickingTest, ThePointerRayMeetsALevelPlaneAtExactlyItsHeight) {
    for (const float height : {0.0f, 123.456f, -77.7f, 2999.0f}) {
        S_VECTOR4 q{};
        ASSERT_TRUE(PointerRayAtHeight(q, height));
        EXPECT_EQ(q.y, height);
        EXPECT_EQ(q.w, 1.0f);
    }
    // A level line of sight through the pointer's row (the pointer is at (-1, -1) without a mouse
    // state: the top left, above the horizon of a level view) still meets no plane when level.
    LookAt(Point(0.0f, 100.0f, 1000.0f), Point(0.0f, 100.0f, 0.0f));
    S_VECTOR4 origin{};
    S_VECTOR4 direction{};
    GetPointerRay(origin, direction);
    EXPECT_NEAR(std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z), 1.0f,
                1e-5f);
    EXPECT_EQ(direction.w, 0.0f);
    EXPECT_GT(direction.y, 0.0f) << "the top row looks up";
    EXPECT_LT(direction.x, 0.0f) << "the left column looks left";
}

TEST_F(PickingTest, APixelsTerrainPointProjectsBackOntoThatPixel) {
    TestTerrain terrain(16, 12);
    terrain.Point(6, 5).height = 20;
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const SScreenRect screen{0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h)};
    for (const auto& [px, py] : {std::pair{w / 2, h - h / 2}, std::pair{w / 4, h / 2}, std::pair{w / 2, 3 * h / 4}}) {
        S_VECTOR4 hit{};
        ASSERT_TRUE(PickTerrainAtPixel(&hit, false, static_cast<float>(px), static_cast<float>(py))) << px << " " << py;
        S_VECTOR4 q{};
        ASSERT_TRUE(ProjectToScreen(GetMainView().worldToPixel, hit, screen, q));
        EXPECT_NEAR(q.x, static_cast<float>(px), 1.0f);
        EXPECT_NEAR(q.y, static_cast<float>(py), 1.0f);
    }
}

TEST_F(PickingTest, AnUprightCylinderAgainstARay) {
    const S_VECTOR4 base = Point(100.0f, 50.0f, 100.0f);
    struct Case {
        const char* name;
        S_VECTOR4 origin;
        S_VECTOR4 direction;
        bool hits;
        float distance;  // -1: not written
    };
    const Case cases[] = {
        {"level, above its top", Point(0.0f, 200.0f, 100.0f), Direction(1.0f, 0.0f, 0.0f), false, -1.0f},
        {"level, below its foot", Point(0.0f, 40.0f, 100.0f), Direction(1.0f, 0.0f, 0.0f), false, -1.0f},
        {"level through its axis", Point(0.0f, 60.0f, 100.0f), Direction(1.0f, 0.0f, 0.0f), true, 0.0f},
        {"level, passing 5 off its axis", Point(0.0f, 60.0f, 105.0f), Direction(1.0f, 0.0f, 0.0f), false, 5.0f},
        {"falling through it", Point(0.0f, 150.0f, 102.0f), Direction(1.0f, -1.0f, 0.0f), true, 2.0f},
        {"straight down on its axis", Point(101.0f, 500.0f, 100.0f), Direction(0.0f, -1.0f, 0.0f), true, 1.0f},
        {"falling, passing its foot by", Point(300.0f, 400.0f, 100.0f), Direction(-1.0f, -1.0f, 0.0f), false, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        EXPECT_EQ(RayHitsUprightCylinder(&distance, 3.0f, 100.0f, c.origin, c.direction, base), c.hits);
        EXPECT_NEAR(distance, c.distance, 1e-3f);
    }
}

TEST_F(PickingTest, TrianglesAreHitOnlyFromTheirFrontInside) {
    const S_VECTOR4 a = Point(0.0f, 0.0f, 0.0f);
    const S_VECTOR4 b = Point(0.0f, 0.0f, 100.0f);
    const S_VECTOR4 c = Point(100.0f, 0.0f, 0.0f);
    S_VECTOR4 hit{};
    float distance = 0.0f;
    ASSERT_TRUE(RayTriangleHit(hit, &distance, Point(20.0f, 50.0f, 20.0f), Direction(0.0f, -1.0f, 0.0f), a, b, c));
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_FLOAT_EQ(distance, 50.0f);
    EXPECT_FALSE(RayTriangleHit(hit, &distance, Point(20.0f, -50.0f, 20.0f), Direction(0.0f, 1.0f, 0.0f), a, b, c))
        << "from below";
    EXPECT_FALSE(RayTriangleHit(hit, &distance, Point(20.0f, -50.0f, 20.0f), Direction(0.0f, -1.0f, 0.0f), a, b, c))
        << "behind the start";
    EXPECT_FALSE(RayTriangleHit(hit, &distance, Point(80.0f, 50.0f, 80.0f), Direction(0.0f, -1.0f, 0.0f), a, b, c))
        << "outside";
    EXPECT_TRUE(PointInTriangle(Point(10.0f, 0.0f, 10.0f), a, b, c));
    EXPECT_TRUE(PointInTriangle(Point(10.0f, 0.0f, 10.0f), c, b, a)) << "either winding";
    EXPECT_FALSE(PointInTriangle(Point(60.0f, 0.0f, 60.0f), a, b, c));
    // The edges and corners belong to the triangle (two triangles sharing an edge leave no gap);
    // the line of an edge beyond it does not.
    EXPECT_TRUE(PointInTriangle(Point(50.0f, 0.0f, 50.0f), a, b, c)) << "on the long edge";
    EXPECT_TRUE(PointInTriangle(Point(0.0f, 0.0f, 40.0f), a, b, c)) << "on a short edge";
    EXPECT_TRUE(PointInTriangle(b, a, b, c)) << "a corner";
    EXPECT_FALSE(PointInTriangle(Point(0.0f, 0.0f, 140.0f), a, b, c)) << "on an edge's line beyond it";
}

// A near-level ray along a cell's diagonal meets the cell's plane tens of millions of units away,
// almost on the diagonal's line: the cross products there are rounding noise and may agree.
TEST_F(PickingTest, APointFarAlongAnEdgesLineIsNeverInside) {
    const S_VECTOR4 a = Point(2750.0f, 462.0f, 1750.0f);
    const S_VECTOR4 b = Point(2750.0f, 462.0f, 2000.0f);
    const S_VECTOR4 c = Point(3000.0f, 462.0f, 1750.0f);
    const S_VECTOR4 far = Point(-0x1.1c0126p+25f, 0x1.cdffep+8f, 0x1.17bbd8p+25f);
    EXPECT_FALSE(PointInTriangle(far, c, b, a));
    EXPECT_FALSE(PointInTriangle(far, a, b, c));
    S_VECTOR4 hit{};
    const S_VECTOR4 origin = Point(0x1.6e3a5ap+11f, 0x1.06f6fap+13f, 0x1.e8f1dcp+10f);
    const S_VECTOR4 along{-1.0f, -0x1.c001cp-13f, 0x1.f83bf8p-1f, 0.0f};
    EXPECT_FALSE(RayTriangleHit(hit, nullptr, origin, along, a, b, c));
    // The triangle's own corners and edges still belong to it.
    EXPECT_TRUE(PointInTriangle(Point(2875.0f, 462.0f, 1875.0f), c, b, a)) << "the diagonal's middle";
    EXPECT_TRUE(PointInTriangle(c, c, b, a)) << "a corner";
}

// The demo's height grid through the real reader: the plain at 0, the hill's top in the west, the
// ridge in the east; a level ray over the plain stops on the hill's flank.
TEST_F(PickingTest, TheDemoHeightGridIsAPlainWithAHillAndARidge) {
    DemoHeightGrid grid;
    ASSERT_TRUE(grid.Loaded()) << grid.Error();
    EXPECT_EQ(grid.Height(1, 1), 0);
    EXPECT_EQ(grid.Height(23, 15), 0);
    EXPECT_GE(grid.Height(7, 8), 20) << "the hill's top";
    EXPECT_GE(grid.Height(18, 8), 10) << "the ridge";
    struct Case {
        const char* name;
        float x, z;
        float y;
    };
    for (const Case& c : {Case{"the plain", 300.0f, 300.0f, 0.0f},
                          Case{"the hill's top", 1750.0f, 2000.0f, static_cast<float>(grid.Height(7, 8)) * 33.0f},
                          Case{"the plain between them", 3000.0f, 500.0f, 0.0f}}) {
        S_VECTOR4 hit{};
        ASSERT_TRUE(PickTerrainAlongPickRay(&hit, false, Point(c.x, 5000.0f, c.z), Direction(0.0f, -1.0f, 0.0f)))
            << c.name;
        EXPECT_NEAR(hit.y, c.y, 0.5f) << c.name;
    }
    S_VECTOR4 hit{};
    ASSERT_TRUE(PickTerrainAlongPickRay(&hit, false, Point(10.0f, 200.0f, 2000.0f), Direction(1.0f, -0.001f, 0.0f)));
    EXPECT_GT(hit.x, 500.0f);
    EXPECT_LT(hit.x, 1750.0f);
}

}  // namespace
}  // namespace zorel::test
