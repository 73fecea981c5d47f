// The type of a gate place, which picks the gate model's texture set on the map: every gate is of
// type 1 (the registry's first gate texture set; the pass at place 361 has a set of its own).
#pragma once

// The type 0-3 of the gate at place 360-379; -1 for any other place.
[[nodiscard]] int GetGatePlaceType(int placeIndex);
