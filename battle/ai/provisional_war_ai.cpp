#include "battle/ai/provisional_war_ai.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/ai/war_ai_objects.h"
#include "battle/war_unit.h"
#include "data/butai.h"

namespace {
constexpr int kAiGridCells = 256;
std::vector<std::int32_t> g_aiHeightLevels;

std::size_t AiGridCell(int cx, int cz) {
    return static_cast<std::size_t>(std::clamp(cx, 0, kAiGridCells - 1)) * kAiGridCells +
           static_cast<std::size_t>(std::clamp(cz, 0, kAiGridCells - 1));
}
}  // namespace

int GetWarGridHeightLevel(int cx, int cz) { return g_aiHeightLevels.empty() ? 0 : g_aiHeightLevels[AiGridCell(cx, cz)]; }

void SetWarGridHeightLevel(int cx, int cz, int level) {
    if (g_aiHeightLevels.empty()) g_aiHeightLevels.assign(static_cast<std::size_t>(kAiGridCells) * kAiGridCells, 0);
    g_aiHeightLevels[AiGridCell(cx, cz)] = level;
}

void ResetWarGridHeightLevels() { g_aiHeightLevels.clear(); }

bool HasWarAreaGrid() {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    return grid != nullptr && grid->loaded != 0;
}

int GetWarAreaCellFlags(int x, int z) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    return grid != nullptr ? grid->GetCellByte(x + kWarAreaFirstCell, z + kWarAreaFirstCell, 1) : 0;
}

bool IsWarUnitEngaged(const CWarUnit* /*unit*/) { return false; }

bool IsWarUnitWithoutTroops(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai == nullptr || butai->troops == 0;
}

void GetWarUnitPosition(const CWarUnit* unit, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (unit == nullptr || unit->record == nullptr) return;
    GetWarUnitRecordPosition(unit, out);
    out[3] = 1.0f;
}
