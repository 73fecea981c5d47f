// Provisional until the game rules (the aim classes and the units' way home; no work filed for them yet) and
// the battle core ("Battle records and field queries", the unit's battle reward) are built: the rules the
// march calls before their own homes exist, each doing the least its callers rely on.
#pragma once

#include <vector>

// The army rules that the callers of these stand-ins use with them.
#include "rules/gunzei_rules.h"

class CGunzei;

// The class 0-4 of an aim (an army as 2500 + its id, a place index, -1 none) for the officer;
// -1 (no class) until the officer rules classify aims.
[[nodiscard]] int ClassifyBushouTarget(int officerId, int aim);
// The units of the army go home: each leaves the army (its army id none).
void SettleGunzeiButai(CGunzei* army);
// The unit's battle reward: recorded (unit id, share) for the tests.
void GrantUnitBattleReward(int unitId, int share);
struct ProvisionalMarchRuleCalls {
    std::vector<std::pair<int, int>> rewards;
    std::vector<std::pair<int, int>> moves;
};
[[nodiscard]] ProvisionalMarchRuleCalls& GetProvisionalMarchRuleCalls();
