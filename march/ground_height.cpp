// Ground height and stage cells (see ground_height.h).
#include "march/ground_height.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "data/chikei.h"
#include "data/game.h"
#include "stage/ground_cells.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

namespace gc = ground_cells;

// 1024.6 as the game stores it.
constexpr float kCoverHeight = std::bit_cast<float>(std::uint32_t{0x44801333});
constexpr float kRampDrop = 1000.0f;
constexpr float kRampTop = 500.0f;
constexpr float kRampRun = 1250.0f;
// The terrain class lives in the kind record's third value.
constexpr std::size_t kClassValue = 2;

int Cell(float value, float origin, float size, int limit) {
    const float cell = size != 0.0f ? (value - origin) / size : 0.0f;
    if (!(cell > 0.0f)) return 0;
    if (cell >= static_cast<float>(limit)) return std::max(limit, 0);
    return std::clamp(static_cast<int>(cell), 0, std::max(limit, 0));
}

// The point (x, 0, z, 1) times the matrix, divided by its fourth component.
void Transform(const std::array<float, 16>& m, float x, float z, float* ox, float* oz) {
    const float w = x * m[3] + z * m[11] + m[15];
    const float tx = x * m[0] + z * m[8] + m[12];
    const float tz = x * m[2] + z * m[10] + m[14];
    *ox = w != 0.0f ? tx / w : tx;
    *oz = w != 0.0f ? tz / w : tz;
}

float RampHeight(const gc::SStageObject& o, float x, float z) {
    float ax = 0.0f;
    float az = 0.0f;
    float bx = 0.0f;
    float bz = 0.0f;
    Transform(o.matrix, 0.0f, 0.0f, &ax, &az);
    Transform(o.matrix, 1750.0f, 500.0f, &bx, &bz);
    const float dx = bx - ax;
    const float dz = bz - az;
    float t = 0.0f;
    if (dx * dx > dz * dz) {
        t = dx < 0.0f ? (ax - x - kRampTop) / kRampRun : (x - ax - kRampTop) / kRampRun;
    } else {
        t = dz < 0.0f ? (az - z - kRampTop) / kRampRun : (z - az - kRampTop) / kRampRun;
    }
    return o.baseHeight + kCoverHeight - kRampDrop * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

const CChikei* GetStageCell(int column, int row) {
    const CStageDesc& desc = GetStageDesc();
    if (desc.cells == nullptr) return nullptr;
    CGame& game = GetGameData();
    const CTerrainCell* cell = nullptr;
    if (column >= 0 && row >= 0) cell = desc.Cell(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    std::size_t kind = cell != nullptr ? cell->kind : 0;
    if (kind >= CChikei::kCount) kind = 0;
    return &game.chikeis[kind];
}

int GetChikeiClass(const CChikei* record) {
    if (record == nullptr) return -1;
    const int value = static_cast<std::int8_t>(record->terrainValue[kClassValue]);
    return value < static_cast<int>(CChikei::kCount) ? value : -1;
}

float GetGroundHeight(float x, float z) {
    const gc::SGrids& g = gc::GetGrids();
    const CStageDesc& desc = GetStageDesc();
    const int column = Cell(x, desc.originX, desc.cellWidth, static_cast<int>(desc.cellsX) - 1);
    const int row = Cell(z, desc.originZ, desc.cellDepth, static_cast<int>(desc.cellsZ) - 1);
    const int terrainClass = GetChikeiClass(GetStageCell(column, row));
    const float terrain = std::max(desc.GetTerrainHeightAt(x, z), GetTerrainCellHeight(desc, x, z));

    const gc::SObjectCell* cell = nullptr;
    const long long at = static_cast<long long>(column) * g.objectStride + row;
    if (at >= 0 && static_cast<std::size_t>(at) < g.objectCells.size()) cell = &g.objectCells[static_cast<std::size_t>(at)];
    const gc::SStageObject* object = nullptr;
    if (cell != nullptr && cell->objectIndex < g.objects.size()) object = &g.objects[cell->objectIndex];
    const bool present = object != nullptr && (object->flags & gc::kObjectPresent) != 0;
    const bool covered = present && (cell->flags & gc::kCellCovered) != 0;

    switch (terrainClass) {
        case 6:
        case 30:
        case 31: return present ? object->baseHeight : terrain;
        case 9: return covered ? RampHeight(*object, x, z) : terrain;
        case 10: return covered ? object->baseHeight + kCoverHeight - kRampDrop : terrain;
        case 11:
        case 26:
        case 27:
        case 28:
        case 29: return terrain;
        default: return covered ? object->baseHeight + kCoverHeight : terrain;
    }
}
