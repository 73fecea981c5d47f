// The scripted personnel of the historical course: the cities a commander prefers as his base,
// the fixed leaders and cities of new corps, and the held officers whose fate is fixed.
#pragma once

#include <array>
#include <initializer_list>

// A commander's base prefers these cities, and city 45 a little less.
inline constexpr std::array<int, 8> kPreferredBaseCities = {7, 20, 23, 25, 31, 34, 42, 52};
inline constexpr int kFavouredBaseCity = 45;

// The preference of a ruler for an officer as the leader of a new corps; an officer is passed
// over while one of his rivals serves the same force.
struct SCorpsLeaderRow {
    int ruler;
    int officer;
    int value;
    std::array<int, 2> rivals;
};
inline constexpr std::array<SCorpsLeaderRow, 7> kCorpsLeaderRows = {{
    {610, 94, 2, {-1, -1}},
    {604, 283, 2, {-1, -1}},
    {333, 426, 2, {-1, -1}},
    {317, 220, 2, {-1, -1}},
    {356, 241, 4, {-1, -1}},
    {356, 636, 3, {241, -1}},
    {356, 584, 2, {241, 636}},
}};

// The held officers who always die, by the force or the ruler holding them.
[[nodiscard]] constexpr bool IsScriptedExecution(int officer, int forceId, int rulerId) {
    const auto rulerIn = [rulerId](std::initializer_list<int> ids) {
        for (const int id : ids)
            if (id == rulerId) return true;
        return false;
    };
    switch (officer) {
        case 388:
        case 420:
        case 425: return forceId != 28;
        case 635: return rulerIn({94, 333, 418, 610});
        case 480: return rulerIn({94, 333, 418, 610, 24, 18});
        case 333: return rulerIn({610, 18});
        default: return false;
    }
}
