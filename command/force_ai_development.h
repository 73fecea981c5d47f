// The order in which the computer forces' development handlers take their cities.
#pragma once

class CCity;

// Threatened cities first (with a sortie class), then cities above the lowest grade, then the
// cities farther from the front, then by id. Reads the sortie and frontier classes from the sort
// context while the walk publishes them, else works them out; false when either city is null.
[[nodiscard]] bool CompareDevelopmentCities(const CCity* a, const CCity* b);
