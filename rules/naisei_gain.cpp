/*
 * Turns officer abilities and city records into whole-number gains for the city works, and from
 * them into letter rewards. Market, farmland and scholar gains all run through NaiseiGainTerms,
 * fed by plain arguments or by a candidate; patrol and barracks have formulas of their own built
 * from the same assistant, bond, plan and house parts. Integer division truncates at many steps,
 * so regrouping a formula changes its results. No state is kept between calls.
 */
#include "rules/naisei_gain.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/ninmu_reward_rates.h"

namespace {

constexpr int kPlanCount = 50;
constexpr int kHouseCount = 40;
constexpr int kComboCount = 30;
constexpr int kBondCount = 100;
constexpr int kRateWhole = 1000;
constexpr int kTrainingRoomAny = 3000;
constexpr int kSkillCount = 30;
constexpr int kPlanCostMargin = 100;
constexpr int kRareAchievement = 1500;
constexpr int kRareDrawBelow = 50;

bool Valid(int officer) { return FindBushou(officer) != nullptr; }

int Ability(int officer, int n) {
    const CBushou* o = FindBushou(officer);
    return o == nullptr ? 0 : GetBushouEffectiveAbility(o, n, true);
}

int HouseBonus(int house) {
    if (house < 0 || house >= kHouseCount) return 0;
    return GetGameData().houses[static_cast<std::size_t>(house)].attr[2];
}

int ComboBonus(int combination) {
    if (combination < 0 || combination >= kComboCount) return 0;
    // The byte counts as signed, so a combination can lower a gain: 251 reads as -5.
    return static_cast<std::int8_t>(GetGameData().naiseiCombos[static_cast<std::size_t>(combination)].codeA);
}

// The bond between actor and assistant (below 100), -1 without one or without both officers.
int SharedBond(int actor, int assistant) {
    if (!Valid(actor) || !Valid(assistant)) return -1;
    const int bond = GetBushouKizunaId(FindBushou(actor), FindBushou(assistant));
    return bond >= 0 && bond < kBondCount ? bond : -1;
}

// The terms of a market, farmland or scholar gain before the scope picks them.
struct NaiseiTerms {
    int base = 0;
    int plan = 0;
    int house = 0;
    // Scope and ceiling act only on this sum; the three terms above stay whole so that
    // ComputeNaiseiBonusPart can subtract them.
    int total = 0;
};

NaiseiTerms NaiseiGainTerms(int actor, int basePoints, int workKind, int plan, bool planChosen, int assistant,
                            int city, int combination, bool capped, int scope, int house) {
    NaiseiTerms t;
    const int r = GetCityHaneiGainRateById(city);
    t.base = basePoints * r / kRateWhole;
    // The bonus is worked out from the scaled base and then scaled itself. With 42 base points and
    // a rate of 1200 the base is 50, a plan not chosen takes 15, and the rate makes that -18. The
    // limits of 1 and -1 keep a small rate from rounding the term away.
    t.plan = GetBehaviorPlanBonus(t.base, plan, planChosen, actor);
    if (t.plan > 0) t.plan = std::max(t.plan * r / kRateWhole, 1);
    else if (t.plan < 0) t.plan = std::min(t.plan * r / kRateWhole, -1);
    t.house = house >= 0 && house < kHouseCount ? r * HouseBonus(house) / kRateWhole : 0;
    const bool both = Valid(actor) && Valid(assistant);
    // An assistant counts only beside a valid actor, and then for at least 1. His ability 3 is
    // used, whatever ability the actor's base points came from.
    const int k = both ? std::max(GetHelperContribution(assistant, workKind, actor, 3) * r / kRateWhole, 1) : 0;
    const int c = combination >= 0 && combination < kComboCount ? r * ComboBonus(combination) / kRateWhole : 0;
    const int bond = SharedBond(actor, assistant);
    const int w = bond >= 0 ? std::max(GetKizunaBonus(bond, false, false) * r / kRateWhole, 1) : 0;
    if (scope == 2) t.total = t.base;
    else if (scope == 1) t.total = t.base + t.plan + t.house;
    else t.total = t.base + t.plan + t.house + k + c + w;
    if (capped && workKind >= kWorkMarket && workKind <= kWorkScholar) {
        const int value = GetCityNaiseiValueById(city, workKind);
        const int ceiling = workKind == kWorkMarket   ? GetCityShougyouLimitById(city)
                            : workKind == kWorkFarmland ? GetCityNougyouLimitById(city)
                                                        : GetCityBunkaLimitById(city);
        const int room = std::max(0, ceiling - value);
        // A negative total gains nothing; it never takes the room.
        t.total = std::clamp(t.total, 0, room);
    }
    return t;
}

// The officer list's stand-in actor and summed base points of a candidate.
struct CandidateBase {
    int actor = -1;
    int points = 0;
};

// A valid actor works alone. Otherwise the base points of the listed officers add up, 42 and 50
// giving 92, and the first with a valid id stands in as actor for the plan skill, the assistant
// and the bond.
CandidateBase BaseOf(const SNaiseiCandidate& c) {
    if (Valid(c.actor)) return {c.actor, GetNaiseiBasePoints(c.actor, c.ability)};
    CandidateBase b;
    if (c.officers == nullptr) return b;
    for (const CBushou* o : *c.officers) {
        const int id = ReadOwnBushouId(o);
        if (id < 0) continue;
        b.points += GetNaiseiBasePoints(id, c.ability);
        if (b.actor < 0) b.actor = id;
    }
    return b;
}

NaiseiTerms CandidateTerms(const SNaiseiCandidate& c) {
    const CandidateBase b = BaseOf(c);
    return NaiseiGainTerms(b.actor, b.points, c.workKind, c.plan, c.planChosen, c.assistant, c.city, c.combination,
                           c.capped, c.scope, c.house);
}

// The ceiling of the work's value in the city and its present value.
struct Room {
    int ceiling = 0;
    int value = 0;
};

Room RoomOf(int workKind, int city, int troopKind) {
    switch (workKind) {
        case kWorkMarket:
        case kWorkFarmland:
        case kWorkScholar:
            return {workKind == kWorkMarket   ? GetCityShougyouLimitById(city)
                    : workKind == kWorkFarmland ? GetCityNougyouLimitById(city)
                                                : GetCityBunkaLimitById(city),
                    GetCityNaiseiValueById(city, workKind)};
        case kWorkPatrol:
            return {GetCityMinshinLimitById(city), GetCityMinshinById(city)};
        case kWorkBarracks:
            if (troopKind < 0 || troopKind > 2) return {kTrainingRoomAny, 0};
            return {GetCityJukurenLimitById(city, troopKind), GetCityJukurenById(city, troopKind)};
        default:
            return {};
    }
}

// Whether the city has the house built in one of its four groups of facility slots.
bool CityHasHouse(const CCity& city, int house) {
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 4> kinds = {
        &city.shougyouHouseId, &city.nougyouHouseId, &city.bunkaHouseId, &city.extraHouseId};
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 4> levels = {
        &city.shougyouHouseLevel, &city.nougyouHouseLevel, &city.bunkaHouseLevel, &city.extraHouseLevel};
    for (std::size_t g = 0; g < kinds.size(); ++g) {
        for (std::size_t s = 0; s < CCity::kHouseSlots; ++s) {
            if ((*kinds[g])[s] != house) continue;
            if ((*levels[g])[s] != 0) return true;
            // The first slot holding the house decides for its group. At level 0 it does not count
            // as built, and the search goes on with the next group.
            break;
        }
    }
    return false;
}

}  // namespace

int GetPostClass(int post) {
    switch (post) {
        case 0:
            return 0;
        case 4:
            return 1;
        case 8:
            return 2;
        default:
            return 3;
    }
}

// On top of 20, each point of ability from 30 to 60 earns a third, from 60 to 90 a half and above
// 90 a whole point. Ability 85 gives 20 + 10 + 12 = 42, ability 95 gives 20 + 10 + 15 + 5 = 50. A
// bad id gives the bare 20.
int GetNaiseiBasePoints(int officerId, int ability) {
    if (!Valid(officerId)) return 20;
    const int d = Ability(officerId, ability);
    return 20 + std::min(std::max(d - 30, 0), 30) / 3 + std::min(std::max(d - 60, 0), 30) / 2 + std::max(d - 90, 0);
}

// With an ability of 85 the share is 8 for market, farmland or scholar, 2 for patrol and 5 for
// barracks; a valid assistant never gives less than 1.
int GetHelperContribution(int assistant, int workKind, int /*actor*/, int ability) {
    if (!Valid(assistant)) return 0;
    const int h = Ability(assistant, ability);
    const int pct = workKind == kWorkPatrol ? 3 : workKind == kWorkBarracks ? 7 : 10;
    return std::max(h * pct / 100, 1);
}

// Grade 2 gives 12 for market, farmland or scholar, 3 for patrol and 9 for barracks. Patrol wins
// when both flags are set, and a grade above 4 gives 0.
int GetKizunaBonus(int bondIndex, bool patrol, bool barracks) {
    if (bondIndex < 0 || bondIndex >= kBondCount) return 0;
    const int level = GetGameData().kizunas[static_cast<std::size_t>(bondIndex)].bondGrade;
    if (level > 4) return 0;
    const int step = patrol ? 1 : barracks ? 3 : 4;
    return (level + 1) * step;
}

int GetBehaviorPlanBonus(int base, int plan, bool planChosen, int actor) {
    if (plan < 0 || plan >= kPlanCount) return 0;
    // A plan that is named but not chosen costs 30 % of the base and at least 1: a base of 42
    // gives -12, a base of 2 gives -1.
    if (!planChosen) return base == 0 ? 0 : std::min(-(base * 30 / 100), -1);
    const CBehaviorPlan& record = GetGameData().behaviorPlans[static_cast<std::size_t>(plan)];
    const int b = record.planByte[1];
    // Indexed by plan kind; patrol plans use skill 4 and barracks plans skill 3, so the last two
    // are not in plain order. A bonus of 10 with a skill value of 4 grows to 10 + 10 * 5 / 10 =
    // 15.
    static constexpr int kSkillOfKind[] = {0, 1, 2, 4, 3};
    const int skill = record.planKind <= kWorkBarracks ? kSkillOfKind[record.planKind] : -1;
    if (skill >= 0 && Valid(actor) && HasBushouSkillById(static_cast<std::uint32_t>(actor), skill)) {
        const int v = GetBushouSkillValueById(static_cast<std::uint32_t>(actor), skill);
        return b + b * (v + 1) / 10;
    }
    return b;
}

int ComputeNaiseiGain(int actor, int basePoints, int workKind, int plan, bool planChosen, int assistant, int city,
                      int combination, bool capped, int scope, int house) {
    return NaiseiGainTerms(actor, basePoints, workKind, plan, planChosen, assistant, city, combination, capped, scope,
                           house)
        .total;
}

int ComputeNaiseiCandidateGain(const SNaiseiCandidate& candidate) { return CandidateTerms(candidate).total; }

// What assistant, combination and bond still add once the ceiling is applied. With scope 0, base
// 50, plan 18 and 8 from the assistant the total is 76; a room of 70 leaves 70 - 68 = 2.
int ComputeNaiseiBonusPart(const SNaiseiCandidate& candidate) {
    const NaiseiTerms t = CandidateTerms(candidate);
    return std::max(0, t.total - (t.base + t.plan + t.house));
}

// An ability 1 of 90 gives 4 + 2 = 6 before the other terms. No city gain rate applies here,
// unlike in the other works.
int ComputeJunsatsuGain(int actor, int plan, int assistant, int city, int house, bool capped) {
    if (!Valid(actor)) return 0;
    const int a = Ability(actor, 1);
    int total = a * 5 / 100 + std::max(a - 70, 0) * 10 / 100;
    if (Valid(assistant)) total += GetHelperContribution(assistant, kWorkPatrol, actor, 1);
    const int bond = SharedBond(actor, assistant);
    if (bond >= 0) total += GetKizunaBonus(bond, true, false);
    if (plan >= 0 && plan < kPlanCount) total += GetBehaviorPlanBonus(0, plan, true, actor);
    // A house counts only by how far its bonus differs from 10, so a bonus of 6 takes 4 away.
    if (house >= 0 && house < kHouseCount) total += HouseBonus(house) - 10;
    total = std::max(total, 0);
    int limit = GetCityMinshinLimitById(city);
    if (capped) limit -= GetCityMinshinById(city);
    // The floor of 1 is applied last, so a valid actor still gets 1 when the city has no room
    // left.
    return std::max(std::min(total, limit), 1);
}

// The ceiling holds for each officer's gain and not for the sum, and the assistant, plan and house
// terms count again for each officer.
int SumJunsatsuGain(const std::vector<CBushou*>& officers, int plan, int assistant, int city, int house, bool capped) {
    int sum = 0;
    for (const CBushou* o : officers) sum += ComputeJunsatsuGain(ReadOwnBushouId(o), plan, assistant, city, house, capped);
    return sum;
}

// An ability 0 of 90 gives 20 + 2 = 22, which a rate of 120 raises to 26. Plan, house, bond and
// assistant are scaled by the same rate, each truncated on its own; combination and aptitude are
// added unscaled.
int ComputeHeishaGain(const SHeishaCandidate& c) {
    if (!Valid(c.actor)) return 0;
    const int a = Ability(c.actor, 0);
    const int k = c.troopKind;
    static constexpr int kAptitudeBonus[] = {0, 3, 8, 15};
    int aptitude = 0;
    if (k >= 0 && k <= 2) {
        const int apt = GetBushouAptitude(FindBushou(c.actor), k);
        if (apt >= 0 && apt <= 3) aptitude = kAptitudeBonus[apt];
    }
    const int h = Valid(c.assistant) ? GetHelperContribution(c.assistant, kWorkBarracks, c.actor, 0) : 0;
    const int bond = SharedBond(c.actor, c.assistant);
    const int q = bond >= 0 ? GetKizunaBonus(bond, false, true) : 0;
    const int p = c.plan >= 0 && c.plan < kPlanCount && c.planChosen
                      ? GetBehaviorPlanBonus(a * 23 / 100, c.plan, true, c.actor)
                      : 0;
    const int f = HouseBonus(c.house);
    const int combo = ComboBonus(c.combination);
    const int r = GetCityJukurenGainRateById(c.city, k);
    const int qq = q == 0 ? 0 : std::max(r * q / 100, 1);
    const int hh = h == 0 ? 0 : std::max(r * h / 100, 1);
    const int total = r * p / 100 + r * f / 100 + r * (a * 23 / 100 + std::max(a - 70, 0) * 10 / 100) / 100 + qq + hh +
                      combo + aptitude;
    int limit = GetCityJukurenLimitById(c.city, k);
    if (c.capped) limit = std::max(0, limit - GetCityJukurenById(c.city, k));
    // A negative total counts as nothing before the least gain of 1.
    return std::max(std::min(std::max(total, 0), limit), 1);
}

// The gain is all or nothing: an amount of 40 becomes 60, which passes with a ceiling of 500 and a
// value of 440 but gives -1 at 450, where the room is only 50.
int GetNaiseiWorkGain(int amount, int workKind, int city, int officer, int troopKind) {
    if (Valid(officer) && GetBushouSuperiorId(officer, false) == officer) return -1;
    const long long a = static_cast<long long>(amount) * 150 / 100;
    int room = 0;
    // Barracks work without a definite troop kind needs no city record, as its room is the fixed
    // 3000; any other work in an unknown city has room 0.
    if (FindCity(city) != nullptr || (workKind == kWorkBarracks && (troopKind < 0 || troopKind > 2))) {
        const Room r = RoomOf(workKind, city, troopKind);
        room = r.value < 0 ? 0 : std::max(0, r.ceiling - r.value);
    }
    return a <= room ? static_cast<int>(a) : -1;
}

int GetNaiseiNinmujouReward(const SNaiseiCandidate& candidate) {
    if (candidate.workKind < kWorkMarket || candidate.workKind > kWorkScholar) return 0;
    const int w = GetNinmujouKindRewardRate(candidate.workKind);
    if (w < 0) return 0;
    // The gain is widened to 64 bits before it is multiplied. A gain of 76 at a rate of 50 gives
    // 760, of which 11 % is 83.
    const long long g = ComputeNaiseiCandidateGain(candidate);
    return static_cast<int>((g * w * 2000 / 100 / 100) * 11 / 100);
}

int GetHeishaNinmujouReward(const SHeishaCandidate& candidate) {
    const int w = GetNinmujouKindRewardRate(11);
    if (w < 0) return 0;
    const long long g = ComputeHeishaGain(candidate);
    return static_cast<int>((g * w * 2000 / 100 / 100) * 11 / 100);
}

void ListNaiseiHouses(std::vector<int>& houses, int officer, int city, int facilityKind, bool ignoreRank, int troopKind) {
    houses.clear();
    const CBushou* o = FindBushou(officer);
    const CCity* c = FindCity(city);
    if (o == nullptr || c == nullptr) return;
    const CGame& game = GetGameData();
    const int rankClass = GetBushouKaikyuu(o);
    for (int h = 0; h < kHouseCount; ++h) {
        const CHouse& house = game.houses[static_cast<std::size_t>(h)];
        if (!house.IsValid() || house.attr[0] != facilityKind) continue;
        const int requirement = house.attr[1];
        // Requirement 3 admits rank classes 0 to 3; a requirement above 8 admits every class.
        if (!ignoreRank && requirement <= 8 && rankClass > requirement) continue;
        const bool alwaysThere = h == 0 || h == 7 || h == 14 || h == 21;
        if (!alwaysThere && !CityHasHouse(*c, h)) continue;
        // Houses 24, 25 and 26 each serve one troop kind; a negative troopKind lifts that limit.
        if (troopKind >= 0 && ((h == 24 && troopKind != 0) || (h == 25 && troopKind != 1) || (h == 26 && troopKind != 2)))
            continue;
        houses.push_back(h);
    }
}

void ListNaiseiBehaviorPlans(std::vector<int>& plans, int officer, int workKind, bool ignoreConditions) {
    plans.clear();
    const CBushou* o = FindBushou(officer);
    if (o == nullptr) return;
    const CGame& game = GetGameData();
    const bool isPlayer = IsPlayerBushouRecord(o);
    // Worked out once for the officer and work kind, so plans 4, 9, 14 and 23 are allowed or
    // refused together. ignoreConditions does not lift this test.
    const bool rareAllowed = SeededRandom(100, 1, officer, workKind, 0, 0, 0) < kRareDrawBelow &&
                             o->GetIntimacyTotal() > kRareAchievement;
    for (int p = 0; p < kPlanCount; ++p) {
        const CBehaviorPlan& plan = game.behaviorPlans[static_cast<std::size_t>(p)];
        if (!plan.IsValid() || plan.planKind != workKind) continue;
        if (!ignoreConditions) {
            if (plan.planCode < kSkillCount && GetBushouSkillValue(o, plan.planCode) == 0) continue;
            // Only the player needs the money: a plan with a planValue of 300 asks for at least
            // 400 in hand.
            if (isPlayer && std::clamp(game.player.GetMoney(), 0, 500000) < plan.planValue + kPlanCostMargin) continue;
            if (workKind == kWorkPatrol && plan.planByte[0] != 0 && (o->profileCodeG == 0 || o->profileCodeH == 0))
                continue;
        }
        if ((p == 4 || p == 9 || p == 14 || p == 23) && !rareAllowed) continue;
        plans.push_back(p);
    }
}
