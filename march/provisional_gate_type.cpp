// Stand-in until the places' city-record query of the march logic gives a gate its type.
#include "march/provisional_gate_type.h"

#include "data/map_side.h"

int GetGatePlaceType(int placeIndex) { return IsGatePlace(placeIndex) ? 1 : -1; }
