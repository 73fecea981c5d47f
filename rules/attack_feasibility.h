// Whether a force can send an army from one of its cities against a target, and who gives the
// order: free officers, soldiers to spare, no threat to the source city and a road within the
// force's march bound. The tests change no record.
#pragma once

#include <cstdint>
#include <vector>

class CCity;
class CForce;
class STargetRef;

// Marks in reach (resized to 60 entries, entries already there kept) every start city and every
// city joined to one through cities of the force and of forces not hostile to it, with the
// first hostile or unowned city on each way: such a city is reached but not passed.
void SpreadFriendlyCityReach(std::vector<std::uint8_t>* reach, const std::vector<const CCity*>& starts, int forceId);

// The force can attack the target city from the source city. A valid officer in *orderer gives
// the order; otherwise the choice is stored there (the ruler outside the player's force). With
// the check flag set for the player's force the officers' limit is not applied. The soldiers
// that would march (0 first) and the route's cost are stored when asked for.
[[nodiscard]] bool CanCityAttackCity(const CCity* source, bool check, int* orderer, int* soldiers, int* routeCost,
                                     const CCity* target, const CForce* force);

// The force can attack the map target (a place, an army or a graph node) from the source city.
// When *orderer holds no valid officer, the officer whose authority the attack runs under is
// chosen and stored: the ruler outside the player's force; inside it the officer whose council
// order covers the target, so that nothing is attacked in the player's name before he could act.
[[nodiscard]] bool CanForceAttackFromCity(const CForce* force, const STargetRef& target, const CCity* source, int* soldiers,
                                          int* orderer);
