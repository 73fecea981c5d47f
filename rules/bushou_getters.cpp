/*
 * Answers questions about one officer from his own record and from the force, army, unit, item and
 * rank records it leads to, and changes none of them. The id twins check the id and hand the
 * record to the main getter, so the rules stand in one place. Stored numbers are held to a range
 * before they are used, and a missing link on the way ends in -1 or 0. The getters for place and
 * army branch on the location kind, which also decides whether the shared army-or-unit field is
 * read as an army or as a unit.
 */
#include "rules/bushou_getters.h"

#include <algorithm>
#include <vector>
#include <cstddef>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_identity.h"
#include "data/bushou_kao.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "stage/routes/map_routes.h"
#include "rules/record_ids.h"
#include "rules/shared_helpers.h"

namespace {

constexpr int kBirthYearCap = 350;
constexpr int kServiceYearMin = -400;
constexpr int kServiceYearMax = 300;
constexpr int kMeritCap = 60000;
constexpr int kKaikyuuClasses = 9;
constexpr int kBondSlotCount = 6;
constexpr int kItemValueMin = -1;
constexpr int kItemValueMax = 9999;
constexpr int kBonusLevelMax = 10;
constexpr int kAptitudeMax = 3;
// A stored aptitude from here up means he has none, which ranks below a stored 0.
constexpr int kAptitudeNone = 4;
constexpr int kAuxIdCount = 300;
// Where an officer is.
constexpr int kInCityLast = 2;
constexpr int kInArmy = 3;
constexpr int kInUnit = 4;
constexpr int kInArmyAlone = 6;
// Officers of these kinds are found by searching the armies.
constexpr std::uint8_t kFirstUntrackedKind = 6;
constexpr std::uint8_t kLastUntrackedKind = 10;
// The facility that betters each troop class's aptitude.
constexpr int kAptitudeFacility[3] = {14, 12, 13};
// Court rank kinds.
constexpr int kRankCivil = 1;
constexpr int kRankMilitary = 2;
constexpr int kRankBoth = 3;

// Both the thresholds and an officer's merit are held to 60000, so a threshold stored as 65000 can
// still be reached. The class isn't checked here: callers must keep it in 0-8.
int KaikyuuThreshold(int rankClass) {
    return std::min<int>(GetGameData().kaikyuus[static_cast<std::size_t>(rankClass)].meritThreshold, kMeritCap);
}

// The army of the unit an officer is in, -1 when none.
int ArmyOfUnit(const CBushou* officer) {
    // The field holds a unit id only at location kind kInUnit, so callers must test the kind
    // first.
    const CButai* unit = FindButai(ReadGunzeiId(officer->gunzeiOrButaiId));
    return unit == nullptr ? -1 : ReadGunzeiId(unit->gunzeiId);
}

}  // namespace

// The id is unsigned so that one comparison also turns away negative ids: -1 arrives as 4294967295
// and fails it.
int GetBushouKaoIdById(std::uint32_t id, int variant) {
    return id < CBushou::kCount ? GetBushouKaoId(FindBushou(static_cast<int>(id)), variant) : -1;
}

int GetBushouAge(const CBushou* officer) {
    if (officer == nullptr) return 0;
    // Counts the year of birth as the first: born in 180, he is 21 in 200. Before his birth the
    // result is 0 or less, so born in 205 he reads -4 in 200.
    return GetGameData().GetYear() - std::min<int>(officer->birthYear, kBirthYearCap) + 1;
}

int GetBushouForceIdById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouForceId(FindBushou(static_cast<int>(id))) : -1;
}

int GetBushouForceColor(const CBushou* officer) {
    const CForce* force = FindBushouForce(officer);
    return force == nullptr || force->colorId >= CForceColor::kCount ? -1 : force->colorId;
}

int GetBushouForceColorById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouForceColor(FindBushou(static_cast<int>(id))) : -1;
}

int GetBushouRulerId(const CBushou* officer) {
    const CForce* force = FindBushouForce(officer);
    return force == nullptr ? -1 : ReadBushouId(force->rulerId);
}

int GetBushouRulerIdById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouRulerId(FindBushou(static_cast<int>(id))) : -1;
}

int GetBushouServiceYears(const CBushou* officer) {
    if (officer == nullptr || officer->state != kBushouServing) return 0;
    // The bounds match the years that UpdateBushouGundan is willing to store. A start in 190 gives
    // 11 in the year 200.
    const int start = std::clamp<int>(officer->serviceStartYear, kServiceYearMin, kServiceYearMax);
    return GetGameData().GetYear() - start + 1;
}

bool IsBushouTiedToRuler(const CBushou* officer) {
    if (officer == nullptr || officer->state != kBushouServing || IsPlayerBushouRecord(officer)) return true;
    const int rulerId = GetBushouRulerId(officer);
    // A missing ruler has to be answered here, before the family tests below need a ruler's
    // record.
    if (rulerId < 0 || rulerId == ReadOwnBushouId(officer)) return true;
    const CBushou* ruler = FindBushou(rulerId);
    return IsParentOrChild(officer, ruler) || AreSpouses(officer, ruler) || IsSameSwornGroup(officer, ruler);
}

bool IsBushouAuxId(const CBushou* officer, int value) {
    if (officer == nullptr) return false;
    return ReadRecordId(officer->auxId, kAuxIdCount) == value;
}

// Relies on thresholds that fall as the class number rises, since the first one reached wins. If
// class 0 needed 50000 and class 1 needed 30000, a merit of 35000 would fail class 0 and give 1.
int GetKaikyuuByKouseki(int merit) {
    for (int c = 0; c < kKaikyuuClasses; ++c)
        if (KaikyuuThreshold(c) <= merit) return c;
    return -1;
}

// Walks the other way, from class 8 up to class 0, so the first threshold above the merit is the
// nearest. With 30000 for class 1 and 50000 for class 0, a merit of 35000 gives 15000. A merit
// equal to a threshold has reached it and looks to the next one.
int GetMeritToNextKaikyuu(int merit) {
    for (int c = kKaikyuuClasses - 1; c >= 0; --c) {
        const int threshold = KaikyuuThreshold(c);
        if (threshold > merit) return threshold - merit;
    }
    return -1;
}

int GetBushouKaikyuu(const CBushou* officer) {
    // The force test has to come before the merit is read, because it is also what stops a null
    // officer.
    if (GetBushouForceId(officer) < 0 || IsBushouRuler(officer)) return -1;
    return GetKaikyuuByKouseki(std::min<int>(officer->merit, kMeritCap));
}

bool GetBushouBehaviorProgress(const CBushou* officer, BushouBehaviorProgress* out) {
    BushouBehaviorProgress progress;
    const int behaviorId = officer == nullptr ? -1 : ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    bool found = false;
    if (behaviorId >= 0) {
        const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(behaviorId)];
        const int today = GetGameData().GetDayCount();
        const int total = action.dueDay - action.startDay;
        // Past the due day nothing remains. With start 100 and due 110, day 104 leaves 6 and gives
        // 4 elapsed, and day 115 leaves 0 and gives 10.
        const int remaining = today > action.dueDay ? 0 : action.dueDay - today;
        progress.behaviorId = behaviorId;
        progress.total = total;
        // More days left than the whole action takes means that it has not begun: on day 98 of the
        // same example 12 remain of 10, so elapsed stays 0 and not -2.
        progress.elapsed = remaining > total ? 0 : total - remaining;
        found = true;
    }
    // Written on failure too, so the caller's struct never keeps values from an earlier call.
    if (out != nullptr) *out = progress;
    return found;
}

int GetBushouBehaviorKind(const CBushou* officer) {
    const int behaviorId = officer == nullptr ? -1 : ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    if (behaviorId < 0) return -1;
    const int kind = GetGameData().bushouBehaviors[static_cast<std::size_t>(behaviorId)].kind;
    return kind < CBushouBehavior::kKindCount ? kind : -1;
}

int GetBushouFreeKizunaSlot(const CBushou* officer) {
    // Null looks like a full set, so a caller needs just one test before it uses the slot.
    if (officer == nullptr) return kBondSlotCount;
    for (int slot = 0; slot < kBondSlotCount; ++slot)
        if (officer->kizunaId[static_cast<std::size_t>(slot)] >= CKizuna::kCount) return slot;
    return kBondSlotCount;
}

int GetBushouBestItemValue(const CBushou* officer, int itemType) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0 || itemType < 0 || itemType > 3) return 0;
    // An owned item whose value reads -1 gives nothing: the best of the others counts.
    int best = 0;
    for (const CItem& item : GetGameData().items) {
        if (item.ownerId != id || item.itemType != itemType) continue;
        best = std::max(best, std::clamp<int>(item.itemValue, kItemValueMin, kItemValueMax));
    }
    // The best starts at 0, so only the upper bound can act here: a value of 45 counts as 10.
    return std::clamp(best, 0, kBonusLevelMax);
}

void GetBushouBestItemValueOf(std::span<const int> officerIds, int itemType, std::span<int> values) {
    // One entry for each officer id, filled in a single pass over the items. A bad item type
    // leaves it at zeros, so the answers are then 0, as in GetBushouBestItemValue.
    std::vector<int> best(CBushou::kCount, 0);
    if (itemType >= 0 && itemType <= 3) {
        for (const CItem& item : GetGameData().items) {
            // The owner check also guards the index into the table, since an item without a valid
            // owner would fall outside it.
            if (item.ownerId >= CBushou::kCount || item.itemType != itemType) continue;
            int& b = best[item.ownerId];
            b = std::max(b, std::clamp<int>(item.itemValue, kItemValueMin, kItemValueMax));
        }
    }
    // Stops at the shorter span. Entries of values beyond the officer list keep what they held.
    for (std::size_t n = 0; n < officerIds.size() && n < values.size(); ++n) {
        const CBushou* officer = officerIds[n] >= 0 && officerIds[n] < CBushou::kCount ? FindBushou(officerIds[n]) : nullptr;
        const int id = ReadOwnBushouId(officer);
        values[n] = id < 0 ? 0 : std::clamp(best[static_cast<std::size_t>(id)], 0, kBonusLevelMax);
    }
}

std::array<int, 4> GetBushouBestItemValues(const CBushou* officer) {
    std::array<int, 4> best{};
    const int id = ReadOwnBushouId(officer);
    if (id < 0) return best;
    for (const CItem& item : GetGameData().items) {
        // Types of 4 and more have to be skipped before the type is used as an index.
        if (item.ownerId != id || item.itemType >= best.size()) continue;
        int& b = best[item.itemType];
        b = std::max(b, std::clamp<int>(item.itemValue, kItemValueMin, kItemValueMax));
    }
    for (int& b : best) b = std::clamp(b, 0, kBonusLevelMax);
    return best;
}

int GetBushouRankLevel(const CBushou* officer, int category) {
    if (officer == nullptr || category < 0 || category > 3 || officer->rankId >= CRank::kCount) return 0;
    const CRank& rank = GetGameData().ranks[officer->rankId];
    const int wanted = category <= 1 ? kRankCivil : kRankMilitary;
    // A rank of kind both serves either category. For category 2 a military rank or one of kind
    // both gives its level, and a purely civil one gives 0.
    if (rank.rankKind != wanted && rank.rankKind != kRankBoth) return 0;
    return std::clamp(rank.GetLevel(), 0, kBonusLevelMax);
}

int GetBushouMaxAbility(const CBushou* officer) {
    if (officer == nullptr) return 0;
    int best = 0;
    for (std::uint8_t a : officer->ability) best = std::max(best, ReadAbilityByte(a));
    return best;
}

int GetBushouMaxAbilityById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouMaxAbility(FindBushou(static_cast<int>(id))) : 0;
}

int GetBushouAbilitySum(const CBushou* officer) {
    if (officer == nullptr) return 0;
    int sum = 0;
    for (std::uint8_t a : officer->ability) sum += ReadAbilityByte(a);
    return sum;
}

int GetBushouAptitude(const CBushou* officer, int troopClass) {
    if (officer == nullptr || troopClass < 0 || troopClass > 2) return 0;
    const std::uint8_t stored = officer->aptitude[static_cast<std::size_t>(troopClass)];
    // None becomes -1, so the facility lifts it to 0 and no further. A stored 0 becomes 1, and a
    // stored 3 becomes 4 and is cut back to 3.
    int value = stored >= kAptitudeNone ? -1 : stored;
    const int city = ReadCityId(officer->cityId);
    if (city >= 0 && HasCityFacility(FindCity(city), kAptitudeFacility[troopClass])) ++value;
    return std::clamp(value, 0, kAptitudeMax);
}

int GetBushouGunzeiId(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // This tests the officer's kind, not his location kind. For kinds 6-10 the location fields are
    // not consulted at all.
    if (officer->kind >= kFirstUntrackedKind && officer->kind <= kLastUntrackedKind) {
        const int id = ReadOwnBushouId(officer);
        for (const CGunzei& army : GetGameData().gunzeis) {
            const int leader = ReadBushouId(army.leaderId);
            if (leader < 0) continue;
            // In an army whose mode is not 0 only the leader counts. In mode 0 any officer found
            // in it does.
            const bool counts = army.mode != 0 ? leader == id : FindBushouInGunzei(&army, id) >= 0;
            // The index is the distance from the start of the array, so the loop variable must
            // stay a reference; a copy would give a meaningless number.
            if (counts) return static_cast<int>(&army - GetGameData().gunzeis.data());
        }
        return -1;
    }
    if (officer->locationKind == kInArmy) return ReadGunzeiId(officer->gunzeiOrButaiId);
    if (officer->locationKind == kInUnit) return ArmyOfUnit(officer);
    return -1;
}

int GetBushouGunzeiIdById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouGunzeiId(FindBushou(static_cast<int>(id))) : -1;
}

int GetBushouCurrentCityId(const CBushou* officer) {
    if (officer == nullptr) return -1;
    const int kind = officer->locationKind;
    // City ids 0-59 are also the place indexes of the cities, so this result and the army places
    // below can be compared.
    if (kind <= kInCityLast) return ReadCityId(officer->presentCityId);
    if (kind == kInArmy || kind == kInArmyAlone)
        return GetGunzeiCurrentPlace(ReadGunzeiId(officer->gunzeiOrButaiId));
    if (kind == kInUnit) return GetGunzeiCurrentPlace(ArmyOfUnit(officer));
    return -1;
}

int GetBushouCurrentCityIdById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouCurrentCityId(FindBushou(static_cast<int>(id))) : -1;
}

// Unlike GetBushouCurrentCityId, an officer directly with an army gives his home city here. With
// home 12 and an army at place 75, a man in one of its units gives 75, or 12 with homeOnly; at
// kInArmy he gives 12 either way.
int GetBushouLocationCityId(const CBushou* officer, bool homeOnly) {
    if (officer == nullptr) return -1;
    const int kind = officer->locationKind;
    if (kind == kInUnit && !homeOnly) return GetGunzeiCurrentPlace(ArmyOfUnit(officer));
    if (kind <= kInArmy || kind == kInUnit || kind == kInArmyAlone) return ReadCityId(officer->cityId);
    return -1;
}

int GetBushouLocationCityIdById(std::uint32_t id, bool homeOnly) {
    return id < CBushou::kCount ? GetBushouLocationCityId(FindBushou(static_cast<int>(id)), homeOnly) : -1;
}

int GetBushouRouteLengthToHome(const CBushou* officer) {
    if (officer == nullptr) return 0;
    const int home = ReadCityId(officer->cityId);
    const int present = ReadCityId(officer->presentCityId);
    // No present city means that he is on the march, so the way is measured from his army. Without
    // an army the result is 0, the same as at home.
    if (present < 0) {
        const int army = GetBushouGunzeiId(officer);
        return army < 0 ? 0 : GetRouteLengthFromArmyToCity(army, home);
    }
    return present != home ? GetRouteLengthBetweenCities(present, home) : 0;
}

int GetBushouPlaceIndex(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // Only location kind 0 uses the present city. The other kinds need an army, and give -1 when
    // GetBushouGunzeiId finds none.
    if (officer->GetLocationKind() == 0) return officer->GetPresentCityId();
    const int army = GetBushouGunzeiId(officer);
    if (army < 0 || army >= CGunzeiFunc::kCount) return -1;
    const CNode* node = GetGunzeiFunc(static_cast<std::uint32_t>(army))->GetCurrentNode();
    return node != nullptr ? node->id : -1;
}
