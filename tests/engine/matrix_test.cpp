/*
 * Checks the engine's matrix functions against hand-computed results and against each other.
 * Matrices are built from literal rows or from the engine's own rotation and product functions,
 * then judged by what they do to points and vectors. The convention throughout is row vectors:
 * translation sits in row 3, and in a product the left matrix acts first. Functions that can fail
 * are also tested for what they leave in their output, and most tables name their cases so that
 * SCOPED_TRACE can show which one broke.
 */
#include "engine/system/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "tests/engine/math_expect.h"

namespace {

using namespace vhgl;
using zorel::test::ExpectMatrixNear;
using zorel::test::ExpectVec3Near;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Row 3 holds the offset because points are row vectors: (x, y, z, 1) times this matrix adds row 3
// once. Placing it in column 3 would change w instead.
S_MATRIX Translation(float x, float y, float z) {
    S_MATRIX m = MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Taking the array by reference fixes its size at 4 by 4 at compile time, so the copy of
// sizeof(m.m) bytes cannot run past a shorter initialiser.
S_MATRIX Rows(const float (&r)[4][4]) {
    S_MATRIX m;
    std::memcpy(m.m, r, sizeof(m.m));
    return m;
}

// --- inverse -----------------------------------------------------------------------------------

struct InverseCase {
    std::string name;
    S_MATRIX matrix;
    float determinant;  // checked when not 0
};

// The expected determinants can be worked by hand: mirror_scale gives 2 * 0.5 * -4 = -4, and dense
// expands along its first row to 90 - 18 - 33 = 39. The 0 for perspective merely skips the
// comparison; its real determinant is 1.5 * 2 * 0.101 = 0.303, so it does have an inverse.
std::vector<InverseCase> InverseCases() {
    return {
        {"rotation_and_translation", MatrixMultiply(MatrixRotationAxis({1, 2, 3}, 0.7f), Translation(5, -2, 9)), 1.0f},
        {"mirror_scale", Rows({{2, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, -4, 0}, {0, 0, 0, 1}}), -4.0f},
        {"perspective", Rows({{1.5f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1.01f, 1}, {0, 0, -0.101f, 0}}), 0.0f},
        {"dense", Rows({{2, 1, 0, 3}, {1, 3, 2, 1}, {0, 1, 4, 2}, {1, 0, 1, 5}}), 39.0f},
    };
}

TEST(MatrixInverseTest, InverseTimesMatrixIsIdentityBothWays) {
    for (const InverseCase& c : InverseCases()) {
        SCOPED_TRACE(c.name);
        S_MATRIX inverse;
        // The 0 is overwritten by a successful inversion and must then agree with
        // MatrixDeterminant, which is how the perspective row is checked too.
        float determinant = 0.0f;
        ASSERT_TRUE(MatrixInverse(inverse, c.matrix, &determinant));
        if (c.determinant != 0.0f) {
            // The tolerance scales with the expected value: 39 allows 0.0039 and -4 allows 0.0004.
            // Without abs the mirror case would get a negative tolerance.
            EXPECT_NEAR(determinant, c.determinant, 1e-4f * std::abs(c.determinant));
        }
        EXPECT_FLOAT_EQ(MatrixDeterminant(c.matrix), determinant);
        ExpectMatrixNear(MatrixMultiply(inverse, c.matrix), MatrixIdentity(), 1e-5f);
        ExpectMatrixNear(MatrixMultiply(c.matrix, inverse), MatrixIdentity(), 1e-5f);

        // Inverting in place gives the same result.
        S_MATRIX inPlace = c.matrix;
        // Input and output are the same object, so writing an element before its last use would
        // spoil later ones. The determinant argument is optional and left out here.
        ASSERT_TRUE(MatrixInverse(inPlace, inPlace));
        ExpectMatrixNear(inPlace, inverse, 0.0f);
    }
}

TEST(MatrixInverseTest, SingularMatrixIsRefusedAndOutputKept) {
    // In the second matrix row 2 is row 0 plus row 1: (1, 2, 3) + (0, 1, 4) = (1, 3, 7). The third
    // loses z altogether, so no matrix could bring it back.
    const std::vector<InverseCase> singular = {
        {"zero", S_MATRIX{}, 0.0f},
        {"row_is_sum_of_two_others", Rows({{1, 2, 3, 0}, {0, 1, 4, 0}, {1, 3, 7, 0}, {5, 6, 7, 1}}), 0.0f},
        {"flattens_z", Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {3, 4, 5, 1}}), 0.0f},
    };
    for (const InverseCase& c : singular) {
        SCOPED_TRACE(c.name);
        // A recognisable matrix rather than zeros or the identity, so a partly written result
        // would show in the byte comparison.
        const S_MATRIX before = Translation(7, 8, 9);
        S_MATRIX out = before;
        // The start value of 123 shows that the determinant is set to 0 even when the inversion is
        // refused; the matrix output, by contrast, stays untouched.
        float determinant = 123.0f;
        EXPECT_FALSE(MatrixInverse(out, c.matrix, &determinant));
        EXPECT_EQ(determinant, 0.0f);
        EXPECT_EQ(std::memcmp(&out, &before, sizeof(out)), 0);
    }
}

// --- products and transforms -------------------------------------------------------------------

TEST(MatrixMultiplyTest, LeftMatrixActsFirstOnRowVectors) {
    const S_MATRIX translate = Translation(1, 0, 0);
    const S_MATRIX turn = MatrixRotationAxis({0, 0, 1}, kHalfPi);
    // Move to (1, 0, 0), then turn a quarter about z.
    ExpectVec3Near(TransformPoint({0, 0, 0}, MatrixMultiply(translate, turn)), {0, 1, 0}, 1e-6f);
    // Turn the origin (it stays), then move.
    ExpectVec3Near(TransformPoint({0, 0, 0}, MatrixMultiply(turn, translate)), {1, 0, 0}, 1e-6f);
}

TEST(MatrixTransformTest, PointsDivideByWAndVectorsIgnoreTranslation) {
    // w becomes the input z.
    const S_MATRIX project = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}});
    // The point (2, 4, 2) gets w = 2 from its z, and dividing by it gives (1, 2, 1).
    ExpectVec3Near(TransformPoint({2, 4, 2}, project), {1, 2, 1}, 0.0f);
    ExpectVec3Near(TransformPoint({1, 1, 0}, project), {1, 1, 0}, 0.0f);  // w = 0: left undivided

    // Rotation first, then translation: (1, 0, 0) turns to (0, 1, 0) and moves to (10, 21, 30).
    // The same input as a vector stops at (0, 1, 0).
    const S_MATRIX moved = MatrixMultiply(MatrixRotationAxis({0, 0, 1}, kHalfPi), Translation(10, 20, 30));
    ExpectVec3Near(TransformPoint({1, 0, 0}, moved), {10, 21, 30}, 1e-5f);
    ExpectVec3Near(TransformVector({1, 0, 0}, moved), {0, 1, 0}, 1e-6f);

    // With w = 2 the translation counts twice: (1 + 2, 2 + 2, 3 + 2) = (3, 4, 5). The result keeps
    // w = 2, since this function does not divide.
    const S_VECTOR4 full = Vec4Transform({1, 2, 3, 2}, Translation(1, 1, 1));
    EXPECT_EQ(full.x, 3.0f);
    EXPECT_EQ(full.y, 4.0f);
    EXPECT_EQ(full.z, 5.0f);
    EXPECT_EQ(full.w, 2.0f);
}

// --- rotation about an axis --------------------------------------------------------------------

TEST(MatrixRotationAxisTest, TurnsCounterClockwiseAboutTheAxis) {
    struct Case {
        std::string name;
        S_VECTOR3 axis;
        float angle;
        S_VECTOR3 input;
        S_VECTOR3 expected;
    };
    // A third of a turn about (1, 1, 1) cycles the axes, x to y to z to x, which gives an exact
    // expected value for an axis that lies off the coordinate axes.
    const float third = 2.0f * std::numbers::pi_v<float> / 3.0f;
    const Case cases[] = {
        {"z_quarter", {0, 0, 1}, kHalfPi, {1, 0, 0}, {0, 1, 0}},
        {"x_quarter", {1, 0, 0}, kHalfPi, {0, 1, 0}, {0, 0, 1}},
        {"y_quarter", {0, 1, 0}, kHalfPi, {0, 0, 1}, {1, 0, 0}},
        {"long_axis_is_normalised", {0, 0, 5}, kHalfPi, {1, 0, 0}, {0, 1, 0}},
        {"negative_angle", {0, 0, 1}, -kHalfPi, {1, 0, 0}, {0, -1, 0}},
        {"diagonal_third_turn", {1, 1, 1}, third, {1, 0, 0}, {0, 1, 0}},
        {"axis_is_fixed", {1, 2, 3}, 1.1f, {2, 4, 6}, {2, 4, 6}},
        {"zero_axis_is_identity", {0, 0, 0}, 1.0f, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S_MATRIX m = MatrixRotationAxis(c.axis, c.angle);
        ExpectVec3Near(TransformPoint(c.input, m), c.expected, 1e-5f);
        // A determinant of 1 rules out scaling and mirroring. It must also hold for the zero axis,
        // which has no direction to normalise and yields the identity.
        EXPECT_NEAR(MatrixDeterminant(m), 1.0f, 1e-5f);
    }
}

// --- look-at -----------------------------------------------------------------------------------

struct LookAtCase {
    std::string name;
    S_VECTOR3 eye, at, up;
};

const LookAtCase kLookAtCases[] = {
    {"from_origin_along_z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"offset_and_tilted", {3, 2, -4}, {5, 3, 6}, {0, 1, 0}},
    {"looking_down_with_z_up", {10, 50, 10}, {0, 0, 0}, {0, 0, 1}},
    {"up_not_perpendicular", {-1, -2, -3}, {4, 0, 1}, {0.2f, 1, 0.3f}},
};

TEST(MatrixLookAtTest, LeftHandedPutsEyeAtOriginAndTargetOnPositiveZ) {
    for (const LookAtCase& c : kLookAtCases) {
        SCOPED_TRACE(c.name);
        const S_MATRIX view = MatrixLookAtLH(c.eye, c.at, c.up);
        // A view matrix keeps lengths, so the target must land at its true distance from the eye;
        // in the second case that is the length of (2, 1, 10), about 10.25.
        const float distance = Vec3Length(Vec3Subtract(c.at, c.eye));
        ExpectVec3Near(TransformPoint(c.eye, view), {0, 0, 0}, 1e-5f);
        ExpectVec3Near(TransformPoint(c.at, view), {0, 0, distance}, 1e-4f);
        // Up stays in the upper half of the picture, neither left nor right.
        const S_VECTOR3 up = TransformVector(c.up, view);
        // The view's x axis is perpendicular to the given up vector even when up is not
        // perpendicular to the line of sight, so only y and z may be non-zero.
        EXPECT_NEAR(up.x, 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        // A rigid motion without a mirror.
        EXPECT_NEAR(MatrixDeterminant(view), 1.0f, 1e-5f);
    }
    ExpectMatrixNear(MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), MatrixIdentity(), 0.0f);
}

TEST(MatrixLookAtTest, RightHandedPutsTargetOnNegativeZ) {
    for (const LookAtCase& c : kLookAtCases) {
        SCOPED_TRACE(c.name);
        const S_MATRIX view = MatrixLookAtRH(c.eye, c.at, c.up);
        const float distance = Vec3Length(Vec3Subtract(c.at, c.eye));
        ExpectVec3Near(TransformPoint(c.eye, view), {0, 0, 0}, 1e-5f);
        // The camera looks along negative z here, so the sign of the distance is the one
        // expectation that differs from the left-handed test. The determinant stays 1, which means
        // x must flip along with z.
        ExpectVec3Near(TransformPoint(c.at, view), {0, 0, -distance}, 1e-4f);
        const S_VECTOR3 up = TransformVector(c.up, view);
        EXPECT_NEAR(up.x, 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR(MatrixDeterminant(view), 1.0f, 1e-5f);
    }
}

// --- planes ------------------------------------------------------------------------------------

TEST(PlaneFromPointsTest, NormalFollowsTheWindingAndCollinearPointsFail) {
    S_PLANE plane{};
    // The edges (2, 0, 0) and (0, 5, 0) have the cross product (0, 0, 10), normalised to (0, 0,
    // 1). Then d = -(normal . point) = -3.
    ASSERT_TRUE(PlaneFromPoints(plane, {0, 0, 3}, {2, 0, 3}, {0, 5, 3}));
    EXPECT_FLOAT_EQ(plane.a, 0.0f);
    EXPECT_FLOAT_EQ(plane.b, 0.0f);
    EXPECT_FLOAT_EQ(plane.c, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -3.0f);

    // Swapping the last two points reverses the winding, which negates both the normal and d.
    ASSERT_TRUE(PlaneFromPoints(plane, {0, 0, 3}, {0, 5, 3}, {2, 0, 3}));
    EXPECT_FLOAT_EQ(plane.c, -1.0f);
    EXPECT_FLOAT_EQ(plane.d, 3.0f);

    const S_PLANE before{1, 2, 3, 4};
    plane = before;
    // Points on one line have a zero cross product and so no normal; the call fails and the plane
    // keeps its earlier values.
    EXPECT_FALSE(PlaneFromPoints(plane, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}));
    EXPECT_EQ(plane.a, 1.0f);
    EXPECT_EQ(plane.d, 4.0f);
}

}  // namespace
