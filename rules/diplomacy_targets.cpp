/*
 * Works out which forces a proposal can go to, which cities can trade food and how much, and how a
 * pool of goods is shared among cities. The force lists go through one walk over the force
 * records, each with its own test, and the versions for an officer just look up his force first.
 * Trade and plan checks read city stocks through the same clamp. The sharing rules take their
 * starting amounts from the table behind GetSaibunpaiEntries, which has to be filled beforehand,
 * since a city without an entry counts as 0.
 */
#include "rules/diplomacy_targets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_lookups.h"
#include "rules/record_ids.h"

namespace {

// One past the last officer id, passed to the proposal checks while no envoy has been chosen.
constexpr int kNoEnvoy = CBushou::kCount;
constexpr std::int64_t kStockMax = CCity::kStockMax;
constexpr int kHouseGranary = 9;
constexpr int kHouseMarket = 2;

bool HasRuler(const CForce& f) { return f.id < CForce::kCount && f.rulerId < CBushou::kCount; }

// An invalid forceA returns before the test is called, so the tests may use it as an index. The
// force itself and records without a ruler are left out, and the pointers handed back refer to the
// game's own records.
void ListForces(std::vector<CForce*>& out, int forceA, const std::function<bool(int)>& listed) {
    out.clear();
    if (forceA < 0 || forceA >= CForce::kCount) return;
    for (CForce& b : GetGameData().forces) {
        if (!HasRuler(b) || b.id == forceA) continue;
        if (listed(b.id)) out.push_back(&b);
    }
}

int ForceOf(int officerId) { return GetBushouForceId(FindBushou(officerId)); }

// With the stock held between 0 and kStockMax, the room computed as kStockMax minus stock cannot
// turn negative.
std::int64_t Gold(const CCity& c) { return std::clamp<std::int64_t>(c.kin, 0, kStockMax); }
std::int64_t Food(const CCity& c) { return std::clamp<std::int64_t>(c.hyourou, 0, kStockMax); }

// One of the twelve building slots of the city's three groups holds a built building of the kind.
bool HasCityBuiltHouse(const CCity& city, int kind) {
    // This table and the next must list the three groups in the same order, because one pair of
    // indexes reads the kind from the first and the level from the second. A slot of the right
    // kind at level 0 does not count.
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 3> kinds = {
        &city.shougyouHouseId, &city.nougyouHouseId, &city.bunkaHouseId};
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 3> levels = {
        &city.shougyouHouseLevel, &city.nougyouHouseLevel, &city.bunkaHouseLevel};
    for (std::size_t g = 0; g < kinds.size(); ++g)
        for (std::size_t s = 0; s < CCity::kHouseSlots; ++s)
            if ((*kinds[g])[s] == kind && (*levels[g])[s] != 0) return true;
    return false;
}

// The first entry for the city wins; a null city or one without an entry gives 0.
std::uint32_t Amount(const CCity* city, bool first) {
    if (city == nullptr) return 0;
    for (const SSaibunpaiEntry& e : GetSaibunpaiEntries())
        if (e.cityId == city->id) return first ? e.first : e.second;
    return 0;
}

}  // namespace

void ListShinzenTargets(std::vector<CForce*>& out, int forceA, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        return CanProposeShinzen(&reason, forceA, b, kNoEnvoy, skip);
    });
}

void ListYoukyuuTargets(std::vector<CForce*>& out, int forceA, int demandType, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        // A type above 2 asks whether any of the three demands is possible, and the first that
        // passes settles it.
        if (demandType > 2) {
            for (int j = 0; j <= 2; ++j)
                if (CanProposeYoukyuu(&reason, forceA, b, j, kNoEnvoy, -1, skip)) return true;
            return false;
        }
        // Passing null merely counts the officers of forceA's corps who stand in b's cities; with
        // none there is nobody to ask back.
        if (demandType == 2 && ListGundanBushou(nullptr, b, forceA) == 0) return false;
        return CanProposeYoukyuu(&reason, forceA, b, demandType, kNoEnvoy, -1, skip);
    });
}

void ListDoumeiTargets(std::vector<CForce*>& out, int forceA, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        return CanProposeDoumei(&reason, forceA, b, kNoEnvoy, skip);
    });
}

// No proposal check is involved: a force is listed as soon as either of the two values that
// forceA's own record holds for it is nonzero.
void ListHakiTargets(std::vector<CForce*>& out, int forceA) {
    ListForces(out, forceA, [&](int b) {
        const CForce& a = GetGameData().forces[static_cast<std::size_t>(forceA)];
        return a.diploValue1[static_cast<std::size_t>(b)] != 0 || a.diploValue2[static_cast<std::size_t>(b)] != 0;
    });
}

void ListTeisenTargets(std::vector<CForce*>& out, int forceA, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        return CanProposeTeisen(&reason, forceA, b, kNoEnvoy, skip);
    });
}

void ListYouseiTargets(std::vector<CForce*>& out, int forceA, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        return CanProposeYousei(&reason, forceA, b, kNoEnvoy, -1, -1, skip);
    });
}

void ListKankokuTargets(std::vector<CForce*>& out, int forceA, bool skip) {
    ListForces(out, forceA, [&](int b) {
        int reason = -1;
        // A refusal for reason 1 or 8 still lists the force, so being in this list does not mean
        // that the proposal would pass.
        return CanProposeKankoku(&reason, forceA, b, kNoEnvoy, skip) || reason == 1 || reason == 8;
    });
}

void ListShinzenTargetsOfBushou(std::vector<CForce*>& out, int officerId) {
    ListShinzenTargets(out, ForceOf(officerId), false);
}
void ListYoukyuuTargetsOfBushou(std::vector<CForce*>& out, int officerId, int demandType) {
    ListYoukyuuTargets(out, ForceOf(officerId), demandType, false);
}
void ListDoumeiTargetsOfBushou(std::vector<CForce*>& out, int officerId) {
    ListDoumeiTargets(out, ForceOf(officerId), false);
}
void ListHakiTargetsOfBushou(std::vector<CForce*>& out, int officerId) { ListHakiTargets(out, ForceOf(officerId)); }
void ListTeisenTargetsOfBushou(std::vector<CForce*>& out, int officerId) {
    ListTeisenTargets(out, ForceOf(officerId), false);
}
void ListYouseiTargetsOfBushou(std::vector<CForce*>& out, int officerId) {
    ListYouseiTargets(out, ForceOf(officerId), false);
}
void ListKankokuTargetsOfBushou(std::vector<CForce*>& out, int officerId) {
    ListKankokuTargets(out, ForceOf(officerId), false);
}

void ListHyourouKounyuuCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities) {
    out.clear();
    for (CCity* c : cities)
        if (c != nullptr && HasCityBuiltHouse(*c, kHouseGranary) && Gold(*c) > 0 && Food(*c) <= 999998)
            out.push_back(c);
}

void ListHyourouBaikyakuCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities) {
    out.clear();
    // Two food make one gold, so a city with less than 2 food has nothing to sell.
    for (CCity* c : cities)
        if (c != nullptr && HasCityBuiltHouse(*c, kHouseMarket) && Food(*c) >= 2 && Gold(*c) <= 999999)
            out.push_back(c);
}

// One gold buys two food, and the result is the food bought, kept even. With 300 gold and room for
// 501 the room decides and gives 500; with 200 gold the gold decides and gives 400. Null cities
// are skipped without a placeholder, so results match the input by index only if it holds none.
void ListHyourouKounyuuAmounts(std::vector<int>& out, const std::vector<CCity*>& cities) {
    out.clear();
    for (const CCity* c : cities) {
        if (c == nullptr) continue;
        const std::int64_t room = kStockMax - Food(*c);
        out.push_back(static_cast<int>(room < 2 * Gold(*c) ? room / 2 * 2 : 2 * Gold(*c)));
    }
}

// The result is the food sold, again even, limited by the room for gold. With 701 food and room
// for 300 gold it is 600; with room for 400 it is 700.
void ListHyourouBaikyakuAmounts(std::vector<int>& out, const std::vector<CCity*>& cities) {
    out.clear();
    for (const CCity* c : cities) {
        if (c == nullptr) continue;
        const std::int64_t g = kStockMax - Gold(*c);
        out.push_back(static_cast<int>(g < Food(*c) / 2 ? 2 * g : Food(*c) / 2 * 2));
    }
}

// Ending with no gold is refused only if the city has at least 100 gold and some food now. That
// refusal sets reason 0, while an unknown officer or city also returns false but leaves -1.
bool CheckHyourouTradeAmount(int* reason, int officerId, int cityId, int goldAfter) {
    if (reason != nullptr) *reason = -1;
    const CCity* c = FindCity(cityId);
    if (FindBushou(officerId) == nullptr || c == nullptr) return false;
    if (goldAfter == 0 && Gold(*c) >= 100 && Food(*c) > 0) {
        if (reason != nullptr) *reason = 0;
        return false;
    }
    return true;
}

// One table lasts for the whole run and is handed out by reference, so what a caller writes is
// seen by the comparisons and both distributions.
std::vector<SSaibunpaiEntry>& GetSaibunpaiEntries() {
    static std::vector<SSaibunpaiEntry> entries;
    return entries;
}

// Larger amounts come first, and equal ones compare false both ways, as sorting requires.
bool CompareSaibunpaiFirstAmount(const CCity* a, const CCity* b) { return Amount(a, true) > Amount(b, true); }
bool CompareSaibunpaiSecondAmount(const CCity* a, const CCity* b) { return Amount(a, false) > Amount(b, false); }

// Adds the pool on top of the current amounts in rounds of equal shares, starting with the city
// that has most. A pool of 100 for three cities has a share of 33: the first round hands out 99
// and the second gives the last 1 to the leading city. A pool of 0 or less changes nothing.
void SpreadCityAmounts(std::vector<int>& out, const std::vector<CCity*>& cities, int pool,
                       const std::function<std::uint32_t(const CCity*)>& amountOf) {
    out.clear();
    if (cities.empty()) return;
    std::vector<CCity*> sorted = cities;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&amountOf](const CCity* a, const CCity* b) { return amountOf(a) > amountOf(b); });
    std::vector<std::int64_t> amount(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) amount[i] = amountOf(sorted[i]);
    // The minimum of 1 keeps the loop below from running forever: a pool of 2 for three cities
    // would otherwise have a share of 0 and never shrink.
    const std::int64_t share = std::max<std::int64_t>(pool / static_cast<std::int64_t>(sorted.size()), 1);
    std::int64_t left = pool;
    auto roomLeft = [&amount] {
        return std::any_of(amount.begin(), amount.end(), [](std::int64_t a) { return a < kStockMax; });
    };
    // Each round hands out at least 1 while a city has room, so the loop ends. Whatever remains
    // once all cities are full is dropped.
    while (left > 0 && roomLeft()) {
        for (std::size_t i = 0; i < sorted.size() && left > 0; ++i) {
            const std::int64_t give = std::min({share, kStockMax - amount[i], left});
            if (give <= 0) continue;
            amount[i] += give;
            left -= give;
        }
    }
    // Results go back in the caller's order, not the sorted one. The search is by pointer and
    // stops at the first match, so a city should be listed only once.
    for (const CCity* c : cities) {
        const auto at = std::find(sorted.begin(), sorted.end(), c) - sorted.begin();
        out.push_back(static_cast<int>(amount[static_cast<std::size_t>(at)]));
    }
}

void DistributeSaibunpaiFirstAmount(std::vector<int>& out, const std::vector<CCity*>& cities, int pool) {
    SpreadCityAmounts(out, cities, pool, [](const CCity* c) { return Amount(c, true); });
}
void DistributeSaibunpaiSecondAmount(std::vector<int>& out, const std::vector<CCity*>& cities, int pool) {
    SpreadCityAmounts(out, cities, pool, [](const CCity* c) { return Amount(c, false); });
}

// Refuses a plan that leaves a city with 0 although the average stock would allow a share. Cities
// with 90, 100 and 140 gold average 110, so a planned 0 is refused. For food the average is
// doubled first, so 50 is enough.
bool CheckSaibunpaiPlan(int* reason, const std::vector<CCity*>& cities, const std::vector<int>& firstPlanned,
                        const std::vector<int>& secondPlanned) {
    if (reason != nullptr) *reason = -1;
    std::int64_t gold = 0;
    std::int64_t food = 0;
    for (const CCity* c : cities) {
        if (c == nullptr) continue;
        gold += Gold(*c);
        food += Food(*c);
    }
    // Null cities add no stock but still count in the divisor; the minimum of 1 covers an empty
    // list.
    const std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(cities.size()));
    const std::int64_t avgGold = gold / n;
    const std::int64_t avgFood = food / n;
    const bool zeroFirst = std::find(firstPlanned.begin(), firstPlanned.end(), 0) != firstPlanned.end();
    const bool zeroSecond = std::find(secondPlanned.begin(), secondPlanned.end(), 0) != secondPlanned.end();
    if ((avgGold >= 100 && zeroFirst) || (2 * avgFood >= 100 && zeroSecond)) {
        if (reason != nullptr) *reason = 0;
        return false;
    }
    // The reason can be 0 on success too, when an average is low, so callers must go by the return
    // value.
    if (reason != nullptr && (avgGold < 100 || 2 * avgFood < 100)) *reason = 0;
    return true;
}
