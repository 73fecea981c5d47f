// The provisional battle reward and loss rules (see provisional_battle_awards.h).
#include "battle/provisional_battle_awards.h"

namespace {
SBattleAwardCalls g_calls;
}  // namespace

void AwardBattleDamage(bool /*found*/, int /*side*/, int /*battleBase*/, int /*slot*/, int amount) {
    ++g_calls.awards;
    g_calls.awarded += amount;
}

void ChargeBattleLoss(bool /*found*/, int /*side*/, int /*battleBase*/, int /*slot*/, int amount) {
    ++g_calls.losses;
    g_calls.charged += amount;
}

SBattleAwardCalls& GetBattleAwardCalls() { return g_calls; }
