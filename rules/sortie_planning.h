// The steps of planning an attack from several cities: order the candidate source cities for a
// target, keep as many as the target needs, share the ten unit slots of an army among them; the
// test whether an enemy army is already on its way to a city; and who commands a sortie.
#pragma once

#include <vector>

#include "rules/force_judgements.h"

class CCity;
class CForce;
class STargetRef;

// An army holds at most this many units.
inline constexpr int kArmyUnitSlots = 10;

// Orders the candidates for the target's city: the city itself first, then its neighbours, then
// the nearer (a source beside a hostile city counts as farther), then the more spare soldiers,
// then the lower city id. A target without a city leaves the list as it is.
void SortSortieSources(std::vector<SAttackCandidate>* list, const STargetRef& target);
// Sorts the list and, with the incremental flag, keeps only the leading candidates the target
// needs: against an army as many as bring its soldiers, else as many as make the attack strong
// enough. Returns how many remain (0 without a target city or a force of the first candidate).
int SelectSortieSources(std::vector<SAttackCandidate>* list, const STargetRef& target, bool incremental);
// Fills out with one unit count per candidate, in the order the list is left in (it is re-sorted
// by each candidate's capacity); at most ten units in all unless every candidate gets one.
void AllocateSortieUnits(std::vector<int>* out, std::vector<SAttackCandidate>* list, const STargetRef& target, int mode);

// An army of the force, or of a force supporting it against the city, is on its way to the city
// (which must be hostile to the force; an unowned city is).
[[nodiscard]] bool IsCityThreatenedByForce(const CCity* city, const CForce* force);
// The officer who commands a sortie from the city; -1 for a city without a force.
[[nodiscard]] int GetCitySortieCommanderId(const CCity* city);

// Before a campaign: pulls the gold and the food of the acting officer's cities (all of the force
// when the ruler acts, else the corps's) into the city, each up to 1000000, and shares the rest
// out evenly in hundreds; gold stays where it is when every city holds 990000 or more, and the
// same for food. The redistribution command moves it. Nothing happens under the player's
// command, or when the city is not among the cities.
void ConcentrateSuppliesInCity(const CCity* city);
void ConcentrateSuppliesInCityById(int cityId);
