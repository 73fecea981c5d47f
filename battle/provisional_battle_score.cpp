// Provisional battle-core answers for the battle set-up (see provisional_battle_score.h).
#include "battle/provisional_battle_score.h"

void SetUpBattleBaseWeapons(CBattleBase*, bool, const CButai*) {}
