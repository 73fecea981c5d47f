// Provisional: what the armies' battle rules ask of the unit rules and the place labels before
// those land. A beaten unit only leaves the battle and goes home (no pursuit loss, no notice);
// a place's label is its name. Each call that withdraws a unit is recorded for the tests.
#pragma once

#include <string>
#include <vector>

class CBattleBase;
class CButai;

// The unit leaves both rosters of the battle base and is dissolved.
void ResolveButaiBattleLoss(CBattleBase* base, CButai* unit);
// The label kind of the battle base's stage: 1 for stages 0-59, 2 for 78-85, 0 for 60-77 and
// 86-89; -1 for a null record or a stage of 90 or more.
[[nodiscard]] int GetBattleStageClass(const CBattleBase* base);
// The label of the place (below 2500) for the kind filter; for now its name.
[[nodiscard]] const char* GetPlaceLabel(int placeIndex, int kind);

// Test hooks: "Retreat <unit>" for each withdrawn unit, in order.
void StartBattleLossLog();
[[nodiscard]] std::vector<std::string> TakeBattleLossLog();
