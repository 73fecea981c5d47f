// A battle unit's neighbours: the units near it (within 262144 on the ground) and those touching
// it (closer than the sum of the radii and 0.01), friends and enemies apart, built once a frame,
// and the queries over them. A unit is another's enemy when one is on side 0 and the other on
// side 1; a unit of another side is everybody's friend. A full list of ten drops the rest.
#pragma once

#include "battle/war_unit.h"

// The unit has no record, no unit record or no troops: it counts as absent.
[[nodiscard]] bool IsWarUnitWithoutTroops(const CWarUnit* unit);
// The unit fights in close combat: a unit struck it from within reach in this battle tick.
[[nodiscard]] bool IsWarUnitEngaged(const CWarUnit* unit);
// The unit's record position (x, y, z, 1); (0, 0, 0, 0) without record.
void GetWarUnitPosition(const CWarUnit* unit, float out[4]);
// The unit stands on a cell of the stage's goal mark within the central cells (80-175 on both axes).
[[nodiscard]] bool IsInGoalArea(const CWarUnit* unit);
// The four lists and the nearest enemy, once a frame for a unit with its record and troops.
void BuildWarUnitContacts(CWarUnit* unit);
// The four lists emptied; they may be built again.
void ClearWarUnitContacts(CWarUnit* unit);
// The units of the friends (enemies) near the unit closer than the distance, in list order;
// the lists are built first when they are not.
void ListFriendsWithin(CWarUnit* unit, float distance, WarUnitList& out);
void ListEnemiesWithin(CWarUnit* unit, float distance, WarUnitList& out);
// The nearest enemy of the list and its distance (100000 when none).
[[nodiscard]] CWarUnit* FindNearestEnemyEntry(const CWarUnit* unit, float* distance);
// Of the enemies near within the unit's attack reach, the one with the fewest troops.
[[nodiscard]] CWarUnit* FindWeakestEnemyInReach(const CWarUnit* unit);
// The troops of the unit's army (at most 30000), 0 without one.
[[nodiscard]] int GetWarUnitTroops(const CWarUnit* unit);
