/*
 * Turns a list of forces into a list of numbers in the same order, by resolving the officer to his
 * own force and asking the demand rules about each pair.
 */
#include "rules/diplomacy_demand_values.h"

#include <cstdint>

#include "data/bushou.h"
#include "data/force.h"
#include "rules/bushou_getters.h"
#include "rules/diplomacy_demands.h"
#include "rules/record_ids.h"

void ListYoukyuuValues(std::vector<int>& values, const std::vector<CForce*>& forces, int officerId, int demandKind) {
    values.clear();
    if (officerId < 0 || officerId >= CBushou::kCount || demandKind < 0 || demandKind > 2) return;
    const int own = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    if (own < 0 || own >= CForce::kCount) return;
    for (const CForce* f : forces) {
        const int other = ReadForceId(f->id);
        // The officer's force goes in first as the side that asks. For kind 2 only the officer's
        // id is kept, so no place for the strength of the wish is passed.
        if (demandKind == 0) values.push_back(GetYoukyuuKinAmount(own, other));
        else if (demandKind == 1) values.push_back(GetYoukyuuHyourouAmount(own, other));
        else values.push_back(ChooseYoukyuuBushou(nullptr, own, other));
    }
}
