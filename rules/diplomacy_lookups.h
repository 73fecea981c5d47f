// The lookups over officers, armies and cities that the diplomacy rules ask before a proposal:
// who of one force stands in the other's cities, whom the ruler would give up first, whether a
// force's armies threaten the other, and whether it could march on a city.
#pragma once

#include <vector>

class CBushou;

// The officers present (standing in the city) in cities of force a whose corps belongs to force
// b, in id order; their number.
int ListGundanBushou(std::vector<CBushou*>* list, int forceA, int forceB);
// The list-view order for the ruler: officers bonded to him first, then the higher highest
// ability, then the higher ability sum; ties keep their order.
void SortBushouByRulerBond(std::vector<CBushou*>* list, int rulerId);
// An army in use led by an officer of the force has its target place at a place owned by the
// other force.
[[nodiscard]] bool IsGunzeiTargetingForce(int forceId, int targetForceId);

// The force would attack the candidate city from the source city (or from any of its cities for
// a source of 60 or more): the candidate neighbours the source and its owner is hostile to the
// force.
[[nodiscard]] bool ChooseForceAttackTarget(int forceId, int candidateCity, int sourceCity);
// A road leads to the city from the source city (any of the force's cities for 60 or more), or
// the city neighbours it.
[[nodiscard]] bool HasForceRouteToCity(int forceId, int cityId, int sourceCity);
// The force is hostile to the city's owner and already has an army marching on it or is the
// partner of a reinforcement aimed at it.
[[nodiscard]] bool IsCityTargetedByForce(int cityId, int forceId);
