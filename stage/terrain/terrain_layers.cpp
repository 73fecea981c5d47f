// The ground's texture layers: the UV tables of the 64 x 64-unit atlas, the blend patterns'
// rectangles and each cell's base and overlay layers (see stage_desc.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kUnits = CStageDesc::kAtlasUnits;
constexpr int kTypes = CStageDesc::kTextureTypes;
constexpr int kLastType = kTypes - 1;

// Both arrays are indexed by texture type, so a type's rectangle and its tile size must stay at
// the same position.
struct STypeTables {
    STypeRect rects[kTypes];
    std::int32_t tileSizes[kTypes];
};

// The first twelve types take 16-unit squares in the top three quarters of the atlas, the next
// sixteen 8-unit squares in the two rows below.
constexpr STypeTables kLandTypes = {
    {{0, 0, 16, 16},   {16, 0, 32, 16},  {32, 0, 48, 16},  {48, 0, 64, 16},  {0, 16, 16, 32},  {16, 16, 32, 32},
     {32, 16, 48, 32}, {48, 16, 64, 32}, {0, 32, 16, 48},  {16, 32, 32, 48}, {32, 32, 48, 48}, {48, 32, 64, 48},
     {0, 48, 8, 56},   {8, 48, 16, 56},  {16, 48, 24, 56}, {24, 48, 32, 56}, {32, 48, 40, 56}, {40, 48, 48, 56},
     {48, 48, 56, 56}, {56, 48, 64, 56}, {0, 56, 8, 64},   {8, 56, 16, 64},  {16, 56, 24, 64}, {24, 56, 32, 64},
     {32, 56, 40, 64}, {40, 56, 48, 64}, {48, 56, 56, 64}, {56, 56, 64, 64}},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

// The upper left quarter of the atlas, 32 of its 64 units each way.
constexpr STypeRect kWhole{0, 0, 32, 32};
// Types from 10 on repeat type 0's rectangle. BuildUvTable takes the first match, so units in that
// quarter are always worked out as type 0.
constexpr STypeTables kBattleTypes = {
    {kWhole,           {32, 0, 64, 32},  {0, 32, 16, 48}, {16, 32, 32, 48}, {0, 48, 16, 64}, {16, 48, 32, 64},
     {32, 32, 48, 48}, {48, 32, 64, 48}, {32, 48, 48, 64}, {48, 48, 64, 64}, kWhole, kWhole, kWhole, kWhole,
     kWhole,           kWhole,           kWhole,          kWhole,           kWhole,          kWhole, kWhole,
     kWhole,           kWhole,           kWhole,          kWhole,           kWhole,          kWhole, kWhole},
    {32, 32, 16, 16, 16, 16, 16, 16, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
};

// The blend pattern(s) of an overlay by the corners its type holds (bit 0 (x, z), 1 (x + 1, z),
// 2 (x, z + 1), 3 (x + 1, z + 1)); -1: none. Masks 3 and 12 alternate along x, 5 and 10 along z.
struct SMaskPatterns {
    int first;
    // Set for the diagonal masks 6 and 9, which are drawn as two single-corner patterns: 6 is
    // corners 1 and 2, hence 12 and 3.
    int second;
};

// Masks 0 and 15 give no pattern. An overlay never has 15, because the base type holds at least
// one corner.
SMaskPatterns PatternsOf(int mask, std::uint32_t x, std::uint32_t z) {
    const bool oddX = (x & 1) != 0;
    const bool oddZ = (z & 1) != 0;
    switch (mask) {
        case 1: return {15, -1};
        case 2: return {12, -1};
        case 3: return {oddX ? 13 : 14, -1};
        case 4: return {3, -1};
        case 5: return {oddZ ? 7 : 11, -1};
        case 6: return {3, 12};
        case 7: return {5, -1};
        case 8: return {0, -1};
        case 9: return {0, 15};
        case 10: return {oddZ ? 4 : 8, -1};
        case 11: return {6, -1};
        case 12: return {oddX ? 1 : 2, -1};
        case 13: return {9, -1};
        case 14: return {10, -1};
        default: return {-1, -1};
    }
}

}  // namespace

// The pointers refer to constant tables and own nothing. After isBattleStage changes this must be
// called again, since BuildUvTable selects the tables itself only while a pointer is null.
void CStageDesc::SelectTypeTables() {
    const STypeTables& tables = isBattleStage != 0 ? kBattleTypes : kLandTypes;
    typeRects = tables.rects;
    typeTileSizes = tables.tileSizes;
}

// Each unit's offset in its type's rectangle is multiplied by the step m and wrapped at the
// rectangle's size, so a larger scale repeats the texture sooner. With land type 0 and scale 4,
// column 5 gives 20 % 16 = 4, so u runs from 4/64 to 8/64.
void CStageDesc::BuildUvTable(SUvRect* table, std::uint32_t scale) {
    if (typeRects == nullptr || typeTileSizes == nullptr) SelectTypeTables();
    const std::int32_t s = static_cast<std::int32_t>(scale);
    for (std::int32_t r = 0; r < kUnits; ++r) {
        for (std::int32_t c = 0; c < kUnits; ++c) {
            int k = 0;
            while (k < kTypes && !(typeRects[k].left <= c && c < typeRects[k].right && typeRects[k].top <= r &&
                                   r < typeRects[k].bottom)) {
                ++k;
            }
            // A unit outside every rectangle keeps what it had.
            if (k == kTypes) continue;
            const STypeRect& rect = typeRects[k];
            const std::int32_t t = typeTileSizes[k];
            // The cap keeps a step within one tile: at scale 16 an 8-unit type still steps by 8
            // and shows its whole tile in every cell.
            const std::int32_t m = std::min(t, s);
            const std::int32_t fc = (m * (c - rect.left)) % (rect.right - rect.left);
            const std::int32_t left = rect.left + fc;
            const std::int32_t top = rect.top + (m * (r - rect.top)) % (rect.bottom - rect.top);
            // For a 16-unit tile this is 1/256, a quarter of a unit. It is applied only at the
            // rectangle's outer edges, to keep filtering off the neighbouring tile; inner edges
            // stay exact so that adjoining cells meet.
            const float inset = static_cast<float>(t) * (1.0f / 4096.0f);
            SUvRect& uv = table[r * kUnits + c];
            uv.uMin = static_cast<float>(left) / 64.0f + (fc == 0 ? inset : 0.0f);
            uv.vMin = static_cast<float>(top) / 64.0f + (top == rect.top ? inset : 0.0f);
            uv.uMax = static_cast<float>(left + m) / 64.0f - (left + m == rect.right ? inset : 0.0f);
            uv.vMax = static_cast<float>(top + m) / 64.0f - (top + m == rect.bottom ? inset : 0.0f);
        }
    }
}

namespace {

// A scale of 0 would make every step 0 and each UV rectangle empty, so it becomes 1.
std::uint32_t ClampScale(std::uint32_t scale) { return std::clamp<std::uint32_t>(scale, 1, 16); }

}  // namespace

void CStageDesc::BuildUvTableA(std::uint32_t scale) {
    uvScaleA = ClampScale(scale);
    BuildUvTable(uvTableA, uvScaleA);
}

void CStageDesc::BuildUvTableB(std::uint32_t scale) {
    uvScaleB = ClampScale(scale);
    BuildUvTable(uvTableB, uvScaleB);
}

// Sixteen patterns, row by row, fill a square of 0.25 by 0.25. Pattern 7 is row 1, column 3: u
// from 0.1875 to 0.2421875, with the inset on its outer side, and v from 0.0625 to 0.125.
void CStageDesc::BuildPatternUvs() {
    constexpr float kStep = 0.0625f;
    constexpr float kInset = 0.0078125f;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SUvRect& uv = patternUvs[row * 4 + col];
            uv.uMin = static_cast<float>(col) * kStep + (col == 0 ? kInset : 0.0f);
            uv.vMin = static_cast<float>(row) * kStep + (row == 0 ? kInset : 0.0f);
            uv.uMax = static_cast<float>(col + 1) * kStep - (col == 3 ? kInset : 0.0f);
            uv.vMax = static_cast<float>(row + 1) * kStep - (row == 3 ? kInset : 0.0f);
        }
    }
}

// Wraps the cell's position into the type's rectangle and returns an index laid out like the UV
// tables. Land type 5 at x 20, z 3 gives column 20 and row 19, so 19 * 64 + 20 = 1236. The scale
// plays no part, and typeRects must already be set.
std::uint16_t CStageDesc::TypeUnit(int type, std::uint32_t x, std::uint32_t z) const {
    const STypeRect& rect = typeRects[std::clamp(type, 0, kLastType)];
    const std::uint32_t row = static_cast<std::uint32_t>(rect.top) + z % static_cast<std::uint32_t>(rect.bottom - rect.top);
    const std::uint32_t col = static_cast<std::uint32_t>(rect.left) + x % static_cast<std::uint32_t>(rect.right - rect.left);
    return static_cast<std::uint16_t>(row * kUnits + col);
}

// Returns the new layer count, or the given one when nothing is added. Mask 6 at count 0 fills
// atlasIndex 1 and 2 with the same unit, sets patterns 3 and 12 and flag bits 4 and 5, and returns
// 2.
int CStageDesc::AddOverlayLayer(std::uint32_t x, std::uint32_t z, int type, const std::uint8_t* masks, int count) {
    CTerrainCell* cell = Cell(x, z);
    if (cell == nullptr || type < 0 || type > kLastType) return count;
    const SMaskPatterns patterns = PatternsOf(masks[type], x, z);
    const std::uint16_t unit = TypeUnit(type, x, z);
    for (const int pattern : {patterns.first, patterns.second}) {
        // Four layers at most: the base type always holds a corner, so three are ever used.
        if (pattern < 0 || count < 0 || count >= 4) continue;
        // Slot 0 belongs to the base layer, so overlay n has its unit at n + 1 but its pattern at
        // n.
        cell->atlasIndex[count + 1] = unit;
        cell->overlayPattern[count] = static_cast<std::uint8_t>(pattern);
        cell->flags = static_cast<std::uint8_t>(cell->flags | (1u << (4 + count)));
        ++count;
    }
    return count;
}

// Rebuilds the cells from (0, 0) up to, but not including, (x1, z1). The lowest type on a cell's
// four corners becomes the base and the higher ones lie over it. Corners 3, 3, 7, 7 give base 3
// and type 7 with mask 12, so pattern 2 at even x and 1 at odd x.
void CStageDesc::BuildCellLayers(std::uint32_t /*x0*/, std::uint32_t /*z0*/, std::uint32_t x1, std::uint32_t z1) {
    // Unlike BuildUvTable, this does not select the type tables; without them the cells stay as
    // they were.
    if (cells == nullptr || typeRects == nullptr) return;
    x1 = std::min(x1, cellsX);
    z1 = std::min(z1, cellsZ);
    // A cell's layers depend only on the texture types around it, which this never changes, so
    // the cells go in their order in memory.
    for (std::uint32_t x = 0; x < x1; ++x) {
        for (std::uint32_t z = 0; z < z1; ++z) {
            CTerrainCell& cell = cells[static_cast<std::size_t>(x) * cellsZ + z];
            // Drops the overlay bits of an earlier build, which AddOverlayLayer only ever adds to,
            // and keeps the lower four.
            cell.flags &= 0x0F;
            std::fill(std::begin(cell.atlasIndex), std::end(cell.atlasIndex), std::uint16_t{0});
            std::fill(std::begin(cell.overlayPattern), std::end(cell.overlayPattern), std::uint8_t{0});
            std::uint8_t masks[kTypes] = {};
            int base = kTypes;
            int top = -1;
            for (std::uint32_t corner = 0; corner < 4; ++corner) {
                const std::uint32_t cx = x + (corner & 1);
                const std::uint32_t cz = z + (corner >> 1);
                // Cells on the far edges have fewer corners; the last cell of the grid has just
                // its own and so gets no overlay.
                if (cx >= cellsX || cz >= cellsZ) continue;
                const int type = std::min<int>(cells[static_cast<std::size_t>(cx) * cellsZ + cz].textureType, kLastType);
                masks[type] = static_cast<std::uint8_t>(masks[type] | (1u << corner));
                base = std::min(base, type);
                top = std::max(top, type);
            }
            if (base == kTypes) base = 8;
            cell.atlasIndex[0] = TypeUnit(base, x, z);
            // The types after the base in turn; those on no corner add nothing.
            int count = 0;
            // Ascending order matters: it decides which slot each overlay takes, lower types
            // first.
            for (int type = base + 1; type <= top; ++type) {
                if (masks[type] != 0) count = AddOverlayLayer(x, z, type, masks, count);
            }
        }
    }
}
