#include "app/frustum_planes.h"

#include <cmath>

namespace {

// Column j of m as a plane: a clip-space coordinate of p x m is dot((p, 1), column).
vhgl::S_PLANE Column(const vhgl::S_MATRIX& m, int j) { return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; }

// w + sign x coordinate: positive where the coordinate lies inside its bound of w.
vhgl::S_PLANE Bound(const vhgl::S_PLANE& w, const vhgl::S_PLANE& c, float sign) {
    return {w.a + sign * c.a, w.b + sign * c.b, w.c + sign * c.c, w.d + sign * c.d};
}

vhgl::S_PLANE Normalized(const vhgl::S_PLANE& p) {
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f) return p;
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

}  // namespace

FrustumPlanes ExtractFrustumPlanes(const vhgl::S_MATRIX& viewProjection) {
    const vhgl::S_PLANE x = Column(viewProjection, 0);
    const vhgl::S_PLANE y = Column(viewProjection, 1);
    const vhgl::S_PLANE z = Column(viewProjection, 2);
    const vhgl::S_PLANE w = Column(viewProjection, 3);
    FrustumPlanes planes{};
    planes[kLeftFrustumPlane] = Bound(w, x, 1.0f);
    planes[kRightFrustumPlane] = Bound(w, x, -1.0f);
    planes[kTopFrustumPlane] = Bound(w, y, -1.0f);
    planes[kBottomFrustumPlane] = Bound(w, y, 1.0f);
    planes[kNearFrustumPlane] = Bound(w, z, 1.0f);
    planes[kFarFrustumPlane] = Bound(w, z, -1.0f);
    for (vhgl::S_PLANE& plane : planes) plane = Normalized(plane);
    return planes;
}
