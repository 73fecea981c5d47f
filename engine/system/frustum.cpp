#include "engine/system/frustum.h"

#include <cmath>

#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

// Column j of m as a plane: a clip-space coordinate of p x m is dot((p, 1), column).
S_PLANE Column(const S_MATRIX& m, int j) { return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; }

S_PLANE Sum(const S_PLANE& p, const S_PLANE& q) { return {p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d}; }

S_PLANE Difference(const S_PLANE& p, const S_PLANE& q) { return {p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d}; }

S_PLANE Negated(const S_PLANE& p) { return {-p.a, -p.b, -p.c, -p.d}; }

// A plane with a zero normal cannot be scaled and is kept as it is.
S_PLANE Normalized(const S_PLANE& p) {
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f) return p;
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

// The point where three planes meet: the row (-dA, -dB, -dC, 1) times the inverse of the matrix
// whose first three columns are the normals.
bool Intersect(const S_PLANE& pa, const S_PLANE& pb, const S_PLANE& pc, S_VECTOR4& out) {
    S_MATRIX normals{};
    normals.m[0][0] = pa.a;
    normals.m[1][0] = pa.b;
    normals.m[2][0] = pa.c;
    normals.m[0][1] = pb.a;
    normals.m[1][1] = pb.b;
    normals.m[2][1] = pb.c;
    normals.m[0][2] = pc.a;
    normals.m[1][2] = pc.b;
    normals.m[2][2] = pc.c;
    normals.m[3][3] = 1.0f;
    S_MATRIX inverse;
    if (!MatrixInverse(inverse, normals)) return false;
    out = Vec4Transform({-pa.d, -pb.d, -pc.d, 1.0f}, inverse);
    out.w = 1.0f;
    return true;
}

// Plane slots of the corners, in corner order.
constexpr int kCornerPlanes[8][3] = {
    {4, 0, 3}, {4, 1, 3}, {5, 1, 3}, {5, 0, 3}, {4, 0, 2}, {4, 1, 2}, {5, 1, 2}, {5, 0, 2},
};

}  // namespace

void BuildFrustum(S_FRUSTUM& out, const S_MATRIX& viewProjection, bool swapNearFar, std::uint32_t depthFlags) {
    ExtractFrustumPlanes(out, viewProjection, swapNearFar, depthFlags);
    UpdateFrustumSignMasks(out);
}

void ExtractFrustumPlanes(S_FRUSTUM& out, const S_MATRIX& viewProjection, bool swapNearFar,
                          std::uint32_t depthFlags) {
    // A point is inside when -w <= x <= w, -w <= y <= w and (0 or -w) <= z <= w in clip space; each
    // plane below is positive exactly where its inequality fails.
    const S_PLANE cx = Column(viewProjection, 0);
    const S_PLANE cy = Column(viewProjection, 1);
    const S_PLANE cz = Column(viewProjection, 2);
    const S_PLANE cw = Column(viewProjection, 3);

    const S_PLANE farPlane = Difference(cz, cw);
    const S_PLANE nearPlane = (depthFlags & kFrustumDepthZeroToOne) != 0 ? Negated(cz) : Negated(Sum(cw, cz));

    out.planes[kFrustumLeft] = Negated(Sum(cw, cx));
    out.planes[kFrustumRight] = Difference(cx, cw);
    out.planes[kFrustumBottom] = Negated(Sum(cw, cy));
    out.planes[kFrustumTop] = Difference(cy, cw);
    out.planes[4] = swapNearFar ? farPlane : nearPlane;
    out.planes[5] = swapNearFar ? nearPlane : farPlane;
    for (S_PLANE& plane : out.planes) plane = Normalized(plane);
}

void UpdateFrustumSignMasks(S_FRUSTUM& frustum) {
    for (int i = 0; i < kFrustumPlaneCount; ++i) {
        const S_PLANE& p = frustum.planes[i];
        frustum.signs[i] = {static_cast<std::uint8_t>(p.a < 0.0f), static_cast<std::uint8_t>(p.b < 0.0f),
                            static_cast<std::uint8_t>(p.c < 0.0f), 0};
    }
}

bool GetFrustumCorners(const S_FRUSTUM& frustum, S_FRUSTUM_CORNERS& out) {
    S_FRUSTUM_CORNERS corners;
    for (int i = 0; i < 8; ++i) {
        const int* slots = kCornerPlanes[i];
        if (!Intersect(frustum.planes[slots[0]], frustum.planes[slots[1]], frustum.planes[slots[2]],
                       corners.point[i])) {
            return false;
        }
    }
    out = corners;
    return true;
}

bool GetFrustumBounds(const S_FRUSTUM& frustum, S_BOX& box, S_FRUSTUM_CORNERS* corners) {
    S_FRUSTUM_CORNERS found;
    if (!GetFrustumCorners(frustum, found)) return false;

    S_BOX bounds{{found.point[0].x, found.point[0].y, found.point[0].z, 0.0f},
                 {found.point[0].x, found.point[0].y, found.point[0].z, 0.0f}};
    for (const S_VECTOR4& p : found.point) {
        bounds.high.x = std::fmax(bounds.high.x, p.x);
        bounds.high.y = std::fmax(bounds.high.y, p.y);
        bounds.high.z = std::fmax(bounds.high.z, p.z);
        bounds.low.x = std::fmin(bounds.low.x, p.x);
        bounds.low.y = std::fmin(bounds.low.y, p.y);
        bounds.low.z = std::fmin(bounds.low.z, p.z);
    }
    WidenFlatBox(bounds);
    box = bounds;
    if (corners != nullptr) *corners = found;
    return true;
}

}  // namespace vhgl
