// The game's post effect on the OpenGL device (SDL's offscreen driver): a grey scene drawn into
// the scene texture goes through the look's plain tone map onto the back buffer, read back after
// Present, for a table of looks. A neutral look gives the grey back; exposure, value and gamma
// move it as the look's values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game_heap.h"
#include "app/render_targets.h"
#include "engine/device/texture_context.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_textures.h"
#include "render/pfx_manager.h"
#include "tests/engine/gl/engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/post_effect_source.h"
#include "tools/databuild/post_effect_textures.h"
#include "ui/texture_pack.h"

namespace zorel::test {
namespace {

using gltest::kSize;

// A neutral look (gamma, saturation and value 1, exposure 3) with the bloom weight given, whose
// bloom takes what lies above a quarter.
SToneRecord GlowLook(float bloomWeight) {
    SToneRecord r;
    r[0] = 1.0f;
    r[2] = 1.0f;
    r[3] = 1.0f;
    r[8] = 3.0f;
    r[14] = bloomWeight;
    r[15] = 0.25f;
    return r;
}

class PfxGlTest : public gltest::EngineGlTest {
protected:
    static constexpr std::size_t kRegion = 256 * 1024;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(InitRenderTargetSet());
        GetRenderTargetSet()->entries[kPfxSceneRenderTexture].textures[0] =
            device_->CreateTextureWithSurfaces(kSize, kSize, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
        ASSERT_NE(RenderTextureOfSetTexture(kPfxSceneRenderTexture), nullptr);
        std::string error;
        ASSERT_TRUE(databuild::BuildPostEffectTexturesEntry(DemoFolder(), {"effect"}, &effectBytes_, &error)) << error;
        ASSERT_TRUE(databuild::BuildPostEffectTexturesEntry(DemoFolder(), {"noise"}, &noiseBytes_, &error)) << error;
        OpenPostEffect(0);
    }
    // The work texture (texBackUp), plain or sRGB as the game's render-target table makes it,
    // then the post effect over it; its glow passes draw into a half-size target of its own.
    void OpenPostEffect(std::uint32_t backUpSrgb) {
        pfx_.Release();
        if (effectPack_ != nullptr) effectPack_->Release();
        if (noisePack_ != nullptr) noisePack_->Release();
        effectPack_ = noisePack_ = nullptr;
        vhgl::CResource*& backUp = GetRenderTargetSet()->entries[kPfxBackUpRenderTexture].textures[0];
        if (backUp != nullptr) backUp->Release();
        backUp = device_->CreateTextureWithSurfaces(kSize, kSize, 1, vhgl::kFormatCodeA8R8G8B8, 0, backUpSrgb);
        std::string file;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoPostEffectFile(DemoFolder(), "game.txt", false, &file, &error)) << error;
        ASSERT_TRUE(pfx_.InitFromFile(file.data(), static_cast<std::uint32_t>(file.size())));
        effectPack_ = LoadTexturePackFromMemory(effectBytes_.data(), effectBytes_.size());
        ASSERT_NE(effectPack_, nullptr);
        ASSERT_TRUE(pfx_.params[0]->SetTextureByName("texDark", effectPack_->GetEntry(1)));
        // The shafts read the scene and the noise, bound when there is a noise pack.
        noisePack_ = LoadTexturePackFromMemory(noiseBytes_.data(), noiseBytes_.size());
        ASSERT_NE(noisePack_, nullptr);
        ASSERT_TRUE(pfx_.params[0]->SetTextureByName("texShaftNoise", noisePack_->GetEntry(0)));
        ASSERT_TRUE(pfx_.params[0]->SetTextureByName("texLightScene", &pfx_.sceneTexture->entry));
        pfx_.techniqueSelector = 0x84;
    }
    void TearDown() override {
        pfx_.Release();
        if (effectPack_ != nullptr) effectPack_->Release();
        if (noisePack_ != nullptr) noisePack_->Release();
        DestroyRenderTargetSet();
        EngineGlTest::TearDown();
        GetGameHeap().Detach();
        std::free(region_);
    }

    // The frame: the scene (one grey) into the scene texture, the post effect onto the back buffer;
    // the pixel at the middle, where the vignette leaves the picture as it is.
    std::uint32_t Frame(std::uint32_t sceneArgb) {
        EXPECT_TRUE(pfx_.BeginScene());
        device_->Clear(vhgl::kClearColor, gltest::Abgr(sceneArgb), 1.0f, 0);
        EXPECT_TRUE(pfx_.Render());
        Show();
        return Pixel(kSize / 2, kSize / 2);
    }

    void* region_ = nullptr;
    std::string effectBytes_;
    std::string noiseBytes_;
    vhgl::CDX9TexContext* effectPack_ = nullptr;
    vhgl::CDX9TexContext* noisePack_ = nullptr;
    CVHGLPfxManager pfx_;
};

TEST_F(PfxGlTest, AGreyThroughTheToneMapFollowsTheLook) {
    struct Case {
        const char* what;
        float gamma;     // the look's gamma; the shader raises to 1 / gamma
        float exposure;  // 3 is neutral
        float value;
    };
    const Case cases[] = {
        {"neutral", 1.0f, 3.0f, 1.0f},
        {"half the exposure", 1.0f, 1.5f, 1.0f},
        {"brighter value", 1.0f, 3.0f, 1.25f},
        {"gamma 2", 2.0f, 3.0f, 1.0f},
        {"gamma 0 is neutral", 0.0f, 3.0f, 1.0f},
    };
    const float grey = 128.0f / 255.0f;
    for (const Case& k : cases) {
        SToneRecord r;
        r[0] = k.gamma;
        r[2] = 1.0f;
        r[3] = k.value;
        r[8] = k.exposure;
        r[15] = 0.8f;
        ASSERT_TRUE(pfx_.SetToneParameters(r)) << k.what;
        const std::uint32_t argb = Frame(0xFF808080u);
        const float power = k.gamma != 0.0f ? 1.0f / k.gamma : 1.0f;
        const float want =
            255.0f * std::pow(std::clamp(std::clamp(grey * k.exposure / 3.0f, 0.0f, 1.0f) * k.value, 0.0f, 1.0f), power);
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<float>(argb >> shift & 0xFFu), want, 3.0f) << k.what << " channel " << shift;
        }
        ASSERT_TRUE(device_->BeginScene(gltest::gfx::kClearTarget * 8, gltest::Abgr(gltest::kGrey), 1.0f, 0));
    }
}

// Every look runs on the device; with no bloom weight and no shaft power their glow adds nothing,
// and with them the middle grows brighter.
TEST_F(PfxGlTest, EveryLookRunsAndItsGlowFollowsBloomAndShafts) {
    SToneRecord r = GlowLook(0.0f);
    for (std::uint16_t selector : kPfxTechniqueSelectors) {
        pfx_.techniqueSelector = selector;
        for (float glow : {0.0f, 4.0f}) {
            r[14] = glow;
            ASSERT_TRUE(pfx_.SetToneParameters(r));
            const float power[4] = {glow, glow, glow, 1.0f};
            ASSERT_TRUE(pfx_.params[0]->SetValueByName("vLightShaftPower", power, sizeof power));
            const std::uint32_t argb = Frame(0xFF808080u);
            EXPECT_EQ(pfx_.effects[0]->LastTechnique(), PfxTechniqueIndex(selector));
            const float green = static_cast<float>(argb >> 8 & 0xFFu);
            if (glow == 0.0f || selector == 0x84) {
                EXPECT_NEAR(green, 128.0f, 3.0f) << std::hex << selector << " glow " << glow;
            } else {
                EXPECT_GT(green, 140.0f) << std::hex << selector << " glow " << glow;
            }
            ASSERT_TRUE(device_->BeginScene(gltest::gfx::kClearTarget * 8, gltest::Abgr(gltest::kGrey), 1.0f, 0));
        }
    }
}

// The glow reads back alike whether the work texture is plain or, as the game's render-target
// table makes it, sRGB: the bloom and shaft looks brighten the grey alike over both.
TEST_F(PfxGlTest, TheGlowReadsBackAlikeFromAPlainAndAnSrgbWorkTexture) {
    SToneRecord r = GlowLook(1.0f);
    for (std::uint16_t selector : {std::uint16_t{0xC4}, std::uint16_t{0xE0}, std::uint16_t{0xE4}}) {
        float green[2] = {};
        for (std::uint32_t srgb : {0u, 1u}) {
            OpenPostEffect(srgb);
            ASSERT_FALSE(HasFatalFailure());
            pfx_.techniqueSelector = selector;
            ASSERT_TRUE(pfx_.SetToneParameters(r));
            const float power[4] = {0.5f, 0.5f, 0.5f, 1.0f};
            ASSERT_TRUE(pfx_.params[0]->SetValueByName("vLightShaftPower", power, sizeof power));
            green[srgb] = static_cast<float>(Frame(0xFF606060u) >> 8 & 0xFFu);
            ASSERT_TRUE(device_->BeginScene(gltest::gfx::kClearTarget * 8, gltest::Abgr(gltest::kGrey), 1.0f, 0));
        }
        EXPECT_GT(green[0], 0x60 + 8) << std::hex << selector << ": the glow brightens the grey";
        EXPECT_NEAR(green[1], green[0], 3.0f) << std::hex << selector << ": the sRGB work texture";
    }
}

// The glow is drawn at half the screen's size and stretched back over all of it: every look with
// a glow brightens the grey in each quarter of the screen, not in one corner alone, and alike in
// all four (the grey is even and so is its glow).
TEST_F(PfxGlTest, TheHalfSizeGlowCoversTheWholeScreen) {
    SToneRecord r = GlowLook(1.0f);
    const std::uint32_t quarter = kSize / 4;
    const std::uint32_t spots[4][2] = {
        {quarter, quarter}, {3 * quarter, quarter}, {quarter, 3 * quarter}, {3 * quarter, 3 * quarter}};
    for (std::uint16_t selector : {std::uint16_t{0xC4}, std::uint16_t{0xE0}, std::uint16_t{0xE4}}) {
        pfx_.techniqueSelector = selector;
        float green[2][4] = {};
        for (int glow = 0; glow < 2; ++glow) {
            r[14] = glow != 0 ? 1.0f : 0.0f;
            ASSERT_TRUE(pfx_.SetToneParameters(r));
            const float p = glow != 0 ? 0.5f : 0.0f;
            const float power[4] = {p, p, p, 1.0f};
            ASSERT_TRUE(pfx_.params[0]->SetValueByName("vLightShaftPower", power, sizeof power));
            (void)Frame(0xFF606060u);
            for (int k = 0; k < 4; ++k) {
                green[glow][k] = static_cast<float>(Pixel(spots[k][0], spots[k][1]) >> 8 & 0xFFu);
            }
            ASSERT_TRUE(device_->BeginScene(gltest::gfx::kClearTarget * 8, gltest::Abgr(gltest::kGrey), 1.0f, 0));
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(green[1][k], green[0][k] + 8) << std::hex << selector << " quarter " << k;
            EXPECT_NEAR(green[1][k] - green[0][k], green[1][0] - green[0][0], 4.0f) << std::hex << selector << " quarter " << k;
        }
    }
}

}  // namespace
}  // namespace zorel::test
