/*
 * Fits a light's view and projection around boxes measured in light space. A record is first
 * initialised to an empty range, then a Begin function boxes the volume's corners through the
 * light matrix, and a Finish function turns the record's extents into a fit. The caster extents
 * and the found word are only read here, so whoever owns the record must widen them between Begin
 * and Finish. All three Finish functions share one projection builder.
 */
#include "engine/scene/provisional_shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Start value for empty ranges: lows begin at +kBig and highs at -kBig, so the first point
// compared replaces both.
constexpr float kBig = 3.3e33f;

// The point's own w is replaced by 1, so the matrix's translation always applies.
S_VECTOR4 Point(const S_VECTOR4& p, const S_MATRIX& m) { return Vec4Transform(S_VECTOR4{p.x, p.y, p.z, 1.0f}, m); }

// The light-space box of the volume record's two corners.
void VolumeBox(const S_MATRIX& light, const S_MATRIX& volume, S_VECTOR4& low, S_VECTOR4& high) {
    low = S_VECTOR4{kBig, kBig, kBig, 1.0f};
    high = S_VECTOR4{-kBig, -kBig, -kBig, 1.0f};
    // Bits 0, 1 and 2 of i pick the high x, y and z: i = 5 takes high x, low y, high z. All eight
    // corners are needed because a rotated light can make any of them the extreme.
    for (int i = 0; i < 8; ++i) {
        const S_VECTOR4 p{(i & 1) != 0 ? volume.m[1][0] : volume.m[0][0], (i & 2) != 0 ? volume.m[1][1] : volume.m[0][1],
                          (i & 4) != 0 ? volume.m[1][2] : volume.m[0][2], 1.0f};
        const S_VECTOR4 q = Point(p, light);
        low = S_VECTOR4{std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z), 1.0f};
        high = S_VECTOR4{std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z), 1.0f};
    }
}

void Fit(const S_MATRIX& light, const S_VECTOR4& low, const S_VECTOR4& high, S_SHADOW_FIT& fit) {
    fit.view = light;
    fit.projection = MatrixIdentity();
    // Maps x and y to -1..1 and z to 0..1. For x from 2 to 6 the scale is 0.5 and the offset -2,
    // so 2 goes to -1 and 6 to 1. An axis with no extent takes scale 1, which avoids dividing by
    // zero.
    const float sx = high.x > low.x ? 2.0f / (high.x - low.x) : 1.0f;
    const float sy = high.y > low.y ? 2.0f / (high.y - low.y) : 1.0f;
    const float sz = high.z > low.z ? 1.0f / (high.z - low.z) : 1.0f;
    fit.projection.m[0][0] = sx;
    fit.projection.m[1][1] = sy;
    fit.projection.m[2][2] = sz;
    fit.projection.m[3][0] = -(high.x + low.x) * 0.5f * sx;
    fit.projection.m[3][1] = -(high.y + low.y) * 0.5f * sy;
    fit.projection.m[3][2] = -low.z * sz;
    const float values[8] = {low.x, low.y, low.z, low.w, high.x, high.y, high.z, high.w};
    std::memcpy(fit.values, values, sizeof values);
}

}  // namespace

void InitShadowBoundsBox(S_SHADOW_BOUNDS_BOX& r) {
    r = S_SHADOW_BOUNDS_BOX{};
    r.receiverMin = r.casterMin = S_VECTOR4{kBig, kBig, kBig, 1.0f};
    r.receiverMax = r.casterMax = S_VECTOR4{-kBig, -kBig, -kBig, 1.0f};
    r.largest = 3.4028235e38f;
}

void InitShadowBoundsPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& r) {
    r = S_SHADOW_BOUNDS_PERSPECTIVE{kBig, -kBig, 0.0f, 0.0f, kBig, -kBig, 1e-5f, 0, 0};
}

void InitShadowBoundsSphere(S_SHADOW_BOUNDS_SPHERE& r) {
    // The limit is the one field that survives the reset, so it must hold its value before this
    // call.
    const float limit = r.limit;
    r = S_SHADOW_BOUNDS_SPHERE{kBig, -kBig, 0.0f, 0.0f, kBig, -kBig, limit, 0, 0};
}

S_MATRIX ShadowLightMatrix(const S_VECTOR4& direction) {
    S_VECTOR3 d{direction.x, direction.y, direction.z};
    // A zero direction has no orientation to look along, so straight down replaces it.
    if (Vec3Length(d) <= 0.0f) d = S_VECTOR3{0.0f, -1.0f, 0.0f};
    // An up vector parallel to the view direction would leave the look-at without a side axis, so
    // a nearly vertical light uses z. Comparing against the length lets unnormalised directions
    // work: (0, -5, 0) gives 5 > 4.95.
    const S_VECTOR3 up = std::fabs(d.y) > 0.99f * Vec3Length(d) ? S_VECTOR3{0, 0, 1} : S_VECTOR3{0, 1, 0};
    return MatrixLookAtLH(S_VECTOR3{0, 0, 0}, d, up);
}

void BeginShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, const S_MATRIX& volume) {
    // Replaces the receiver box only; the caster box and found keep what the initialiser or the
    // caller put there.
    VolumeBox(light, volume, record.receiverMin, record.receiverMax);
    record.matrix = MatrixIdentity();
    record.active = 1;
}

void BeginShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, const S_MATRIX& volume) {
    S_VECTOR4 low{};
    S_VECTOR4 high{};
    VolumeBox(light, volume, low, high);
    // Only the depth range of the box is kept; its x and y extents are dropped.
    record.nearValue = low.z;
    record.farLimit = high.z;
    record.active = 1;
}

void BeginShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, const S_MATRIX& volume) {
    S_VECTOR4 low{};
    S_VECTOR4 high{};
    VolumeBox(light, volume, low, high);
    record.nearValue = low.z;
    record.farLimit = high.z;
    record.active = 1;
}

void FinishShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    // With no caster found, the caster box may still be the empty range, so the receivers' box is
    // fitted instead.
    const bool casters = record.found != 0;
    Fit(light, casters ? record.casterMin : record.receiverMin, casters ? record.casterMax : record.receiverMax, fit);
}

void FinishShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    // The box is symmetric about the light's axis, so the projection has no x or y offset. A
    // largestX of 3 spans -3 to 3 and gives a scale of 1/3.
    Fit(light, S_VECTOR4{-record.largestX, -record.largestY, record.nearestDepth, 1.0f},
        S_VECTOR4{record.largestX, record.largestY, record.farthestDepth, 1.0f}, fit);
}

void FinishShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    Fit(light, S_VECTOR4{-record.largestX, -record.largestY, record.nearestDepth, 1.0f},
        S_VECTOR4{record.largestX, record.largestY, record.farthestDepth, 1.0f}, fit);
}

void TransformBoxCorners(S_VECTOR4 (&corners)[8], const S_MATRIX& matrix) {
    for (int i = 0; i < 8; ++i) {
        corners[i] = Point(S_VECTOR4{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : -1.0f, 1.0f},
                           matrix);
    }
}

void CasterBoxToLightSpace(S_BOX& out, const S_MATRIX& caster, const S_MATRIX& light, const S_MATRIX& record) {
    S_VECTOR4 corners[8];
    // Factors apply from left to right: the caster's own matrix, then the record's, then the
    // light's.
    TransformBoxCorners(corners, MatrixMultiply(MatrixMultiply(caster, record), light));
    out.low = S_VECTOR4{kBig, kBig, kBig, 1.0f};
    out.high = S_VECTOR4{-kBig, -kBig, -kBig, 1.0f};
    for (const S_VECTOR4& c : corners) {
        out.low = S_VECTOR4{std::min(out.low.x, c.x), std::min(out.low.y, c.y), std::min(out.low.z, c.z), 1.0f};
        out.high = S_VECTOR4{std::max(out.high.x, c.x), std::max(out.high.y, c.y), std::max(out.high.z, c.z), 1.0f};
    }
}

bool LightVolumeSphereTest(const S_VECTOR4& centre, float radius, float nearLimit, float farLimit) {
    // Only depth counts, and touching a limit passes: centre z 10 with radius 3 spans 7 to 13 and
    // still meets a near limit of 13.
    return centre.z - radius <= farLimit && centre.z + radius >= nearLimit;
}

void FinishShadowMatrices(S_SHADOW_MAPPER& mapper, std::uint32_t value) {
    (void)value;
    ++mapper.finished;
}

}  // namespace vhgl
