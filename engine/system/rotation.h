// Orientation helpers: quaternions to and from rotation rows, matrices and directions, the
// shortest-arc rotation between two vectors, and a guard that keeps boxes from being flat.
//
// A direction is the picture of the Y axis (0, 1, 0) under a rotation. Rotation rows and matrices
// work on row vectors (p x M), so the rows are the pictures of the X, Y and Z axes.
#pragma once

#include "engine/system/math_types.h"

namespace vhgl {

// Writes the identity (0, 0, 0, 1); nothing for null.
void SetIdentityQuaternion(S_QUATERNION* out);

// The shortest-arc rotation taking unit vector `from` onto unit vector `to`. The identity when the
// vectors (nearly) coincide; a half turn about an axis perpendicular to `from` when they are
// (nearly) opposite.
S_QUATERNION& RotationBetweenVectors(S_QUATERNION& out, const S_VECTOR3& from, const S_VECTOR3& to);

// The normalised shortest-arc rotation that takes (0, 1, 0) onto `direction`.
S_QUATERNION& QuaternionFromUpTo(S_QUATERNION& out, const S_VECTOR3& direction);
// QuaternionFromUpTo of the x, y, z of a stored direction.
void QuaternionFromDirection(S_QUATERNION& out, const S_VECTOR4& direction);
// The picture of the Y axis under the rotation (the second rotation row), with w = 0.
void DirectionFromQuaternion(S_VECTOR4& direction, const S_QUATERNION& q);

// The normalised rotation of three rotation rows.
void QuaternionFromRotationRows(S_QUATERNION& out, const S_ROTATION_ROWS& rows);
// The rotation rows of a unit quaternion; the fourth float of each row is 0.
void RotationRowsFromQuaternion(S_ROTATION_ROWS& rows, const S_QUATERNION& q);
// The rotation rows of q, with `translation` (and 1) in the fourth row.
S_MATRIX& MatrixFromQuaternionTranslation(S_MATRIX& out, const S_QUATERNION& q, const S_VECTOR3& translation);
// The rotation matrix of a unit quaternion: no translation, fourth column (0, 0, 0, 1).
S_MATRIX& QuaternionToMatrix(S_MATRIX& out, const S_QUATERNION& q);
// As above with row r of the rotation scaled by the scale's component r.
S_MATRIX& MatrixFromScaleRotationTranslation(S_MATRIX& out, const S_VECTOR3& scale, const S_QUATERNION& q,
                                             const S_VECTOR3& translation);

// The product first x second: vector part b A + a B + A x B, scalar part a b - A . B (A, a and B, b
// the parts of first and second). As a rotation it applies `second`, then `first`.
S_QUATERNION& QuaternionMultiply(S_QUATERNION& out, const S_QUATERNION& first, const S_QUATERNION& second);

// The rotation whose z row is the normalised direction, whose x row is up x direction normalised
// and whose y row is z x x; fourth column and translation row as in the identity. Only x, y, z of
// the inputs are read.
S_MATRIX& MatrixFromDirection(S_MATRIX& out, const S_VECTOR4& direction, const S_VECTOR4& up);

// On every axis where the low corner equals the high one, lowers the low corner by 10000 x 2^-23
// so that the box keeps some thickness.
void WidenFlatBox(S_BOX& box);

}  // namespace vhgl
