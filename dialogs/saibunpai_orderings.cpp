// The redistribution dialog's city orderings (see saibunpai_orderings.h).
#include "dialogs/saibunpai_orderings.h"

#include <cstdint>

#include "data/city.h"
#include "rules/diplomacy_targets.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"

namespace {

// The entry of the city in the plan, or null.
const SSaibunpaiCityEntry* EntryOf(const CCity* city) {
    if (city == nullptr) return nullptr;
    // Searches the live plan on every call, so amounts edited since the last spread are seen.
    for (const SSaibunpaiCityEntry& e : GetStrategyWinMgr().m_SaibunpaiList.cities)
        if (e.city == city->id) return &e;
    return nullptr;
}

std::uint32_t Gold(const CCity* city) {
    const SSaibunpaiCityEntry* e = EntryOf(city);
    // The cast matters for negative amounts: -1 would read as 4294967295 and rank first.
    return e != nullptr ? static_cast<std::uint32_t>(e->gold) : 0;
}

std::uint32_t Food(const CCity* city) {
    const SSaibunpaiCityEntry* e = EntryOf(city);
    return e != nullptr ? static_cast<std::uint32_t>(e->food) : 0;
}

}  // namespace

// The strict comparison makes equal amounts false both ways, as a sort's ordering requires.
bool CompareSaibunpaiCitiesByGold(const CCity* a, const CCity* b) { return Gold(a) > Gold(b); }
bool CompareSaibunpaiCitiesByFood(const CCity* a, const CCity* b) { return Food(a) > Food(b); }

// The pool comes by value, so the caller must book what the cities receive. For a pool of 100 and
// 3 cities a round is 100 / 3 = 33 each.
void SpreadSaibunpaiGold(std::vector<int>& out, const std::vector<CCity*>& cities, int pool) {
    SpreadCityAmounts(out, cities, pool, Gold);
}
void SpreadSaibunpaiFood(std::vector<int>& out, const std::vector<CCity*>& cities, int pool) {
    SpreadCityAmounts(out, cities, pool, Food);
}
