// Meeting people and places: the support an officer wins in a town, the town filter of the town
// lists, whether an officer can be approached in a city, the still background of a meeting and
// the officers another officer can introduce to the player's officer.
#pragma once

#include <vector>

class CBushou;
class CTown;

// Support points (1 or more) that the officer wins in the town for his force; 0 for bad ids.
[[nodiscard]] int GetKaijuuGain(int officerId, int townId);
// The town filter: a city id, 60 or more for none.
void SetTownFilterCity(int cityId);
// A town in its normal state whose place belongs to the filter city (any, without a filter).
[[nodiscard]] bool IsTownInFilterCity(const CTown* town);
// Whether officer b can be approached by officer a in the city (60 or more: a's present city).
// *avoidSlot (when given) gets the index of the avoidance slot that refused him, else -1.
bool CanApproachBushouInCity(int a, int b, int cityId, int* avoidSlot);
// The still background of a meeting with officer b: 4, 5, 6, 11 or 31; -1 for bad ids.
[[nodiscard]] int GetBushouMeetingBackground(int a, int b);
// The officers that the introducer can introduce to the player's officer, in id order.
void ListIntroducibleBushou(int firstId, int introducer, std::vector<CBushou*>* list);
[[nodiscard]] bool IsIntroducibleBushou(int firstId, int introducer, int officerId);
