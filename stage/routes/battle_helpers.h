// Helpers of game logic that the battles on the map call when two sides meet.
#pragma once

#include <vector>

class CBattleBase;
class CButai;
class CPlaceFunc;

// Lifts a unit's morale (its third count) below 2000 by 2000 + 100 x a draw of the hour (0-9).
void EnsureMinimumThirdCount(CButai* unit);
// The best first ability (1-100) among the leaders of the force's armies in battle at the place;
// 0 for none, 1 without a place.
[[nodiscard]] int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place);

// Marks each force of the list whose reinforcement arrangement is running, not yet told, and
// aimed (its partner hostile to a force of the other list) from a city next to the battle's
// place; the player hears of it when his own force is marked. Run twice, the lists swapped.
void TriggerLinkedCityAlerts(const CBattleBase* base, const std::vector<int>& forces, const std::vector<int>& others);
// A force's value from its towns of kinds 18, 19 and 20; 0 for a bad id.
[[nodiscard]] int GetForceTownKindValue(int forceId);
// The three tactic gauges of the record (side 0, side 1, the player's pool): a gauge already set
// keeps its value; the side the player commands has none of its own, and a battle without the
// player's officer has no pool.
void InitBattleGauges(CBattleBase* base, int forceId);
