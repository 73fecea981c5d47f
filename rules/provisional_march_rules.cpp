/*
 * Appends rewards to one static record that lasts the whole run; entries stay until a caller
 * clears them.
 */
#include "rules/provisional_march_rules.h"

void GrantUnitBattleReward(int unitId, int share) { GetProvisionalMarchRuleCalls().rewards.emplace_back(unitId, share); }

ProvisionalMarchRuleCalls& GetProvisionalMarchRuleCalls() {
    static ProvisionalMarchRuleCalls calls;
    return calls;
}
