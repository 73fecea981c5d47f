/*
 * Does the vector, matrix, plane and quaternion arithmetic for row vectors, where row i of a
 * matrix is the image of axis i and row 3 the translation. No function keeps state between calls,
 * so they can be called in any order. The inverses come in two families: MatrixInverse builds on 2
 * x 2 minors of the full matrix, while InvertAffine and InvertBasis share a 3 x 3 adjugate. Both
 * gather their result in a local record and copy it to the output last, which is what lets the
 * output be the input. The two look-at builders differ just in the sign of their z axis and share
 * the final assembly.
 */
#include "engine/system/matrix.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vhgl {

S_VECTOR3 Vec3Add(const S_VECTOR3& a, const S_VECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

S_VECTOR3 Vec3Subtract(const S_VECTOR3& a, const S_VECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

S_VECTOR3 Vec3Scale(const S_VECTOR3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

float Vec3Dot(const S_VECTOR3& a, const S_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
// them gives (0, 0, -1). The look-at builders and PlaneFromPoints depend on this.
S_VECTOR3 Vec3Cross(const S_VECTOR3& a, const S_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const S_VECTOR3& v) { return std::sqrt(Vec3Dot(v, v)); }

S_VECTOR3 Vec3Normalize(const S_VECTOR3& v) {
    const float length = Vec3Length(v);
    // The exact comparison only keeps the division from meeting 0; a very short vector is still
    // scaled up to unit length.
    if (length == 0.0f) return v;
    return Vec3Scale(v, 1.0f / length);
}

void Vec3Normalize(S_VECTOR4& out, const S_VECTOR4& in) {
    const float length = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
    const float f = length == 0.0f ? 1.0f : 1.0f / length;
    // The braces build the whole record before it is assigned, so no component of in is
    // overwritten while it is still needed.
    out = {in.x * f, in.y * f, in.z * f, in.w};
}

// Cosine is even, so the sign of the angle is dropped first. The rest is folded into the first
// quarter turn and the sign put back at the end. For 2.5, secondHalf is false and secondQuarter
// true, b is about 0.6416, the series gives 0.8011 and the result is -0.8011.
float FastCos(float angle) {
    if (angle == 0.0f) return 1.0f;
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfPi = kPi / 2.0f;
    constexpr float kTwoPi = 2.0f * kPi;
    // One turn off at a time by remainder, so that a far angle costs no more than a near one.
    float a = std::fabs(angle);
    if (a >= kTwoPi) a = std::fmod(a, kTwoPi);
    const bool secondHalf = a >= kPi;
    const float c = secondHalf ? a - kPi : a;
    const bool secondQuarter = c >= kHalfPi;
    const float b = secondQuarter ? kPi - c : c;
    float r;
    // Near the quarter turn the cosine is taken as the sine of the remaining angle t. Both short
    // series then stay close to 0, where the terms they leave out are smallest.
    if (b >= 0.9083185f) {
        const float t = kHalfPi - b;
        const float t2 = t * t;
        r = t - t * t2 / 6.0f + t * t2 * t2 / 120.0f;
    } else {
        const float s = b * b;
        r = 1.0f - s / 2.0f + s * s / 24.0f - s * s * s / 720.0f;
    }
    // The cosine is negative in the second and third quarters. Those are the cases where exactly
    // one flag is set: in the third quarter secondHalf is true and secondQuarter false, in the
    // fourth both are true and the signs cancel.
    return secondHalf != secondQuarter ? -r : r;
}

// Folds the angle to b in the first quarter turn, as FastCos does, but sine is odd, so the sign of
// x counts too. For 4.0, secondHalf is true and b is about 0.858; negative becomes true and the
// result is about -0.757.
float SinApprox(float x) {
    if (x == 0.0f) return 0.0f;
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kTwoPi = 6.2831855f;
    float a = std::fabs(x);
    // Whole turns off one at a time; far angles, where that would take long or stop changing the
    // value, by remainder.
    if (a >= kTwoPi * 1024.0f) a = std::fmod(a, kTwoPi);
    while (a >= kTwoPi) a -= kTwoPi;
    const bool secondHalf = a >= kPi;
    float b = secondHalf ? a - kPi : a;
    if (b >= kHalfPi) b = kPi - b;
    // A negative x and a place in the second half turn each flip the sign, so the two together
    // cancel.
    const bool negative = (x < 0.0f) != secondHalf;
    if (b >= std::bit_cast<float>(std::uint32_t{0x3F2B16EC})) {
        const float c = (kHalfPi - b) * (kHalfPi - b);
        // Multiplied out, this is 1 - c/2 + c^2/24 - c^3/720 with c the squared distance to the
        // quarter turn, the cosine series over the common denominator 720. The line below is the
        // same expression negated.
        if (!negative) return ((c * c + 360.0f) * (30.0f - c) - 10080.0f) * 0.0013888889f;
        return ((c * c + 360.0f) * (c - 30.0f) + 10080.0f) * 0.0013888889f;
    }
    const float c = b * b;
    // This is the sine series b - b^3/6 + b^5/120, factored over 120; c is b squared.
    if (!negative) return (c * c + (6.0f - c) * 20.0f) * b * 0.008333334f;
    return ((c - 6.0f) * 20.0f - c * c) * b * 0.008333334f;
}

bool IsFiniteVec4(const S_VECTOR4& v) {
    // An infinity or a NaN has all exponent bits set, so one masked integer comparison per float
    // catches both, whatever the sign.
    const auto finite = [](float f) { return (std::bit_cast<std::uint32_t>(f) & 0x7F800000u) != 0x7F800000u; };
    return finite(v.x) && finite(v.y) && finite(v.z) && finite(v.w);
}

// Both pointers are written on every path, so neither may be null. The angle is split into k
// quarter turns and a rest r of about pi/4 at most either way; one pair of polynomials in r then
// serves every quarter. For 2.0, k is 1 and r about 0.4292, so s is 0.4161 and c 0.9093; case 1
// returns sine 0.9093 and cosine -0.4161.
void SinCos(float angle, float* sine, float* cosine) {
    if (!std::isfinite(angle)) {
        *sine = *cosine = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    // Far angles are first brought into one turn in double precision, where the quarter-turn
    // count below cannot overflow.
    if (std::fabs(angle) > 1.0e6f) angle = static_cast<float>(std::remainder(angle, 6.283185307179586));
    constexpr float kTwoOverPi = 0.63661977f;
    // pi / 2 in two parts, so that angle - k pi / 2 keeps its low bits.
    constexpr float kHalfPiHigh = 1.5703125f;
    constexpr float kHalfPiLow = 4.8382679e-4f;
    const float k = std::nearbyint(angle * kTwoOverPi);
    // The order of the two subtractions matters. The high part is 201/128 and needs only 8 bits,
    // so k times it is exact while k stays below 65536; the low part then corrects the small
    // difference. Merging the two constants would lose those bits.
    const float r = (angle - k * kHalfPiHigh) - k * kHalfPiLow;
    const float r2 = r * r;
    const float s = r + r * r2 * (-1.6666667e-1f + r2 * (8.3333333e-3f + r2 * (-1.9841270e-4f + r2 * 2.7557319e-6f)));
    const float c = 1.0f + r2 * (-0.5f + r2 * (4.1666667e-2f + r2 * (-1.3888889e-3f + r2 * 2.4801587e-5f)));
    // The mask also picks the right quarter for a negative k: -1 & 3 is 3, so an angle of -pi/2
    // takes the default case and gives sine -1.
    switch (static_cast<long long>(k) & 3) {
        case 0:
            *sine = s;
            *cosine = c;
            break;
        case 1:
            *sine = c;
            *cosine = -s;
            break;
        case 2:
            *sine = -s;
            *cosine = -c;
            break;
        default:
            *sine = -c;
            *cosine = s;
            break;
    }
}

S_MATRIX MatrixIdentity() {
    S_MATRIX out{};
    for (int i = 0; i < 4; ++i) out.m[i][i] = 1.0f;
    return out;
}

S_MATRIX MatrixMultiply(const S_MATRIX& a, const S_MATRIX& b) {
    // The skeletons multiply millions of these a second. Every element of b and of a's row is read
    // once, into values of their own, before the row's results are written: each element is then
    // loaded once rather than once for every result it goes into (the result may stand where a or
    // b does, so a compiler could not keep them itself). Each sum adds in the same order as ever.
    const float b00 = b.m[0][0], b01 = b.m[0][1], b02 = b.m[0][2], b03 = b.m[0][3];
    const float b10 = b.m[1][0], b11 = b.m[1][1], b12 = b.m[1][2], b13 = b.m[1][3];
    const float b20 = b.m[2][0], b21 = b.m[2][1], b22 = b.m[2][2], b23 = b.m[2][3];
    const float b30 = b.m[3][0], b31 = b.m[3][1], b32 = b.m[3][2], b33 = b.m[3][3];
    S_MATRIX out;
    for (int i = 0; i < 4; ++i) {
        const float a0 = a.m[i][0], a1 = a.m[i][1], a2 = a.m[i][2], a3 = a.m[i][3];
        // Row i of the result is row i of a times the whole of b, which is why a acts first on a
        // row vector.
        out.m[i][0] = a0 * b00 + a1 * b10 + a2 * b20 + a3 * b30;
        out.m[i][1] = a0 * b01 + a1 * b11 + a2 * b21 + a3 * b31;
        out.m[i][2] = a0 * b02 + a1 * b12 + a2 * b22 + a3 * b32;
        out.m[i][3] = a0 * b03 + a1 * b13 + a2 * b23 + a3 * b33;
    }
    return out;
}

S_MATRIX MatrixTranspose(const S_MATRIX& m) {
    S_MATRIX out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[j][i];
    }
    return out;
}

namespace {

// The 2 x 2 determinants of the top two rows (s) and of the bottom two rows (c), column pairs
// (0,1) (0,2) (0,3) (1,2) (1,3) (2,3). The 4 x 4 determinant and every cofactor are sums of
// products of these, which keeps the inverse to a few dozen multiplications.
struct Minors {
    float s[6];
    float c[6];
    float determinant;
};

Minors ComputeMinors(const S_MATRIX& in) {
    const auto& a = in.m;
    Minors r{};
    r.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    r.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    r.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    r.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    r.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    r.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    r.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    r.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    r.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    r.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    r.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    r.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    // Expansion along the top two rows: each top minor is multiplied by the bottom minor of the
    // two columns it leaves out, so s[0] goes with c[5]. For a diagonal of 2, 3, 4, 1 only s[0] =
    // 6 and c[5] = 4 are non-zero, giving 24.
    r.determinant = r.s[0] * r.c[5] - r.s[1] * r.c[4] + r.s[2] * r.c[3] + r.s[3] * r.c[2] - r.s[4] * r.c[1] +
                    r.s[5] * r.c[0];
    return r;
}

}  // namespace

float MatrixDeterminant(const S_MATRIX& m) { return ComputeMinors(m).determinant; }

// The result is the transposed cofactor matrix over the determinant. GetFrustumCorners relies on
// the false return to notice three planes without a common point. The zero test is exact, so a
// tiny determinant still counts as invertible.
bool MatrixInverse(S_MATRIX& out, const S_MATRIX& in, float* determinant) {
    const Minors k = ComputeMinors(in);
    if (determinant != nullptr) *determinant = k.determinant;
    if (k.determinant == 0.0f) return false;

    const auto& a = in.m;
    const float* s = k.s;
    const float* c = k.c;
    const float f = 1.0f / k.determinant;
    S_MATRIX r{};
    // In each row the first two elements combine the bottom minors c with rows 1 and 0 of the
    // input, the last two the top minors s with rows 3 and 2. The input is read throughout, so
    // nothing may go to out before the last element is done.
    r.m[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * f;
    r.m[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * f;
    r.m[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * f;
    r.m[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * f;
    r.m[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * f;
    r.m[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * f;
    r.m[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * f;
    r.m[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * f;
    r.m[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * f;
    r.m[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * f;
    r.m[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * f;
    r.m[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * f;
    r.m[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * f;
    r.m[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * f;
    r.m[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * f;
    r.m[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * f;
    out = r;
    return true;
}

namespace {

// The cofactors of the upper 3 x 3 part of three rows of four floats, transposed (the adjugate),
// and its determinant expanded along row 0.
struct Adjugate {
    float m[3][3];
    float determinant;
};

Adjugate AdjugateOf(const float* rows) {
    // Rows are four floats apart, so the last element read is rows[10] and the source must hold at
    // least 11 floats.
    auto a = [rows](int i, int j) { return rows[i * 4 + j]; };
    Adjugate r{};
    r.m[0][0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    r.m[1][0] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    r.m[2][0] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    r.m[0][1] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    r.m[1][1] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    r.m[2][1] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    r.m[0][2] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    r.m[1][2] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    r.m[2][2] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    // Column 0 of the adjugate already holds the cofactors of row 0, signs included, so the
    // expansion only adds.
    r.determinant = a(0, 0) * r.m[0][0] + a(0, 1) * r.m[1][0] + a(0, 2) * r.m[2][0];
    return r;
}

}  // namespace

S_MATRIX& InvertAffine(S_MATRIX& out, const S_MATRIX& in) {
    const Adjugate k = AdjugateOf(&in.m[0][0]);
    if (k.determinant == 0.0f) return out;
    const float f = 1.0f / k.determinant;
    const float t[3] = {in.m[3][0], in.m[3][1], in.m[3][2]};
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = k.m[i][j] * f;
    }
    // Needs the finished 3 x 3 part from the loop above. With a uniform scale of 2 and a
    // translation of (4, 6, 8), that part has 0.5 on its diagonal and this row becomes (-2, -3,
    // -4), so x = 1 maps to 6 and back to 1.
    for (int j = 0; j < 3; ++j) r.m[3][j] = -(t[0] * r.m[0][j] + t[1] * r.m[1][j] + t[2] * r.m[2][j]);
    r.m[3][3] = 1.0f;
    out = r;
    return out;
}

S_MATRIX& InvertBasis(S_MATRIX& out, const float* basisRows) {
    const Adjugate k = AdjugateOf(basisRows);
    if (k.determinant == 0.0f) return out;
    const float f = 1.0f / k.determinant;
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = k.m[i][j] * f;
    }
    r.m[3][3] = 1.0f;
    out = r;
    return out;
}

namespace {

// The view matrix of the orthonormal frame (x, y, z) placed at `eye`.
S_MATRIX ViewFromFrame(const S_VECTOR3& x, const S_VECTOR3& y, const S_VECTOR3& z, const S_VECTOR3& eye) {
    S_MATRIX out{};
    out.m[0][0] = x.x;
    out.m[0][1] = y.x;
    out.m[0][2] = z.x;
    out.m[1][0] = x.y;
    out.m[1][1] = y.y;
    out.m[1][2] = z.y;
    out.m[2][0] = x.z;
    out.m[2][1] = y.z;
    out.m[2][2] = z.z;
    out.m[3][0] = -Vec3Dot(x, eye);
    out.m[3][1] = -Vec3Dot(y, eye);
    out.m[3][2] = -Vec3Dot(z, eye);
    out.m[3][3] = 1.0f;
    return out;
}

}  // namespace

// Expects at to differ from eye and up not to be parallel to the view direction; otherwise a cross
// product or difference is zero and Vec3Normalize passes that zero axis on. With eye (0, 0, -5),
// at the origin and up +y, the axes are the identity and m[3][2] is 5, so the origin lands at z =
// 5.
S_MATRIX MatrixLookAtLH(const S_VECTOR3& eye, const S_VECTOR3& at, const S_VECTOR3& up) {
    const S_VECTOR3 z = Vec3Normalize(Vec3Subtract(at, eye));
    const S_VECTOR3 x = Vec3Normalize(Vec3Cross(up, z));
    // Already of unit length, since z and x are perpendicular unit vectors.
    const S_VECTOR3 y = Vec3Cross(z, x);
    return ViewFromFrame(x, y, z, eye);
}

S_MATRIX MatrixLookAtRH(const S_VECTOR3& eye, const S_VECTOR3& at, const S_VECTOR3& up) {
    const S_VECTOR3 z = Vec3Normalize(Vec3Subtract(eye, at));
    const S_VECTOR3 x = Vec3Normalize(Vec3Cross(up, z));
    const S_VECTOR3 y = Vec3Cross(z, x);
    return ViewFromFrame(x, y, z, eye);
}

S_MATRIX MatrixRotationAxis(const S_VECTOR3& axis, float angle) {
    const float length = Vec3Length(axis);
    if (length == 0.0f) return MatrixIdentity();
    const S_VECTOR3 n = Vec3Scale(axis, 1.0f / length);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;

    S_MATRIX out{};
    // Each row is the image of one axis. For the axis (0, 0, 2) and a quarter turn, n is (0, 0, 1)
    // and row 0 is about (0, 1, 0): +x goes to +y. Exchanging the signs of the s terms would turn
    // the other way.
    out.m[0][0] = t * n.x * n.x + c;
    out.m[0][1] = t * n.x * n.y + s * n.z;
    out.m[0][2] = t * n.x * n.z - s * n.y;
    out.m[1][0] = t * n.x * n.y - s * n.z;
    out.m[1][1] = t * n.y * n.y + c;
    out.m[1][2] = t * n.y * n.z + s * n.x;
    out.m[2][0] = t * n.x * n.z + s * n.y;
    out.m[2][1] = t * n.y * n.z - s * n.x;
    out.m[2][2] = t * n.z * n.z + c;
    out.m[3][3] = 1.0f;
    return out;
}

S_VECTOR3 TransformPoint(const S_VECTOR3& p, const S_MATRIX& m) {
    const S_VECTOR4 r = Vec4Transform({p.x, p.y, p.z, 1.0f}, m);
    // An affine matrix gives w = 1, so the division matters only for projections.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    const float f = 1.0f / r.w;
    return {r.x * f, r.y * f, r.z * f};
}

S_VECTOR3 TransformVector(const S_VECTOR3& v, const S_MATRIX& m) {
    const S_VECTOR4 r = Vec4Transform({v.x, v.y, v.z, 0.0f}, m);
    return {r.x, r.y, r.z};
}

bool PlaneFromPoints(S_PLANE& out, const S_VECTOR3& a, const S_VECTOR3& b, const S_VECTOR3& c) {
    const S_VECTOR3 normal = Vec3Cross(Vec3Subtract(b, a), Vec3Subtract(c, a));
    const float length = Vec3Length(normal);
    if (length == 0.0f) return false;
    const S_VECTOR3 n = Vec3Scale(normal, 1.0f / length);
    // d makes the sum zero at a, and so at b and c too. For (0, 0, 5), (1, 0, 5), (0, 1, 5) the
    // plane is (0, 0, 1, -5); swapping b and c turns the normal round.
    out = {n.x, n.y, n.z, -Vec3Dot(n, a)};
    return true;
}

S_QUATERNION QuaternionNormalize(const S_QUATERNION& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0.0f) return q;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

S_QUATERNION QuaternionFromMatrix(const S_MATRIX& matrix) {
    const auto& m = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        // For a unit quaternion the trace is 4 w^2 - 1, hence the root. The differences of
        // mirrored elements are 4 w times x, y and z, in the sign order of MatrixRotationAxis. A
        // quarter turn about +z has trace 1, s about 2.828, and gives z = w = 0.7071.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4 w
        return {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    }
    // With a trace of at most 0 the square roots below take at least 1, whatever the matrix.
    if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // Dividing by the largest component keeps s well away from 0. A half turn about x has the
        // diagonal (1, -1, -1), so s is 4 and the result (1, 0, 0, 0).
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;  // 4 x
        return {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    }
    // Reached only when m[0][0] is not the largest, so this single comparison is enough to find
    // the largest of the three.
    if (m[1][1] >= m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;  // 4 y
        return {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    }
    const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;  // 4 z
    return {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
}

S_MATRIX& RotateMatrixZ(S_MATRIX& out, const S_MATRIX& m, float angle) {
    float s = 0.0f;
    float c = 1.0f;
    SinCos(angle, &s, &c);
    for (int r = 0; r < 4; ++r) {
        // Both values are taken before the row is written, because out may be m and the second
        // result still needs the old first column.
        const float a = m.m[r][0];
        const float b = m.m[r][1];
        // The same as multiplying m by a z rotation on the right, so the turn comes after m. Row 3
        // is included: a translation of (1, 0) turned by a quarter becomes about (0, 1).
        out.m[r][0] = a * c - b * s;
        out.m[r][1] = a * s + b * c;
        out.m[r][2] = m.m[r][2];
        out.m[r][3] = m.m[r][3];
    }
    return out;
}

}  // namespace vhgl
