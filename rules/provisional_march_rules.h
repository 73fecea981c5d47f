// Provisional until the battle core is built ("Battle records and field queries": the unit's battle
// reward): the siege calls it for each besieging unit; until then the reward is only recorded.
#pragma once

#include <utility>
#include <vector>

// The unit's battle reward: recorded (unit id, share) for the tests.
void GrantUnitBattleReward(int unitId, int share);
struct ProvisionalMarchRuleCalls {
    std::vector<std::pair<int, int>> rewards;
};
[[nodiscard]] ProvisionalMarchRuleCalls& GetProvisionalMarchRuleCalls();
