/*
 * Checks that BuildFrustum turns a view-projection matrix into six outward-facing planes, and that
 * GetFrustumCorners and GetFrustumBounds derive corners and a box from them. The identity matrix
 * comes first, because its planes can be written down exactly; a parameterised camera is then
 * compared with world points computed from its view axes, not from the planes. The last tests
 * cover the swap flag, a frustum without height and planes that do not meet. A point is inside
 * when its signed distance to the planes is negative, and slots 4 and 5 hold the depth planes in
 * an order set by the matrix and the swap flag.
 */
#include "engine/system/frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/system/matrix.h"
#include "tests/engine/math_expect.h"

namespace {

using namespace vhgl;
using zorel::test::ExpectVec4Near;

// A true distance only if the normal has unit length; the sign alone is enough for side tests. For
// the plane {1, 0, 0, -1}, x = 3 gives 2 (outside) and x = 0 gives -1 (inside).
float SignedDistance(const S_PLANE& p, const S_VECTOR3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

// EXPECT_FLOAT_EQ allows a few units in the last place and treats -0 and 0 as equal, so negated
// zero coefficients pass here.
void ExpectPlaneEq(const S_PLANE& actual, const S_PLANE& expected) {
    EXPECT_FLOAT_EQ(actual.a, expected.a);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.c, expected.c);
    EXPECT_FLOAT_EQ(actual.d, expected.d);
}

// --- the identity matrix: the clip volume itself ----------------------------------------------

TEST(FrustumIdentityTest, PlanesAndBoxOfTheClipVolume) {
    struct Case {
        std::string name;
        bool swap;
        std::uint32_t depthFlags;
        S_PLANE slot4, slot5;
        // The z where the plane facing down the axis crosses zero: {0, 0, -1, -1} gives -z - 1 =
        // 0, so z = -1.
        float lowZ;
    };
    const S_PLANE zeroNear{0, 0, -1, 0};
    const S_PLANE minusOneNear{0, 0, -1, -1};
    const S_PLANE far{0, 0, 1, -1};
    const Case cases[] = {
        {"depth_zero_to_one", false, kFrustumDepthZeroToOne, zeroNear, far, 0.0f},
        {"depth_minus_one_to_one", false, 0, minusOneNear, far, -1.0f},
        {"swapped", true, kFrustumDepthZeroToOne, far, zeroNear, 0.0f},
        {"other_flag_bits_ignored", false, 0x1u | 0x4u, minusOneNear, far, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FRUSTUM frustum;
        // The matrix is the same for every case, so only the flags can change the result. Swapping
        // exchanges slots 4 and 5 but leaves the box alone, as it still covers the same eight
        // points.
        BuildFrustum(frustum, MatrixIdentity(), c.swap, c.depthFlags);
        ExpectPlaneEq(frustum.planes[kFrustumLeft], {-1, 0, 0, -1});
        ExpectPlaneEq(frustum.planes[kFrustumRight], {1, 0, 0, -1});
        ExpectPlaneEq(frustum.planes[kFrustumBottom], {0, -1, 0, -1});
        ExpectPlaneEq(frustum.planes[kFrustumTop], {0, 1, 0, -1});
        ExpectPlaneEq(frustum.planes[4], c.slot4);
        ExpectPlaneEq(frustum.planes[5], c.slot5);

        S_BOX box;
        ASSERT_TRUE(GetFrustumBounds(frustum, box));
        ExpectVec4Near(box.high, {1, 1, 1, 0}, 0.0f);
        ExpectVec4Near(box.low, {-1, -1, c.lowZ, 0}, 0.0f);
    }
}

TEST(FrustumIdentityTest, SignRecordsCountNegativeZeroAsNotNegative) {
    S_FRUSTUM frustum;
    // With a non-zero fill, a sign byte that BuildFrustum does not write, the spare one included,
    // shows up as 0xAB instead of passing as a lucky zero.
    std::memset(&frustum, 0xAB, sizeof(frustum));
    BuildFrustum(frustum, MatrixIdentity(), false, kFrustumDepthZeroToOne);
    // Plane 0 is (-1, -0, -0, -1): only a is negative.
    const std::uint8_t expected[6][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0},
                                         {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    for (int i = 0; i < kFrustumPlaneCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frustum.signs[i].negativeA, expected[i][0]);
        EXPECT_EQ(frustum.signs[i].negativeB, expected[i][1]);
        EXPECT_EQ(frustum.signs[i].negativeC, expected[i][2]);
        EXPECT_EQ(frustum.signs[i].spare, expected[i][3]);
    }
}

TEST(FrustumIdentityTest, CornersComeInSlotOrder) {
    S_FRUSTUM frustum;
    BuildFrustum(frustum, MatrixIdentity(), false, kFrustumDepthZeroToOne);
    // Slot 4 (z = 0) left top, right top, slot 5 (z = 1) right top, left top, then the bottom.
    const S_VECTOR4 expected[8] = {{-1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, {-1, 1, 1, 1},
                                   {-1, -1, 0, 1}, {1, -1, 0, 1}, {1, -1, 1, 1}, {-1, -1, 1, 1}};
    S_FRUSTUM_CORNERS corners;
    ASSERT_TRUE(GetFrustumCorners(frustum, corners));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectVec4Near(corners.point[i], expected[i], 1e-6f);
    }
}

// --- a real camera -----------------------------------------------------------------------------

enum class Depth { ZeroToOne, ZeroToOneReversed, MinusOneToOne };

// The depth and depthFlags fields have to agree: the first chooses the projection's z range, the
// second tells BuildFrustum which range to assume.
struct CameraConfig {
    std::string name;
    Depth depth;
    bool swap;
    std::uint32_t depthFlags;
    int nearSlot;  // the slot that ends up holding the camera's near side
    int farSlot;
};

// A right-handed camera with a perspective projection, and where its frustum must lie in world space.
class FrustumCameraTest : public testing::TestWithParam<CameraConfig> {
protected:
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 50.0f;
    static constexpr float kAspect = 16.0f / 9.0f;

    void SetUp() override {
        const S_VECTOR3 eye{3, 2, -4};
        view_ = MatrixLookAtRH(eye, {5, 3, 6}, {0, 1, 0});
        eye_ = eye;
        // Vectors are rows multiplied from the left, so the camera's world axes are the columns of
        // the view matrix. A right-handed view looks down its negative z axis, hence the negated
        // third column for forward_.
        right_ = {view_.m[0][0], view_.m[1][0], view_.m[2][0]};
        up_ = {view_.m[0][1], view_.m[1][1], view_.m[2][1]};
        forward_ = {-view_.m[0][2], -view_.m[1][2], -view_.m[2][2]};
        // Must be set before Projection runs, which divides by it. The vertical angle is 0.9
        // radians, so tanY_ is about 0.483 and the picture's half-height at distance 10 is about
        // 4.83.
        tanY_ = std::tan(0.9f / 2.0f);
        tanX_ = kAspect * tanY_;
        viewProjection_ = MatrixMultiply(view_, Projection(GetParam().depth));
    }

    // m[2][3] = -1 makes w the distance d in front of the camera. With near 1 and far 50, the
    // zero-to-one form gives 50 / -49, about -1.0204, for both m[2][2] and m[3][2], so z / w is 0
    // at d = 1 and (51.02 - 1.02) / 50 = 1 at d = 50.
    S_MATRIX Projection(Depth depth) const {
        const float yScale = 1.0f / tanY_;
        S_MATRIX p{};
        p.m[0][0] = yScale / kAspect;
        p.m[1][1] = yScale;
        p.m[2][3] = -1.0f;
        if (depth == Depth::MinusOneToOne) {
            p.m[2][2] = (kFar + kNear) / (kNear - kFar);
            p.m[3][2] = 2.0f * kFar * kNear / (kNear - kFar);
        } else {
            // Reversing only exchanges the two distances: n = 50 and f = 1 give 1/49 and 50/49, so
            // z / w is 1 at distance 1 and 0 at distance 50. The near side therefore moves to slot
            // 5 unless the planes are swapped.
            const float n = depth == Depth::ZeroToOneReversed ? kFar : kNear;
            const float f = depth == Depth::ZeroToOneReversed ? kNear : kFar;
            p.m[2][2] = f / (n - f);
            p.m[3][2] = p.m[2][2] * n;
        }
        return p;
    }

    // The world point at distance d along the view, u and v across the view's half-width and
    // half-height there (|u|, |v| < 1 is inside the picture).
    S_VECTOR3 At(float u, float v, float d) const {
        S_VECTOR3 p = Vec3Add(eye_, Vec3Scale(forward_, d));
        p = Vec3Add(p, Vec3Scale(right_, u * d * tanX_));
        return Vec3Add(p, Vec3Scale(up_, v * d * tanY_));
    }

    S_FRUSTUM Build() const {
        S_FRUSTUM frustum;
        BuildFrustum(frustum, viewProjection_, GetParam().swap, GetParam().depthFlags);
        return frustum;
    }

    S_MATRIX view_{};
    S_MATRIX viewProjection_{};
    S_VECTOR3 eye_{}, right_{}, up_{}, forward_{};
    float tanX_ = 0.0f;
    float tanY_ = 0.0f;
};

TEST_P(FrustumCameraTest, PlanesAreUnitAndSignRecordsMatch) {
    const S_FRUSTUM frustum = Build();
    for (int i = 0; i < kFrustumPlaneCount; ++i) {
        SCOPED_TRACE(i);
        const S_PLANE& p = frustum.planes[i];
        EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0f, 1e-6f);
        EXPECT_EQ(frustum.signs[i].negativeA, p.a < 0.0f ? 1 : 0);
        EXPECT_EQ(frustum.signs[i].negativeB, p.b < 0.0f ? 1 : 0);
        EXPECT_EQ(frustum.signs[i].negativeC, p.c < 0.0f ? 1 : 0);
    }
}

TEST_P(FrustumCameraTest, PointsAreOutsideExactlyTheExpectedPlane) {
    const int nearSlot = GetParam().nearSlot;
    const int farSlot = GetParam().farSlot;
    const float mid = (kNear + kFar) / 2.0f;
    struct Probe {
        std::string name;
        float u, v, d;
        int outside;  // -1: inside every plane
    };
    // Each outside probe breaks exactly one plane, so a failure points at the plane concerned. For
    // example, "left" lies 20 percent beyond the left edge at distance 25.5, but well within the
    // height and depth limits.
    const Probe probes[] = {
        {"centre", 0, 0, mid, -1},
        {"near_top_right", 0.9f, 0.9f, kNear * 1.05f, -1},
        {"far_bottom_left", -0.9f, -0.9f, kFar * 0.95f, -1},
        {"left", -1.2f, 0, mid, kFrustumLeft},
        {"right", 1.2f, 0.3f, mid, kFrustumRight},
        {"below", 0.2f, -1.2f, mid, kFrustumBottom},
        {"above", 0, 1.2f, 5.0f, kFrustumTop},
        {"before_near", 0, 0, kNear * 0.5f, nearSlot},
        {"beyond_far", 0.5f, -0.5f, kFar * 1.5f, farSlot},
    };
    const S_FRUSTUM frustum = Build();
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const S_VECTOR3 p = At(probe.u, probe.v, probe.d);
        for (int i = 0; i < kFrustumPlaneCount; ++i) {
            SCOPED_TRACE(i);
            if (i == probe.outside) {
                // Both comparisons are strict, so a plane without a normal, which gives 0 for
                // every point, fails on either branch.
                EXPECT_GT(SignedDistance(frustum.planes[i], p), 0.0f);
            } else {
                EXPECT_LT(SignedDistance(frustum.planes[i], p), 0.0f);
            }
        }
    }
}

TEST_P(FrustumCameraTest, CornersLieAtTheViewsEdges) {
    const S_FRUSTUM frustum = Build();
    // Corners are ordered by slot, not by near and far. For the reversed, unswapped camera slot 4
    // stands at distance 50, so the first two corners are far ones.
    const float slot4Distance = GetParam().nearSlot == 4 ? kNear : kFar;
    const float slot5Distance = GetParam().nearSlot == 5 ? kNear : kFar;
    struct Corner {
        float u, v, d;
    };
    const Corner expected[8] = {
        {-1, 1, slot4Distance},  {1, 1, slot4Distance},  {1, 1, slot5Distance},  {-1, 1, slot5Distance},
        {-1, -1, slot4Distance}, {1, -1, slot4Distance}, {1, -1, slot5Distance}, {-1, -1, slot5Distance},
    };
    S_FRUSTUM_CORNERS corners;
    ASSERT_TRUE(GetFrustumCorners(frustum, corners));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const S_VECTOR3 p = At(expected[i].u, expected[i].v, expected[i].d);
        // Float rounding grows with the size of the coordinates, and so does the tolerance: 1e-5
        // at distance 1, 5e-4 at distance 50.
        const float tolerance = 1e-5f * expected[i].d;
        ExpectVec4Near(corners.point[i], {p.x, p.y, p.z, 1.0f}, tolerance);
    }
}

TEST_P(FrustumCameraTest, BoundsEncloseTheCornersAndCopyThem) {
    const S_FRUSTUM frustum = Build();
    S_FRUSTUM_CORNERS corners;
    ASSERT_TRUE(GetFrustumCorners(frustum, corners));
    S_BOX box;
    S_FRUSTUM_CORNERS copied;
    std::memset(&copied, 0, sizeof(copied));
    ASSERT_TRUE(GetFrustumBounds(frustum, box, &copied));
    // Byte equality: the optional output must hold the very values GetFrustumCorners gives, not
    // merely close ones.
    EXPECT_EQ(std::memcmp(&copied, &corners, sizeof(corners)), 0);

    S_BOX expected{corners.point[0], corners.point[0]};
    for (const S_VECTOR4& p : corners.point) {
        expected.high = {std::fmax(expected.high.x, p.x), std::fmax(expected.high.y, p.y),
                         std::fmax(expected.high.z, p.z), 0.0f};
        expected.low = {std::fmin(expected.low.x, p.x), std::fmin(expected.low.y, p.y), std::fmin(expected.low.z, p.z),
                        0.0f};
    }
    ExpectVec4Near(box.high, expected.high, 0.0f);
    ExpectVec4Near(box.low, expected.low, 0.0f);
}

// GoogleTest uses the last argument's result as the suffix of each test name, so the config names
// must be unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cameras, FrustumCameraTest,
    testing::Values(CameraConfig{"depth_zero_to_one", Depth::ZeroToOne, false, kFrustumDepthZeroToOne, 4, 5},
                    CameraConfig{"depth_minus_one_to_one", Depth::MinusOneToOne, false, 0, 4, 5},
                    // A reversed depth range with the swap flag keeps the near side in slot 4 ...
                    CameraConfig{"reversed_and_swapped", Depth::ZeroToOneReversed, true, kFrustumDepthZeroToOne, 4, 5},
                    // ... and without it the near side lands in slot 5.
                    CameraConfig{"reversed_not_swapped", Depth::ZeroToOneReversed, false, kFrustumDepthZeroToOne, 5,
                                 4}),
    [](const testing::TestParamInfo<CameraConfig>& info) { return info.param.name; });

// --- the swap flag on one matrix ----------------------------------------------------------------

TEST(FrustumSwapTest, SwapTradesSlotsFourAndFiveAndTheirCorners) {
    const S_MATRIX view = MatrixLookAtLH({1, 2, 3}, {4, 0, 9}, {0, 1, 0});
    S_MATRIX projection{};
    projection.m[0][0] = 1.2f;
    projection.m[1][1] = 1.8f;
    // Left-handed, near 1 and far 100: z is (100 / 99) * (d - 1) and w is d, which gives 0 at d =
    // 1 and 1 at d = 100.
    projection.m[2][2] = 100.0f / 99.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -100.0f / 99.0f;
    const S_MATRIX viewProjection = MatrixMultiply(view, projection);

    S_FRUSTUM plain;
    S_FRUSTUM swapped;
    BuildFrustum(plain, viewProjection, false, kFrustumDepthZeroToOne);
    BuildFrustum(swapped, viewProjection, true, kFrustumDepthZeroToOne);
    for (int i = 0; i < 4; ++i) ExpectPlaneEq(swapped.planes[i], plain.planes[i]);
    ExpectPlaneEq(swapped.planes[4], plain.planes[5]);
    ExpectPlaneEq(swapped.planes[5], plain.planes[4]);
    // The four bytes of a sign record, the spare one included, must move along with their plane.
    EXPECT_EQ(std::memcmp(&swapped.signs[4], &plain.signs[5], 4), 0);
    EXPECT_EQ(std::memcmp(&swapped.signs[5], &plain.signs[4], 4), 0);

    S_FRUSTUM_CORNERS plainCorners;
    S_FRUSTUM_CORNERS swappedCorners;
    ASSERT_TRUE(GetFrustumCorners(plain, plainCorners));
    ASSERT_TRUE(GetFrustumCorners(swapped, swappedCorners));
    // Corner 0 (slot 4, left top) trades with 3 (slot 5, left top) and 1 with 2; the bottom four
    // follow the same pattern with 4 added.
    const int partner[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectVec4Near(swappedCorners.point[i], plainCorners.point[partner[i]], 0.0f);
    }
}

// --- flat and broken frustums --------------------------------------------------------------------

TEST(FrustumBoundsTest, FlatAxisGetsThickness) {
    // x from -1 to 1, z from 0 to 1, and both y planes at y = 2.
    S_FRUSTUM frustum{};
    // The planes are filled in by hand, without BuildFrustum, so the sign records stay zero.
    // Bottom gives -y + 2 = 0 and top y - 2 = 0, which puts all eight corners at y = 2.
    frustum.planes[kFrustumLeft] = {-1, 0, 0, -1};
    frustum.planes[kFrustumRight] = {1, 0, 0, -1};
    frustum.planes[kFrustumBottom] = {0, -1, 0, 2};
    frustum.planes[kFrustumTop] = {0, 1, 0, -2};
    frustum.planes[4] = {0, 0, -1, 0};
    frustum.planes[5] = {0, 0, 1, -1};
    S_BOX box;
    ASSERT_TRUE(GetFrustumBounds(frustum, box));
    EXPECT_EQ(box.high.y, 2.0f);
    // Only the low side moves, and only on the flat axis: high.y stays 2, x still starts at -1 and
    // z at 0.
    EXPECT_EQ(box.low.y, 2.0f - 0.0011920929f);
    ExpectVec4Near(box.high, {1, 2, 1, 0}, 0.0f);
    EXPECT_EQ(box.low.x, -1.0f);
    EXPECT_EQ(box.low.z, 0.0f);
}

TEST(FrustumBoundsTest, PlanesThatDoNotMeetGiveNoCornersAndNoBox) {
    // A zero matrix leaves every plane without a normal.
    S_FRUSTUM frustum;
    BuildFrustum(frustum, S_MATRIX{}, false, kFrustumDepthZeroToOne);

    S_FRUSTUM_CORNERS corners;
    // A known pattern lets the byte comparison show that a failed call writes nothing to its
    // output.
    std::memset(&corners, 0x5A, sizeof(corners));
    const S_FRUSTUM_CORNERS cornersBefore = corners;
    EXPECT_FALSE(GetFrustumCorners(frustum, corners));
    EXPECT_EQ(std::memcmp(&corners, &cornersBefore, sizeof(corners)), 0);

    const S_BOX boxBefore{{1, 2, 3, 4}, {5, 6, 7, 8}};
    S_BOX box = boxBefore;
    EXPECT_FALSE(GetFrustumBounds(frustum, box, &corners));
    EXPECT_EQ(std::memcmp(&box, &boxBefore, sizeof(box)), 0);
    EXPECT_EQ(std::memcmp(&corners, &cornersBefore, sizeof(corners)), 0);
}

}  // namespace
