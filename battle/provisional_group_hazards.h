// Stand-in until fire on the field, the provoking tactics and the siege weapons' operators are
// built. What the planner's group step asks of them. Until they land no cell burns, no unit is
// provoked or routed and no unit may operate a weapon. The siege weapons' and gate parts' own
// queries are in siege_queries.h.
#pragma once

#include "battle/siege_queries.h"

class CWarUnit;

// The unit stands on a burning cell; the point burns; a burning cell lies within `radius` of it.
[[nodiscard]] bool IsOnBurningCell(const CWarUnit* unit);
[[nodiscard]] bool IsPointBurning(float x, float z);
[[nodiscard]] bool IsFireNear(float x, float z, float radius);
// The unit carries a provoke status.
[[nodiscard]] bool HasProvokeStatus(const CWarUnit* unit);
// The unit is routed by a tactic's status.
[[nodiscard]] bool HasRoutStatus(const CWarUnit* unit);
// The unit may operate the weapon.
[[nodiscard]] bool IsSiegeWeaponUsableBy(int weapon, const CWarUnit* unit);
