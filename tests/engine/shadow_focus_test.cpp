// Shadow focus and light projection: the up-vector window, the light box size, texel snapping,
// empty focus, caster rejection, the perspective near planes, the clip cap and the viewer
// frustum's planes against the device layer's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/shader/shadow_focus.h"
#include "engine/system/frustum.h"
#include "engine/system/matrix.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

S_MATRIX Box(float cx, float cy, float cz, float hx, float hy, float hz) {
    return S_MATRIX{{{hx, 0, 0, 0}, {0, hy, 0, 0}, {0, 0, hz, 0}, {cx, cy, cz, 1}}};
}

vhgl::S_CAMERA Camera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ) {
    vhgl::CCamera camera;
    camera.SetLookAt({eyeX, eyeY, eyeZ, 1}, {atX, atY, atZ, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 400.0f, 1.0f,
                     1.0f);
    return static_cast<const vhgl::S_CAMERA&>(camera);
}

// A directional light straight down over a large ground box, the viewer above and behind.
struct SunScene {
    vhgl::S_SHADOW_STATE state;
    S_MATRIX ground = Box(0, 0, 0, 1000, 1, 1000);

    explicit SunScene(float eyeX = 0.0f) {
        state.setup.lightKind = vhgl::kShadowLightDirectional;
        state.setup.light[1] = -1.0f;  // direction (0, -1, 0, 0)
        state.setup.viewerCamera = Camera(eyeX, 100, -200, eyeX, 0, 0);
        state.focus1.fitToFrustum = 1;
    }
    // Reset, focus on the ground, one caster, the matrix.
    void Run(const S_MATRIX& caster, int mapSize) {
        state.focus1.mapWidth = mapSize;
        state.focus1.mapHeight = mapSize;
        ASSERT_TRUE(vhgl::ResetFocus(state));
        state.receiverBoxes = &ground;
        state.setup.receiverBoxCount = 1;
        ASSERT_TRUE(vhgl::ComputeFocus(state));
        EXPECT_EQ(state.receiverBoxes, nullptr) << "the boxes are used once";
        vhgl::ShadowBoxTest test = vhgl::GetCasterTest(state, vhgl::kShadowLightDirectional);
        ASSERT_NE(test, nullptr);
        ASSERT_TRUE(test(state, caster));
        vhgl::BuildLightMatrix(state);
    }
    // The light box's x translation before the projection (m00 = -1 / half width).
    [[nodiscard]] float TranslationX(float width) const {
        return -state.lightViewProjection.m[3][0] * (width * 0.5f);
    }
    [[nodiscard]] float Width() const { return -2.0f / state.lightViewProjection.m[0][0]; }
};

TEST(ShadowFocusTest, TheUpVectorLeavesItsWindowOnlyNearTheVertical) {
    struct Case {
        S_VECTOR4 direction;
        S_VECTOR4 up;
    } const cases[] = {
        {{0, -1, 0, 0}, {0, 0, 1, 0}},       // straight down
        {{0, 1, 0, 0}, {0, 0, 1, 0}},        // straight up
        {{0.05f, -0.9988f, 0, 0}, {0, 1, 0, 0}},  // |y| = 0.9988, just outside the window
        {{0, -0.99881f, 0.04f, 0}, {0, 0, 1, 0}},
        {{0.7f, -0.7f, 0, 0}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        zorel::test::ExpectVec4Near(vhgl::LightUpVector(c.direction), c.up, 0.0f);
    }
    // The light view straight down is built on (0, 0, 1): its axes are finite and orthogonal.
    const S_MATRIX view = vhgl::BuildLightView({0, -1, 0, 0}, vhgl::LightUpVector({0, -1, 0, 0}), {0, 0, 0, 1});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::isfinite(view.m[r][c]));
    }
    EXPECT_FLOAT_EQ(view.m[0][0], 1.0f) << "x axis (1, 0, 0)";
    EXPECT_FLOAT_EQ(view.m[1][2], -1.0f) << "z axis along the light";
}

TEST(ShadowFocusTest, TheLightBoxSizeHalvesTheFrustumDiameterWhileItStaysAboveTwiceTheFocus) {
    struct Case {
        float diameter, extent, size;
    } const cases[] = {
        {100, 20, 25},   // 50 > 40, then 25 <= 40
        {100, 50, 100},  // no halving at D <= 2 x extent
        {100, 49, 50},
        {100, 0, 0},     // an empty extent halves down to nothing
    };
    for (const Case& c : cases) {
        const float size = vhgl::QuantiseFocusSize(c.diameter, c.extent);
        if (c.size == 0) {
            EXPECT_LT(size, 1e-30f);
        } else {
            EXPECT_FLOAT_EQ(size, c.size) << c.diameter << " " << c.extent;
        }
    }
}

TEST(ShadowFocusTest, SubTexelCameraMovesKeepTheSnappedTranslation) {
    // A caster wider than the view, so that the box follows the frustum (and the camera).
    const S_MATRIX caster = Box(0, 20, 0, 2000, 10, 2000);
    // The unsnapped translation and the texel, then moves that stay inside that texel's cell.
    SunScene free;
    free.Run(caster, 0);
    const float width = free.Width();
    const float texel = width / 1024.0f;
    const float u0 = free.TranslationX(width);
    SunScene nudged(1.0f);
    nudged.Run(caster, 0);
    const float slope = nudged.TranslationX(nudged.Width()) - u0;  // translation per unit of eye x
    ASSERT_GT(std::fabs(slope), 0.5f);
    ASSERT_FLOAT_EQ(nudged.Width(), width) << "the box size is quantised, not moved";
    const float cell = u0 - std::fmod(u0, texel);
    const float room = u0 >= 0 ? (cell + texel) - u0 : u0 - (cell - texel);  // to the cell's far edge
    const float inside = (u0 >= 0 ? 0.5f : -0.5f) * room / slope;           // half-way there
    const float outside = (u0 >= 0 ? 1.0f : -1.0f) * (room + 0.5f * texel) / slope;

    SunScene start;
    start.Run(caster, 1024);
    SunScene near(inside);
    near.Run(caster, 1024);
    SunScene far(outside);
    far.Run(caster, 1024);
    const float snapped = start.TranslationX(width);
    EXPECT_NEAR(std::fmod(snapped, texel), 0.0f, texel * 1e-2f) << "on the texel grid";
    EXPECT_NEAR(near.TranslationX(width), snapped, texel * 1e-2f) << "a sub-texel move keeps it";
    EXPECT_NEAR(std::fabs(far.TranslationX(width) - snapped), texel, texel * 1e-2f) << "a longer move steps once";
}

TEST(ShadowFocusTest, ReceiversOutsideTheFrustumGiveNoCasterTest) {
    vhgl::S_SHADOW_STATE state;
    state.setup.lightKind = vhgl::kShadowLightDirectional;
    state.setup.light[1] = -1.0f;
    state.setup.viewerCamera = Camera(0, 100, -200, 0, 0, 0);
    const S_MATRIX behind[2] = {Box(0, 100, -900, 10, 10, 10), Box(500, 100, -700, 10, 10, 10)};
    ASSERT_TRUE(vhgl::ResetFocus(state));
    state.receiverBoxes = behind;
    state.setup.receiverBoxCount = 2;
    EXPECT_FALSE(vhgl::ComputeFocus(state));
    EXPECT_EQ(state.focus1.focusValid, 0);
    EXPECT_EQ(vhgl::GetCasterTest(state, vhgl::kShadowLightDirectional), nullptr);
    vhgl::BuildLightMatrix(state);
    EXPECT_EQ(state.drawMask, 0u) << "nothing to draw, only the clear";
    // Without boxes and without the frustum fit nothing is computed at all.
    state.focus1.fitToFrustum = 0;
    EXPECT_FALSE(vhgl::ComputeFocus(state));
}

TEST(ShadowFocusTest, ACasterBehindTheReceiversAlongTheLightIsRejected) {
    SunScene scene;
    ASSERT_TRUE(vhgl::ResetFocus(scene.state));
    scene.state.receiverBoxes = &scene.ground;
    scene.state.setup.receiverBoxCount = 1;
    ASSERT_TRUE(vhgl::ComputeFocus(scene.state));
    vhgl::ShadowBoxTest caster = vhgl::GetCasterTest(scene.state, vhgl::kShadowLightDirectional);
    vhgl::ShadowBoxTest receiver = vhgl::GetReceiverTest(vhgl::kShadowLightDirectional);
    ASSERT_NE(caster, nullptr);
    EXPECT_FALSE(caster(scene.state, Box(0, -50, 0, 5, 5, 5))) << "below the ground, seen from the sun";
    EXPECT_FALSE(receiver(scene.state, Box(0, -50, 0, 5, 5, 5)));
    EXPECT_EQ(scene.state.focus1.casterValid, 0);
    EXPECT_FALSE(caster(scene.state, Box(5000, 20, 0, 5, 5, 5))) << "beside the focus";
    EXPECT_TRUE(caster(scene.state, Box(0, 30, 0, 5, 5, 5)));
    EXPECT_EQ(scene.state.focus1.casterValid, 1);
    EXPECT_NEAR(scene.state.lastCasterDepth, scene.state.focus1.casterMin.z, 1e-3f);
    vhgl::BuildLightMatrix(scene.state);
    EXPECT_EQ(scene.state.drawMask, 1u);
    EXPECT_FLOAT_EQ(scene.state.depthParams[2], -scene.state.focus1.depthRange);
}

TEST(ShadowFocusTest, PointAndSpotModesStartTheirNearPlanesFromReceiversAndCastersApart) {
    vhgl::S_SHADOW_STATE state;
    vhgl::S_SHADOW_PERSPECTIVE_BOUNDS* records[2] = {&state.focus2, &state.focus3};
    for (vhgl::S_SHADOW_PERSPECTIVE_BOUNDS* b : records) {
        b->focusTanX = 0.5f;
        b->focusTanY = 0.5f;
        b->focusNear = 5.0f;  // the nearest receiver
        b->focusFar = 100.0f;
        b->casterTanX = 0.4f;
        b->casterTanY = 0.4f;
        b->casterNear = 2.0f;  // the nearest caster
        b->casterFar = 80.0f;
    }
    state.focus2.casterValid = 1;
    state.focus3.casterValid = 1;
    state.setup.lightKind = vhgl::kShadowLightPoint;
    vhgl::BuildLightMatrix(state);
    EXPECT_FLOAT_EQ(state.depthParams[7], 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(state.focus2.casterNear, 5.0f) << "the near plane is kept in casterNear";
    const float pointNear = state.lightViewProjection.m[3][2];
    state.setup.lightKind = vhgl::kShadowLightSpot;
    vhgl::BuildLightMatrix(state);
    EXPECT_FLOAT_EQ(state.depthParams[7], 1.0f / 2.0f);
    EXPECT_NE(state.lightViewProjection.m[3][2], pointNear);
    EXPECT_FLOAT_EQ(state.focus3.depthRange, 80.0f - 2.0f);
    EXPECT_EQ(state.drawMask, 1u);
    // Without an accepted caster the matrix is empty and nothing is drawn.
    state.focus3.casterValid = 0;
    vhgl::BuildLightMatrix(state);
    EXPECT_EQ(state.drawMask, 0u);
    EXPECT_FLOAT_EQ(state.lightViewProjection.m[3][3], 1.0f);
    EXPECT_FLOAT_EQ(state.lightViewProjection.m[0][0], 0.0f);
}

TEST(ShadowFocusTest, PointAndSpotFociFindTheReceiversAndTestCasters) {
    vhgl::S_SHADOW_STATE state;
    state.setup.viewerCamera = Camera(0, 100, -200, 0, 0, 0);
    const S_MATRIX ground = Box(0, 0, 0, 300, 1, 300);
    state.setup.light[0] = 0;
    state.setup.light[1] = 200;
    state.setup.light[2] = 0;
    state.setup.light[3] = 1;
    state.setup.light[15] = 1000.0f * 1000.0f;  // point range 1000
    state.setup.lightKind = vhgl::kShadowLightPoint;
    ASSERT_TRUE(vhgl::ResetFocus(state));
    state.receiverBoxes = &ground;
    state.setup.receiverBoxCount = 1;
    EXPECT_TRUE(vhgl::ComputeFocus(state));
    EXPECT_GT(state.focus2.focusTanX, 0.0f);
    vhgl::ShadowBoxTest caster = vhgl::GetCasterTest(state, vhgl::kShadowLightPoint);
    ASSERT_NE(caster, nullptr);
    EXPECT_TRUE(caster(state, Box(0, 20, 0, 5, 5, 5)));
    EXPECT_FALSE(caster(state, Box(0, -5000, 0, 5, 5, 5))) << "beyond the focus far plane";

    // A spot straight down with a 30 degree cone over the same ground.
    state.setup.lightKind = vhgl::kShadowLightSpot;
    state.setup.light[4] = 0;
    state.setup.light[5] = -1;
    state.setup.light[6] = 0;
    state.setup.light[19] = 1000.0f * 1000.0f;
    state.setup.light[22] = 0.5235988f;
    ASSERT_TRUE(vhgl::ResetFocus(state));
    state.receiverBoxes = &ground;
    EXPECT_FALSE(vhgl::ComputeFocus(state)) << "mode 3 reports through its record";
    EXPECT_EQ(state.focus3.focusValid, 1);
    EXPECT_LE(state.focus3.focusTanX, std::tan(0.5235988f) + 1e-5f);
    caster = vhgl::GetCasterTest(state, vhgl::kShadowLightSpot);
    ASSERT_NE(caster, nullptr);
    EXPECT_TRUE(caster(state, Box(0, 100, 0, 5, 5, 5)));
    EXPECT_FALSE(caster(state, Box(600, 100, 0, 5, 5, 5))) << "outside the cone";
}

TEST(ShadowFocusTest, ClippingStopsAtFortyEightPoints) {
    // A body whose twelve edges all cross the other's six planes (all six the plane x = 0): four
    // corners inside and 72 cut points, of which 44 are kept.
    vhgl::S_CONVEX_BODY a;
    for (int i = 0; i < 8; ++i) {
        const int bits = (i & 1) + (i >> 1 & 1) + (i >> 2 & 1);
        a.corners[i] = {bits % 2 == 1 ? 1.0f : -1.0f, static_cast<float>(i >> 1 & 1), static_cast<float>(i & 1), 1};
    }
    for (vhgl::S_PLANE& p : a.planes) p = {-1, 0, 0, -100};  // nothing lies inside a
    vhgl::S_CONVEX_BODY b;
    vhgl::BuildBoxBody(b, Box(500, 500, 500, 1, 1, 1));
    for (vhgl::S_PLANE& p : b.planes) p = {1, 0, 0, 0};
    S_VECTOR4 points[vhgl::kClipPointLimit];
    EXPECT_EQ(vhgl::ClipBodies(points, a, b), vhgl::kClipPointLimit);
    for (int i = 4; i < vhgl::kClipPointLimit; ++i) EXPECT_FLOAT_EQ(points[i].x, 0.0f) << "a cut point";
    // A real pair: a cube and the same cube turned about a skew axis; every point lies in both.
    vhgl::BuildBoxBody(a, Box(0, 0, 0, 1, 1, 1));
    const S_MATRIX turn = vhgl::MatrixRotationAxis({1.0f, 0.6f, 0.7f}, 0.6f);
    S_MATRIX box = Box(0, 0, 0, 1, 1, 1);
    for (int r = 0; r < 3; ++r) {
        const vhgl::S_VECTOR3 v = vhgl::TransformVector({box.m[r][0], box.m[r][1], box.m[r][2]}, turn);
        box.m[r][0] = v.x;
        box.m[r][1] = v.y;
        box.m[r][2] = v.z;
    }
    vhgl::BuildBoxBody(b, box);
    const int n = vhgl::ClipBodies(points, a, b);
    EXPECT_GT(n, 8);
    for (int i = 0; i < n; ++i) {
        for (const vhgl::S_CONVEX_BODY* body : {&a, &b}) {
            for (const vhgl::S_PLANE& p : body->planes) {
                EXPECT_GE(p.a * points[i].x + p.b * points[i].y + p.c * points[i].z + p.d, -1e-4f);
            }
        }
    }
    // A body wholly inside the other gives its own corners alone.
    vhgl::S_CONVEX_BODY small;
    vhgl::BuildBoxBody(small, Box(0, 0, 0, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(vhgl::ClipBodies(points, small, a), 8);
}

TEST(ShadowFocusTest, TheViewerFrustumPlanesAreTheDeviceLayersTurnedInward) {
    // The frustum body from the camera frame (the light-projection code's own planes) against the
    // one whose planes come from the camera's view-projection.
    for (const vhgl::S_CAMERA& camera : {Camera(0, 100, -200, 0, 0, 0), Camera(30, 5, 40, -10, 0, 300)}) {
        vhgl::S_CONVEX_BODY fromMatrix;
        vhgl::BuildViewerFrustumBody(fromMatrix, camera);
        const S_VECTOR4 forward = [&] {
            const float dx = camera.target.x - camera.eye.x;
            const float dy = camera.target.y - camera.eye.y;
            const float dz = camera.target.z - camera.eye.z;
            const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
            return S_VECTOR4{dx / l, dy / l, dz / l, 0};
        }();
        const S_MATRIX frame = vhgl::BuildCameraFrame(forward, camera.up, camera.eye);
        const S_VECTOR4 right{frame.m[0][0], frame.m[0][1], frame.m[0][2], 0};
        const S_VECTOR4 up{frame.m[1][0], frame.m[1][1], frame.m[1][2], 0};
        const float tanY = std::tan(camera.fieldOfView * 0.5f);
        vhgl::S_CONVEX_BODY analytic;
        vhgl::BuildFrustumBody(analytic, camera.eye, forward, up, right, camera.nearClip, camera.farClip,
                               camera.aspect * tanY, tanY);
        // The left plane of the matrix is the one whose inside lies to the camera's right: the
        // frame's right vector is up x forward, which for this right-handed view points to the
        // viewer's left, so left and right trade places; the others match in order.
        const int order[6] = {1, 0, 2, 3, 4, 5};
        for (int i = 0; i < 6; ++i) {
            const vhgl::S_PLANE& m = fromMatrix.planes[i];
            const vhgl::S_PLANE& p = analytic.planes[order[i]];
            const float scale = std::fabs(p.d) > 1.0f ? std::fabs(p.d) : 1.0f;
            EXPECT_NEAR(m.a, p.a, 1e-3f) << i;
            EXPECT_NEAR(m.b, p.b, 1e-3f) << i;
            EXPECT_NEAR(m.c, p.c, 1e-3f) << i;
            EXPECT_NEAR(m.d / scale, p.d / scale, 1e-3f) << i;
        }
        for (int i = 0; i < 8; ++i) zorel::test::ExpectVec4Near(fromMatrix.corners[i], analytic.corners[i], 0.0f);
    }
}

TEST(ShadowFocusTest, DegenerateProjectionsAreGuarded) {
    S_MATRIX m = vhgl::MatrixIdentity();
    vhgl::OrthoProjection(m, 0.0f, 5.0f, 0.0f, 10.0f);
    zorel::test::ExpectMatrixNear(m, vhgl::MatrixIdentity(), 0.0f);  // nothing written
    vhgl::OrthoProjection(m, 2.0f, 4.0f, 3.0f, 3.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], 1.0f / 0.01f) << "a zero depth counts as 0.01";
    EXPECT_FLOAT_EQ(m.m[0][0], -0.5f);
    vhgl::PerspectiveFromTangents(m, 0.5f, 0.0f, 1.0f, 11.0f);
    EXPECT_FLOAT_EQ(m.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 11.0f / -10.0f);
    EXPECT_TRUE(vhgl::ConeTouchesSphere({0, 0, 0, 1}, 0.1f, 10.0f)) << "the apex inside";
    EXPECT_TRUE(vhgl::ConeTouchesSphere({0, 1, 5, 0.6f}, 0.1f, 10.0f));
    EXPECT_FALSE(vhgl::ConeTouchesSphere({0, 3, 5, 0.6f}, 0.1f, 10.0f));
    EXPECT_TRUE(vhgl::ConeTouchesSphere({0, 0, 10.5f, 1.0f}, 0.1f, 10.0f)) << "in the range's rim";
    EXPECT_FALSE(vhgl::ConeTouchesSphere({0, 0, 12, 1.0f}, 0.1f, 10.0f));
}

}  // namespace
