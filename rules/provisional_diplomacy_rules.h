// Provisional: the force and officer rules that diplomacy reads before their own homes exist.
// Each does the least its callers rely on; the work that builds the real rule takes it out of here.
#pragma once

#include <utility>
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
// A neighbour of the city belongs to the force.
[[nodiscard]] bool IsCityAdjacentToForce(int cityId, int forceId);

// Sends the army back to a city of its force: recorded (army id) for the tests until the march
// orders exist.
void SendGunzeiToCity(int armyId);
[[nodiscard]] std::vector<int>& GetProvisionalRecalledGunzei();

// Gold (or food) passes from force a's cities, in list order, to force b's capital (or its first
// city), each store held to 1000000; the amount moved.
int TransferForceKin(int fromForce, int toForce, int amount);
int TransferForceHyourou(int fromForce, int toForce, int amount);
// The force drops its plans aimed at the other: recorded (force, other).
void CancelForcePlansAgainst(int forceId, int otherId);
// The loser submits to the winner: recorded (loser, winner).
void AbsorbForce(int loserId, int winnerId, int flagA, int flagB);
struct ProvisionalDiplomacyCalls {
    std::vector<std::pair<int, int>> cancelled;
    std::vector<std::pair<int, int>> absorbed;
};
[[nodiscard]] ProvisionalDiplomacyCalls& GetProvisionalDiplomacyCalls();

// Starts the officer's journey toward the place or the army (0-999) as a one-officer army:
// recorded (officer, army or place) until the journeys' own rule exists; no army record is taken
// (-1).
int GetBushouMapPosition(int officerId, int place, bool withAction, int armyId);
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalJourneys();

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
