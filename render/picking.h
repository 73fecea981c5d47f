// Between the screen and the world through view 0: world points projected to pixels, the mouse
// pointer or a pixel turned into a world ray, and where such a ray meets the stage's terrain, a
// level plane, a triangle or an upright cylinder. Pure computations on the main thread: they read
// the view, the mouse state and the stage and write only their outputs.
#pragma once

#include "engine/system/math_types.h"

// The parallel-ray tolerance of the tests below.
inline constexpr float kPickEpsilon = 1.1920929e-5f;
// The terrain walk's height window and its cell limit.
inline constexpr float kPickLowestHeight = -1000.0f;
inline constexpr float kPickHighestHeight = 10000.0f;
inline constexpr int kPickMaxCells = 1024;

// min x, max x, min y, max y.
struct SScreenRect {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
};

// q = p x M over its w (q.w 1); true when q lies inside the rectangle and 0 <= z <= 1, edges
// included.
[[nodiscard]] bool ProjectToScreen(const vhgl::S_MATRIX& matrix, const vhgl::S_VECTOR4& point, const SScreenRect& rect,
                                   vhgl::S_VECTOR4& out);
// p by view 0's world-to-pixel matrix; inside the screen and the depth range, out = the device
// coordinates of the truncated pixel, else out is left as it was.
void ProjectToNdcIfVisible(vhgl::S_VECTOR4& out, const vhgl::S_VECTOR4& point);
// The device coordinates of a pixel of the render target on top of the device's stack.
void PixelToNdc(vhgl::S_VECTOR4& out, float px, float py);
// The world ray through the mouse pointer: its origin on the near plane and its unit direction.
void GetPointerRay(vhgl::S_VECTOR4& origin, vhgl::S_VECTOR4& direction);
// Where the pointer ray meets the plane y = height (q.y exactly the height); false, q untouched,
// for a ray parallel to it.
[[nodiscard]] bool PointerRayAtHeight(vhgl::S_VECTOR4& out, float height);
// An upright cylinder of radius and height standing on the base point against the ray; the
// distance of its axis from the ray's segment through it.
[[nodiscard]] bool RayHitsUprightCylinder(float* distance, float radius, float height, const vhgl::S_VECTOR4& origin,
                                          const vhgl::S_VECTOR4& direction, const vhgl::S_VECTOR4& base);
[[nodiscard]] bool PointInTriangle(const vhgl::S_VECTOR4& point, const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b,
                                   const vhgl::S_VECTOR4& c);
// Only triangles facing the ray are hit; the hit point and its distance from the origin.
[[nodiscard]] bool RayTriangleHit(vhgl::S_VECTOR4& hit, float* distance, const vhgl::S_VECTOR4& origin,
                                  const vhgl::S_VECTOR4& direction, const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b,
                                  const vhgl::S_VECTOR4& c);
// The terrain point under the mouse pointer, walked cell by cell over the stage's height grid;
// useGround takes the battle's ground heights (walls, gates and ramps) in place of the grid's.
[[nodiscard]] bool PickTerrainPoint(vhgl::S_VECTOR4* out, bool useGround);
// The same for the ray through a pixel.
[[nodiscard]] bool PickTerrainAtPixel(vhgl::S_VECTOR4* out, bool useGround, float px, float py);

// The terrain walk itself, for a ray the caller built (its direction of any length).
[[nodiscard]] bool PickTerrainAlongPickRay(vhgl::S_VECTOR4* out, bool useGround, const vhgl::S_VECTOR4& origin,
                                           const vhgl::S_VECTOR4& direction);

// The stage's height grid as the walk reads it.
struct SGridCellIndex {
    int ix = 0;
    int iz = 0;
};
// Grid vertex (ix, iz): (origin x + ix x cell width, height byte x the height step, origin z + iz x
// cell depth, 1); (0, 0, 0) outside 0..countX and 0..countZ.
[[nodiscard]] vhgl::S_VECTOR4 GetGridVertex(int ix, int iz);
// The cell under (x, z), each index truncated towards zero and clamped to 0..countX / 0..countZ.
[[nodiscard]] SGridCellIndex GetGridCell(float x, float z);
