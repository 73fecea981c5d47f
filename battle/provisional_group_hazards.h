// Stand-in until the siege weapons' operators are built: what the planner's group step asks of
// them. Until they land no unit may operate a weapon. The siege weapons' and gate parts' own
// queries are in siege_queries.h, the tactic statuses in tactic_use.h, the burning cells in
// war_effect_chains.h.
#pragma once

#include "battle/siege_queries.h"
#include "battle/war_effect_chains.h"

class CWarUnit;

// The unit may operate the weapon.
[[nodiscard]] bool IsSiegeWeaponUsableBy(int weapon, const CWarUnit* unit);
