/*
 * Builds a city's marching units in passes over the caller's array. ComposeSortieButai settles how
 * many officers march and how many units they form, picks leaders, spreads remaining officers as
 * deputies, then walks the units to hand out soldiers, equipment and food. That last walk draws on
 * running totals, so earlier units buy first and later ones choose from what is left. The Select
 * functions share one pattern: list what the city offers, drop what the gold cannot pay for, sort
 * and take the front. They only choose; the composing loop deducts the cost.
 */
#include "rules/sortie_composition.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/bushou_seniority.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_troop_types.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/record_ids.h"
#include "rules/sortie_deputies.h"
#include "rules/sortie_leader.h"
#include "rules/sortie_planning.h"

namespace {

constexpr int kCityPlaceEnd = 60;
constexpr int kNoType = 0xFF;
constexpr int kHeldBackMode = 2;     // the mode in which nobody is held back at the front
constexpr int kMinSoldiers = 1000;
constexpr int kSoldierStep = 100;
constexpr int kStockMax = 1000000;
constexpr int kGoldKept = 1000;
constexpr int kDefaultWarship = 22;
constexpr int kCavalryOfficer = 333;
constexpr int kCavalryKind = 1;
constexpr int kBowKind = 2;
constexpr int kPreferredClassLast = 2;
constexpr int kFoodSkill = 8;        // the key-retainer skill that saves a fifth of the food
constexpr int kLongMarchMode = 1;
constexpr int kFoodPerDayDivisor = 90;
constexpr int kFirstCountedSiege = 18;
constexpr int kLastCountedSiege = 20;
// The siege weapons from the first preferred: 21, 18, 20, 19.
constexpr std::array<int, 4> kSiegeRank{1, 3, 2, 0};  // by id - 18
constexpr int kFirstSiege = 18;

int CityIdOf(const CCity* city) { return city != nullptr ? ReadCityId(city->id) : -1; }

// Turns a selector's -1 into the byte 255, because the entry's type fields are written as unsigned
// bytes.
int TypeOrNone(int id) { return id >= 0 && id < CHeika::kCount ? id : kNoType; }

const CHeika* HeikaAt(int id) {
    return id >= 0 && id < CHeika::kCount ? &GetGameData().heikas[static_cast<std::size_t>(id)] : nullptr;
}

// The gold left after paying spent: none when the payment goes below 0 or adds to it.
long long Paid(long long gold, long long spent) {
    // Paid(500, 200) leaves 300 and Paid(500, 700) leaves 0. A negative spent would raise the
    // balance, so Paid(500, -10) also gives 0.
    const long long left = gold - spent;
    return left < 0 || left > gold ? 0 : left;
}

// The target is a city or gate of a force that is not hostile to the city's force.
bool IsFriendlyTarget(const CCity* city, const STargetRef& target) {
    // Stricter than the negation of IsHostileTargetCity: a target without an owner is neither
    // friendly here nor spared there.
    if (GetCityOrGatePlace(target) < 0) return false;
    const CTargetFunc* t = target.GetTargetFunc();
    const CForce* owner = t != nullptr ? t->GetForce() : nullptr;
    return owner != nullptr && !AreForceRecordsHostile(owner, FindForce(GetCityForceId(city)), true);
}

// The types of the list the gold pays for, at price(type) each.
template <class Price>
void KeepAffordable(std::vector<const CHeika*>* list, long long gold, Price price) {
    // A price equal to the gold stays in the list. With no gold, types that cost nothing can still
    // be chosen.
    list->erase(std::remove_if(list->begin(), list->end(), [&](const CHeika* h) { return price(h) > gold; }),
                list->end());
}

// Id 21 gives index 3 and rank 0, the first choice; id 18 gives index 0 and rank 1. An id outside
// 18-21 gets rank 4 and sorts after all of them.
int SiegeRank(int id) {
    const int n = id - kFirstSiege;
    return n >= 0 && n < static_cast<int>(kSiegeRank.size()) ? kSiegeRank[static_cast<std::size_t>(n)]
                                                              : static_cast<int>(kSiegeRank.size());
}

}  // namespace

bool TroopTypeOrder::operator()(const CHeika* a, const CHeika* b) const {
    const int ka = GetHeikaKind(a);
    const int kb = GetHeikaKind(b);
    // Applies when exactly one of the two is cavalry. Two cavalry types, or two others, fall
    // through to the general rules below.
    if (ReadOwnBushouId(leader) == kCavalryOfficer && (ka == kCavalryKind) != (kb == kCavalryKind)) {
        return ka == kCavalryKind;
    }
    const int aa = GetBushouTroopAptitude(leader, ka);
    const int ab = GetBushouTroopAptitude(leader, kb);
    if (aa != ab) return aa > ab;
    // The costs are compared as unsigned numbers, so a negative base cost would rank as the
    // dearest.
    const auto ca = static_cast<unsigned>(GetHeikaBaseCost(a));
    const auto cb = static_cast<unsigned>(GetHeikaBaseCost(b));
    if (ca != cb) return ca > cb;
    const bool pa = GetHeikaClassByte(a) <= kPreferredClassLast;
    const bool pb = GetHeikaClassByte(b) <= kPreferredClassLast;
    if (pa != pb) return pa;
    if (friendlyTarget && (ka == kBowKind) != (kb == kBowKind)) return ka == kBowKind;
    // The id settles what is still equal, which keeps the order the same whatever order the city
    // listed its types in.
    return a->id > b->id;
}

// If an earlier unit took 18 and none took 20, 20 goes before 18 despite its lower preference.
// Type 21 has a constant count of 0 and the best rank, so it stays in front whenever it is
// affordable.
bool SiegeWeaponOrder::operator()(const CHeika* a, const CHeika* b) const {
    auto uses = [this](const CHeika* h) {
        const int n = h->id - kFirstCountedSiege;
        return h->id >= kFirstCountedSiege && h->id <= kLastCountedSiege ? used[static_cast<std::size_t>(n)] : 0;
    };
    if (uses(a) != uses(b)) return uses(a) < uses(b);
    return SiegeRank(a->id) < SiegeRank(b->id);
}

bool WarshipOrder::operator()(const CHeika* a, const CHeika* b) const { return a->id > b->id; }

int SelectSortieTroopType(int gold, int soldiers, const CCity* city, const STargetRef& target, const CBushou* leader) {
    const int cityId = CityIdOf(city);
    if (cityId < 0 || leader == nullptr) return -1;
    std::vector<const CHeika*> types;
    ListCityHeika(city, &types);
    KeepAffordable(&types, gold, [&](const CHeika* h) {
        // The cost is per hundred soldiers: 3000 soldiers at cost 40 need 1200 gold. The product
        // is widened before multiplying so that it cannot overflow an int.
        return static_cast<long long>(soldiers) * GetHeikaCost(h, cityId) / 100;
    });
    if (types.empty()) return -1;
    if (types.size() > 1) SortRecordList(types, TroopTypeOrder{leader, IsFriendlyTarget(city, target)});
    return types.front()->id;
}

int SelectSortieSiegeWeapon(int gold, const CCity* city, const STargetRef& target, const CButai* entries, int unitIndex) {
    const int cityId = CityIdOf(city);
    if (cityId < 0 || !IsHostileTargetCity(city, target)) return -1;
    std::vector<const CHeika*> types;
    ListCityHeiki(city, &types);
    KeepAffordable(&types, gold, [cityId](const CHeika* h) { return GetHeikaCost(h, cityId); });
    if (types.empty()) return -1;
    if (types.size() > 1) {
        SiegeWeaponOrder order;
        // Reads the weapons already written to the units before this one, so units must be
        // equipped in index order. The 255 of a unit without a weapon lies outside 18-20 and is
        // not counted.
        for (int j = 0; entries != nullptr && j < unitIndex; ++j) {
            const int s = entries[j].heikaId2;
            if (s >= kFirstCountedSiege && s <= kLastCountedSiege) ++order.used[static_cast<std::size_t>(s - kFirstCountedSiege)];
        }
        SortRecordList(types, order);
    }
    return types.front()->id;
}

int SelectSortieWarship(int gold, const CCity* city) {
    const int cityId = CityIdOf(city);
    std::vector<const CHeika*> types;
    ListCityKansen(city, &types);
    KeepAffordable(&types, gold, [cityId](const CHeika* h) { return GetHeikaCost(h, cityId); });
    // Unlike the other two selectors this one never answers -1: type 22 is returned without a
    // price check.
    if (types.empty()) return kDefaultWarship;
    if (types.size() > 1) SortRecordList(types, WarshipOrder{});
    return types.front()->id;
}

int ComposeSortieButai(const CCity* city, const STargetRef& target, CButai* entries, int commanderId, int maxUnits,
                       int mode) {
    const int cityId = CityIdOf(city);
    if (cityId < 0 || entries == nullptr) return 0;
    // Stays null for a gate, an army or any other target that is not a city; the troop count below
    // is then asked for without a target city.
    const CCity* targetCity = target.Kind() == TargetKind::Place && target.IsValid() && target.Index() < kCityPlaceEnd
                                  ? FindCity(target.Index())
                                  : nullptr;

    std::vector<CBushou*> candidates;
    int o = ListCitySortieBushou(city, &candidates, commanderId, mode);
    if (o <= 0) return 0;
    // Beside a hostile city a quarter of the officers, at least one, stay behind.
    if (HasHostileNeighbourCity(city, false) && mode != kHeldBackMode) o = std::min(o * 75 / 100, o - 1);
    // Beside a hostile city 8 officers become 6 and 2 become 1, but a single officer becomes 0;
    // this line lets him march after all.
    const int n = std::max(o, 1);
    // The caller's array holds at most the units an army can.
    const int u = static_cast<int>(std::min({static_cast<unsigned>(maxUnits), static_cast<unsigned>(n),
                                             static_cast<unsigned>(kArmyUnitSlots)}));

    // Leaders, then the deputies among those left.
    std::vector<const CBushou*> leaders;
    for (int i = 0; i < u; ++i) {
        CBushou* t = SelectSortieLeader(candidates, u);
        if (t == nullptr) continue;
        entries[i].cityId = static_cast<std::uint8_t>(cityId);
        entries[i].bushouId[0] = static_cast<std::int16_t>(t->id);
        leaders.push_back(t);
        // The selector works on a copy of the list, so the chosen leader has to be removed here or
        // he would lead the next unit too.
        candidates.erase(std::find(candidates.begin(), candidates.end(), t));
    }
    // The deputies are limited by n, not by the candidates left, so the officers held back at the
    // front stay home. With n = 8 and 5 leaders, the 3 best placed in DeputyOrder are tried.
    int d = n - static_cast<int>(leaders.size());
    if (d > 0) {
        SortRecordList(candidates, DeputyOrder{leaders});
        // An officer uses up one of the d tries even when no unit can take him; nobody further
        // down the list replaces him.
        for (std::size_t k = 0; k < candidates.size() && d > 0; ++k, --d) {
            const int s = SelectButaiForDeputy(candidates[k], entries, u);
            if (s >= 0 && s < u) AddButaiDeputy(candidates[k]->id, &entries[s]);
        }
    }

    // Soldiers, equipment and provisions, unit by unit, out of what the city has.
    long long soldiersLeft = GetCitySortieTroops(city, targetCity, commanderId, false, mode);
    long long food = std::clamp<long long>(city->hyourou, 0, kStockMax);
    // 1000 gold stays in the city: 5000 gives 4000 to spend, and 800 gives 0.
    long long gold = std::max<long long>(std::clamp<long long>(city->kin, 0, kStockMax) - kGoldKept, 0);
    const bool needsShips = SortieRouteUsesSpecialNodes(city, target, mode);
    const int foodPercent = HasCityJuushinSkill(city, kFoodSkill) ? 80 : 100;
    long long unitsLeft = u;
    for (int j = 0; j < u; ++j) {
        CButai& entry = entries[j];
        const CBushou* leader = FindBushou(ReadBushouId(entry.bushouId[0]));
        if (leader == nullptr) continue;
        // Dividing by the units still to serve passes rounding remainders on. If nothing else
        // limits them, 10000 soldiers over 3 units become 3300, 3300 and 3400. The divisor stays
        // at least 1, since it drops at most once per pass.
        const long long share = std::min({soldiersLeft / unitsLeft, food, static_cast<long long>(GetBushouRankScore(leader))});
        long long soldiers = share / kSoldierStep * kSoldierStep;
        // A small share is raised to 1000 even if fewer soldiers or less food remain; the totals
        // below then stop at 0.
        if (soldiers <= kMinSoldiers) soldiers = kMinSoldiers;
        soldiers = std::min<long long>(soldiers, CButai::kTroopMax);
        entry.troops = static_cast<std::uint16_t>(soldiers);

        // The troop type is bought first, then the siege weapon, then the ship, each from the gold
        // the previous purchase left. The soldier count must be final here because the price
        // depends on it.
        const int kind = SelectSortieTroopType(static_cast<int>(gold), static_cast<int>(soldiers), city, target, leader);
        entry.heikaId = static_cast<std::uint8_t>(TypeOrNone(kind));
        if (HeikaAt(kind) != nullptr) gold = Paid(gold, soldiers * GetHeikaCost(HeikaAt(kind), cityId) / 100);
        const int siege = SelectSortieSiegeWeapon(static_cast<int>(gold), city, target, entries, j);
        entry.heikaId2 = static_cast<std::uint8_t>(TypeOrNone(siege));
        if (HeikaAt(siege) != nullptr) gold = Paid(gold, GetHeikaCost(HeikaAt(siege), cityId));
        // The default type 22 goes through the same payment below as a chosen ship, also when the
        // route needs none.
        const int ship = needsShips ? SelectSortieWarship(static_cast<int>(gold), city) : kDefaultWarship;
        entry.kindId3 = static_cast<std::uint8_t>(TypeOrNone(ship));
        if (HeikaAt(ship) != nullptr) gold = Paid(gold, GetHeikaCost(HeikaAt(ship), cityId));

        // One food per 90 soldiers a day, rounded up before the discount: 3000 soldiers eat 34, or
        // 27 at 80 percent.
        const long long daily = (soldiers + kFoodPerDayDivisor - 1) / kFoodPerDayDivisor * foodPercent / 100;
        int days = 30;
        // The longest period the food covers wins. At 34 a day, 3000 food misses the 3060 for 90
        // days but covers the 2040 for 60. 30 days are granted without a test, and 150 are open to
        // mode 1 alone.
        if (mode == kLongMarchMode && food >= daily * 150) {
            days = 150;
        } else if (food >= daily * 90) {
            days = 90;
        } else if (food >= daily * 60) {
            days = 60;
        }
        entry.counter = static_cast<std::uint8_t>(std::min(days, CButai::kCounterMax));
        --unitsLeft;
        soldiersLeft = std::max<long long>(soldiersLeft - soldiers, 0);
        food = std::max<long long>(food - daily * days, 0);
    }
    return u;
}
