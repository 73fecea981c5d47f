// The stage's frame on the demo data with a headless device: the passes in order, what the
// switches and the graphics quality leave out, the draw list by the camera's distance, the season
// fade, and a frame drawn again after the device was lost and reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/environment.h"
#include "engine/device/graphics_device.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/water_shader.h"
#include "library/social/social_wnd.h"
#include "platform/headless/gfx_headless.h"
#include "render/render_manager.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;

using Passes = std::vector<std::string>;

// The BeginScene clear of the test's frames, told apart from the reflection's (a grey reads the
// same in either byte order).
constexpr std::uint32_t kFrameClear = 0xFF404040u;

class StageDrawTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        quality_ = GetEnvironment().Screen().cgQuality;
        GetEnvironment().Screen().cgQuality = 1;
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
        stage().cameraCtrl.JumpToZoomLevel(1, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    }
    void TearDown() override {
        GetSocialWnd().SetVisible(false);
        GetEnvironment().Screen().cgQuality = quality_;
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }

    // One frame as the strategy frame runs it: the camera module's step, the update, the build
    // step and the draw step inside the device's scene. The passes opened in it.
    Passes Frame() {
        ClearScenePassLog();
        (void)stage().cameraCtrl.Update(GetMainView());
        stage().Update();
        PrepareFrame();
        const bool read = BeginFrameRead();
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, kFrameClear, 1.0f, 0));
        (void)stage().Draw();
        (void)stage().DrawMarkers();
        device_->EndScene();
        if (read) EndFrameRead();
        return ScenePassLog();
    }

    // The colours of the clears other than the frame's own, from the device's call log.
    std::vector<std::uint32_t> TargetClears() const {
        std::vector<std::uint32_t> colours;
        for (const headless::CallRecord& call : headless::Calls(device_->GetPlatformDevice())) {
            if (call.kind == headless::CallKind::Clear && call.args[2] != kFrameClear) colours.push_back(call.args[2]);
        }
        return colours;
    }

    std::uint8_t quality_ = 1;
};

TEST_F(StageDrawTest, ThirtyFramesDrawTheirPassesInOrderAndAgainAfterTheDeviceIsReset) {
    const Passes plain = {"reflection", "terrain", "object", "markers"};
    auto* calm = static_cast<vhgl::CWaterShaderBase*>(StageShaderOf(stage().resources.shaderSlots[kStageShaderCalmWater]));
    ASSERT_NE(calm, nullptr) << "the demo's calm water";
    const vhgl::S_MATRIX rest = calm->worldToTexture;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Frame(), plain);
        EXPECT_EQ(stage().drawPrepared, 0) << "the draw spends the preparation";
    }
    EXPECT_NE(std::memcmp(&calm->worldToTexture, &rest, sizeof rest), 0)
        << "the water looks the reflection up through the mirrored view";
    const vhgl::S_MATRIX& view = GetMainView().rolledView;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(calm->worldToEye.m[r][c], view.m[c][r]) << "the water's eye is the view's";
    }
    // The figure pass only with a figure, after the objects; it empties the table.
    stage().figures.count = 1;
    EXPECT_EQ(Frame(), (Passes{"reflection", "terrain", "object", "figures", "markers"}));
    EXPECT_EQ(stage().figures.count, 0u);
    EXPECT_EQ(ModelColor(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));

    ASSERT_TRUE(stage().OnDeviceLost());
    ASSERT_TRUE(device_->Reset(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true));
    ASSERT_TRUE(stage().OnDeviceReset(65532));
    headless::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    EXPECT_EQ(Frame(), plain);
    const std::vector<std::uint32_t> clears = TargetClears();
    ASSERT_EQ(clears.size(), 1u) << "the new reflection target is cleared";
    EXPECT_NE(clears[0], 0u);
}

TEST_F(StageDrawTest, EveryFrameMovesTheShadersClockTheWaterFlowsBy) {
    vhgl::CShaderStateManager* shaders = vhgl::PeekShaderStateManager();
    ASSERT_NE(shaders, nullptr) << "the device's shaders share one clock";
    const float* clock = shaders->Common().parameters[vhgl::kvTimer].value;
    const float start = clock[0];
    for (int frame = 0; frame < 30; ++frame) (void)Frame();
    EXPECT_NEAR(clock[0], start + 30.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clock[3], 1.0f / 60.0f);
    // The relationship screen stops the map's frame, and the clock with it.
    GetSocialWnd().SetVisible(true);
    const float held = clock[0];
    (void)Frame();
    EXPECT_EQ(clock[0], held);
}

TEST_F(StageDrawTest, WhatTheSwitchesAndTheQualityLeaveOut) {
    struct Case {
        const char* what;
        std::uint8_t terrain;
        std::uint8_t objects;
        std::uint8_t quality;
        double distance;
        Passes passes;
    };
    const Case cases[] = {
        {"no terrain pass", 0, 1, 1, 11000.0, {"reflection", "object", "markers"}},
        {"no object pass", 1, 0, 1, 11000.0, {"reflection", "terrain", "markers"}},
        {"quality 2 only clears the reflection", 1, 1, 2, 11000.0, {"reflection cleared", "terrain", "object", "markers"}},
        {"zoom level 4 still reflects", 1, 1, 1, 200000.0, {"reflection", "terrain", "object", "markers"}},
        {"beyond zoom level 4 no reflection", 1, 1, 1, 350000.0, {"terrain", "object", "markers"}},
    };
    headless::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage().terrainPassEnabled = c.terrain;
        stage().objectPassEnabled = c.objects;
        GetEnvironment().Screen().cgQuality = c.quality;
        stage().cameraCtrl.distance = c.distance;
        headless::ClearCalls(device_->GetPlatformDevice());
        // The camera's own step is left out: it would clamp the distance.
        ClearScenePassLog();
        PrepareFrame();
        ASSERT_TRUE(BeginFrameRead());
        ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, kFrameClear, 1.0f, 0));
        EXPECT_TRUE(stage().Draw());
        (void)stage().DrawMarkers();
        device_->EndScene();
        EndFrameRead();
        EXPECT_EQ(ScenePassLog(), c.passes);
        if (c.quality == 2) {
            EXPECT_EQ(TargetClears(), (std::vector<std::uint32_t>{0u})) << "colour 0";
        }
    }
}

TEST_F(StageDrawTest, AFrameIsPreparedOnceDrawnOnceAndNotWhileTheRelationshipScreenIsOpen) {
    CDisplayListMgr& lists = *GetDisplayListMgr();
    ASSERT_TRUE(lists.BeginWrite());
    stage().PrepareDraw();
    EXPECT_EQ(stage().drawPrepared, 1);
    // A mark in the stage's list, which a second copy of its coordinator would clear.
    CDisplayListMgr::SDisplayListBase& objects = *lists.List(0, kStageModelList);
    objects.extraCount[lists.WriteBuffer()] = 7;
    stage().PrepareDraw();
    EXPECT_EQ(objects.extraCount[lists.WriteBuffer()], 7u) << "a second preparation before the draw does nothing";
    objects.extraCount[lists.WriteBuffer()] = 0;
    lists.EndWrite();

    ClearScenePassLog();
    ASSERT_TRUE(lists.BeginRead());
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, kFrameClear, 1.0f, 0));
    EXPECT_TRUE(stage().Draw());
    EXPECT_FALSE(stage().Draw()) << "nothing prepared for a second draw";
    device_->EndScene();
    lists.EndRead();
    EXPECT_EQ(ScenePassLog(), (Passes{"reflection", "terrain", "object"}));

    GetSocialWnd().SetVisible(true);
    stage().PrepareDraw();
    EXPECT_EQ(stage().drawPrepared, 0);
    stage().drawPrepared = 1;
    EXPECT_FALSE(stage().Draw());
    EXPECT_FALSE(stage().DrawMarkers());
}

TEST_F(StageDrawTest, TheDrawListTakesCitiesAndBuildingsUpToZoomLevelThreeAndStopsTheirEffectsBeyond) {
    // A city and a smoking building where the camera looks.
    (void)stage().cameraCtrl.Update(GetMainView());
    const vhgl::S_VECTOR4 target = GetMainView().target;
    CCityObject& city = stage().cityObjects.pool[3];
    CBuildingObject& building = stage().buildingObjects.pool[7];
    building.kind = 88;
    for (CArtificialObject* object : std::vector<CArtificialObject*>{&city, &building}) {
        object->flags = CArtificialObject::kInUse;
        object->gridX = static_cast<std::uint16_t>(target.x / kObjectStepSize);
        object->gridZ = static_cast<std::uint16_t>(target.z / kObjectStepSize);
        object->height = target.y;
        object->Place();
    }
    // A city's effect, to see it stopped once the map is too far out.
    city.damageEffect = GetRenderManager()->PlayEffect(311, city.matrices[0], &city.damageEffect, 0);
    ASSERT_NE(city.damageEffect, nullptr);
    stage().cameraCtrl.distance = 48000.0;
    stage().CollectDrawObjects(GetMainView());
    EXPECT_EQ(stage().drawList, (std::vector<CArtificialObject*>{&city, &building})) << "cities first";
    building.UpdateEffects();
    CEffectSlot* smoke = building.kindEffect;
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->kind, 283);

    stage().cameraCtrl.distance = 200000.0;
    stage().CollectDrawObjects(GetMainView());
    EXPECT_TRUE(stage().drawList.empty());
    EXPECT_EQ(building.kindEffect, nullptr) << "the far view stops the effects";
    EXPECT_TRUE(smoke->IsFree());
    EXPECT_EQ(smoke->kind, kFreeEffectKind);
    EXPECT_EQ(city.damageEffect, nullptr) << "the city's effects stopped";

    // A moved view rebuilds the list in the frame's update, which starts the effect again.
    stage().cameraCtrl.distance = 11000.0;
    stage().rebuildPending = 1;
    stage().Update();
    EXPECT_EQ(stage().drawList.size(), 2u);
    EXPECT_NE(building.kindEffect, nullptr);
}

TEST_F(StageDrawTest, TheSeasonFadeDrawsOncePerFrameUntilItIsGoneAndOnceMoreWhenSkipped) {
    auto draws = [&] {
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor, kFrameClear, 1.0f, 0));
        const std::uint32_t before = device_->Get2DDraws();
        stage().DrawFadeOverlay();
        const std::uint32_t drawn = device_->Get2DDraws() - before;
        device_->EndScene();
        return drawn;
    };
    stage().fadeLevel = 0.5f;
    EXPECT_EQ(draws(), 0u) << "nothing captured to fade from";
    EXPECT_FLOAT_EQ(stage().fadeLevel, 0.5f - 1.0f / 30.0f) << "the fade runs all the same";

    SetSeasonCaptureTexture(TextureOf(stage().resources.groundMain, 0));
    stage().fadeLevel = 0.0f;
    EXPECT_EQ(draws(), 0u) << "no fade";
    stage().fadeLevel = 1.0f;
    EXPECT_GT(draws(), 0u);
    EXPECT_FLOAT_EQ(stage().fadeLevel, 1.0f - 1.0f / 30.0f);

    stage().fadeSkip = 1;
    EXPECT_GT(draws(), 0u) << "drawn once more with its alpha";
    EXPECT_EQ(stage().fadeLevel, 0.0f);
    EXPECT_EQ(stage().fadeSkip, 0);
    EXPECT_EQ(draws(), 0u) << "then gone";

    // The lens flare keeps the device's states as they were.
    device_->SetCullMode(3);
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, kFrameClear, 1.0f, 0));
    stage().DrawLensFlare();
    device_->EndScene();
    vhgl::S_DX9_RENDER_STATE after;
    after.Assign(device_);
    EXPECT_EQ(after.cullMode, 3u);
}

}  // namespace
}  // namespace zorel::test
