// Screen projection and terrain picking (see picking.h).
#include "render/picking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/matrix.h"
#include "march/ground_height.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/terrain/stage_desc.h"
#include "ui/toolkit/input_state.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR3;
using vhgl::S_VECTOR4;

// The world direction of a pixel's ray is scaled by this, as the balloons' picks want it.
constexpr float kPixelRayScale = 1000.0f;

S_VECTOR3 Xyz(const S_VECTOR4& v) { return S_VECTOR3{v.x, v.y, v.z}; }

S_VECTOR4 Along(const S_VECTOR4& origin, const S_VECTOR4& direction, float t) {
    return S_VECTOR4{origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t, origin.w};
}

bool IsFlat(float v) { return -kPickEpsilon <= v && v <= kPickEpsilon; }

// The width and height that device coordinates refer to: the render target on top of the
// device's stack, or the screen size in effect when no target is current.
void TargetSize(int* width, int* height) {
    if (const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        if (const vhgl::CDX9Surface* target = device->CurrentColor(0);
            target != nullptr && target->width != 0 && target->height != 0) {
            *width = static_cast<int>(target->width);
            *height = static_cast<int>(target->height);
            return;
        }
    }
    *width = GetScreenWidth();
    *height = GetScreenHeight();
}

// The world ray through a pixel of view 0: its point on the near plane and its unit direction.
void PixelRay(float px, float py, S_VECTOR4& origin, S_VECTOR4& direction) {
    const CView& view = GetMainView();
    S_VECTOR4 ndc{};
    PixelToNdc(ndc, px, py);
    S_MATRIX inverseProjection{};
    if (!vhgl::MatrixInverse(inverseProjection, view.projection)) inverseProjection = vhgl::MatrixIdentity();
    S_VECTOR4 p = vhgl::Vec4Transform(ndc, inverseProjection);
    if (p.w != 0.0f) p = S_VECTOR4{p.x / p.w, p.y / p.w, p.z / p.w, 1.0f};
    S_VECTOR4 d{p.x, p.y, p.z, 0.0f};
    vhgl::Vec3Normalize(d, d);
    d.w = 0.0f;
    S_MATRIX inverseView{};
    (void)vhgl::InvertAffine(inverseView, view.rolledView);
    origin = vhgl::Vec4Transform(S_VECTOR4{p.x, p.y, p.z, 1.0f}, inverseView);
    origin.w = 1.0f;
    direction = vhgl::Vec4Transform(d, inverseView);
    direction.w = 0.0f;
}

// The edges of a cell that the ray's line crosses in the x-z plane.
struct SCrossed {
    bool nearEdge = false;
    bool farEdge = false;
    bool left = false;
    bool right = false;
};

SCrossed CrossedEdges(const S_VECTOR4& origin, const S_VECTOR4& direction, const S_VECTOR4& v00,
                      const S_VECTOR4& v10, const S_VECTOR4& v01) {
    SCrossed c;
    if (direction.x == 0.0f) {
        // A line along z (or a point) meets the cell's near and far edges only.
        c.nearEdge = true;
        c.farEdge = true;
        return c;
    }
    const float zA = origin.z + (v00.x - origin.x) / direction.x * direction.z;
    const float zB = origin.z + (v10.x - origin.x) / direction.x * direction.z;
    const float z0 = v00.z;
    const float z1 = v01.z;
    if (zA < z0) {
        if (zB >= z0) {
            c.nearEdge = true;
            if (zB > z1) {
                c.farEdge = true;
            } else {
                c.right = true;
            }
        }
    } else if (zA > z1) {
        if (zB < z0) {
            c.nearEdge = true;
            c.farEdge = true;
        } else if (zB <= z1) {
            c.farEdge = true;
            c.right = true;
        }
    } else {
        c.left = true;
        if (zB < z0) {
            c.nearEdge = true;
        } else if (zB > z1) {
            c.farEdge = true;
        } else {
            c.right = true;
        }
    }
    return c;
}

// The four corners of the walk's cell, (ix, iz), (ix + 1, iz), (ix, iz + 1) and (ix + 1, iz + 1),
// each at the grid's height or at the ground's.
struct SCellCorners {
    S_VECTOR4 v[4]{};
    int ix = 0;
    int iz = 0;
    bool filled = false;

    void MoveTo(int toX, int toZ, bool useGround) {
        const S_VECTOR4 before[4] = {v[0], v[1], v[2], v[3]};
        for (int n = 0; n < 4; ++n) {
            const int cx = toX + (n & 1);
            const int cz = toZ + (n >> 1);
            // The same corner of the cell before: its offsets there.
            const int ox = cx - ix;
            const int oz = cz - iz;
            if (filled && 0 <= ox && ox <= 1 && 0 <= oz && oz <= 1) {
                v[n] = before[ox + 2 * oz];
                continue;
            }
            v[n] = GetGridVertex(cx, cz);
            if (useGround) v[n].y = GetGroundHeight(v[n].x, v[n].z);
        }
        ix = toX;
        iz = toZ;
        filled = true;
    }
};

bool InHeightWindow(const S_VECTOR4& a, const S_VECTOR4& b, const S_VECTOR4& c) {
    return std::min({a.y, b.y, c.y}) < kPickHighestHeight && std::max({a.y, b.y, c.y}) > kPickLowestHeight;
}

bool TestTriangle(S_VECTOR4* out, const S_VECTOR4& origin, const S_VECTOR4& direction, const S_VECTOR4& a,
                  const S_VECTOR4& b, const S_VECTOR4& c) {
    if (!InHeightWindow(a, b, c)) return false;
    S_VECTOR4 hit{};
    if (!RayTriangleHit(hit, nullptr, origin, direction, a, b, c)) return false;
    if (out != nullptr) *out = hit;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Projection

bool ProjectToScreen(const S_MATRIX& matrix, const S_VECTOR4& point, const SScreenRect& rect, S_VECTOR4& out) {
    const S_VECTOR4 q = vhgl::Vec4Transform(point, matrix);
    // A point in the eye's plane has no place on the screen.
    if (q.w == 0.0f) {
        out = S_VECTOR4{q.x, q.y, q.z, 1.0f};
        return false;
    }
    out = S_VECTOR4{q.x / q.w, q.y / q.w, q.z / q.w, 1.0f};
    return rect.minX <= out.x && out.x <= rect.maxX && rect.minY <= out.y && out.y <= rect.maxY && 0.0f <= out.z &&
           out.z <= 1.0f;
}

void ProjectToNdcIfVisible(S_VECTOR4& out, const S_VECTOR4& point) {
    const S_VECTOR4 q = vhgl::Vec4Transform(point, GetMainView().worldToPixel);
    if (q.w == 0.0f) return;
    const float x = q.x / q.w;
    const float y = q.y / q.w;
    const float z = q.z / q.w;
    const auto width = static_cast<float>(GetScreenWidth());
    const auto height = static_cast<float>(GetScreenHeight());
    if (!(0.0f <= x && x <= width && 0.0f <= y && y <= height && 0.0f <= z && z <= 1.0f)) return;
    PixelToNdc(out, std::trunc(x), std::trunc(y));
}

void PixelToNdc(S_VECTOR4& out, float px, float py) {
    int width = 0;
    int height = 0;
    TargetSize(&width, &height);
    if (width <= 0 || height <= 0) {
        out = S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    out = S_VECTOR4{2.0f * (px - static_cast<float>(width / 2)) / w,
                    2.0f * (static_cast<float>(height - height / 2) - py) / h, 0.0f, 1.0f};
}

void GetPointerRay(S_VECTOR4& origin, S_VECTOR4& direction) {
    int mx = -1;
    int my = -1;
    GetMousePos(&mx, &my);
    PixelRay(static_cast<float>(mx), static_cast<float>(my), origin, direction);
}

bool PointerRayAtHeight(S_VECTOR4& out, float height) {
    S_VECTOR4 origin{};
    S_VECTOR4 direction{};
    GetPointerRay(origin, direction);
    if (IsFlat(direction.y)) return false;
    const float t = (height - origin.y) / direction.y;
    out = S_VECTOR4{origin.x + direction.x * t, height, origin.z + direction.z * t, 1.0f};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shapes against a ray

bool RayHitsUprightCylinder(float* distance, float radius, float height, const S_VECTOR4& origin,
                            const S_VECTOR4& direction, const S_VECTOR4& base) {
    float ax = 0.0f;
    float az = 0.0f;
    float bx = 0.0f;
    float bz = 0.0f;
    float length = 0.0f;
    if (IsFlat(direction.y)) {
        // A level ray passes the cylinder only between its foot and its top.
        if (origin.y < base.y || origin.y > base.y + height) return false;
        const float far = GetMainView().farClip;
        ax = origin.x;
        az = origin.z;
        bx = ax + direction.x * far;
        bz = az + direction.z * far;
        length = far;
    } else {
        const float t0 = (base.y - origin.y) / direction.y;
        const float t1 = (base.y + height - origin.y) / direction.y;
        ax = origin.x + direction.x * t0;
        az = origin.z + direction.z * t0;
        bx = origin.x + direction.x * t1;
        bz = origin.z + direction.z * t1;
        length = std::hypot(bx - ax, bz - az);
    }
    const float ex = bx - ax;
    const float ez = bz - az;
    const float wx = base.x - ax;
    const float wz = base.z - az;
    const float along = wx * ex + wz * ez;
    const float flat = std::hypot(direction.x, direction.z);
    float d = 0.0f;
    if (along < 0.0f || flat == 0.0f) {
        // Behind the segment's start, or a vertical ray whose segment is one point.
        d = std::hypot(wx, wz);
    } else if (along > length * length) {
        d = std::hypot(base.x - bx, base.z - bz);
    } else {
        const float ux = direction.x / flat;
        const float uz = direction.z / flat;
        const float px = base.x - origin.x;
        const float pz = base.z - origin.z;
        d = std::fabs(px * uz - pz * ux);
    }
    if (distance != nullptr) *distance = d;
    return radius > d;
}

bool PointInTriangle(const S_VECTOR4& point, const S_VECTOR4& a, const S_VECTOR4& b, const S_VECTOR4& c) {
    // Far from the triangle, near the line of one of its edges, the cross products below are
    // rounding noise and may all agree: a point outside the triangle's box is never inside.
    const auto outside = [](float v, float p, float q, float r) {
        const float lo = std::min({p, q, r});
        const float hi = std::max({p, q, r});
        const float pad = (hi - lo) * 1e-4f + 1e-3f;
        return v < lo - pad || v > hi + pad;
    };
    if (outside(point.x, a.x, b.x, c.x) || outside(point.y, a.y, b.y, c.y) || outside(point.z, a.z, b.z, c.z)) {
        return false;
    }
    const S_VECTOR3 p = Xyz(point);
    const S_VECTOR3 pa = vhgl::Vec3Subtract(Xyz(a), p);
    const S_VECTOR3 pb = vhgl::Vec3Subtract(Xyz(b), p);
    const S_VECTOR3 pc = vhgl::Vec3Subtract(Xyz(c), p);
    const S_VECTOR3 c1 = vhgl::Vec3Normalize(vhgl::Vec3Cross(pa, pb));
    const S_VECTOR3 c2 = vhgl::Vec3Normalize(vhgl::Vec3Cross(pb, pc));
    const S_VECTOR3 c3 = vhgl::Vec3Normalize(vhgl::Vec3Cross(pc, pa));
    const float d12 = vhgl::Vec3Dot(c1, c2);
    const float d13 = vhgl::Vec3Dot(c1, c3);
    const float d23 = vhgl::Vec3Dot(c2, c3);
    if (d12 > 0.0f && d13 > 0.0f && d23 > 0.0f) return true;
    if (d12 <= 0.0f && d13 < 0.0f && d23 < 0.0f) return true;
    // On an edge or a corner one or two of the products vanish: the point belongs to the
    // triangle when the others agree, so that a ray through the edge two triangles share, or
    // through a grid point, meets the ground.
    const bool any = vhgl::Vec3Length(c1) > 0.0f || vhgl::Vec3Length(c2) > 0.0f || vhgl::Vec3Length(c3) > 0.0f;
    return any && d12 >= 0.0f && d13 >= 0.0f && d23 >= 0.0f;
}

bool RayTriangleHit(S_VECTOR4& hit, float* distance, const S_VECTOR4& origin, const S_VECTOR4& direction,
                    const S_VECTOR4& a, const S_VECTOR4& b, const S_VECTOR4& c) {
    vhgl::S_PLANE plane{};
    if (!vhgl::PlaneFromPoints(plane, Xyz(a), Xyz(b), Xyz(c))) return false;
    // Only triangles facing the ray.
    if (plane.a * direction.x + plane.b * direction.y + plane.c * direction.z > 0.0f) return false;
    // The direction itself, not (origin + direction) - origin: far from the world's origin that
    // difference keeps only a few bits of a unit direction and moves the hit by cells.
    const float ex = direction.x;
    const float ey = direction.y;
    const float ez = direction.z;
    const float facing = plane.a * ex + plane.b * ey + plane.c * ez;
    if (IsFlat(facing)) return false;
    const float t =
        -(plane.a * origin.x + plane.b * origin.y + plane.c * origin.z + plane.d * origin.w) / facing;
    const S_VECTOR4 point{origin.x + ex * t, origin.y + ey * t, origin.z + ez * t, origin.w};
    if (t < 0.0f || !PointInTriangle(point, c, b, a)) return false;
    hit = point;
    if (distance != nullptr) {
        *distance = std::sqrt((origin.x - point.x) * (origin.x - point.x) + (origin.y - point.y) * (origin.y - point.y) +
                              (origin.z - point.z) * (origin.z - point.z));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The height grid and the walk over it

S_VECTOR4 GetGridVertex(int ix, int iz) {
    const CStageDesc& desc = GetStageDesc();
    if (ix < 0 || iz < 0 || static_cast<std::uint32_t>(ix) > desc.cellsX || static_cast<std::uint32_t>(iz) > desc.cellsZ ||
        desc.points == nullptr) {
        return S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    return GetGridPointPosition(desc, static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iz));
}

SGridCellIndex GetGridCell(float x, float z) {
    const CStageDesc& desc = GetStageDesc();
    const auto clampIndex = [](float v, std::uint32_t count) {
        if (!(v > 0.0f)) return 0;
        if (v >= static_cast<float>(count)) return static_cast<int>(count);
        return static_cast<int>(v);
    };
    const float fx = desc.cellWidth != 0.0f ? (x - desc.originX) / desc.cellWidth : 0.0f;
    const float fz = desc.cellDepth != 0.0f ? (z - desc.originZ) / desc.cellDepth : 0.0f;
    return SGridCellIndex{clampIndex(fx, desc.cellsX), clampIndex(fz, desc.cellsZ)};
}

bool PickTerrainAlongPickRay(S_VECTOR4* out, bool useGround, const S_VECTOR4& origin, const S_VECTOR4& direction) {
    const CStageDesc& desc = GetStageDesc();
    if (desc.points == nullptr || desc.cellsX == 0 || desc.cellsZ == 0) return false;
    if (IsFlat(direction.y) || origin.y < kPickLowestHeight) return false;
    const int countX = static_cast<int>(desc.cellsX);
    const int countZ = static_cast<int>(desc.cellsZ);

    // A start above the height window moves down the ray to its top.
    const float y0 = std::min(origin.y, kPickHighestHeight);
    S_VECTOR4 start = Along(origin, direction, (y0 - origin.y) / direction.y);

    // A start off the map enters it through the first edge the ray crosses inside it.
    const float mapW = static_cast<float>(desc.cellsX) * desc.cellWidth;
    const float mapH = static_cast<float>(desc.cellsZ) * desc.cellDepth;
    const auto inside = [&](const S_VECTOR4& p) { return 0.0f <= p.x && p.x <= mapW && 0.0f <= p.z && p.z <= mapH; };
    if (!inside(start)) {
        const auto tryX = [&](float edge) {
            if (direction.x == 0.0f) return false;
            const S_VECTOR4 p = Along(origin, direction, (edge - origin.x) / direction.x);
            if (!inside(p)) return false;
            start = p;
            return true;
        };
        const auto tryZ = [&](float edge) {
            if (direction.z == 0.0f) return false;
            const S_VECTOR4 p = Along(origin, direction, (edge - origin.z) / direction.z);
            if (!inside(p)) return false;
            start = p;
            return true;
        };
        const S_VECTOR4 s = start;
        (void)((s.x < 0.0f && tryX(0.0f)) || (s.x >= mapW && tryX(mapW)) || (s.z < 0.0f && tryZ(0.0f)) ||
               (s.z >= mapH && tryZ(mapH)));
    }

    SGridCellIndex cell = GetGridCell(start.x, start.z);
    if (cell.ix == countX) {
        // On the far x edge: into the last column.
        const float edge = mapW - static_cast<float>(static_cast<std::uint32_t>(mapW) / desc.cellsX);
        if (direction.x != 0.0f) {
            const S_VECTOR4 p = Along(origin, direction, (edge - origin.x) / direction.x);
            cell = GetGridCell(p.x, p.z);
        }
        cell.ix = std::min(cell.ix, countX - 1);
    }
    if (cell.iz == countZ) {
        const float edge = mapH - static_cast<float>(static_cast<std::uint32_t>(mapH) / desc.cellsZ);
        if (direction.z != 0.0f) {
            const S_VECTOR4 p = Along(origin, direction, (edge - origin.z) / direction.z);
            cell = GetGridCell(p.x, p.z);
        }
        cell.iz = std::min(cell.iz, countZ - 1);
        cell.ix = std::min(cell.ix, countX - 1);
    }

    int ix = cell.ix;
    int iz = cell.iz;
    // The walk moves to a neighbouring cell, which shares two corners (or one) with the cell
    // before: those are taken from it rather than read, and asked their ground height, again.
    SCellCorners corners;
    for (int visited = 1; visited <= kPickMaxCells; ++visited) {
        corners.MoveTo(ix, iz, useGround);
        const S_VECTOR4& v00 = corners.v[0];
        const S_VECTOR4& v10 = corners.v[1];
        const S_VECTOR4& v01 = corners.v[2];
        const S_VECTOR4& v11 = corners.v[3];

        const SCrossed crossed = CrossedEdges(origin, direction, v00, v10, v01);
        const bool firstSplit = (crossed.nearEdge && crossed.farEdge) || (crossed.nearEdge && crossed.left) ||
                                (crossed.farEdge && crossed.right);
        const bool secondSplit = (crossed.nearEdge && crossed.right) || (crossed.farEdge && crossed.left) ||
                                 (crossed.left && crossed.right);
        if (firstSplit) {
            if (TestTriangle(out, origin, direction, v00, v01, v10) ||
                TestTriangle(out, origin, direction, v10, v01, v11)) {
                return true;
            }
        } else if (secondSplit) {
            if (TestTriangle(out, origin, direction, v00, v11, v10) ||
                TestTriangle(out, origin, direction, v00, v01, v11)) {
                return true;
            }
        }

        // A ray with no way across the ground stays in its cell.
        if (direction.x == 0.0f && direction.z == 0.0f) return false;
        if (direction.x > 0.0f && direction.z > 0.0f) {
            if (crossed.right) {
                ++ix;
            } else {
                ++iz;
                if (!crossed.farEdge) ++ix;
            }
        } else if (direction.x > 0.0f) {
            if (crossed.right) {
                ++ix;
            } else {
                --iz;
                if (!crossed.nearEdge) ++ix;
            }
        } else if (direction.z > 0.0f) {
            if (crossed.left) {
                --ix;
            } else {
                ++iz;
                if (!crossed.farEdge) --ix;
            }
        } else {
            if (crossed.left) {
                --ix;
            } else if (crossed.nearEdge) {
                --iz;
            } else {
                --ix;
                --iz;
            }
        }
        if (ix >= countX || ix < 0 || iz >= countZ || iz < 0) return false;
    }
    return false;
}

bool PickTerrainPoint(S_VECTOR4* out, bool useGround) {
    S_VECTOR4 origin{};
    S_VECTOR4 direction{};
    GetPointerRay(origin, direction);
    return PickTerrainAlongPickRay(out, useGround, origin, direction);
}

bool PickTerrainAtPixel(S_VECTOR4* out, bool useGround, float px, float py) {
    S_VECTOR4 origin{};
    S_VECTOR4 direction{};
    PixelRay(px, py, origin, direction);
    direction = S_VECTOR4{direction.x * kPixelRayScale, direction.y * kPixelRayScale, direction.z * kPixelRayScale, 0.0f};
    return PickTerrainAlongPickRay(out, useGround, origin, direction);
}
