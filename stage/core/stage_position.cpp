/*
 * Turns map, cell and screen positions into world points and rays, tests boxes and rays against
 * the view and terrain, and loads textures. A screen pick chains the parts: ScreenToNdc feeds
 * ScreenToWorldRay, whose point and direction have the form PickTerrainAlongRay takes. The picker
 * walks that ray in cell-wide steps and leaves the exact hit to the stage's cell test. Texture
 * loading takes bytes from memory or the archive and retries with more levels dropped until the
 * device accepts them.
 */
#include "stage/core/stage_position.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/environment.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "platform/gfx/device.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

constexpr float kQuarterPi = 0.7853982f;
constexpr float kFiveQuarterPi = 3.9269907f;
constexpr float kSmallDirection = 1.1920929e-05f;
constexpr float kVerticalRay = 0.0001f;
// At 250 units of ground per step this reaches 750000 units, beyond the map's diagonal of about
// 456000, so a ray starting on the map leaves it before the count runs out.
constexpr int kMaxPickSteps = 3000;
constexpr std::uint32_t kMaxLevelsSkipped = 9;

// The terrain height under a point together with the coarse water there: what stands highest.
float SurfaceHeightAt(float x, float z) { return std::max(GetTerrainHeightAt(x, z), GetTerrainCellHeight(x, z)); }

S_VECTOR4 Along(const S_VECTOR4& start, const S_VECTOR4& direction, float t) {
    return S_VECTOR4{start.x + direction.x * t, start.y + direction.y * t, start.z + direction.z * t, start.w};
}

// Floor rather than a plain cast keeps negative positions out of cell 0: -10 gives -1, where
// truncation would give 0.
std::int32_t CellIndex(float v) { return static_cast<std::int32_t>(std::floor(v / kTerrainCellSize)); }

bool Intersect(S_VECTOR4* out, const S_VECTOR4& start, const S_VECTOR4& end, std::int32_t i, std::int32_t j) {
    return GetStageDesc().IntersectCell(out, start, end, i, j);
}

// The outcode of a clip-space point: the sides of the view it lies beyond.
std::uint32_t Outcode(const S_VECTOR4& c) {
    std::uint32_t code = 0;
    // The comparisons are made against w before any divide, so points behind the eye need no
    // special case. Depth runs from 0 to w, unlike x and y, which run from -w to w.
    if (c.x < -c.w) code |= 1;
    if (c.x > c.w) code |= 2;
    if (c.y < -c.w) code |= 4;
    if (c.y > c.w) code |= 8;
    if (c.z < 0.0f) code |= 16;
    if (c.z > c.w) code |= 32;
    return code;
}

// The halvings of the device's widest texture down to 1, taken once: the largest size exponent
// a pack may keep.
std::uint32_t DeviceSizeExponent(vhgl::CDX9GraphicsDevice& device) {
    // The result is kept only after the caps query succeeds; a call made before that returns 15
    // and the next call asks again. A widest texture of 4096 gives 12.
    static std::uint32_t exponent = 0;
    static bool known = false;
    platform::gfx::Caps caps;
    if (!known && device.GetPlatformDevice() != nullptr &&
        platform::gfx::Succeeded(device.GetPlatformDevice()->GetDeviceCaps(&caps))) {
        for (std::uint32_t width = caps.maxTextureWidth; width > 1; width >>= 1) ++exponent;
        known = true;
    }
    // Until the device answers, no size limit beyond what a pack can state.
    return known ? exponent : 15;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Map positions

void GridToWorldPosition(S_VECTOR4* out, const SGridPoint& point) {
    if (out == nullptr) return;
    const float x = static_cast<float>(point.x) * kGridUnit;
    const float z = static_cast<float>(point.z) * kGridUnit;
    *out = S_VECTOR4{x, SurfaceHeightAt(x, z), z, 1.0f};
}

void CellToWorldPosition(const SCellPoint& cell, S_VECTOR4* out) {
    if (out == nullptr) return;
    const float x = static_cast<float>(cell.x) * kTerrainCellSize;
    const float z = static_cast<float>(cell.z) * kTerrainCellSize;
    *out = S_VECTOR4{x, GetTerrainHeightAt(x, z), z, 1.0f};
}

float GetSeasonalHeading() { return GetGameData().GetSeason() >= 2 ? kFiveQuarterPi : kQuarterPi; }

// ---------------------------------------------------------------------------------------------
// Screen and view

void ScreenToNdc(S_VECTOR4* out, const SScreenPoint& pixel) {
    if (out == nullptr) return;
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    if (w <= 0 || h <= 0) {
        *out = S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const auto fw = static_cast<float>(w);
    // Halving in integers first puts the centre on a whole pixel: at width 1024, pixel 0 gives
    // -512 / 1024 * 2 = -1 and pixel 1023 gives about 0.998, so the right edge itself is not
    // reached.
    const auto fh = static_cast<float>(h);
    *out = S_VECTOR4{static_cast<float>(pixel.x - w / 2) / fw * 2.0f, static_cast<float>(h - h / 2 - pixel.y) / fh * 2.0f,
                     0.0f, 1.0f};
}

void ScreenToWorldRay(S_VECTOR4* outPoint, S_VECTOR4* outDirection, vhgl::CCamera& view, const SScreenPoint& pixel) {
    S_VECTOR4 ndc{};
    ScreenToNdc(&ndc, pixel);
    (void)view.UpdateMatrices(true, true);
    S_MATRIX inverseProjection{};
    // UpdateMatrices must have run before projection and rolledView are read here. A projection
    // that cannot be inverted is replaced by the identity, so the results stay defined.
    if (!vhgl::MatrixInverse(inverseProjection, view.projection)) inverseProjection = vhgl::MatrixIdentity();
    S_VECTOR4 nearPoint = vhgl::Vec4Transform(ndc, inverseProjection);
    // Undoing the projection leaves a scaled w, and dividing by it gives the real view-space
    // point; a zero w skips the divide.
    if (nearPoint.w != 0.0f) {
        const float w = nearPoint.w;
        nearPoint = S_VECTOR4{nearPoint.x / w, nearPoint.y / w, nearPoint.z / w, 1.0f};
    }
    // The eye is the origin of view space, so the near point itself serves as the direction. Its w
    // of 0 keeps the view's translation out of it when it is taken to world space.
    S_VECTOR4 direction{nearPoint.x, nearPoint.y, nearPoint.z, 0.0f};
    vhgl::Vec3Normalize(direction, direction);
    direction.w = 0.0f;

    S_MATRIX inverseView{};
    (void)vhgl::InvertAffine(inverseView, view.rolledView);
    S_VECTOR4 point = vhgl::Vec4Transform(nearPoint, inverseView);
    point.w = nearPoint.w;
    S_VECTOR4 worldDirection = vhgl::Vec4Transform(direction, inverseView);
    worldDirection.w = 0.0f;
    if (outPoint != nullptr) *outPoint = point;
    if (outDirection != nullptr) *outDirection = worldDirection;
}

bool BoxIntersectsFrustum(const S_VECTOR4 corners[8], const S_MATRIX& viewProjection) {
    // All six side bits start set and each corner keeps only the sides it lies beyond too. A bit
    // left at the end means one side excludes the whole box. The test is conservative: a box near
    // a corner of the view may pass without being visible.
    std::uint32_t shared = 63;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t code = Outcode(vhgl::Vec4Transform(corners[i], viewProjection));
        if (code == 0) return true;
        shared &= code;
    }
    return shared == 0;
}

// ---------------------------------------------------------------------------------------------
// Terrain picking

bool PickTerrainAlongRay(S_VECTOR4* outHit, const S_VECTOR4& origin, const S_VECTOR4& direction) {
    const float maxHeight = TerrainHeightStep() * 255.0f;
    if (origin.y < 0.0f) return false;

    S_VECTOR4 start = origin;
    // A high ray that descends is moved down to the greatest terrain height, saving empty steps.
    // With maxHeight 400, origin.y 500 and direction.y -0.5, t is 200. Nearly level rays are left
    // alone, as the division would give a huge t.
    if (origin.y > maxHeight && direction.y < 0.0f && std::fabs(direction.y) > kSmallDirection) {
        const float t = (maxHeight - origin.y) / direction.y;
        if (t >= 0.0f) start = Along(origin, direction, t);
    }

    S_VECTOR4 hit{};
    const float h = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // A ray this steep would make the step length below huge or infinite, so only the cell under
    // the start is tested, and only when the ray points down.
    if (h <= kVerticalRay) {
        if (direction.y >= 0.0f) return false;
        // Down through the ground level 0, so that the segment spans every height of the cell.
        const S_VECTOR4 end = Along(start, direction, (start.y + 1.0f) / -direction.y);
        if (!Intersect(&hit, start, end, CellIndex(start.x), CellIndex(start.z))) return false;
        if (outHit != nullptr) *outHit = hit;
        return true;
    }

    // One cell width across the ground per step.
    const float step = kTerrainCellSize / h;
    S_VECTOR4 current = start;
    for (int i = 1; i <= kMaxPickSteps; ++i) {
        // Measured from start each time, not added to current, so rounding errors do not build up
        // over a long walk.
        const S_VECTOR4 next = Along(start, direction, step * static_cast<float>(i));
        const std::int32_t cx = CellIndex(current.x);
        const std::int32_t cz = CellIndex(current.z);
        const std::int32_t nx = CellIndex(next.x);
        const std::int32_t nz = CellIndex(next.z);
        bool found = Intersect(&hit, current, next, cx, cz);
        // A step that changes both indices may clip a side cell on its way: from (4, 7) to (5, 8)
        // it can pass through (4, 8) or (5, 7), so these are tried before the far cell.
        if (!found && cx != nx) found = Intersect(&hit, current, next, cx, nz);
        if (!found && cz != nz) found = Intersect(&hit, current, next, nx, cz);
        if (!found) found = Intersect(&hit, current, next, nx, nz);
        if (found) {
            if (outHit != nullptr) *outHit = hit;
            return true;
        }
        // Checked after the cell tests, so the segment that leaves the map or the height range can
        // still hit. The negated form also ends the walk when a coordinate is not a number.
        if (!(next.x >= 0.0f && next.x < kMapExtentX && next.z >= 0.0f && next.z < kMapExtentZ && next.y >= 0.0f &&
              next.y < maxHeight)) {
            return false;
        }
        current = next;
    }
    return false;
}

float PolylineLength2D(std::int32_t count, const float* points) {
    if (points == nullptr || count < 2) return 0.0f;
    float length = 0.0f;
    for (std::int32_t i = 1; i < count; ++i) {
        // Points are packed as x, z pairs, so count is the number of points and the array holds
        // twice as many floats. (0, 0), (3, 4), (3, 10) gives 5 + 6 = 11.
        const float dx = points[2 * i] - points[2 * i - 2];
        const float dz = points[2 * i + 1] - points[2 * i - 1];
        length += std::sqrt(dx * dx + dz * dz);
    }
    return length;
}

// ---------------------------------------------------------------------------------------------
// Textures

vhgl::CDX9TexContext* LoadTextureFromMemory(const void* data, std::uint32_t size, bool useQuality) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || data == nullptr || size == 0) return nullptr;
    const std::uint32_t skip = useQuality ? std::min<std::uint32_t>(GetEnvironment().Screen().cgQuality, 2) : 0;
    const std::uint32_t exponent = DeviceSizeExponent(*device);
    for (std::uint32_t levels = skip; levels <= kMaxLevelsSkipped; ++levels) {
        // Each try opens a new stream over the same bytes, so it reads from the beginning whatever
        // the failed one consumed.
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(data, 0, size)) return nullptr;
        if (vhgl::CDX9TexContext* texture = device->LoadTexture(&stream, levels, exponent)) return texture;
    }
    return nullptr;
}

vhgl::CDX9TexContext* LoadTextureEntry(int entry, bool useQuality) {
    const std::uint32_t size = GetArchiveEntrySize(entry);
    if (size == 0) return nullptr;
    void* data = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (data == nullptr) return nullptr;
    vhgl::CDX9TexContext* texture = LoadTextureFromMemory(data, size, useQuality);
    // The archive buffer belongs to this function and is released whether or not the texture
    // loaded, but only after the loader has finished reading it.
    GameHeapFree(data);
    return texture;
}
