// The map's clouds on the demo data with a headless device: the cloud plane the stage makes, the
// environment's values it takes every frame, the layers' drift, the camera distances it is drawn
// up to, the season that loads no plane, and the far quad's size by the window's shape and its
// draw from the farthest distances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/screen_settings.h"
#include "data/environment.h"
#include "engine/device/graphics_device.h"
#include "engine/nature/cloud_plane.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/cloud.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;

// Each mode looks at one distance and ignores the other. On the land map the zoom counts, up to
// and including 48,000, so an eye value of 90,000 still shows the plane. In battle the eye counts,
// up to and including 10,000, so a zoom of 300,000 makes no difference.
TEST(CloudDistances, TheNearPlaneShowsOnlyWithTheCameraClose) {
    struct Case {
        bool battle;
        float zoom;
        float eye;
        bool shown;
    };
    const Case cases[] = {
        {false, 48000.0f, 90000.0f, true},  {false, 48001.0f, 100.0f, false}, {false, 3700.0f, 0.0f, true},
        {true, 300000.0f, 10000.0f, true},  {true, 0.0f, 10001.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudPlaneShown(c.battle, c.zoom, c.eye), c.shown)
            << (c.battle ? "battle" : "land") << " zoom " << c.zoom << " eye " << c.eye;
    }
}

// Runs the whole stage on a headless device with its ground loaded, so the clouds are reached
// through the stage as in play. Screen settings, stage and renderer are all reset afterwards
// because the tests change them directly.
class CloudStageTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
        // The camera looks at the middle of the 360,000 x 280,000 map.
        stage().cameraCtrl.JumpToZoomLevel(1, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    }
    void TearDown() override {
        ResetScreenSettings();
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }

    // The draws one call of `draw` makes inside a pass of the view.
    template <typename Draw>
    std::size_t DrawsOf(const Draw& draw) {
        platform::gfx::Device* platformDevice = device_->GetPlatformDevice();
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0, 1.0f, 0));
        std::size_t draws = 0;
        // A pass that does not begin is reported as a failure; the 0 returned would otherwise
        // satisfy the tests that expect no draws.
        if (BeginViewPass("clouds", GetMainView(), nullptr, EPassTarget::Terrain)) {
            headless::SetCallLogEnabled(platformDevice, true);
            // The log is cleared after the pass has begun and switched off before it ends, so the
            // count holds the draws of the callback and not those of the pass itself.
            headless::ClearCalls(platformDevice);
            draw();
            draws = headless::CallCount(platformDevice, headless::CallKind::DrawPrimitive) +
                    headless::CallCount(platformDevice, headless::CallKind::DrawIndexedPrimitive);
            headless::SetCallLogEnabled(platformDevice, false);
            EndViewPass();
        } else {
            ADD_FAILURE() << "no pass";
        }
        device_->EndScene();
        return draws;
    }
};

TEST_F(CloudStageTest, TheStageMakesItsPlaneOverTheWholeMapWithTwoLayersOfTheCloudTexture) {
    const vhgl::CCloudPlane* plane = stage().cloud.plane;
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->params.columns, 32u);
    EXPECT_EQ(plane->params.rows, 32u);
    EXPECT_EQ(plane->params.layerCount, 2u);
    EXPECT_EQ(plane->params.size, 320000.0f);
    // 32 cells of 25,000 make the plane 800,000 on a side; the size of 320,000 above is a separate
    // value, which the shader test uses for the range and height terms.
    EXPECT_EQ(plane->params.cellWidth, 25000.0f);
    EXPECT_EQ(plane->params.cellDepth, 25000.0f);
    EXPECT_NE(plane->cloudTexture, nullptr) << "the demo's cloud pack";
    EXPECT_EQ(plane->layers[0].scaleU, 1.0f);
    EXPECT_EQ(plane->layers[0].scaleV, 1.0f);
    // The second layer repeats the texture eight times for each repeat of the first.
    EXPECT_EQ(plane->layers[1].scaleU, 8.0f);
    EXPECT_EQ(plane->layers[1].scaleV, 8.0f);
    EXPECT_EQ(stage().cloud.values.planeHeight, 0.0f) << "no height before the first frame";
}

TEST_F(CloudStageTest, EveryFrameTakesTheEnvironmentsValuesAndCentresThePlaneOnTheMap) {
    CStageEnvironment& environment = GetStageEnvironment();
    // The row is written to the current set, the one the frame reads. Entries 0 to 3 are colour A,
    // 4 to 7 colour B, 8 the mix (0.25) and 9 the wind speed (0.6).
    environment.cloudParams[static_cast<std::size_t>(environment.currentSet)] = {0.2f, 0.4f, 0.6f, 1.0f, 1.0f, 0.8f,
                                                                                 0.2f, 1.0f, 0.25f, 0.6f, 0.3f, 0.0f};
    stage().Update();
    const CCloud& cloud = stage().cloud;
    EXPECT_EQ(cloud.values.colorA[1], 0.4f);
    EXPECT_EQ(cloud.values.colorB[1], 0.8f);
    EXPECT_EQ(cloud.values.windSpeed, 0.6f);
    EXPECT_EQ(cloud.values.planeHeight, 9900.0f) << "the land map's height";
    const vhgl::CCloudPlane& plane = *cloud.plane;
    // A quarter of the way from colour A to colour B.
    EXPECT_FLOAT_EQ(plane.color[0], 0.2f * 0.75f + 1.0f * 0.25f);
    // Green, for example, is 0.4 x 0.75 + 0.8 x 0.25 = 0.5.
    EXPECT_FLOAT_EQ(plane.color[1], 0.4f * 0.75f + 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(plane.color[2], 0.6f * 0.75f + 0.2f * 0.25f);
    EXPECT_EQ(plane.targetAlpha, 0.25f) << "the mix is the plane's cover";
    EXPECT_EQ(plane.height, 9900.0f);
    // The map is 360,000 x 280,000; the plane 800,000 on a side.
    EXPECT_EQ(plane.params.originX, 180000.0f - 400000.0f);
    // The origin is the plane's corner, half a side back from the map's centre: -220,000 in x and
    // -260,000 in z.
    EXPECT_EQ(plane.params.originZ, 140000.0f - 400000.0f);
}

TEST_F(CloudStageTest, TheCloudShaderTakesTheStagesPlane) {
    // One frame has to run first, since the plane gets its height and colour from the environment
    // there and the shader values below depend on both.
    stage().Update();
    vhgl::CCloudPlane& plane = *stage().cloud.plane;
    // The cast gives null if the slot holds another kind of shader, which the next check catches.
    auto* shader = dynamic_cast<vhgl::CCloudPlaneShader*>(StageShaderOf(stage().resources.shaderSlots[11]));
    ASSERT_NE(shader, nullptr) << "stage shader kind 11 is the cloud plane's";
    ASSERT_TRUE(vhgl::BeginCloudShader(*shader));
    (void)shader->SetCloudPlane(plane);
    const auto value = [&](std::uint32_t i) { return shader->GetOwnBlock()->parameters[i].value; };
    const float width = 32 * 25000.0f;
    // The environment's two colours, mixed by its mix value.
    const CStageEnvironment& environment = GetStageEnvironment();
    const std::array<float, 12>& v = environment.cloudParams[static_cast<std::size_t>(environment.currentSet)];
    const auto tint = [&](std::size_t i) { return v[i] * (1.0f - v[8]) + v[4 + i] * v[8]; };
    // The plane's height term: 0.12 of its extent above its height; its slope follows from both.
    const float heightTerm = 0.12f * 320000.0f + 9900.0f;
    // With 0.12 x 320,000 = 38,400, the height term is 48,300 and the slope is -(9,900 / 38,400 +
    // 1) x 0.1 / 320,000, about -3.93e-7.
    const float slope = -(9900.0f / (0.12f * 320000.0f) + 1.0f) * (0.1f / 320000.0f);
    struct Case {
        std::uint32_t index;
        float value[4];
    };
    // In the last row the first pair belongs to layer 0 and the second to layer 1: each is the
    // layer's scale divided by the plane's width, so 8 / 800,000 = 0.00001 for layer 1.
    const Case cases[] = {
        {vhgl::kCloudPosOf, {width, width, 180000.0f - 400000.0f, 140000.0f - 400000.0f}},
        {vhgl::kCloudRange, {1.0f / (320000.0f * 320000.0f), plane.alpha, slope, heightTerm}},
        {vhgl::kCloudDif, {tint(0), tint(1), tint(2), 1.0f}},
        {vhgl::kCloudTraceDeltaScale, {1 / width, 1 / width, 8 / width, 8 / width}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(value(c.index)[k], c.value[k]) << c.index << " " << k;
    }
    EXPECT_EQ(shader->texOffsets[0][0], 1.0f);
    EXPECT_EQ(shader->texOffsets[0][2], 8.0f);
    EXPECT_EQ(shader->material.textureCount, 2);
    vhgl::EndCloudShader(*shader);
}

TEST_F(CloudStageTest, TheLayersDriftAlongXTheSecondAtHalfTheWindOverEightTiles) {
    CCloud& cloud = stage().cloud;
    vhgl::CCloudPlane& plane = *cloud.plane;
    cloud.Update(3.0f);
    // The cosine of 30 degrees times 0.3 is about 0.26. Dividing by the plane's side of 800,000
    // turns that into a share of the texture's width.
    const float k = std::cos(3.14159265f / 6.0f) * 0.3f;
    EXPECT_FLOAT_EQ(plane.layers[0].speedU, k / 800000.0f);
    // Half the speed times eight tiles gives four times layer 0's texture speed, though over the
    // map this layer moves only half as fast.
    EXPECT_FLOAT_EQ(plane.layers[1].speedU, k * 0.5f / 800000.0f * 8.0f);
    EXPECT_EQ(plane.layers[0].speedV, 0.0f);
    EXPECT_EQ(plane.layers[1].speedV, 0.0f);
    // The offsets are read after the first update has set the speeds, so the second update shows
    // the movement of one step of 3.0. The offsets fall as the clouds drift, hence before minus
    // after.
    const float before0 = plane.layers[0].offsetU;
    const float before1 = plane.layers[1].offsetU;
    cloud.Update(3.0f);
    EXPECT_FLOAT_EQ(before0 - plane.layers[0].offsetU, 3.0f * k / 800000.0f);
    EXPECT_FLOAT_EQ(before1 - plane.layers[1].offsetU, 4.0f * (before0 - plane.layers[0].offsetU));
    EXPECT_EQ(plane.layers[0].offsetV, 0.0f);
}

TEST_F(CloudStageTest, ThePlaneIsDrawnUpToAZoomDistanceOf48000) {
    CCloud& cloud = stage().cloud;
    stage().cameraCtrl.distance = 48000.0;
    // The limit itself still draws, and both layers go out in a single draw call.
    EXPECT_EQ(DrawsOf([&] { cloud.Draw(device_); }), 1u) << "at 48,000";
    stage().cameraCtrl.distance = 48001.0;
    EXPECT_EQ(DrawsOf([&] { cloud.Draw(device_); }), 0u) << "at 48,001";
}

TEST_F(CloudStageTest, ASeasonAboveThreeLoadsNoPlaneAndWithoutOneNothingMovesOrDraws) {
    CCloud& cloud = stage().cloud;
    const vhgl::CCloudPlane* before = cloud.plane;
    cloud.LoadTextureForSeason(4);
    EXPECT_EQ(cloud.plane, before) << "the plane is left as it was";
    cloud.LoadTextureForSeason(2);
    EXPECT_NE(cloud.plane, nullptr);

    // The device lost: the plane goes, and the frame and the draw skip it.
    EXPECT_TRUE(stage().OnDeviceLost());
    EXPECT_EQ(cloud.plane, nullptr);
    cloud.Update(3.0f);
    // No frame has run earlier in this test, so a height still at 0 shows that the update took
    // nothing from the environment without a plane.
    EXPECT_EQ(cloud.values.planeHeight, 0.0f);
    // 3,700 is well within the 48,000 limit, so the missing plane, not the distance, is what stops
    // the draw.
    stage().cameraCtrl.distance = 3700.0;
    EXPECT_EQ(DrawsOf([&] { cloud.Draw(device_); }), 0u);
    cloud.LoadTextureForSeason(4);
    EXPECT_EQ(cloud.plane, nullptr) << "still none in a season above 3";
}

TEST_F(CloudStageTest, TheFarQuadIsDeeperOnAWindowNoWiderThanFourToThree) {
    struct Case {
        std::uint16_t width;
        std::uint16_t height;
        float depthShare;
    };
    // 1024 x 768 and 1600 x 1200 are exactly four to three and already take the deeper share. The
    // full depth is 1120 x 250 = 280,000, so the quad is 201,600 deep on the wide windows and
    // 218,400 on the others.
    const Case cases[] = {{1280, 720, 0.72f}, {1920, 1080, 0.72f}, {1024, 768, 0.78f}, {1600, 1200, 0.78f}};
    for (const Case& c : cases) {
        GetScreenSettings().configuredWidth = c.width;
        GetScreenSettings().configuredHeight = c.height;
        const vhgl::S_MATRIX world = stage().farCloud.WorldMatrix();
        EXPECT_EQ(world.m[2][2], 1120.0f * 250.0f * c.depthShare) << c.width << " x " << c.height;
        EXPECT_EQ(world.m[0][0], 252000.0f);
        EXPECT_EQ(world.m[1][1], 1.0f);
        // The translation puts the quad over the map's centre, 96,000 up, whatever the window's
        // shape.
        EXPECT_EQ(world.m[3][0], 180000.0f);
        EXPECT_EQ(world.m[3][1], 96000.0f);
        EXPECT_EQ(world.m[3][2], 140000.0f);
    }
}

TEST_F(CloudStageTest, TheFarQuadShowsOnlyBeyondTheMidpointOfTheTwoFarthestZoomDistances) {
    struct Case {
        double distance;
        std::uint8_t visible;
        std::size_t draws;
    };
    // The midpoint of 237,000 itself still hides the quad; one unit more shows it.
    const Case cases[] = {{237000.0, 0, 0}, {237001.0, 1, 1}, {300000.0, 1, 1}, {48000.0, 0, 0}};
    for (const Case& c : cases) {
        stage().cameraCtrl.distance = c.distance;
        // The frame sets the visible flag from the camera distance, so it has to run after the
        // distance changes and before the draw is counted.
        stage().Update();
        EXPECT_EQ(stage().farCloud.visible, c.visible) << c.distance;
        EXPECT_EQ(DrawsOf([&] { stage().farCloud.Draw(device_); }), c.draws) << c.distance;
    }
    // Without its texture set the quad is left out rather than laid over the map in flat white.
    vhgl::CDX9TexContext* set = stage().resources.farCloud;
    stage().resources.farCloud = nullptr;
    EXPECT_EQ(DrawsOf([&] { stage().farCloud.Draw(device_); }), 0u);
    stage().resources.farCloud = set;
}

}  // namespace
}  // namespace zorel::test
