// The clouds and the lens flare as a player sees them: a low view over the middle of the demo
// map towards the sun, on the OpenGL device (stage_gl_fixture.h). The same view is drawn three
// times: whole, without the flare, and without the cloud plane; the probes compare the pictures,
// so they do not hang on whatever lies behind the clouds. On a mismatch the whole picture is
// written next to the test's output and named.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/core/stage.h"
#include "stage/scenery/cloud.h"
#include "stage/scenery/lens_flare.h"
#include "stage/scenery/stage_environment.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

struct FlareCloudPicture {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    [[nodiscard]] Rgb At(int x, int y) const {
        return RgbOf(pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]);
    }
};

// The clouds' tint halfway between the environment's two colours, as the display shows it.
const Rgb kFlareCloudGrey{Encoded(0.85), Encoded(0.875), Encoded(0.9)};

class FlareCloudGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "flare_cloud_gl"; }

    // A light travelling towards -z, so that the sun stands far out towards +z; the camera near
    // the middle of the map a few thousand units over the ground, looking towards +z and up.
    void PlaceView() {
        CStageEnvironment& environment = GetStageEnvironment();
        float* d = environment.lightSets[0][static_cast<std::size_t>(environment.currentSet)].light0Direction;
        d[0] = 0.0f;
        d[1] = -1.0f;
        d[2] = -1.0f;
        CStage& stage = GetStage();
        const float x = 180000.0f;
        const float z = 100000.0f;
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z + 10000.0f, 1.0f}, GetZoomLevelDistance(1), 0.0);
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        (void)stage.cameraCtrl.Update(view);
        const float ground = stage.desc.GetTerrainHeightAt(x, z);
        view.SetEye(vhgl::S_VECTOR4{x, ground + 2500.0f, z, 1.0f});
        view.SetTarget(vhgl::S_VECTOR4{x, ground + 6500.0f, z + 12000.0f, 1.0f});
        view.UpdateMatrices();
        stage.rebuildPending = 1;
    }

    // Two frames of the stage over the clear colour, the flare drawn after the scene when asked;
    // the picture shown.
    FlareCloudPicture Draw(bool flare) {
        CStage& stage = GetStage();
        for (int frame = 0; frame < 2; ++frame) {
            stage.Update();
            HandOverFrame();
            EXPECT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            if (flare) stage.DrawLensFlare();
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            EndFrameRead();
            device_->Present(nullptr);
        }
        FlareCloudPicture picture;
        EXPECT_TRUE(tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &picture.pixels, &picture.width,
                                                &picture.height));
        return picture;
    }

    void Keep(const FlareCloudPicture& picture, const std::string& name) {
        if (kept_) return;
        kept_ = true;
        const std::string path = std::filesystem::absolute(name + ".png").string();
        if (databuild::WritePng(path, picture.width, picture.height, picture.pixels)) {
            ADD_FAILURE() << "the picture the probes saw: " << path;
        } else {
            ADD_FAILURE() << "the picture could not be written to " << path;
        }
    }
};

TEST_F(FlareCloudGlTest, ALowViewTowardsTheSunShowsTheCloudsAndTheFlare) {
    StartScenario(1);
    ASSERT_FALSE(HasFatalFailure());
    PlaceView();
    CStage& stage = GetStage();
    ASSERT_NE(stage.cloud.plane, nullptr);

    const FlareCloudPicture whole = Draw(true);
    SFlareFrame frame;
    const bool flareShown = stage.lensFlare.FrameFor(GetMainView(), static_cast<float>(kWidth),
                                                     static_cast<float>(kHeight), &frame);
    const FlareCloudPicture noFlare = Draw(false);
    stage.cloud.ReleasePlane();
    const FlareCloudPicture noClouds = Draw(false);
    ASSERT_EQ(whole.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_EQ(noFlare.pixels.size(), whole.pixels.size());
    ASSERT_EQ(noClouds.pixels.size(), whole.pixels.size());

    // The clouds: over the upper half of the screen most probes take on the clouds' pale grey,
    // whatever lay behind: towards it from a blue sky, red rises and blue falls.
    int clouded = 0;
    int away = 0;
    for (int y = 0; y < kHeight / 2; y += 4) {
        for (int x = 0; x < kWidth; x += 4) {
            const Rgb with = noFlare.At(x, y);
            const Rgb without = noClouds.At(x, y);
            if (Distance(with, without) > 8) ++clouded;
            if (Distance(with, kFlareCloudGrey) > Distance(without, kFlareCloudGrey) + 2) ++away;
        }
    }
    const int probes = (kHeight / 2 / 4) * (kWidth / 4);
    EXPECT_GT(clouded, probes / 2) << "of " << probes << " probes of the upper half, too few show a cloud";
    EXPECT_EQ(away, 0) << "probes moved away from the clouds' colour";
    if (clouded <= probes / 2 || away != 0) Keep(whole, "flare_cloud_clouds");

    // The flare: the sun on the screen and seen, and its ring straight above the sun a little
    // lighter than the same pixel without it.
    ASSERT_TRUE(flareShown) << "the sun is hidden or off the screen";
    EXPECT_GT(frame.intensity, 0.0f);
    EXPECT_GE(frame.sunX, 0.0f);
    EXPECT_LT(frame.sunX, static_cast<float>(kWidth));
    const float outerY = 0.85f * frame.sunY + 0.15f * frame.endY;
    const float innerY = 0.95f * frame.sunY + 0.05f * frame.endY;
    const float outerX = 0.85f * frame.sunX + 0.15f * frame.endX;
    const float innerX = 0.95f * frame.sunX + 0.05f * frame.endX;
    const float scale = frame.size * static_cast<float>(kWidth) / 1280.0f;
    const int ringX = static_cast<int>((outerX + innerX) * 0.5f);
    const int ringY = static_cast<int>((outerY - 600.0f * scale + innerY - 300.0f * scale) * 0.5f);
    ASSERT_TRUE(ringX >= 0 && ringX < kWidth && ringY >= 0 && ringY < kHeight) << ringX << ", " << ringY;
    const Rgb with = whole.At(ringX, ringY);
    const Rgb without = noFlare.At(ringX, ringY);
    if (!(with.r >= without.r + 8 && with.g >= without.g + 8 && with.b >= without.b + 8)) {
        ADD_FAILURE() << "the ring at " << ringX << ", " << ringY << ": " << with << ", without it " << without;
        Keep(whole, "flare_cloud_ring");
    }
    // The sprites' tint is red over green and blue: the middle sprite adds more red than blue.
    const int spriteX = static_cast<int>(frame.sunX + (frame.endX - frame.sunX) * 4.0f / 9.0f);
    const int spriteY = static_cast<int>(frame.sunY + (frame.endY - frame.sunY) * 4.0f / 9.0f);
    if (spriteX >= 0 && spriteX < kWidth && spriteY >= 0 && spriteY < kHeight) {
        const Rgb s = whole.At(spriteX, spriteY);
        const Rgb o = noFlare.At(spriteX, spriteY);
        if (!(s.r - o.r > 4 && s.r - o.r > s.b - o.b)) {
            ADD_FAILURE() << "the sprite at " << spriteX << ", " << spriteY << ": " << s << ", without it " << o;
            Keep(whole, "flare_cloud_sprite");
        }
    }
}

}  // namespace
}  // namespace zorel::test
