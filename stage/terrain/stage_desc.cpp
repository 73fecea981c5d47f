// The terrain grid: heights, corners, block bounds and kinds, normals and the ray test (see
// stage_desc.h). The texture layers are in terrain_layers.cpp.
#include "stage/terrain/stage_desc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "app/game_heap.h"
#include "engine/system/matrix.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// Turns the active grid's stored heights into world heights, cell corners, block bounds, normals
// and ray hits. Setup borrows the caller's arrays and allocates block records and detail bytes of
// its own, and only these are given back by Release. ClassifyBlocks must follow Setup before the
// bounds and kinds of blocks describe the ground. Heights are multiplied by a step taken from one
// global scale, so switching maps changes them without touching the points. GroundStamp gives
// callers a number that changes when the ground does.
constexpr float kEpsilon = 1.1920929e-5f;
// An eighth of a turn in single precision.
constexpr float kEighthTurn = 0.785398185f;
// Side of the square that one coarse water byte covers, in cells.
constexpr std::uint32_t kSquareCells = 4;
constexpr std::uint8_t kDetailHidden = 7;

// The outside area around the land map, in blocks: x0, z0, x1, z1.
constexpr STypeRect kOutsideRects[] = {{45, 0, 68, 35}, {-15, 0, 0, 35}, {-15, 35, 60, 60}};

// Shared by the whole terrain code; CStageData writes it through TerrainHeightScale when the
// active map changes.
std::int32_t g_heightScale = kLandHeightScale;

// What the ground's height depends on, as GroundStamp last saw it.
struct SGroundKey {
    const void* points = nullptr;
    const void* coarseWater = nullptr;
    std::uint32_t cellsX = 0;
    std::uint32_t cellsZ = 0;
    float originX = 0.0f;
    float originZ = 0.0f;
    float cellWidth = 0.0f;
    float cellDepth = 0.0f;
    float waterOffset = 0.0f;
    std::int32_t heightScale = 0;
    // Field by field, so that a place that is not a number never matches.
    bool Matches(const SGroundKey& o) const {
        return points == o.points && coarseWater == o.coarseWater && cellsX == o.cellsX && cellsZ == o.cellsZ &&
               originX == o.originX && originZ == o.originZ && cellWidth == o.cellWidth && cellDepth == o.cellDepth &&
               waterOffset == o.waterOffset && heightScale == o.heightScale;
    }
};
// Starts with null pointers and a scale of 0, so the first GroundStamp after a grid is set up sees
// a change.
SGroundKey g_groundKey;
std::uint32_t g_groundStamp = 1;

void NextGroundStamp() {
    // After 4294967295 comes 1, so 0 is not handed out as a stamp.
    if (++g_groundStamp == 0) g_groundStamp = 1;
}

vhgl::S_VECTOR3 Xyz(const vhgl::S_VECTOR4& v) { return {v.x, v.y, v.z}; }

// The height at (x, z) of the plane through a, b and c, built as planes are everywhere (the unit
// normal of (b - a) x (c - a), d = -n . a); 0 when the points lie on one line or on a wall.
inline float PlaneHeight(const vhgl::S_VECTOR3& a, const vhgl::S_VECTOR3& b, const vhgl::S_VECTOR3& c, float x,
                         float z) {
    const float ux = b.x - a.x;
    const float uy = b.y - a.y;
    const float uz = b.z - a.z;
    const float vx = c.x - a.x;
    const float vy = c.y - a.y;
    const float vz = c.z - a.z;
    // For a = (0, 0, 0), b = (100, 10, 0), c = (0, 0, 100) the normal is (1000, -10000, 0), and
    // the height at (50, 50) comes out as 5. The normal points down here, but the division by pb
    // cancels its sign, so the order of the points does not matter.
    const float nx = uy * vz - uz * vy;
    const float ny = uz * vx - ux * vz;
    const float nz = ux * vy - uy * vx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Points on one line give a zero normal, which would otherwise be divided by.
    if (length == 0.0f) return 0.0f;
    const float inverse = 1.0f / length;
    const float pa = nx * inverse;
    const float pb = ny * inverse;
    const float pc = nz * inverse;
    const float pd = -(pa * a.x + pb * a.y + pc * a.z);
    if (pb == 0.0f) return 0.0f;
    return -(pa * x + pc * z + pd) / pb;
}

// int((v + 1) x 255 x 0.5), kept to a byte for the rounding of a unit vector's components.
std::uint8_t EncodeUnit(float v) {
    // -1 becomes 0, 0 becomes 127 (127.5 cut off) and 1 becomes 255.
    const float e = (v + 1.0f) * 255.0f * 0.5f;
    // Written as a negated test so that a NaN gives 0 as well and does not reach the conversion to
    // a byte.
    if (!(e > 0.0f)) return 0;
    if (e >= 255.0f) return 255;
    return static_cast<std::uint8_t>(e);
}

// Not an exact inverse of EncodeUnit: 0 is stored as 127 and comes back as about -0.004.
float DecodeUnit(std::uint8_t b) { return static_cast<float>(b) * 2.0f / 255.0f - 1.0f; }

// Whether p lies in the triangle a, b, c seen from above (x and z; on an edge counts).
bool IsPointInTriangle(const vhgl::S_VECTOR4& p, const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b,
                       const vhgl::S_VECTOR4& c) {
    // The sign tells on which side of the edge p lies; zero means on its line.
    const auto side = [&p](const vhgl::S_VECTOR4& from, const vhgl::S_VECTOR4& to) {
        return (to.x - from.x) * (p.z - from.z) - (to.z - from.z) * (p.x - from.x);
    };
    const float d0 = side(a, b);
    const float d1 = side(b, c);
    const float d2 = side(c, a);
    const bool negative = d0 < 0.0f || d1 < 0.0f || d2 < 0.0f;
    const bool positive = d0 > 0.0f || d1 > 0.0f || d2 > 0.0f;
    // Only mixed signs put p outside, so the triangle may be given in either turning order. A zero
    // counts for neither sign, which lets points on an edge in.
    return !(negative && positive);
}

// The order of a and b decides which way the normal points; UpdateNormals passes them so that it
// points up.
vhgl::S_VECTOR3 FaceNormal(const vhgl::S_VECTOR4& from, const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    return vhgl::Vec3Normalize(vhgl::Vec3Cross(vhgl::Vec3Subtract(Xyz(a), Xyz(from)), vhgl::Vec3Subtract(Xyz(b), Xyz(from))));
}

}  // namespace

// Hands out a reference, and writing through it changes later heights at once. Block bounds
// already stored keep the scale they were computed with until ClassifyBlocks runs again.
std::int32_t& TerrainHeightScale() { return g_heightScale; }

// World units for one unit of stored height: a scale of 330 gives 33, a scale of 500 gives 50.
float TerrainHeightStep() { return static_cast<float>(g_heightScale) * 0.001f * 100.0f; }

CStageDesc::~CStageDesc() { Release(); }

void CStageDesc::Init() {
    // Gives back block records from earlier use before the fields are set anew.
    Release();
    originX = 0.0f;
    originZ = 0.0f;
    cellWidth = kCellSize;
    cellDepth = kCellSize;
    cellsX = kLandCellsX;
    cellsZ = kLandCellsZ;
    blockCellsX = kBlockCells;
    blockCellsZ = kBlockCells;
    cells = nullptr;
    points = nullptr;
    blockWords = nullptr;
    cellVisibilityMask = nullptr;
    coarseWater = nullptr;
    outsideRects = kOutsideRects;
    // Must stay equal to the number of rectangles in kOutsideRects.
    outsideRectCount = 3;
    waterOffset = 0.075f;
    spareWords[0] = 0;
    spareWords[1] = 0;
    spareFloats[0] = 1.0f;
    spareFloats[1] = 1.0f;
    // CStageData::Allocate does nothing while this is 0.
    enabled = 1;
}

// The block records were built by placement new in raw heap memory, so their destructors are
// called by hand before the memory goes back. The cells, points and other arrays handed to Setup
// are not owned and stay untouched.
void CStageDesc::Release() {
    if (blocks != nullptr) {
        for (std::uint32_t n = 0; n < blockCount; ++n) blocks[n].~CBlockInfo();
        GameHeapFree(blocks);
    }
    if (blockDetail != nullptr) GameHeapFree(blockDetail);
    blocks = nullptr;
    blockDetail = nullptr;
    blockCount = 0;
    isBattleStage = 0;
}

void CStageDesc::Setup(const SStageDescSetup& setup) {
    cellsX = setup.cellsX;
    cellsZ = setup.cellsZ;
    cells = setup.cells;
    points = setup.points;
    coarseWater = setup.coarseWater;
    blockWords = setup.blockWords;
    cellVisibilityMask = setup.cellVisibilityMask;
    Release();
    // Has to come after Release, which resets the flag to 0.
    isBattleStage = setup.battle ? 1 : 0;
    // Only whole blocks count. With blocks of 32 x 32 cells the land map gives 35 x 45 = 1575. A
    // block size of 0 gives none instead of a division by zero.
    const std::uint32_t count = blockCellsX != 0 && blockCellsZ != 0 ? (cellsZ / blockCellsZ) * (cellsX / blockCellsX) : 0;
    if (count > 0) {
        void* records = GameHeapAlloc(16, sizeof(CBlockInfo) * count);
        void* detail = GameHeapAlloc(16, count);
        // Both arrays or neither: if one allocation fails the other is given back, blocks stays
        // null and blockCount stays 0.
        if (records != nullptr && detail != nullptr) {
            blocks = static_cast<CBlockInfo*>(records);
            for (std::uint32_t n = 0; n < count; ++n) ::new (&blocks[n]) CBlockInfo();
            blockDetail = static_cast<std::uint8_t*>(detail);
            // All blocks start out with the hidden level.
            std::memset(blockDetail, kDetailHidden, count);
            blockCount = count;
        } else {
            GameHeapFree(records);
            GameHeapFree(detail);
        }
    }
    // The tables are built even when the block records could not be allocated.
    SelectTypeTables();
    BuildUvTableA(1);
    BuildPatternUvs();
    BuildUvTableB(1);
}

// Cells with the same x lie together: on the land map cell (2, 3) has index 2 x 1120 + 3 = 2243.
// Outside the grid the result is null.
CTerrainCell* CStageDesc::Cell(std::uint32_t x, std::uint32_t z) const {
    if (cells == nullptr || x >= cellsX || z >= cellsZ) return nullptr;
    return &cells[static_cast<std::size_t>(x) * cellsZ + z];
}

// Indices up to and including cellsX and cellsZ are valid, as there is one more point than cells
// each way. The row length is therefore cellsZ + 1, and point (2, 3) of the land map has index 2 x
// 1121 + 3 = 2245.
CGrid* CStageDesc::Point(std::uint32_t i, std::uint32_t j) const {
    if (points == nullptr || i > cellsX || j > cellsZ) return nullptr;
    return &points[static_cast<std::size_t>(i) * (cellsZ + 1) + j];
}

// Blocks are stored the other way round from cells and points: those with the same z lie together.
const CBlockInfo* CStageDesc::Block(std::uint32_t bx, std::uint32_t bz) const {
    if (blocks == nullptr || bx >= BlocksX() || bz >= BlocksZ()) return nullptr;
    const std::size_t index = bx + static_cast<std::size_t>(bz) * BlocksX();
    // The records were counted in Setup, so the index is held against that count too and not just
    // against the present grid size.
    return index < blockCount ? &blocks[index] : nullptr;
}

// Picks the cell under (x, z), then one of its two triangles, and takes the height of that
// triangle's plane. Outside the grid the answer is 0, which a caller cannot tell from ground at
// height 0.
float CStageDesc::GetTerrainHeightAt(float x, float z) const {
    // The negated tests also turn a NaN away.
    if (points == nullptr || cellsX == 0 || cellsZ == 0) return 0.0f;
    if (!(x >= originX) || x >= originX + static_cast<float>(cellsX) * cellWidth) return 0.0f;
    if (!(z >= originZ) || z >= originZ + static_cast<float>(cellsZ) * cellDepth) return 0.0f;
    // A point on the far edge would need the points beyond it: it takes the last cell.
    const float fi = (x - originX) / cellWidth;
    const float fj = (z - originZ) / cellDepth;
    const std::uint32_t i = fi > 0.0f ? std::min(static_cast<std::uint32_t>(fi), cellsX - 1) : 0;
    const std::uint32_t j = fj > 0.0f ? std::min(static_cast<std::uint32_t>(fj), cellsZ - 1) : 0;

    const float step = TerrainHeightStep();
    const std::size_t stride = cellsZ + 1;
    // From here row[0] is P0, row[stride] is P1 one step along x, row[1] is P2 one step along z,
    // and row[stride + 1] is P3 across the cell.
    const CGrid* row = points + static_cast<std::size_t>(i) * stride + j;
    const float xi = originX + static_cast<float>(i) * cellWidth;
    const float xi1 = originX + static_cast<float>(i + 1) * cellWidth;
    const float zj = originZ + static_cast<float>(j) * cellDepth;
    const float zj1 = originZ + static_cast<float>(j + 1) * cellDepth;
    const vhgl::S_VECTOR3 p1{xi1, static_cast<float>(row[stride].height) * step, zj};
    const vhgl::S_VECTOR3 p2{xi, static_cast<float>(row[1].height) * step, zj1};

    // The cell is split along the diagonal from P1 to P2: (P0, P1, P2) on the side of P0, and on
    // the cell's first edge, where the slope of the point from P2 has no finite value.
    const float dx = x - xi;
    const float dz = z - zj1;
    const float length = std::sqrt(dx * dx + p2.y * p2.y + dz * dz);
    // The tangent is 1, so the limit is a slope of -1 from P2, the diagonal of a square cell. With
    // a cell 100 wide, a point 30 along x and 40 along z has dx = 30, dz = -60 and slope -2, on
    // the side of P0; at 80 and 60 the slope is -0.5, on the side of P3.
    if (std::fabs(dx) <= kEpsilon * length || dz / dx <= -std::tan(kEighthTurn)) {
        const vhgl::S_VECTOR3 p0{xi, static_cast<float>(row[0].height) * step, zj};
        return PlaneHeight(p0, p1, p2, x, z);
    }
    const vhgl::S_VECTOR3 p3{xi1, static_cast<float>(row[stride + 1].height) * step, zj1};
    return PlaneHeight(p3, p2, p1, x, z);
}

float GetTerrainHeightAt(float x, float z) { return GetStageDesc().GetTerrainHeightAt(x, z); }

// Callers keep the number and compare it later; a different one means that heights they derived
// are out of date. The key covers changed pointers, sizes, placement and scale, while new contents
// in the same arrays are reported through MarkGroundRead.
std::uint32_t GroundStamp() {
    const CStageDesc& d = GetStageDesc();
    SGroundKey key;
    key.points = d.points;
    key.coarseWater = d.coarseWater;
    key.cellsX = d.cellsX;
    key.cellsZ = d.cellsZ;
    key.originX = d.originX;
    key.originZ = d.originZ;
    key.cellWidth = d.cellWidth;
    key.cellDepth = d.cellDepth;
    key.waterOffset = d.waterOffset;
    key.heightScale = g_heightScale;
    if (!key.Matches(g_groundKey)) {
        g_groundKey = key;
        NextGroundStamp();
    }
    return g_groundStamp;
}

void MarkGroundRead() { NextGroundStamp(); }

// Bit 0 of n steps along x and bit 1 along z, giving (i, j), (i + 1, j), (i, j + 1), (i + 1, j +
// 1). Callers depend on this order: corners 1 and 2 are the ends of the diagonal that splits the
// cell. A corner off the grid keeps its place but gets height 0.
void CStageDesc::GetCellCorners(std::int32_t i, std::int32_t j, vhgl::S_VECTOR4 out[4]) const {
    const float step = TerrainHeightStep();
    for (int n = 0; n < 4; ++n) {
        const std::int32_t pi = i + (n & 1);
        const std::int32_t pj = j + (n >> 1);
        const CGrid* p = pi >= 0 && pj >= 0 ? Point(static_cast<std::uint32_t>(pi), static_cast<std::uint32_t>(pj)) : nullptr;
        // Places are counted from 0 in steps of kCellSize, which agrees with the origin and cell
        // size that Init sets.
        out[n] = {static_cast<float>(pi) * kCellSize, p != nullptr ? static_cast<float>(p->height) * step : 0.0f,
                  static_cast<float>(pj) * kCellSize, 1.0f};
    }
}

// The first four corners are at the block's lowest height and the last four at its highest, both
// in the x and z order of GetCellCorners.
void CStageDesc::GetBlockBounds(std::int32_t bx, std::int32_t bz, vhgl::S_VECTOR4 out[8]) const {
    const std::int32_t blocksX = static_cast<std::int32_t>(BlocksX());
    const std::int32_t blocksZ = static_cast<std::int32_t>(BlocksZ());
    const auto along = [](std::int32_t b, std::int32_t limit, std::uint32_t cellsPer, float size, float origin) {
        // b may equal limit, because bx + 1 or bz + 1 of the last block is the far edge of the
        // grid. Anything beyond gives 0.
        if (b < 0 || b > limit) return 0.0f;
        return static_cast<float>(b) * static_cast<float>(cellsPer) * size + origin;
    };
    const float x0 = along(bx, blocksX, blockCellsX, cellWidth, originX);
    const float x1 = along(bx + 1, blocksX, blockCellsX, cellWidth, originX);
    const float z0 = along(bz, blocksZ, blockCellsZ, cellDepth, originZ);
    const float z1 = along(bz + 1, blocksZ, blockCellsZ, cellDepth, originZ);
    const CBlockInfo* block =
        bx >= 0 && bz >= 0 ? Block(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(bz)) : nullptr;
    const float low = block != nullptr ? block->minHeight : 0.0f;
    const float high = block != nullptr ? block->maxHeight : 0.0f;
    const float xs[4] = {x0, x1, x0, x1};
    const float zs[4] = {z0, z0, z1, z1};
    for (int n = 0; n < 4; ++n) {
        out[n] = {xs[n], low, zs[n], 1.0f};
        out[n + 4] = {xs[n], high, zs[n], 1.0f};
    }
}

bool CStageDesc::IsSubBlockAlpha(std::uint32_t qx, std::uint32_t qz, std::uint8_t value) const {
    // With qx and qz inside these limits the square's far points are still on the grid, so Point
    // does not return null below.
    if (points == nullptr || qx >= cellsX / kSquareCells || qz >= cellsZ / kSquareCells) return false;
    // Five points a side for four cells; the outer ones are shared with the neighbouring squares.
    for (std::uint32_t a = 0; a <= kSquareCells; ++a) {
        const CGrid* row = Point(qx * kSquareCells + a, qz * kSquareCells);
        for (std::uint32_t b = 0; b <= kSquareCells; ++b) {
            if (row[b].waterAlpha != value) return false;
        }
    }
    return true;
}

// Derives each block's kind, water level and height bounds from the points and the coarse water.
// It has to run again after Setup, which makes new records, and after a change of heights, water
// or height scale.
void CStageDesc::ClassifyBlocks() {
    if (blocks == nullptr || points == nullptr) return;
    const float step = TerrainHeightStep();
    const std::uint32_t coarseZ = cellsZ / kSquareCells;
    const std::uint32_t squaresX = blockCellsX / kSquareCells;
    const std::uint32_t squaresZ = blockCellsZ / kSquareCells;
    for (std::uint32_t bz = 0; bz < BlocksZ(); ++bz) {
        for (std::uint32_t bx = 0; bx < BlocksX(); ++bx) {
            CBlockInfo& block = blocks[bx + static_cast<std::size_t>(bz) * BlocksX()];
            // The block's grid points: its heights, and whether all its 4 x 4-cell squares have
            // no water showing or full water (their 5 x 5 points together are the block's).
            float low = 3.4028235e38f;
            float high = 1.1754944e-38f;
            bool allZero = true;
            bool allFull = true;
            // The end is included, so neighbouring blocks share their border points and their
            // bounds cover the edge between them.
            for (std::uint32_t i = bx * blockCellsX; i <= (bx + 1) * blockCellsX; ++i) {
                const CGrid* row = Point(i, bz * blockCellsZ);
                for (std::uint32_t j = 0; j <= blockCellsZ; ++j) {
                    const float h = static_cast<float>(row[j].height) * step;
                    low = std::min(low, h);
                    high = std::max(high, h);
                    allZero = allZero && row[j].waterAlpha == 0;
                    allFull = allFull && row[j].waterAlpha == 255;
                }
            }
            // The water level: that of the first coarse cell with water (z-rows of x), uniform
            // while every coarse cell after it stands at that level, a dry one included.
            float level = 0.0f;
            bool uniform = true;
            bool anyWater = false;
            for (std::uint32_t sz = 0; sz < squaresZ; ++sz) {
                for (std::uint32_t sx = 0; sx < squaresX; ++sx) {
                    const std::uint32_t qx = bx * squaresX + sx;
                    const std::uint32_t qz = bz * squaresZ + sz;
                    // Coarse bytes lie like cells, with those of one x together, so the index is
                    // qx times the coarse depth plus qz. Without coarse water each square counts
                    // as dry.
                    const std::uint8_t byte =
                        coarseWater != nullptr ? coarseWater[static_cast<std::size_t>(qx) * coarseZ + qz] : 0;
                    anyWater = anyWater || byte != 0;
                    // A byte of 10 with offset 0.075 and the land map's step of 33 stands at
                    // 10.075 x 33 = 332.475. A byte of 0 means dry and gets no offset.
                    const float o = byte == 0 ? 0.0f : (static_cast<float>(byte) + waterOffset) * step;
                    // The remaining squares are still visited, as anyWater has to cover the whole
                    // block.
                    if (!uniform) continue;
                    // Levels 0, 0, 10, 10 are uniform because level is still 0 while the dry
                    // squares pass; 10, 0 is not.
                    if (level > 0.0f && o != level) {
                        uniform = false;
                        continue;
                    }
                    level = std::max(level, o);
                }
            }
            // Kind 4 has no point with water alpha. Kinds 3 and 2 have full alpha and a uniform
            // level, with and without coarse water. The rest are 1 with coarse water and 0
            // without, so a fully covered block with two water levels ends up as 1.
            if (allZero) block.kind = 4;
            else if (allFull && uniform) block.kind = anyWater ? 3 : 2;
            else block.kind = anyWater ? 1 : 0;
            block.minHeight = low;
            block.waterLevel = level;
            // Water standing above the ground raises the top of the bounds that GetBlockBounds
            // returns.
            block.maxHeight = std::max(high, level);
        }
    }
}

// Recomputes normal and axis for the points from (x0, z0) up to, but not including, (x1, z1). The
// range is cut back from the grid's edges, so border points keep the values given by Flatten.
void CStageDesc::UpdateNormals(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) {
    if (points == nullptr) return;
    // Done in 64 bits, so that an empty grid gives -1 and no loop instead of wrapping to a huge
    // end.
    const std::int32_t iEnd = std::min<std::int64_t>(x1, static_cast<std::int64_t>(cellsX) - 1);
    const std::int32_t jEnd = std::min<std::int64_t>(z1, static_cast<std::int64_t>(cellsZ) - 1);
    float sine = 0.0f;
    float cosine = 0.0f;
    // Minus a quarter turn: the sine is -1 and the cosine about 0, so (x, y, z) turns into about
    // (x, z, -y). A normal straight up gives an axis along -z, as in Flatten.
    vhgl::SinCos(-2.0f * kEighthTurn, &sine, &cosine);
    for (std::int32_t i = std::max(x0, 1); i < iEnd; ++i) {
        for (std::int32_t j = std::max(z0, 1); j < jEnd; ++j) {
            vhgl::S_VECTOR4 a[4];  // cell (i - 1, j - 1)
            vhgl::S_VECTOR4 b[4];  // cell (i, j - 1)
            vhgl::S_VECTOR4 c[4];  // cell (i, j)
            GetCellCorners(i - 1, j - 1, a);
            GetCellCorners(i, j - 1, b);
            GetCellCorners(i, j, c);
            // The point is corner 3 of cell a, corner 2 of cell b and corner 0 of cell c. The four
            // faces added here all touch it, and as unit vectors they weigh the same whatever
            // their size.
            vhgl::S_VECTOR3 sum = FaceNormal(a[3], a[1], a[2]);
            sum = vhgl::Vec3Add(sum, FaceNormal(b[0], b[2], b[1]));
            sum = vhgl::Vec3Add(sum, FaceNormal(b[3], b[1], b[2]));
            sum = vhgl::Vec3Add(sum, FaceNormal(c[0], c[2], c[1]));
            const vhgl::S_VECTOR3 n = vhgl::Vec3Normalize(sum);
            // The loop limits keep i and j on the grid, so Point cannot return null here.
            CGrid& point = *Point(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
            point.normal[0] = EncodeUnit(n.x);
            point.normal[1] = EncodeUnit(n.y);
            point.normal[2] = EncodeUnit(n.z);
            // The stored normal turned a quarter turn back about x.
            const vhgl::S_VECTOR3 d{DecodeUnit(point.normal[0]), DecodeUnit(point.normal[1]), DecodeUnit(point.normal[2])};
            // Starts from the decoded bytes and not from n, so the axis fits the normal as it is
            // stored.
            const vhgl::S_VECTOR3 axis = vhgl::Vec3Normalize({d.x, d.y * cosine - d.z * sine, d.y * sine + d.z * cosine});
            point.axis[0] = EncodeUnit(axis.x);
            point.axis[1] = EncodeUnit(axis.y);
            point.axis[2] = EncodeUnit(axis.z);
        }
    }
}

// Finds where a ray meets the upper side of a triangle. The out parameters are optional and are
// written only on a hit. There is no upper limit on t, so a hit beyond start + direction counts
// too.
bool IntersectTerrainTriangle(vhgl::S_VECTOR4* out, float* distance, const vhgl::S_VECTOR4& start,
                              const vhgl::S_VECTOR4& direction, const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b,
                              const vhgl::S_VECTOR4& c) {
    // The front of a terrain triangle is its upper side.
    vhgl::S_PLANE plane{};
    // The points go in as a, c, b so that the normal points up for the corner orders IntersectCell
    // passes.
    if (!vhgl::PlaneFromPoints(plane, Xyz(a), Xyz(c), Xyz(b))) return false;
    const float facing = plane.a * direction.x + plane.b * direction.y + plane.c * direction.z;
    // A positive value means the ray comes from below, and a value near zero means it runs along
    // the plane, where the division for t would break down.
    if (facing > 0.0f || std::fabs(facing) <= kEpsilon) return false;
    // For a level plane at height 100, a start at 300 and a direction of -400 in y, t is -(300 -
    // 100) / -400 = 0.5.
    const float t = -(plane.a * start.x + plane.b * start.y + plane.c * start.z + plane.d) / facing;
    const vhgl::S_VECTOR4 hit{start.x + t * direction.x, start.y + t * direction.y, start.z + t * direction.z, start.w};
    // The hit already lies on the plane, so comparing x and z is enough. The negated test turns a
    // NaN away.
    if (!(t >= 0.0f) || !IsPointInTriangle(hit, c, b, a)) return false;
    if (out != nullptr) *out = hit;
    if (distance != nullptr) {
        const float ex = start.x - hit.x;
        const float ey = start.y - hit.y;
        const float ez = start.z - hit.z;
        *distance = std::sqrt(ex * ex + ey * ey + ez * ez);
    }
    return true;
}

// Tests the segment against the two triangles of one cell, after raising the corners to standing
// water or replacing them by a slope. Cells off the grid give false, and out is written only on a
// hit.
bool CStageDesc::IntersectCell(vhgl::S_VECTOR4* out, const vhgl::S_VECTOR4& start, const vhgl::S_VECTOR4& end,
                               std::int32_t i, std::int32_t j) const {
    if (points == nullptr || i < 0 || j < 0 || static_cast<std::uint32_t>(i) >= cellsX ||
        static_cast<std::uint32_t>(j) >= cellsZ) {
        return false;
    }
    vhgl::S_VECTOR4 p[4];
    GetCellCorners(i, j, p);
    // Water standing over the ground is the surface.
    if (IsTerrainCellRaised(*this, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j))) {
        const float cx = (static_cast<float>(i) + 0.5f) * kCellSize;
        const float cz = (static_cast<float>(j) + 0.5f) * kCellSize;
        const float water = GetTerrainCellHeight(*this, cx, cz);
        // Raised to one level at all four corners, so the water surface is flat across the cell;
        // lower water leaves the ground corners in place.
        if (water > GetTerrainHeightAt(cx, cz)) {
            for (vhgl::S_VECTOR4& corner : p) corner.y = water;
        }
    }
    const float lo = std::min(start.y, end.y);
    const float hi = std::max(start.y, end.y);
    // If no corner reaches the segment's lower end, the cell is wholly beneath it and the triangle
    // tests can be skipped.
    if (std::none_of(p, p + 4, [lo](const vhgl::S_VECTOR4& v) { return v.y >= lo; })) return false;
    // A segment wholly below the surface meets a slope between its two ends instead and reports
    // the ground there.
    const bool below = std::all_of(p, p + 4, [hi](const vhgl::S_VECTOR4& v) { return v.y > hi; });
    if (below) {
        p[0].y = lo;
        p[1].y = hi;
        p[2].y = hi;
        p[3].y = lo;
    }
    const vhgl::S_VECTOR4 direction{end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
    vhgl::S_VECTOR4 hit{};
    float distance = 0.0f;
    // The second triangle is tried only when the first is missed. Its corners run 3, 2, 1 so that
    // its upper side is the front as well.
    if (!IntersectTerrainTriangle(&hit, &distance, start, direction, p[0], p[1], p[2]) &&
        !IntersectTerrainTriangle(&hit, &distance, start, direction, p[3], p[2], p[1])) {
        return false;
    }
    if (below) {
        hit.y = static_cast<float>(Point(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j))->height) *
                TerrainHeightStep();
    }
    if (out != nullptr) *out = hit;
    return true;
}

// A point off the grid gives (0, 0, 0, 1), the same as a grid point there at height 0. Unlike
// GetCellCorners, this uses the description's own origin and cell size.
vhgl::S_VECTOR4 GetGridPointPosition(const CStageDesc& desc, std::uint32_t x, std::uint32_t z) {
    const CGrid* point = desc.Point(x, z);
    if (point == nullptr) return vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    return vhgl::S_VECTOR4{desc.originX + static_cast<float>(x) * desc.cellWidth,
                           static_cast<float>(point->height) * TerrainHeightStep(),
                           desc.originZ + static_cast<float>(z) * desc.cellDepth, 1.0f};
}
