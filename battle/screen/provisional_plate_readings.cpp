/*
 * Gives the plates fixed clear values for a unit's timers and flags; morale alone is read from the
 * unit's record, 0 without one.
 */
#include "battle/screen/provisional_plate_readings.h"

#include "battle/war_unit.h"
#include "data/battle_butai.h"

std::array<int, 3> GetWarUnitActionTimers(const CWarUnit* /*unit*/) { return {0, 0, 0}; }
bool IsWarUnitWaiting(const CWarUnit* /*unit*/) { return false; }
bool IsWarUnitSpecial(const CWarUnit* /*unit*/) { return false; }
int GetWarUnitEffectiveMorale(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? unit->record->GetThirdCount() : 0;
}
