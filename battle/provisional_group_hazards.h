// Stand-in until fire on the field and the siege weapons' operators are built. What the
// planner's group step asks of them. Until they land no cell burns and no unit may operate a
// weapon. The siege weapons' and gate parts' own queries are in siege_queries.h, the tactic
// statuses in tactic_use.h.
#pragma once

#include "battle/siege_queries.h"

class CWarUnit;

// The unit stands on a burning cell; the point burns; a burning cell lies within `radius` of it.
[[nodiscard]] bool IsOnBurningCell(const CWarUnit* unit);
[[nodiscard]] bool IsPointBurning(float x, float z);
[[nodiscard]] bool IsFireNear(float x, float z, float radius);
// The unit may operate the weapon.
[[nodiscard]] bool IsSiegeWeaponUsableBy(int weapon, const CWarUnit* unit);
