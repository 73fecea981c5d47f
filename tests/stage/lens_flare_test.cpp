// The sun's lens flare: when the sun counts as on the screen, the fade as a ridge comes between
// the sun and the eye, the ring and the sprites laid out along the line through the screen's
// centre, their colours, and a texture set of too few textures drawn in the colours alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/lens_flare.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

TEST(LensFlareScreen, TheSunCountsAsOnTheScreenUpToItsEdges) {
    struct Case {
        const char* what;
        S_VECTOR4 clip;
        bool on;
    };
    const Case cases[] = {
        {"in the middle", {0.0f, 0.0f, 0.5f, 2.0f}, true},
        {"exactly at the right edge", {2.0f, 0.0f, 0.5f, 2.0f}, true},
        {"exactly at the left edge", {-2.0f, 0.0f, 0.5f, 2.0f}, true},
        {"just past the right edge", {2.001f, 0.0f, 0.5f, 2.0f}, false},
        {"a quarter above the top still counts", {0.0f, 2.5f, 0.5f, 2.0f}, true},
        {"beyond that it does not", {0.0f, 2.51f, 0.5f, 2.0f}, false},
        {"below the bottom likewise", {0.0f, -2.51f, 0.5f, 2.0f}, false},
        {"behind the near plane", {0.0f, 0.0f, -0.01f, 2.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FlareSunOnScreen(c.clip), c.on) << c.what;
}

TEST(LensFlareColours, TheSpritesTakeTheirColourUnderTheirAlpha) {
    EXPECT_EQ(FlareSpriteColor(0), 0x005C5AA5u);
    EXPECT_EQ(FlareSpriteColor(24), 0x185C5AA5u);
    EXPECT_EQ(FlareSpriteColor(255), 0xFF5C5AA5u);
    // Red in the low byte: (165, 90, 92).
    EXPECT_EQ(FlareSpriteColor(255) & 0xFFu, 165u);
    EXPECT_EQ(FlareSpriteColor(255) >> 8 & 0xFFu, 90u);
    EXPECT_EQ(FlareSpriteColor(255) >> 16 & 0xFFu, 92u);
}

TEST(LensFlareGeometry, TheRingAndTheSpritesLieAlongTheLineThroughTheCentre) {
    SFlareFrame f;
    f.sunX = 300.0f;
    f.sunY = 100.0f;
    f.endX = 1100.0f;
    f.endY = 600.0f;
    f.size = 0.5f;
    f.intensity = 1.0f;
    f.width = 1920.0f;
    SFlareVertex ring[kFlareRingVertices];
    BuildFlareRing(f, ring);
    const float outerX = 0.85f * 300.0f + 0.15f * 1100.0f;
    const float outerY = 0.85f * 100.0f + 0.15f * 600.0f;
    const float innerX = 0.95f * 300.0f + 0.05f * 1100.0f;
    const float innerY = 0.95f * 100.0f + 0.05f * 600.0f;
    for (std::uint32_t k = 0; k <= kFlareRingSegments; ++k) {
        const SFlareVertex& o = ring[2 * k];
        const SFlareVertex& i = ring[2 * k + 1];
        EXPECT_NEAR(std::hypot(o.x - outerX, o.y - outerY), 0.5f * 600.0f * 1.5f, 0.05f) << k;
        EXPECT_NEAR(std::hypot(i.x - innerX, i.y - innerY), 0.5f * 300.0f * 1.5f, 0.05f) << k;
        EXPECT_FLOAT_EQ(o.u, 0.125f * static_cast<float>(k));
        EXPECT_EQ(o.v, 0.0f);
        EXPECT_EQ(i.v, 1.0f);
        EXPECT_EQ(o.color >> 24, 42u) << "the ring's alpha at full intensity";
        EXPECT_EQ(o.color & 0xFFFFFFu, 0xFFFFFFu);
    }
    // The first pair lies straight below each centre (sine 0, cosine 1), and the ring closes.
    EXPECT_NEAR(ring[0].x, outerX, 0.01f);
    EXPECT_NEAR(ring[0].y, outerY + 450.0f, 0.01f);
    EXPECT_NEAR(ring[2 * kFlareRingSegments].x, ring[0].x, 0.05f);
    EXPECT_NEAR(ring[2 * kFlareRingSegments].y, ring[0].y, 0.05f);

    SFlareVertex sprites[kFlareSpriteVertices];
    BuildFlareSprites(f, sprites);
    const float turn = std::atan2(1100.0f - 300.0f, -2.0f * (600.0f - 100.0f));
    for (std::uint32_t k = 0; k < kFlareSprites; ++k) {
        const SFlareVertex* q = sprites + 6 * k;
        const float u = static_cast<float>(k) / 9.0f;
        // Texture corners (0, 0) and (1, 1) are opposite: their midpoint is the sprite's centre.
        EXPECT_NEAR((q[0].x + q[5].x) * 0.5f, 300.0f + 800.0f * u, 0.01f) << k;
        EXPECT_NEAR((q[0].y + q[5].y) * 0.5f, 100.0f + 500.0f * u, 0.01f) << k;
        EXPECT_EQ(q[2].x, q[3].x) << "the two triangles share their edge";
        EXPECT_EQ(q[1].y, q[4].y);
        const float v = (u / 0.3f - std::floor(u / 0.3f)) * 0.9f + 0.1f;
        const float half = v * ((u - std::floor(u)) * 5.5f + 0.5f) * 0.5f * 1.5f * 24.0f;
        EXPECT_NEAR(std::hypot(q[2].x - q[0].x, q[2].y - q[0].y), 2.0f * half, 0.01f) << k;
        // The edge from (0, 0) to (1, 0) runs along the turn.
        EXPECT_NEAR(std::atan2(q[2].y - q[0].y, q[2].x - q[0].x), turn, 0.001f) << k;
        EXPECT_EQ(q[0].color & 0xFFFFFFu, 0x5C5AA5u);
    }
    EXPECT_EQ(sprites[0].color >> 24, 24u) << "the line's ends are the faintest";
    EXPECT_GT(sprites[6 * 4].color >> 24, sprites[6 * 1].color >> 24) << "and its middle the brightest";

    // No intensity, no alpha.
    f.intensity = 0.0f;
    BuildFlareRing(f, ring);
    BuildFlareSprites(f, sprites);
    EXPECT_EQ(ring[7].color >> 24, 0u);
    EXPECT_EQ(sprites[13].color >> 24, 0u);
}

TEST(LensFlareGeometry, TheCameraFactorRunsFromTheNearestToTheFarthestDistance) {
    EXPECT_EQ(FlareCameraFactor(100.0f, 36200.0f), 0.0f);
    EXPECT_EQ(FlareCameraFactor(2400.0f, 36200.0f), 0.0f);
    EXPECT_FLOAT_EQ(FlareCameraFactor(19300.0f, 36200.0f), 0.5f);
    EXPECT_EQ(FlareCameraFactor(36200.0f, 36200.0f), 1.0f);
    EXPECT_EQ(FlareCameraFactor(300000.0f, 7000.0f), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The fade

// A land-scale ground of 256 x 256 flat cells; the sun placed towards -z of it, a view from just
// above the ground near its -z edge looking at it.
class LensFlareFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        terrain_ = std::make_unique<TestTerrain>(256, 256, 0);
        flare_.desc = &GetStageDesc();
        flare_.visibility = 1.0f;
        // A light travelling towards +z: the sun stands towards -z.
        flare_.PlaceSun(S_VECTOR4{0.0f, -1.0f, 1.0f, 0.0f});
        // The map camera's lens and clip planes over a 1280 x 720 screen.
        const CView::SParams lens{35.0f, 200.0f, 4190000.0f, 0.0f, 0.0f, 1280.0f, 720.0f};
        view_.Setup(&lens);
        view_.SetEye(S_VECTOR4{32000.0f, 300.0f, 3000.0f, 1.0f});
        view_.SetTarget(S_VECTOR4{32000.0f, 1500.0f, -20000.0f, 1.0f});
        view_.SetAspect(16.0f / 9.0f);
        view_.UpdateMatrices();
    }
    void TearDown() override { terrain_.reset(); }

    // A ridge along x on the grid points of row j.
    void Ridge(std::uint32_t j, std::uint8_t height) {
        for (std::uint32_t i = 0; i <= 256; ++i) terrain_->Point(i, j).height = height;
    }
    std::vector<float> Frames(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            flare_.StepVisibility(view_);
            out.push_back(flare_.visibility);
        }
        return out;
    }

    std::unique_ptr<TestTerrain> terrain_;
    CLensFlare flare_;
    CView view_;
};

TEST_F(LensFlareFadeTest, TheSunStandsFarOutInTheLightsDirectionAndShowsOverOpenGround) {
    EXPECT_FLOAT_EQ(flare_.sunPosition.x, 32000.0f);
    EXPECT_FLOAT_EQ(flare_.sunPosition.z, 32000.0f - 500000.0f) << "along z the full distance";
    EXPECT_NEAR(flare_.sunPosition.y, 500000.0f * std::sin(0.05235988f), 0.5f);
    flare_.visibility = 0.0f;
    EXPECT_EQ(Frames(5), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f})) << "it fades in over four frames";
}

TEST_F(LensFlareFadeTest, ARidgeBetweenTheSunAndTheEyeFadesItOutInFourFrames) {
    // 40 steps (1320 units) high, 1000 units in front of the eye towards the sun.
    Ridge(8, 40);
    EXPECT_EQ(Frames(5), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
}

TEST_F(LensFlareFadeTest, GroundBehindTheEyeDoesNotHideTheSun) {
    // The same ridge on the other side of the eye, away from the sun.
    Ridge(20, 40);
    EXPECT_EQ(Frames(2), (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(LensFlareFadeTest, TheSunOffTheScreenFadesItOut) {
    view_.SetTarget(S_VECTOR4{32000.0f, 300.0f, 30000.0f, 1.0f});  // turned away from the sun
    view_.UpdateMatrices();
    // Behind the eye the sun has no place on the screen: nothing is drawn while it fades.
    SFlareFrame frame;
    EXPECT_FALSE(flare_.FrameFor(view_, 1280.0f, 720.0f, &frame)) << "drawn mirrored through the eye";
    EXPECT_EQ(Frames(4), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
}

// The flare shrinks from its full size at the nearest camera to 0.43 of it at the farthest (36,200
// on the land map, 7,000 on a battle stage), and its line reaches from twice the way to the
// centre down to 1.2 times it.
TEST_F(LensFlareFadeTest, TheFlaresSizeAndReachFollowTheCameraDistance) {
    const struct {
        float distance;
        bool battle;
        float size;
        float reach;
    } cases[] = {
        {2000.0f, false, 1.0f, 2.0f},       {19300.0f, false, 0.715f, 1.6f}, {36200.0f, false, 0.43f, 1.2f},
        {60000.0f, false, 0.43f, 1.2f},     {4700.0f, true, 0.715f, 1.6f},   {7000.0f, true, 0.43f, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << (c.battle ? " in battle" : ""));
        GetStageDesc().isBattleStage = c.battle ? 1 : 0;
        view_.SetTarget(S_VECTOR4{32000.0f, 300.0f, 3000.0f - c.distance, 1.0f});
        view_.UpdateMatrices();
        SFlareFrame f;
        ASSERT_TRUE(flare_.FrameFor(view_, 1280.0f, 720.0f, &f));
        EXPECT_NEAR(f.size, c.size, 1e-4f);
        if (std::fabs(f.sunX - 640.0f) > 1.0f) {
            EXPECT_NEAR((f.endX - f.sunX) / (640.0f - f.sunX), c.reach, 1e-3f);
        }
        EXPECT_NEAR((f.endY - f.sunY) / (360.0f - f.sunY), c.reach, 1e-3f);
    }
    GetStageDesc().isBattleStage = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing with too few textures

class LensFlareDrawTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        saved_ = GetMainView();
        terrain_ = std::make_unique<TestTerrain>(256, 256, 0);
        CView& view = GetMainView();
        view.SetEye(S_VECTOR4{32000.0f, 300.0f, 3000.0f, 1.0f});
        view.SetTarget(S_VECTOR4{32000.0f, 1500.0f, -20000.0f, 1.0f});
        view.UpdateMatrices();
    }
    void TearDown() override {
        terrain_.reset();
        GetMainView() = saved_;
        StageFixture::TearDown();
    }

    // Whether the ring's and the sprites' draws had a texture on sampler 0, for a set of n
    // textures.
    std::vector<bool> TexturedDraws(int n) {
        const std::string pack = TexturePack(n);
        vhgl::CDX9TexContext* set = LoadTextureFromMemory(pack.data(), static_cast<std::uint32_t>(pack.size()), false);
        EXPECT_NE(set, nullptr);
        CStageResource resources;
        resources.lensFlare = set;
        CLensFlare flare;
        (void)flare.Create(GetStageDesc(), resources);
        flare.PlaceSun(S_VECTOR4{0.0f, -1.0f, 1.0f, 0.0f});
        platform::gfx::Device* platformDevice = device_->GetPlatformDevice();
        std::vector<bool> textured;
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor, 0, 1.0f, 0));
        EXPECT_TRUE(device_->Begin2D());
        platform::gfx::headless::SetCallLogEnabled(platformDevice, true);
        platform::gfx::headless::ClearCalls(platformDevice);
        flare.Draw(device_);
        device_->End2D();
        device_->EndScene();
        const void* bound = nullptr;
        for (const auto& call : platform::gfx::headless::Calls(platformDevice)) {
            if (call.kind == platform::gfx::headless::CallKind::SetTexture && call.args[0] == 0) bound = call.object;
            if (call.kind == platform::gfx::headless::CallKind::DrawPrimitive) textured.push_back(bound != nullptr);
        }
        platform::gfx::headless::SetCallLogEnabled(platformDevice, false);
        flare.Release();
        resources.lensFlare = nullptr;
        set->Release();
        return textured;
    }

    std::unique_ptr<TestTerrain> terrain_;
    CView saved_;
};

TEST_F(LensFlareDrawTest, TheRingTakesTheSecondTextureAndTheSpritesTheThird) {
    struct Case {
        int textures;
        std::vector<bool> textured;  // ring, sprites
    };
    const Case cases[] = {
        {1, {false, false}},
        {2, {true, false}},
        {3, {true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(TexturedDraws(c.textures), c.textured) << c.textures << " textures";
}

}  // namespace
}  // namespace zorel::test
