// The game's frustum planes: inward, in the order left, right, top, bottom, near, far, each with a
// unit normal.
#include "app/frustum_planes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

float SignedDistance(const vhgl::S_PLANE& p, const vhgl::S_VECTOR3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

vhgl::S_MATRIX Diagonal(float x, float y, float z, float w) {
    vhgl::S_MATRIX m{};
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    m.m[3][3] = w;
    return m;
}

// A perspective projection looking down +z (w = z): 90 degrees across, half that high, depth
// from near 1 to far 10 mapped onto -w..w.
vhgl::S_MATRIX Perspective() {
    constexpr float kNear = 1.0f;
    constexpr float kFar = 10.0f;
    vhgl::S_MATRIX m{};
    m.m[0][0] = 1.0f;
    m.m[1][1] = 2.0f;
    m.m[2][2] = (kFar + kNear) / (kFar - kNear);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -2.0f * kFar * kNear / (kFar - kNear);
    return m;
}

TEST(GameFrustumPlanes, ClipVolumeOfAScaledIdentityInOrderAndNormalised) {
    // Scaling every coordinate and w alike leaves the volume; the planes come out of unit length.
    const FrustumPlanes planes = ExtractFrustumPlanes(Diagonal(2.0f, 2.0f, 2.0f, 2.0f));
    const vhgl::S_PLANE expected[6] = {
        {1, 0, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1},
    };
    const char* names[6] = {"left", "right", "top", "bottom", "near", "far"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(planes[i].a, expected[i].a) << names[i];
        EXPECT_FLOAT_EQ(planes[i].b, expected[i].b) << names[i];
        EXPECT_FLOAT_EQ(planes[i].c, expected[i].c) << names[i];
        EXPECT_FLOAT_EQ(planes[i].d, expected[i].d) << names[i];
    }
}

TEST(GameFrustumPlanes, InsideIsPositiveOnAllSixAndEachSideFailsOnlyItsOwnPlane) {
    const FrustumPlanes planes = ExtractFrustumPlanes(Perspective());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(planes[i].a * planes[i].a + planes[i].b * planes[i].b + planes[i].c * planes[i].c, 1.0f)
            << "plane " << i;
    }
    struct Case {
        const char* name;
        vhgl::S_VECTOR3 point;
        int outside;  // the one plane it lies behind, -1 for none
    };
    const Case cases[] = {
        {"inside", {0.5f, -0.5f, 5.0f}, -1},
        {"left of the view", {-6.0f, 0.0f, 5.0f}, kLeftFrustumPlane},
        {"right of the view", {6.0f, 0.0f, 5.0f}, kRightFrustumPlane},
        {"above the view", {0.0f, 3.0f, 5.0f}, kTopFrustumPlane},
        {"below the view", {0.0f, -3.0f, 5.0f}, kBottomFrustumPlane},
        {"nearer than near", {0.0f, 0.0f, 0.5f}, kNearFrustumPlane},
        {"beyond far", {0.0f, 0.0f, 11.0f}, kFarFrustumPlane},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) {
            const float distance = SignedDistance(planes[i], c.point);
            if (i == c.outside) {
                EXPECT_LT(distance, 0.0f) << c.name << ", plane " << i;
            } else {
                EXPECT_GT(distance, 0.0f) << c.name << ", plane " << i;
            }
        }
    }
}

}  // namespace
