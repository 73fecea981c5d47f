// A city against its surroundings: whether it touches a hostile force and how far it lies from
// the front, which of its officers may march under a commander, how many soldiers it may send
// out, whether it can send an army at all, and how strongly it is defended.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CGunzei;

// A neighbour city (slot order) whose force is hostile to the city's; an unowned neighbour, and
// every neighbour of an unowned city, counts as hostile. flag is the hostility test's near-end
// counting.
[[nodiscard]] bool HasHostileNeighbourCity(const CCity* city, bool flag);
// The city borders no hostile city, but a neighbour does.
[[nodiscard]] bool IsCityNearFront1(const CCity* city);
// Neither the city nor a neighbour borders a hostile city, but a neighbour's neighbour does.
[[nodiscard]] bool IsCityNearFront2(const CCity* city);
// 0 on the front, 1 and 2 one and two cities behind it, 3 farther; -1 for a null city.
[[nodiscard]] int GetCityFrontLevel(const CCity* city);

// The mode that takes only the officers present in the city; any other takes all.
inline constexpr int kSortiePresentOnly = 2;
// Empties the list and appends the serving officers who may march under the commander (an
// officer id, or -1): none already on an army order, none above the commander's own rank of
// posts, none away on a diplomacy letter unless the player commands. Returns their number.
int ListCitySortieBushou(const CCity* city, std::vector<CBushou*>* list, int commanderId, int mode);
// The soldiers (a multiple of 100) the city may send against the target (null: another city).
[[nodiscard]] int GetCitySortieTroops(const CCity* city, const CCity* target, int commanderId, bool noLimit, int mode);
[[nodiscard]] bool CanCitySortie(const CCity* city, int commanderId);
// Empties the list and appends, in the order of the commander's post cities, those that can send
// out an army under him. Returns their number.
int ListSortieCities(int commanderId, std::vector<CCity*>* list, bool flag);

// The soldiers that defend the city: its garrison (whole for the player's force head or corps
// head, else no more than its officers can lead), with armies also the city's own force armies
// away from it, and the friendly armies bound for it.
[[nodiscard]] int GetCityDefenceStrength(const CCity* city, bool withArmies);
// Fills the output with the source list (or, without one, the armies bound for the city) and
// returns their soldiers; 0 for a null city.
int SumCityListGunzeiTroops(const CCity* city, std::vector<CGunzei*>* out, const std::vector<CGunzei*>* source);
// The city's threat value for an attacker: its defence strength with armies, plus the soldiers
// its force's other cities could send to it (skipped with the flag), no more than the force's
// resources.
[[nodiscard]] int GetCityThreatValue(const CCity* city, bool skipReinforcement);
