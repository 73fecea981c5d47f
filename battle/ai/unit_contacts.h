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

// ---- the fight of the tick and the unit's standing ----
// The units the unit struck in this tick, then those that struck it and are not listed yet; how
// many the table holds (0-20).
int ListCombatPartners(const CWarUnit* unit, WarUnitList& out);
// An attacker of this tick struck the unit from within reach.
[[nodiscard]] bool HasCloseAttacker(const CWarUnit* unit);
// The attackers that press the unit: those of the tick whose troop kind is not of type 2, who are
// not encircled themselves and hold no camp. None when the unit is encircled; how many (0-20).
int ListPressingAttackers(const CWarUnit* unit, WarUnitList& out);
// A pressing attacker stands on the side of the direction (dx, dz) or square to it (its offset
// from the unit has a dot product with the direction of at most 0).
[[nodiscard]] bool IsWarUnitPressedFrom(const CWarUnit* unit, float dx, float dz);
// The way away from the pressing attackers: the normalised negative sum of their offsets from
// the unit (x, y, z, with the fourth negated). False with a zero vector when the unit is
// encircled, nobody presses it or the sum is shorter than 0.0000119.
bool GetWarUnitPushAwayDirection(const CWarUnit* unit, float out[4]);
// The unit's rout timer runs (true without a record).
[[nodiscard]] bool IsWarUnitRouting(const CWarUnit* unit);
// The unit holds a camp (its record's field state 3).
[[nodiscard]] bool IsWarUnitHoldingCamp(const CWarUnit* unit);
// The player's officer is one of the unit's three officers.
[[nodiscard]] bool HasPlayerOfficer(const CWarUnit* unit);
// The unit's own morale as it fights: its army unit's morale capped at 20000 and at its side's
// ceiling; 0 without an army unit.
[[nodiscard]] int GetWarUnitCappedMorale(const CWarUnit* unit);
// The unit's facing as a vector (sin, 0, cos, 0): from the heading its heading step last set, and
// from the facing it shows (the heading table's entry of its index).
void GetWarUnitFacingVector(const CWarUnit* unit, float out[4]);
void GetWarUnitHeadingVector(const CWarUnit* unit, float out[4]);
// The facing the unit shows; setting it leaves the heading step's own heading alone. A unit that
// is not there reads 0 and takes nothing.
[[nodiscard]] float GetWarUnitHeading(const CWarUnit* unit);
void SetWarUnitHeading(CWarUnit* unit, float angle);
