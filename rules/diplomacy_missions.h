// Diplomacy missions: whom an envoy may lobby in the target force, what a period of his work
// gains, how many days a mission is likely to take, how far it has come and where the proposal is
// presented.
#pragma once

#include <vector>

class CBushou;

// The special officer who stands for the target force's court in the gain of a period.
inline constexpr int kGaikouCourtBushou = 970;

// The officers present in the target force's cities whom the envoy may lobby, city by city.
void ListForceLobbyTargets(std::vector<CBushou*>* list, int envoy, int targetForce);
// Whether the envoy may lobby the officer; the reason says why not, or how (2 through a bond, 3
// through closeness).
bool CanLobbyBushou(int* reason, int envoy, int officerId);
// The points that one period of the envoy's work adds.
[[nodiscard]] int GetGaikouLobbyGain(int envoy, int targetForce, int officerId, int mode);
// The estimated days until the mission reaches its target points.
[[nodiscard]] int EstimateGaikouMissionDays(int kind, int envoy, int targetForce, int friendship, int extra1,
                                            int extra2);
// The cost of sending the officer on a mission of the kind to the force at the favour level
// (lower is better): the days the mission is estimated to take there.
[[nodiscard]] int GetGaikouEnvoyCost(int kind, int envoy, int targetForce, int friendship, int extra1, int extra2);
// The progress 0-100 of the officer's diplomacy mission.
[[nodiscard]] int GetBushouGaikouMissionValue(int officerId);
// Where the proposal is presented: the city, or the army of a ruler in the field; -1 each when
// nothing applies. With an officer the kind and force come from his letter.
void GetGaikouMissionTargetCity(int* city, int* army, int officerId, int kind, int targetForce);
