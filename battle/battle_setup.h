// The start of a battle after its layout: the siege weapons the battle base lists placed for both
// sides, crews for the placed weapons, the units of a siege deployed round a breached gate, the
// units without a place put at their side's camp; the wind; and the placement operations that
// reinforcements and unit commands use too (a unit at its camp, spread from others, near a
// point). Main thread.
#pragma once

#include <array>

class CWarUnit;
struct SWarStartState;

// The battle base's siege weapons placed (only when the battle started on the map earlier).
void BuildWarField(const SWarStartState& start);
// The placed weapons crewed and the units of a siege deployed (the same condition).
void DeploySiegeStart(const SWarStartState& start);
// A battle fought in battle mode before: the units that have no place yet put at their camp.
void DeployResumedBattle(const SWarStartState& start);
// The wind direction and level drawn from the stage and the battle base's start day.
void DrawBattleWind(int stageIndex);

void PlaceUnitAtCamp(CWarUnit* unit);
void SpreadUnit(CWarUnit* unit);
void PlaceUnitNear(CWarUnit* unit, float x, float y, float z);
[[nodiscard]] bool IsSpotBlocked(const CWarUnit* unit, float x, float z, float clearance);
// Any member army of the current battlefield carries the joined-late mark.
[[nodiscard]] bool HasMarkedBattlefieldMember();
// The last day the battle base was fought in battle mode; 0 never.
[[nodiscard]] int GetBattleBaseLastFoughtDay();
// The gate part (0-3) a ram goes to: not yet used, durability above 0, the lowest below 5001
// (ties the lower part); -1 none.
[[nodiscard]] int ChooseRamGatePart(const std::array<bool, 4>& used, const std::array<int, 4>& durability);
// The camp (0-7) whose building is weakest among those not yet used; -1 none. A field weapon
// goes there only when it is above 0.
[[nodiscard]] int ChooseFieldWeaponCamp(const std::array<bool, 8>& used);
