// Helpers of game logic that the battles on the map call when two sides meet.
#pragma once

class CButai;
class CPlaceFunc;

// Lifts a unit's morale (its third count) below 2000 by 2000 + 100 x a draw of the hour (0-9).
void EnsureMinimumThirdCount(CButai* unit);
// The best first ability (1-100) among the leaders of the force's armies in battle at the place;
// 0 for none, 1 without a place.
[[nodiscard]] int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place);
// The army (below 1000) marches on the city (0-59): the city's place becomes its marked target.
void SetGunzeiTargetCity(int armyId, int city);
