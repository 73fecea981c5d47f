/*
 * Turns the raw fields of a city record into the bounded figures the rules work with: owners,
 * development values and their ceilings, population, troops, durability and soldier growth. Sums
 * over the city's towns and acquired technologies feed the values and ceilings, and are capped
 * before they are added. The forms that take an id resolve it to a record or null, and null ends
 * as 0, -1 or false, or as true in the test for an unowned city. Growth is the one figure for a
 * single city that reads the whole land, so its cost grows with the number of cities and units.
 */
#include "rules/city_values.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/game.h"
#include "march/road_graph.h"
#include "rules/butai_values.h"
#include "rules/city_lists.h"
#include "data/city_taikyuu.h"
#include "rules/town.h"

namespace {

CCity* CityById(int cityId) {
    // The cast turns a negative id into a very large number, so one comparison rejects both ends
    // of the range.
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return nullptr;
    return &GetGameData().cities[static_cast<std::size_t>(cityId)];
}

int ClampInt(long long v, long long lo, long long hi) { return static_cast<int>(std::clamp(v, lo, hi)); }

// The prosperity level as the value ceilings and technology tiers read it: 0-3, else 0.
int HaneiLevel(const CCity* city) { return city->hanei <= 3 ? city->hanei : 0; }

const CForce* CityForce(const CCity* city) {
    const int force = GetCityForceId(city);
    // The force id is checked only for its sign before it indexes the table, so GetCityForceId has
    // to return a valid index or a negative number.
    return force >= 0 ? &GetGameData().forces[static_cast<std::size_t>(force)] : nullptr;
}

int CappedTechSum(const CCity* city, int kind, long long cap) {
    // The cast relies on the cap fitting an int; the largest one passed here, 0x7FFFFFFF, just
    // does.
    return static_cast<int>(std::min(SumCityTechEffect(city, kind), cap));
}

// Town effect kinds: 0 commerce, 1 agriculture, 2 civil population. A town counts only for the
// city that owns it.
int TownSum(const CCity* city, int effectKind, long long cap) {
    if (city == nullptr) return 0;
    const CGame& game = GetGameData();
    long long total = 0;
    const CityIdList& nearTowns = city->officerLists[kCityNearTownList];
    for (const std::uint16_t t : nearTowns) {
        if (t >= CTown::kCount) continue;
        const CTown& town = game.towns[t];
        // The near-town list can name towns that belong to another city, so ownership is read from
        // the town itself.
        if (town.cityId != city->id) continue;
        const TownKindEffect effect = GetTownKindEffect(town.scenarioCode);
        if (effect.effectKind != effectKind) continue;
        total += effect.effectValue;
    }
    return ClampInt(total, 0, cap);
}

constexpr std::array<int, 4> kNaiseiTable = {1000, 2000, 4000, 6000};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Owner and heads

int GetCityForceIdById(int cityId) { return CityById(cityId) != nullptr ? GetCityForceId(CityById(cityId)) : -1; }

int GetCityForceColor(const CCity* city) {
    const CForce* force = CityForce(city);
    return force != nullptr && force->colorId < CForceColor::kCount ? force->colorId : -1;
}

int GetCityForceColorById(int cityId) {
    return CityById(cityId) != nullptr ? GetCityForceColor(CityById(cityId)) : -1;
}

int GetCityRulerId(const CCity* city) {
    const CForce* force = CityForce(city);
    return force != nullptr && force->rulerId < CBushou::kCount ? force->rulerId : -1;
}

int GetCityGundanLeaderId(const CCity* city) {
    // The leader is that of the corps the city belongs to, which can differ from the ruler of its
    // force.
    if (city == nullptr || city->gundanId >= CGundan::kCount) return -1;
    const std::uint16_t leader = GetGameData().gundans[city->gundanId].leaderId;
    return leader < CBushou::kCount ? leader : -1;
}

int GetCityGundanLeaderIdById(int cityId) {
    return CityById(cityId) != nullptr ? GetCityGundanLeaderId(CityById(cityId)) : -1;
}

bool IsCityUnownedById(int cityId) { return GetCityForceIdById(cityId) < 0; }

// ---------------------------------------------------------------------------------------------
// Development values and ceilings

int GetCityShougyou(const CCity* city) {
    if (city == nullptr) return 0;
    // The stored value is capped before the towns are added and the sum is capped again: 9800 with
    // a town bonus of 500 gives 9999, not 10300.
    return ClampInt(std::min<int>(city->shougyou, 9999) + GetCityTownShougyouBonus(city), 0, 9999);
}
int GetCityShougyouById(int cityId) { return GetCityShougyou(CityById(cityId)); }

int GetCityNougyou(const CCity* city) {
    if (city == nullptr) return 0;
    return ClampInt(std::min<int>(city->nougyou, 9999) + GetCityTownNougyouBonus(city), 0, 9999);
}
int GetCityNougyouById(int cityId) { return GetCityNougyou(CityById(cityId)); }

int GetCityBunka(const CCity* city) { return city != nullptr ? std::min<int>(city->bunka, 9999) : 0; }
int GetCityBunkaById(int cityId) { return GetCityBunka(CityById(cityId)); }

int GetCityMinshin(const CCity* city) { return city != nullptr ? std::min<int>(city->minshin, 5000) : 0; }
int GetCityMinshinById(int cityId) { return GetCityMinshin(CityById(cityId)); }

int GetCityShougyouLimit(const CCity* city) {
    if (city == nullptr) return 0;
    // Technology effect kinds are numbered the other way round from the development kinds:
    // commerce is development kind 0 but technology kind 1. The town bonus is already inside the
    // first term, so level 2 with 300 from towns and 500 from technology gives 4000 + 300 + 500 =
    // 4800.
    return ClampInt(static_cast<long long>(GetCityNaiseiLimit(city, 0, false)) + GetCityTechBonus1(city), 0, 9999);
}
int GetCityShougyouLimitById(int cityId) { return GetCityShougyouLimit(CityById(cityId)); }

int GetCityNougyouLimit(const CCity* city) {
    if (city == nullptr) return 0;
    return ClampInt(static_cast<long long>(GetCityNaiseiLimit(city, 1, false)) + GetCityTechBonus0(city), 0, 9999);
}
int GetCityNougyouLimitById(int cityId) { return GetCityNougyouLimit(CityById(cityId)); }

int GetCityBunkaLimit(const CCity* city) {
    return city != nullptr ? ClampInt(GetCityNaiseiLimit(city, 2, false), 0, 9999) : 0;
}
int GetCityBunkaLimitById(int cityId) { return GetCityBunkaLimit(CityById(cityId)); }

int GetCityMinshinLimit(const CCity* city) {
    // The base is 1000 whatever the prosperity level; a bonus of 1500 gives 2500.
    return city != nullptr ? ClampInt(1000LL + GetCityTechBonus2(city), 0, 9999) : 0;
}
int GetCityMinshinLimitById(int cityId) { return GetCityMinshinLimit(CityById(cityId)); }

int GetCityNaiseiValueById(int cityId, int kind) {
    switch (kind) {
        case 0: return GetCityShougyouById(cityId);
        case 1: return GetCityNougyouById(cityId);
        case 2: return GetCityBunkaById(cityId);
        default: return 0;
    }
}

int GetCityNaiseiMaxById(int cityId, int kind) {
    // This is the fixed top of the scale, not the ceiling the city has at present.
    return CityById(cityId) != nullptr && kind >= 0 && kind <= 2 ? 9999 : 0;
}

int GetCityNaiseiLimit(const CCity* city, int kind, bool tableOnly) {
    if (city == nullptr || kind < 0 || kind > 5) return 0;
    // Kinds 3-5 are troop kinds 0-2 shifted by 3, the same shift GetCityJukurenLimit applies.
    // Their ceiling follows the training reached so far, and tableOnly has no effect on them.
    if (kind >= 3) return GetJukurenStepLimit(kind - 3, GetCityJukuren(city, kind - 3));
    int limit = kNaiseiTable[static_cast<std::size_t>(HaneiLevel(city))];
    // Towns raise the ceiling by the same bonus they add to the value, so they don't use up the
    // room for the city's own development.
    if (!tableOnly && kind == 0) limit += GetCityTownShougyouBonus(city);
    if (!tableOnly && kind == 1) limit += GetCityTownNougyouBonus(city);
    return limit;
}

int GetCityNaiseiLimitById(int cityId, int kind, bool tableOnly) {
    return GetCityNaiseiLimit(CityById(cityId), kind, tableOnly);
}

int GetCityJukuren(const CCity* city, int troopKind) {
    if (city == nullptr) return 0;
    switch (troopKind) {
        case 0: return std::min<int>(city->yariJukuren, 3000);
        case 1: return std::min<int>(city->kibaJukuren, 3000);
        case 2: return std::min<int>(city->yumiJukuren, 3000);
        default: return 0;
    }
}
int GetCityJukurenById(int cityId, int troopKind) { return GetCityJukuren(CityById(cityId), troopKind); }

int GetCityJukurenLimit(const CCity* city, int troopKind) {
    if (troopKind < 0 || troopKind > 2) return 0;
    return GetCityNaiseiLimit(city, troopKind + 3, false);
}
int GetCityJukurenLimitById(int cityId, int troopKind) { return GetCityJukurenLimit(CityById(cityId), troopKind); }

int GetJukurenStepLimit(int troopKind, int training) {
    if (troopKind < 0 || troopKind > 2) return 0;
    for (const int step : {1000, 2000, 3000}) {
        // The step must lie above the training, so reaching one opens the next: 999 gives 1000,
        // 1000 gives 2000, and from 3000 on the answer stays 3000.
        if (step > training) return step;
    }
    return 3000;
}

// ---------------------------------------------------------------------------------------------
// Population and troops

int GetCityTamiJinkou(const CCity* city) {
    if (city == nullptr) return 0;
    // The stored number is bounded before the towns are added, so a negative one can't eat into
    // their bonus.
    const long long own = std::clamp(city->tamiJinkou, 0, CCity::kStockMax);
    return ClampInt(own + GetCityTownJinkouBonus(city), 0, CCity::kStockMax);
}

int GetCityHeiJinkou(const CCity* city) {
    return city != nullptr ? std::clamp(city->heiJinkou, 0, CCity::kSoldierMax) : 0;
}

int GetCityJinkou(const CCity* city) { return GetCityHeiJinkou(city) + GetCityTamiJinkou(city); }

int GetCityTotalTroops(const CCity* city, bool withUnits) {
    if (city == nullptr) return 0;
    // Each stock is bounded on its own before it is added, so a negative entry counts as 0 instead
    // of reducing the others.
    const auto soldiers = [](std::int32_t v) { return static_cast<long long>(std::clamp(v, 0, CCity::kSoldierMax)); };
    long long total = soldiers(city->heiJinkou) + soldiers(city->fushouhei);
    for (std::size_t n = 0; n < CCity::kPoolCount; ++n) total += soldiers(city->troopPool[n]) + soldiers(city->troopPool2[n]);
    if (withUnits) {
        std::vector<CButai*> units;
        static_cast<void>(ListCityButai(&units, city));
        // Wounded count as troops here, as they do for the city's own stock, and each of the two
        // numbers is capped at 30000 per unit.
        for (const CButai* unit : units) total += std::min<int>(unit->troops, 30000) + std::min<int>(unit->wounded, 30000);
    }
    return static_cast<int>(total);
}

// The list is taken by value because the loop empties it; the caller's stays whole. A city listed
// twice is counted twice, and the total stops at the largest int.
int SumCityListTotalTroops(std::vector<CCity*> list, bool withUnits) {
    long long total = 0;
    while (!list.empty()) {
        total += GetCityTotalTroops(list.back(), withUnits);
        list.pop_back();
    }
    return static_cast<int>(std::min<long long>(total, 0x7FFFFFFF));
}

// ---------------------------------------------------------------------------------------------
// Durability

int GetCityMinTaikyuu(const CCity* city) {
    const int count = std::min(GetCityTaikyuuCount(city), static_cast<int>(CCity::kTaikyuuSlots));
    if (count <= 0) return 0;
    const int ceiling = GetCityTaikyuuLimit(city);
    int weakest = CCity::kTaikyuuMax;
    for (int i = 0; i < count; ++i) {
        // The ceiling is applied on reading, so a part stored above it counts only up to it. With
        // a ceiling of 500, parts of 800, 450 and 600 read as 500, 450 and 500, and the weakest is
        // 450.
        const int part = std::clamp(std::min<int>(city->taikyuu[static_cast<std::size_t>(i)], ceiling), 0, CCity::kTaikyuuMax);
        weakest = std::min(weakest, part);
    }
    return weakest;
}
int GetCityMinTaikyuuById(int cityId) { return GetCityMinTaikyuu(CityById(cityId)); }

// ---------------------------------------------------------------------------------------------
// Technology and town sums

int GetCityTechBonus0(const CCity* city) { return CappedTechSum(city, 0, 9999); }
int GetCityTechBonus1(const CCity* city) { return CappedTechSum(city, 1, 9999); }
int GetCityTechBonus2(const CCity* city) { return CappedTechSum(city, 2, 9999); }
int GetCityTechBonus12(const CCity* city) { return CappedTechSum(city, 12, 1000000); }
int GetCityTechBonus13(const CCity* city) { return CappedTechSum(city, 13, 0x7FFFFFFF); }
int GetCityTechBonus19(const CCity* city) { return CappedTechSum(city, 19, 5000); }
int GetCityTechBonus19ById(int cityId) { return GetCityTechBonus19(CityById(cityId)); }

int GetCityTechLevel(const CCity* city, int effectKind) {
    // Only kinds 26-28 are levels; other kinds give 0 even when the city has technologies of that
    // kind. Levels add up across technologies and stop at 6.
    if (effectKind < 26 || effectKind > 28) return 0;
    return CappedTechSum(city, effectKind, 6);
}
int GetCityTechLevelById(int cityId, int effectKind) { return GetCityTechLevel(CityById(cityId), effectKind); }

int GetCityTownShougyouBonus(const CCity* city) { return TownSum(city, 0, 9999); }
int GetCityTownNougyouBonus(const CCity* city) { return TownSum(city, 1, 9999); }
int GetCityTownJinkouBonus(const CCity* city) { return TownSum(city, 2, CCity::kStockMax); }

// ---------------------------------------------------------------------------------------------
// Tests

bool HasCityFacility(const CCity* city, int facilityKind) {
    if (city == nullptr || facilityKind < 0 || facilityKind >= 40) return false;
    // The two arrays must name the four groups in the same order, since a slot's kind in one is
    // matched with its level in the other. A slot at level 0 doesn't count.
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 4> kinds = {
        &city->shougyouHouseId, &city->nougyouHouseId, &city->bunkaHouseId, &city->extraHouseId};
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 4> built = {
        &city->shougyouHouseLevel, &city->nougyouHouseLevel, &city->bunkaHouseLevel, &city->extraHouseLevel};
    for (std::size_t g = 0; g < kinds.size(); ++g) {
        for (std::size_t s = 0; s < CCity::kHouseSlots; ++s) {
            if ((*kinds[g])[s] == facilityKind && (*built[g])[s] != 0) return true;
        }
    }
    return false;
}

bool HasCityTech(const CCity* city, int techId) {
    if (city == nullptr || techId < 0 || techId >= CCityTech::kCount) return false;
    for (std::size_t slot = 0; slot < CCity::kTechSlots; ++slot) {
        // Holding the id in a slot isn't enough: the slot must also be marked done.
        if (city->techId[slot] == techId && city->techDone[slot] != 0) return true;
    }
    return false;
}

bool IsCityNodeLinkedTo(const CCity* city, int nodeIndex) {
    if (city == nullptr || static_cast<unsigned>(nodeIndex) >= CNode::kMaxIdCount) return false;
    const CNode* node = GetNode(city->id);
    // The node type must be tested before the cast below, which checks nothing itself. Only direct
    // neighbours are compared, so a place two links away isn't linked.
    if (node == nullptr || !node->IsTargetNode()) return false;
    const auto* target = static_cast<const CTargetNode*>(node);
    for (unsigned i = 0; i < target->neighbourCount; ++i) {
        const CTargetNode* next = target->GetNextTarget(i);
        if (next != nullptr && next->id == nodeIndex) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Land-wide figures

void GetLandJinkouTotals(std::uint32_t* supportSum, std::uint32_t* growthBase, std::uint32_t* soldierBase) {
    std::uint32_t support = 0;
    std::uint32_t population = 0;
    for (const CCity& city : GetGameData().cities) {
        // Both sums use the cities' own stored numbers; the population that towns add is left out,
        // unlike in GetCityTamiJinkou.
        support += std::min<std::uint32_t>(city.minshin, 5000);
        population += static_cast<std::uint32_t>(std::clamp(city.tamiJinkou, 0, CCity::kStockMax));
    }
    // Keeps the sum usable as a divisor when no city has any support.
    if (support == 0) support = 1;
    if (supportSum != nullptr) *supportSum = support;
    // Multiplying before dividing keeps the fraction: a population of 2000000 gives 104000 here
    // and 20000 for the soldier base below.
    if (growthBase != nullptr) *growthBase = population * 52u / 1000u;
    if (soldierBase != nullptr) *soldierBase = population * 10u / 1000u;
}

int GetCityHeiJinkouGrowth(const CCity* city) {
    if (city == nullptr) return 0;
    long long total = 0;
    for (const CCity& each : GetGameData().cities) total += GetCityTotalTroops(&each, true);
    // The more troops the land holds, units in the field included, the slower the growth, in
    // thousandths: 2500000 troops give 500, or half. The highest mark is tested first.
    const int rate = total >= 4000000 ? 100 : total >= 3000000 ? 300 : total >= 2000000 ? 500 : 1000;

    std::uint32_t support = 1;
    std::uint32_t growthBase = 0;
    std::uint32_t soldierBase = 0;
    GetLandJinkouTotals(&support, &growthBase, &soldierBase);
    // The city takes its share of the soldier base by its support. With support 1000, a base of
    // 20000 and a land sum of 60000 this is 1250 * 20000 / 75000 = 333, and the added 250 leaves a
    // city without support a small weight.
    const std::uint32_t share =
        (std::min<std::uint32_t>(city->minshin, 5000) + 250u) * soldierBase / (support + 15000u);
    // A fifth of the technology bonus is added before the rate applies, so crowding slows both
    // parts. With a share of 333, a bonus of 100 and rate 500 the result is (333 + 20) * 500 /
    // 1000 = 176.
    const long long growth = static_cast<long long>(rate) * (share + GetCityTechBonus12(city) * 20LL / 100) / 1000;
    return ClampInt(growth, 0, 1100000);
}
