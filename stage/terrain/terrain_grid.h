// The coarse water grid of the stage's terrain, as the unit rules, the cameras, the battle and
// its figures read it without the fine heights.
//
// The grid has cellsX cells along x and cellsZ along z; every coarse cell covers 4 x 4 cells and
// keeps one byte, x-major (cellsZ / 4 bytes for each coarse x). A byte of 0 has no water; any other
// gives (byte + waterOffset) x the height step of the terrain's scale.
#pragma once

#include <cstdint>

class CStageDesc;

// The z of the centre of column block a (blockCellsZ cells along z), for 0 <= a < cellsZ /
// blockCellsZ; else 0.
[[nodiscard]] float GetTerrainColumnBlockCentre(int block);
// The height of a coarse cell (row along x, column along z). An index past the last row or
// column reads the last one, and so does a negative index taken as unsigned. 0 for a byte of 0
// and for a grid without bytes.
[[nodiscard]] float GetTerrainCoarseCellHeight(std::uint32_t row, std::uint32_t column);
// The height of the coarse cell under the world point (x, z), each offset from the origin over
// four cells truncated towards zero; a point before the origin reads the last row or column.
[[nodiscard]] float GetTerrainCellHeight(float x, float z);
// True when the coarse cell over the cell (row, column) has a byte and a height above 0.
[[nodiscard]] bool IsTerrainCellRaised(std::uint32_t row, std::uint32_t column);

// The same over a grid of one's own.
[[nodiscard]] float GetTerrainCellHeight(const CStageDesc& desc, float x, float z);
[[nodiscard]] bool IsTerrainCellRaised(const CStageDesc& desc, std::uint32_t row, std::uint32_t column);
