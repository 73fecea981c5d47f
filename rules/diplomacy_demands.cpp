// Demands of gold, food and officers.
#include "rules/diplomacy_demands.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_relations.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/diplomacy_lookups.h"
#include "rules/record_ids.h"

namespace {

// Bounds what one city adds, not the whole force: sixty cities at this cap still sum to 60000000.
constexpr long long kDemandStockCap = 1000000;

struct ForceStock {
    int cities = 0;
    long long kin = 0;
    long long hyourou = 0;
};

// Over the 60 cities: how many the force owns and their gold and food, each read capped.
ForceStock SumForceStock(int forceId) {
    ForceStock s;
    for (const CCity& c : GetGameData().cities) {
        if (GetCityForceId(&c) != forceId) continue;
        ++s.cities;
        s.kin += std::clamp<long long>(c.kin, 0, kDemandStockCap);
        s.hyourou += std::clamp<long long>(c.hyourou, 0, kDemandStockCap);
    }
    return s;
}

bool ValidForce(int id) { return id >= 0 && id < CForce::kCount; }

}  // namespace

// Takes 80 percent of b's gold, bounded by 5000 plus 2000 for each city of the side with fewer
// cities, and drops to whole hundreds. With 3 and 5 cities the bound is 11000, so a b holding
// 12345 gold gives 9876 and returns 9800.
int GetYoukyuuKinAmount(int forceA, int forceB) {
    if (!ValidForce(forceA) || !ValidForce(forceB)) return 0;
    const ForceStock a = SumForceStock(forceA);
    const ForceStock b = SumForceStock(forceB);
    const long long cap = 5000 + 2000LL * std::min(a.cities, b.cities);
    const long long amount = std::min(b.kin * 8 / 10, cap);
    return static_cast<int>(amount / 100 * 100);
}

// Only b's stock and cities shape the result; a is just checked for its range.
int GetYoukyuuHyourouAmount(int forceA, int forceB) {
    if (!ValidForce(forceA) || !ValidForce(forceB)) return 0;
    const ForceStock b = SumForceStock(forceB);
    long long e = std::min(b.hyourou * 8 / 10, 10000 + 2500LL * b.cities);
    // A fifth of the stock overrides the bound by cities, so a large hoard can be asked for more.
    // Four cities holding 200000 food give a bound of 20000, raised here to 40000.
    e = std::max(e, b.hyourou / 5);
    e = std::min<long long>(e, 999999);
    return static_cast<int>(e / 100 * 100);
}

// Adds twice the net income of one city to the gold of all cities and grades the sum. With 9000
// gold a net of 400 gives 9800 and level 3, while a net of 500 reaches 10000 and level 2. A force
// without cities sums to 0 and so reads level 3.
bool GetYoukyuuKinLevel(int* level, int forceId) {
    std::vector<CCity*> cities;
    ListForceCitiesById(forceId, &cities);
    const long long g = SumForceStock(forceId).kin;
    long long net = 0;
    if (!cities.empty()) net = GetCityKinIncome(cities.back()) - GetCityBushouScoreSum(cities.back());
    const long long t = g + 2 * net;
    const int l = t < 10000 ? 3 : t < 300000 ? 2 : t <= 1000000 ? 1 : 0;
    if (level != nullptr) *level = l;
    return l == 3;
}

bool GetYoukyuuHyourouLevel(int* level, int forceId) {
    std::vector<CCity*> cities;
    ListForceCitiesById(forceId, &cities);
    // Rounds the troops up to whole units of 90, the measure for the thresholds below. 9000 troops
    // give 100, so the levels change at 18000, 36000 and 108000 food; without troops it is 0 and a
    // sum of zero or more is level 0.
    const long long d = (static_cast<long long>(SumCityListTotalTroops(cities, false)) + 89) / 90;
    const long long f = SumForceStock(forceId).hyourou;
    const long long e = cities.empty() ? 0 : GetCityHyourouIncome(cities.back());
    const long long t = f + 2 * e;
    const int l = t < 180 * d ? 3 : t < 360 * d ? 2 : t < 1080 * d ? 1 : 0;
    if (level != nullptr) *level = l;
    return l >= 2;
}

int ChooseYoukyuuBushou(int* want, int forceA, int forceB) {
    if (want != nullptr) *want = 1;
    std::vector<CBushou*> list;
    // The ids are swapped on purpose: the list takes the holder of the cities first and the owner
    // of the corps second. On this exit want keeps its preset 1, so test for -1 before reading it.
    if (ListGundanBushou(&list, forceB, forceA) == 0) return -1;
    const CForce* a = FindForce(forceA);
    const int rulerId = a != nullptr ? a->GetRulerId() : -1;
    SortBushouByRulerBond(&list, rulerId);
    const CBushou* chosen = list.front();
    const CBushou* ruler = FindBushou(rulerId);
    const int max = GetBushouMaxAbility(chosen);
    const bool bonded = ruler != nullptr && GetBushouKizunaIdById(static_cast<std::uint32_t>(rulerId), chosen->id) >= 0;
    int w = 0;
    // Without a ruler only the highest ability counts. An officer whose best ability is 65 still
    // reaches 1 when the ruler's intimacy with him is 60, and 2 when the two are bonded.
    if (max >= 90 || bonded) {
        w = 2;
    } else if (max >= 70 || (ruler != nullptr && ruler->GetIntimacy(chosen->id) >= 60) ||
               (ruler != nullptr && IsSameFamily(ruler, chosen))) {
        w = 1;
    }
    if (want != nullptr) *want = w;
    return chosen->id;
}

// The need is read from a and the obtainable amounts from both. Food goes before gold at the same
// level, and an amount below 2000 passes the turn on: with food at level 3 but only 1500 to be
// had, gold at level 2 and 5000 on offer, the demand is gold with urgency 1.
int ChooseYoukyuuDemand(int* urgency, int forceA, int forceB) {
    const int g = GetYoukyuuKinAmount(forceA, forceB);
    const int f = GetYoukyuuHyourouAmount(forceA, forceB);
    int kin = 0;
    int food = 0;
    GetYoukyuuKinLevel(&kin, forceA);
    GetYoukyuuHyourouLevel(&food, forceA);
    int u = 0;
    int demand = -1;
    if (food == 3 && f >= 2000) {
        u = 2, demand = 1;
    } else if (kin == 3 && g >= 2000) {
        u = 2, demand = 0;
    } else if (food == 2 && f >= 2000) {
        u = 1, demand = 1;
    } else if (kin == 2 && g >= 2000) {
        u = 1, demand = 0;
    }
    if (urgency != nullptr) *urgency = u;
    return demand;
}

int DecideGaikouDemand(int* urgency, int targetForce, int envoyForce) {
    int ignored = 0;
    return ChooseYoukyuuDemand(urgency != nullptr ? urgency : &ignored, targetForce, envoyForce);
}
