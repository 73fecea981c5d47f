// The deputies of a sortie's units: the order in which the officers left over after the leaders
// are placed, which unit each fits best and the placing itself; whether a sortie's target is a
// hostile city, and whether its road needs warships.
#pragma once

#include <vector>

class CBushou;
class CButai;
class CCity;
class STargetRef;

// Higher score first, then the lower officer id. The score weighs the officer's three abilities
// with his strongest bond to a chosen leader.
struct DeputyOrder {
    std::vector<const CBushou*> leaders;
    [[nodiscard]] int Score(const CBushou* officer) const;
    [[nodiscard]] bool operator()(const CBushou* a, const CBushou* b) const;
};

// The unit has a leader, a free officer place, and its leader may command the officer.
[[nodiscard]] bool CanJoinButaiAsDeputy(const CBushou* officer, const CButai* unit);
// How well the officer fits the unit: his abilities, the team and main skills he brings that the
// unit lacks or has weaker, and his bond to its leader; -1 for null or a unit without leader.
[[nodiscard]] int GetDeputyFitScore(const CBushou* officer, const CButai* unit);
// The unit among the first count that the officer fits best (a positive score is needed; equal
// scores go to the unit whose leader has the lower id); -1 when none, for null or for the
// player's officer.
[[nodiscard]] int SelectButaiForDeputy(const CBushou* officer, const CButai* units, int count);
// Writes the officer into the unit's first free officer place; nothing when all are taken.
void AddButaiDeputy(int officerId, CButai* unit);

// The place the target names when it is a city (0-59) or a gate (360-379); -1 otherwise.
[[nodiscard]] int GetCityOrGatePlace(const STargetRef& target);
// The target is a city (or a gate) whose force is hostile to the city's; an unowned target, or a
// city of no force, counts as hostile.
[[nodiscard]] bool IsHostileTargetCity(const CCity* city, const STargetRef& target);
// The road from the city to the target (the way the city's force may march, mode 1 by the
// cities only) crosses water or passes a place of the far range, so the units need warships.
[[nodiscard]] bool SortieRouteUsesSpecialNodes(const CCity* city, const STargetRef& target, int mode);
