// Where an item's data comes from: the scenarios, officers and films of the additional content.
// Their data is loaded like the base data; these tests only tell the two apart.
#pragma once

#include <cstdint>

// Scenarios whose table is archive entry number + 1338 and whose message set is entry
// number + 1538, with their name and description from the additional-content table.
[[nodiscard]] inline constexpr bool IsAdditionalScenarioId(std::uint32_t n) {
    return (n >= 30 && n <= 32) || (n >= 60 && n <= 62) || (n >= 68 && n <= 70) || (n >= 80 && n <= 82) ||
           n == 84 || n == 85 || (n >= 87 && n <= 95);
}

// Officers whose name texts come from the content data (they have no biography text).
[[nodiscard]] inline constexpr bool IsAdditionalBushouSetId(std::uint32_t id) {
    return id == 852 || (id >= 860 && id <= 864) || (id >= 867 && id <= 895) || id == 899;
}

// The row of the additional-content film table for a film: film 18 is row 0, films 23-32 rows
// 1-10, every other film row 11.
[[nodiscard]] inline constexpr int GetAdditionalMovieRow(int film) {
    if (film == 18) return 0;
    if (film >= 23 && film <= 32) return film - 22;
    return 11;
}
