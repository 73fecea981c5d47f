/*
 * Gives the battle core calls that tolerate a missing object: without an area grid the flags read
 * as 0, and a null unit is passed over.
 */
#include "battle/ai/war_ai_objects.h"

#include "app/call_log.h"
#include "battle/ai/war_plan_records.h"
#include "battle/war_unit.h"


bool HasWarAreaGrid() {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    return grid != nullptr && grid->loaded != 0;
}

int GetWarAreaCellFlags(int x, int z) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    // Coordinates 0-95 become stage cells 80-175, as GetCellByte expects; byte 1 holds the flags.
    return grid != nullptr ? grid->GetCellByte(x + kWarAreaFirstCell, z + kWarAreaFirstCell, 1) : 0;
}

void ResetWarGroupPlans() { ResetGroupPaths(); }
void StepWarUnitTimed(CWarUnit* unit, std::uint32_t battleTime, std::uint32_t elapsed) {
    if (unit != nullptr) (void)unit->UpdateRecordTimers(static_cast<int>(battleTime), static_cast<int>(elapsed));
}
void ApplyWarUnitLosses(CWarUnit* unit) {
    if (unit != nullptr) unit->ApplyPendingLosses();
}
void SetWarUnitSoundLevel(CWarUnit* unit, float volume) {
    if (unit != nullptr) unit->UpdateLoopSounds(volume);
}
