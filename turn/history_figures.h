// The officers, forces and items that the scripted history of the scenarios names in the month
// steps of the forces: who may not take the supreme rank while a sovereign reigns, which rulers
// and houses see which scene of the supreme rank, the ruler whose force no coalition is formed
// against, the officers who never come to admire the player, the seal, and the scenario of short
// diplomatic stays. Tests may put synthetic ids in their place.
#pragma once

#include <array>

struct SHistoryFigures {
    // Rulers who never take rank 0 while a sovereign reigns.
    std::array<int, 2> loyalToSovereign{610, 333};
    // The supreme scene of a ruler who sets the sovereign aside: the gentle form for this ruler,
    // for these forces, or for a ruler who values renown little.
    int gentleSupremeRuler = 337;
    std::array<int, 3> gentleSupremeForces{0, 5, 8};
    // The rival-dynasty scene: the houses of the old line and the forces that stand with them.
    std::array<int, 4> oldLineHouses{610, 690, 592, 595};
    std::array<int, 4> oldLineForces{1, 4, 6, 13};
    // A coalition is not formed against this ruler's force unless the player rules it.
    int coalitionSpared = 88;
    // Officers who never come to admire the player's officer.
    std::array<int, 10> neverAdmire{610, 94, 418, 380, 283, 635, 333, 355, 359, 356};
    // The seal of the realm (an item id).
    int sealItem = 214;
    // The scenario in which a computer envoy's diplomatic stays last five days, not twenty.
    int shortStayScenario = 51;
};

[[nodiscard]] const SHistoryFigures& GetHistoryFigures();
// For tests: other ids in place of the scenario's.
void SetHistoryFigures(const SHistoryFigures& figures);
void ResetHistoryFigures();

// Whether the value is one of the list's.
template <std::size_t N>
[[nodiscard]] constexpr bool IsHistoryFigure(const std::array<int, N>& list, int id) {
    for (const int v : list)
        if (v == id) return true;
    return false;
}
