/*
 * Turns the request into one call-log line, with the three numbers in decimal and single spaces
 * between them.
 */
#include "app/provisional_facility_show.h"

#include <string>

#include "app/call_log.h"

void ShowCityFacilityOnMap(int cityId, int kind, int slot) {
    RecordCall("ShowCityFacilityOnMap " + std::to_string(cityId) + " " + std::to_string(kind) + " " + std::to_string(slot));
}
