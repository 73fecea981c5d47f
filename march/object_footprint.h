// The ground a placed building or battle structure covers, by its kind: (width, depth) in
// terrain cells of 250 world units. The map stage marks its cell grid by it.
#pragma once

#include <utility>

// (width, depth) of the kind; (2, 2) for every kind the table does not name.
[[nodiscard]] std::pair<int, int> GetObjectFootprint(int kind);
