// The view frustum of a view-projection matrix: six outward planes, their normals' sign patterns
// for quick box tests, the eight corners and the box around them.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

// Plane slots of S_FRUSTUM. Slots 4 and 5 hold the near and far planes, in an order chosen by the
// swap flag of ExtractFrustumPlanes.
inline constexpr int kFrustumLeft = 0;
inline constexpr int kFrustumRight = 1;
inline constexpr int kFrustumBottom = 2;
inline constexpr int kFrustumTop = 3;
inline constexpr int kFrustumPlaneCount = 6;

// Depth flag: clip-space depth runs from 0 to 1 (when clear, from -1 to 1).
inline constexpr std::uint32_t kFrustumDepthZeroToOne = 0x2;

// Which components of a plane's normal are negative (1) or not (0); the fourth byte is spare.
struct S_PLANE_SIGNS {
    std::uint8_t negativeA;
    std::uint8_t negativeB;
    std::uint8_t negativeC;
    std::uint8_t spare;
};

// Every plane has a unit normal (a, b, c) pointing out of the frustum: a point p is outside a
// plane when a px + b py + c pz + d > 0.
struct S_FRUSTUM {
    S_PLANE planes[kFrustumPlaneCount];
    S_PLANE_SIGNS signs[kFrustumPlaneCount];
};

static_assert(sizeof(S_PLANE_SIGNS) == 4);
static_assert(sizeof(S_FRUSTUM) == 120);

// The eight corners, w = 1. Corner i is where the three planes of slots
//   (4,0,3) (4,1,3) (5,1,3) (5,0,3) (4,0,2) (4,1,2) (5,1,2) (5,0,2)
// meet: slot 4 left top, right top, then slot 5 right top, left top, then the same at the bottom.
struct S_FRUSTUM_CORNERS {
    S_VECTOR4 point[8];
};

// ExtractFrustumPlanes, then UpdateFrustumSignMasks.
void BuildFrustum(S_FRUSTUM& out, const S_MATRIX& viewProjection, bool swapNearFar, std::uint32_t depthFlags);

// The six planes of the clip volume of `viewProjection`, each divided by the length of its normal.
// Without `swapNearFar` the near plane goes to slot 4 and the far plane to slot 5; with it they
// trade slots (a reversed depth range puts the camera's near side in slot 4 that way). The sign
// records are not touched.
void ExtractFrustumPlanes(S_FRUSTUM& out, const S_MATRIX& viewProjection, bool swapNearFar,
                          std::uint32_t depthFlags);

// Records which normal components of each of the six planes are negative; clears the spare byte.
void UpdateFrustumSignMasks(S_FRUSTUM& frustum);

// The eight corners in the order of S_FRUSTUM_CORNERS. False, with `out` unchanged, when some
// three of those planes do not meet in a single point.
[[nodiscard]] bool GetFrustumCorners(const S_FRUSTUM& frustum, S_FRUSTUM_CORNERS& out);

// The axis-aligned box around the corners (w = 0 in both points), widened on any flat axis as
// WidenFlatBox does; the corners are copied to `corners` when it is given. False, with nothing
// written, when the corners cannot be found.
[[nodiscard]] bool GetFrustumBounds(const S_FRUSTUM& frustum, S_BOX& box, S_FRUSTUM_CORNERS* corners = nullptr);

}  // namespace vhgl
