// The water around the land map and the pattern map: the outside area's rectangles, its one strip
// and its height, its draw fading with the camera's distance; the pattern's projection along the
// light, its scroll, its pulse and fade, and what each receiving shader is handed, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/figures/figure_draw.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/shader/accessory_registry.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/material_accessories.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/water_shader.h"
#include "platform/file.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/outside.h"
#include "stage/scenery/pattern_map.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/demo_library_shader.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/lent_shader.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_library_writer.h"

namespace zorel::test {
namespace {

using vhgl::S_MATRIX;

// The rectangles below are whole multiples of this, such as 45 x 8000 = 360000. Floats hold these
// values exactly, so the corners can be compared with EXPECT_EQ instead of a tolerance.
constexpr float kOutsideBlock = 8000.0f;  // 32 cells of 250

// ---------------------------------------------------------------------------------------------
// The outside area's mesh

TEST(OutsideMeshTest, TheThreeRectanglesOfTheLandMapAndFourteenEmptyOnes) {
    CStageDesc desc;
    desc.Init();
    const OutsideRects rects = OutsideRectsOf(desc);
    // Corners in the order x0, z0, x1, z1. Between the first two, x from 0 to 360000 and z from 0
    // to 280000 stay uncovered. The third lies beyond both at z = 280000 and runs from x = -120000
    // to 480000.
    const SOutsideRect expected[3] = {{45 * kOutsideBlock, 0, 68 * kOutsideBlock, 35 * kOutsideBlock},
                                      {-15 * kOutsideBlock, 0, 0, 35 * kOutsideBlock},
                                      {-15 * kOutsideBlock, 35 * kOutsideBlock, 60 * kOutsideBlock, 60 * kOutsideBlock}};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // The table has a fixed size of 17, so the entries from 3 on must be present and all zero,
        // not left out.
        const SOutsideRect want = i < 3 ? expected[i] : SOutsideRect{};
        EXPECT_EQ(rects[i].x0, want.x0) << i;
        EXPECT_EQ(rects[i].z0, want.z0) << i;
        EXPECT_EQ(rects[i].x1, want.x1) << i;
        EXPECT_EQ(rects[i].z1, want.z1) << i;
    }
    // A grid placed elsewhere moves them with it.
    desc.originX = 1000.0f;
    // originX moves only x and originZ only z: -120000 + 1000 gives -119000 for x0 of the second
    // rectangle, and 480000 - 500 gives 479500 for z1 of the third.
    desc.originZ = -500.0f;
    EXPECT_EQ(OutsideRectsOf(desc)[1].x0, -15 * kOutsideBlock + 1000.0f);
    EXPECT_EQ(OutsideRectsOf(desc)[2].z1, 60 * kOutsideBlock - 500.0f);
    // A list longer than the table fills the table and no more.
    const STypeRect many[20] = {};
    desc.outsideRects = many;
    desc.outsideRectCount = 20;
    // The last of the 17 entries came from the list: its corner is 0 there, and the originX of
    // 1000 still set from above is added to it.
    EXPECT_EQ(OutsideRectsOf(desc)[16].x0, 1000.0f);
}

// Checks the strip by its geometry and not index by index, so another order of corners passes as
// long as the triangles face up and fill the rectangles. The sizes follow from the 17 rectangles:
// 17 x 4 = 68 vertices, and 17 x 4 indices plus 2 for each of the 16 joins = 100.
TEST(OutsideMeshTest, OneStripOfSixtyEightVerticesAndAHundredIndices) {
    CStageDesc desc;
    desc.Init();
    SOutsideVertex vertices[kOutsideVertexCount];
    std::uint16_t indices[kOutsideIndexCount];
    BuildOutsideMesh(OutsideRectsOf(desc), 101.5f, vertices, indices);
    ASSERT_EQ(kOutsideVertexCount, 68u);
    ASSERT_EQ(kOutsideIndexCount, 100u);

    // The strip read as triangles: the two of each quad face up and cover its rectangle, the
    // joins between quads have no area.
    const auto area = [&](std::uint32_t k) {
        const SOutsideVertex& a = vertices[indices[k]];
        const SOutsideVertex& b = vertices[indices[k + 1]];
        const SOutsideVertex& c = vertices[indices[k + 2]];
        // Widened to double before the subtraction. The products reach 184000 x 280000, about
        // 5.2e10, which is more than a float's 24 bits can hold to the unit.
        const double ux = double{b.position[0]} - a.position[0];
        const double uz = double{b.position[2]} - a.position[2];
        const double vx = double{c.position[0]} - a.position[0];
        const double vz = double{c.position[2]} - a.position[2];
        // The upward part of (b - a) x (c - a); a strip's every other triangle runs the other
        // way round.
        const double cross = uz * vx - ux * vz;
        // Without the sign change every second triangle of a correct strip would count as facing
        // down. With it, a positive result means upward for each k.
        return k % 2 == 0 ? cross : -cross;
    };
    double covered[3] = {};
    // A strip of 100 indices has 98 triangles, k from 0 to 97. Adding 2 to k on the left keeps the
    // unsigned comparison from wrapping.
    for (std::uint32_t k = 0; k + 2 < kOutsideIndexCount; ++k) {
        const double a = area(k);
        // Each rectangle owns four vertices in a row, so a vertex index divided by 4 names its
        // rectangle: vertices 4 to 7 belong to rectangle 1.
        const std::uint32_t quad = indices[k] / 4;
        const bool oneQuad = indices[k + 1] / 4 == quad && indices[k + 2] / 4 == quad;
        const bool join =
            indices[k] == indices[k + 1] || indices[k + 1] == indices[k + 2] || indices[k] == indices[k + 2];
        // Three kinds of triangle must have no area: those that repeat an index, those that span
        // two rectangles, and those of the empty rectangles 3 to 16, whose corners coincide. An
        // odd k can turn the zero into -0.0, which still compares equal to 0.0.
        if (join || !oneQuad || quad >= 3) {
            EXPECT_EQ(a, 0.0) << "triangle " << k << " joins quads or lies in an empty one";
            continue;
        }
        EXPECT_GT(a, 0.0) << "triangle " << k << " winds the other way";
        // The cross product is twice the triangle's area, hence the half. For rectangle 1 each of
        // the two triangles adds 120000 x 280000 / 2 = 1.68e10.
        covered[quad] += a * 0.5;
    }
    const auto rectTable = OutsideRectsOf(desc);
    const SOutsideRect* rects = rectTable.data();
    for (int q = 0; q < 3; ++q) {
        // Equal sums rule out a missing or a doubled triangle, which the sign test above would let
        // through. A rectangle with no triangles at all would leave 0 here.
        EXPECT_DOUBLE_EQ(covered[q], double{rects[q].x1 - rects[q].x0} * (rects[q].z1 - rects[q].z0)) << q;
    }
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[kOutsideIndexCount - 1], 67);

    // Empty rectangles are included: their 56 vertices carry the same height, normal and colour as
    // those of the filled ones.
    for (const SOutsideVertex& v : vertices) {
        EXPECT_EQ(v.position[1], 101.5f);
        EXPECT_EQ(v.normal[0], 0u);
        EXPECT_EQ(v.normal[1], 0x3C00u) << "a half of 1";
        EXPECT_EQ(v.normal[2], 0u);
        EXPECT_EQ(v.normal[3], 0u);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
    // Vertex 67 is the last corner of the seventeenth rectangle, 16 x 4 + 3.
    EXPECT_EQ(vertices[67].position[0], 0.0f) << "an empty rectangle lies at the origin";
}

TEST(OutsideMeshTest, TheHeightIsTheLevelOfWaterByteThree) {
    // The expected heights follow scale x (3 + offset) / 10: 330 x 3.075 / 10 = 101.475 and 500 x
    // 3.075 / 10 = 153.75, while with no offset 330 x 3 / 10 = 99.
    const struct {
        std::int32_t scale;
        float offset;
        float height;
    } cases[] = {{330, 0.075f, 101.475f}, {500, 0.075f, 153.75f}, {330, 0.0f, 99.0f}};
    CStageDesc desc;
    desc.Init();
    // The scale is shared by the whole program and is written through the reference the call
    // returns. It is put back at the end so that later tests see the value they expect; the checks
    // between are EXPECTs, which do not return early.
    const std::int32_t before = TerrainHeightScale();
    for (const auto& c : cases) {
        TerrainHeightScale() = c.scale;
        desc.waterOffset = c.offset;
        EXPECT_NEAR(OutsideWaterHeight(desc), c.height, 1e-3f) << c.scale << " " << c.offset;
    }
    TerrainHeightScale() = before;
}

TEST(OutsideMeshTest, TheWaterFadesBetweenTheNearAndTheFarDistance) {
    // Between 48000 and 156600 the fade falls in a straight line: at 102300 it is (156600 -
    // 102300) / 108600 = 0.5. Outside that span it is held at 1 and 0, so it never goes negative
    // far out.
    const struct {
        float distance;
        float fade;
    } cases[] = {{0.0f, 1.0f}, {48000.0f, 1.0f}, {102300.0f, 0.5f}, {156600.0f, 0.0f}, {300000.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(OutsideFade(c.distance), c.fade) << c.distance;
}

// ---------------------------------------------------------------------------------------------
// The outside area's draw

// A calm water shader of one pass that draws whatever it is given.
class OutsideTestWater final : public vhgl::CCalmWaterShader2 {
public:
    bool Activate() override { return true; }
    void Deactivate() override {}
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 1; }
    bool BeginPass(std::uint32_t pass) override {
        // The base class keeps the pass as a signed number, so the override has to store it itself
        // when it replaces the base's work.
        currentPass = static_cast<std::int32_t>(pass);
        return true;
    }
    bool Commit() override { return true; }
};

class OutsideDrawTest : public StageFixture {
protected:
    void TearDown() override {
        // The test's shader is gone: the stage's release must not find it.
        GetStage().resources.shaderSlots.fill(kNoStageShader);
        ReleaseTechniqueShaders();
        StageFixture::TearDown();
    }
};

// Follows one frame's path for several camera distances: the detail selection decides whether the
// area is on, the draw sets colour, shader and textures, and the device's call log shows what was
// drawn. The steps before Setup provide what the draw needs: a view scene, a water shader in its
// slot and a sampler set.
TEST_F(OutsideDrawTest, OneStripDrawnWhileNearWithItsAlphaFadingAndNoneFarOut) {
    MakeDevice();
    ASSERT_NE(GetViewScene(), nullptr);
    const vhgl::CShaderStateManager* manager = GetViewSet().stateManager;
    ASSERT_NE(manager, nullptr);
    ReleaseTechniqueShaders();
    OutsideTestWater water;
    // Declared after the shader, so it is destroyed before it on every way out, an early return
    // from an ASSERT included.
    const TechniqueTableRelease release;
    // The shader keeps a reference of its own to the state manager.
    water.stateManager = vhgl::GetShaderStateManager(device_, nullptr);
    CStage& stage = GetStage();
    stage.resources.shaderSlots.fill(kNoStageShader);
    // Slot 10 goes with technique 39, the same step of 29 between slot and technique that the
    // receivers test further down uses.
    stage.resources.shaderSlots[10] = LendTechniqueShader(39, water);
    stage.desc.Init();
    // The water's sampler set (the stage's release lets it go).
    stage.resources.waterTextures = device_->CreateTexContextList(4, 0, 0);
    ASSERT_NE(stage.resources.waterTextures, nullptr);
    float* calm = GetStageEnvironment().currentWater[1].values;
    calm[0] = 0.2f;
    calm[1] = 0.4f;
    calm[2] = 0.6f;
    // This alpha is the factor in the expected values below: at 102300 the fade of 0.5 makes it
    // 0.8 x 0.5 = 0.4.
    calm[3] = 0.8f;
    ASSERT_TRUE(stage.outside.Setup(stage.desc, stage.resources));
    EXPECT_NE(stage.outside.VertexStream(), nullptr);
    EXPECT_NE(stage.outside.IndexStream(), nullptr);
    EXPECT_EQ(stage.outside.enabled, 1);
    EXPECT_EQ(stage.outside.allowed, 1);

    auto* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    // The cut lies just past the end of the fade. At 156600 the strip is still drawn, though its
    // alpha is 0, and one unit further there is no draw at all.
    const struct {
        double distance;
        bool drawn;
        float alpha;
    } cases[] = {{30000.0, true, 0.8f}, {48000.0, true, 0.8f}, {102300.0, true, 0.4f}, {156600.0, true, 0.0f},
                 {156601.0, false, 0.0f}};
    CView& view = GetMainView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        view.eye = vhgl::S_VECTOR4{0.0f, static_cast<float>(c.distance), 0.0f, 1.0f};
        view.target = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        stage.cameraCtrl.distance = c.distance;
        // The detail selection turns the area on and off with the distance.
        stage.UpdateTerrainDetail(view);
        // Cleared after the detail update and right before the draw, so the log holds the calls of
        // this one draw only.
        platform::gfx::headless::ClearCalls(platform);
        stage.outside.Draw(device_);
        std::vector<std::vector<std::uint32_t>> draws;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) {
                draws.emplace_back(std::begin(call.args), std::begin(call.args) + 6);
            }
        }
        if (!c.drawn) {
            EXPECT_TRUE(draws.empty());
            // The checks below read state that a draw leaves behind. Without a draw they would see
            // what the previous case left.
            continue;
        }
        // A strip (type 5) from index 0 over the 68 vertices: 98 triangles.
        const std::vector<std::vector<std::uint32_t>> one = {{5, 0, 0, 68, 0, 98}};
        EXPECT_EQ(draws, one);
        const float* colour = vhgl::ParameterValue(manager->Material(), vhgl::kcDiff);
        EXPECT_FLOAT_EQ(colour[0], 0.2f);
        EXPECT_NEAR(colour[3], c.alpha, 1e-6f);
        EXPECT_EQ(ViewSceneShader(), &water);
        EXPECT_EQ(water.textureList, stage.resources.waterTextures);
        EXPECT_EQ(water.waterTexture, nullptr) << "the reflection is let go after the draw";
    }
    // Without its streams nothing is drawn.
    stage.outside.Release();
    view.eye = vhgl::S_VECTOR4{0.0f, 1000.0f, 0.0f, 1.0f};
    // The last case ended beyond the cut with nothing drawn. The eye is brought near and the area
    // turned on again so that the empty log does not just repeat that case.
    stage.outside.enabled = 1;
    platform::gfx::headless::ClearCalls(platform);
    stage.outside.Draw(device_);
    for (const auto& call : platform::gfx::headless::Calls(platform)) {
        EXPECT_NE(call.kind, platform::gfx::headless::CallKind::DrawIndexedPrimitive);
    }
    // The view still has the water shader selected, and that shader is a local of this test. It
    // must be deselected before it goes out of scope.
    SelectViewShader(nullptr);
    ReleaseTechniqueShaders();
}

// ---------------------------------------------------------------------------------------------
// The pattern's projection and scroll

// The pattern coordinate of a world point.
std::pair<float, float> PatternCoordinateAt(const S_MATRIX& m, float x, float y, float z) {
    // The point is a row vector with w = 1, so row 3 of the matrix is the translation. Nothing is
    // divided by w, because the projection is parallel.
    const float u = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float v = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    return {u, v};
}

// Guards against a NaN or an infinity, which a light of no length or one parallel to a helper axis
// can bring into a matrix through a division by zero.
bool PatternMatrixFinite(const S_MATRIX& m) {
    for (const auto& row : m.m) {
        for (float f : row) {
            if (!std::isfinite(f)) return false;
        }
    }
    return true;
}

TEST(PatternProjectionTest, EveryLightGivesAProjectionAlongIt) {
    const struct {
        const char* what;
        bool none;
        float light[4];
    } cases[] = {
        {"straight down", false, {0.0f, -1.0f, 0.0f, 0.0f}},
        {"nearly straight down", false, {1.0e-6f, -1.0f, -1.0e-6f, 0.0f}},
        {"slanting", false, {0.48f, -0.8f, 0.36f, 0.0f}},
        {"from below", false, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"no light", true, {0.0f, -1.0f, 0.0f, 0.0f}},
        {"a light of no length", false, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatternMap pattern;
        SetPatternMapValues(pattern, false);
        pattern.UpdateAlong(c.none ? nullptr : c.light);
        ASSERT_TRUE(PatternMatrixFinite(pattern.LightView()));
        ASSERT_TRUE(PatternMatrixFinite(pattern.WorldToPattern()));
        const S_MATRIX& m = pattern.WorldToPattern();
        // The origin lies at the pattern's middle, shifted by the scroll.
        const auto [u0, v0] = PatternCoordinateAt(m, 0.0f, 0.0f, 0.0f);
        // One update has already moved the scroll, so the expected middle is read from the pattern
        // and not written as a plain 0.5.
        EXPECT_NEAR(u0, pattern.scrollU + 0.5f, 1e-5f);
        EXPECT_NEAR(v0, pattern.scrollV + 0.5f, 1e-5f);
        // A point moved along the light keeps its place on the pattern.
        const float* l = c.none || (c.light[0] == 0.0f && c.light[1] == 0.0f && c.light[2] == 0.0f)
                             ? cases[0].light
                             : c.light;
        // For the slanting light the move is 5000 x (0.48, -0.8, 0.36) = (2400, -4000, 1800), so
        // (5400, -4000, -200) must land on the same spot as (3000, 0, -2000).
        const auto [u1, v1] = PatternCoordinateAt(m, 3000.0f + 5000.0f * l[0], 5000.0f * l[1], -2000.0f + 5000.0f * l[2]);
        const auto [u2, v2] = PatternCoordinateAt(m, 3000.0f, 0.0f, -2000.0f);
        EXPECT_NEAR(u1, u2, 1e-4f);
        EXPECT_NEAR(v1, v2, 1e-4f);
    }
    // Under a light straight down, one footprint (10000 x 1.575) across the ground is one
    // pattern across.
    CPatternMap pattern;
    SetPatternMapValues(pattern, false);
    pattern.UpdateAlong(cases[0].light);
    const auto [u0, v0] = PatternCoordinateAt(pattern.WorldToPattern(), 0.0f, 0.0f, 0.0f);
    const auto [u1, v1] = PatternCoordinateAt(pattern.WorldToPattern(), 15750.0f, 0.0f, 0.0f);
    // Whether world x runs along u or along v is left open: the two differences are added, and one
    // of them has to be 1 and the other 0. The scroll cancels out, as both points go through the
    // same matrix.
    EXPECT_NEAR(std::fabs(u1 - u0) + std::fabs(v1 - v0), 1.0f, 1e-5f);
}

TEST(PatternProjectionTest, TheScrollStaysWithinOneWholeTurnHoweverLongTheMapRuns) {
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle map" : "land map");
        CPatternMap pattern;
        SetPatternMapValues(pattern, battle);
        const float light[4] = {0.3f, -0.9f, 0.3f, 0.0f};
        float lowestV = 0.0f;
        float highestU = 0.0f;
        bool inside = true;
        // An hour of play at thirty frames a second: some forty turns of u and eighty of v.
        for (int frame = 0; frame < 30 * 60 * 60; ++frame) {
            pattern.UpdateAlong(light);
            // The bounds are strict: a scroll that reaches a whole turn must already have wrapped.
            // The result is gathered in one flag so that a failure is reported once and not for
            // thousands of frames.
            inside = inside && pattern.scrollU > -1.0f && pattern.scrollU < 1.0f && pattern.scrollV > -1.0f &&
                     pattern.scrollV < 1.0f;
            highestU = std::max(highestU, pattern.scrollU);
            lowestV = std::min(lowestV, pattern.scrollV);
        }
        EXPECT_TRUE(inside);
        // Both kept moving and wrapped: u runs forwards, v backwards.
        EXPECT_GT(highestU, 0.99f);
        EXPECT_LT(lowestV, -0.99f);
        // The wrap keeps the sign: u returns to 0 or just above it and v to 0 or just below it, so
        // neither crosses to the other side.
        EXPECT_GE(pattern.scrollU, 0.0f);
        EXPECT_LE(pattern.scrollV, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The pattern's pulse, fade and receivers

TEST(PatternStrengthTest, TheFadeTakesFiftyFramesEachWayAndTheStrengthPulses) {
    const struct {
        const char* what;
        float start;
        float distance;
        float end;
    } cases[] = {{"near", 0.0f, 29999.0f, 1.0f}, {"far", 1.0f, 30001.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatternMap pattern;
        pattern.fade = c.start;
        for (int frame = 0; frame < 49; ++frame) pattern.ApplyAt(c.distance);
        EXPECT_NEAR(pattern.fade, c.start + (c.end - c.start) * 0.98f, 1e-4f) << "after 49 frames";
        EXPECT_NE(pattern.fade, c.end);
        pattern.ApplyAt(c.distance);
        EXPECT_NEAR(pattern.fade, c.end, 1e-5f) << "after 50 frames";
        for (int frame = 0; frame < 10; ++frame) pattern.ApplyAt(c.distance);
        // Fifty float steps of 0.02 need not add up to exactly 1, hence the tolerance above. Exact
        // equality after ten more frames shows that the fade is clamped at its end.
        EXPECT_EQ(pattern.fade, c.end) << "and it stays there";
    }

    // The land map's strength: 0.2 to 0.8 round its middle, scaled by the fade of the frame
    // before.
    const struct {
        float pulse;
        float fade;
        float strength;
    } pulses[] = {{0.0f, 1.0f, 0.5f}, {5.0f * 3.14159265f, 1.0f, 0.8f}, {15.0f * 3.14159265f, 1.0f, 0.2f},
                  {5.0f * 3.14159265f, 0.5f, 0.4f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& p : pulses) {
        CPatternMap pattern;
        SetPatternMapValues(pattern, false);
        pattern.pulseTime = p.pulse;
        pattern.fade = p.fade;
        // The distance is far, so this call also lowers the fade. Had the strength used the
        // lowered fade, 0.98 x 0.8 would give 0.784 instead of 0.8.
        pattern.ApplyAt(100000.0f);
        EXPECT_NEAR(pattern.Strength(), p.strength, 1e-5f) << p.pulse << " " << p.fade;
        // The pulse moves on by a thirtieth after the strength is taken. The first case shows the
        // order: a pulse moved beforehand would give 0.501 and not 0.5.
        EXPECT_NEAR(pattern.pulseTime, p.pulse + 1.0f / 30.0f, 1e-5f);
    }
}

// A shader that notes each pattern texture it is handed.
struct PatternTestReceipt {
    int receiver = 0;
    std::uint32_t kind = 0;
    const void* pack = nullptr;
    const void* texture = nullptr;
    bool operator==(const PatternTestReceipt&) const = default;
};
// One list for all receivers, because the order between shaders is under test and separate lists
// would lose it.
std::vector<PatternTestReceipt> g_patternReceipts;

// It records textures only. The projection and strength are checked on a library shader with a
// real pattern accessory instead.
class PatternTestReceiver final : public vhgl::CShader {
public:
    explicit PatternTestReceiver(int id) : id_(id) {}
    void SetTextureParameter(std::uint32_t kind, vhgl::CDX9TexContext* value, void* texture) override {
        g_patternReceipts.push_back({id_, kind, value, texture});
    }

private:
    int id_;
};

class PatternReceiversTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        ReleaseTechniqueShaders();
        g_patternReceipts.clear();
        vhgl::ClearShaderAccessoryCreators();
        // Must come before a test builds its library shader, whose PatternMap accessory is made by
        // one of these creators.
        vhgl::RegisterLibraryShaderAccessories();
    }
    void TearDown() override {
        // The figures' slots refer to lent shaders, so they go first, then the stage's slots and
        // the technique table. Only after that are the shaders made here released, while the base
        // fixture is torn down last.
        TearDownUnitModelSystem();
        GetStage().resources.shaderSlots.fill(kNoStageShader);
        ReleaseTechniqueShaders();
        for (vhgl::CShader* shader : made_) (void)shader->Release();
        vhgl::ClearShaderAccessoryCreators();
        StageFixture::TearDown();
    }

    // A shader over the demo's terrain library that samples the pattern.
    vhgl::CShader* PatternShader() {
        vhgl::CShader* shader = DemoLibraryShader<vhgl::CStaticIlluminationShader>(
            device_, system_->GetCurrentAllocator(), "terrain", [](databuild::ShaderLibrarySource& source) {
                source.accessories.push_back({"PatternMap", 0, {{"MapType", 0}}});
            });
        if (shader != nullptr) made_.push_back(shader);
        return shader;
    }

    std::vector<vhgl::CShader*> made_;
};

TEST_F(PatternReceiversTest, TheStageKindsThenTheFiguresSlotsEachGetTextureProjectionAndStrength) {
    CStage& stage = GetStage();
    CPatternMap& pattern = stage.patternMap;
    // A receiver in every stage slot.
    // In a deque: a receiver's own delete gives no memory back, and it never moves.
    std::deque<PatternTestReceiver> receivers;
    // Destroyed before the receivers, which are declared above it, so the table does not outlast
    // the shaders lent to it.
    const TechniqueTableRelease release;
    for (int kind = 0; kind < 18; ++kind) {
        receivers.emplace_back(kind);
        stage.resources.shaderSlots[static_cast<std::size_t>(kind)] =
            LendTechniqueShader(29 + kind, receivers.back());
    }
    // Checks every receipt against the same pack and texture, returns the receivers in call order
    // and empties the list, so each use covers only the calls since the last one.
    const auto received = [&](const void* pack, const void* texture) {
        std::vector<int> order;
        for (const PatternTestReceipt& r : g_patternReceipts) {
            EXPECT_EQ(r.kind, 7u);
            EXPECT_EQ(r.pack, pack);
            EXPECT_EQ(r.texture, texture);
            order.push_back(r.receiver);
        }
        g_patternReceipts.clear();
        return order;
    };
    // Slots 6 and 9 to 13 hold receivers as well but must be passed over. Slot 10, the one the
    // outside water is drawn with above, is among them.
    const std::vector<int> stageKinds = {0, 1, 2, 3, 4, 5, 7, 8, 14, 15, 16, 17};

    // With no pattern pack to be had the receivers get no texture, and the projection and
    // strength all the same.
    ASSERT_TRUE(pattern.Setup(stage.resources));
    EXPECT_EQ(pattern.Pack(), nullptr);
    SetPatternMapValues(pattern, false);
    pattern.UpdateAlong(nullptr);
    pattern.ApplyAt(1000.0f);
    EXPECT_EQ(received(nullptr, nullptr), stageKinds) << "without the unit figures only the stage's shaders";
    vhgl::CShader* sampler = PatternShader();
    ASSERT_NE(sampler, nullptr);
    auto* accessory = static_cast<vhgl::CPatternMapAccessory*>(sampler->FindAccessory("PatternMap"));
    ASSERT_NE(accessory, nullptr);
    // Remembered so that receiver 0 can return to its slot later. While the library shader stands
    // there, no receipt for 0 is written.
    const std::int32_t kindZero = stage.resources.shaderSlots[0];
    stage.resources.shaderSlots[0] = LendTechniqueShader(29, *sampler);
    pattern.ApplyAt(1000.0f);
    EXPECT_EQ(accessory->pattern.texture, nullptr);
    EXPECT_EQ(std::memcmp(&accessory->worldToPattern, &pattern.WorldToPattern(), sizeof(S_MATRIX)), 0);
    EXPECT_FLOAT_EQ(vhgl::ParameterValue(*sampler->GetOwnBlock(), accessory->FirstParameter() + 1)[0],
                    pattern.Strength());
    EXPECT_FLOAT_EQ(pattern.Strength(), 0.5f * 1.0f + 0.3f * std::sin(0.1f / 30.0f)) << "the second frame's pulse";
    // The second call wrote receipts without a texture. Left in the list, they would fail the
    // check for the real texture further down.
    g_patternReceipts.clear();

    // With the pack: its first texture, to the stage's shaders and then to the figures' slots
    // that hold a shader.
    pattern.Release();
    OpenArchive({{kPatternMapEntry, TexturePack(2)}});
    ASSERT_TRUE(pattern.Setup(stage.resources));
    ASSERT_NE(pattern.Pack(), nullptr);
    vhgl::S_DX9_GD_TEX_CTX* first = pattern.Pack()->GetEntry(0);
    ASSERT_NE(first, nullptr);
    stage.resources.shaderSlots[0] = kindZero;
    CreateUnitModelSystem();
    CClothDrawSection& figures = *GetClothDrawSection();
    for (int slot : {0, 5, 17}) {
        receivers.emplace_back(100 + slot);
        figures.AdoptUnitShaderSlot(slot, LendTechniqueShader(60, receivers.back()));
    }
    // The library shader writes no receipt, so the list below has no 101. Its accessory is checked
    // directly afterwards.
    figures.AdoptUnitShaderSlot(1, LendTechniqueShader(61, *sampler));
    // Moves the scroll on, so the projection differs from the one the accessory got earlier and
    // the comparison at the end proves that it was handed over again.
    pattern.UpdateAlong(nullptr);
    pattern.ApplyAt(1000.0f);
    std::vector<int> all = stageKinds;
    all.insert(all.end(), {100, 105, 117});
    EXPECT_EQ(received(pattern.Pack(), first), all);
    EXPECT_EQ(accessory->pattern.texture, first) << "the figures' shader samples the pattern too";
    EXPECT_EQ(std::memcmp(&accessory->worldToPattern, &pattern.WorldToPattern(), sizeof(S_MATRIX)), 0);
}

}  // namespace
}  // namespace zorel::test
