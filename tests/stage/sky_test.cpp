// The sky: the dome's mesh and its haze, the sun's sprites, the blend between sky states, the
// background's two bands, and the draws on a headless device (which dome and sprites are drawn for
// the camera, through the device's loss and reset).
#include "stage/scenery/sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "engine/shader/shader.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/stage_render_set.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/render_helpers.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"

namespace zorel::test {
namespace {

namespace hl = platform::gfx::headless;

constexpr double kSkyDegree = 3.14159265358979 / 180.0;

// A half float's value (normal numbers and zero, which is all the sky writes).
float SkyHalf(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F;
    const float mantissa = static_cast<float>(h & 0x3FF) / 1024.0f;
    const float magnitude = exponent == 0 ? std::ldexp(mantissa, -14) : std::ldexp(1.0f + mantissa, exponent - 15);
    return (h & 0x8000) != 0 ? -magnitude : magnitude;
}

std::array<float, 3> SkyPosition(const SSkyVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// 73 rings of 37 vertices from the zenith to sixty degrees down; the last column closes the ring on
// the first; the texture runs five times round and fades from the horizon's row over ten degrees.
TEST(SkyDomeTest, TheDomeHas2701VerticesFromTheZenithTo60DegreesDown) {
    std::vector<SSkyVertex> vertices(kSkyDomeVertexCount);
    std::vector<std::uint32_t> horizon(kSkyDomeVertexCount);
    BuildSkyDomeVertices(vertices.data(), horizon.data());
    EXPECT_EQ(kSkyDomeVertexCount, 2701u);
    EXPECT_NEAR(SkyDomeElevation(0), 90.0 * kSkyDegree, 1e-4);
    EXPECT_NEAR(SkyDomeElevation(72), -60.0 * kSkyDegree, 1e-4);
    for (std::uint32_t i = 0; i < kSkyDomeRings; ++i) {
        const std::array<float, 3> first = SkyPosition(vertices[i * kSkyDomeColumns]);
        const std::array<float, 3> last = SkyPosition(vertices[i * kSkyDomeColumns + 36]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(first[k], last[k], 1e-4) << "ring " << i;
        EXPECT_NEAR(first[1], std::sin(SkyDomeElevation(i)), 1e-5);
    }
    // Column 9 is a quarter turn: +x.
    const SSkyVertex& east = vertices[60 * kSkyDomeColumns + 9];
    EXPECT_GT(east.position[0], 0.0f);
    EXPECT_NEAR(east.position[2], 0.0f, 1e-4);
    EXPECT_NEAR(SkyHalf(vertices[0].uv[0]), 5.0f, 1e-3);
    EXPECT_NEAR(SkyHalf(vertices[18].uv[0]), 2.5f, 1e-3);
    EXPECT_NEAR(SkyHalf(vertices[36].uv[0]), 0.0f, 1e-3);
    const struct {
        std::uint32_t ring;
        float v;
    } rows[] = {{0, 0.0f}, {38, 0.0f}, {40, 0.3334f}, {43, 0.9583f}, {44, 1.0f}, {72, 1.0f}};
    for (const auto& row : rows) {
        EXPECT_NEAR(SkyHalf(vertices[row.ring * kSkyDomeColumns + 5].uv[1]), row.v, 2e-3) << "ring " << row.ring;
    }
}

// The haze: opaque at and below the horizon, clear from two degrees up, in between falling with
// the elevation; every column of a ring alike.
TEST(SkyDomeTest, TheHazeIsOpaqueAtAndBelowTheHorizonAndClearFromTwoDegreesUp) {
    std::vector<SSkyVertex> vertices(kSkyDomeVertexCount);
    std::vector<std::uint32_t> horizon(kSkyDomeVertexCount);
    BuildSkyDomeVertices(vertices.data(), horizon.data());
    for (std::uint32_t i = 0; i < kSkyDomeRings; ++i) {
        const double a = SkyDomeElevation(i) / kSkyDegree;
        std::uint32_t wanted = 0;
        if (a <= 0.0) {
            wanted = 255;
        } else if (a < 2.0) {
            wanted = static_cast<std::uint32_t>(255.0 * (1.0 - a / 2.0));
        }
        for (std::uint32_t j = 0; j < kSkyDomeColumns; ++j) {
            const std::uint32_t c = horizon[i * kSkyDomeColumns + j];
            ASSERT_EQ(c & 0xFFFFFFu, 0xFFFFFFu);
            ASSERT_EQ(c >> 24, wanted) << "ring " << i << " at " << a << " degrees";
        }
    }
    // The ring just over the horizon (0.42 degrees) is the only one between.
    EXPECT_EQ(horizon[43 * kSkyDomeColumns] >> 24, 201u);
    EXPECT_EQ(horizon[42 * kSkyDomeColumns] >> 24, 0u);
    EXPECT_EQ(horizon[44 * kSkyDomeColumns] >> 24, 255u);
}

// One strip of 10,510 indices: four for each quad between two rings, two joining each ring pair
// to the next; every triangle but the joins' lies between two neighbouring rings.
TEST(SkyDomeTest, TheDomeIsOneStripOf10510Indices) {
    std::vector<std::uint16_t> indices(kSkyDomeIndexCount + 8, 0xFFFF);
    ASSERT_EQ(BuildSkyDomeIndices(indices.data()), 10510u);
    EXPECT_EQ(indices[10510], 0xFFFF) << "nothing past the strip";
    const std::vector<std::uint16_t> head(indices.begin(), indices.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::uint16_t>{37, 0, 38, 1, 38, 1}));
    // The first join: the last index of the first pair repeated, then 73.
    EXPECT_EQ(indices[143], 36);
    EXPECT_EQ(indices[144], 36);
    EXPECT_EQ(indices[145], 73);
    EXPECT_EQ(indices[146], 74);
    std::set<std::uint16_t> used(indices.begin(), indices.begin() + 10510);
    EXPECT_EQ(used.size(), kSkyDomeVertexCount) << "every vertex in the strip";
    EXPECT_EQ(*used.rbegin(), kSkyDomeVertexCount - 1);
    EXPECT_EQ(indices[10509], 71 * 37 + 36) << "ends on the last column of ring 71";
}

// The sprites' heights: their sizes, but sprite 1 squeezed by the view's pitch and the sun's
// elevation, and every height held to 0-80 degrees.
TEST(SunSpriteTest, SpriteOneShrinksAsTheViewLooksDown) {
    SStageSunParams sun{};
    InitStageEnvironmentSet(sun);
    sun.size[0] = 2.0f;
    sun.size[1] = 12.0f;
    sun.size[2] = 35.0f;
    const vhgl::S_VECTOR4 target{1000.0f, 0.0f, 1000.0f, 1.0f};
    const vhgl::S_VECTOR4 above{1000.0f, 5000.0f, 1000.0f, 1.0f};
    const vhgl::S_VECTOR4 level{1000.0f, 0.0f, -4000.0f, 1.0f};
    const vhgl::S_VECTOR4 slanted{1000.0f, 5000.0f * std::sin(55 * kSkyDegree), 1000.0f - 5000.0f * std::cos(55 * kSkyDegree), 1.0f};
    const struct {
        const char* what;
        std::uint32_t sprite;
        float elevation;
        vhgl::S_VECTOR4 eye;
        float height;
    } cases[] = {
        {"sprite 0 as its size", 0, 10.0f, above, 2.0f},
        {"sprite 2 as its size", 2, 10.0f, above, 35.0f},
        {"sprite 1 looking straight down", 1, 10.0f, above, 0.0f},
        {"sprite 1 at 55 degrees of each", 1, 55.0f, slanted, 12.0f},
        {"sprite 1 level, sun at the horizon", 1, 0.0f, level, 12.0f / 0.3289899f},
        {"sprite 1 on its eye's point", 1, 0.0f, target, 12.0f / 0.3289899f},
        {"sprite 1 level, sun beyond the zenith", 1, 120.0f, level, 0.0f},
    };
    for (const auto& c : cases) {
        sun.elevation = c.elevation;
        EXPECT_NEAR(SunSpriteHeight(c.sprite, sun, c.eye, target), c.height, 1e-3) << c.what;
    }
    sun.size[1] = 40.0f;
    sun.elevation = 0.0f;
    EXPECT_EQ(SunSpriteHeight(1, sun, level, target), 80.0f) << "held to 80 degrees";
    EXPECT_EQ(SunSpriteHeight(3, sun, level, target), 0.0f) << "no fourth sprite";
}

// A sprite is centred on the sun's elevation straight ahead; at 90 degrees it sits on the zenith,
// its rows either side of it.
TEST(SunSpriteTest, TheSpritesSitOnTheSunsElevation) {
    for (float elevation : {10.0f, 90.0f}) {
        SCOPED_TRACE(elevation);
        SSkyVertex v[4];
        BuildSunSpriteVertices(v, 20.0f, 10.0f, elevation);
        float centre[3] = {};
        for (const SSkyVertex& corner : v) {
            for (int k = 0; k < 3; ++k) centre[k] += corner.position[k] * 0.25f;
            const float length = std::hypot(corner.position[0], corner.position[1], corner.position[2]);
            EXPECT_NEAR(length, 1.0f, 1e-5) << "on the unit sphere";
        }
        // Rows five degrees either side of the elevation, columns ten either side of straight ahead.
        const double e = elevation * kSkyDegree;
        const double half = 5.0 * kSkyDegree;
        EXPECT_NEAR(centre[0], 0.0f, 1e-5);
        EXPECT_NEAR(centre[1], std::sin(e) * std::cos(half), 1e-4);
        EXPECT_NEAR(centre[2], std::cos(e) * std::cos(half) * std::cos(10.0 * kSkyDegree), 1e-4);
        EXPECT_NEAR(v[0].position[1], std::sin(e + half), 1e-4) << "row 0 on top";
        EXPECT_NEAR(v[2].position[1], std::sin(e - half), 1e-4);
        if (elevation < 85.0f) {
            EXPECT_LT(v[0].position[0], 0.0f) << "column 0 at the negative azimuth";
        }
        EXPECT_EQ(SkyHalf(v[0].uv[0]), 1.0f);
        EXPECT_EQ(SkyHalf(v[0].uv[1]), 1.0f);
        EXPECT_EQ(SkyHalf(v[3].uv[0]), 0.0f);
        EXPECT_EQ(SkyHalf(v[3].uv[1]), 0.0f);
    }
}

// A new state blends in over a hundred frames: the current dome fades out as the target fades
// in, a hundredth a frame; once the blend is full the target is the current state. An index above
// 7 is ignored.
TEST(SkyStateTest, AStateBlendsInOverAHundredFrames) {
    CSky sky;
    sky.SetSkyState(0);
    sky.blend = 1.0f;
    sky.Update();
    EXPECT_EQ(sky.targetIndex, -1) << "the set-up's first frame makes state 0 current";
    EXPECT_EQ(sky.currentIndex, 0);
    sky.SetSkyState(8);
    EXPECT_EQ(sky.targetIndex, -1);

    sky.SetSkyState(6);
    EXPECT_EQ(sky.target.texture, kSkyNoTexture);
    EXPECT_EQ(sky.target.color[2], 0.25f);
    int frames = 0;
    while (sky.targetIndex >= 0 && frames < 200) {
        const float before = sky.blend;
        sky.Update();
        ++frames;
        if (sky.targetIndex < 0) break;
        EXPECT_FLOAT_EQ(sky.current.color[3], 1.0f - before);
        EXPECT_FLOAT_EQ(sky.target.color[3], before);
    }
    // A hundred steps of 0.01 fall just short of 1 in single precision: the 101st frame still
    // blends, the 102nd switches.
    EXPECT_EQ(frames, 102);
    EXPECT_EQ(sky.currentIndex, 6);
    EXPECT_EQ(sky.blend, 0.0f);
    EXPECT_EQ(sky.current.texture, kSkyNoTexture);
    EXPECT_EQ(SkyStateHaze(6)[2], 0.1f);
    EXPECT_EQ(SkyStateHaze(7)[3], 0.0f);
}

// A shader that draws whatever it is given and counts its passes.
class SkyCountingShader final : public vhgl::CShader {
public:
    bool Activate() override { return true; }
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 2; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        ++passes;
        return true;
    }
    bool Commit() override { return true; }
    int passes = 0;
};

class SkyDrawTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::map<int, std::string> entries = {{kSunEntry, TexturePack(1)}, {kSunSubEntry, TexturePack(1)}};
        OpenArchive(entries);
        MakeDevice();
        ReleaseTechniqueShaders();
        CStage& stage = GetStage();
        stage.resources.shaderSlots.fill(kNoStageShader);
        stage.resources.shaderSlots[9] = LendTechniqueShader(38, shader_);
        SStageSunParams& sun = GetStageEnvironment().currentSun;
        sun.showMain[0] = 1;
        sun.showMain[1] = 0;
        sun.showMain[2] = 1;
        sun.showReflection[0] = 0;
        sun.showReflection[1] = 1;
        sun.showReflection[2] = 1;
    }
    void TearDown() override {
        SelectViewShader(nullptr);
        GetStage().sky.Release();
        ReleaseTechniqueShaders();
        GetStage().resources.shaderSlots.fill(kNoStageShader);
        StageFixture::TearDown();
    }

    // The draws made since the last call: dome draws (2,701 vertices) and sprite draws (4).
    struct SDraws {
        int domes = 0;
        int sprites = 0;
        int backgrounds = 0;
    };
    SDraws TakeDraws() {
        SDraws out;
        auto* platform = device_->GetPlatformDevice();
        for (const auto& call : hl::Calls(platform)) {
            if (call.kind == hl::CallKind::DrawIndexedPrimitive) {
                EXPECT_EQ(call.args[0], 5u) << "triangle strips";
                if (call.args[3] == kSkyDomeVertexCount) {
                    EXPECT_EQ(call.args[5], kSkyDomeIndexCount - 2);
                    ++out.domes;
                } else if (call.args[3] == 4) {
                    ++out.sprites;
                }
            } else if (call.kind == hl::CallKind::DrawPrimitive) {
                EXPECT_EQ(call.args[2], 6u) << "the background's two bands";
                ++out.backgrounds;
            }
        }
        hl::ClearCalls(platform);
        return out;
    }

    SkyCountingShader shader_;
};

// On the land map the dome and its haze are drawn up to a camera distance of 173,990 and not
// beyond; the sun's sprites are drawn either way, placed by the matrices the last dome draw wrote.
// Each pass draws its own sprites; the background is drawn in two bands.
TEST_F(SkyDrawTest, TheDomeHidesBeyond173990AndTheSunStays) {
    CStage& stage = GetStage();
    CSky& sky = stage.sky;
    ASSERT_TRUE(sky.Setup(stage.desc, stage.resources));
    SetSkyScales(sky, false);
    EXPECT_EQ(sky.domeVertexCount, 2701u);
    EXPECT_EQ(sky.domeIndexCount, 10510u);
    sky.Update();
    hl::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    (void)TakeDraws();

    stage.cameraCtrl.distance = 173990.0;
    EXPECT_TRUE(sky.DomeInView());
    sky.Draw(device_, false);
    SDraws near = TakeDraws();
    EXPECT_EQ(near.domes, 2) << "the dome and its haze";
    EXPECT_EQ(near.sprites, 2) << "sprites 0 and 2 in the main pass";
    EXPECT_EQ(shader_.passes, 4) << "the first pass alone of each";
    const std::array<vhgl::S_MATRIX, kSunSprites> placed = sky.sunMatrices;
    EXPECT_NEAR(std::hypot(placed[2].m[0][0], placed[2].m[0][2]), 0.99 * 380000.0, 1.0) << "sprite 2 at 0.99 of the dome";
    EXPECT_NEAR(std::hypot(placed[0].m[1][1], placed[0].m[1][0]), 0.98 * 450000.0, 1.0) << "sprite 0 at 0.98";

    stage.cameraCtrl.distance = 173990.01;
    EXPECT_FALSE(sky.DomeInView());
    sky.Draw(device_, true);
    SDraws far = TakeDraws();
    EXPECT_EQ(far.domes, 0);
    EXPECT_EQ(far.sprites, 2) << "sprites 1 and 2 in the reflection pass";
    for (std::uint32_t k = 0; k < kSunSprites; ++k) EXPECT_TRUE(CompareMatrix(sky.sunMatrices[k], placed[k]));

    sky.DrawBackground(device_);
    EXPECT_EQ(TakeDraws().backgrounds, 1);
    EXPECT_EQ(ViewSceneShader(), nullptr) << "the background clears the current shader";

    // A battle map measures from the eye to the point it looks at.
    stage.desc.isBattleStage = 1;
    CView& view = GetMainView();
    view.eye = vhgl::S_VECTOR4{0.0f, 6000.0f, 8000.0f, 1.0f};
    view.target = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(sky.DomeInView());
    view.eye.z = 8001.0f;
    EXPECT_FALSE(sky.DomeInView());
    stage.desc.isBattleStage = 0;
    hl::SetCallLogEnabled(device_->GetPlatformDevice(), false);
}

// A lost device takes the streams (nothing is drawn) but not the sun's textures; the reset makes
// them again and the sky draws as before. Without the sun's packs the sun is not drawn.
TEST_F(SkyDrawTest, TheDeviceLossAndResetKeepTheSunsTextures) {
    CStage& stage = GetStage();
    CSky& sky = stage.sky;
    ASSERT_TRUE(sky.Setup(stage.desc, stage.resources));
    SetSkyScales(sky, false);
    sky.Update();
    stage.cameraCtrl.distance = 24000.0f;
    hl::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    (void)TakeDraws();
    const std::array<vhgl::CDX9TexContext*, kSunSprites> packs = sky.sunPacks;
    for (vhgl::CDX9TexContext* pack : packs) ASSERT_NE(pack, nullptr);
    EXPECT_NE(packs[1], packs[2]) << "two loads of the same entry";

    sky.ReleaseDeviceResources();
    sky.Draw(device_, false);
    sky.DrawBackground(device_);
    SDraws lost = TakeDraws();
    EXPECT_EQ(lost.domes + lost.sprites + lost.backgrounds, 0);
    EXPECT_EQ(sky.sunPacks, packs);

    ASSERT_TRUE(sky.RecreateDeviceResources());
    sky.Update();
    sky.Draw(device_, false);
    sky.DrawBackground(device_);
    SDraws reset = TakeDraws();
    EXPECT_EQ(reset.domes, 2);
    EXPECT_EQ(reset.sprites, 2);
    EXPECT_EQ(reset.backgrounds, 1);
    EXPECT_EQ(sky.sunPacks, packs);

    sky.Release();
    for (vhgl::CDX9TexContext* pack : sky.sunPacks) EXPECT_EQ(pack, nullptr);
    sky.Draw(device_, false);
    EXPECT_EQ(TakeDraws().domes, 0);
    hl::SetCallLogEnabled(device_->GetPlatformDevice(), false);
}

// The background: the screen's corners pushed to the far depth, the top band from the sky colour
// darkened (a quarter of red and green, two thirds of blue, the sky weight brightening it back),
// the rest in the sky colour; a failed lock keeps what the last frame wrote.
TEST_F(SkyDrawTest, TheBackgroundHasADarkerTopBand) {
    CStage& stage = GetStage();
    CSky& sky = stage.sky;
    ASSERT_TRUE(sky.Setup(stage.desc, stage.resources));
    CView& view = GetMainView();
    view.SetLookAt(vhgl::S_VECTOR4{0.0f, 1000.0f, 0.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1000.0f, 1000.0f, 1.0f},
                   vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.6f, 200.0f, 4190000.0f, 16.0f / 9.0f, 1.0f);
    sky.Update();
    ASSERT_EQ(sky.backgroundVertexCount, 8u);
    const std::array<float, 3> colour = GetStageRenderSetSkyColor();
    const auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f); };
    const std::uint32_t r = byte(colour[0]);
    const std::uint32_t g = byte(colour[1]);
    const std::uint32_t b = byte(colour[2]);
    ASSERT_EQ(GetViewSetSkyWeight(), 0.0f);
    const std::uint32_t top = 0xFF000000u | (r >> 2) << 16 | (g >> 2) << 8 | (2 * b / 3);
    const std::uint32_t base = 0xFF000000u | r << 16 | g << 8 | b;
    const auto& v = sky.BackgroundVertices();
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(v[i].color, i < 2 ? top : base) << i;
    // Seen through the view the corners land just outside the screen, at the far depth.
    for (std::uint32_t i : {0u, 7u}) {
        const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(
            vhgl::S_VECTOR4{v[i].position[0], v[i].position[1], v[i].position[2], 1.0f}, view.viewProjection);
        EXPECT_NEAR(p.x / p.w, i == 0 ? -1.01f : 1.01f, 1e-3f);
        EXPECT_NEAR(p.y / p.w, i == 0 ? 1.01f : -1.01f, 1e-3f);
        EXPECT_NEAR(p.z / p.w, 0.9999f, 1e-4f);
    }
    const auto kept = v;
    view.SetLookAt(vhgl::S_VECTOR4{500.0f, 1000.0f, 0.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1000.0f, 1000.0f, 1.0f},
                   vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.6f, 200.0f, 4190000.0f, 16.0f / 9.0f, 1.0f);
    hl::SetFailure(hl::Failure::Lock, true);
    sky.Update();
    hl::SetFailure(hl::Failure::Lock, false);
    EXPECT_EQ(sky.backgroundVertexCount, 8u);
    EXPECT_EQ(sky.BackgroundVertices()[0].position[0], kept[0].position[0]) << "nothing written";
}

}  // namespace
}  // namespace zorel::test
