// The group steps of a siege. The defenders' hold-walls step mans the walls, the weak gate parts
// and the main camp zone by zone, as the attacker's strength near each zone asks; the attackers'
// breach step works the target area with siege troops on their cells and the rest against the
// gate, the defence weapons and the defenders. Both rebuild a task list at each group step and
// keep a member on the task its plan order already names where they can.
#pragma once

#include <array>

// The planner's step of kind 5: the defending group's members on the walls, gates and camp.
void StepPlanHoldWalls(int side, int group);
// The planner's step of kind 6: the attacking group's members on the target area.
void StepPlanBreach(int side, int group);

// The zones (0-4) whose areas hold wall terrain (kinds 7-10) within the square of half-width
// radius round the unit's position; every flag clear for a missing unit.
void MarkZonesWithWallCells(std::array<bool, 5>& flags, int unit, float radius);
