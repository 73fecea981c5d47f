// The matrix and vector helpers the effects and cloth share: the affine and basis inverses, the
// four-float normalisation, the fast sine and cosine and the frame of a direction.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/system/matrix.h"
#include "engine/system/rotation.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;
using zorel::test::ExpectMatrixNear;

S_MATRIX Translation(float x, float y, float z) {
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

S_MATRIX Filled(float v) {
    S_MATRIX m;
    for (auto& row : m.m) {
        for (float& e : row) e = v;
    }
    return m;
}

TEST(AffineInverse, CasesAgainstTheGeneralInverse) {
    S_MATRIX rotation = vhgl::MatrixRotationAxis({0.3f, 1.0f, -0.2f}, 0.7f);
    S_MATRIX rotated = vhgl::MatrixMultiply(rotation, Translation(4.0f, -2.0f, 9.0f));
    S_MATRIX scaled = vhgl::MatrixIdentity();
    scaled.m[0][0] = 2.0f;
    scaled.m[1][1] = 0.5f;
    scaled.m[3][0] = 3.0f;
    // A fourth column that is not (0, 0, 0, 1) is inverted as if it were.
    S_MATRIX skewColumn = rotated;
    skewColumn.m[0][3] = 5.0f;
    skewColumn.m[2][3] = -1.0f;
    const struct {
        const char* name;
        S_MATRIX in;
        S_MATRIX expected;
    } cases[] = {
        {"identity", vhgl::MatrixIdentity(), vhgl::MatrixIdentity()},
        {"translation", Translation(1.0f, 2.0f, 3.0f), Translation(-1.0f, -2.0f, -3.0f)},
        {"rotation then translation", rotated, [&] {
             S_MATRIX m{};
             (void)vhgl::MatrixInverse(m, rotated);
             return m;
         }()},
        {"scale and translation", scaled, [&] {
             S_MATRIX m{};
             (void)vhgl::MatrixInverse(m, scaled);
             return m;
         }()},
        {"fourth column ignored", skewColumn, [&] {
             S_MATRIX m{};
             (void)vhgl::MatrixInverse(m, rotated);
             return m;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S_MATRIX out = Filled(7.0f);
        EXPECT_EQ(&vhgl::InvertAffine(out, c.in), &out);
        ExpectMatrixNear(out, c.expected, 2e-6f);
        // In place gives the same.
        S_MATRIX same = c.in;
        (void)vhgl::InvertAffine(same, same);
        ExpectMatrixNear(same, c.expected, 2e-6f);
    }
}

TEST(AffineInverse, SingularLeavesTheOutputAsItWasEvenInPlace) {
    S_MATRIX flat = Translation(1.0f, 2.0f, 3.0f);
    flat.m[1][1] = 0.0f;
    S_MATRIX out = Filled(7.0f);
    (void)vhgl::InvertAffine(out, flat);
    ExpectMatrixNear(out, Filled(7.0f), 0.0f);
    const S_MATRIX before = flat;
    (void)vhgl::InvertAffine(flat, flat);
    ExpectMatrixNear(flat, before, 0.0f);
}

TEST(BasisInverse, Cases) {
    const float identity[12] = {1, 0, 0, 9, 0, 1, 0, 9, 0, 0, 1, 9};
    const float scaledX[12] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float zeroRow[12] = {1, 2, 3, 0, 0, 0, 0, 0, 4, 5, 6, 0};

    S_MATRIX out = Filled(7.0f);
    (void)vhgl::InvertBasis(out, identity);
    ExpectMatrixNear(out, vhgl::MatrixIdentity(), 0.0f);

    (void)vhgl::InvertBasis(out, scaledX);
    EXPECT_EQ(out.m[0][0], 0.5f);
    EXPECT_EQ(out.m[3][3], 1.0f);
    EXPECT_EQ(out.m[0][3], 0.0f);

    out = Filled(7.0f);
    (void)vhgl::InvertBasis(out, zeroRow);
    ExpectMatrixNear(out, Filled(7.0f), 0.0f);

    // In place: the source rows are the output's first twelve floats.
    S_MATRIX inPlace = vhgl::MatrixIdentity();
    inPlace.m[1][1] = 4.0f;
    inPlace.m[3][0] = 8.0f;
    (void)vhgl::InvertBasis(inPlace, &inPlace.m[0][0]);
    EXPECT_EQ(inPlace.m[1][1], 0.25f);
    EXPECT_EQ(inPlace.m[3][0], 0.0f);

    // A NaN determinant is not 0: the result is written, not finite.
    float withNan[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    withNan[0] = std::numeric_limits<float>::quiet_NaN();
    out = Filled(7.0f);
    (void)vhgl::InvertBasis(out, withNan);
    EXPECT_FALSE(std::isfinite(out.m[1][1]));
}

TEST(FourFloatNormalize, DividesXyzCopiesWAndWorksInPlace) {
    S_VECTOR4 v{3.0f, 0.0f, 4.0f, 9.0f};
    vhgl::Vec3Normalize(v, v);
    zorel::test::ExpectVec4Near(v, {0.6f, 0.0f, 0.8f, 9.0f}, 1e-7f);
    S_VECTOR4 out{};
    vhgl::Vec3Normalize(out, S_VECTOR4{0.0f, -2.0f, 0.0f, -1.0f});
    zorel::test::ExpectVec4Near(out, {0.0f, -1.0f, 0.0f, -1.0f}, 0.0f);
}

TEST(SinCos, ZeroIsExactAndTheRestWithinTolerance) {
    float s = 1.0f;
    float c = 0.0f;
    vhgl::SinCos(0.0f, &s, &c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
    for (float a = -20.0f; a <= 20.0f; a += 0.0137f) {
        vhgl::SinCos(a, &s, &c);
        ASSERT_NEAR(s, std::sin(a), 4e-7f) << a;
        ASSERT_NEAR(c, std::cos(a), 4e-7f) << a;
    }
    vhgl::SinCos(6.2831855f * 1e7f, &s, &c);
    EXPECT_LE(s * s + c * c, 1.0f + 1e-5f);
}

TEST(FastCos, ExactAtZeroNearTheLibraryCosineElsewhere) {
    EXPECT_EQ(vhgl::FastCos(0.0f), 1.0f);
    EXPECT_NEAR(vhgl::FastCos(3.1415927f), -1.0f, 1e-6f);
    // Each quarter turn, both sides of the point where the series change, negative and far angles.
    for (float a = -30.0f; a <= 30.0f; a += 0.0071f) ASSERT_NEAR(vhgl::FastCos(a), std::cos(a), 2e-4f) << a;
    for (float a : {0.9083184f, 0.9083186f, 1.5707964f, 4.712389f}) EXPECT_NEAR(vhgl::FastCos(a), std::cos(a), 2e-4f) << a;
    EXPECT_NEAR(vhgl::FastCos(1.0e9f), std::cos(std::fmod(1.0e9f, 6.2831855f)), 2e-4f);
    EXPECT_TRUE(std::isnan(vhgl::FastCos(std::numeric_limits<float>::infinity())));
}

TEST(SinApprox, ExactAtZeroNearTheLibrarySineElsewhere) {
    EXPECT_EQ(vhgl::SinApprox(0.0f), 0.0f);
    EXPECT_EQ(vhgl::SinApprox(-0.0f), 0.0f);
    // Both sides of the point where the series change, each quarter turn, whole turns off by steps.
    for (float a : {0.6683184f, 0.6683186f, 1.5707964f, 3.1415927f, 4.712389f, 20.0f, -20.0f}) {
        EXPECT_NEAR(vhgl::SinApprox(a), std::sin(a), 2e-5f) << a;
    }
    // So far out that a turn taken off changes nothing: the remainder, not an endless loop.
    EXPECT_NEAR(vhgl::SinApprox(1.0e9f), std::sin(std::fmod(1.0e9f, 6.2831855f)), 2e-5f);
    EXPECT_NEAR(vhgl::SinApprox(-1.0e9f), -std::sin(std::fmod(1.0e9f, 6.2831855f)), 2e-5f);
    EXPECT_TRUE(std::isnan(vhgl::SinApprox(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(vhgl::SinApprox(std::numeric_limits<float>::quiet_NaN())));
}

// The three engine series over four turns either way, each within the bound of its polynomials:
// SinCos's seventh and eighth orders, SinApprox's fifth-order sine and sixth-order cosine below and
// above 0.6683185 rad, FastCos's orders above and below 0.9083185 rad.
TEST(EngineSines, SweepOverFourTurnsWithinEachBound) {
    constexpr float kSinCosBound = 4e-7f;
    constexpr float kSinApproxBound = 2e-5f;
    constexpr float kFastCosBound = 2e-4f;
    float s = 1.0f;
    float c = 0.0f;
    vhgl::SinCos(0.0f, &s, &c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(vhgl::FastCos(0.0f), 1.0f);
    EXPECT_EQ(vhgl::SinApprox(0.0f), 0.0f);
    const float limit = 4.0f * 3.14159265f;
    for (float a = -limit; a <= limit; a += 0.00391f) {
        vhgl::SinCos(a, &s, &c);
        ASSERT_NEAR(s, std::sin(a), kSinCosBound) << a;
        ASSERT_NEAR(c, std::cos(a), kSinCosBound) << a;
        ASSERT_NEAR(vhgl::SinApprox(a), std::sin(a), kSinApproxBound) << a;
        ASSERT_NEAR(vhgl::FastCos(a), std::cos(a), kFastCosBound) << a;
    }
}

TEST(MatrixFromDirection, RowsAreOrthonormalWithZAlongTheDirection) {
    const S_VECTOR4 up{0.0f, 1.0f, 0.0f, 0.0f};
    const S_VECTOR4 directions[] = {{0.0f, 0.0f, 5.0f, 0.0f}, {1.0f, 2.0f, 3.0f, 7.0f}, {-4.0f, 0.5f, 0.0f, 0.0f}};
    for (const S_VECTOR4& d : directions) {
        S_MATRIX m = Filled(7.0f);
        (void)vhgl::MatrixFromDirection(m, d, up);
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        EXPECT_NEAR(m.m[2][0], d.x / length, 1e-6f);
        EXPECT_NEAR(m.m[2][1], d.y / length, 1e-6f);
        EXPECT_NEAR(m.m[2][2], d.z / length, 1e-6f);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const float dot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
                EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-6f) << i << " " << j;
            }
            EXPECT_EQ(m.m[i][3], 0.0f);
        }
        // y = z x x, and no translation.
        EXPECT_NEAR(m.m[1][1], m.m[2][2] * m.m[0][0] - m.m[2][0] * m.m[0][2], 1e-6f);
        EXPECT_EQ(m.m[3][0], 0.0f);
        EXPECT_EQ(m.m[3][3], 1.0f);
    }
}

}  // namespace
