// Whether a battle unit can reach what it means to attack, walk to or take: contact and reach
// between units, the camps, gate parts and siege weapons within reach, and the line tests over
// the field's cells (walls, gates, water, slopes and height steps).
//
// A test is ranged when the range passed differs from the unit's radius by more than
// 1.1920929e-5; a unit whose reach equals its radius has no reach beyond contact.
#pragma once

#include <functional>

#include "battle/war_field_grid.h"

class CWarUnit;

// ---- height reach ----
// Either leaving flag set, or the two points' height levels within 2.
[[nodiscard]] bool IsHeightReachable(const SWarVec4& a, const SWarVec4& b, bool leavingA, bool leavingB);
[[nodiscard]] bool IsHeightReachableFrom(float x, float z, const CWarUnit* unit);
[[nodiscard]] bool AreUnitsHeightReachable(const CWarUnit* a, const CWarUnit* b);

// ---- contact ----
[[nodiscard]] bool AreUnitsTouching(const CWarUnit* a, const CWarUnit* b);
[[nodiscard]] bool AreUnitsNear(const CWarUnit* a, const CWarUnit* b);
[[nodiscard]] bool CanEngageUnit(const CWarUnit* attacker, const CWarUnit* target, bool contactOnly, float range);

// ---- places ----
[[nodiscard]] bool CanReachCamp(const CWarUnit* unit, int camp);
[[nodiscard]] bool CanReachCampWith(const CWarUnit* unit, bool contactOnly, float range, int camp);
// No gate manager and no siege-weapon manager exist before the gates and siege weapons are
// built: no gate part or siege weapon is within anyone's reach.
[[nodiscard]] bool CanReachGatePart(const CWarUnit* unit, int part);
[[nodiscard]] bool CanReachGatePartWith(const CWarUnit* unit, bool contactOnly, float range, int part);
[[nodiscard]] bool CanReachSiegeWeapon(const CWarUnit* unit, int row);
[[nodiscard]] bool CanReachSiegeWeaponWith(const CWarUnit* unit, bool contactOnly, float range, int row);
[[nodiscard]] bool IsSiegeWeaponInContact(const CWarUnit* unit, int row);

// ---- line tests ----
[[nodiscard]] bool CanSeeUnit(const CWarUnit* a, const CWarUnit* b, float range);
// The straight line from start to end: walls and gates block it, water at its end only within
// half the range (or when it starts in water), and a slope on the way uphill only within half
// the range.
[[nodiscard]] bool CanCrossLine(bool startInWaterPasses, bool endBlockedAllowed, const SWarVec4& start, const SWarVec4& end,
                                bool waterEndFails, float range);
[[nodiscard]] bool LineCrossesSlope(const CWarUnit* a, const CWarUnit* b);
// Every cell from the start's to the end's is open, on the start's height (within 1) and in no
// standing camp but the end's.
[[nodiscard]] bool CanWalkStraight(float x0, float z0, float x1, float z1);
[[nodiscard]] bool CanWalkStraightToCell(float x0, float z0, int cx, int cz);

// The unit of the side heading for the camp (0-7) or gate part (8-11) nearest to it.
[[nodiscard]] CWarUnit* FindNearestWarUnitAtCamp(int camp, int side);

// The cells the segment from (x0, z0) to (x1, z1) crosses, column by column from the lower x;
// with ends, the start's and end's cells too. Visit returns false to stop the walk.
void VisitWarLineCells(float x0, float z0, float x1, float z1, bool ends, const std::function<bool(int, int)>& visit);
