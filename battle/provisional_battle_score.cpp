// Provisional battle-core answers for the battle set-up (see provisional_battle_score.h).
#include "battle/provisional_battle_score.h"

#include <algorithm>

#include "data/battle_base.h"

namespace {
int g_score = 20001;
SBattleMeritCalls g_merit;
SBattleOutcomeCalls g_outcome;
}  // namespace

int ScoreBattleBaseSide(const CBattleBase*, int, const CButai*, int, int) { return g_score; }
void SetBattleBaseSideScore(int score) { g_score = score; }
void SetUpBattleBaseWeapons(CBattleBase*, bool, const CButai*) {}
void CreditDamageDealt(int, int, int damage) { g_merit.dealt += damage; }
void ChargeDamageTaken(int, int, int damage) { g_merit.taken += damage; }
SBattleMeritCalls& GetBattleMeritCalls() { return g_merit; }
void ApplyButaiRetreat(CBattleBase*, CButai*) { ++g_outcome.retreats; }
void AwardVictorySlot(int, int side, CBattleBase* record, int slot) {
    ++g_outcome.awards;
    if (record != nullptr && slot >= 0) {
        const auto n = static_cast<unsigned>(slot);
        record->SetTallyAmount(side, n, std::min(record->GetTallyAmount(side, n) + 10, 65535));
    }
}
SBattleOutcomeCalls& GetBattleOutcomeCalls() { return g_outcome; }
void AwardTownBattleMerit(int, int) { ++g_outcome.townMerits; }
