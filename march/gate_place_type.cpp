/*
 * Turns the IsGatePlace test into a type: 1 or -1.
 */
#include "march/gate_place_type.h"

#include "data/map_side.h"

int GetGatePlaceType(int placeIndex) { return IsGatePlace(placeIndex) ? 1 : -1; }
