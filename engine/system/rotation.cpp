/*
 * Converts between quaternions, rotation rows, matrices and directions with free functions that
 * share no state. RotationRowsFromQuaternion is the common core: the matrix builders that take a
 * quaternion, and DirectionFromQuaternion, read their axes from its rows. The way back runs
 * through QuaternionFromRotationRows, or through RotationBetweenVectors when only a direction is
 * known. The row formulas use a quaternion as it stands, so it must already have unit length.
 */
#include "engine/system/rotation.h"

#include <cmath>

#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Components of a cross product this small count as zero: the vectors are parallel.
constexpr float kParallelLimit = 100.0f / 8388608.0f;  // 100 x 2^-23
// Below this dot product the vectors are taken as opposite and get a half turn.
constexpr float kOppositeLimit = -(1.0f - 10000.0f / 8388608.0f);
// How far WidenFlatBox moves a flat side.
constexpr float kFlatBoxWidening = 10000.0f / 8388608.0f;  // 10000 x 2^-23

}  // namespace

S_QUATERNION& RotationBetweenVectors(S_QUATERNION& out, const S_VECTOR3& from, const S_VECTOR3& to) {
    const float dot = Vec3Dot(from, to);
    const S_VECTOR3 cross = Vec3Cross(from, to);
    const bool parallel = std::fabs(cross.x) <= kParallelLimit && std::fabs(cross.y) <= kParallelLimit &&
                          std::fabs(cross.z) <= kParallelLimit;
    // A zero vector also ends here, since its dot and cross products are both 0.
    if (dot > 1.0f || (parallel && dot >= 0.0f)) {
        out = {0.0f, 0.0f, 0.0f, 1.0f};
        return out;
    }
    // The limit keeps w away from 0: at a dot product of about -0.9988, w is still 0.0244 and f
    // about 20.5.
    if (!parallel && dot >= kOppositeLimit) {
        // With unit inputs dot is the cosine of the angle, so w is the cosine of half of it. The
        // cross product's length is the sine, 2 sin(half) w, and f leaves sin(half). For X onto Y:
        // dot 0, cross (0, 0, 1), result (0, 0, 0.707, 0.707).
        const float w = std::sqrt((dot + 1.0f) * 0.5f);
        const float f = 1.0f / (2.0f * w);
        out = {cross.x * f, cross.y * f, cross.z * f, w};
        return out;
    }
    // Nearly opposite: the cross product says little, so turn half-way round an axis at right
    // angles to `from`: the coordinate axis `from` leans on least, crossed with `from`.
    S_VECTOR3 least{0.0f, 0.0f, 1.0f};
    const float ax = std::fabs(from.x), ay = std::fabs(from.y), az = std::fabs(from.z);
    // Ties fall through to a later axis that is just as small: for (0, 1, 0), x and z are both 0
    // and Z is kept.
    if (ax < ay && ax < az) {
        least = {1.0f, 0.0f, 0.0f};
    } else if (ax >= ay && ay < az) {
        least = {0.0f, 1.0f, 0.0f};
    }
    const S_VECTOR3 axis = Vec3Normalize(Vec3Cross(least, from));
    out = {axis.x, axis.y, axis.z, 0.0f};
    return out;
}

S_QUATERNION& QuaternionFromUpTo(S_QUATERNION& out, const S_VECTOR3& direction) {
    S_QUATERNION arc;
    RotationBetweenVectors(arc, {0.0f, 1.0f, 0.0f}, direction);
    // Normalising mends the quaternion's length but not its angle, so direction must itself be a
    // unit vector.
    out = QuaternionNormalize(arc);
    return out;
}

void QuaternionFromDirection(S_QUATERNION& out, const S_VECTOR4& direction) {
    QuaternionFromUpTo(out, {direction.x, direction.y, direction.z});
}

void DirectionFromQuaternion(S_VECTOR4& direction, const S_QUATERNION& q) {
    S_ROTATION_ROWS rows;
    RotationRowsFromQuaternion(rows, q);
    // Any turn about the direction itself is lost here, so a quaternion cannot be rebuilt in full
    // from the result.
    direction = rows.row[1];
}

void QuaternionFromRotationRows(S_QUATERNION& out, const S_ROTATION_ROWS& rows) {
    S_MATRIX m = MatrixIdentity();
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] = rows.row[i].x;
        m.m[i][1] = rows.row[i].y;
        m.m[i][2] = rows.row[i].z;
    }
    out = QuaternionNormalize(QuaternionFromMatrix(m));
}

void RotationRowsFromQuaternion(S_ROTATION_ROWS& rows, const S_QUATERNION& q) {
    // Every term multiplies two components, so q and -q give the same rows. For (0, 0, 0.707,
    // 0.707), row 0 is (0, 1, 0): X goes to Y.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    rows.row[0] = {1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y + 2.0f * w * z, 2.0f * x * z - 2.0f * w * y, 0.0f};
    rows.row[1] = {2.0f * x * y - 2.0f * w * z, 1.0f - 2.0f * z * z - 2.0f * x * x, 2.0f * y * z + 2.0f * w * x, 0.0f};
    rows.row[2] = {2.0f * x * z + 2.0f * w * y, 2.0f * y * z - 2.0f * w * x, 1.0f - 2.0f * x * x - 2.0f * y * y, 0.0f};
}

S_MATRIX& QuaternionToMatrix(S_MATRIX& out, const S_QUATERNION& q) {
    return MatrixFromQuaternionTranslation(out, q, S_VECTOR3{0.0f, 0.0f, 0.0f});
}

S_MATRIX& MatrixFromQuaternionTranslation(S_MATRIX& out, const S_QUATERNION& q, const S_VECTOR3& translation) {
    S_ROTATION_ROWS rows;
    RotationRowsFromQuaternion(rows, q);
    for (int i = 0; i < 3; ++i) {
        out.m[i][0] = rows.row[i].x;
        out.m[i][1] = rows.row[i].y;
        out.m[i][2] = rows.row[i].z;
        out.m[i][3] = 0.0f;
    }
    // With row vectors the fourth row is added after the rotation, so the origin lands exactly on
    // translation.
    out.m[3][0] = translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
    out.m[3][3] = 1.0f;
    return out;
}

S_QUATERNION& QuaternionMultiply(S_QUATERNION& out, const S_QUATERNION& first, const S_QUATERNION& second) {
    const S_VECTOR3 va{first.x, first.y, first.z};
    const S_VECTOR3 vb{second.x, second.y, second.z};
    const float a = first.w;
    const float b = second.w;
    const S_VECTOR3 cross = Vec3Cross(va, vb);
    // The inputs are read in full before out is written, so out may be first or second. Order
    // matters: with first a quarter turn about Z and second one about X, the product is (0.5, 0.5,
    // 0.5, 0.5), which takes Y to Z.
    const S_QUATERNION product{b * va.x + a * vb.x + cross.x, b * va.y + a * vb.y + cross.y,
                               b * va.z + a * vb.z + cross.z, a * b - Vec3Dot(va, vb)};
    out = product;
    return out;
}

S_MATRIX& MatrixFromDirection(S_MATRIX& out, const S_VECTOR4& direction, const S_VECTOR4& up) {
    const S_VECTOR3 z = Vec3Normalize(S_VECTOR3{direction.x, direction.y, direction.z});
    // Up must not be parallel to direction: their cross product would be zero and define no x
    // axis.
    const S_VECTOR3 x = Vec3Normalize(Vec3Cross(S_VECTOR3{up.x, up.y, up.z}, z));
    // Needs no normalising, because z and x are perpendicular unit vectors.
    const S_VECTOR3 y = Vec3Cross(z, x);
    out = S_MATRIX{{{x.x, x.y, x.z, 0.0f}, {y.x, y.y, y.z, 0.0f}, {z.x, z.y, z.z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
    return out;
}

void WidenFlatBox(S_BOX& box) {
    // Only exact equality counts, so a thin or inverted side stays as it is. A side with both
    // corners at 0 becomes -0.00119 to 0.
    if (box.low.x == box.high.x) box.low.x -= kFlatBoxWidening;
    if (box.low.y == box.high.y) box.low.y -= kFlatBoxWidening;
    if (box.low.z == box.high.z) box.low.z -= kFlatBoxWidening;
}

void SetIdentityQuaternion(S_QUATERNION* out) {
    if (out != nullptr) *out = S_QUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace vhgl

namespace vhgl {

S_MATRIX& MatrixFromScaleRotationTranslation(S_MATRIX& out, const S_VECTOR3& scale, const S_QUATERNION& q,
                                             const S_VECTOR3& translation) {
    S_ROTATION_ROWS rows{};
    RotationRowsFromQuaternion(rows, q);
    const float s[3] = {scale.x, scale.y, scale.z};
    out = MatrixIdentity();
    // Scaling whole rows stretches a point along its own axes before it is turned. With scale (2,
    // 1, 1) and a quarter turn about Z, row 0 is (0, 2, 0).
    for (int r = 0; r < 3; ++r) {
        out.m[r][0] = rows.row[r].x * s[r];
        out.m[r][1] = rows.row[r].y * s[r];
        out.m[r][2] = rows.row[r].z * s[r];
        out.m[r][3] = 0.0f;
    }
    out.m[3][0] = translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
    out.m[3][3] = 1.0f;
    return out;
}

}  // namespace vhgl
