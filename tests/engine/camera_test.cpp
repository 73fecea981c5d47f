// The camera: its lazy rebuilds, the roll, the projections, Dolly and the attachment operations.
#include "engine/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/system/matrix.h"

namespace {

using vhgl::CCamera;
using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

// Builds cameras through Looking, changes them and checks which matrices are rebuilt and what they
// hold. SetLookAt leaves the matrices up to date; after that a setter marks a part dirty and
// UpdateMatrices rebuilds it, returning whether it did anything. Fields written directly are not
// marked, so a test that does so forces the rebuild through an argument. The eye and target both
// have x = 0 and lie sqrt(104), about 10.2, apart.
constexpr S_VECTOR4 kEye{0.0f, 2.0f, 10.0f, 1.0f};
constexpr S_VECTOR4 kTarget{0.0f, 0.0f, 0.0f, 1.0f};

// The flags go in before SetLookAt, because that call already builds the projection from them.
CCamera Looking(float roll, std::uint32_t flags = 0) {
    CCamera camera;
    camera.flags = flags;
    camera.SetLookAt(kEye, kTarget, *vhgl::GetUpVector(), roll, 0.8f, 1.0f, 100.0f, 1.5f, 1.0f);
    return camera;
}

// Compares bits, not values: 0 and -0 count as different, and equal NaN patterns as the same.
bool SameBits(const S_MATRIX& a, const S_MATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(CameraTest, RollOfZeroCopiesTheViewAndAnythingElseRotates) {
    struct Case {
        float roll;
        bool copied;
    };
    // -0 compares equal to 0 and takes the copy. NaN equals nothing, so it takes the rotation and
    // spoils the rolled view.
    const Case cases[] = {{0.0f, true}, {-0.0f, true}, {0.3f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        const CCamera camera = Looking(c.roll);
        EXPECT_EQ(SameBits(camera.view, camera.rolledView), c.copied) << c.roll;
        EXPECT_FALSE(camera.IsViewDirty());
        EXPECT_FALSE(camera.IsProjectionDirty());
        // Roll leaves the third column alone.
        if (!std::isnan(c.roll)) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(camera.rolledView.m[i][2], camera.view.m[i][2]);
        }
    }
    const CCamera rolled = Looking(0.3f);
    // The view is turned by minus the roll, which mixes its first two columns.
    EXPECT_NEAR(rolled.rolledView.m[0][0], rolled.view.m[0][0] * std::cos(-0.3f) - rolled.view.m[0][1] * std::sin(-0.3f),
                1e-5f);
}

TEST(CameraTest, UpdatesRebuildOnlyWhatIsDirty) {
    CCamera camera = Looking(0.0f);
    const S_MATRIX product = camera.viewProjection;
    // A planted value: it survives as long as the product is not computed again.
    camera.viewProjection.m[0][0] = 42.0f;
    EXPECT_FALSE(camera.UpdateMatrices(false, false));
    EXPECT_EQ(camera.viewProjection.m[0][0], 42.0f);
    camera.SetClipPlanes(2.0f, 50.0f);
    const S_MATRIX view = camera.view;
    EXPECT_TRUE(camera.UpdateMatrices(false, false));
    EXPECT_TRUE(SameBits(camera.view, view));
    EXPECT_NE(camera.viewProjection.m[2][2], product.m[2][2]);
    // Perspective: depth 0 at the near plane, 1 at the far one.
    const float n = camera.projection.m[2][2] * -2.0f + camera.projection.m[3][2];
    EXPECT_NEAR(n / 2.0f, 0.0f, 1e-6f);
    const float f = camera.projection.m[2][2] * -50.0f + camera.projection.m[3][2];
    EXPECT_NEAR(f / 50.0f, 1.0f, 1e-6f);
    EXPECT_EQ(camera.projection.m[2][3], -1.0f);
    // Reversed depth swaps them.
    camera.flags = vhgl::kCameraReversedDepth;
    // Assigning flags marks nothing dirty, so the second argument forces the projection.
    EXPECT_TRUE(camera.UpdateMatrices(false, true));
    EXPECT_NEAR((camera.projection.m[2][2] * -2.0f + camera.projection.m[3][2]) / 2.0f, 1.0f, 1e-6f);
}

TEST(CameraTest, OrthographicSizeFollowsTheTargetDistanceWhenRebuilt) {
    CCamera camera = Looking(0.0f, vhgl::kCameraOrthographic);
    const float distance = std::sqrt(4.0f + 100.0f);
    // The height is what the field of view spans at the target: 2 * 10.2 * tan(0.4), about 8.62.
    // The width is 1.5 times that.
    const float h = 2.0f * distance * std::tan(0.4f);
    EXPECT_NEAR(camera.projection.m[1][1], 2.0f / h, 1e-5f);
    EXPECT_NEAR(camera.projection.m[0][0], 2.0f / (1.5f * h), 1e-5f);
    EXPECT_EQ(camera.projection.m[3][3], 1.0f);
    const float before = camera.projection.m[1][1];
    camera.Dolly(5.0f);
    EXPECT_TRUE(camera.UpdateMatrices(false, false));
    EXPECT_EQ(camera.projection.m[1][1], before);  // Dolly marks only the view
    EXPECT_TRUE(camera.UpdateMatrices(false, true));
    // The eye is now about 5.2 from the target, so the view covers less and the scale grows from
    // about 0.23 to 0.46.
    EXPECT_GT(camera.projection.m[1][1], before);
}

TEST(CameraTest, DollyNeverPassesTheTarget) {
    const float distance = std::sqrt(4.0f + 100.0f);
    struct Case {
        float step;
        bool targetMoves;
    };
    // The second step is one unit longer than the way to the target. The eye still travels the
    // full step, and the target is moved along instead of being passed.
    const Case cases[] = {{3.0f, false}, {distance + 1.0f, true}, {-20.0f, false}};
    for (const Case& c : cases) {
        CCamera camera = Looking(0.0f);
        camera.Dolly(c.step);
        EXPECT_TRUE(camera.IsViewDirty());
        // The x part is left out, since eye and target share x = 0.
        const float moved = std::sqrt((camera.eye.y - kEye.y) * (camera.eye.y - kEye.y) +
                                      (camera.eye.z - kEye.z) * (camera.eye.z - kEye.z));
        EXPECT_NEAR(moved, std::fabs(c.step), 1e-4f) << c.step;
        EXPECT_EQ(camera.target.z != kTarget.z, c.targetMoves) << c.step;
        // A positive step goes towards the target.
        if (c.step > 0) {
            EXPECT_LT(camera.eye.z, kEye.z);
        }
    }
}

TEST(CameraTest, AttachmentMatricesComeFromTheRolledView) {
    CCamera camera = Looking(0.2f);
    camera.eye.w = 0.5f;  // copied as stored
    S_MATRIX world;
    camera.GetNodeWorldMatrix(7, &world);
    EXPECT_EQ(world.m[3][3], 0.5f);
    EXPECT_EQ(world.m[3][2], kEye.z);
    for (int i = 0; i < 3; ++i) {
        // The camera's world axes are the transpose of the view's rotation, and the eye fills the
        // last row.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(world.m[i][j], camera.rolledView.m[j][i]);
        EXPECT_EQ(world.m[i][3], 0.0f);
    }
    S_MATRIX bind;
    // Index 0 gives the same matrix as index 7 above: the node number makes no difference between
    // them.
    camera.GetNodeMatrix(0, &bind);
    EXPECT_TRUE(SameBits(bind, world));
    S_MATRIX inverse;
    camera.GetNodeInverseMatrix(0, &inverse);
    // This is the stored rolled view itself. Inverting the world matrix with its corner of 0.5
    // would put 2 in that place.
    EXPECT_TRUE(SameBits(inverse, camera.rolledView));
    const S_MATRIX identity = vhgl::MatrixIdentity();
    S_MATRIX product;
    camera.MultiplyByNodeMatrix(0, &product, &identity);
    EXPECT_TRUE(SameBits(product, world));
    // There is no stored matrix to point at, so callers have to expect null and use the copying
    // calls.
    EXPECT_EQ(camera.GetNodeMatrixPointer(0), nullptr);
    // A copy of the block is dirty both ways.
    const CCamera copy(static_cast<const vhgl::S_CAMERA&>(camera));
    EXPECT_TRUE(copy.IsViewDirty());
    EXPECT_TRUE(copy.IsProjectionDirty());
}

}  // namespace
