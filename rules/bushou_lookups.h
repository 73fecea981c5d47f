// Small officer tests and lookups that the commands, the computer forces, the turn processing
// and the officers' own actions share: idleness, route lengths from where an officer stands, the
// first free scheduled action, the overall ability, the visit test with its reason, sorting by a
// value, the note that a force aims at the player's officer, the investigation values of a city
// and the strategic-map screen's panel focus. Bad ids give false, 0 or -1.
#pragma once

#include <vector>

class CBushou;

// Visit reasons of CanVisitBushou (-1: none).
inline constexpr int kVisitReasonLinked = 0;
inline constexpr int kVisitReasonHostile = 1;
inline constexpr int kVisitReasonVisitedForce = 2;
inline constexpr int kVisitReasonVisitorForce = 3;
inline constexpr int kVisitReasonNotReceived = 4;
inline constexpr int kVisitReasonGrudge = 5;

[[nodiscard]] bool IsBushouIdle(int officerId);
// The first free scheduled-action record; -1 when all 1000 are in use.
[[nodiscard]] int AllocBushouBehavior();
// Along the roads from where he stands: his army in the field, else his present city. -1 when
// he is nowhere or his army is gone; 0 for bad ids.
[[nodiscard]] int GetBushouRouteLengthToCity(int officerId, int cityId);
[[nodiscard]] int GetBushouRouteLengthToGunzei(int officerId, int armyId);
[[nodiscard]] int GetBushouRouteLengthToNode(int officerId, int node);
// The larger of his average ability and his best ability squared over 100.
[[nodiscard]] int GetBushouOverallAbility(int officerId);
[[nodiscard]] bool CanVisitBushou(int* reason, int visitor, int visited);
// Orders the officers by their values (parallel to the list), highest first; equal values keep
// their order, or with tieByReading go by the reading of the full name.
void SortBushouListByValue(std::vector<CBushou*>& officers, const std::vector<int>& values, bool tieByReading);
// The ordering of SortBushouListByValue over a table of values by officer id.
[[nodiscard]] bool CompareBushouByValue(const CBushou* a, const CBushou* b, const std::vector<int>& valueById,
                                        bool tieByReading);
[[nodiscard]] bool NotePlayerBushouTarget(int officerId, int targetId, bool flag);
[[nodiscard]] int GetChousaTownValue(int officerId, int cityId);
[[nodiscard]] int GetChousaBushouValue(int officerId, int cityId);
// Moves the map screen's focus to its next visible information panel and returns it.
int CycleStrategyPanelFocus(bool moveGuide);
