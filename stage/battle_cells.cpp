// Stage data for the battles on the map (see battle_cells.h).
#include "stage/battle_cells.h"

#include <cstddef>
#include <map>
#include <utility>

#include "data/battle_stage.h"
#include "data/game.h"
#include "data/gate.h"
#include "march/battle_record_fields.h"
#include "stage/terrain/stage_desc.h"

namespace battle_cells {
namespace {

constexpr int kLastArea = 6;

struct Cells {
    std::map<std::pair<int, int>, int> areas;
};

Cells& Data() {
    static Cells cells;
    return cells;
}

// The cell of a map coordinate, by floor division, so that the cells left of 0 are cells of
// their own.
int CellOf(int v) { return v >= 0 ? v / kMapUnitsPerCell : -((-v + kMapUnitsPerCell - 1) / kMapUnitsPerCell); }

int Find(const std::map<std::pair<int, int>, int>& cells, std::pair<int, int> key, int none) {
    const auto it = cells.find(key);
    return it == cells.end() ? none : it->second;
}

}  // namespace

int GetAreaAt(int x, int z) {
    const int cellX = CellOf(x);
    const int cellZ = CellOf(z);
    if (const int set = Find(Data().areas, {cellX, cellZ}, -1); set >= 0) return set;
    // The land map keeps each cell's area in its fourth byte; a battle stage's grid has none.
    const CStageDesc& desc = GetStageDesc();
    if (cellX < 0 || cellZ < 0 || desc.cellsX != CStageDesc::kLandCellsX || desc.cellsZ != CStageDesc::kLandCellsZ) return -1;
    const CTerrainCell* cell = desc.Cell(static_cast<unsigned>(cellX), static_cast<unsigned>(cellZ));
    return cell != nullptr && cell->fourth <= kLastArea ? cell->fourth : -1;
}
int GetTerrainAt(int x, int z) {
    const int cellX = CellOf(x);
    const int cellZ = CellOf(z);
    if (cellX < 0 || cellZ < 0) return 0;
    const CTerrainCell* cell = GetStageDesc().Cell(static_cast<unsigned>(cellX), static_cast<unsigned>(cellZ));
    return cell != nullptr ? cell->kind : 0;
}
int GetStageCampState(int stage, int camp) {
    if (stage < 0 || stage >= CBattleStage::kCount || camp < 0) return -1;
    return battle_stage_field::GetCampStart(GetGameData().battleStages[static_cast<std::size_t>(stage)], static_cast<unsigned>(camp));
}
int GetGateStageId(int gate) {
    if (gate < 0 || gate >= CGate::kCount) return -1;
    return GetGameData().gates[static_cast<std::size_t>(gate)].GetStageId();
}

void SetArea(int cellX, int cellZ, int area) { Data().areas[{cellX, cellZ}] = area; }
void Clear() { Data() = Cells{}; }

}  // namespace battle_cells
