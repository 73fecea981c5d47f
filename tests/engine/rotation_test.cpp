/*
 * Checks the quaternion, rotation-row and matrix conversions and the widening of flat boxes
 * against tables of cases. Most results are judged by what they do: AxisAngle builds a reference
 * quaternion from the half-angle formula, and Rotate turns a quaternion into a matrix and applies
 * it to a vector. The rotations in kRotations are shared by the row, round-trip and identity
 * tests. A tolerance of 0 marks results that must be exact, such as the snapped identity. Several
 * outputs are filled with junk first, so that a component left unwritten shows up.
 */
#include "engine/system/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/system/matrix.h"
#include "tests/engine/math_expect.h"

namespace {

using namespace vhgl;
using zorel::test::ExpectMatrixNear;
using zorel::test::ExpectQuaternionNear;
using zorel::test::ExpectVec3Near;
using zorel::test::ExpectVec4Near;

constexpr float kPi = std::numbers::pi_v<float>;
// Components are in the order x, y, z, w, so the scalar part comes last.
constexpr S_QUATERNION kIdentity{0, 0, 0, 1};

float Length(const S_QUATERNION& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

// The vector part is the unit axis times sin(angle / 2) and w is cos(angle / 2). A quarter turn
// about z gives {0, 0, 0.7071, 0.7071}. The axis is normalized here, so callers may pass one of
// another length, but not a zero vector.
S_QUATERNION AxisAngle(const S_VECTOR3& axis, float angle) {
    const S_VECTOR3 n = Vec3Normalize(axis);
    const float s = std::sin(angle / 2.0f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

S_MATRIX MatrixOf(const S_QUATERNION& q) {
    S_MATRIX m;
    // The call returns a reference to its output argument, here the local m. Returning by value
    // copies it before m goes out of scope.
    return MatrixFromQuaternionTranslation(m, q, {0, 0, 0});
}

// The picture of v under the rotation of q.
S_VECTOR3 Rotate(const S_VECTOR3& v, const S_QUATERNION& q) { return TransformVector(v, MatrixOf(q)); }

// --- up-to and direction ---------------------------------------------------------------------

enum class Turn { Identity, Arc, HalfTurn };

TEST(QuaternionFromUpToTest, TakesTheYAxisOntoTheDirection) {
    struct Case {
        std::string name;
        S_VECTOR3 direction;
        Turn turn;
    };
    const Case cases[] = {
        {"up_itself", {0, 1, 0}, Turn::Identity},
        {"within_the_parallel_limit", {5e-6f, 1, -5e-6f}, Turn::Identity},
        {"x", {1, 0, 0}, Turn::Arc},
        {"minus_x", {-1, 0, 0}, Turn::Arc},
        {"z", {0, 0, 1}, Turn::Arc},
        {"diagonal", Vec3Normalize({1, 1, 1}), Turn::Arc},
        {"mostly_down", Vec3Normalize({0.3f, -0.9f, 0.2f}), Turn::Arc},
        {"just_above_the_opposite_limit", {0, -0.998f, std::sqrt(1.0f - 0.998f * 0.998f)}, Turn::Arc},
        {"down", {0, -1, 0}, Turn::HalfTurn},
        {"nearly_down", {0.03f, -std::sqrt(1.0f - 0.03f * 0.03f), 0}, Turn::HalfTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nines would survive in a component that one of the three branches forgot to write.
        S_QUATERNION q{9, 9, 9, 9};
        const S_QUATERNION& returned = QuaternionFromUpTo(q, c.direction);
        EXPECT_EQ(&returned, &q);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);

        S_VECTOR4 direction{7, 7, 7, 7};
        DirectionFromQuaternion(direction, q);
        // The w must be exactly 0, which marks the result as a direction that a translation does
        // not move.
        EXPECT_EQ(direction.w, 0.0f);
        switch (c.turn) {
            case Turn::Identity:
                // Within the limit the identity is returned outright, not as a very small arc,
                // hence the tolerance of 0.
                ExpectQuaternionNear(q, kIdentity, 0.0f);
                break;
            case Turn::Arc:
                ExpectVec4Near(direction, {c.direction.x, c.direction.y, c.direction.z, 0}, 2e-6f);
                break;
            case Turn::HalfTurn:
                // Nearly opposite directions all get the same half turn about an axis across Y.
                EXPECT_EQ(q.w, 0.0f);
                EXPECT_EQ(q.y, 0.0f);
                // The result is straight down even for "nearly_down", whose own x is 0.03. Close
                // to -Y the exact direction is given up for a stable axis.
                ExpectVec4Near(direction, {0, -1, 0, 0}, 1e-6f);
                break;
        }
    }
}

TEST(QuaternionFromUpToTest, DirectionTakesOnlyXYZ) {
    S_QUATERNION fromVector;
    S_QUATERNION fromDirection;
    QuaternionFromUpTo(fromVector, Vec3Normalize({2, 1, -1}));
    const S_VECTOR3 d = Vec3Normalize({2, 1, -1});
    // The w of 55 must not reach the arithmetic. With the same x, y and z both functions have to
    // give identical components, so no tolerance is allowed.
    QuaternionFromDirection(fromDirection, {d.x, d.y, d.z, 55.0f});
    ExpectQuaternionNear(fromDirection, fromVector, 0.0f);
}

TEST(RotationBetweenVectorsTest, RotatesFromOntoTo) {
    struct Case {
        std::string name;
        S_VECTOR3 from, to;
    };
    const Case cases[] = {
        {"x_to_z", {1, 0, 0}, {0, 0, 1}},
        {"skew", Vec3Normalize({1, 2, 3}), Vec3Normalize({-2, 0.5f, 1})},
        {"wide_angle", Vec3Normalize({0.3f, 1, 0}), Vec3Normalize({-0.5f, -0.6f, 0.6f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_QUATERNION q;
        RotationBetweenVectors(q, c.from, c.to);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        ExpectVec3Near(Rotate(c.from, q), c.to, 2e-6f);
        // The shortest arc turns about the common normal.
        const S_VECTOR3 axis = Vec3Normalize(Vec3Cross(c.from, c.to));
        // The vector part has length sin(angle / 2), so it is normalized before comparing. The
        // order from, to in the cross product also fixes the sense of the turn; the opposite sign
        // would fail.
        ExpectVec3Near(Vec3Normalize({q.x, q.y, q.z}), axis, 1e-6f);
    }
}

// Opposite vectors have a zero cross product and so give no axis. The function crosses a
// coordinate axis with `from` instead, choosing the one where `from` is smallest so that the
// product stays well away from zero. For {0.6, 0, 0.8} that is y, and y cross from is {0.8, 0,
// -0.6}.
TEST(RotationBetweenVectorsTest, OppositeVectorsTurnHalfWayAboutTheLeastUsedAxis) {
    struct Case {
        std::string name;
        S_VECTOR3 from;
        S_VECTOR3 axis;  // normalize(cross(the axis of from's smallest component, from))
    };
    // The y of this vector is the lowest number but x has the smallest magnitude. Expecting the x
    // axis shows that absolute values are compared.
    const S_VECTOR3 skew = Vec3Normalize({0.2f, -0.5f, 0.9f});
    const Case cases[] = {
        // Ties: x only when strictly below both, y when not above x and strictly below z, else z.
        {"x_ties_to_z", {1, 0, 0}, {0, 1, 0}},
        {"y_ties_to_z", {0, 1, 0}, {-1, 0, 0}},
        {"least_used_y", {0.6f, 0, 0.8f}, {0.8f, 0, -0.6f}},
        {"least_used_z", {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}},
        {"least_used_x", skew, Vec3Normalize({0, -skew.z, skew.y})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S_VECTOR3 to{-c.from.x, -c.from.y, -c.from.z};
        S_QUATERNION q;
        RotationBetweenVectors(q, c.from, to);
        // A half turn has w = cos(90 degrees) = 0, and its vector part is the unit axis itself.
        ExpectQuaternionNear(q, {c.axis.x, c.axis.y, c.axis.z, 0.0f}, 1e-6f);
        ExpectVec3Near(Rotate(c.from, q), to, 2e-6f);
    }
}

TEST(RotationBetweenVectorsTest, NearlyParallelIsTheIdentityAndNearlyOppositeAHalfTurn) {
    struct Case {
        std::string name;
        float angle;  // between from = +x and to, about z
        bool halfTurn;
        bool identity;
    };
    // The last two rows bracket the opposite limit: a dot product of -0.998 must still give a true
    // arc and -0.9995 must give the half turn.
    const Case cases[] = {
        {"equal", 0.0f, false, true},
        {"within_the_parallel_limit", 1e-6f, false, true},
        {"dot_just_above_the_opposite_limit", std::acos(-0.998f), false, false},
        {"dot_below_the_opposite_limit", std::acos(-0.9995f), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S_VECTOR3 from{1, 0, 0};
        const S_VECTOR3 to{std::cos(c.angle), std::sin(c.angle), 0};
        S_QUATERNION q;
        RotationBetweenVectors(q, from, to);
        if (c.identity) {
            // An angle of 1e-6 is snapped to the identity, so the small turn is dropped completely
            // and the comparison is exact.
            ExpectQuaternionNear(q, {0, 0, 0, 1}, 0.0f);
        } else if (c.halfTurn) {
            // For from = +x the y and z components tie at zero, so the z axis is used and z cross
            // x is y. The axis does not depend on the small deviation in `to`.
            ExpectQuaternionNear(q, {0, 1, 0, 0}, 1e-6f);
        } else {
            // The tolerance is ten times that of the other arcs. At a dot product of -0.998, w is
            // sqrt(0.001), about 0.032, so rounding in the inputs weighs much more.
            ExpectVec3Near(Rotate(from, q), to, 2e-5f);
        }
    }
}

TEST(DirectionFromQuaternionTest, IsThePictureOfTheYAxis) {
    struct Case {
        std::string name;
        S_QUATERNION q;
        S_VECTOR4 expected;
    };
    // The quarter turns pin down the handedness: about z, Y goes to -X, and about x, Y goes to Z.
    // A transposed matrix would flip both signs.
    const Case cases[] = {
        {"identity", kIdentity, {0, 1, 0, 0}},
        {"quarter_about_z", AxisAngle({0, 0, 1}, kPi / 2), {-1, 0, 0, 0}},
        {"quarter_about_x", AxisAngle({1, 0, 0}, kPi / 2), {0, 0, 1, 0}},
        {"about_y_changes_nothing", AxisAngle({0, 1, 0}, 1.3f), {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_VECTOR4 direction{5, 5, 5, 5};
        DirectionFromQuaternion(direction, c.q);
        ExpectVec4Near(direction, c.expected, 1e-6f);
    }
}

// --- rows, matrices and quaternions --------------------------------------------------------------

struct RotationCase {
    std::string name;
    // The axis need not have unit length. AxisAngle normalizes it, and MatrixRotationAxis is
    // handed the same raw axis. The angle is in radians.
    S_VECTOR3 axis;
    float angle;
};

// Between them these reach every branch of the matrix-to-quaternion conversion.
const RotationCase kRotations[] = {
    {"none", {0, 1, 0}, 0.0f},
    {"small_skew", {1, 2, 3}, 0.3f},
    {"large_skew", {-2, 1, 0.5f}, 2.5f},
    {"half_about_x", {1, 0, 0}, kPi},
    {"half_about_y", {0, 1, 0}, kPi},
    {"half_about_z", {0, 0, 1}, kPi},
    {"nearly_half_about_x", {1, 0.2f, 0.1f}, 3.0f},
    {"nearly_half_about_y", {0.1f, 1, -0.1f}, 3.0f},
    {"nearly_half_about_z", {0.1f, -0.1f, 1}, 3.1f},
    {"nearly_half_diagonal", {1, 1, 0}, 3.0f},
};

TEST(RotationRowsTest, AgreeWithTheAxisRotationMatrix) {
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        S_ROTATION_ROWS rows;
        RotationRowsFromQuaternion(rows, AxisAngle(c.axis, c.angle));
        const S_MATRIX expected = MatrixRotationAxis(c.axis, c.angle);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ExpectVec4Near(rows.row[i], {expected.m[i][0], expected.m[i][1], expected.m[i][2], 0.0f}, 1e-6f);
            // The comparison above would let a tiny w through. Here the fourth component has to be
            // exactly 0.
            EXPECT_EQ(rows.row[i].w, 0.0f);
        }
    }
}

TEST(RotationRowsTest, QuaternionSurvivesTheRoundTrip) {
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        const S_QUATERNION q = AxisAngle(c.axis, c.angle);
        S_ROTATION_ROWS rows;
        RotationRowsFromQuaternion(rows, q);
        S_QUATERNION back;
        QuaternionFromRotationRows(back, rows);
        EXPECT_NEAR(Length(back), 1.0f, 1e-6f);
        // q and -q are the same rotation.
        const float dot = back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w;
        // The way back may return either of the two quaternions, so its sign is matched to q
        // before comparing. The dot product over four components decides, because at a half turn w
        // is almost zero and its sign says nothing.
        const float sign = dot < 0.0f ? -1.0f : 1.0f;
        ExpectQuaternionNear({sign * back.x, sign * back.y, sign * back.z, sign * back.w}, q, 2e-6f);
    }
}

TEST(MatrixFromQuaternionTranslationTest, RotatesThenMoves) {
    const S_QUATERNION q = AxisAngle({1, -1, 2}, 0.8f);
    S_MATRIX m;
    // Filling the matrix with 42 shows that the conversion writes all sixteen elements and does
    // not rely on a cleared matrix.
    for (auto& row : m.m) {
        for (float& v : row) v = 42.0f;
    }
    const S_MATRIX& returned = MatrixFromQuaternionTranslation(m, q, {3, -4, 5});
    EXPECT_EQ(&returned, &m);

    S_MATRIX expected = MatrixRotationAxis({1, -1, 2}, 0.8f);
    // The translation sits in the fourth row and is not itself rotated, which is what rotating
    // first and moving afterwards means for row vectors.
    expected.m[3][0] = 3;
    expected.m[3][1] = -4;
    expected.m[3][2] = 5;
    ExpectMatrixNear(m, expected, 1e-6f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.m[i][3], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
}

// --- multiplication ----------------------------------------------------------------------------

TEST(QuaternionMultiplyTest, IdentityOnEitherSideChangesNothing) {
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        const S_QUATERNION q = AxisAngle(c.axis, c.angle);
        S_QUATERNION out;
        const S_QUATERNION& returned = QuaternionMultiply(out, kIdentity, q);
        EXPECT_EQ(&returned, &out);
        // Multiplying by 1 and adding zeros loses nothing in floating point, so even here the
        // result can be compared exactly.
        ExpectQuaternionNear(out, q, 0.0f);
        QuaternionMultiply(out, q, kIdentity);
        ExpectQuaternionNear(out, q, 0.0f);
    }
}

TEST(QuaternionMultiplyTest, ProductAppliesSecondThenFirst) {
    const S_QUATERNION first = AxisAngle({0, 0, 1}, kPi / 2);
    const S_QUATERNION second = AxisAngle({1, 0, 0}, kPi / 2);
    S_QUATERNION product;
    QuaternionMultiply(product, first, second);
    // Y goes to Z under the turn about x; Z stays under the turn about z.
    ExpectVec3Near(Rotate({0, 1, 0}, product), {0, 0, 1}, 1e-6f);
    // X stays under the turn about x, then goes to Y.
    ExpectVec3Near(Rotate({1, 0, 0}, product), {0, 1, 0}, 1e-6f);
    // Vectors are rows multiplied from the left, so the matrix applied first stands first. The
    // matrix order is therefore the reverse of the quaternion order.
    ExpectMatrixNear(MatrixOf(product), MatrixMultiply(MatrixOf(second), MatrixOf(first)), 1e-6f);

    // The output may be one of the inputs.
    S_QUATERNION inPlace = first;
    // The product must be worked out from the old components before the output is written, or
    // later components would mix old and new values.
    QuaternionMultiply(inPlace, inPlace, second);
    ExpectQuaternionNear(inPlace, product, 0.0f);
}

// --- flat boxes --------------------------------------------------------------------------------

TEST(WidenFlatBoxTest, LowersTheLowCornerOnFlatAxesOnly) {
    constexpr float kStep = 0.0011920929f;
    struct Case {
        std::string name;
        S_BOX box;
        S_BOX expected;
    };
    // The first corner is the high one and an axis is flat when both corners agree on it. In
    // "flat_in_y" both y values are 0, so low y becomes -kStep while x and z stay. In
    // "w_left_alone" w is 7 in both corners and still must not move.
    const Case cases[] = {
        {"point", {{1, 2, 3, 0}, {1, 2, 3, 0}}, {{1, 2, 3, 0}, {1 - kStep, 2 - kStep, 3 - kStep, 0}}},
        {"thick", {{1, 2, 3, 0}, {-1, -2, -3, 0}}, {{1, 2, 3, 0}, {-1, -2, -3, 0}}},
        {"flat_in_y", {{4, 0, 9, 0}, {-4, 0, 1, 0}}, {{4, 0, 9, 0}, {-4, -kStep, 1, 0}}},
        {"w_left_alone", {{0, 5, 6, 7}, {0, 1, 2, 7}}, {{0, 5, 6, 7}, {-kStep, 1, 2, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_BOX box = c.box;
        WidenFlatBox(box);
        ExpectVec4Near(box.high, c.expected.high, 0.0f);
        ExpectVec4Near(box.low, c.expected.low, 0.0f);
    }
}

}  // namespace
