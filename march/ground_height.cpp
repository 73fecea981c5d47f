// Ground height and stage cells (see ground_height.h).
#include "march/ground_height.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "data/chikei.h"
#include "data/game.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// 1024.6 as the game stores it.
constexpr float kCoverHeight = std::bit_cast<float>(std::uint32_t{0x44801333});
constexpr float kRampDrop = 1000.0f;
constexpr float kRampTop = 500.0f;
constexpr float kRampRun = 1250.0f;
// The terrain class lives in the kind record's third value.
constexpr std::size_t kClassValue = 2;

// The limit is the last valid index, not the count. A size of zero gives cell 0, and so does a
// limit of -1 from an empty grid.
int Cell(float value, float origin, float size, int limit) {
    const float cell = size != 0.0f ? (value - origin) / size : 0.0f;
    // Written as a negation so that NaN also ends in cell 0. The upper bound is tested as a float
    // before the cast, because converting a float too large for int is undefined.
    if (!(cell > 0.0f)) return 0;
    if (cell >= static_cast<float>(limit)) return std::max(limit, 0);
    return std::clamp(static_cast<int>(cell), 0, std::max(limit, 0));
}

// The point (x, 0, z, 1) times the matrix, divided by its fourth component.
void Transform(const vhgl::S_MATRIX& matrix, float x, float z, float* ox, float* oz) {
    // The point is a row vector with y = 0, which is why the matrix's second row does not appear.
    const auto& m = matrix.m;
    const float w = x * m[0][3] + z * m[2][3] + m[3][3];
    const float tx = x * m[0][0] + z * m[2][0] + m[3][0];
    const float tz = x * m[0][2] + z * m[2][2] + m[3][2];
    *ox = w != 0.0f ? tx / w : tx;
    *oz = w != 0.0f ? tz / w : tz;
}

// The ramp is flat for the first 500 units from its origin, then falls 1000 over the next 1250. At
// 1125 units t is 0.5 and the result is the object's height + 524.6; from 1750 on it stays at
// height + 24.6.
float RampHeight(const CBattleObject& o, float x, float z) {
    float ax = 0.0f;
    float az = 0.0f;
    float bx = 0.0f;
    float bz = 0.0f;
    Transform(o.GetMatrix(0), 0.0f, 0.0f, &ax, &az);
    Transform(o.GetMatrix(0), 1750.0f, 500.0f, &bx, &bz);
    const float dx = bx - ax;
    const float dz = bz - az;
    float t = 0.0f;
    // Only the longer axis of the transformed direction counts, so a ramp runs along x or z; its
    // sign tells which way is down.
    if (dx * dx > dz * dz) {
        t = dx < 0.0f ? (ax - x - kRampTop) / kRampRun : (x - ax - kRampTop) / kRampRun;
    } else {
        t = dz < 0.0f ? (az - z - kRampTop) / kRampRun : (z - az - kRampTop) / kRampRun;
    }
    return o.height + kCoverHeight - kRampDrop * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

const CChikei* GetStageCell(int column, int row) {
    const CStageDesc& desc = GetStageDesc();
    if (desc.cells == nullptr) return nullptr;
    CGame& game = GetGameData();
    const CTerrainCell* cell = nullptr;
    // Negative indices must be caught before the unsigned cast. They leave the cell null, which
    // reads as kind 0.
    if (column >= 0 && row >= 0) cell = desc.Cell(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    std::size_t kind = cell != nullptr ? cell->kind : 0;
    if (kind >= CChikei::kCount) kind = 0;
    return &game.chikeis[kind];
}

int GetChikeiClass(const CChikei* record) {
    if (record == nullptr) return -1;
    // The byte is read as signed, so 0xFF means -1, no class.
    const int value = static_cast<std::int8_t>(record->terrainValue[kClassValue]);
    return value < static_cast<int>(CChikei::kCount) ? value : -1;
}

float GetGroundHeight(float x, float z) {
    const CStageDesc& desc = GetStageDesc();
    const int column = Cell(x, desc.originX, desc.cellWidth, static_cast<int>(desc.cellsX) - 1);
    const int row = Cell(z, desc.originZ, desc.cellDepth, static_cast<int>(desc.cellsZ) - 1);
    const int terrainClass = GetChikeiClass(GetStageCell(column, row));
    const float terrain = std::max(desc.GetTerrainHeightAt(x, z), GetTerrainCellHeight(desc, x, z));

    // The battle structure over the cell (the grid holds battle objects on a battle map only).
    CStage& stage = GetStage();
    std::uint16_t cellFlags = 0;
    const CBattleObject* object = nullptr;
    if (stage.IsBattleMap()) {
        if (const std::uint32_t* word = stage.CellAt(column, row)) {
            cellFlags = CStage::CellFlags(*word);
            const std::uint16_t index = CStage::CellObjectIndex(*word);
            // The index from the grid word may name no object, so it is checked against the pool's
            // capacity first.
            if (index < stage.battleObjects.capacity) object = &stage.battleObjects.pool[index];
        }
    }
    // A pool slot can be free while the grid still names it, so the in-use flag decides; cover
    // also needs the cell's own bit.
    const bool present = object != nullptr && (object->flags & CArtificialObject::kInUse) != 0;
    const bool covered = present && (cellFlags & CStage::kCellCover) != 0;

    // Classes 6, 30 and 31 need only a present object and take its bare height, while 9, 10 and
    // the default need cover. Class -1 lands in the default.
    switch (terrainClass) {
        case 6:
        case 30:
        case 31: return present ? object->height : terrain;
        case 9: return covered ? RampHeight(*object, x, z) : terrain;
        // The foot level of the ramp: height + 24.6.
        case 10: return covered ? object->height + kCoverHeight - kRampDrop : terrain;
        case 11:
        case 26:
        case 27:
        case 28:
        case 29: return terrain;
        default: return covered ? object->height + kCoverHeight : terrain;
    }
}
