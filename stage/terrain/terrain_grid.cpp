#include "stage/terrain/terrain_grid.h"

#include <cstddef>
#include <cstdint>

#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kCoarseCell = 4;

// The coarse byte at (row, column) with both clamped to the grid; null when the grid has none.
const std::uint8_t* CoarseByte(const CStageDesc& desc, std::uint32_t row, std::uint32_t column) {
    const std::uint32_t rows = desc.cellsX / kCoarseCell;
    const std::uint32_t columns = desc.cellsZ / kCoarseCell;
    if (desc.coarseWater == nullptr || rows == 0 || columns == 0) return nullptr;
    if (row > rows - 1) row = rows - 1;
    if (column > columns - 1) column = columns - 1;
    return desc.coarseWater + static_cast<std::size_t>(row) * columns + column;
}

float HeightOfByte(const CStageDesc& desc, std::uint8_t value) {
    if (value == 0) return 0.0f;
    return (static_cast<float>(value) + desc.waterOffset) * static_cast<float>(TerrainHeightScale()) * 0.001f * 100.0f;
}

// The coarse index of an offset over a coarse cell's size, truncated towards zero and taken as
// unsigned, so that a negative one lies past the last. A quotient that no integer holds (a NaN,
// an infinity, a cell size of 0) lies past the last as well.
std::uint32_t CoarseIndex(float offset, float coarseSize) {
    const float q = offset / coarseSize;
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return UINT32_MAX;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(q));
}

}  // namespace

float GetTerrainColumnBlockCentre(int block) {
    const CStageDesc& desc = GetStageDesc();
    // A step of 0 makes no blocks.
    if (block < 0 || desc.blockCellsZ == 0 || static_cast<std::uint32_t>(block) >= desc.cellsZ / desc.blockCellsZ) {
        return 0.0f;
    }
    const std::uint64_t a = static_cast<std::uint32_t>(block);
    const float start = static_cast<float>(a * desc.blockCellsZ) * desc.cellDepth + desc.originZ;
    const float end = static_cast<float>((a + 1) * desc.blockCellsZ) * desc.cellDepth + desc.originZ;
    return (end + start) * 0.5f;
}

float GetTerrainCoarseCellHeight(std::uint32_t row, std::uint32_t column) {
    const CStageDesc& desc = GetStageDesc();
    const std::uint8_t* value = CoarseByte(desc, row, column);
    return value != nullptr ? HeightOfByte(desc, *value) : 0.0f;
}

float GetTerrainCellHeight(const CStageDesc& desc, float x, float z) {
    const std::uint32_t row = CoarseIndex(x - desc.originX, static_cast<float>(kCoarseCell) * desc.cellWidth);
    const std::uint32_t column = CoarseIndex(z - desc.originZ, static_cast<float>(kCoarseCell) * desc.cellDepth);
    const std::uint8_t* value = CoarseByte(desc, row, column);
    return value != nullptr ? HeightOfByte(desc, *value) : 0.0f;
}

float GetTerrainCellHeight(float x, float z) { return GetTerrainCellHeight(GetStageDesc(), x, z); }

bool IsTerrainCellRaised(const CStageDesc& desc, std::uint32_t row, std::uint32_t column) {
    const std::uint8_t* value = CoarseByte(desc, row / kCoarseCell, column / kCoarseCell);
    return value != nullptr && *value != 0 && HeightOfByte(desc, *value) > 0.0f;
}

bool IsTerrainCellRaised(std::uint32_t row, std::uint32_t column) { return IsTerrainCellRaised(GetStageDesc(), row, column); }
