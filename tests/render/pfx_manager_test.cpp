// The post-effect parameter manager on the headless device over the game's demo post effect: its
// set-up and release, the technique chosen by the look's selector, the scene copied unchanged
// when there is no technique, the exposure read back, and the tone and light-shaft values it
// gives the post effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/render_targets.h"
#include "engine/device/texture_context.h"
#include "platform/headless/gfx_headless.h"
#include "render/pfx_manager.h"
#include "render/view_module.h"
#include "render/view_module_battle.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/stage_data.h"
#include "tests/engine/post_effect_fixture.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/headless_device.h"

namespace zorel::test {
namespace {

TEST(PostEffectBlurWeights, SumToOneAndFallAwayFromTheCentre) {
    float w[kPfxShaftBlurTaps];
    PfxLightShaftBlurWeights(w);
    EXPECT_NEAR(std::accumulate(std::begin(w), std::end(w), 0.0f), 1.0f, 1e-6f);
    for (int i = 1; i < kPfxShaftBlurTaps; ++i) {
        EXPECT_LT(w[i], w[i - 1]) << i;
        EXPECT_NEAR(w[i] / w[0], std::exp(-0.02f * static_cast<float>(i * i)), 1e-5f) << i;
    }
}

TEST(PostEffectTechniqueTable, SelectorsPickTheirTechniques) {
    struct Case {
        std::uint16_t selector;
        std::uint32_t technique;
    };
    for (const Case& k : {Case{0x84, 0}, Case{0xC4, 1}, Case{0xE0, 2}, Case{0xE4, 3}, Case{0xA4, kPfxNoTechnique},
                          Case{0, kPfxNoTechnique}}) {
        EXPECT_EQ(PfxTechniqueIndex(k.selector), k.technique) << std::hex << k.selector;
    }
}

TEST(PostEffectWhiteTone, TheCurveAtTheDefaultWhitePoint) {
    const float w = 4.2f;
    EXPECT_FLOAT_EQ(PfxWhiteTone(w), ((0.22f * w + 0.03f) * w + 0.002f) / ((0.22f * w + 0.3f) * w + 0.06f) - 0.0333333f);
}

// The device in a scene, the game heap with the render-texture set (scene, depth, frame copy and
// work textures of their own) and a manager over the demo post effect.
class PostEffectPfxTest : public InSceneDeviceTest {
protected:
    static constexpr std::size_t kRegion = 256 * 1024;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
        InSceneDeviceTest::SetUp();
        ResetPlayStage();
        ASSERT_TRUE(InitRenderTargetSet());
        for (int i : {kPfxDepthRenderTexture, kPfxSceneRenderTexture, kPfxFrameCopyRenderTexture,
                      kPfxBackUpRenderTexture}) {
            const std::uint32_t format = i == kPfxDepthRenderTexture ? vhgl::kFormatCodeR32F : vhgl::kFormatCodeA8R8G8B8;
            GetRenderTargetSet()->entries[static_cast<std::size_t>(i)].textures[0] =
                device_->CreateTextureWithSurfaces(320, 180, 1, format, 0, 0);
            ASSERT_NE(RenderTextureOfSetTexture(i), nullptr) << i;
        }
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoPostEffectFile(DemoFolder(), "game.txt", false, &file_, &error)) << error;
    }

    void TearDown() override {
        pfx_.Release();
        ResetPlayStage();
        DestroyRenderTargetSet();
        InSceneDeviceTest::TearDown();
        EXPECT_EQ(vhgl::GetPostEffectSystem(), nullptr);
        GetGameHeap().Detach();
        std::free(region_);
    }

    [[nodiscard]] bool InitPfx() {
        return pfx_.InitFromFile(file_.data(), static_cast<std::uint32_t>(file_.size()));
    }

    // A float value of container 0.
    [[nodiscard]] float Value(const char* name, int element = 0) const {
        std::uint32_t size = 0;
        const void* data = pfx_.params[0]->GetValueByName(name, &size, nullptr, nullptr);
        EXPECT_NE(data, nullptr) << name;
        if (data == nullptr || size < (static_cast<std::uint32_t>(element) + 1) * 4) return std::nanf("");
        float f;
        std::memcpy(&f, static_cast<const std::uint8_t*>(data) + element * 4, 4);
        return f;
    }
    void SetValue(const char* name, float value) { ASSERT_TRUE(pfx_.params[0]->SetValueByName(name, &value, 4)); }

    // One frame: the scene begun and the post effect run; the target stack as before.
    bool Frame() {
        const std::uint32_t depth = device_->GetRenderTargetDepth();
        EXPECT_TRUE(pfx_.BeginScene());
        const bool ok = pfx_.Render();
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
        return ok;
    }

    void* region_ = nullptr;
    std::string file_;
    CVHGLPfxManager pfx_;
};

TEST_F(PostEffectPfxTest, InitBuildsBothEffectsAndReleaseLetsGo) {
    ASSERT_TRUE(InitPfx());
    EXPECT_TRUE(pfx_.initialised);
    ASSERT_NE(pfx_.effects[0], nullptr);
    ASSERT_NE(pfx_.effects[1], nullptr);
    EXPECT_EQ(pfx_.effects[0]->TechniqueCount(), 4u);
    EXPECT_EQ(pfx_.techniqueSelector, kPfxDefaultSelector);
    EXPECT_EQ(pfx_.sceneTexture, RenderTextureOfSetTexture(kPfxSceneRenderTexture));
    EXPECT_EQ(pfx_.depthTexture, RenderTextureOfSetTexture(kPfxDepthRenderTexture));
    // The depth texture is sampled texel for texel.
    EXPECT_EQ(pfx_.depthTexture->entry.sampler.filter, 0);
    const float g = PfxWhiteTone(4.2f);
    EXPECT_FLOAT_EQ(Value("fWhiteTone"), 1.0f / g);
    EXPECT_FLOAT_EQ(Value("fWhiteToneInverce"), g);
    EXPECT_FLOAT_EQ(Value("fExposure"), 3.0f);
    float weights[kPfxShaftBlurTaps];
    PfxLightShaftBlurWeights(weights);
    for (int i = 0; i < kPfxShaftBlurTaps; ++i) EXPECT_FLOAT_EQ(Value("vLightShaftBlurWeights", i), weights[i]) << i;

    // A second Init starts over; Release drops everything and clears the mark.
    ASSERT_TRUE(InitPfx());
    pfx_.Release();
    EXPECT_FALSE(pfx_.initialised);
    EXPECT_EQ(pfx_.system, nullptr);
    EXPECT_EQ(pfx_.effects[0], nullptr);
    EXPECT_EQ(pfx_.params[0], nullptr);
    EXPECT_EQ(pfx_.sceneTexture, nullptr);
}

TEST_F(PostEffectPfxTest, AFailedInitLeavesItNotInitialised) {
    // No archive is open: there is no post-effect file.
    EXPECT_FALSE(pfx_.Init());
    EXPECT_FALSE(pfx_.initialised);
    // A manager that was set up and fails its next set-up does not count as set up either.
    ASSERT_TRUE(InitPfx());
    const std::string broken = file_.substr(0, 64);
    EXPECT_FALSE(pfx_.InitFromFile(broken.data(), static_cast<std::uint32_t>(broken.size())));
    EXPECT_FALSE(pfx_.initialised);
    // Without it the scene still reaches the screen.
    hl::ClearCalls(PlatformDevice());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 1u);
}

TEST_F(PostEffectPfxTest, TheSceneGoesIntoTheSceneTextureAndItsDepthBeside) {
    // Not set up: the scene texture alone.
    pfx_.sceneTexture = RenderTextureOfSetTexture(kPfxSceneRenderTexture);
    pfx_.sceneTexture->AddRef();
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    ASSERT_TRUE(pfx_.BeginScene());
    EXPECT_EQ(device_->CurrentColorCount(), 1u);
    EXPECT_EQ(device_->CurrentColor(0), pfx_.sceneTexture->GetSurface(0));
    EXPECT_EQ(device_->CurrentDepth(), device_->GetBackBufferDepth());
    (void)pfx_.Render();
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);

    // Set up: the depth texture too, unless the device draws into one target only; cleared white.
    ASSERT_TRUE(InitPfx());
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(pfx_.BeginScene());
    EXPECT_EQ(device_->CurrentColorCount(), pfx_.singleTarget ? 1u : 2u);
    EXPECT_EQ(device_->CurrentColor(0), pfx_.sceneTexture->GetSurface(0));
    if (!pfx_.singleTarget) {
        EXPECT_EQ(device_->CurrentColor(1), pfx_.depthTexture->GetSurface(0));
    }
    bool clearedWhite = false;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::Clear && call.args[2] == 0xFFFFFFFFu) clearedWhite = true;
    }
    EXPECT_TRUE(clearedWhite);
    EXPECT_TRUE(pfx_.Render());
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
}

TEST_F(PostEffectPfxTest, TheSelectorRunsItsTechniqueAndAnUnknownOneCopiesTheScene) {
    ASSERT_TRUE(InitPfx());
    struct Case {
        std::uint16_t selector;
        std::uint32_t technique;
    };
    for (const Case& k : {Case{0x84, 0}, Case{0xC4, 1}, Case{0xE0, 2}, Case{0xE4, 3}}) {
        pfx_.techniqueSelector = k.selector;
        EXPECT_TRUE(Frame()) << std::hex << k.selector;
        EXPECT_EQ(pfx_.selector, k.selector);
        EXPECT_EQ(pfx_.effects[0]->LastTechnique(), k.technique) << std::hex << k.selector;
    }

    // 0xA4 has no technique: nothing runs, the scene texture is drawn over the screen as it is
    // (one 2-D quad).
    ASSERT_TRUE(InitPfx());
    pfx_.techniqueSelector = 0xA4;
    hl::ClearCalls(PlatformDevice());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(pfx_.effects[0]->LastTechnique(), vhgl::kPostEffectNoTechnique);
    bool sceneBound = false;
    std::size_t draws = 0;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetTexture && call.args[0] == 0 &&
            call.object == pfx_.sceneTexture->entry.platformTexture) {
            sceneBound = true;
        }
        if (call.kind == hl::CallKind::DrawPrimitive || call.kind == hl::CallKind::DrawIndexedPrimitive) ++draws;
    }
    EXPECT_TRUE(sceneBound);
    EXPECT_EQ(draws, 1u);
}

TEST_F(PostEffectPfxTest, TheVariantRequestTakesTheSecondHalfOnce) {
    ASSERT_TRUE(InitPfx());
    pfx_.techniqueSelector = 0x84;
    GetStage().postEffectVariantRequest = 1;
    EXPECT_TRUE(Frame());
    EXPECT_EQ(pfx_.effects[0]->LastTechnique(), 2u);
    EXPECT_EQ(GetStage().postEffectVariantRequest, 2);
    pfx_.techniqueSelector = 0xE0;  // 2 + 2 is past the end: technique 0
    GetStage().postEffectVariantRequest = 1;
    EXPECT_TRUE(Frame());
    EXPECT_EQ(pfx_.effects[0]->LastTechnique(), 0u);
}

TEST_F(PostEffectPfxTest, TheExposureReadBackIsNeverBelowTheFloor) {
    ASSERT_TRUE(InitPfx());
    struct Case {
        float readBack;
        float kept;
    };
    for (const Case& k : {Case{2.5f, 2.5f}, Case{0.0f, 0.01f}, Case{-1.0f, 0.01f}}) {
        SetValue("fExposure", k.readBack);
        EXPECT_TRUE(Frame());
        EXPECT_FLOAT_EQ(pfx_.exposure, k.kept) << k.readBack;
    }
}

TEST_F(PostEffectPfxTest, ResettingTheAdaptationFillsTheLuminanceTexture) {
    ASSERT_TRUE(InitPfx());
    for (std::uint32_t c = 0; c < 2; ++c) {
        ASSERT_EQ(pfx_.params[c]->BindingCount(), 1u);
        vhgl::CDX9Texture* lum = pfx_.params[c]->Binding(0).texture;
        ASSERT_NE(lum, nullptr);
        const auto texel = [lum] {
            void* bits = nullptr;
            float f = std::nanf("");
            if (lum->LockRect(&bits, 0, vhgl::kTextureLockReadOnly) != 0 && bits != nullptr) {
                std::memcpy(&f, bits, 4);
                lum->UnlockRect(0);
            }
            return f;
        };
        EXPECT_FLOAT_EQ(texel(), 0.1f) << c;  // as Init leaves it
        for (float value : {0.5f, 0.0f, -2.0f}) {
            pfx_.ResetAdaptation(c, value);
            EXPECT_FLOAT_EQ(texel(), value > 0.0f ? value : 0.01f) << c << " " << value;
        }
    }
}

TEST_F(PostEffectPfxTest, ToneValuesAndTheirNeutralCases) {
    ASSERT_TRUE(InitPfx());
    CView& view = GetMainView();
    view.eye = vhgl::S_VECTOR4{0.0f, 300.0f, 400.0f, 1.0f};
    view.target = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    view.userScale = 1.0f;
    SToneRecord r;
    r[0] = 2.0f;
    r[2] = 0.8f;
    r[3] = 1.1f;
    r[8] = 2.5f;
    r[10] = 0.2f;
    r[11] = 4.0f;
    r[26] = 1.0f;
    r[27] = 2.0f;
    ASSERT_TRUE(pfx_.SetToneParameters(r));
    EXPECT_FLOAT_EQ(Value("fGamma"), 0.5f);
    EXPECT_FLOAT_EQ(Value("fSaturate"), 0.8f);
    EXPECT_FLOAT_EQ(Value("fExposure"), 2.5f);
    EXPECT_FLOAT_EQ(Value("vExposureRange", 1), 4.0f);
    EXPECT_FLOAT_EQ(Value("fPlaneDist"), 500.0f);
    EXPECT_FLOAT_EQ(Value("vCamRange", 0), -view.nearClip * view.farClip);
    const float atScaleTwo = Value("fFocalPlane");
    EXPECT_GT(atScaleTwo, 0.0f);

    // A focal scale of (nearly) 0 is taken as 0.0001.
    r[27] = 0.0001f;
    ASSERT_TRUE(pfx_.SetToneParameters(r));
    const float atFloor = Value("fFocalPlane");
    EXPECT_FLOAT_EQ(atFloor, atScaleTwo * 2.0f / 0.0001f);
    for (float tiny : {0.0f, 1e-5f, -1e-5f}) {
        r[27] = tiny;
        ASSERT_TRUE(pfx_.SetToneParameters(r));
        EXPECT_FLOAT_EQ(Value("fFocalPlane"), atFloor) << tiny;
    }

    // Gamma 0 and a plane distance of 0 give neutral values, not infinities.
    r[0] = 0.0f;
    r[26] = 0.0f;
    ASSERT_TRUE(pfx_.SetToneParameters(r));
    EXPECT_FLOAT_EQ(Value("fGamma"), 1.0f);
    EXPECT_FLOAT_EQ(Value("fPlaneDist"), 0.0f);
    EXPECT_FLOAT_EQ(Value("fFocalPlane"), 0.0f);
}

// A scene with a look of its own keeps the map's values and selector and puts them back whole.
TEST_F(PostEffectPfxTest, AKeptLookComesBackAfterAnotherWasSet) {
    ASSERT_TRUE(InitPfx());
    pfx_.techniqueSelector = 0xE0;
    SetValue("fSaturate", 0.7f);
    SPfxLookValues kept;
    pfx_.KeepLookValues(kept);
    EXPECT_EQ(kept.selector, 0xE0);
    EXPECT_EQ(kept.sizes[0], 4u) << "fGamma is one float";
    SToneRecord r;
    r[0] = 2.0f;
    r[2] = 1.3f;
    r[10] = 0.2f;
    r[11] = 4.0f;
    ASSERT_TRUE(pfx_.SetToneParameters(r));
    SLightShaftRecord s;
    s[0] = 0.4f;
    s[3] = 1.0f;
    s[4] = 0.9f;
    pfx_.SetLightShaftParameters(s);
    pfx_.techniqueSelector = 0x84;
    ASSERT_FLOAT_EQ(Value("fSaturate"), 1.3f);
    pfx_.PutBackLookValues(kept);
    EXPECT_EQ(pfx_.techniqueSelector, 0xE0);
    EXPECT_FLOAT_EQ(Value("fSaturate"), 0.7f);
    EXPECT_FLOAT_EQ(Value("fGamma"), 1.0f);
    EXPECT_FLOAT_EQ(Value("vExposureRange", 1), 3.0f);
    EXPECT_FLOAT_EQ(Value("vLightShaftNoizeParams", 0), 0.0f);
}

// The light shafts over the land map, the view's projection chosen so that the sun lies in front
// of the eye (w = 1) or behind it (w = -1). A case that makes the stage a battle map gets back the
// stage mode it found.
class PostEffectShaftTest : public PostEffectPfxTest {
protected:
    void SetUp() override {
        PostEffectPfxTest::SetUp();
        mode_ = GetStage().stageData.stageMode;
        GetStage().stageData.stageMode = kStageModeLand;
    }
    void TearDown() override {
        GetStage().stageData.stageMode = mode_;
        PostEffectPfxTest::TearDown();
    }
    void SetSunSide(float w) {
        vhgl::S_MATRIX m{};
        m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
        m.m[3][3] = w;
        GetMainView().viewProjection = m;
    }
    SLightShaftRecord Record() const {
        SLightShaftRecord s;
        for (int i = 0; i < 7; ++i) s[i] = 0.5f + 0.1f * static_cast<float>(i);
        return s;
    }

private:
    std::int32_t mode_ = kStageModeNoGround;
};

TEST_F(PostEffectShaftTest, ShaftsGoOffFromTheRegionLevelButTheNoiseStays) {
    ASSERT_TRUE(InitPfx());
    SetSunSide(1.0f);
    const SLightShaftRecord s = Record();
    struct Case {
        int level;
        bool on;
    };
    for (const Case& k : {Case{3, true}, Case{4, false}, Case{5, false}}) {
        GetStage().cameraCtrl.distance = GetZoomLevelDistance(k.level);
        EXPECT_EQ(PfxLightShaftsOn(), k.on) << k.level;
        pfx_.SetLightShaftParameters(s);
        // The fourth power value goes through unweighted while the shafts are on.
        EXPECT_FLOAT_EQ(Value("vLightShaftPower", 3), k.on ? s[3] : 0.0f) << k.level;
        if (!k.on) {
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Value("vLightShaftPower", i), 0.0f) << k.level;
        }
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Value("vLightShaftNoizeParams", i), s[4 + i]) << k.level;
        EXPECT_FLOAT_EQ(Value("vLightViewPos", 2), 0.9985f);
    }
}

TEST_F(PostEffectShaftTest, OnABattleMapTheHighAndTopViewsHaveNoShafts) {
    ASSERT_TRUE(InitPfx());
    ResetMainView();
    RequestViewModule(kViewModuleBattle, true);
    SwitchViewModule();
    auto* battle = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(battle, nullptr);
    SetSunSide(1.0f);
    GetStage().stageData.stageMode = kStageModeBattle;
    // The land map's zoom does not count on a battle map.
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(5);
    const SLightShaftRecord s = Record();
    struct Case {
        std::int32_t state;
        bool on;
    };
    for (const Case& k : {Case{kBattleLevel0, true}, Case{kBattleLevel2, true}, Case{kBattleLevel3, false},
                          Case{kBattleLevel3To4, false}, Case{kBattleLevel4, false}}) {
        battle->state = k.state;
        EXPECT_EQ(PfxLightShaftsOn(), k.on) << k.state;
        pfx_.SetLightShaftParameters(s);
        EXPECT_FLOAT_EQ(Value("vLightShaftPower", 3), k.on ? s[3] : 0.0f) << k.state;
    }
    ReleaseViewModuleSlot();
    ResetMainView();
}

TEST_F(PostEffectShaftTest, TheSunStandsAboveTheMiddleOfTheMapWhereTheLightComesFrom) {
    ASSERT_TRUE(InitPfx());
    // The projection keeps x and y: the screen position is the sun's place in the world.
    SetSunSide(1.0f);
    pfx_.SetLightShaftParameters(Record());
    SStageLightSet light{};
    GetStageEnvironment().GetSunLightSet(CurrentStageEnvironmentFrame(), light);
    const float elevation = GetStageEnvironment().currentSun.elevation * 0.01745329f;
    const float horizontal = std::hypot(light.light0Direction[0], light.light0Direction[2]);
    ASSERT_GT(horizontal, 0.0f);
    const float middleX = static_cast<float>(GetStage().desc.cellsX) * CStageDesc::kCellSize / 2.0f;
    EXPECT_NEAR(Value("vLightViewPos", 1), 500000.0f * std::sin(elevation), 1.0f);
    EXPECT_NEAR(Value("vLightViewPos", 0),
                middleX - 500000.0f * std::cos(elevation) * light.light0Direction[0] / horizontal, 2.0f);
}

TEST_F(PostEffectShaftTest, ASunBehindTheEyeGivesNoShafts) {
    ASSERT_TRUE(InitPfx());
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(1);
    const SLightShaftRecord s = Record();
    SetSunSide(-1.0f);
    pfx_.SetLightShaftParameters(s);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Value("vLightShaftPower", i), 0.0f) << i;
        EXPECT_TRUE(std::isfinite(Value("vLightViewPos", i < 3 ? i : 0))) << i;
    }
    EXPECT_FLOAT_EQ(Value("vLightShaftNoizeParams", 0), s[4]);
}

// Over the demo archive: the post-effect file and the three texture packs come from their entries
// and the packs' textures are bound by name; everything goes back at the end.
class PostEffectPfxArchiveTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(StartHeadlessDevice(&platformSystem_, &device_));
        // The scene texture gives the post effect's work textures their size.
        ASSERT_TRUE(InitRenderTargetSet());
        GetRenderTargetSet()->entries[kPfxSceneRenderTexture].textures[0] =
            device_->CreateTextureWithSurfaces(320, 180, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    }
    void TearDown() override {
        pfx_.Release();
        DestroyRenderTargetSet();
        EXPECT_EQ(vhgl::GetPostEffectSystem(), nullptr);
        StopHeadlessDevice(&platformSystem_, &device_);
        ArchiveFixture::TearDown();
    }
    [[nodiscard]] const void* TextureValue(int container, const char* name) const {
        std::uint32_t type = 0;
        const void* data = pfx_.params[container]->GetValueByName(name, nullptr, &type, nullptr);
        EXPECT_EQ(type, vhgl::kPeTypeTexture) << name;
        const void* entry = nullptr;
        if (data != nullptr) std::memcpy(&entry, data, sizeof entry);
        return entry;
    }

    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    CVHGLPfxManager pfx_;
};

TEST_F(PostEffectPfxArchiveTest, InitReadsTheFileAndBindsThePacks) {
    ASSERT_TRUE(pfx_.Init());
    EXPECT_TRUE(pfx_.initialised);
    ASSERT_NE(pfx_.effectTextures, nullptr);
    ASSERT_NE(pfx_.noiseTextures, nullptr);
    ASSERT_NE(pfx_.blurWeightTextures, nullptr);
    EXPECT_EQ(pfx_.effectTextures->GetCount(), 2u);
    EXPECT_EQ(pfx_.noiseTextures->GetCount(), 1u);
    EXPECT_EQ(pfx_.blurWeightTextures->GetCount(), 1u);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(TextureValue(c, "texAnimation"), pfx_.effectTextures->GetEntry(0)) << c;
        EXPECT_EQ(TextureValue(c, "texDark"), pfx_.effectTextures->GetEntry(1)) << c;
        EXPECT_EQ(TextureValue(c, "texShaftNoise"), pfx_.noiseTextures->GetEntry(0)) << c;
    }
}

// The glow leaves its light shafts out while their power is nothing, but a software rasterizer
// still reads their taps: they read the depth image then, and the scene and the noise picture
// again as soon as any colour of the power (or one that is not a number) is on.
TEST_F(PostEffectPfxArchiveTest, TheShaftsReadTheSceneAndTheNoiseOnlyWhileTheyHavePower) {
    GetRenderTargetSet()->entries[kPfxDepthRenderTexture].textures[0] =
        device_->CreateTextureWithSurfaces(320, 180, 1, vhgl::kFormatCodeR32F, 0, 0);
    ASSERT_TRUE(pfx_.Init());
    ASSERT_NE(pfx_.depthTexture, nullptr);
    ASSERT_NE(pfx_.noiseTextures, nullptr);
    pfx_.techniqueSelector = 0xE4;
    struct Case {
        float power[4];
        bool reads;
    };
    const float nan = std::nanf("");
    for (const Case& k : {Case{{0.0f, 0.0f, 0.0f, 1.0f}, false}, Case{{0.0f, 0.0f, 0.25f, 0.0f}, true},
                          Case{{-0.0f, 0.0f, 0.0f, 0.0f}, false}, Case{{0.0f, nan, 0.0f, 0.0f}, true}}) {
        ASSERT_TRUE(pfx_.params[0]->SetValueByName("vLightShaftPower", k.power, sizeof k.power));
        (void)pfx_.Render();
        const void* scene = &pfx_.sceneTexture->entry;
        const void* depth = &pfx_.depthTexture->entry;
        EXPECT_EQ(TextureValue(0, "texLightScene"), k.reads ? scene : depth) << k.power[0] << k.power[1] << k.power[2];
        EXPECT_EQ(TextureValue(0, "texShaftNoise"), k.reads ? pfx_.noiseTextures->GetEntry(0) : depth)
            << k.power[0] << k.power[1] << k.power[2];
    }
}

}  // namespace
}  // namespace zorel::test
