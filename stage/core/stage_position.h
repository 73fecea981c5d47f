// Positions on the map stage and what the rest of the stage and the screens ask of them: map points to world
// points on the ground, screen points to rays, a box against the view, the terrain along a ray,
// the length of a polyline, the heading the season gives, and textures loaded from memory or
// from the data archive at the player's picture quality.
//
// The map grid's unit is 1/512 of a terrain cell (0.48828125 world units); a terrain cell is 250
// units. World points are (x, y, z, w) with y up.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {
class CCamera;
class CDX9TexContext;
}  // namespace vhgl

// A point of the map grid (roads, nodes, places).
struct SGridPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// A terrain cell by its indices.
struct SCellPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// A pixel of the screen.
struct SScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline constexpr float kGridUnit = 0.48828125f;
inline constexpr float kTerrainCellSize = 250.0f;
// The land map's extent, where a picking ray may walk.
inline constexpr float kMapExtentX = 360000.0f;
inline constexpr float kMapExtentZ = 280000.0f;

// out = (x, y, z, 1) in world units, y the higher of the ground and the coarse water there.
void GridToWorldPosition(vhgl::S_VECTOR4* out, const SGridPoint& point);
// out = the cell's first corner on the ground: (cx x 250, height there, cz x 250, 1).
void CellToWorldPosition(const SCellPoint& cell, vhgl::S_VECTOR4* out);
// pi/4 in spring and summer, 5 pi/4 in autumn and winter: the heading that the city objects and
// the armies give their effects.
[[nodiscard]] float GetSeasonalHeading();

// The pixel's point in normalised device space on the current screen: x from -1 at the left to
// 1 at the right, y from 1 at the top to -1 at the bottom, z 0, w 1.
void ScreenToNdc(vhgl::S_VECTOR4* out, const SScreenPoint& pixel);
// The ray through the pixel in world space: its point on the view's near plane (w kept) and its
// unit direction (w 0). The view's matrices are brought up to date first.
void ScreenToWorldRay(vhgl::S_VECTOR4* outPoint, vhgl::S_VECTOR4* outDirection, vhgl::CCamera& view,
                      const SScreenPoint& pixel);
// Whether a box given by its eight corners may be seen through the view-projection: true when a
// corner is inside, or when no one side of the view has all eight corners beyond it.
[[nodiscard]] bool BoxIntersectsFrustum(const vhgl::S_VECTOR4 corners[8], const vhgl::S_MATRIX& viewProjection);

// Walks the ray over the active terrain grid cell by cell; true with the point where it meets
// the ground (or the water on it). A ray from below the ground level 0 never picks.
[[nodiscard]] bool PickTerrainAlongRay(vhgl::S_VECTOR4* outHit, const vhgl::S_VECTOR4& origin,
                                       const vhgl::S_VECTOR4& direction);

// The sum of the distances between consecutive (x, z) pairs; 0 for one point.
[[nodiscard]] float PolylineLength2D(std::int32_t count, const float* points);

// The pack of a texture image in memory (one reference, the caller's), with the levels that the
// picture quality drops when useQuality is set; null when no level count from there up to 9 can
// be read.
[[nodiscard]] vhgl::CDX9TexContext* LoadTextureFromMemory(const void* data, std::uint32_t size, bool useQuality);
// The same for a data-archive entry; null for a missing or empty entry. The entry's bytes are
// freed before it returns.
[[nodiscard]] vhgl::CDX9TexContext* LoadTextureEntry(int entry, bool useQuality);
