// The view volume of a view-projection matrix as six planes facing inward, for the culling of the
// unit figures and the battle: a point is inside when it lies on the positive side of all six.
//
// The graphics library builds its own frustum (engine/system/frustum.h) with planes facing
// outward, bottom before top and a choice of depth range; the game's culling reads these.
#pragma once

#include <array>

#include "engine/system/math_types.h"

// Plane order of ExtractFrustumPlanes.
enum EFrustumPlane : int {
    kLeftFrustumPlane = 0,
    kRightFrustumPlane = 1,
    kTopFrustumPlane = 2,
    kBottomFrustumPlane = 3,
    kNearFrustumPlane = 4,
    kFarFrustumPlane = 5,
};

using FrustumPlanes = std::array<vhgl::S_PLANE, 6>;

// From a view-projection matrix (row vectors, p x M), with column j = (m[0][j] .. m[3][j]):
// left = col4 + col1, right = col4 - col1, top = col4 - col2, bottom = col4 + col2,
// near = col4 + col3, far = col4 - col3, each divided by the length of its normal (a, b, c); a
// plane whose normal has no length is kept as it stands. The clip volume is -w <= x, y, z <= w.
[[nodiscard]] FrustumPlanes ExtractFrustumPlanes(const vhgl::S_MATRIX& viewProjection);
