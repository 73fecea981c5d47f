#include "battle/provisional_battle_records.h"

namespace {
ProvisionalBattleRecordCalls g_calls;
}  // namespace

void ResetBattleRecords(bool force) {
    ++g_calls.resets;
    g_calls.lastForce = force;
}

ProvisionalBattleRecordCalls& GetProvisionalBattleRecordCalls() { return g_calls; }
