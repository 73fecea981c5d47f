/*
 * Fits a shadow light's view and projection to the receivers in use, with one routine set per
 * light kind and all results kept in S_SHADOW_STATE. ComputeFocus writes lightView and the focus
 * bounds; modes 1 and 2 clip receiver boxes against the viewer frustum, mode 3 against a pyramid
 * along the spot direction. The caster tests then read those bounds and widen the caster bounds
 * for each accepted box, and BuildLightMatrix intersects the two sets. The order matters:
 * casterValid and the caster bounds accumulate until ResetFocus clears them. Points are row
 * vectors, so a matrix applies on the right and translation sits in row 3.
 */
#include "engine/shader/shadow_focus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/system/frustum.h"
#include "engine/system/matrix.h"

namespace vhgl {
namespace {

// Corner index pairs that differ in exactly one bit, which is what makes them box edges. Every
// body builder must number its corners with the same bit scheme, and the position of a pair here
// is its bit in edgeMask.
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

S_VECTOR4 Sub(const S_VECTOR4& a, const S_VECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
S_VECTOR4 Add(const S_VECTOR4& a, const S_VECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0}; }
S_VECTOR4 Scale(const S_VECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, 0}; }
float Dot(const S_VECTOR4& a, const S_VECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
S_VECTOR4 Cross(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
float Length(const S_VECTOR4& a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as zero instead of being divided by its length.
S_VECTOR4 Normalize(const S_VECTOR4& a) {
    const float l = Length(a);
    return l > 0.0f ? Scale(a, 1.0f / l) : S_VECTOR4{0, 0, 0, 0};
}
S_VECTOR4 Point(const S_VECTOR4& p) { return {p.x, p.y, p.z, 1}; }
S_VECTOR4 Row(const S_MATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; }
// (p, 1) x M.
S_VECTOR4 TransformPoint4(const S_VECTOR4& p, const S_MATRIX& m) {
    S_VECTOR4 o;
    o.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    o.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    o.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    o.w = 1.0f;
    return o;
}
// (v, 0) x M.
S_VECTOR4 TransformDirection(const S_VECTOR4& v, const S_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], 0};
}
S_PLANE PlaneThrough(const S_VECTOR4& normal, const S_VECTOR4& point) {
    return {normal.x, normal.y, normal.z, -Dot(normal, point)};
}
float PlaneSide(const S_PLANE& p, const S_VECTOR4& c) { return p.a * c.x + p.b * c.y + p.c * c.z + p.d; }

// The eight corners of a box in corner order: bit 2 the sign of axis 0, bit 1 of axis 1, bit 0
// of axis 2.
void BoxCorners(S_VECTOR4 (&out)[8], const S_MATRIX& box) {
    // Corner 5 is binary 101, so it lies at centre + axis 0 - axis 1 + axis 2. Corners 0 and 7 are
    // the two extremes on all three axes, which BuildBoxBody uses to place its planes.
    const S_VECTOR4 c = Row(box, 3);
    for (int i = 0; i < 8; ++i) {
        S_VECTOR4 p = c;
        for (int a = 0; a < 3; ++a) {
            const S_VECTOR4 axis = Row(box, a);
            const float s = ((i >> (2 - a)) & 1) != 0 ? 1.0f : -1.0f;
            p.x += s * axis.x;
            p.y += s * axis.y;
            p.z += s * axis.z;
        }
        out[i] = Point(p);
    }
}

// The box through a view: axes as directions, the centre as a point.
S_MATRIX TransformBox(const S_MATRIX& box, const S_MATRIX& view) {
    S_MATRIX out;
    for (int r = 0; r < 3; ++r) {
        const S_VECTOR4 v = TransformDirection(Row(box, r), view);
        out.m[r][0] = v.x;
        out.m[r][1] = v.y;
        out.m[r][2] = v.z;
        out.m[r][3] = 0.0f;
    }
    const S_VECTOR4 c = TransformPoint4(Row(box, 3), view);
    out.m[3][0] = c.x;
    out.m[3][1] = c.y;
    out.m[3][2] = c.z;
    out.m[3][3] = 1.0f;
    return out;
}

// The empty range is inverted, minimum above maximum, so the first point merged by min and max
// sets both ends.
void ResetBounds(S_VECTOR4& low, S_VECTOR4& high) {
    low = {kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1};
    high = {kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1};
}

// The reference is to the shared base, so the assignment resets just the eight bounds fields. The
// valid flags, minNear and the other fields of the derived record survive it, and ResetFocus
// therefore clears the flags itself.
void ResetPerspective(S_SHADOW_PERSPECTIVE_BOUNDS& b) { b = S_SHADOW_PERSPECTIVE_BOUNDS{}; }

// The inverse of a light view whose rows 0-2 hold orthonormal axes as columns.
S_MATRIX InvertLightView(const S_MATRIX& v) {
    // The rotation is inverted by transposing it, which holds only while the axes are unit length
    // and perpendicular. The translation is then the old one, negated and carried through the
    // transposed rotation.
    S_MATRIX out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.m[r][c] = v.m[c][r];
    }
    for (int c = 0; c < 3; ++c) {
        out.m[3][c] = -(v.m[3][0] * out.m[0][c] + v.m[3][1] * out.m[1][c] + v.m[3][2] * out.m[2][c]);
    }
    out.m[3][3] = 1.0f;
    return out;
}

void ViewerFrustumIfAny(const S_SHADOW_STATE& state, S_CONVEX_BODY& body) {
    BuildViewerFrustumBody(body, state.setup.viewerCamera);
}

// Tangents and depths of light-view points into a perspective record's four focus or caster
// fields.
struct S_TANGENT_SPAN {
    float tanX = 0.0f;
    float tanY = 0.0f;
    float nearZ = kFocusEmptyMin;
    float farZ = kFocusEmptyMax;
    // Tangents are taken as magnitudes, so the span is symmetric about the view axis: (2, -1, 4)
    // gives tanX 0.5 and tanY 0.25. A point at almost zero depth has no usable tangent and is left
    // out of them, but its depth still counts.
    void Add(const S_VECTOR4& p) {
        if (std::fabs(p.z) > kFocusEpsilon) {
            tanX = std::max(tanX, std::fabs(p.x / p.z));
            tanY = std::max(tanY, std::fabs(p.y / p.z));
        }
        nearZ = std::min(nearZ, p.z);
        farZ = std::max(farZ, p.z);
    }
};

// ---- mode 1

bool ComputeFocus1(S_SHADOW_STATE& state) {
    S_SHADOW_FOCUS1& f = state.focus1;
    ResetBounds(f.focusMin, f.focusMax);
    const bool haveBoxes = state.receiverBoxes != nullptr && state.setup.receiverBoxCount > 0;
    // This exit comes before lightView is written, so the state keeps its previous view. With
    // fitToFrustum set the view is still built, even though without boxes no focus can be found.
    if (!haveBoxes && f.fitToFrustum == 0) return false;
    const S_VECTOR4 l = state.setup.LightPosition();
    // The direction becomes the z axis as it stands, so it has to be unit length for the
    // transposed inverse on the next line to hold. Taking the viewer's eye as origin keeps
    // light-space coordinates relative to the camera.
    state.lightView = BuildLightView(l, LightUpVector(l), state.setup.viewerCamera.eye);
    f.lightToWorld = InvertLightView(state.lightView);
    S_CONVEX_BODY frustum;
    ViewerFrustumIfAny(state, frustum);
    bool any = false;
    if (haveBoxes) {
        for (std::int32_t i = 0; i < state.setup.receiverBoxCount; ++i) {
            S_CONVEX_BODY box;
            BuildBoxBody(box, state.receiverBoxes[i]);
            S_VECTOR4 points[kClipPointLimit];
            // The clip runs in world space, where both bodies are built; GrowBounds then takes the
            // surviving points into light space. A box outside the frustum yields no points and
            // leaves the bounds alone.
            const int n = ClipBodies(points, box, frustum);
            GrowBounds(f.focusMin, f.focusMax, points, n, state.lightView);
            if (n > 0) any = true;
        }
    }
    if (any) f.focusValid = 1;
    // If nothing was visible the range is still inverted, and this collapses it to zero size at
    // kFocusEmptyMin. The strict overlap tests in Mode1Bounds then reject ordinary boxes.
    f.focusMax.x = std::max(f.focusMax.x, f.focusMin.x);
    f.focusMax.y = std::max(f.focusMax.y, f.focusMin.y);
    f.focusMax.z = std::max(f.focusMax.z, f.focusMin.z);
    return any;
}

bool Mode1Bounds(S_SHADOW_STATE& state, const S_MATRIX& box, S_VECTOR4& low, S_VECTOR4& high) {
    const S_SHADOW_FOCUS1& f = state.focus1;
    BoxLightBounds(low, high, box, state.lightView, f.lightToWorld);
    // Only boxes starting at or beyond the far end of the receivers are rejected by depth. There
    // is no near limit, because something between the light and the receivers can still shade
    // them.
    if (low.z >= f.focusMax.z) return false;
    // Overlap must be strict. With a focus of [-5, 5] and a box of [5, 8], the larger minimum is 5
    // and the smaller maximum is 5, so a box that merely touches the edge is rejected.
    if (!(std::max(low.x, f.focusMin.x) < std::min(high.x, f.focusMax.x))) return false;
    return std::max(low.y, f.focusMin.y) < std::min(high.y, f.focusMax.y);
}

bool CasterTest1(S_SHADOW_STATE& state, const S_MATRIX& box) {
    S_VECTOR4 low;
    S_VECTOR4 high;
    // A rejected box leaves the caster bounds, casterValid and lastCasterDepth unchanged, so the
    // bounds are the union of accepted casters alone.
    if (!Mode1Bounds(state, box, low, high)) return false;
    S_SHADOW_FOCUS1& f = state.focus1;
    f.casterMin = {std::min(f.casterMin.x, low.x), std::min(f.casterMin.y, low.y), std::min(f.casterMin.z, low.z),
                   std::min(f.casterMin.w, low.w)};
    f.casterMax = {std::max(f.casterMax.x, high.x), std::max(f.casterMax.y, high.y),
                   std::max(f.casterMax.z, high.z), std::max(f.casterMax.w, high.w)};
    state.lastCasterDepth = low.z;
    f.casterValid = 1;
    return true;
}

bool ReceiverTest1(S_SHADOW_STATE& state, const S_MATRIX& box) {
    S_VECTOR4 low;
    S_VECTOR4 high;
    return Mode1Bounds(state, box, low, high);
}

void BuildLightMatrix1(S_SHADOW_STATE& state) {
    S_SHADOW_FOCUS1& f = state.focus1;
    const S_CAMERA& camera = state.setup.viewerCamera;
    // The camera counts as present once it has a view (a cleared block has none).
    bool hasCamera = false;
    for (int i = 0; i < 16 && !hasCamera; ++i) hasCamera = camera.rolledView.m[i / 4][i % 4] != 0.0f;
    float x0, x1, y0, y1, z0, z1;
    if (f.casterValid != 0) {
        // Sideways only the overlap of receivers and casters matters: focus [-10, 10] with casters
        // [-4, 20] gives [-4, 10]. In depth the range starts at the nearest caster, even ahead of
        // the focus, and ends at the nearer of the two far ends.
        x0 = std::max(f.focusMin.x, f.casterMin.x);
        x1 = std::min(f.focusMax.x, f.casterMax.x);
        y0 = std::max(f.focusMin.y, f.casterMin.y);
        y1 = std::min(f.focusMax.y, f.casterMax.y);
        z0 = f.casterMin.z;
        z1 = std::min(f.focusMax.z, f.casterMax.z);
        x1 = std::max(x1, x0);
        y1 = std::max(y1, y0);
        z1 = std::max(z1, z0);
    } else if (f.focusValid != 0) {
        x0 = f.focusMin.x;
        x1 = f.focusMax.x;
        y0 = f.focusMin.y;
        y1 = f.focusMax.y;
        z0 = f.focusMin.z;
        z1 = f.focusMax.z;
    } else if (!hasCamera) {
        state.lightViewProjection = S_MATRIX{};
        state.lightViewProjection.m[3][3] = 1.0f;
        return;
    } else {
        state.lightViewProjection = camera.rolledView;
        state.lightViewProjection.m[3][3] = 2.0f * camera.farClip;
        return;
    }
    float width = x1 - x0;
    float height = y1 - y0;
    float depth = z1 - z0;
    if (f.fitToFrustum != 0 && f.casterValid != 0 && hasCamera) {
        S_CONVEX_BODY frustum;
        ViewerFrustumIfAny(state, frustum);
        S_VECTOR4 low;
        S_VECTOR4 high;
        ResetBounds(low, high);
        GrowBounds(low, high, frustum.corners, 8, state.lightView);
        // The longest of two near-to-far diagonals and the far-face diagonal of the viewer
        // frustum. These lengths depend on the camera's lens values, not on where it stands or
        // looks, so the size derived from them stays steady while the camera moves.
        const float d = std::max({Length(Sub(frustum.corners[5], frustum.corners[2])),
                                  Length(Sub(frustum.corners[3], frustum.corners[4])),
                                  Length(Sub(frustum.corners[5], frustum.corners[3]))});
        width = QuantiseFocusSize(d, x1 - x0);
        height = QuantiseFocusSize(d, y1 - y0);
        // The depth is stretched to the farthest frustum corner as seen from the light. If the
        // whole frustum lies in front of z0 the depth becomes 0, and the size check below skips
        // the projection.
        depth = std::max(high.z, z0) - z0;
    }
    S_MATRIX m = state.lightView;
    // Moves the middle of the box to the origin of light space, since OrthoProjection is symmetric
    // about it. The eye offset in lightView cancels against the eye-relative midpoint here, so the
    // remaining translation is tied to the world and not to the camera.
    m.m[3][0] -= (x0 + x1) * 0.5f;
    m.m[3][1] -= (y0 + y1) * 0.5f;
    // Rounds the translation towards zero to a whole number of map texels, so small camera
    // movements do not shift the shadow by part of a texel. With a width of 100 and a map width of
    // 1000 a texel is 0.1, and 12.34 becomes 12.3.
    if (f.fitToFrustum != 0 && f.mapWidth > 0 && f.mapHeight > 0) {
        m.m[3][0] -= std::fmod(m.m[3][0], width / static_cast<float>(f.mapWidth));
        m.m[3][1] -= std::fmod(m.m[3][1], height / static_cast<float>(f.mapHeight));
    }
    // The last comparison also catches a depth too small to change z0 in float arithmetic: at z0 =
    // 1e8, adding 1 gives 1e8 again. When any check fails the matrix is the view alone, and
    // depthRange and depthParams are not updated.
    if (width * 0.5f > 0.0f && height * 0.5f > 0.0f && z0 + depth > z0) {
        // Zeroed first because OrthoProjection returns without writing when a half size is at or
        // below kFocusEpsilon.
        S_MATRIX projection{};
        OrthoProjection(projection, width * 0.5f, height * 0.5f, z0, z0 + depth);
        state.lightViewProjection = MatrixMultiply(m, projection);
        f.depthRange = depth;
        // Read as two rows applied to (0, 0, t, 1), with t the projected depth, these give -(z0 +
        // depth * t) and 1. Their quotient is the negated light-view depth, the same result the
        // perspective parameters give.
        const float params[8] = {0, 0, -depth, -z0, 0, 0, 0, 1};
        std::copy(std::begin(params), std::end(params), state.depthParams);
    } else {
        state.lightViewProjection = m;
    }
}

// ---- mode 2

bool ComputeFocus2(S_SHADOW_STATE& state) {
    S_SHADOW_FOCUS2& f = state.focus2;
    S_CONVEX_BODY frustum;
    ViewerFrustumIfAny(state, frustum);
    const std::int32_t count = state.receiverBoxes != nullptr ? state.setup.receiverBoxCount : 0;
    S_VECTOR4 centre{0, 0, 0, 0};
    float radius = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        S_CONVEX_BODY box;
        BuildBoxBody(box, state.receiverBoxes[i]);
        S_VECTOR4 points[kClipPointLimit];
        const int n = ClipBodies(points, box, frustum);
        for (int k = 0; k < n; ++k) {
            const S_VECTOR4 d = Sub(points[k], centre);
            // Points already inside the sphere change nothing. Passing this test also means the
            // distance is above zero, so the division by dist below is defined.
            if (Dot(d, d) <= radius * radius) continue;
            const float dist = Length(d);
            // Grows the sphere just enough to hold both itself and the new point. With radius 2
            // and a point 6 away, r is 4 and t is 2/3, so the centre moves 2 towards the point;
            // the point and the old far side are then both 4 away.
            const float r = (radius + dist) * 0.5f;
            const float t = r / dist;
            centre = Add(Scale(points[k], 1.0f - t), Scale(centre, t));
            radius = r;
        }
    }
    const S_VECTOR4 position = Point(state.setup.LightPosition());
    const S_VECTOR4 v = Normalize(Sub(centre, position));
    // The light sits at the origin of this view and looks at the centre of the sphere, so depths
    // are measured from the light.
    state.lightView = BuildLightView(v, LightUpVector(v), position);
    const float range = std::sqrt(state.setup.PointRangeSquared());
    f.lightPositionCopy = {position.x, position.y, position.z, 0};
    f.focusTanX = 0.0f;
    f.focusTanY = 0.0f;
    f.focusNear = kFocusEmptyMin;
    f.focusFar = kFocusEmptyMax;
    // The boxes are clipped a second time because the view depends on the finished sphere, which
    // needs the points of all boxes first.
    for (std::int32_t i = 0; i < count; ++i) {
        S_CONVEX_BODY box;
        BuildBoxBody(box, state.receiverBoxes[i]);
        S_VECTOR4 points[kClipPointLimit];
        const int n = ClipBodies(points, box, frustum);
        // Each box gets its own span, merged only if its nearest visible point is within the
        // light's range. A box with no visible points keeps nearZ at kFocusEmptyMin and fails the
        // same check.
        S_TANGENT_SPAN span;
        for (int k = 0; k < n; ++k) span.Add(TransformPoint4(points[k], state.lightView));
        if (span.nearZ < range) {
            f.focusTanX = std::max(f.focusTanX, span.tanX);
            f.focusTanY = std::max(f.focusTanY, span.tanY);
            f.focusNear = std::min(f.focusNear, span.nearZ);
            f.focusFar = std::max(f.focusFar, span.farZ);
            f.focusValid = 1;
        }
    }
    // Near is raised to minNear and far is cut to the range, because a merged box may reach past
    // either limit.
    f.focusNear = std::max(f.minNear, f.focusNear);
    f.focusFar = std::min(range, f.focusFar);
    return f.focusValid != 0;
}

// Widens the caster fields of a perspective record by the corners of a light-view box.
template <class Record>
void WidenCasters(S_SHADOW_STATE& state, Record& f, const S_VECTOR4 (&corners)[8]) {
    // Starting from focusFar means lastCasterDepth never exceeds the far end of the focus, even if
    // all corners of the caster lie beyond it. The caster bounds themselves are not limited here;
    // BuildPerspectiveMatrix intersects them with the focus later.
    float nearest = f.focusFar;
    for (const S_VECTOR4& c : corners) {
        nearest = std::min(nearest, c.z);
        if (std::fabs(c.z) > kFocusEpsilon) {
            f.casterTanX = std::max(f.casterTanX, std::fabs(c.x / c.z));
            f.casterTanY = std::max(f.casterTanY, std::fabs(c.y / c.z));
        }
        f.casterNear = std::min(f.casterNear, c.z);
        f.casterFar = std::max(f.casterFar, c.z);
    }
    state.lastCasterDepth = nearest;
    f.casterValid = 1;
}

// Tests depth alone, so a box far to the side, or behind the light with negative z, also passes.
// An empty focus has farZ at kFocusEmptyMax, which turns ordinary boxes away.
bool AnyCornerWithin(const S_VECTOR4 (&corners)[8], float farZ) {
    for (const S_VECTOR4& c : corners) {
        if (c.z <= farZ) return true;
    }
    return false;
}

bool CasterTest2(S_SHADOW_STATE& state, const S_MATRIX& box) {
    S_VECTOR4 corners[8];
    BoxCorners(corners, TransformBox(box, state.lightView));
    if (!AnyCornerWithin(corners, state.focus2.focusFar)) return false;
    WidenCasters(state, state.focus2, corners);
    return true;
}

// The same decision as CasterTest2, but without touching the caster bounds, so asking about a
// receiver does not alter the light matrix.
bool ReceiverTest2(S_SHADOW_STATE& state, const S_MATRIX& box) {
    S_VECTOR4 corners[8];
    BoxCorners(corners, TransformBox(box, state.lightView));
    return AnyCornerWithin(corners, state.focus2.focusFar);
}

// ---- mode 3

S_VECTOR4 BoxSphere(const S_MATRIX& b) {
    // The length of the summed half axes is the distance from the centre to corner 7. With
    // perpendicular axes all eight corners are equally far away, so half axes of 1, 2 and 2 give a
    // radius of 3. Skewed axes would break that equality.
    const S_VECTOR4 sum = Add(Add(Row(b, 0), Row(b, 1)), Row(b, 2));
    return {b.m[3][0], b.m[3][1], b.m[3][2], Length(sum)};
}

bool ComputeFocus3(S_SHADOW_STATE& state) {
    S_SHADOW_FOCUS3& f = state.focus3;
    const S_VECTOR4 d = state.setup.SpotDirection();
    const S_VECTOR4 position = Point(state.setup.LightPosition());
    // The frame holds the light's axes as rows and the view below holds them as columns. Both are
    // needed: the view takes boxes into light space, while right and up build the world-space cone
    // body further down.
    const S_MATRIX frame = BuildCameraFrame(d, LightUpVector(d), position);
    const S_VECTOR4 right = Row(frame, 0);
    const S_VECTOR4 up = Row(frame, 1);
    S_MATRIX view{};
    for (int r = 0; r < 3; ++r) {
        const S_VECTOR4 axis = Row(frame, r);
        view.m[0][r] = axis.x;
        view.m[1][r] = axis.y;
        view.m[2][r] = axis.z;
        view.m[3][r] = -Dot(position, axis);
    }
    view.m[3][3] = 1.0f;
    state.lightView = view;
    const float range = std::sqrt(state.setup.SpotRangeSquared());
    const float halfAngle = state.setup.SpotHalfAngle();
    f.coneTan = std::tan(halfAngle);
    S_TANGENT_SPAN span;
    S_VECTOR4 uLow;
    S_VECTOR4 uHigh;
    ResetBounds(uLow, uHigh);
    bool touched = false;
    const std::int32_t count = state.receiverBoxes != nullptr ? state.setup.receiverBoxCount : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const S_MATRIX b = TransformBox(state.receiverBoxes[i], view);
        // A quick rejection in light space against the full cone and range. Only boxes that pass
        // contribute to the span and the union box, so distant receivers do not widen the focus.
        if (!ConeTouchesSphere(BoxSphere(b), f.coneTan, range)) continue;
        S_VECTOR4 corners[8];
        BoxCorners(corners, b);
        for (const S_VECTOR4& c : corners) span.Add(c);
        S_VECTOR4 low;
        S_VECTOR4 high;
        // The bounds come from the untransformed box, because the union is clipped in world space
        // against a cone body that is also built there.
        BoxOwnBounds(low, high, state.receiverBoxes[i]);
        uLow = {std::min(uLow.x, low.x), std::min(uLow.y, low.y), std::min(uLow.z, low.z), 1};
        uHigh = {std::max(uHigh.x, high.x), std::max(uHigh.y, high.y), std::max(uHigh.z, high.z), 1};
        touched = true;
    }
    // This first estimate uses whole boxes, so it is limited to what the light can reach: minNear,
    // the range and the cone's tangent. Near is then capped at far so that the cone body is never
    // inverted.
    float nearZ = std::max(f.minNear, span.nearZ);
    const float farZ = std::min(span.farZ, range);
    const float tanX = std::min(span.tanX, f.coneTan);
    const float tanY = std::min(span.tanY, f.coneTan);
    nearZ = std::min(nearZ, farZ);
    f.focusNear = nearZ;
    f.focusFar = farZ;
    f.focusTanX = tanX;
    f.focusTanY = tanY;
    // Without a touched receiver the tangents are 0 and the focus stays empty whatever the clip.
    S_TANGENT_SPAN clipped;
    if (touched) {
        // The second, tighter estimate clips one world-aligned box around all touched receivers
        // against a pyramid with the first estimate's tangents and depths, and measures the points
        // that remain.
        S_CONVEX_BODY aabb;
        BuildAabbBody(aabb, uLow, uHigh);
        S_CONVEX_BODY cone;
        BuildFrustumBody(cone, position, d, up, right, nearZ, farZ, tanX, tanY);
        S_VECTOR4 points[kClipPointLimit];
        const int n = ClipBodies(points, aabb, cone);
        for (int k = 0; k < n; ++k) clipped.Add(TransformPoint4(points[k], view));
    }
    // The clipped span can only shrink the first estimate. If it is empty, its zero tangents and
    // inverted depths carry through, and the check below marks the focus as invalid.
    f.focusTanX = std::min(clipped.tanX, f.focusTanX);
    f.focusTanY = std::min(clipped.tanY, f.focusTanY);
    f.focusNear = std::max(clipped.nearZ, f.focusNear);
    f.focusFar = std::min(clipped.farZ, f.focusFar);
    f.focusValid = f.focusNear < f.focusFar && f.focusTanX > 0.0f && f.focusTanY > 0.0f ? 1 : 0;
    // Narrows the cone that CasterTest3 and ReceiverTest3 use afterwards. For a half-angle of 45
    // degrees and focusTanY of 0.2, twice the arctangent is about 22.6 degrees, so coneTan drops
    // from 1 to about 0.417. An empty focus gives 0.
    f.coneTan = std::tan(std::min(halfAngle, 2.0f * std::atan(f.focusTanY)));
    // The result is false whatever was found. Whether a focus exists is recorded in focusValid,
    // which GetCasterTest reads.
    return false;
}

bool CasterTest3(S_SHADOW_STATE& state, const S_MATRIX& box) {
    const S_MATRIX b = TransformBox(box, state.lightView);
    if (!ConeTouchesSphere(BoxSphere(b), state.focus3.coneTan, state.focus3.focusFar)) return false;
    S_VECTOR4 corners[8];
    BoxCorners(corners, b);
    WidenCasters(state, state.focus3, corners);
    return true;
}

bool ReceiverTest3(S_SHADOW_STATE& state, const S_MATRIX& box) {
    const S_MATRIX b = TransformBox(box, state.lightView);
    return ConeTouchesSphere(BoxSphere(b), state.focus3.coneTan, state.focus3.focusFar);
}

template <class Record>
void BuildPerspectiveMatrix(S_SHADOW_STATE& state, Record& f, float nearZ) {
    // Without an accepted caster there is nothing to project. The matrix is cleared apart from its
    // last element, and depthRange and depthParams keep their earlier values.
    if (f.casterValid == 0) {
        state.lightViewProjection = S_MATRIX{};
        state.lightViewProjection.m[3][3] = 1.0f;
        return;
    }
    f.casterNear = nearZ;
    // Tangents and far depth take the smaller of focus and casters, so map area is not spent where
    // either one is absent.
    const float tanX = std::min(f.focusTanX, f.casterTanX);
    const float tanY = std::min(f.focusTanY, f.casterTanY);
    const float farZ = std::min(f.focusFar, f.casterFar);
    S_MATRIX projection{};
    PerspectiveFromTangents(projection, tanX, tanY, nearZ, farZ);
    state.lightViewProjection = MatrixMultiply(state.lightView, projection);
    f.depthRange = farZ - nearZ;
    // Read as two rows applied to (0, 0, t, 1), these give -1 and 1 / z, because 1 / z is linear
    // in projected depth. For near 1 and far 10 the second row is 1 - 0.9t, so t = 1 gives 0.1 and
    // the quotient is -10, the negated far depth.
    const float params[8] = {0, 0, 0, -1, 0, 0, (nearZ - farZ) / (nearZ * farZ), 1.0f / nearZ};
    std::copy(std::begin(params), std::end(params), state.depthParams);
}

}  // namespace

// ---- slots

bool ResetFocus(S_SHADOW_STATE& state) {
    // Settings such as fitToFrustum, the map size and minNear are kept. Only the record of the
    // current light kind is reset; the other two keep their contents.
    switch (state.setup.lightKind) {
        case kShadowLightDirectional: {
            S_SHADOW_FOCUS1& f = state.focus1;
            ResetBounds(f.focusMin, f.focusMax);
            ResetBounds(f.casterMin, f.casterMax);
            f.focusValid = 0;
            f.casterValid = 0;
            return true;
        }
        case kShadowLightPoint:
            ResetPerspective(state.focus2);
            state.focus2.focusValid = 0;
            state.focus2.casterValid = 0;
            state.focus2.lightPositionCopy = {0, 0, 0, 0};
            return true;
        case kShadowLightSpot:
            ResetPerspective(state.focus3);
            state.focus3.focusValid = 0;
            state.focus3.casterValid = 0;
            return true;
        default:
            return false;
    }
}

bool ComputeFocus(S_SHADOW_STATE& state) {
    bool result = false;
    switch (state.setup.lightKind) {
        case kShadowLightDirectional: result = ComputeFocus1(state); break;
        case kShadowLightPoint: result = ComputeFocus2(state); break;
        case kShadowLightSpot: result = ComputeFocus3(state); break;
        default: return false;
    }
    // The pointer is used for one call and then dropped, so receiver boxes must be supplied again
    // before the next ComputeFocus. An unknown light kind returns earlier and leaves the pointer
    // set.
    state.receiverBoxes = nullptr;
    return result;
}

ShadowBoxTest GetCasterTest(const S_SHADOW_STATE& state, std::int32_t kind) {
    switch (kind) {
        case kShadowLightDirectional: return state.focus1.focusValid != 0 ? &CasterTest1 : nullptr;
        case kShadowLightPoint: return state.focus2.focusValid != 0 ? &CasterTest2 : nullptr;
        case kShadowLightSpot: return state.focus3.focusValid != 0 ? &CasterTest3 : nullptr;
        default: return nullptr;
    }
}

// Unlike GetCasterTest this does not look at focusValid. The returned test reads lightView and the
// focus bounds, so it is meaningful only after ComputeFocus has run for the same kind.
ShadowBoxTest GetReceiverTest(std::int32_t kind) {
    switch (kind) {
        case kShadowLightDirectional: return &ReceiverTest1;
        case kShadowLightPoint: return &ReceiverTest2;
        case kShadowLightSpot: return &ReceiverTest3;
        default: return nullptr;
    }
}

void BuildLightMatrix(S_SHADOW_STATE& state) {
    switch (state.setup.lightKind) {
        case kShadowLightDirectional:
            BuildLightMatrix1(state);
            state.drawMask = static_cast<std::uint32_t>(state.focus1.casterValid);
            return;
        case kShadowLightPoint:
            BuildPerspectiveMatrix(state, state.focus2, std::max(state.focus2.minNear, state.focus2.focusNear));
            state.drawMask = static_cast<std::uint32_t>(state.focus2.casterValid);
            return;
        case kShadowLightSpot:
            // Caster corners behind the light can make casterNear negative. Raising it to minNear
            // keeps the near distance positive, as the division by nearZ in the depth parameters
            // requires.
            BuildPerspectiveMatrix(state, state.focus3, std::max(state.focus3.minNear, state.focus3.casterNear));
            state.drawMask = static_cast<std::uint32_t>(state.focus3.casterValid);
            return;
        default:
            return;
    }
}

// ---- geometry

S_VECTOR4 LightUpVector(const S_VECTOR4& direction) {
    // For a unit direction the lower limit means within about 2.8 degrees of vertical. There the
    // cross product with (0, 1, 0) would be close to zero and leave no reliable x axis, so the up
    // vector switches to z.
    const float y = std::fabs(direction.y);
    return y >= 0.9988079f && y <= 1.0011921f ? S_VECTOR4{0, 0, 1, 0} : S_VECTOR4{0, 1, 0, 0};
}

// Halving from a fixed diameter makes the size change in steps of two instead of following every
// small change in extent. A diameter of 100 and an extent of 10 go through 50 and 25 to 12.5. A
// zero extent halves down to 0, where the second condition ends the loop.
float QuantiseFocusSize(float diameter, float extent) {
    float size = diameter;
    while (size > 2.0f * extent && size > 0.0f) size *= 0.5f;
    return size;
}

S_MATRIX BuildLightView(const S_VECTOR4& direction, const S_VECTOR4& up, const S_VECTOR4& origin) {
    const S_VECTOR4 x = Normalize(Cross(up, direction));
    const S_VECTOR4 y = Normalize(Cross(direction, x));
    const S_VECTOR4 axes[3] = {x, y, {direction.x, direction.y, direction.z, 0}};
    S_MATRIX out{};
    // With the axes stored as columns, multiplying a point by the matrix gives its distance from
    // origin along each axis. The direction is not normalised here, so its length would scale z.
    for (int c = 0; c < 3; ++c) {
        out.m[0][c] = axes[c].x;
        out.m[1][c] = axes[c].y;
        out.m[2][c] = axes[c].z;
        out.m[3][c] = -Dot(origin, axes[c]);
    }
    out.m[3][3] = 1.0f;
    return out;
}

S_MATRIX BuildCameraFrame(const S_VECTOR4& forward, const S_VECTOR4& up, const S_VECTOR4& eye) {
    const S_VECTOR4 right = Normalize(Cross(up, forward));
    const S_VECTOR4 upPrime = Normalize(Cross(forward, right));
    S_MATRIX out{};
    const S_VECTOR4 rows[4] = {right, upPrime, forward, eye};
    // Rows here are what BuildLightView stores as columns, so this matrix goes from the frame to
    // the world. The last element is the w of eye, so callers wanting an affine matrix pass a
    // point with w 1.
    for (int r = 0; r < 4; ++r) {
        out.m[r][0] = rows[r].x;
        out.m[r][1] = rows[r].y;
        out.m[r][2] = rows[r].z;
        out.m[r][3] = rows[r].w;
    }
    return out;
}

void BuildFrustumBody(S_CONVEX_BODY& body, const S_VECTOR4& eye, const S_VECTOR4& forward, const S_VECTOR4& up,
                      const S_VECTOR4& right, float nearDistance, float farDistance, float tanX, float tanY) {
    // Bit 0 selects the far face, bit 1 the upper side and bit 2 the right side, matching kEdges.
    // Corner 5 is therefore far, lower right.
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 1) != 0 ? farDistance : nearDistance;
        const float sy = (i & 2) != 0 ? 1.0f : -1.0f;
        const float sx = (i & 4) != 0 ? 1.0f : -1.0f;
        body.corners[i] = Point(
            Add(Add(Add(eye, Scale(forward, d)), Scale(up, sy * d * tanY)), Scale(right, sx * d * tanX)));
    }
    // The four side planes pass through the eye. At distance d ahead and x to the right, the first
    // evaluates in proportion to d * tanX + x, so it is positive for x > -d * tanX and bounds the
    // left side.
    body.planes[0] = PlaneThrough(Normalize(Add(Scale(forward, tanX), right)), eye);
    body.planes[1] = PlaneThrough(Normalize(Sub(Scale(forward, tanX), right)), eye);
    body.planes[2] = PlaneThrough(Normalize(Add(Scale(forward, tanY), up)), eye);
    body.planes[3] = PlaneThrough(Normalize(Sub(Scale(forward, tanY), up)), eye);
    body.planes[4] = PlaneThrough(forward, body.corners[0]);
    body.planes[5] = PlaneThrough(Scale(forward, -1.0f), body.corners[7]);
    // The masks enable everything: 6 plane bits, 12 edge bits and 8 corner bits.
    body.planeMask = 63;
    body.edgeMask = 4095;
    body.cornerMask = 255;
}

void BuildViewerFrustumBody(S_CONVEX_BODY& body, const S_CAMERA& camera) {
    const S_VECTOR4 forward = Normalize(Sub(camera.target, camera.eye));
    const S_MATRIX frame = BuildCameraFrame(forward, camera.up, camera.eye);
    const float tanY = std::tan(camera.fieldOfView * 0.5f);
    // Supplies the corners and masks; the planes it computes are replaced by the loop below.
    // fieldOfView is the full vertical angle, hence the halving above, and aspect turns its
    // tangent into the horizontal one.
    BuildFrustumBody(body, camera.eye, forward, Row(frame, 1), Row(frame, 0), camera.nearClip, camera.farClip,
                     camera.aspect * tanY, tanY);
    // The planes are the device layer's outward frustum planes, in the same order (left, right,
    // bottom, top, near, far), turned inward; the camera's roll is in them.
    S_FRUSTUM frustum;
    ExtractFrustumPlanes(frustum, camera.viewProjection, (camera.flags & kCameraReversedDepth) != 0,
                         kFrustumDepthZeroToOne);
    for (int i = 0; i < 6; ++i) {
        const S_PLANE& p = frustum.planes[i];
        body.planes[i] = {-p.a, -p.b, -p.c, -p.d};
    }
}

void BuildBoxBody(S_CONVEX_BODY& body, const S_MATRIX& box) {
    BoxCorners(body.corners, box);
    for (int i = 0; i < 3; ++i) {
        const S_VECTOR4 n = Normalize(Row(box, i));
        // Corner 0 is the low end of all three axes and corner 7 the high end, so each can anchor
        // three planes. Normals along the half axes match the faces only when the axes are
        // perpendicular.
        body.planes[2 * i] = PlaneThrough(n, body.corners[0]);
        body.planes[2 * i + 1] = PlaneThrough(Scale(n, -1.0f), body.corners[7]);
    }
    body.planeMask = 63;
    body.edgeMask = 4095;
    body.cornerMask = 255;
}

void BuildAabbBody(S_CONVEX_BODY& body, const S_VECTOR4& low, const S_VECTOR4& high) {
    for (int i = 0; i < 8; ++i) {
        body.corners[i] = {(i & 4) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                           (i & 1) != 0 ? high.z : low.z, 1};
    }
    // Each constant makes the face itself evaluate to zero. With low.x = 2 the first plane gives x
    // - 2, so x = 3 scores 1 and is inside.
    body.planes[0] = {1, 0, 0, -low.x};
    body.planes[1] = {-1, 0, 0, high.x};
    body.planes[2] = {0, 1, 0, -low.y};
    body.planes[3] = {0, -1, 0, high.y};
    body.planes[4] = {0, 0, 1, -low.z};
    body.planes[5] = {0, 0, -1, high.z};
    body.planeMask = 63;
    body.edgeMask = 4095;
    body.cornerMask = 255;
}

namespace {

// Writes straight into the caller's array through the reference. Points beyond kClipPointLimit are
// dropped silently, so the count stays within the array.
struct S_CLIP_OUTPUT {
    S_VECTOR4 (&points)[kClipPointLimit];
    int count = 0;
    bool Full() const { return count >= kClipPointLimit; }
    void Add(const S_VECTOR4& p) {
        if (!Full()) points[count++] = p;
    }
};

// Corner codes of one body's corners against the other's planes.
void CornerCodes(std::uint32_t (&codes)[8], float (&sides)[8][6], const S_CONVEX_BODY& body,
                 const S_CONVEX_BODY& other) {
    for (int i = 0; i < 8; ++i) {
        codes[i] = 0;
        for (int j = 0; j < 6; ++j) {
            sides[i][j] = PlaneSide(other.planes[j], body.corners[i]);
            // A set bit means inside or on the plane. Disabled planes set the bit too, so a code
            // of 63 means the corner is inside all enabled planes. The signed distances are kept
            // for CutEdge to interpolate with.
            if (sides[i][j] >= 0.0f || (other.planeMask >> j & 1) == 0) codes[i] |= 1u << j;
        }
    }
}

// Cuts an edge of `body` at plane j of `other`; the cut point counts when it is inside every other
// enabled plane of `other`.
void CutEdge(S_CLIP_OUTPUT& out, const S_CONVEX_BODY& body, const std::uint32_t (&codes)[8],
             const float (&sides)[8][6], const S_CONVEX_BODY& other, int edge, int j) {
    if ((body.edgeMask >> edge & 1) == 0 || (other.planeMask >> j & 1) == 0) return;
    const int c0 = kEdges[edge][0];
    const int c1 = kEdges[edge][1];
    // Equal bits mean both ends are on the same side and the edge does not cross. Differing bits
    // mean one distance is negative and the other is not, so s0 - s1 below cannot be zero.
    if (((codes[c0] ^ codes[c1]) >> j & 1) == 0) return;
    const float s0 = sides[c0][j];
    const float s1 = sides[c1][j];
    // Distances 3 and -1 give t = 0.75, three quarters of the way to the second corner. An edge
    // starting exactly on the plane has t = 0 and is skipped, while one ending on it has t = 1 and
    // repeats that corner, which does not change the bounds built from the points.
    const float t = s0 / (s0 - s1);
    if (!(t > 0.0f && t <= 1.0f)) return;
    const S_VECTOR4& a = body.corners[c0];
    const S_VECTOR4& b = body.corners[c1];
    const S_VECTOR4 p{a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t, 1};
    for (int k = 0; k < 6; ++k) {
        // Plane j is left out because rounding can put the cut point slightly on its negative
        // side.
        if (k == j || (other.planeMask >> k & 1) == 0) continue;
        if (PlaneSide(other.planes[k], p) < 0.0f) return;
    }
    out.Add(p);
}

}  // namespace

int ClipBodies(S_VECTOR4 (&points)[kClipPointLimit], const S_CONVEX_BODY& a, const S_CONVEX_BODY& b) {
    std::uint32_t codesA[8];
    std::uint32_t codesB[8];
    float sidesA[8][6];
    float sidesB[8][6];
    CornerCodes(codesA, sidesA, a, b);
    CornerCodes(codesB, sidesB, b, a);
    S_CLIP_OUTPUT out{points};
    bool allAInside = true;
    bool allBInside = true;
    for (int i = 0; i < 8; ++i) {
        if ((a.cornerMask >> i & 1) != 0) {
            // Corners of one body inside the other are vertices of the intersection; the rest come
            // from edges crossing faces. Cubes [-1, 1] and [0, 2] on each axis share [0, 1]: one
            // corner from each cube and six edge cuts make its eight corners.
            if (codesA[i] == 63) out.Add(a.corners[i]);
            else allAInside = false;
        }
        if ((b.cornerMask >> i & 1) != 0) {
            if (codesB[i] == 63) out.Add(b.corners[i]);
            else allBInside = false;
        }
    }
    // If one body lies wholly inside the other, the intersection is that body and its corners are
    // already in the list, so the edge work can be skipped.
    if (allAInside || allBInside) return out.count;
    for (int e = 0; e < 12 && !out.Full(); ++e) {
        for (int j = 0; j < 6 && !out.Full(); ++j) {
            CutEdge(out, a, codesA, sidesA, b, e, j);
            CutEdge(out, b, codesB, sidesB, a, e, j);
        }
    }
    return out.count;
}

// Only widens the given bounds, so the caller resets them first and can collect several bodies in
// turn. With a count of zero, x, y and z stay as they were.
void GrowBounds(S_VECTOR4& low, S_VECTOR4& high, const S_VECTOR4* points, int count, const S_MATRIX& matrix) {
    for (int i = 0; i < count; ++i) {
        const S_VECTOR4 p = TransformPoint4(points[i], matrix);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z), 1};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z), 1};
    }
    low.w = 1.0f;
    high.w = 1.0f;
}

void BoxLightBounds(S_VECTOR4& low, S_VECTOR4& high, const S_MATRIX& box, const S_MATRIX& lightView,
                    const S_MATRIX& lightToWorld) {
    const S_VECTOR4 c = TransformPoint4(Row(box, 3), lightView);
    float extent[3] = {};
    // Each half axis reaches its absolute projection along a light axis, and the sum of the three
    // is the box's half size there. Unit half axes along x and y seen along (0.707, 0.707, 0) give
    // about 1.414. The rows of lightToWorld are the light axes in world space, so eight corner
    // transforms are avoided.
    for (int k = 0; k < 3; ++k) {
        const S_VECTOR4 axis = Row(lightToWorld, k);
        for (int i = 0; i < 3; ++i) extent[k] += std::fabs(Dot(Row(box, i), axis));
    }
    low = {c.x - extent[0], c.y - extent[1], c.z - extent[2], 1};
    high = {c.x + extent[0], c.y + extent[1], c.z + extent[2], 1};
}

void BoxOwnBounds(S_VECTOR4& low, S_VECTOR4& high, const S_MATRIX& box) {
    float extent[3] = {};
    // The same sum as in BoxLightBounds, but against the axes of the box's own space, where the
    // projection is just one component.
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) extent[k] += std::fabs(box.m[i][k]);
    }
    low = {box.m[3][0] - extent[0], box.m[3][1] - extent[1], box.m[3][2] - extent[2], 1};
    high = {box.m[3][0] + extent[0], box.m[3][1] + extent[1], box.m[3][2] + extent[2], 1};
}

// The sphere is given in light view with its radius in w; the cone has its apex at the origin and
// opens along +z.
bool ConeTouchesSphere(const S_VECTOR4& sphere, float coneTan, float range) {
    const float d2 = sphere.x * sphere.x + sphere.y * sphere.y;
    const float z = sphere.z;
    const float r = sphere.w;
    // The apex is inside the sphere. Checked first, this also accepts spheres centred behind the
    // light that reach it; others with negative z fall through to false.
    if (r * r >= z * z + d2) return true;
    if (z >= 0.0f && z <= range) {
        // The cone's radius at the sphere's depth plus the sphere's own radius, compared squared
        // to avoid a root. With coneTan 0.5, z = 4 and r = 1 the reach is 3, so d2 may be up to 9.
        const float reach = z * coneTan + r;
        return d2 <= reach * reach;
    }
    if (z >= range && z <= range + r) {
        // Past the end of the cone its radius stops growing, so the reach is taken at range. A
        // sphere centred more than its own radius beyond the end is rejected.
        const float reach = range * coneTan + r;
        return d2 <= reach * reach;
    }
    return false;
}

void OrthoProjection(S_MATRIX& out, float halfWidth, float halfHeight, float nearDistance, float farDistance) {
    // For a half size this small out is left exactly as the caller passed it, so it needs a
    // defined value beforehand.
    if (std::fabs(halfWidth) <= kFocusEpsilon || std::fabs(halfHeight) <= kFocusEpsilon) return;
    float depth = farDistance - nearDistance;
    if (std::fabs(depth) <= kFocusEpsilon) depth = 0.01f;
    out = S_MATRIX{};
    // The negative scale mirrors x, as PerspectiveFromTangents does too, so both projections share
    // one handedness. Depth maps near to 0 and far to 1: with near 2 and far 10, z = 6 gives 6/8 -
    // 2/8 = 0.5.
    out.m[0][0] = -1.0f / halfWidth;
    out.m[1][1] = 1.0f / halfHeight;
    out.m[2][2] = 1.0f / depth;
    out.m[3][2] = -nearDistance / depth;
    out.m[3][3] = 1.0f;
}

void PerspectiveFromTangents(S_MATRIX& out, float tanX, float tanY, float nearDistance, float farDistance) {
    const float a = std::fabs(tanY) <= kFocusEpsilon ? 1.0f : tanX / tanY;
    out = S_MATRIX{};
    out.m[0][0] = -1.0f / (a * tanY);
    out.m[1][1] = 1.0f / tanY;
    // The 1 in row 2 copies view z into w, and the divide by w turns depth into 0 at near and 1 at
    // far. For near 1 and far 10 the result is (10/9 * z - 10/9) / z, which is 0 at z = 1 and 1 at
    // z = 10. The two distances must differ.
    out.m[2][2] = farDistance / (farDistance - nearDistance);
    out.m[2][3] = 1.0f;
    out.m[3][2] = farDistance * nearDistance / (nearDistance - farDistance);
}

}  // namespace vhgl
