// The rivers of the land map as a player sees them: the real stage on the OpenGL device with the
// demo archive (stage_gl_fixture.h), the camera at zoom level 3 over the demo's great river
// (demo/stage/ground.txt), the stage's own frame. A probe on the middle of the river reads the
// water over the river's bed, another on the land beside it the ground; on a mismatch the picture
// is written next to the test's output and named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "stage/core/stage.h"
#include "stage/scenery/river_render.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr float kCell = 250.0f;

class RiverGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "river_gl"; }

    // Where a world point at the height of the river's surface lands on the screen.
    [[nodiscard]] bool RiverScreenOf(float x, float z, int* px, int* py) {
        const CStageDesc& desc = GetStage().desc;
        const float h = desc.GetTerrainHeightAt(x, z) + kRiverLift;
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{x, h, z, 1.0f});
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }
};

// The great river at zoom level 3 on scenario 0: the base pass lays the river strip of the demo's
// river pack (its kind's band: deep blue water between lighter banks), the running water lies half
// over it. The probes: the middle of the river is water blue, its bank lighter than its middle,
// the land beside the river no water at all.
TEST_F(RiverGlTest, TheGreatRiverShowsItsWaterBetweenLighterBanksAtZoomLevelThree) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(GetStage().LoadRivers());
    ASSERT_FALSE(GetStage().riverRender.StripMeshes().empty());
    // The great river (width 3 cells, kind 0) midway between its points (1260, 400) and
    // (1250, 300), in cells (demo/stage/ground.txt), and the way across it there.
    const float x = 1255.0f * kCell;
    const float z = 350.0f * kCell;
    const float half = 1.5f * kCell;
    const float across = std::hypot(100.0f, 10.0f);
    const float nx = -100.0f / across;
    const float nz = 10.0f / across;
    DrawFrameAt(3, x, z);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetStage().cameraCtrl.ZoomLevel(), 3);

    const auto probe = [&](const char* what, float wx, float wz, Rgb* out) {
        int px = 0;
        int py = 0;
        if (!RiverScreenOf(wx, wz, &px, &py)) {
            ADD_FAILURE() << what << " is off the screen";
            return false;
        }
        *out = Pixel(px, py);
        return true;
    };
    const auto isWater = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30; };
    const auto lightness = [](Rgb c) { return c.r + c.g + c.b; };
    Rgb middle;
    Rgb bank;
    Rgb land;
    if (!probe("the river's middle", x, z, &middle) ||
        !probe("its bank", x + nx * half * 0.9f, z + nz * half * 0.9f, &bank) ||
        !probe("the land beside it", x + nx * half * 4.0f, z + nz * half * 4.0f, &land)) {
        KeepPicture("river_zoom3");
        return;
    }
    const auto fail = [&](const std::string& why) {
        ADD_FAILURE() << why << " (middle " << middle << ", bank " << bank << ", land " << land << ")";
        KeepPicture("river_zoom3");
    };
    if (!isWater(middle)) fail("the river's middle shows no water");
    if (lightness(bank) < lightness(middle) + 60) fail("the river's bank is no lighter than its middle");
    if (isWater(land)) fail("the land beside the river shows water");
    GetStage().Release();
}

}  // namespace
}  // namespace zorel::test
