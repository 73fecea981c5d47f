// Provisional battle-core answers for the battle set-up (see provisional_battle_score.h).
#include "battle/provisional_battle_score.h"

namespace {
int g_score = 20001;
SBattleMeritCalls g_merit;
}  // namespace

int ScoreBattleBaseSide(const CBattleBase*, int, const CButai*, int, int) { return g_score; }
void SetBattleBaseSideScore(int score) { g_score = score; }
void SetUpBattleBaseWeapons(CBattleBase*, bool, const CButai*) {}
void CreditDamageDealt(int, int, int damage) { g_merit.dealt += damage; }
void ChargeDamageTaken(int, int, int damage) { g_merit.taken += damage; }
SBattleMeritCalls& GetBattleMeritCalls() { return g_merit; }
