/*
 * Ranks officer records for the game's lists by running each pair through a chain of rules. A rule
 * answers 1, -1 or 0, and the first nonzero verdict ends the chain, so later rules act purely as
 * tie breakers; the chains close on the id, the name reading or the age. Orderings that measure
 * against a third officer fetch him through g_BushouSortReference, which must be set before the
 * sort starts and stay unchanged until it ends. The kinship ordering has its tiers worked out by a
 * helper that returns a verdict, so that service, merit and age can follow.
 */
#include "text/column_orderings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"

// A comparator receives just two records, so the third officer has to reach it through this
// global. SetBushouSortState writes it too, so preparing a column sort replaces a reference set
// earlier.
int g_BushouSortReference = -1;

void ResetBushouSortReference() { g_BushouSortReference = -1; }

namespace {

// The verdict of one rule: 1 a goes first, -1 b goes first, 0 the next rule decides.
int First(bool a, bool b) { return a == b ? 0 : (a ? 1 : -1); }
// Compares instead of subtracting, so distant values cannot overflow. Larger(7, 5) gives 1 and
// Larger(5, 7) gives -1.
int Larger(int a, int b) { return a == b ? 0 : (a > b ? 1 : -1); }
// Swapping the arguments lets the smaller value win: Smaller(3, 8) becomes Larger(8, 3), which is
// 1, so a goes first.
int Smaller(int a, int b) { return Larger(b, a); }
int Older(const CBushou* a, const CBushou* b) { return Larger(GetBushouAge(a), GetBushouAge(b)); }

// Can be negative for a record without a valid id; the worth rule and the spouse search test for
// that before they rely on it.
int Id(const CBushou* officer) { return ReadOwnBushouId(officer); }
int Post(const CBushou* officer) { return ReadBushouPost(officer); }
// May be null when no reference is set. Closeness, SharesFather and SharesMother answer 0 or false
// for null, which makes their rules ties.
const CBushou* Reference() { return FindBushou(g_BushouSortReference); }

// The same clamp as officer column 121, so the ranking agrees with the year shown there. A stored
// 500 counts as 300 and ties with a real 300.
int Standing(const CBushou* officer) { return std::clamp<int>(officer->serviceStartYear, -400, 300); }
// Years beyond 350 count as 350, as in column 18, so two such officers tie and the next rule
// decides.
int BirthYear(const CBushou* officer) { return std::min<int>(officer->birthYear, 350); }
// Looks at abilities 0 to 2 and leaves ability 3 out. Base values 70, 95 and 60 give 95 here and
// 225 in BaseSum.
int BestBase(const CBushou* officer) {
    return std::max({officer->GetBaseAbility(0), officer->GetBaseAbility(1), officer->GetBaseAbility(2)});
}
int BaseSum(const CBushou* officer) {
    return officer->GetBaseAbility(0) + officer->GetBaseAbility(1) + officer->GetBaseAbility(2);
}
// Passes the same flag as columns 30 to 33, so a ranking by ability matches the numbers those
// columns display.
int Effective(const CBushou* officer, int ability) { return GetBushouEffectiveAbility(officer, ability, true); }
// The closeness of `from` toward `to` (-100..100), 0 when either is missing.
int Closeness(const CBushou* from, const CBushou* to) {
    // The value is directed: Closeness(r, a) is what the reference feels toward a, Closeness(a, r)
    // the reverse. The orderings below use both, so the argument order must not be changed
    // casually.
    return from == nullptr || to == nullptr ? 0 : from->GetIntimacy(Id(to));
}
bool IsTwoValuedZero(const CBushou* officer) { return officer->sex == 0; }
bool SharesFather(const CBushou* officer, const CBushou* r) {
    // The test for >= 0 keeps two officers without a recorded father from matching on equal "none"
    // ids.
    return r != nullptr && ReadBushouId(r->fatherId) >= 0 && ReadBushouId(r->fatherId) == ReadBushouId(officer->fatherId);
}
bool SharesMother(const CBushou* officer, const CBushou* r) {
    return r != nullptr && ReadBushouId(r->motherId) >= 0 && ReadBushouId(r->motherId) == ReadBushouId(officer->motherId);
}
// The spouse slot of R that names the officer, 3 when none.
int SpouseSlot(const CBushou* officer, const CBushou* r) {
    // The slot number is itself the rank, with 3 behind each real slot. R must not be null. The
    // test on the officer's own id keeps a record without a valid id from matching an empty slot.
    for (int n = 0; n < 3; ++n)
        if (ReadBushouId(r->spouseId[static_cast<std::size_t>(n)]) == Id(officer) && Id(officer) >= 0) return n;
    return 3;
}

}  // namespace

bool CompareBushouByPayPriority(const CBushou* a, const CBushou* b) {
    if (int d = First(IsBushouLoyaltyExempt(a), IsBushouLoyaltyExempt(b))) return d > 0;
    if (int d = Larger(a->gauge, b->gauge)) return d > 0;
    // Because of <=, an officer compared with himself answers true. This is no strict ordering, so
    // it suits the stable list sort but not std::sort, which requires one.
    return Id(a) <= Id(b);
}

bool CompareBushouByRankScore(const CBushou* a, const CBushou* b) {
    // The score that column 146 shows. A negative score, displayed there as none, sorts behind the
    // others.
    if (int d = Larger(GetBushouRankScore(a), GetBushouRankScore(b))) return d > 0;
    // An earlier ability outweighs later ones: with 90, 70, 60 against 90, 80, 10 the first pair
    // ties and 80 beats 70, so the third ability is not looked at.
    for (int ability = 0; ability < 3; ++ability)
        if (int d = Larger(Effective(a, ability), Effective(b, ability))) return d > 0;
    return std::strcmp(a->GetFullReading(), b->GetFullReading()) < 0;
}

bool CompareBushouByWorth(const CBushou* a, const CBushou* b) {
    // A record without a valid id gets -1 and is not handed to the score function.
    const auto worth = [](const CBushou* o) { return Id(o) < 0 ? -1 : GetBushouWorthScore(Id(o)); };
    if (int d = Larger(worth(a), worth(b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouByStanding(const CBushou* a, const CBushou* b) {
    if (int d = Larger(GetBushouTroopCapacity(a), GetBushouTroopCapacity(b))) return d > 0;
    for (int ability = 0; ability < 3; ++ability)
        if (int d = Larger(Effective(a, ability), Effective(b, ability))) return d > 0;
    return std::strcmp(a->GetFullReading(), b->GetFullReading()) <= 0;
}

bool CompareBushouByAbilitySum(const CBushou* a, const CBushou* b) {
    const int sumA = Effective(a, 0) + Effective(a, 1) + Effective(a, 2);
    const int sumB = Effective(b, 0) + Effective(b, 1) + Effective(b, 2);
    if (int d = Larger(sumA, sumB)) return d > 0;
    // Totals alone count: 90, 50, 40 and 60, 60, 60 tie at 180. The larger id then goes first, as
    // in CompareBushouByRelativesOfReference and unlike the chains that prefer the smaller one.
    return Id(a) > Id(b);
}

bool CompareBushouByBondWithReference(const CBushou* a, const CBushou* b) {
    const int bondA = GetBushouKizunaIdById(static_cast<std::uint32_t>(Id(a)), static_cast<std::uint32_t>(g_BushouSortReference));
    const int bondB = GetBushouKizunaIdById(static_cast<std::uint32_t>(Id(b)), static_cast<std::uint32_t>(g_BushouSortReference));
    // Ends the comparison whenever the bond ids differ. Bonds 5 and -1 put the bonded officer
    // first; bonds 5 and 9 answer false in both directions, and no later rule is asked.
    if (bondA != bondB) return bondA >= 0 && bondB < 0;
    if (int d = Larger(GetKizunaLevel(bondA), GetKizunaLevel(bondB))) return d > 0;
    if (int d = Larger(GetBushouMaxAbility(a), GetBushouMaxAbility(b))) return d > 0;
    if (int d = Larger(GetBushouAbilitySum(a), GetBushouAbilitySum(b))) return d > 0;
    const CBushou* r = Reference();
    if (int d = Larger(Closeness(r, a), Closeness(r, b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouForSuccession(const CBushou* a, const CBushou* b) {
    const int r = g_BushouSortReference;
    // Testing a before b makes the reference compared with himself answer false, which a strict
    // ordering needs.
    if (r >= 0 && Id(a) == r) return false;
    if (r >= 0 && Id(b) == r) return true;
    if (int d = First(Post(a) == kPostRuler, Post(b) == kPostRuler)) return d > 0;
    const int playerForce = GetPlayerForceId();
    // Skipped without a player force, since a negative force id could otherwise match officers who
    // belong to no force.
    if (playerForce >= 0)
        if (int d = First(GetBushouForceId(a) != playerForce, GetBushouForceId(b) != playerForce)) return d > 0;
    if (int d = First(Post(a) == kPostFree, Post(b) == kPostFree)) return d > 0;
    if (int d = First(IsBushouProminent(a), IsBushouProminent(b))) return d > 0;
    if (const CBushou* player = GetPlayerBushou())
        if (int d = First(!player->KnowsBushou(Id(a)), !player->KnowsBushou(Id(b)))) return d > 0;
    // One outstanding ability beats a good total: base values 95, 40, 40 go before 90, 90, 90.
    if (int d = Larger(BestBase(a), BestBase(b))) return d > 0;
    if (int d = Larger(BaseSum(a), BaseSum(b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouByIntimacyWithReference(const CBushou* a, const CBushou* b) {
    if (int d = Larger(GetBushouMaxAbility(a), GetBushouMaxAbility(b))) return d > 0;
    const CBushou* r = Reference();
    const int city = r == nullptr ? -1 : r->GetPresentCityId();
    // Different cities settle the pair here, so closeness matters only within one city. With the
    // reference in city 5, an officer in 5 goes before one in 3.
    if (a->GetPresentCityId() != b->GetPresentCityId()) return b->GetPresentCityId() != city;
    if (int d = Larger(Closeness(a, r), Closeness(b, r))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouBySeniority(const CBushou* a, const CBushou* b) {
    if (int d = Older(a, b)) return d > 0;
    if (int d = First(Post(a) == kPostRuler, Post(b) == kPostRuler)) return d > 0;
    if (int d = Larger(a->intimacyTotal, b->intimacyTotal)) return d > 0;
    return Id(a) < Id(b);
}

namespace {

// The officers that inherit before everybody else from one ruler.
struct FixedHeir {
    int reference;
    int heir;
};
// Pairs of reference id and heir id: for reference 18, officer 17 goes before even a child. The
// search takes the first matching row, so a second row for the same reference would have no
// effect.
constexpr FixedHeir kFixedHeirs[] = {{18, 17}, {359, 356}, {409, 400}, {610, 604}, {611, 605}};

int FixedHeirOf(int reference) {
    for (const FixedHeir& pair : kFixedHeirs)
        if (pair.reference == reference) return pair.heir;
    return -1;
}

// The kinship tiers in turn; 0 when none separates the two.
int KinshipVerdict(const CBushou* a, const CBushou* b, const CBushou* r) {
    const int heir = FixedHeirOf(g_BushouSortReference);
    if (heir >= 0)
        if (int d = First(Id(a) == heir, Id(b) == heir)) return d;

    // Each tier starts with First, which settles a pair where just one officer belongs. Past that
    // line both belong or neither does, so testing a alone is enough to enter the inner rules.
    if (int d = First(IsChildOf(a, r), IsChildOf(b, r))) return d;
    if (IsChildOf(a, r)) {
        if (int d = First(IsTwoValuedZero(a), IsTwoValuedZero(b))) return d;
        // Returns even a 0. Two children alike in sex and age therefore skip the lower tiers and
        // are separated by service and merit in CompareBushouByKinship.
        return Older(a, b);
    }
    // The arguments run the other way from IsChildOf: this asks whether the reference is the
    // officer's grandparent, so it finds grandchildren.
    if (int d = First(IsGrandparentOf(r, a), IsGrandparentOf(r, b))) return d;
    if (IsGrandparentOf(r, a)) {
        if (int d = First(IsTwoValuedZero(a), IsTwoValuedZero(b))) return d;
        if (int d = First(IsChildOfEldestSon(a, r), IsChildOfEldestSon(b, r))) return d;
        if (int d = First(IsGrandchildNotByEldestSon(a, r), IsGrandchildNotByEldestSon(b, r))) return d;
        if (int d = First(IsChildOfEldestDaughter(a, r), IsChildOfEldestDaughter(b, r))) return d;
        if (int d = First(IsGrandchildNotByEldestDaughter(a, r), IsGrandchildNotByEldestDaughter(b, r))) return d;
        return Older(a, b);
    }
    if (int d = First(IsSibling(a, r), IsSibling(b, r))) return d;
    if (IsSibling(a, r)) {
        if (int d = First(IsTwoValuedZero(a), IsTwoValuedZero(b))) return d;
        if (int d = First(SharesFather(a, r), SharesFather(b, r))) return d;
        return Older(a, b);
    }
    if (int d = First(IsFatherOf(a, r), IsFatherOf(b, r))) return d;
    if (int d = First(IsMotherOf(a, r), IsMotherOf(b, r))) return d;
    if (int d = First(IsSpouseOf(a, r), IsSpouseOf(b, r))) return d;
    // Both are spouses here, so the lower slot wins: slots 0 and 2 give 1 and a goes first.
    if (IsSpouseOf(a, r)) return Smaller(SpouseSlot(a, r), SpouseSlot(b, r));
    if (int d = First(IsSameFamily(a, r), IsSameFamily(b, r))) return d;
    if (IsSameFamily(a, r)) {
        if (int d = First(IsTwoValuedZero(a), IsTwoValuedZero(b))) return d;
        return Older(a, b);
    }
    if (int d = First(IsSameSwornGroup(a, r), IsSameSwornGroup(b, r))) return d;
    if (IsSameSwornGroup(a, r)) {
        // Asks the general seniority rule about a list of just these two. The casts are there
        // because the list holds non-const pointers. If both carry the same id, or neither is
        // named, age decides.
        const int first = GetFirstBushouBySeniority({const_cast<CBushou*>(a), const_cast<CBushou*>(b)});
        if (first == Id(a) && first != Id(b)) return 1;
        if (first == Id(b) && first != Id(a)) return -1;
        return Older(a, b);
    }
    return 0;
}

}  // namespace

bool CompareBushouByKinship(const CBushou* a, const CBushou* b) {
    if (int d = KinshipVerdict(a, b, Reference())) return d > 0;
    // Five years is a threshold and not a scale: 5 and 30 years tie and merit decides, while 4
    // years goes behind 5.
    if (int d = First(GetBushouServiceYears(a) >= 5, GetBushouServiceYears(b) >= 5)) return d > 0;
    if (int d = Larger(a->GetMerit(), b->GetMerit())) return d > 0;
    // Equal ages answer true, so a complete tie does not give false in both directions.
    return Older(a, b) >= 0;
}

bool CompareBushouByFamilyOfReference(const CBushou* a, const CBushou* b) {
    const CBushou* r = Reference();
    // The reference comes first in the call, so this finds his children. KinshipVerdict passes the
    // same arguments reversed to find his own father.
    if (int d = First(IsFatherOf(r, a), IsFatherOf(r, b))) return d > 0;
    if (int d = First(IsMotherOf(r, a), IsMotherOf(r, b))) return d > 0;
    if (r != nullptr)
        if (int d = First(IsSpouseOf(a, r), IsSpouseOf(b, r))) return d > 0;
    if (int d = First(SharesFather(a, r), SharesFather(b, r))) return d > 0;
    if (int d = First(SharesMother(a, r), SharesMother(b, r))) return d > 0;
    if (int d = Older(a, b)) return d > 0;
    if (int d = Larger(Closeness(r, a), Closeness(r, b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouByRelativesOfReference(const CBushou* a, const CBushou* b) {
    const CBushou* r = Reference();
    if (r != nullptr)
        if (int d = First(IsSpouseOf(a, r), IsSpouseOf(b, r))) return d > 0;
    if (int d = First(IsFatherOf(a, r), IsFatherOf(b, r))) return d > 0;
    if (int d = First(IsMotherOf(a, r), IsMotherOf(b, r))) return d > 0;
    if (int d = First(IsSibling(a, r), IsSibling(b, r))) return d > 0;
    if (int d = Older(a, b)) return d > 0;
    return Id(a) > Id(b);
}

bool CompareBushouByPostThenId(const CBushou* a, const CBushou* b) {
    if (int d = Larger(Post(a), Post(b))) return d > 0;
    if (int d = First(!IsPlayerBushouRecord(a), !IsPlayerBushouRecord(b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouForGovernorRanking(const CBushou* a, const CBushou* b) {
    // Merit is compared only within the same side of this rule, so a governor with little merit
    // still goes before another officer with much.
    if (int d = First(Post(a) == kPostTaishu, Post(b) == kPostTaishu)) return d > 0;
    if (int d = Larger(a->GetMerit(), b->GetMerit())) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouByPostAndStanding(const CBushou* a, const CBushou* b) {
    if (int d = Smaller(Post(a), Post(b))) return d > 0;
    if (int d = Smaller(Standing(a), Standing(b))) return d > 0;
    if (int d = Larger(GetBushouKaikyuu(a), GetBushouKaikyuu(b))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouForKeyRetainerA(const CBushou* a, const CBushou* b) {
    if (int d = First(Post(a) == kPostForceJuushin0, Post(b) == kPostForceJuushin0)) return d > 0;
    if (int d = First(Post(a) == kPostForceJuushin1, Post(b) == kPostForceJuushin1)) return d > 0;
    if (int d = Smaller(GetBushouKaikyuu(a), GetBushouKaikyuu(b))) return d > 0;
    if (int d = Larger(Effective(a, 3), Effective(b, 3))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouForKeyRetainerB(const CBushou* a, const CBushou* b) {
    if (int d = First(Post(a) == kPostForceJuushin2, Post(b) == kPostForceJuushin2)) return d > 0;
    if (int d = First(IsBushouRuler(a), IsBushouRuler(b))) return d > 0;
    if (int d = Larger(Effective(a, 0), Effective(b, 0))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouForKeyRetainerC(const CBushou* a, const CBushou* b) {
    // Tried in this order, so a holder of the first post beats a holder of the third. Two officers
    // with none of the three go on to standing.
    for (int post : {kPostForceJuushin0, kPostForceJuushin1, kPostForceJuushin2})
        if (int d = First(Post(a) == post, Post(b) == post)) return d > 0;
    if (int d = Smaller(Standing(a), Standing(b))) return d > 0;
    if (int d = Smaller(GetBushouKaikyuu(a), GetBushouKaikyuu(b))) return d > 0;
    if (int d = Larger(Effective(a, 3), Effective(b, 3))) return d > 0;
    return Id(a) < Id(b);
}

bool CompareBushouByCloseness(const CBushou* a, const CBushou* b) {
    // Measures the officer's closeness toward the player's officer, not the reverse. Without a
    // player's officer the birth year becomes the leading key.
    if (const CBushou* player = GetPlayerBushou())
        if (int d = Larger(Closeness(a, player), Closeness(b, player))) return d > 0;
    if (int d = Smaller(BirthYear(a), BirthYear(b))) return d > 0;
    return Id(a) < Id(b);
}
