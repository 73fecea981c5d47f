// Diplomacy proposal checks and acceptance points.
#include "rules/diplomacy_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/diplomacy_demands.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/city_lists.h"
#include "rules/diplomacy_lookups.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

// Ruler ids, not force ids: CanProposeKankoku compares them with the current ruler of the target
// and refuses with reason 8, so a force leaves this rule when its ruler changes.
constexpr std::array<int, 11> kNeverSurrender = {18, 333, 355, 356, 359, 388, 420, 425, 480, 610, 635};
// Indexed by kind minus 30. Other code leans on these values: ShinzenTerms starts at 1000, so a
// goodwill proposal that may be made at all meets its target, and YouseiTerms caps at 4000, which
// is exactly the target at index 3.
constexpr std::array<unsigned, 6> kTargetPoints = {1000, 3000, 5000, 4000, 3000, 5000};
// Each city's stock is clamped to 0 through this cap before it is summed, so one negative or
// oversized value cannot distort the total of a force.
constexpr long long kStockCap = 1000000;

// A null reason is allowed, for callers that only want the answer. Nothing is written on success,
// so the reason has meaning only after a refusal.
void Say(int* reason, int code) {
    if (reason != nullptr) *reason = code;
}

// The id goes straight in as an index, so callers bound it to 0 through CForce::kCount - 1 first,
// as ValidPair does.
CForce& CheckedForce(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }

CBushou* Ruler(int forceId) { return FindBushou(CheckedForce(forceId).GetRulerId()); }

// a is named by b's grudge: b's sworn enemy.
bool IsSwornEnemyOf(int officerId, const CBushou* of) {
    // A missing officer or ruler on either side counts as no grudge, so the proposal goes on to
    // the later checks.
    const CBushou* a = FindBushou(officerId);
    return a != nullptr && of != nullptr && IsFoeLinked(a, of);
}

// Reads only what a holds toward b; the entry of b toward a is not consulted.
bool BoundByAgreement(int a, int b) {
    return CheckedForce(a).GetDiploValue1(static_cast<unsigned>(b)) != 0 ||
           CheckedForce(a).GetDiploValue2(static_cast<unsigned>(b)) != 0;
}

// Neither an alliance nor a truce binds a toward b and an army of a marches on b's places.
bool ArmyTestRefuses(int a, int b) { return !BoundByAgreement(a, b) && IsGunzeiTargetingForce(a, b); }

// Reason 6 and 7 of the alliance: reinforcements aimed between the two.
bool YouseiAimedBetween(int a, int b) {
    // Only first targets count, and the owner is looked up at the time of the call, so a target
    // city that has since changed hands is judged by its new owner.
    const CForce& fa = CheckedForce(a);
    const CForce& fb = CheckedForce(b);
    return (HasYouseiPartner(fa) && GetCityForceIdById(GetYouseiFirstTarget(fa)) == b) ||
           (HasYouseiPartner(fb) && GetCityForceIdById(GetYouseiFirstTarget(fb)) == a);
}

// Covers the case where a or b is the helper rather than the asker: some ruled force has b as
// partner and aims at a city of a, or the reverse. YouseiAimedBetween covers a and b as askers.
bool AnyYouseiPartnerAimedBetween(int a, int b) {
    for (const CForce& f : GetGameData().forces) {
        if (!f.HasRuler() || !HasYouseiPartner(f)) continue;
        const int partner = GetYouseiPartner(f);
        const int owner = GetCityForceIdById(GetYouseiFirstTarget(f));
        if ((partner == b && owner == a) || (partner == a && owner == b)) return true;
    }
    return false;
}

// One closeness term: its square, scaled.
long long ClosenessTerm(long long r) { return (r * r * 1500 / 100) / 100; }

// Only the feelings of b's ruler count, never those of a's. A closeness of 80 gives 6400 * 1500 /
// 100 / 100 = 960 points and one of 40 gives 240, so the last steps of closeness weigh far more
// than the first.
long long RulerClosenessTerms(int a, int b, int envoy) {
    const CBushou* ruler = Ruler(b);
    const CBushou* own = Ruler(a);
    if (ruler == nullptr) return 0;
    long long sum = own != nullptr ? ClosenessTerm(ruler->GetIntimacy(own->id)) : 0;
    // The bound is 1000 here, not CBushou::kCount as for the skill bonus in
    // GetGaikouRelationPoints: an envoy id from 1000 up adds no closeness.
    if (envoy >= 0 && envoy < 1000) sum += ClosenessTerm(ruler->GetIntimacy(envoy));
    return sum;
}

// One such city is enough, and more of them add nothing: the callers give a flat 500 points.
bool HasFacilityKind3(int forceId) {
    std::vector<CCity*> cities;
    ListForceCitiesById(forceId, &cities);
    return std::any_of(cities.begin(), cities.end(), [](const CCity* c) { return HasCityFacility(c, 3); });
}

// The points are built on this sum. The dialog figures use DiplomacyCitiesTroops, which passes
// true for the last argument, so the two totals need not agree.
long long ForceTroops(int forceId) {
    std::vector<CCity*> cities;
    ListForceCitiesById(forceId, &cities);
    return SumCityListTotalTroops(cities, false);
}

// Like the other point functions, this passes true to skip the letter test, so a letter already
// under way does not turn the points to 0. The envoy's skill and the friendship level play no part
// in goodwill.
unsigned ShinzenTerms(int* reason, int a, int b, int envoy) {
    if (!CanProposeShinzen(reason, a, b, envoy, true)) return 0;
    return static_cast<unsigned>(1000 + RulerClosenessTerms(a, b, envoy));
}

// Friendship 2 alone gives 3000 points, the target of this kind. The order here is envoy, type,
// amount, while CanProposeYoukyuu takes type before envoy; all are ints, so a swap would compile
// without notice.
unsigned YoukyuuTerms(int* reason, int a, int b, int friendship, int envoy, int type, int amount) {
    if (!CanProposeYoukyuu(reason, a, b, type, envoy, amount, true)) return 0;
    int m = 3;
    if (type == 0) GetYoukyuuKinLevel(&m, b);
    if (type == 1) GetYoukyuuHyourouLevel(&m, b);
    long long p = GetGaikouRelationPoints(a, b, envoy);
    // m stays 3 for a demand that is neither gold nor food, which adds nothing; a level of 1 adds
    // 2 * 1000 / 3 = 666.
    p += (3 - m) * 1000 / 3;
    if (CheckedForce(a).GetDiploValue1(static_cast<unsigned>(b)) != 0) p += 500;
    return static_cast<unsigned>(p + friendship * 1500LL);
}

// With an alliance still standing, friendship 3 gives 4500 + 500 = 5000, the target of this kind,
// without any closeness.
unsigned DoumeiTerms(int* reason, int a, int b, int friendship, int envoy) {
    if (!CanProposeDoumei(reason, a, b, envoy, true)) return 0;
    long long p = GetGaikouRelationPoints(a, b, envoy);
    if (CheckedForce(b).GetDiploValue1(static_cast<unsigned>(a)) != 0) p += 500;
    return static_cast<unsigned>(p + friendship * 1500LL);
}

// The city that a target place (a city, or a place of a city's node) stands for; -1 none.
int TargetCityOf(int place) {
    if (place < 0) return -1;
    // City ids double as the lowest place numbers, so a place below CCity::kCount is the city
    // itself.
    if (place < CCity::kCount) return place;
    return place < 2500 ? GetCityOfPlace(place) : -1;
}

// B's cities that could march on the city: an attack when its owner is hostile to B, else a road.
// Their food covers their march of 150 days.
bool CanFeedMarchOn(int b, int city) {
    const int owner = GetCityForceIdById(city);
    // A city without an owner is never hostile and so takes the road test.
    const bool hostile = owner >= 0 && AreForcesHostile(b, owner, false, true);
    std::vector<CCity*> cities;
    ListForceCitiesById(b, &cities);
    long long food = 0;
    long long cost = 0;
    int sources = 0;
    for (const CCity* c : cities) {
        const bool can = hostile ? ChooseForceAttackTarget(b, city, c->id) : HasForceRouteToCity(b, city, c->id);
        if (!can) continue;
        ++sources;
        // Food and cost are pooled over the cities that can march, so a well-stocked one makes up
        // for a poor one; cities that cannot march add neither.
        food += std::clamp<long long>(c->hyourou, 0, kStockCap);
        cost += GetCostWithFacilityDiscount(GetCityTotalTroops(c, false), 0, 150, c->id);
    }
    // Without the count of sources, a force with no city able to march would pass, since 0 food
    // covers 0 cost.
    return sources > 0 && food >= cost;
}

// When both targets are given, one that can be fed is enough. With neither, the test asks whether
// b could feed a march on at least one city held by another force.
bool FeedingTestPasses(int b, int targetCity, int targetPlaceCity) {
    if (targetCity >= 0 || targetPlaceCity >= 0) {
        return (targetCity >= 0 && CanFeedMarchOn(b, targetCity)) ||
               (targetPlaceCity >= 0 && CanFeedMarchOn(b, targetPlaceCity));
    }
    for (const CCity& c : GetGameData().cities) {
        const int owner = GetCityForceId(&c);
        if (owner >= 0 && owner != b && CanFeedMarchOn(b, c.id)) return true;
    }
    return false;
}

unsigned YouseiTerms(int* reason, int a, int b, int friendship, int envoy, int first, int second) {
    if (!CanProposeYousei(reason, a, b, envoy, first, second, true)) return 0;
    long long p = GetGaikouRelationPoints(a, b, envoy);
    const int owner = GetCityForceIdById(first);
    // The helper's strength against the owner of the target: 6000 soldiers against 8000 give 750
    // points, and equal strength or more gives the full 1000. The lower limit of 1 keeps an owner
    // without soldiers from causing a division by zero.
    if (owner >= 0) p += std::min(1000LL, ForceTroops(b) * 1000 / std::max(1LL, ForceTroops(owner)));
    p += friendship * 1500LL;
    // A second target adds 3100 points, and 4000 more when the player is on neither side. That
    // alone passes the cap below, so such a request between two other forces ends at the full
    // 4000.
    if (second >= 0) {
        p += 3100;
        const int player = GetPlayerForceId();
        if (a != player && b != player) p += 4000;
    }
    // The cap equals the target for this kind. The facility bonus comes after it in
    // ComputeGaikouTerms, so the final points can still reach 4500.
    return static_cast<unsigned>(std::min(p, 4000LL));
}

unsigned TeisenTerms(int* reason, int a, int b, int friendship, int envoy) {
    if (!CanProposeTeisen(reason, a, b, envoy, true)) return 0;
    return static_cast<unsigned>(GetGaikouRelationPoints(a, b, envoy) + friendship * 1500LL);
}

// Only b has to have a ruler; a is tested for range alone.
bool ValidPair(int a, int b) {
    return a >= 0 && a < CForce::kCount && b >= 0 && b < CForce::kCount && CheckedForce(b).HasRuler();
}

}  // namespace

// The tests run in a fixed order and the first that fails sets the reason. An invalid pair returns
// false without writing a reason, so callers that show one should set it beforehand.
bool CanProposeGaikou(int* reason, int a, int b, int envoy, bool skipLetterTest) {
    if (!ValidPair(a, b)) return false;
    const CBushou* targetRuler = Ruler(b);
    if (envoy >= 0 && envoy < CBushou::kCount && IsSwornEnemyOf(envoy, targetRuler)) return Say(reason, 0), false;
    if (Ruler(a) != nullptr && IsSwornEnemyOf(Ruler(a)->id, targetRuler)) return Say(reason, 1), false;
    const CGame& game = GetGameData();
    // The waiting time ends on the stored day itself: a proposal is refused only while the day
    // count is below it.
    if (game.state.dayCount < GetNextGaikouDay(CheckedForce(a))) return Say(reason, 2), false;
    if (!skipLetterTest) {
        for (int i = 0; i < 9; ++i) {
            // Each force has nine letter slots in a row from 540 on: force 2 uses 558 to 566 and
            // force 59 ends at 1079. A letter of one of the kinds 30 to 35 to b blocks a proposal
            // of the others too.
            const CNinmujou& n = game.ninmujous[static_cast<std::size_t>(540 + 9 * a + i)];
            if (n.letterKind >= 30 && n.letterKind <= 35 && n.targetWord[0] == b) return Say(reason, 3), false;
        }
    }
    if (IsCoalitionStanding(game)) {
        const int target = GetCoalitionTarget(game);
        // The coalition and its target cannot deal with each other in either direction; the code
        // tells which side is asking, 21 for the target and 20 for a member.
        if (a == target && IsCoalitionMember(CheckedForce(b))) return Say(reason, 21), false;
        if (b == target && IsCoalitionMember(CheckedForce(a))) return Say(reason, 20), false;
    }
    return true;
}

bool CanProposeShinzen(int* reason, int a, int b, int envoy, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    if (ArmyTestRefuses(a, b)) return Say(reason, 4), false;
    // At level 10 goodwill stays open as long as the closeness of b's ruler toward a's ruler lies
    // below their relation factor. If either ruler cannot be found at that level, the answer is
    // reason 5.
    if (CheckedForce(a).GetDiploValue3(static_cast<unsigned>(b)) < 10) return true;
    const CBushou* ruler = Ruler(b);
    const CBushou* own = Ruler(a);
    if (ruler != nullptr && own != nullptr && ruler->GetIntimacy(own->id) < GetRelationFactor(ruler, own)) return true;
    return Say(reason, 5), false;
}

bool CanProposeYoukyuu(int* reason, int a, int b, int type, int envoy, int amountOrOfficer, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    long long kin = 0;
    long long food = 0;
    // The demand is measured against the whole force, not one city. Amounts are in hundreds, so 30
    // needs 3000 in total, and an empty stock refuses even an amount of 0.
    for (const CCity& c : GetGameData().cities) {
        if (GetCityForceId(&c) != b) continue;
        kin += std::clamp<long long>(c.kin, 0, kStockCap);
        food += std::clamp<long long>(c.hyourou, 0, kStockCap);
    }
    if (type == 0 && (kin == 0 || kin < amountOrOfficer * 100LL)) return Say(reason, 4), false;
    if (type == 1 && (food == 0 || food < amountOrOfficer * 100LL)) return Say(reason, 5), false;
    if (type == 2) {
        std::vector<CBushou*> list;
        ListGundanBushou(&list, b, a);
        // Without an officer named (a target list asks) the force only has to hold one of ours.
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&](const CBushou* o) { return o->id == amountOrOfficer; });
        if (list.empty() || (amountOrOfficer >= 0 && !listed)) return Say(reason, 6), false;
        if (IsSwornEnemyOf(amountOrOfficer, Ruler(b))) return Say(reason, 7), false;
    }
    return true;
}

bool CanProposeDoumei(int* reason, int a, int b, int envoy, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    if (ArmyTestRefuses(a, b)) return Say(reason, 4), false;
    // An alliance can be renewed while it still stands, once its value is 6 or less; at 7 it is
    // refused. This is why DoumeiTerms can meet a standing alliance and give points for it.
    if (CheckedForce(a).GetDiploValue1(static_cast<unsigned>(b)) > 6) return Say(reason, 5), false;
    if (YouseiAimedBetween(a, b)) return Say(reason, 6), false;
    if (AnyYouseiPartnerAimedBetween(a, b)) return Say(reason, 7), false;
    return true;
}

// There is no army test here, unlike goodwill and alliance, so a truce can be proposed while a's
// army marches on b. Reason codes belong to their kind: 5 and 6 here are what 6 and 7 are for an
// alliance.
bool CanProposeTeisen(int* reason, int a, int b, int envoy, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    if (CheckedForce(a).GetDiploValue2(static_cast<unsigned>(b)) >= 7) return Say(reason, 4), false;
    if (YouseiAimedBetween(a, b)) return Say(reason, 5), false;
    if (AnyYouseiPartnerAimedBetween(a, b)) return Say(reason, 6), false;
    return true;
}

bool CanProposeKankoku(int* reason, int a, int b, int envoy, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    // The truce is tested before the alliance, so reason 5 wins over 4 when both hold.
    if (CheckedForce(a).GetDiploValue2(static_cast<unsigned>(b)) != 0) return Say(reason, 5), false;
    if (CheckedForce(a).GetDiploValue1(static_cast<unsigned>(b)) != 0) return Say(reason, 4), false;
    std::vector<CCity*> cities;
    ListForceCitiesById(b, &cities);
    // At least one city of b must border a city of a. A target without cities is refused here as
    // well, because none_of is true for an empty list.
    if (std::none_of(cities.begin(), cities.end(), [a](const CCity* c) { return HasNeighbourCityOfForce(c, a); }))
        return Say(reason, 7), false;
    const int ruler = CheckedForce(b).GetRulerId();
    if (std::find(kNeverSurrender.begin(), kNeverSurrender.end(), ruler) != kNeverSurrender.end())
        return Say(reason, 8), false;
    return true;
}

bool CanProposeYousei(int* reason, int a, int b, int envoy, int targetCity, int targetPlace, bool skip) {
    if (!CanProposeGaikou(reason, a, b, envoy, skip)) return false;
    const CForce& fa = CheckedForce(a);
    const CForce& fb = CheckedForce(b);
    if (fa.GetDiploValue1(static_cast<unsigned>(b)) == 0) return Say(reason, 4), false;
    // A city id outside the range counts as not given rather than as an error, and the tests on
    // the owner and on b's attack are then left out.
    const bool cityGiven = targetCity >= 0 && targetCity < CCity::kCount;
    const int placeCity = TargetCityOf(targetPlace);
    if (cityGiven) {
        const int owner = GetCityForceIdById(targetCity);
        // b is not asked to march on a force it has an alliance or truce with; a city without an
        // owner skips both tests.
        if (owner >= 0 && fb.GetDiploValue1(static_cast<unsigned>(owner)) != 0) return Say(reason, 5), false;
        if (owner >= 0 && fb.GetDiploValue2(static_cast<unsigned>(owner)) != 0) return Say(reason, 6), false;
        if (IsCityTargetedByForce(targetCity, b)) return Say(reason, 7), false;
    }
    if (GetYouseiTerm(fb) != 0) return Say(reason, 8), false;
    if (!FeedingTestPasses(b, cityGiven ? targetCity : -1, placeCity)) return Say(reason, 9), false;
    std::vector<CCity*> cities;
    ListForceCitiesById(b, &cities);
    long long soldiers = 0;
    // Soldiers are counted over all cities of b together, each clamped to the city maximum, so
    // several small garrisons can reach the 1000 between them.
    for (const CCity* c : cities) soldiers += std::clamp<long long>(c->heiJinkou, 0, CCity::kSoldierMax);
    if (soldiers < 1000) return Say(reason, 10), false;
    const auto isTarget = [&](int t) { return t < CCity::kCount && ((cityGiven && t == targetCity) || t == placeCity); };
    if (GetYouseiTerm(fa) != 0 && isTarget(GetYouseiFirstTarget(fa))) return Say(reason, 11), false;
    if (GetYouseiTerm(fa) != 0 && isTarget(GetYouseiSecondTarget(fa))) return Say(reason, 12), false;
    // CCity::kCount stands where CanFeedMarchOn passes one source city, so no particular starting
    // city is named here.
    if (cityGiven && !ChooseForceAttackTarget(b, targetCity, CCity::kCount)) return Say(reason, 13), false;
    if (targetPlace >= 0 && !HasForceRouteToCity(b, placeCity, CCity::kCount)) return Say(reason, 14), false;
    return true;
}

unsigned GetGaikouRelationPoints(int a, int b, int envoy) {
    if (!ValidPair(a, b)) return 0;
    long long p = RulerClosenessTerms(a, b, envoy);
    if (envoy >= 0 && envoy < CBushou::kCount) {
        const int s = GetBushouSkillValueById(static_cast<std::uint32_t>(envoy), 6);
        // Skill level 1 adds 100 points and level 3 adds 200; level 0 adds nothing instead of 50.
        if (s > 0) p += (s + 1) * 50LL;
    }
    return static_cast<unsigned>(std::max(0LL, p));
}

unsigned ComputeKankokuTerms(int* reason, int a, int b, int envoy) {
    if (!CanProposeKankoku(reason, a, b, envoy, true)) return 0;
    const long long ta = ForceTroops(a);
    long long tb = ForceTroops(b);
    for (const CForce& f : GetGameData().forces) {
        if (f.id >= CForce::kCount || f.id == a || f.id == b || !f.HasRuler()) continue;
        // Allies of b count on its side only if they are hostile to a. GetHostileBlocTroops asks
        // instead that they have no agreement with the acting force, so the dialog can show
        // another strength than the one used here.
        if (f.GetDiploValue1(static_cast<unsigned>(b)) != 0 && AreForcesHostile(f.id, a, false, true))
            tb += ForceTroops(f.id);
    }
    // Ten times the soldiers of the other side give 1500 points, and the cap is reached at about
    // 17 times. A defender with no soldiers counts as 1.
    const long long q1 = std::min(2500LL, ta * 150 / std::max(tb, 1LL));
    const CBushou* ra = Ruler(a);
    const CBushou* rb = Ruler(b);
    const long long achA = ra != nullptr ? ra->intimacyTotal : 0;
    const long long achB = rb != nullptr ? rb->intimacyTotal : 0;
    // Ten times the influence gives 2000 points and 12.5 times reaches the cap. Both parts at
    // their caps make 5000, the target of this kind, without the protector bonus.
    const long long q2 = std::min(2500LL, achA * 200 / std::max(achB, 1LL));
    const int protector = GetProtectorForceId();
    const long long bonus = protector >= 0 && protector == a ? 1000 : 0;
    return static_cast<unsigned>(q1 + q2 + bonus);
}

int GetProtectorForceId() {
    const CBushou* o = FindBushou(GetGameData().state.specialOfficerId);
    // The holder is found through the city the officer is in, so the result follows that city when
    // it changes hands.
    return o != nullptr && o->cityId < CCity::kCount ? GetCityForceIdById(o->cityId) : -1;
}

namespace {

long long DiplomacyCitiesTroops(int force) {
    std::vector<CCity*> cities;
    (void)ListForceCitiesById(force, &cities);
    return SumCityListTotalTroops(cities, true);
}

int DiplomacyRatio(long long a, long long b) {
    // A divisor of 0 gives 30000 even when a is 0 too. Otherwise the result is a whole percentage
    // cut toward zero: 3000 against 9000 gives 33. The clamp is done before the cast so that the
    // value fits an int.
    return b == 0 ? 30000 : static_cast<int>(std::clamp(100 * a / b, -30000LL, 30000LL));
}

}  // namespace

long long GetHostileBlocTroops(int actor, int target) {
    if (target < 0 || target >= CForce::kCount) return 0;
    long long soldiers = DiplomacyCitiesTroops(target);
    // An actor outside the range leaves this null, and then every ruled ally of the target is
    // counted.
    const CForce* acting = actor >= 0 && actor < CForce::kCount ? FindForce(actor) : nullptr;
    for (const CForce& f : GetGameData().forces) {
        if (f.id >= CForce::kCount || f.id == actor || f.id == target || !f.HasRuler()) continue;
        if (f.GetDiploValue1(static_cast<unsigned>(target)) == 0) continue;
        // An ally of the target at peace with the acting force would stand by him.
        if (acting == nullptr || (f.GetDiploValue1(static_cast<unsigned>(actor)) == 0 &&
                                  f.GetDiploValue2(static_cast<unsigned>(actor)) == 0))
            soldiers += DiplomacyCitiesTroops(f.id);
    }
    return soldiers;
}

int GetBlocTroopRatio(int actor, int target) {
    const long long own = actor >= 0 && actor < CForce::kCount ? DiplomacyCitiesTroops(actor) : 0;
    // A target outside the range has a bloc of 0 soldiers, so the ratio comes out as 30000 and not
    // as 0.
    return DiplomacyRatio(own, GetHostileBlocTroops(actor, target));
}

int GetRulerInfluenceRatio(int actor, int target) {
    // The range test has to come before Ruler, which indexes the force table with the id.
    const CBushou* ra = actor >= 0 && actor < CForce::kCount ? Ruler(actor) : nullptr;
    const CBushou* rb = target >= 0 && target < CForce::kCount ? Ruler(target) : nullptr;
    if (ra == nullptr || rb == nullptr) return 0;
    return DiplomacyRatio(ra->intimacyTotal, rb->intimacyTotal);
}

unsigned ComputeGaikouTerms(int* reason, int kind, int a, int b, int friendship, int envoy, int extra1,
                            int extra2) {
    unsigned p = 0;
    switch (kind) {
        case 30: p = ShinzenTerms(reason, a, b, envoy); break;
        case 31: p = YoukyuuTerms(reason, a, b, friendship, envoy, extra1, extra2); break;
        case 32: p = DoumeiTerms(reason, a, b, friendship, envoy); break;
        case 33: p = YouseiTerms(reason, a, b, friendship, envoy, extra1, extra2); break;
        case 34: p = TeisenTerms(reason, a, b, friendship, envoy); break;
        case 35: p = ComputeKankokuTerms(reason, a, b, envoy); break;
        default: return 0;
    }
    // 0 means that the proposal may not be made, so the bonus is held back there; otherwise a
    // refused proposal would show 500 points.
    if (p != 0 && HasFacilityKind3(a)) p += 500;
    return p;
}

unsigned GetYouseiSuccessValue(int a, int b, int friendship, int envoy, int attackCity, int defenceCity) {
    return YouseiTerms(nullptr, a, b, friendship, envoy, attackCity, defenceCity);
}

unsigned GetGaikouTargetPoints(int index) {
    return index >= 0 && index < 6 ? kTargetPoints[static_cast<std::size_t>(index)] : 0;
}

int GetKankokuDebateChance(int* reason, int officerId, int forceB) {
    Say(reason, -1);
    const int a = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    if (a < 0) return 0;
    // 1300 means no envoy, so a grudge between this officer and the target ruler is not tested
    // here. ComputeKankokuTerms leaves out the facility bonus, which is why it is added again
    // below.
    long long p = ComputeKankokuTerms(nullptr, a, forceB, 1300);
    if (p != 0 && HasFacilityKind3(a)) p += 500;
    // The points as a percentage of the target of 5000: below 3500 points the advice has no
    // chance, and from 5000 on it is certain.
    const long long q = p * 100 / 5000;
    if (q < 70) return 0;
    if (q >= 100) return 100;
    // Between the fixed ends the chance rises with the points and with the officer's ability
    // over the defender's: 50 plus twice X, limited to 0-100.
    const long long t = 10 * (p - 3500) / 1500 - 10;
    // t climbs from -10 at 3500 points to -1 just under 5000. With 4250 points it is -5; abilities
    // of 80 against 60 then make x = -15 + 20 = 5 and a chance of 60, while equal abilities leave
    // 20.
    const int ao = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officerId), 2);
    int ad = 0;
    if (forceB >= 0 && forceB < CForce::kCount) {
        const CForce& fb = CheckedForce(forceB);
        // The defence is led by the better of the ruler and the first entry of juushinId, so a
        // weak ruler can be covered by him.
        ad = std::max(GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(fb.rulerId), 2),
                      GetBushouEffectiveAbilityById(fb.juushinId[0], 2));
    }
    const long long x = 3 * t + ao - ad;
    return static_cast<int>(std::clamp(50 + 2 * x, 0LL, 100LL));
}

namespace {

// The reason lists are arrays of 60 filled by city id up to CCity::kCount, so a change of the city
// count must change them too.
static_assert(CCity::kCount == 60);

bool IsCityOnMap(int cityId) {
    const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(cityId));
    return place != nullptr && place->nodeIndex >= 0;
}

std::int64_t CitySquaredDistance(int a, int b) {
    int ax = 0;
    int az = 0;
    int bx = 0;
    int bz = 0;
    GetCityMapPosition(a, &ax, &az);
    GetCityMapPosition(b, &bx, &bz);
    // Widened before the subtraction and squaring: a reach of 25 steps is 102400 map units, whose
    // square of about 10.5 billion does not fit 32 bits.
    const std::int64_t dx = static_cast<std::int64_t>(ax) - bx;
    const std::int64_t dz = static_cast<std::int64_t>(az) - bz;
    return dx * dx + dz * dz;
}

// A force that is no enemy of B (B itself included) aims its reinforcement at the city, together
// with a partner that is no enemy of B either.
bool FriendAimsYouseiAt(int city, int b) {
    for (const CForce& f : GetGameData().forces) {
        if (f.id >= CForce::kCount || !f.HasRuler() || GetYouseiFirstTarget(f) != city) continue;
        // Both the asking force and its partner have to be on terms with B; one hostile to B rules
        // the pair out.
        if (!AreForcesHostile(f.id, b, false, true) && !AreForcesHostile(GetYouseiPartner(f), b, false, true))
            return true;
    }
    return false;
}

// An army of a force that is no enemy of B marches on the city.
bool FriendMarchesOn(int city, int b) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        // The validity and range tests come first so that only a proper place index reaches
        // GetCityOfPlace.
        if (!army.IsValid() || army.placeIndex >= CGunzei::kPlaceCount) continue;
        if (GetCityOfPlace(army.placeIndex) != city) continue;
        if (!AreForcesHostile(GetGunzeiForceId(&army), b, false, true)) return true;
    }
    return false;
}

// The reason that keeps city c off the list, -1 when it is listed.
int YouseiCityReason(int c, int a, int b, int mode, const std::vector<CCity*>& near) {
    // The first rule that applies gives the reason, so the order matters: ownership and mode come
    // before agreements, then reinforcements already aimed, and reach last.
    const int owner = GetCityForceIdById(c);
    if (owner < 0) return 11;
    if (owner == b) return 0;
    if (mode == 1 && owner == a) return 1;
    if (mode != 1 && owner != a) return 2;
    const unsigned o = static_cast<unsigned>(owner);
    if (owner != a) {
        if (CheckedForce(a).GetDiploValue1(o) != 0 || CheckedForce(b).GetDiploValue1(o) != 0) return 9;
        if (CheckedForce(a).GetDiploValue2(o) != 0 || CheckedForce(b).GetDiploValue2(o) != 0) return 10;
    }
    if (GetYouseiFirstTarget(CheckedForce(b)) == c || GetYouseiSecondTarget(CheckedForce(b)) == c) return 5;
    if (GetYouseiFirstTarget(CheckedForce(a)) == c) return 6;
    bool passes = false;
    // By now an own city of A can only be a defence request, which needs a road for B; a foreign
    // one is an attack and needs a target B can choose.
    if (owner == a) {
        if (FriendAimsYouseiAt(c, b)) return 7;
        if (FriendMarchesOn(c, b)) return 8;
        passes = HasForceRouteToCity(b, c, CCity::kCount);
    } else {
        passes = ChooseForceAttackTarget(b, c, CCity::kCount);
    }
    if (passes) return -1;
    // Nearness does not decide whether the city is listed; it only picks which of the two reasons
    // is given when B cannot reach it.
    return std::any_of(near.begin(), near.end(), [c](const CCity* n) { return n->id == c; }) ? 4 : 3;
}

}  // namespace

void ListCitiesNearCities(std::vector<CCity*>& out, std::vector<CCity*>& cities, int distance) {
    // Comparing squares avoids a root. A distance of 25 gives 625 * 16777216 = 10485760000.
    const std::int64_t reach = static_cast<std::int64_t>(distance) * distance * kNearnessSquaredUnit;
    for (CCity& c : GetGameData().cities) {
        if (c.id >= CCity::kCount || !IsCityOnMap(c.id)) continue;
        // There is no stop at the first match, so a city near three of the list is appended three
        // times, and a listed city on the map is near itself. out is not cleared here.
        for (const CCity* l : cities)
            if (l != nullptr && IsCityOnMap(l->id) && CitySquaredDistance(c.id, l->id) <= reach) out.push_back(&c);
    }
    cities.clear();
}

void ListYouseiTargetCities(std::vector<CCity*>& out, std::array<int, 60>& reasons, int a, int b, int mode) {
    reasons.fill(-1);
    out.clear();
    // With a bad force id the reasons all stay at -1, the value of a listed city, while out is
    // empty; out is the one to trust for what is listed.
    if (a < 0 || a >= CForce::kCount || b < 0 || b >= CForce::kCount) return;
    std::vector<CCity*> own;
    ListForceCitiesById(b, &own);
    std::vector<CCity*> near;
    // This empties own, which is not needed afterwards. Repeated entries in near do no harm, as it
    // is only searched for an id.
    ListCitiesNearCities(near, own, 25);
    for (int c = 0; c < CCity::kCount; ++c) {
        const int reason = YouseiCityReason(c, a, b, mode, near);
        reasons[static_cast<std::size_t>(c)] = reason;
        if (reason < 0) out.push_back(&GetGameData().cities[static_cast<std::size_t>(c)]);
    }
}

void ListYouseiTargetCitiesForBushou(std::vector<CCity*>& out, std::array<int, 60>& reasons, int officerId,
                                     int b, int mode) {
    reasons.fill(-1);
    out.clear();
    // An officer without a force gives a negative id, which the range test there turns into an
    // empty list.
    ListYouseiTargetCities(out, reasons, GetBushouForceIdById(static_cast<std::uint32_t>(officerId)), b, mode);
}
