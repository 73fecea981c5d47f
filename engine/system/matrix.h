// Vector, matrix and quaternion arithmetic on the records of math_types.h.
//
// Row vectors throughout: p x A x B applies A first, then B, and MatrixMultiply(A, B) is that
// product. Functions that can fail return false and leave their output untouched; all outputs may
// alias the inputs.
#pragma once

#include "engine/system/math_types.h"

namespace vhgl {

// --- three-float vectors ---------------------------------------------------------------------

[[nodiscard]] S_VECTOR3 Vec3Add(const S_VECTOR3& a, const S_VECTOR3& b);
[[nodiscard]] S_VECTOR3 Vec3Subtract(const S_VECTOR3& a, const S_VECTOR3& b);
[[nodiscard]] S_VECTOR3 Vec3Scale(const S_VECTOR3& v, float s);
[[nodiscard]] float Vec3Dot(const S_VECTOR3& a, const S_VECTOR3& b);
[[nodiscard]] S_VECTOR3 Vec3Cross(const S_VECTOR3& a, const S_VECTOR3& b);
[[nodiscard]] float Vec3Length(const S_VECTOR3& v);
// The vector divided by its length; a zero vector stays zero.
[[nodiscard]] S_VECTOR3 Vec3Normalize(const S_VECTOR3& v);
// The four-float form: x, y and z divided by their length, w copied; out may be in. A zero x, y, z
// stays zero, as above.
void Vec3Normalize(S_VECTOR4& out, const S_VECTOR4& in);

// Sine and cosine by reduction to a quarter turn and short polynomials (a few units in the last
// place of std::sin and std::cos over the angles effects use). An angle of 0 gives exactly 0 and 1.
void SinCos(float angle, float* sine, float* cosine);
// Cosine by reduction to a quarter turn and the short series the map and effect code were tuned
// with (about 1e-4 off std::cos at worst). An angle of 0 gives exactly 1; infinities and NaN give
// NaN.
[[nodiscard]] float FastCos(float angle);
// Sine by reduction to a quarter turn and the short series the scenery and sound code use (within
// about 1e-3 of std::sin). An angle of 0 gives exactly 0; infinities and NaN give NaN.
[[nodiscard]] float SinApprox(float angle);
// True when none of the four floats is an infinity or a NaN.
[[nodiscard]] bool IsFiniteVec4(const S_VECTOR4& v);

// --- matrices --------------------------------------------------------------------------------

[[nodiscard]] S_MATRIX MatrixIdentity();
// a x b: a point transformed by the result goes through a first, then b.
[[nodiscard]] S_MATRIX MatrixMultiply(const S_MATRIX& a, const S_MATRIX& b);
[[nodiscard]] S_MATRIX MatrixTranspose(const S_MATRIX& m);
[[nodiscard]] float MatrixDeterminant(const S_MATRIX& m);
// The general inverse. False, with out unchanged, when the determinant is exactly 0. The
// determinant is stored through the pointer when one is given, also on failure.
[[nodiscard]] bool MatrixInverse(S_MATRIX& out, const S_MATRIX& in, float* determinant = nullptr);
// The inverse of an affine matrix: the upper 3 x 3 part by its adjugate over the determinant, the
// fourth column (0, 0, 0, 1), the translation row -t x (the new 3 x 3 part). The fourth column of
// `in` is not read. A determinant of exactly 0 returns out as it was; a NaN one is not 0 and is
// written. out may be in.
S_MATRIX& InvertAffine(S_MATRIX& out, const S_MATRIX& in);
// The inverse of a basis read as three rows of four floats (the fourth of each unread), written as
// a whole matrix without translation: rows 0-2 the inverse 3 x 3 part with a fourth 0, row 3
// (0, 0, 0, 1). A determinant of exactly 0 returns out unwritten. out may hold the source.
S_MATRIX& InvertBasis(S_MATRIX& out, const float* basisRows);

// Left-handed view: z = normalize(at - eye), x = normalize(cross(up, z)), y = cross(z, x); the
// eye goes to the origin and `at` onto +z.
[[nodiscard]] S_MATRIX MatrixLookAtLH(const S_VECTOR3& eye, const S_VECTOR3& at, const S_VECTOR3& up);
// Right-handed view: as above with z = normalize(eye - at), so `at` lands on -z.
[[nodiscard]] S_MATRIX MatrixLookAtRH(const S_VECTOR3& eye, const S_VECTOR3& at, const S_VECTOR3& up);

// Rotation by `angle` radians about `axis` (normalised here). Seen from the tip of the axis the
// turn is counter-clockwise in a right-handed frame: about +z, +x goes towards +y. A zero axis
// gives the identity.
[[nodiscard]] S_MATRIX MatrixRotationAxis(const S_VECTOR3& axis, float angle);

// p x M for a full four-float row. Inline: the culling asks it of many points a frame.
[[nodiscard]] inline S_VECTOR4 Vec4Transform(const S_VECTOR4& v, const S_MATRIX& m) {
    const auto& a = m.m;
    return {v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + v.w * a[3][0],
            v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + v.w * a[3][1],
            v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + v.w * a[3][2],
            v.x * a[0][3] + v.y * a[1][3] + v.z * a[2][3] + v.w * a[3][3]};
}
// (p, 1) x M, divided by the resulting w unless that w is 0.
[[nodiscard]] S_VECTOR3 TransformPoint(const S_VECTOR3& p, const S_MATRIX& m);
// (v, 0) x M: the upper 3 x 3 part only, no translation.
[[nodiscard]] S_VECTOR3 TransformVector(const S_VECTOR3& v, const S_MATRIX& m);

// --- planes ----------------------------------------------------------------------------------

// The plane through three points with the unit normal normalize(cross(b - a, c - a)). False,
// with out unchanged, when the points lie on one line.
[[nodiscard]] bool PlaneFromPoints(S_PLANE& out, const S_VECTOR3& a, const S_VECTOR3& b, const S_VECTOR3& c);

// --- quaternions -----------------------------------------------------------------------------

// All four components divided by the length; a zero quaternion stays zero.
[[nodiscard]] S_QUATERNION QuaternionNormalize(const S_QUATERNION& q);
// The rotation of the upper 3 x 3 part of m (assumed orthonormal), by the trace when it is
// positive, otherwise from the largest diagonal element. Not normalised.
[[nodiscard]] S_QUATERNION QuaternionFromMatrix(const S_MATRIX& m);

// m with the first two columns of every row turned by the angle (radians) about z:
// out[r][0] = m[r][0] cos a - m[r][1] sin a, out[r][1] = m[r][0] sin a + m[r][1] cos a; the other
// columns copied. out may be m.
S_MATRIX& RotateMatrixZ(S_MATRIX& out, const S_MATRIX& m, float angle);

}  // namespace vhgl
