// What the force-level stratagems ask of the rules beyond recruiting's: the rumour's targets,
// chance and forecast, the cities an investigation may search, the cities in reach of a force,
// a city's facility test and the share a town gives a force. Lists are emptied first and follow
// the walk order; bad ids give empty lists, false or 0.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CTown;

// The recruiting targets that serve a corps of a force.
void ListRyuugenTargets(std::vector<CBushou*>& out, int actorId, bool includeBusy);
// 0-100 that the envoy's rumour turns the target; the reason ends as 6 (computed), 2 (too loyal
// or too close to his ruler) or 7 (the envoy may not approach him).
[[nodiscard]] int GetRyuugenChance(int* reason, int envoyId, int targetId);
// One forecast per envoy (the chance above his 30-day draw, inverted when the draw is above the
// advisor's insight and the chance is not 0); the draws when asked.
void PredictRyuugenOutcomes(int advisorId, int targetId, const std::vector<CBushou*>& envoys,
                            std::vector<bool>& forecasts, std::vector<int>* draws);

// Every city of the actor's force, and every city without a force where one of its armies stands.
void ListChousaCities(std::vector<CCity*>& out, int actorId);
// The cities the officer's force may act on: those of other owners (or none) next to its own.
void ListCitiesInReachOfForce(std::vector<CCity*>& out, int officerId);
void ListBushouReachableCities(std::vector<CCity*>& out, int officerId);

// A facility of the kind (below 40) stands in one of the city's slots.
[[nodiscard]] bool HasCityFacilityKind(const CCity* city, int kind);
[[nodiscard]] bool HasCityFacilityKindById(int cityId, int kind);

// The share (0-100) the town gives the owner force.
[[nodiscard]] int GetTownCityShare(const CTown* town, int forceId);
