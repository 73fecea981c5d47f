// The active terrain grid of the map stage: the land map (1440 x 1120 cells) or a battle stage
// (256 x 256), its grid points, cell records, 32 x 32-cell blocks and the coarse water map of one
// byte per 4 x 4 cells; and the terrain height under a world point.
//
// World axes: x along the grid's first index, z along its second, y up. Grid point (i, j) lies
// at (originX + i x cellWidth, height, originZ + j x cellDepth). Every array is x-major.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

// The height scale of the active grid: 330 on the land map, 500 on a battle stage. One height
// step is scale x 0.001 x 100 world units.
inline constexpr std::int32_t kLandHeightScale = 330;
inline constexpr std::int32_t kBattleHeightScale = 500;
[[nodiscard]] std::int32_t& TerrainHeightScale();
[[nodiscard]] float TerrainHeightStep();

// One grid point: a height in steps, the unit normal and a second axis, each component stored as
// int((v + 1) x 255 x 0.5) and read back as b x 2 / 255 - 1, and the water's opacity there. Eight
// bytes, laid out as a point record of a stage file.
class CGrid {
public:
    std::uint8_t height = 0;
    std::uint8_t normal[3] = {0, 0, 0};
    std::uint8_t axis[3] = {0, 0, 0};
    std::uint8_t waterAlpha = 0;
};
static_assert(sizeof(CGrid) == 8, "a grid point is its eight file bytes");

struct CTerrainCell {
    // A word of the stage's own that the files do not carry.
    std::uint32_t lead = 0;
    // Low four bits from the file; bit 4 + k: overlay layer k present.
    std::uint8_t flags = 0;
    // The game's terrain kind of the cell (below 40).
    std::uint8_t kind = 0;
    // Ground texture type 0-27 (above 27 counts as 27).
    std::uint8_t textureType = 0;
    // The file's fourth byte, kept as it came.
    std::uint8_t fourth = 0;
    std::uint8_t overlayPattern[4] = {0, 0, 0, 0};
    // The atlas units (row x 64 + column): the base layer, then overlays 0-3.
    std::uint16_t atlasIndex[5] = {0, 0, 0, 0, 0};
};

struct CBlockInfo {
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float waterLevel = 0.0f;
    // The block's flags. Its kind in the low bits: 4 dry, 3 / 2 under water all over (3 with
    // coarse water), 1 / 0 partly (1 with coarse water); bit 3 never drawn, bit 4 far from the
    // eye (the terrain detail selection's).
    std::uint8_t kind = 0;
};

// What CStageDesc::Setup makes active.
struct SStageDescSetup {
    std::uint32_t cellsX = 0;
    std::uint32_t cellsZ = 0;
    CTerrainCell* cells = nullptr;
    CGrid* points = nullptr;
    std::uint8_t* coarseWater = nullptr;
    const std::uint16_t* blockWords = nullptr;
    std::uint8_t* cellVisibilityMask = nullptr;
    bool battle = false;
};

struct SUvRect {
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
};

struct STypeRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class CStageDesc {
public:
    static constexpr float kCellSize = 250.0f;
    static constexpr std::uint32_t kLandCellsX = 1440;
    static constexpr std::uint32_t kLandCellsZ = 1120;
    static constexpr std::uint32_t kBattleCells = 256;
    static constexpr std::uint32_t kBlockCells = 32;
    static constexpr int kTextureTypes = 28;
    static constexpr int kAtlasUnits = 64;

    CStageDesc() = default;
    ~CStageDesc();
    CStageDesc(const CStageDesc&) = delete;
    CStageDesc& operator=(const CStageDesc&) = delete;

    // The land map's constants, no arrays; enabled.
    void Init();
    // Frees the block records and block detail bytes; back to the land map's flag.
    void Release();
    // Makes the grid active: its arrays, fresh block records (from the game heap) and detail
    // bytes of 7, the texture tables of its kind, the UV tables at scale 1.
    void Setup(const SStageDescSetup& setup);

    [[nodiscard]] float GetTerrainHeightAt(float x, float z) const;
    // P0 (i, j), P1 (i + 1, j), P2 (i, j + 1), P3 (i + 1, j + 1) at 250 units a cell, w = 1.
    void GetCellCorners(std::int32_t i, std::int32_t j, vhgl::S_VECTOR4 out[4]) const;
    // The block's box: four corners at its lowest height, then the same four at its highest.
    void GetBlockBounds(std::int32_t bx, std::int32_t bz, vhgl::S_VECTOR4 out[8]) const;
    void ClassifyBlocks();
    // All 5 x 5 grid points of the 4 x 4-cell square (qx, qz) have that water opacity.
    [[nodiscard]] bool IsSubBlockAlpha(std::uint32_t qx, std::uint32_t qz, std::uint8_t value) const;
    // Grid points x0 <= i < x1, z0 <= j < z1 (kept off the border).
    void UpdateNormals(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1);
    // The segment from start to end against cell (i, j) (water over it counts as its surface);
    // the hit point in out.
    [[nodiscard]] bool IntersectCell(vhgl::S_VECTOR4* out, const vhgl::S_VECTOR4& start, const vhgl::S_VECTOR4& end,
                                     std::int32_t i, std::int32_t j) const;

    // Texture layers. The UV tables at a scale of 1-16 (0 counts as 1, more than 16 as 16).
    void BuildUvTableA(std::uint32_t scale);
    void BuildUvTableB(std::uint32_t scale);
    void BuildPatternUvs();
    // Every cell with x < x1 and z < z1, always from (0, 0): its base unit and overlay layers.
    void BuildCellLayers(std::uint32_t x0, std::uint32_t z0, std::uint32_t x1, std::uint32_t z1);
    // The overlay layers of one texture type of cell (x, z) by its corner mask (masks[type]);
    // the new layer count.
    int AddOverlayLayer(std::uint32_t x, std::uint32_t z, int type, const std::uint8_t* masks, int count);
    // The atlas unit (row x 64 + column) of a texture type at cell (x, z).
    [[nodiscard]] std::uint16_t TypeUnit(int type, std::uint32_t x, std::uint32_t z) const;

    // Null outside the grid or without arrays.
    [[nodiscard]] CTerrainCell* Cell(std::uint32_t x, std::uint32_t z) const;
    [[nodiscard]] CGrid* Point(std::uint32_t i, std::uint32_t j) const;
    [[nodiscard]] const CBlockInfo* Block(std::uint32_t bx, std::uint32_t bz) const;
    [[nodiscard]] std::uint32_t BlocksX() const { return cellsX / blockCellsX; }
    [[nodiscard]] std::uint32_t BlocksZ() const { return cellsZ / blockCellsZ; }

    float originX = 0.0f;
    float originZ = 0.0f;
    float cellWidth = 250.0f;
    float cellDepth = 250.0f;
    std::uint32_t cellsX = kLandCellsX;
    std::uint32_t cellsZ = kLandCellsZ;
    std::uint32_t blockCellsX = kBlockCells;
    std::uint32_t blockCellsZ = kBlockCells;
    CTerrainCell* cells = nullptr;
    CGrid* points = nullptr;
    const std::uint16_t* blockWords = nullptr;
    std::uint8_t* cellVisibilityMask = nullptr;
    std::int32_t halfGridX = 0;
    std::int32_t halfGridZ = 0;
    std::uint32_t* halfGrid = nullptr;
    const STypeRect* outsideRects = nullptr;
    std::int32_t outsideRectCount = 0;
    float waterOffset = 0.075f;
    std::uint8_t* coarseWater = nullptr;
    std::uint32_t uvScaleB = 1;
    std::uint32_t uvScaleA = 1;
    std::int32_t spareWords[2] = {0, 0};
    float spareFloats[2] = {1.0f, 1.0f};
    // The part of the map textures the grid covers (the map coordinates of its corners).
    SUvRect mapUvRect{0.0f, 0.0f, 1.0f, 1.0f};
    CBlockInfo* blocks = nullptr;
    std::uint8_t* blockDetail = nullptr;
    std::uint32_t blockCount = 0;
    SUvRect uvTableA[kAtlasUnits * kAtlasUnits];
    SUvRect patternUvs[16];
    SUvRect uvTableB[kAtlasUnits * kAtlasUnits];
    const STypeRect* typeRects = nullptr;
    const std::int32_t* typeTileSizes = nullptr;
    std::uint8_t enabled = 0;
    std::uint8_t isBattleStage = 0;

private:
    // The texture types' rectangles and tile sizes of the land map or of a battle stage.
    void SelectTypeTables();
    void BuildUvTable(SUvRect* table, std::uint32_t scale);
};

// Grid point (x, z) of the grid: (originX + x x cellWidth, height x the height step, originZ + z x
// cellDepth), w 1; (0, 0, 0) outside 0..cellsX and 0..cellsZ or without points.
[[nodiscard]] vhgl::S_VECTOR4 GetGridPointPosition(const CStageDesc& desc, std::uint32_t x, std::uint32_t z);

// The stage's grid (that of the stage object).
[[nodiscard]] CStageDesc& GetStageDesc();
// The terrain height at world (x, z) on the stage's grid; 0 outside it.
[[nodiscard]] float GetTerrainHeightAt(float x, float z);
// A number (never 0) that stays the same while nothing the ground's height at a point depends on
// changes: the stage grid's arrays, place, size and water offset, the height scale, a grid read
// anew. What keeps a height worked out keeps it with this.
[[nodiscard]] std::uint32_t GroundStamp();
// A grid read into its arrays anew: the stamp moves on.
void MarkGroundRead();
// The ray test against one triangle: false when the ray runs parallel to it, meets its plane
// behind start, misses it, or comes from below (a, b, c run as the terrain's triangles, whose
// upper side is their front). The hit point and its distance from start.
[[nodiscard]] bool IntersectTerrainTriangle(vhgl::S_VECTOR4* out, float* distance, const vhgl::S_VECTOR4& start,
                                            const vhgl::S_VECTOR4& direction, const vhgl::S_VECTOR4& a,
                                            const vhgl::S_VECTOR4& b, const vhgl::S_VECTOR4& c);
