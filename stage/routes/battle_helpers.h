// Helpers of game logic that the battles on the map call when two sides meet.
#pragma once

#include <vector>

class CBattleBase;
class CButai;
class CPlaceFunc;

// Lifts a unit's morale (its third count) below 2000 by 2000 + 100 x a draw of the hour (0-9).
void EnsureMinimumThirdCount(CButai* unit);
// The best first ability (each read within 1-100) among the leaders of the force's armies (of
// every army for a force of 60 or more) in battle at the place: at a city, the armies in use
// whose battle aims at the city's node; at a gate, the armies whose battle aims at the gate. 0
// when none fights there or the place is neither, 1 without a place.
[[nodiscard]] int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place);

// Marks each force of the list whose reinforcement arrangement is running, not yet told, and
// aimed (its partner hostile to a force of the other list) from a city within one step of the
// battle's place (one below 2500); each force is marked once, whatever the number of hostile
// forces. When the marked force is the one the player rules or serves as first key retainer, he
// hears sound effect 8 (not while the game quits) and reads message 12578 about the partner.
// Run twice, the lists swapped.
void TriggerLinkedCityAlerts(const CBattleBase* base, const std::vector<int>& forces, const std::vector<int>& others);
// A force's value from the towns of kinds 18, 19 and 20 of its cities: per town a tenth of its
// kind's value (within 0-300000); 0 for a bad id.
[[nodiscard]] int GetForceTownKindValue(int forceId);
// The three tactic gauges of the record (side 0, side 1, the player's pool; 255 unset): an unset
// one takes 2 x the force's town value + 20, at most 100 (20 without a force), the pool from the
// given force, a side from the force of its first unit that has one; a gauge already set keeps
// its value. The side the player commands has none of its own, and a battle without the
// player's officer has no pool.
void InitBattleGauges(CBattleBase* base, int forceId);
