// What an officer's work gives him and how he is weighed: the ability experience of a work (less
// as an ability outgrows its base), the renown a work or an action earns, the command score that
// picks the best officer of a list, the exchange of signature skills, the restriction test of
// special officers and the reset of the player record's per-officer day stamps.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;

// Ability index 4: the work trains no ability. Renown index 3: the work earns no renown.
inline constexpr int kNoWorkAbility = 4;
inline constexpr int kNoWorkRenown = 3;

struct WorkGain {
    int amount = 0;
    int index = 0;  // the ability (0-3, 4 none) or the renown (0-2, 3 none)
};

// The experience the work (below 50; variant 0-2, slot 0-3) gives the officer and the ability it
// trains; (0, 4) for none.
[[nodiscard]] WorkGain GetWorkExperience(const CBushou* officer, int work, int variant, int slot);
// Applies it, with the terrain kind's bonus (terrain below 40).
void GainBushouWorkExperience(CBushou* officer, int work, bool notice, int variant, int slot, int terrain);
void GainBushouWorkExperienceById(std::uint32_t id, int work, bool notice, int variant, int slot, int terrain);

// The renown of an action kind (below 60), else of a work (below 50), on the base value; (0, 3)
// for none.
[[nodiscard]] WorkGain GetWorkRenownGain(int work, int base, int actionKind, int variant, int slot);

// How well he commands with the soldiers of the city, divided among `divisor` units; 0 for null,
// a city of 60 or more or a divisor of 0. The player's officer gets 3000 more.
[[nodiscard]] int GetBushouCommandScore(const CBushou* officer, int cityId, int divisor);
[[nodiscard]] int GetBushouCommandScoreById(std::uint32_t id, int cityId);
// The officer of the list with the highest command score in his home city (the lower id on a
// tie); the player's officer at once when he is in the list with post 0, 1, 3, 4, 5, 7, 8, 9 or
// 11. -1 for a list without officers.
[[nodiscard]] int SelectBushouByCommandScore(const std::vector<CBushou*>& list, int divisor);

// A and B teach each other their signature skills (x at least 100, y below 100): each learns a
// level of the other's, up to 9; the outputs tell who learnt.
void TeachBushouSkills(int* outA, int* outB, CBushou* a, CBushou* b, int x, int y);

// False only for a special officer (both restriction codes set) outside a stage of kind 27.
[[nodiscard]] bool IsBushouUnrestricted(const CBushou* officer, int stage);
[[nodiscard]] bool IsBushouUnrestrictedById(std::uint32_t id);

// Clears the officer's entry (ids below 1000) in the player's day stamps B (first), A (second),
// C (third flag) and D (fourth flag).
void ClearPlayerOfficerTables(const CBushou* officer, bool first, bool second, bool third, bool fourth);
void ClearPlayerOfficerTablesById(std::uint32_t id, bool first, bool second, bool third, bool fourth);
