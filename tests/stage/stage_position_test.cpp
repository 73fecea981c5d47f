// Positions on the map stage over a battle-sized grid the test fills in: map points to world
// points on the ground or the water, screen points to device points and rays, boxes against the
// view, picking the ground along a ray, polyline lengths, the seasonal heading, and textures
// loaded at the player's picture quality from memory and from the data archive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "data/environment.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/headless_device.h"
#include "tests/support/test_terrain.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1t_writer.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

// 256 cells along each side. At 250 world units and 512 grid units a cell, the map ends at 64000
// world units or 131072 grid units; the cases meant to fall off the map rely on that.
constexpr std::uint32_t kCells = CStageDesc::kBattleCells;

// A 256 x 256 battle grid of the test's own: flat ground two height steps high, a tower of 100
// steps on the grid points (30..32, 40..42), and a lake (coarse water byte 6) on the 4 x 4 cells
// from (8, 16).
class StageGridTest : public zorel::test::ArchiveFixture {
protected:
    // These are height steps, not world units. At the 50 units a step that the first test asserts,
    // the ground lies at y = 100 and the tower's top at y = 5000.
    static constexpr std::uint8_t kGround = 2;
    static constexpr std::uint8_t kTower = 100;
    static constexpr std::uint8_t kLake = 6;

    void SetUp() override {
        ArchiveFixture::SetUp();
        terrain_ = std::make_unique<zorel::test::TestTerrain>(kCells, kCells, kGround, true);
        // Heights belong to grid points, not to cells. Three by three raised points give a flat
        // top over only two by two cells, world x 7500 to 8000 and z 10000 to 10500, and the cells
        // around it become slopes down to the ground.
        for (std::uint32_t i = 30; i <= 32; ++i) {
            for (std::uint32_t j = 40; j <= 42; ++j) terrain_->Point(i, j).height = kTower;
        }
        // One coarse entry covers 4 x 4 cells, hence the divisions: entry (2, 4) is the lake over
        // cells 8..11 by 16..19, world x 2000 to 3000 and z 4000 to 5000.
        terrain_->Coarse(8 / 4, 16 / 4) = kLake;
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, so the terrain goes while everything the base
        // fixture set up is still there.
        terrain_.reset();
        ArchiveFixture::TearDown();
    }

    // Asks the engine for the step instead of repeating 50 here, so the expected heights follow
    // the stage's own scale. Only the first test ties it to a number.
    [[nodiscard]] static float Step() { return TerrainHeightStep(); }

    std::unique_ptr<zorel::test::TestTerrain> terrain_;
};

TEST_F(StageGridTest, GridPointsLieOnTheGroundOrOnTheWater) {
    ASSERT_FLOAT_EQ(Step(), 50.0f) << "a battle stage";
    S_VECTOR4 out{};
    // The point is in grid units of 512 a cell, the result in world units of 250 a cell: 2048 /
    // 512 = 4 cells gives x = 1000, and 4096 / 512 = 8 cells gives z = 2000.
    GridToWorldPosition(&out, SGridPoint{2048, 4096});
    EXPECT_FLOAT_EQ(out.x, 1000.0f);
    EXPECT_FLOAT_EQ(out.z, 2000.0f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    EXPECT_FLOAT_EQ(out.y, kGround * Step()) << "dry ground";

    // Cell (9, 17) lies in the lake: the water stands above the ground.
    GridToWorldPosition(&out, SGridPoint{9 * 512 + 256, 17 * 512 + 256});
    // The extra 256 grid units are half a cell, so the point is the cell's centre: 9.5 cells are
    // 2375 units along x. A centre keeps the lookup away from the cell's edges.
    EXPECT_FLOAT_EQ(out.x, 9 * 250.0f + 125.0f);
    EXPECT_GT(out.y, kGround * Step());
    EXPECT_FLOAT_EQ(out.y, GetTerrainCellHeight(out.x, out.z));

    // Outside the grid: what the two height queries give there.
    GridToWorldPosition(&out, SGridPoint{-512, 300 * 512});
    // The point is at x = -250 and z = 75000, outside on both axes. The expected height is built
    // from the two queries rather than a constant, so this pins only the rule that the higher of
    // ground and water wins, off the map too.
    EXPECT_FLOAT_EQ(out.y, std::max(GetTerrainHeightAt(out.x, out.z), GetTerrainCellHeight(out.x, out.z)));
}

TEST_F(StageGridTest, ACellsWorldPointIsItsFirstCornerOnTheGround) {
    S_VECTOR4 out{};
    // The argument order is the reverse of GridToWorldPosition: the cell comes first and the
    // result second. Cell (31, 41) starts at the middle point of the tower, so its first corner
    // stands at 100 * 50 = 5000.
    CellToWorldPosition(SCellPoint{31, 41}, &out);
    EXPECT_FLOAT_EQ(out.x, 31 * 250.0f);
    EXPECT_FLOAT_EQ(out.z, 41 * 250.0f);
    EXPECT_FLOAT_EQ(out.y, kTower * Step());
    EXPECT_FLOAT_EQ(out.w, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Picking

struct RayCase {
    // Names the case in the failure trace, since the cases share one loop.
    const char* what;
    S_VECTOR4 origin;
    S_VECTOR4 direction;  // normalised in the test
    // When false, the test doesn't look at the position, so the three numbers after it are only
    // fillers.
    bool hits;
    float x;  // where, when it hits (within a unit)
    float z;
    float y;
};

// The vertical rays at (2625, 5125) come down in cell (10, 20), one row past the lake, so the
// expected height is dry ground and not water. The one at (7800, 10200) meets cell (31, 40), whose
// four corners are all tower points, so the surface there is level at 5000.
TEST_F(StageGridTest, RaysPickTheGroundWhereTheyMeetIt) {
    const float ground = kGround * Step();
    const float tower = kTower * Step();
    // The slanted directions are written as the whole way from origin to hit, which makes the
    // result easy to check: from (1000, 2100, 1000), going (2100, -2000, 1100) ends at (3100, 100,
    // 2100), just on the ground. The last ray runs level at y = 500, above the flat ground, until
    // it passes the map's end at x = 64000.
    const RayCase cases[] = {
        {"from below the ground level never picks", {2625, -1, 5125, 1}, {0, 1, 0, 0}, false, 0, 0, 0},
        {"from below, downwards, never picks", {2625, -1, 5125, 1}, {0, -1, 0, 0}, false, 0, 0, 0},
        {"vertical: its own cell", {2625, 3000, 5125, 1}, {0, -1, 0, 0}, true, 2625, 5125, ground},
        {"vertical onto the tower", {7800, 9000, 10200, 1}, {0, -1, 0, 0}, true, 7800, 10200, tower},
        {"vertical from above the highest ground", {2625, 40000, 5125, 1}, {0, -1, 0, 0}, true, 2625, 5125, ground},
        {"vertical upwards", {2625, 3000, 5125, 1}, {0, 1, 0, 0}, false, 0, 0, 0},
        {"vertical beside the grid", {70000, 3000, 5125, 1}, {0, -1, 0, 0}, false, 0, 0, 0},
        // Down 2000 while going 2100 along x and 1100 along z: cell (12, 8).
        {"slanted from above", {1000, 2000 + ground, 1000, 1}, {2100, -2000, 1100, 0}, true, 3100, 2100, ground},
        {"slanted from high above", {1000, 20000 + ground, 1000, 1}, {2100, -20000, 1100, 0}, true, 3100, 2100,
         ground},
        {"slanted upwards", {1000, 2000, 1000, 1}, {2100, 500, 1100, 0}, false, 0, 0, 0},
        {"slanted off the grid", {63000, 500, 1000, 1}, {1, 0, 0, 0}, false, 0, 0, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        S_VECTOR4 direction{};
        // The table's vectors give only the direction. Their lengths, which run from 1 to over
        // 20000, are taken out here before the pick sees them.
        vhgl::Vec3Normalize(direction, c.direction);
        direction.w = 0.0f;
        // Starts with a position that no hitting case expects, so a pick that returned true
        // without writing its result would fail the checks below.
        S_VECTOR4 hit{-1, -1, -1, -1};
        ASSERT_EQ(PickTerrainAlongRay(&hit, c.origin, direction), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.x, c.x, 1.0f);
        EXPECT_NEAR(hit.z, c.z, 1.0f);
        EXPECT_NEAR(hit.y, c.y, 1.0f);
    }
}

TEST_F(StageGridTest, ASlantedRayStopsAtTheTowerInItsWay) {
    // Aimed at the ground beyond the tower along z = 10125 (cell row 40).
    const S_VECTOR4 origin{1000, 4000, 10125, 1};
    S_VECTOR4 direction{};
    // Falls from 4000 by 3900 over 12000 units of x, so with nothing in the way it would land at x
    // = 13000, well past the tower's end at 8000. At x = 7250, where the slope begins, the ray is
    // still about 1970 high, and it meets the rising side before x = 7500.
    vhgl::Vec3Normalize(direction, S_VECTOR4{12000, -4000 + kGround * Step(), 0, 0});
    S_VECTOR4 hit{};
    ASSERT_TRUE(PickTerrainAlongRay(&hit, origin, direction));
    // The slope fills cell column 29, from x = 7250 to 7500. The bounds leave room for the slope
    // and the near part of the top, but rule out a hit on the tower's far side or beyond it.
    EXPECT_GE(hit.x, 29 * 250.0f) << "on the tower or its slope";
    EXPECT_LE(hit.x, 31 * 250.0f);
    EXPECT_GT(hit.y, kGround * Step());
    EXPECT_NEAR(hit.z, 10125.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Screen and view

class ScreenTest : public ::testing::Test {
protected:
    // SetScreen writes the program-wide settings, so they are put back after each test; otherwise
    // the next test would inherit this one's screen size.
    void TearDown() override { ResetScreenSettings(); }
    static void SetScreen(int width, int height) {
        GetScreenSettings().width = static_cast<std::uint16_t>(width);
        GetScreenSettings().height = static_cast<std::uint16_t>(height);
    }
};

TEST_F(ScreenTest, PixelsToDevicePoints) {
    struct Case {
        int width;
        int height;
        SScreenPoint pixel;
        float x;
        float y;
    };
    // Device points run from -1 to 1 with y pointing up, while pixel rows count down, so y changes
    // sign. For (960, 180) on 1280 x 720, x is (960 - 640) / 640 = 0.5 and y is (360 - 180) / 360
    // = 0.5. On the odd size the halves are 512 and 360: x comes to 0, but row 360 counted from
    // the bottom is 361, one more than the half, which gives 2 / 721.
    const Case cases[] = {
        {1280, 720, {640, 360}, 0.0f, 0.0f},
        {1280, 720, {0, 0}, -1.0f, 1.0f},
        {1280, 720, {1280, 720}, 1.0f, -1.0f},
        {1280, 720, {960, 180}, 0.5f, 0.5f},
        {1025, 721, {512, 360}, 0.0f, 2.0f / 721.0f},  // odd sizes: the centre pixel is W / 2 rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
        SetScreen(c.width, c.height);
        // Filled with nines so that the checks of z and w prove that both are written and not
        // merely left at zero.
        S_VECTOR4 out{9, 9, 9, 9};
        ScreenToNdc(&out, c.pixel);
        EXPECT_FLOAT_EQ(out.x, c.x);
        EXPECT_FLOAT_EQ(out.y, c.y);
        EXPECT_EQ(out.z, 0.0f);
        EXPECT_EQ(out.w, 1.0f);
    }
}

// A camera looking down at an angle, shared by the ray test and the box test. Its aspect ratio is
// 1280 / 720, so a test that goes through pixels must set the same screen size first, or the
// pixels and the projection no longer agree.
vhgl::CCamera MapCamera() {
    vhgl::CCamera camera;
    const S_VECTOR4 eye{1000.0f, 3000.0f, -2000.0f, 1.0f};
    const S_VECTOR4 target{1000.0f, 0.0f, 2000.0f, 1.0f};
    const S_VECTOR4 up{0.0f, 1.0f, 0.0f, 0.0f};
    camera.SetLookAt(eye, target, up, 0.0f, 0.8f, 10.0f, 100000.0f, 1280.0f / 720.0f, 1.0f);
    return camera;
}

// Checks the ray by a round trip: each pixel becomes a ray, points along the ray are projected
// with the camera's own matrix, and they must land on the device point that ScreenToNdc gives for
// that pixel. An error that both conversions share would not show here, which is why the centre
// pixel is also compared with fixed numbers at the end.
TEST_F(ScreenTest, ARayThroughAPixelProjectsBackOntoIt) {
    SetScreen(1280, 720);
    vhgl::CCamera camera = MapCamera();
    const SScreenPoint pixels[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}};
    for (const SScreenPoint& pixel : pixels) {
        SCOPED_TRACE(std::to_string(pixel.x) + ", " + std::to_string(pixel.y));
        S_VECTOR4 point{};
        S_VECTOR4 direction{};
        ScreenToWorldRay(&point, &direction, camera, pixel);
        EXPECT_EQ(direction.w, 0.0f);
        // With unit length, the t values below are distances in world units from the start of the
        // ray.
        EXPECT_NEAR(std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z), 1.0f,
                    1e-5f);
        S_VECTOR4 ndc{};
        ScreenToNdc(&ndc, pixel);
        for (const float t : {0.0f, 500.0f, 4000.0f}) {
            const S_VECTOR4 along{point.x + direction.x * t, point.y + direction.y * t, point.z + direction.z * t, 1.0f};
            const S_VECTOR4 clip = vhgl::Vec4Transform(along, camera.viewProjection);
            // Checked before the division: a point behind the camera has a negative w, and
            // dividing by it could still give a plausible device point.
            ASSERT_GT(clip.w, 0.0f) << "in front of the camera";
            EXPECT_NEAR(clip.x / clip.w, ndc.x, 1e-3f);
            EXPECT_NEAR(clip.y / clip.w, ndc.y, 1e-3f);
        }
        // The ray starts on the near plane.
        const S_VECTOR4 clip = vhgl::Vec4Transform(point, camera.viewProjection);
        // Depth runs from 0 at the near plane to 1 at the far plane, so 0 after the division puts
        // the start on the near plane.
        EXPECT_NEAR(clip.z / clip.w, 0.0f, 1e-3f);
    }
    // The centre pixel looks at the target.
    S_VECTOR4 point{};
    S_VECTOR4 direction{};
    ScreenToWorldRay(&point, &direction, camera, SScreenPoint{640, 360});
    EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
    // From eye to target is (0, -3000, 4000), 5000 units long, so the unit direction is (0, -0.6,
    // 0.8).
    EXPECT_NEAR(direction.y, -0.6f, 1e-4f);
    EXPECT_NEAR(direction.z, 0.8f, 1e-4f);
}

// Builds the eight corners with x changing slowest and z fastest: index 0 is (x0, y0, z0), 1 is
// (x0, y0, z1) and 7 is (x1, y1, z1). BoxIntersectsFrustum gets a bare pointer without a count, so
// the list must be complete.
std::vector<S_VECTOR4> Box(float x0, float x1, float y0, float y1, float z0, float z1) {
    std::vector<S_VECTOR4> corners;
    for (const float x : {x0, x1}) {
        for (const float y : {y0, y1}) {
            for (const float z : {z0, z1}) corners.push_back(S_VECTOR4{x, y, z, 1.0f});
        }
    }
    return corners;
}

TEST(BoxIntersectsFrustum, ABoxIsInViewUnlessOneSideHasItAllBeyond) {
    // Clip space itself: -1..1 across, 0..1 deep.
    const S_MATRIX clip = vhgl::MatrixIdentity();
    struct Case {
        const char* what;
        std::vector<S_VECTOR4> corners;
        bool inView;
    };
    // With the identity matrix w stays 1, so the box's numbers are clip coordinates already. The
    // straddling box has no corner inside the view, yet no single side has all eight beyond it, so
    // it must count as visible; a test that looked only for corners inside would drop it.
    const Case cases[] = {
        {"a corner inside", Box(0.5f, 3.0f, 0.5f, 3.0f, 0.5f, 3.0f), true},
        {"straddling with no corner inside", Box(-5.0f, 5.0f, -5.0f, 5.0f, 0.4f, 0.6f), true},
        {"across the view's depth only", Box(-5.0f, 5.0f, 0.1f, 0.2f, -3.0f, 3.0f), true},
        {"wholly to the right", Box(2.0f, 3.0f, -5.0f, 5.0f, 0.4f, 0.6f), false},
        {"wholly to the left", Box(-3.0f, -2.0f, -0.5f, 0.5f, 0.4f, 0.6f), false},
        {"wholly above", Box(-5.0f, 5.0f, 1.5f, 2.0f, 0.4f, 0.6f), false},
        {"wholly below", Box(-5.0f, 5.0f, -2.0f, -1.5f, 0.4f, 0.6f), false},
        {"wholly behind", Box(-0.5f, 0.5f, -0.5f, 0.5f, -2.0f, -1.0f), false},
        {"wholly beyond the far plane", Box(-0.5f, 0.5f, -0.5f, 0.5f, 1.5f, 2.0f), false},
        {"beyond two sides, but not all beyond one", Box(0.5f, 3.0f, -3.0f, -0.5f, 0.4f, 0.6f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoxIntersectsFrustum(c.corners.data(), clip), c.inView);
    }

    vhgl::CCamera camera = MapCamera();
    (void)camera.UpdateMatrices(true, true);
    // The temporary list lives until the end of the whole statement, so its pointer holds for the
    // call. The box is centred on the camera's target, (1000, 0, 2000).
    EXPECT_TRUE(BoxIntersectsFrustum(Box(900, 1100, -50, 50, 1900, 2100).data(), camera.viewProjection))
        << "around the target";
    // Centred on (1000, 3000, -4000), 2000 units behind the eye along z. Here w is negative, so
    // the side tests have to work on undivided clip coordinates or otherwise allow for the sign.
    EXPECT_FALSE(BoxIntersectsFrustum(Box(900, 1100, 2900, 3100, -4100, -3900).data(), camera.viewProjection))
        << "behind the camera";
}

TEST(PolylineLength2D, SumsTheStretches) {
    // Pairs of coordinates in one flat array. The count passed below is in points, not floats:
    // four points use all eight numbers, and the stretches between them are 3-4-5, then 6
    // straight, then 8 straight.
    const float path[] = {0.0f, 0.0f, 3.0f, 4.0f, 3.0f, 10.0f, -5.0f, 10.0f};
    EXPECT_FLOAT_EQ(PolylineLength2D(4, path), 5.0f + 6.0f + 8.0f);
    // Stops after the first stretch although the array goes on, so the count alone decides where
    // the line ends.
    EXPECT_FLOAT_EQ(PolylineLength2D(2, path), 5.0f);
    // A single point has no stretch, so the sum stays at zero.
    EXPECT_EQ(PolylineLength2D(1, path), 0.0f);
}

TEST(GetSeasonalHeading, AQuarterTurnInSpringAndSummerFiveInAutumnAndWinter) {
    // In radians these are pi / 4 (45 degrees) and 5 * pi / 4 (225 degrees), exactly half a turn
    // apart.
    const float expected[] = {0.7853982f, 0.7853982f, 3.9269907f, 3.9269907f};
    for (int season = 0; season < 4; ++season) {
        ResetGameData();
        GetGameData().state.startMonth = static_cast<std::uint8_t>(season * 3 + 1);
        GetGameData().state.dayCount = 0;
        // Asserted first, so that a wrong date set-up is reported as such and not as a wrong
        // heading.
        ASSERT_EQ(GetGameData().GetSeason(), season);
        EXPECT_FLOAT_EQ(GetSeasonalHeading(), expected[season]) << "season " << season;
    }
    // The game data is global; without this the last season's start month would reach later tests.
    ResetGameData();
}

// ---------------------------------------------------------------------------------------------
// Textures

constexpr int kTextureEntry = 351;

// An 8 x 8 texture with its four levels (8, 4, 2, 1).
std::string TextureImage() {
    databuild::G1tTexture t;
    t.format = static_cast<std::uint8_t>(vhgl::kFormatCodeA8R8G8B8);
    // Sizes are stored as powers of two: 2^3 = 8.
    t.log2Width = 3;
    t.log2Height = 3;
    // A full chain down to 1 x 1. The quality test needs at least three levels, since the
    // strongest reduction starts at the third.
    t.levels = 4;
    t.image = databuild::G1tPattern(
        static_cast<std::size_t>(databuild::G1tImageSize(t, vhgl::BitsPerPixelOfCode(t.format), false)), 7);
    databuild::G1tPack pack;
    pack.textures.push_back(t);
    std::string bytes;
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a string. After a failure the caller still gets whatever bytes were
    // written.
    EXPECT_TRUE(databuild::WriteG1t(pack, &bytes));
    return bytes;
}

class TextureLoadTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ASSERT_TRUE(zorel::test::StartHeadlessDevice(&platformSystem_, &device_));
        // The quality is a program-wide setting that the tests overwrite; this keeps the value
        // TearDown puts back.
        savedQuality_ = GetEnvironment().Screen().cgQuality;
    }
    // Runs even when SetUp stopped at its assertion.
    void TearDown() override {
        GetEnvironment().Screen().cgQuality = savedQuality_;
        zorel::test::StopHeadlessDevice(&platformSystem_, &device_);
        platform::gfx::headless::ResetConfig();
        ArchiveFixture::TearDown();
    }

    // The width of the first texture of a loaded pack (the pack is released); 0 for none.
    static std::uint32_t WidthOf(vhgl::CDX9TexContext* pack) {
        if (pack == nullptr) return 0;
        const vhgl::S_DX9_GD_TEX_CTX* entry = pack->GetEntry(0);
        // Copied before the release, since the entry belongs to the pack and may go with it.
        const std::uint32_t width = entry != nullptr ? entry->width : 0;
        pack->Release();
        return width;
    }

    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    // The initial value matters only if the device fails to start: SetUp then returns before
    // saving, and TearDown writes this 1.
    std::uint8_t savedQuality_ = 1;
};

TEST_F(TextureLoadTest, ThePictureQualityDropsTheLargestLevels) {
    const std::string image = TextureImage();
    struct Case {
        bool useQuality;
        std::uint8_t quality;
        std::uint32_t width;
    };
    // The width is 8 shifted right by the quality: 8, 4, 2. A setting of 7 still gives 2 and not
    // 0, and without the flag the setting is ignored, as the first case shows with quality 2 and
    // the full 8.
    const Case cases[] = {
        {false, 2, 8}, {true, 0, 8}, {true, 1, 4}, {true, 2, 2}, {true, 7, 2},  // above 2 counts as 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.useQuality ? "quality " : "without quality, setting ") + std::to_string(c.quality));
        GetEnvironment().Screen().cgQuality = c.quality;
        EXPECT_EQ(WidthOf(LoadTextureFromMemory(image.data(), static_cast<std::uint32_t>(image.size()), c.useQuality)),
                  c.width);
    }
}

// Each way of failing must end in null: no data, no length, bytes in no known form, and a real
// pack with its second half cut off. The last one needs a check of the length against what the
// pack announces, since its beginning is intact.
TEST_F(TextureLoadTest, WhatCannotBeReadGivesNull) {
    const std::string image = TextureImage();
    const std::string garbage(200, '\x5A');
    EXPECT_EQ(LoadTextureFromMemory(nullptr, 100, false), nullptr);
    EXPECT_EQ(LoadTextureFromMemory(image.data(), 0, false), nullptr);
    EXPECT_EQ(LoadTextureFromMemory(garbage.data(), static_cast<std::uint32_t>(garbage.size()), true), nullptr);
    EXPECT_EQ(LoadTextureFromMemory(image.data(), static_cast<std::uint32_t>(image.size() / 2), false), nullptr)
        << "cut short";
}

TEST_F(TextureLoadTest, AnArchiveEntryIsLoadedAndItsBytesGivenBack) {
    databuild::ArchiveWriter writer;
    // Two neighbouring entries are stored, one a texture pack and one not, and the number after
    // them is left unused. That keeps the two failures apart: an entry that can't be read as a
    // pack, and an entry that isn't there.
    ASSERT_TRUE(writer.AddStored(kTextureEntry, TextureImage()));
    ASSERT_TRUE(writer.AddStored(kTextureEntry + 1, std::string(64, '\x11')));
    // The archive has to be written out before InitDataArchive opens it.
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    GetEnvironment().Screen().cgQuality = 1;
    // The same entry loaded twice under quality 1: with the flag the largest level is dropped and
    // 4 remains, without it the full 8.
    EXPECT_EQ(WidthOf(LoadTextureEntry(kTextureEntry, true)), 4u);
    EXPECT_EQ(WidthOf(LoadTextureEntry(kTextureEntry, false)), 8u);
    EXPECT_EQ(LoadTextureEntry(kTextureEntry + 1, false), nullptr) << "not a texture pack";
    EXPECT_EQ(LoadTextureEntry(kTextureEntry + 2, false), nullptr) << "no such entry";
    // The fixture's tear-down finds the game heap as it was.
}

}  // namespace
