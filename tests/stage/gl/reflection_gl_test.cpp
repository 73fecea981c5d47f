// The ground seen in the water as a player sees it: the demo map's lake on the plain east of the
// range at zoom level 1, the real stage on the OpenGL device (stage_gl_fixture.h). The water reads
// its reflection, the land drawn through the view mirrored in the water's plane, where each of its
// points lands in it: the rocky hill over the lake's north shore shows upside down in the water
// below the shore, and the rest of the lake mirrors the sky. On a mismatch the picture is written
// next to the test's output and named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "stage/core/stage.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The lake and the hill over its north shore in the demo ground source (demo/stage/ground.txt),
// in cells.
constexpr float kLakeX = 1000.0f;
constexpr float kLakeZ = 640.0f;
constexpr float kHillZ = 588.0f;

class ReflectionGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "reflection_gl"; }

    // The pixel where a world point lands; false off the screen.
    [[nodiscard]] bool PixelOf(float x, float y, float z, int* px, int* py) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{x, y, z, 1.0f});
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }
};

TEST_F(ReflectionGlTest, TheLakeMirrorsTheHillOverItsShoreAndTheSky) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    DrawFrameAt(1, kLakeX * 250.0f, (kLakeZ + 20.0f) * 250.0f);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), 1);
    const CStageDesc& desc = GetStage().desc;
    const float hw = GetStage().ReflectionWaterHeight();
    const float x = kLakeX * 250.0f;
    const float z = kHillZ * 250.0f;
    const float peak = desc.GetTerrainHeightAt(x, z);
    ASSERT_GT(peak, hw + 1000.0f) << "the hill stands high over the water";

    // Two thirds of the way up the hill, mirrored in the water's plane: the hill's picture in the
    // water there, and the sky's on the same row a quarter of the screen to the left.
    const float y = hw + (peak - hw) * 0.66f;
    int hx = 0;
    int hy = 0;
    ASSERT_TRUE(PixelOf(x, 2.0f * hw - y, z, &hx, &hy));
    const int sx = hx - kWidth / 4;
    const Rgb hill = Pixel(hx, hy);
    const Rgb sky = Pixel(sx, hy);
    // The hill's rock and grass are warmer than the sky's blue; the sky's reflection is blue.
    EXPECT_GE(hill.r + 8, hill.b) << "the hill in the water at pixel " << hx << ", " << hy << ": " << hill;
    EXPECT_GT(sky.b, sky.r + 30) << "the sky in the water at pixel " << sx << ", " << hy << ": " << sky;
    EXPECT_GT(Distance(hill, sky), 24) << "the hill's picture in the water is not the sky's";
    // The water at the hill's picture: the shore's sand lies above it on the screen.
    int shoreX = 0;
    int shoreY = 0;
    ASSERT_TRUE(PixelOf(x, hw, (kLakeZ - 34.0f) * 250.0f, &shoreX, &shoreY));
    EXPECT_GT(hy, shoreY) << "the hill's picture lies in the water, below the north shore";
    if (HasFailure()) KeepPicture("reflection_lake");
    GetStage().Release();
}

}  // namespace
}  // namespace zorel::test
