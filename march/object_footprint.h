// How many terrain cells a building or battle structure covers, by its kind.
#pragma once

#include <utility>

// (width, depth) in terrain cells of 250 world units; kinds without an entry of their own cover
// 2 x 2.
[[nodiscard]] std::pair<int, int> GetObjectFootprint(int kind);
