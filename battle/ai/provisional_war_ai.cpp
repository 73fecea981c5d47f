/*
 * Answers questions about the area grid and a unit's state directly from the loaded grid and the
 * unit's records, keeping no state of its own.
 */
#include "battle/ai/provisional_war_ai.h"

#include "battle/ai/war_ai_objects.h"
#include "battle/war_unit.h"
#include "data/butai.h"

bool HasWarAreaGrid() {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    return grid != nullptr && grid->loaded != 0;
}

int GetWarAreaCellFlags(int x, int z) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    // Central cell coordinates are shifted to those of the whole grid.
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
    // The 1 marks a position that was really read; without a record it stays 0.
    out[3] = 1.0f;
}
