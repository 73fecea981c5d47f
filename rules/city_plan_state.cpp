/*
 * Overwrites the plan kind and its companion byte of one city, leaving its other plan fields
 * untouched.
 */
#include "rules/city_plan_state.h"

#include <cstdint>

#include "data/city.h"
#include "rules/record_ids.h"

void SetCityPlanState(int city, int state, int second) {
    CCity* c = FindCity(city);
    if (c == nullptr) return;
    c->policyKind = static_cast<std::uint8_t>(state);
    c->policyByte = static_cast<std::uint8_t>(second);
}
