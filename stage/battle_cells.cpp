// Stage data for the battles on the map (see battle_cells.h).
#include "stage/battle_cells.h"

#include <array>
#include <map>
#include <utility>

#include "stage/terrain/stage_desc.h"

namespace battle_cells {
namespace {

constexpr int kLastArea = 6;

struct Cells {
    std::map<std::pair<int, int>, int> areas;
    std::map<std::pair<int, int>, int> camps;
    std::array<int, 20> gateStages = MakeGates();

    static std::array<int, 20> MakeGates() {
        std::array<int, 20> gates{};
        gates.fill(-1);
        return gates;
    }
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
int GetStageCampState(int stage, int camp) { return Find(Data().camps, {stage, camp}, -1); }
int GetGateStageId(int gate) { return gate >= 0 && gate < 20 ? Data().gateStages[static_cast<std::size_t>(gate)] : -1; }

void SetArea(int cellX, int cellZ, int area) { Data().areas[{cellX, cellZ}] = area; }
void SetStageCampState(int stage, int camp, int state) { Data().camps[{stage, camp}] = state; }
void SetGateStageId(int gate, int stage) {
    if (gate >= 0 && gate < 20) Data().gateStages[static_cast<std::size_t>(gate)] = stage;
}
void Clear() { Data() = Cells{}; }

}  // namespace battle_cells
