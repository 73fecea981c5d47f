#include "battle/screen/provisional_plate_readings.h"

#include "battle/war_unit.h"
#include "data/battle_butai.h"

std::array<int, 3> GetWarUnitActionTimers(const CWarUnit* /*unit*/) { return {0, 0, 0}; }
bool IsWarUnitWaiting(const CWarUnit* /*unit*/) { return false; }
bool IsWarUnitSpecial(const CWarUnit* /*unit*/) { return false; }
int GetWarUnitEffectiveMorale(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? unit->record->GetThirdCount() : 0;
}

namespace {
std::array<int, 8> g_campMarkers{-1, -1, -1, -1, -1, -1, -1, -1};
}

void ShowCampMarker(int effect, int camp, const std::array<float, 4>& /*at*/) {
    if (camp >= 0 && camp < 8) g_campMarkers[static_cast<std::size_t>(camp)] = effect;
}
void StopCampMarkers(int camp) {
    if (camp >= 0 && camp < 8) g_campMarkers[static_cast<std::size_t>(camp)] = -1;
}
int GetShownCampMarker(int camp) { return camp >= 0 && camp < 8 ? g_campMarkers[static_cast<std::size_t>(camp)] : -1; }
