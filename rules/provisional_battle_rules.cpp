// Provisional until the battle core is built: the kind of a tactic.
#include "rules/provisional_battle_rules.h"

#include "data/tactics.h"

int GetButaiTacticKind(int tactic) { return static_cast<unsigned>(tactic) < CTactics::kCount ? 0 : -1; }
