// The coarse height grid of the stage's description: the heights that the unit rules, the
// cameras, the battle and its figures read without the fine terrain.
//
// The fine grid has R rows of cells along x and N columns along z; every coarse cell covers 4 x 4
// fine cells and keeps one byte, rows of N / 4 bytes one after the other. A byte of 0 has no
// height; any other gives (byte + base height) x scale x 0.001 x 100, the scale in thousandths.
//
// Provisional until the stage's terrain is built: the description holds only these fields and
// the bytes are lent to it (they stay the owner's).
#pragma once

#include <cstdint>

// The terrain height scale of the land map, in thousandths.
inline constexpr std::int32_t kTerrainHeightScale = 330;

struct CStageDesc {
    float originX = 0.0f;
    float originZ = 0.0f;
    // Fine cell sizes along x and z.
    float cellSizeX = 250.0f;
    float cellSizeZ = 250.0f;
    // Fine cells along x (R) and along z (N).
    std::uint32_t rowCount = 0;
    std::uint32_t columnCount = 0;
    // Fine cells per column block along z.
    std::uint32_t blockStep = 32;
    float baseHeight = 0.0f;
    // (rowCount / 4) x (columnCount / 4) bytes, or null before the terrain is read.
    const std::uint8_t* coarse = nullptr;
};

// The stage's description (that of the CStage singleton).
[[nodiscard]] CStageDesc& GetStageDesc();

// The z of the centre of column block a, for 0 <= a < N / step; else 0.
[[nodiscard]] float GetTerrainColumnBlockCentre(int block);
// The height of a coarse cell (row along x, column along z). An index past the last row or
// column reads the last one, and so does a negative index taken as unsigned. 0 for a byte of 0
// and for a grid without bytes.
[[nodiscard]] float GetTerrainCoarseCellHeight(std::uint32_t row, std::uint32_t column);
// The height of the coarse cell under the world point (x, z), each offset from the origin over
// four fine cells truncated towards zero; a point before the origin reads the last row or column.
[[nodiscard]] float GetTerrainCellHeight(float x, float z);
// True when the coarse cell over the fine cell (row, column) has a byte and a height above 0.
[[nodiscard]] bool IsTerrainCellRaised(std::uint32_t row, std::uint32_t column);
