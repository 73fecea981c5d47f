// Provisional: what the armies' battle rules ask of the unit rules and the place labels before
// those land. A beaten unit only leaves the battle and goes home (no pursuit loss, no notice);
// a place's label is its name. Each call that withdraws a unit is recorded for the tests.
#pragma once

#include <string>
#include <vector>

#include "rules/record_lists.h"

class CBattleBase;
class CButai;

// The unit leaves both rosters of the battle base and is dissolved.
void ResolveButaiBattleLoss(CBattleBase* base, CButai* unit);
// The label kind of the battle base's stage (GetBattleStageClass) is the record lists' rule.
// The label of the place (below 2500) for the kind filter; for now its name.
[[nodiscard]] const char* GetPlaceLabel(int placeIndex, int kind);

// Test hooks: "Retreat <unit>" for each withdrawn unit, in order.
void StartBattleLossLog();
[[nodiscard]] std::vector<std::string> TakeBattleLossLog();
