// What the computer forces' military handlers ask of a city, a road node and an army: whether the
// player commands the city, how much danger stands at a road node against the force, which road
// nodes guard a city, and whether an army is in use and formed.
#pragma once

#include <vector>

class CCity;
class CForce;
class CGunzei;

// The player's officer governs the city or is its key retainer of slot 0 or 2, leads its corps or
// is the corps' key retainer of slot 0 or 2, or, when that corps leader rules the force, is the
// ruler or the force's key retainer of slot 0 or 2. False without a player's officer.
[[nodiscard]] bool IsCityUnderPlayerCommand(const CCity* city);
// The approaching hostile soldiers (one step from the node, not yet at it) x 125 / 100, less the
// soldiers of the force (and of the force it supports) guarding it; -1 for a node above 2499 or no
// force.
[[nodiscard]] int GetNodeThreat(const CForce* force, int node);
// The node indexes of the city's area and of its neighbours' areas, ascending, once each.
void ListCityGuardNodes(const CCity* city, std::vector<int>* out);
// The army is in use (on the map, or with a leader) and an army of units, not an officer
// travelling alone.
[[nodiscard]] bool IsGunzeiInService(const CGunzei* army);
// The force this force has promised to support, and the city it defends for it; -1 when either is
// not named.
[[nodiscard]] int GetSupportedForceId(const CForce& force);
[[nodiscard]] int GetDefendedCityId(const CForce& force);

// The soldiers of the armies heading for the city x 120 / 100, less the city's garrison; 0 for no
// city.
[[nodiscard]] long long GetCityThreatExcess(const CCity* city);
// One of the army's units comes from the city.
[[nodiscard]] bool HasGunzeiButaiFromCity(const CGunzei* army, const CCity* city);
// An army of the force may turn to relieve the city: any army not moving to a city of its own,
// and one moving to another city only when the danger there is less than at this one.
[[nodiscard]] bool ShouldDivertGunzei(const CGunzei* army, const CForce* force, const CCity* city);

// What the recall handler does with an army of the force: -1 keep it, 0 home alarm, 1 back
// home, 2 end the attack, 3 mission done, 4 no mission, 5 its city falls, 6 no leader or no
// food, 7 attack the target.
[[nodiscard]] int GetRecallCode(const CGunzei& army, int forceId);
// What the guard return does with a guard (mission 3): -1 nothing, 0 its city is taken (a
// fighting guard is withdrawn from its battle, the others go home), 1 its post no longer guards
// the city, 2 low on food.
[[nodiscard]] int GetGuardReturnCode(const CGunzei* army);

// A source of relief for a threatened city: a city (by id) or an army, with its route score.
struct SReliefSource {
    bool isCity = false;
    int id = 0;
    int score = 0;
};
// The route days from the source to the city's place around the force's avoided nodes, within
// the limit (-1 without a route); an army's score is 5 more, 5 more again on an attack or a
// move, 10 more as a guard, 10 less with a unit from the city.
[[nodiscard]] int GetReliefRouteScore(const SReliefSource& source, const CForce* force, const CCity& target, int limit);
// The lower score first, a city before an army, the lower id.
[[nodiscard]] bool CompareReliefSources(const SReliefSource& a, const SReliefSource& b);
