/*
 * Fits a shadow light's view and projection around receivers and casters, with a box record for
 * directional lights and depth-range records for point and spot lights. A record is first emptied
 * by its Init function, then Begin puts the light volume's bounds in light space into it. The
 * caster bounds and the found count must be in the record before Finish, which copies it into a
 * temporary shadow state and lets BuildLightMatrix compute the projection. Begin and Finish need
 * the same light matrix, because the bounds are measured in its space.
 */
#include "engine/shader/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Sets w to 1 whatever the input holds, so the matrix's translation applies.
S_VECTOR4 Point(const S_VECTOR4& p, const S_MATRIX& m) { return Vec4Transform(S_VECTOR4{p.x, p.y, p.z, 1.0f}, m); }

// The light-space box of the volume record, a box matrix as the casters' are (rows 0-2 its half
// extents along its axes, row 3 its centre): the bounds of its eight corners seen from the light.
void VolumeBox(const S_MATRIX& light, const S_MATRIX& volume, S_VECTOR4& low, S_VECTOR4& high) {
    // Low starts at the empty minimum and high at the empty maximum, so that the first corner
    // replaces both.
    low = S_VECTOR4{kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1.0f};
    high = S_VECTOR4{kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1.0f};
    S_VECTOR4 corners[8];
    // The volume matrix comes first: it takes the unit box to world space, and the light matrix
    // takes that to light space.
    TransformBoxCorners(corners, MatrixMultiply(volume, light));
    for (const S_VECTOR4& q : corners) {
        low = S_VECTOR4{std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z), 1.0f};
        high = S_VECTOR4{std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z), 1.0f};
    }
}

// The mapper's focus projection over a state whose focus record the caller filled: the view is
// the light, the projection what the focus puts behind it.
void FitThroughFocus(S_SHADOW_STATE& state, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    // The view must be in the state before BuildLightMatrix runs on it.
    state.lightView = light;
    BuildLightMatrix(state);
    fit.view = light;
    S_MATRIX inverse = MatrixIdentity();
    InvertAffine(inverse, light);
    // The combined matrix is view times projection, so multiplying by the inverse view on the left
    // leaves the projection alone.
    fit.projection = MatrixMultiply(inverse, state.lightViewProjection);
    std::memcpy(fit.values, state.depthParams, sizeof fit.values);
}

// Fills the point or the spot focus, which share these field names. The record has one pair of
// largest tangents, so it serves receivers and casters alike; only the depth ranges differ.
template <typename Focus>
void FillPerspective(Focus& f, float receiverNear, float receiverFar, float largestX, float largestY, float nearest,
                     float farthest, std::uint32_t found) {
    f.focusTanX = largestX;
    f.focusTanY = largestY;
    f.focusNear = receiverNear;
    f.focusFar = receiverFar;
    f.casterTanX = largestX;
    f.casterTanY = largestY;
    f.casterNear = nearest;
    f.casterFar = farthest;
    f.focusValid = 1;
    f.casterValid = found != 0 ? 1 : 0;
}

}  // namespace

// Clears the flags and matrix, then sets both boxes to empty. The value of largest is the greatest
// finite float.
void InitShadowBoundsBox(S_SHADOW_BOUNDS_BOX& r) {
    r = S_SHADOW_BOUNDS_BOX{};
    r.receiverMin = r.casterMin = S_VECTOR4{kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1.0f};
    r.receiverMax = r.casterMax = S_VECTOR4{kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1.0f};
    r.largest = 3.4028235e38f;
}

void InitShadowBoundsPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& r) {
    r = S_SHADOW_BOUNDS_PERSPECTIVE{kFocusEmptyMin, kFocusEmptyMax, 0.0f, 0.0f, kFocusEmptyMin, kFocusEmptyMax, 1e-5f, 0, 0};
}

void InitShadowBoundsSphere(S_SHADOW_BOUNDS_SPHERE& r) {
    // Saved first because the assignment below replaces the whole record.
    const float limit = r.limit;
    r = S_SHADOW_BOUNDS_SPHERE{kFocusEmptyMin, kFocusEmptyMax, 0.0f, 0.0f, kFocusEmptyMin, kFocusEmptyMax, limit, 0, 0};
}

// The direction need not have unit length: (0, -2, 0) becomes (0, -1, 0). One too short to
// normalise is replaced by straight down, which avoids a division by almost zero.
S_MATRIX ShadowLightMatrix(const S_VECTOR4& direction) {
    S_VECTOR4 d{direction.x, direction.y, direction.z, 0.0f};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    d = length > kFocusEpsilon ? S_VECTOR4{d.x / length, d.y / length, d.z / length, 0.0f} : S_VECTOR4{0, -1, 0, 0};
    return BuildLightView(d, LightUpVector(d), S_VECTOR4{0, 0, 0, 1});
}

// Replaces the receiver box but leaves the caster box and found alone, so Init must have run
// first.
void BeginShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, const S_MATRIX& volume) {
    VolumeBox(light, volume, record.receiverMin, record.receiverMax);
    record.matrix = MatrixIdentity();
    record.active = 1;
}

namespace {

// The perspective and sphere records start alike: the receivers' depth range in light space.
template <typename Record>
void BeginDepthRange(Record& record, const S_MATRIX& light, const S_MATRIX& volume) {
    S_VECTOR4 low{};
    S_VECTOR4 high{};
    VolumeBox(light, volume, low, high);
    record.nearValue = low.z;
    record.farLimit = high.z;
    record.active = 1;
}

}  // namespace

void BeginShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, const S_MATRIX& volume) {
    BeginDepthRange(record, light, volume);
}

void BeginShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, const S_MATRIX& volume) {
    BeginDepthRange(record, light, volume);
}

// The light kind must match the focus record that is filled: focus1 for directional, focus2 for
// point, focus3 for spot. Unlike the other two, this one takes the receivers' validity from
// active.
void FinishShadowFitBox(const S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    S_SHADOW_STATE state;
    state.setup.lightKind = kShadowLightDirectional;
    S_SHADOW_FOCUS1& f = state.focus1;
    f.focusMin = record.receiverMin;
    f.focusMax = record.receiverMax;
    f.casterMin = record.casterMin;
    f.casterMax = record.casterMax;
    f.focusValid = record.active != 0 ? 1 : 0;
    f.casterValid = record.found != 0 ? 1 : 0;
    FitThroughFocus(state, light, fit);
}

void FinishShadowFitPerspective(const S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    S_SHADOW_STATE state;
    state.setup.lightKind = kShadowLightPoint;
    FillPerspective(state.focus2, record.nearValue, record.farLimit, record.largestX, record.largestY, record.nearestDepth,
                    record.farthestDepth, record.found);
    FitThroughFocus(state, light, fit);
}

void FinishShadowFitSphere(const S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, S_SHADOW_FIT& fit) {
    S_SHADOW_STATE state;
    state.setup.lightKind = kShadowLightSpot;
    FillPerspective(state.focus3, record.nearValue, record.farLimit, record.largestX, record.largestY, record.nearestDepth,
                    record.farthestDepth, record.found);
    FitThroughFocus(state, light, fit);
}

// Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (1, -1, 1) before the matrix.
void TransformBoxCorners(S_VECTOR4 (&corners)[8], const S_MATRIX& matrix) {
    for (int i = 0; i < 8; ++i) {
        corners[i] = Point(S_VECTOR4{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : -1.0f, 1.0f},
                           matrix);
    }
}

// The matrices apply in the order caster, record, light. The result is an axis-aligned box in
// light space, so a rotated caster gets a box larger than itself.
void CasterBoxToLightSpace(S_BOX& out, const S_MATRIX& caster, const S_MATRIX& light, const S_MATRIX& record) {
    S_VECTOR4 corners[8];
    TransformBoxCorners(corners, MatrixMultiply(MatrixMultiply(caster, record), light));
    out.low = S_VECTOR4{kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1.0f};
    out.high = S_VECTOR4{kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1.0f};
    for (const S_VECTOR4& c : corners) {
        out.low = S_VECTOR4{std::min(out.low.x, c.x), std::min(out.low.y, c.y), std::min(out.low.z, c.z), 1.0f};
        out.high = S_VECTOR4{std::max(out.high.x, c.x), std::max(out.high.y, c.y), std::max(out.high.z, c.z), 1.0f};
    }
}

// The centre must already be in light space, as only z is tested. Centre z 10 with radius 3
// reaches a range from 12 to 50, since 13 >= 12; merely touching a limit counts too.
bool LightVolumeSphereTest(const S_VECTOR4& centre, float radius, float nearLimit, float farLimit) {
    return centre.z - radius <= farLimit && centre.z + radius >= nearLimit;
}

// Call it after lightView has been set, because the inverse is taken from it.
void FinishShadowMatrices(S_SHADOW_STATE& mapper, std::uint32_t mode) {
    if (mode != static_cast<std::uint32_t>(kShadowLightDirectional)) return;
    mapper.focus1.lightToWorld = MatrixIdentity();
    InvertAffine(mapper.focus1.lightToWorld, mapper.lightView);
}

}  // namespace vhgl
