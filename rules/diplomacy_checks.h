// Diplomacy proposals between forces: whether force A may make a proposal to force B (with a
// reason code when not) and how many acceptance points it carries. Kinds are the mission-letter
// kinds 30 goodwill, 31 demand, 32 alliance, 33 reinforcement, 34 truce, 35 surrender advice. An
// envoy id of 1300 or more is none. Each check writes its reason into *reason when it refuses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CCity;

// The common check of every kind.
bool CanProposeGaikou(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeShinzen(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeDoumei(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeTeisen(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeKankoku(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
// Demand type 0 gold, 1 food (amount in hundreds), 2 an officer; other types pass.
bool CanProposeYoukyuu(int* reason, int forceA, int forceB, int type, int envoy, int amountOrOfficer,
                       bool skipLetterTest);
// A reinforcement request against the target city and/or toward the target place (-1 none each).
bool CanProposeYousei(int* reason, int forceA, int forceB, int envoy, int targetCity, int targetPlace,
                      bool skipLetterTest);

// The closeness part of the points: the target ruler toward the proposer's ruler and toward the
// envoy, each counted as its square, plus the envoy's skill 6.
[[nodiscard]] unsigned GetGaikouRelationPoints(int forceA, int forceB, int envoy);
// The acceptance points of a proposal of kind 30-35; 0 when it may not be made or for any
// other kind. friendship is A's level toward B (0-10); extra1 and extra2 are the demand type and
// amount (kind 31) or the two reinforcement targets (kind 33).
[[nodiscard]] unsigned ComputeGaikouTerms(int* reason, int kind, int forceA, int forceB, int friendship, int envoy,
                                          int extra1, int extra2);
[[nodiscard]] unsigned ComputeKankokuTerms(int* reason, int forceA, int forceB, int envoy);
// The acceptance points of a reinforcement request alone, before the bonus of a facility of kind
// 3 that ComputeGaikouTerms adds; 0 when it may not be made.
[[nodiscard]] unsigned GetYouseiSuccessValue(int forceA, int forceB, int friendship, int envoy, int attackCity,
                                             int defenceCity);
// The points a proposal of kind (30 + index) must reach; 0 outside 0-5.
[[nodiscard]] unsigned GetGaikouTargetPoints(int index);
// The chance 0-100 that the surrender advice carried by the officer's force is argued through
// against force B; writes -1 as the reason.
[[nodiscard]] int GetKankokuDebateChance(int* reason, int officerId, int forceB);

// The force that holds the home city of the game's protected officer; -1 when there is none.
[[nodiscard]] int GetProtectorForceId();
// What the surrender advice weighs, as its dialog shows it: the soldiers of the target's cities
// and of every ruled force allied with the target that has no agreement with the acting force;
// 100 x the acting force's soldiers over those (30000 when there are none); 100 x the acting
// ruler's influence over the target ruler's (30000 when the target ruler's is 0, 0 when either
// force has no ruler).
[[nodiscard]] long long GetHostileBlocTroops(int actorForce, int targetForce);
[[nodiscard]] int GetBlocTroopRatio(int actorForce, int targetForce);
[[nodiscard]] int GetRulerInfluenceRatio(int actorForce, int targetForce);

// The length that one step of a nearness distance spans on the map, in map units. Our reading:
// sixteen terrain cells, twice the reach within which an army counts as at a node, so that the
// reinforcement lists' distance of 25 reaches a city's neighbours on the map and the next ring
// of cities beyond them, but not across the land.
inline constexpr std::int64_t kNearnessLengthUnit = 4096;
inline constexpr std::int64_t kNearnessSquaredUnit = kNearnessLengthUnit * kNearnessLengthUnit;

// Appends, in city id order, each city whose squared map distance to a city of the list is at
// most distance x distance squared units, once for every such city of the list; the list is
// emptied. A city without a place on the map is near nothing.
void ListCitiesNearCities(std::vector<CCity*>& out, std::vector<CCity*>& cities, int distance);
// The cities that force A may ask force B to attack (mode 1) or to defend among A's own (mode
// 0), in id order, with the reason per city id why a city is not listed (-1 for a listed one):
// 0 B's own, 1 A's own (attack), 2 not A's (defence), 3 out of B's reach, 4 near B but out of
// its reach, 5 B's own reinforcement target, 6 A's first target, 7 a friend of B's already
// aims a reinforcement at it, 8 a friend of B's marches on it, 9 allied with A or B, 10 in
// truce with A or B, 11 no owner.
void ListYouseiTargetCities(std::vector<CCity*>& out, std::array<int, 60>& reasons, int forceA, int forceB,
                            int mode);
// The same with the officer's force as A.
void ListYouseiTargetCitiesForBushou(std::vector<CCity*>& out, std::array<int, 60>& reasons, int officerId,
                                     int forceB, int mode);
