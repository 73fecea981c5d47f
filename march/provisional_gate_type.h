// Stand-in until the places' city-record query of the march logic gives a gate its type: every
// gate is of type 1 (the registry's first gate texture set).
#pragma once

// The type 0-3 of the gate at place 360-379; -1 for any other place.
[[nodiscard]] int GetGatePlaceType(int placeIndex);
