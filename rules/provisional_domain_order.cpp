/*
 * Looks for the officer's own id as ruler of his force, then as leader of his corps, then falls
 * back to his home city, and packs the first match into a context. The order matters: a ruler who
 * also leads a corps gets the force's order. An officer who is not serving, or has no match, gets
 * the default context with level -1.
 */
#include "rules/provisional_domain_order.h"

#include <algorithm>

#include "data/game.h"
#include "rules/record_ids.h"

namespace {

constexpr int kServing = 3;
constexpr int kMaxDays = 1080;

BushouOrderContext Context(int level, int owner, int kind, int dueDay) {
    // On day 500 a due day of 2000 leaves 1500, cut to 1080; a day already past gives a negative
    // number, as there is no lower bound.
    const int left = dueDay - static_cast<int>(GetGameData().GetDayCount());
    return {level, owner, kind, std::min(left, kMaxDays)};
}

}  // namespace

BushouOrderContext GetBushouOrderContext(const CBushou* officer) {
    if (officer == nullptr || officer->state != kServing) return {};
    const int self = ReadOwnBushouId(officer);
    if (const CForce* force = FindBushouForce(officer); force != nullptr && ReadBushouId(force->rulerId) == self)
        return Context(2, force->id, force->policyKind, force->policyDueDay);
    if (const CGundan* corps = FindBushouGundan(officer); corps != nullptr && ReadBushouId(corps->leaderId) == self)
        return Context(1, corps->id, corps->policyKind, corps->policyDueDay);
    if (const CCity* city = FindCity(ReadCityId(officer->cityId)))
        return Context(0, city->id, city->policyKind, city->policyDueDay);
    return {};
}
