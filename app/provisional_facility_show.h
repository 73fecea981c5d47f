// Provisional: the new facility shown on the city's model of the map. Until the map stage can
// show it, the call is only recorded in the call log as "ShowCityFacilityOnMap <city> <kind>
// <slot>".
#pragma once

void ShowCityFacilityOnMap(int cityId, int kind, int slot);
