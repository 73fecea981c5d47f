/*
 * Works out the chance that an officer can be won over, by recruitment, by persuasion or during a
 * visit, and how many days recruitment takes. The three chance functions first go through refusals
 * that give 0, then through cases that are certain, and otherwise add up integer terms. In all
 * three a failed CanVisitBushou is forgiven when its code is kVisitReasonNotReceived.
 * GetVisitProposalChance hands over to GetTouyouChance when the visitor serves another force.
 * Apart from the caller's reason, nothing is written here.
 */
#include "rules/bushou_recruit.h"

#include <algorithm>

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kVisitRefusalThatStillCounts = kVisitReasonNotReceived;  // 4
constexpr int kSkillPersuasion = 8;
constexpr int kStoryScenario = 54;
constexpr int kStoryOfficer = 635;
constexpr int kServing = 3;
constexpr int kCaptive = 4;

void SetReason(int* reason, int value) {
    if (reason != nullptr) *reason = value;
}

// Codes above 4 become -1, which makes the factor Trait + 1 zero, so loyalty then costs the
// recruiter nothing in the sums below.
int Trait(const CBushou& o) { return o.profileCodeA <= 4 ? o.profileCodeA : -1; }

// The relation level of x toward y (4 when either is missing).
int Rel(const CBushou* x, const CBushou* y) { return GetBushouRelationLevel(x, y); }

int Dist(const CBushou* x, const CBushou* y) {
    // A missing officer gives 0, so terms measured against an absent ruler drop out.
    return x != nullptr && y != nullptr ? GetBushouCompatibilityDistance(x, y) : 0;
}

const CBushou* RulerOf(const CBushou& o) { return FindBushou(GetBushouRulerId(&o)); }

bool HasForce(const CBushou& o) { return GetBushouForceId(&o) >= 0; }

int Ability2(const CBushou& o) { return GetBushouEffectiveAbility(&o, 2, true); }

bool IsStoryOfficer(int id) { return GetGameData().state.scenarioNo == kStoryScenario && id == kStoryOfficer; }

}  // namespace

int GetTouyouLoyaltyLimit(int officerId) {
    const CBushou* o = FindBushou(officerId);
    // Trait 3 gives 97; a code above 4 gives 101.
    return o == nullptr ? 0 : 100 - Trait(*o);
}

// The first refusal that applies sets the reason, so reordering the checks changes what the caller
// is told even where the chance stays 0.
int GetTouyouChance(int* reason, int recruiter, int target) {
    SetReason(reason, -1);
    const CBushou* a = FindBushou(recruiter);
    const CBushou* b = FindBushou(target);
    if (b == nullptr || a == nullptr) {
        SetReason(reason, kTouyouBadTarget);
        return 0;
    }
    int v = -1;
    const bool visits = CanVisitBushou(&v, recruiter, target);
    const CBushou* ra = RulerOf(*a);
    const CBushou* rb = RulerOf(*b);
    const CBushou* player = GetPlayerBushou();
    const int raId = ReadOwnBushouId(ra);
    auto refuse = [reason](int code) {
        SetReason(reason, code);
        return 0;
    };
    if (IsBushouNotRecruitable(*b)) return refuse(kTouyouBadTarget);
    // A recruiter without a ruler gets the neutral level 4 from Rel and a negative raId, so
    // neither half can refuse him.
    if (Rel(b, ra) <= 1 || (raId >= 0 && b->partnerId == raId)) return refuse(kTouyouEstranged);
    if (HasForce(*b) && b->GetGauge() >= GetTouyouLoyaltyLimit(target)) return refuse(kTouyouTooLoyal);
    if (rb != nullptr && Rel(b, rb) > 6) return refuse(kTouyouTooLoyal);
    // The visit was tested at the top but is judged only here, so that estrangement and loyalty
    // are reported ahead of it.
    if (!visits && v != kVisitRefusalThatStillCounts) return refuse(kTouyouNoVisit);
    if (rb != nullptr && rb == player && IsPlayerTimerActiveD(b)) return refuse(kTouyouTooLoyal);
    if (player != nullptr && GetPlayerForceId() >= 0 && b != player && GetBushouForceId(b) == GetPlayerForceId() &&
        Rel(b, player) > 6)
        return refuse(kTouyouTooLoyal);
    if (IsBushouLeaveBlocked(*b)) return refuse(kTouyouLeaveBlocked);
    if (b == player && GetPlayerForceState(GetBushouForceId(a)) != 0) return refuse(kTouyouPlayerBarred);
    // Certain success leaves the reason at -1, not kTouyouComputed. Level 7 toward the recruiter's
    // ruler is enough only for a target in a force; one without needs 8.
    if (Rel(b, ra) >= 8 || (HasForce(*b) && Rel(b, ra) > 6) || Rel(b, a) >= 8) return 100;
    SetReason(reason, kTouyouComputed);
    // Ability 80 with skill value 10 gives (80 + 20 - 50) * 80 / 100 = 40.
    const int t1 = std::max(Ability2(*a) + 2 * GetBushouSkillValue(a, kSkillPersuasion) - 50, 0) * 80 / 100;
    const int t2 = std::max(9 * Rel(b, a) - 36, 0);
    // Level 4 is neutral: 6 adds 14, 2 takes 14 off.
    const int t3 = std::max(7 * Rel(b, ra) - 28, -255);
    const int t4 = -(Dist(b, ra) * 120 / 100);
    const int t5 = !HasForce(*b) && b->GetState() == kCaptive ? 15 : 0;
    // Gains when the target is closer to the recruiter's ruler than to his own: distances 30 and
    // 70 give 40 * 10 / 100 = 4. The gain stops at 5, the loss has no limit here.
    const int t6 = rb != nullptr ? std::min(Dist(b, rb) - Dist(b, ra), 50) * 10 / 100 : 0;
    const int t7 = std::max(3 * Rel(b, a) - 12, 0);
    const int t8 = -((Trait(*b) + 1) * b->GetGauge() * 50 / 1000);
    const bool byPlayer = a == player;
    const int i = byPlayer && IsPlayerTimerActiveD(b) ? 5 : 0;
    const int j = byPlayer && IsPlayerTimerActiveC(b) ? 5 : 0;
    // A target in a force starts at -20 and resists with his loyalty; one without starts at 60 and
    // is weighed by compatibility and captivity instead. With t1 = 40, t3 = 14, t6 = 4, t7 = 6 and
    // t8 = -12, the first sum is 32.
    const int chance = HasForce(*b) ? t8 + i + j + t7 + t6 + t3 + t1 - 20 : t5 + i + j + t4 + t3 + t2 + t1 + 60;
    return std::clamp(chance, 0, 100);
}

int GetTouyouDays(bool accepted, int chance) {
    if (!accepted) return 10;
    // Chance 60 takes 4 days off the 10 before the draw; below 30 nothing comes off. At 100 only 2
    // are left, which the floor raises to 3.
    return std::max(3, 10 - std::max((chance - 20) / 10, 0) - SeededRandom(4, 1, chance, 0, 0, 0, 0));
}

int GetBushouPersuasionChance(int* reason, int a, int b) {
    SetReason(reason, -1);
    const CBushou* pa = FindBushou(a);
    const CBushou* pb = FindBushou(b);
    if (pa == nullptr || pb == nullptr) {
        SetReason(reason, kTouyouNoVisit);
        return 0;
    }
    const CBushou* r = RulerOf(*pb);
    int code = -1;
    const bool ok = CanVisitBushou(&code, a, b);
    // A flat limit of 100, unlike recruitment, where the target's trait shifts it.
    if (pb->GetGauge() >= 100) {
        SetReason(reason, kTouyouTooLoyal);
        return 0;
    }
    if (r != nullptr && (Rel(pb, r) >= 7 || GetBushouKizunaId(pb, r) >= 0)) {
        SetReason(reason, kTouyouTooLoyal);
        return 0;
    }
    if (!ok && code != kVisitRefusalThatStillCounts) {
        SetReason(reason, kTouyouNoVisit);
        return 0;
    }
    // Abilities 90 against 60 add 6, trait 3 takes 10 off, and a distance of 40 between persuader
    // and ruler adds 8, making 4. A greater distance helps the persuader.
    SetReason(reason, kTouyouComputed);
    // Without a ruler to measure against the compatibility term counts nothing.
    int v = (Ability2(*pa) - Ability2(*pb)) / 5 - (Trait(*pb) - 2) * 10 + (r != nullptr ? Dist(pa, r) / 5 : 0);
    // Only the player's own attempts count the timers, and running ones add up.
    if (a == GetPlayerBushouId()) {
        if (IsPlayerTimerActiveA(pb)) v += 50;
        if (IsPlayerTimerActiveB(pb)) v += (GetBushouFavourWeight(*pb) + 1) * 30;
        if (IsPlayerTimerActiveC(pb)) v += 50;
        if (IsPlayerTimerActiveD(pb)) v += 70;
    }
    // Placed after the refusals, so those still give 0 for this officer too.
    if (IsStoryOfficer(b)) return 100;
    // There is no upper bound: with timers A, C and D running the result can pass 100.
    return std::max(0, v);
}

int GetVisitProposalChance(int visitor, int visited) {
    const CBushou* x = FindBushou(visitor);
    const CBushou* y = FindBushou(visited);
    if (x == nullptr || y == nullptr || !HasForce(*y) || IsStoryOfficer(visited) || IsBushouNotRecruitable(*y) ||
        Rel(y, x) <= 1)
        return 0;
    const CBushou* ry = RulerOf(*y);
    int code = -1;
    // The visited officer takes the visiting role in this check, the reverse of the argument
    // order.
    if (y->GetGauge() >= GetTouyouLoyaltyLimit(visited) || (ry != nullptr && Rel(y, ry) >= 7) ||
        IsBushouLeaveBlocked(*y) || (!CanVisitBushou(&code, visited, visitor) && code != kVisitRefusalThatStillCounts))
        return 0;
    if (Rel(y, x) >= 8) return 100;
    // Recruitment brings its own refusals along, so this can still give 0; its reason is dropped.
    if (x->GetState() == kServing && GetBushouForceId(x) != GetBushouForceId(y)) {
        int reason = -1;
        return GetTouyouChance(&reason, visitor, visited);
    }
    // Reached when the visitor serves the same force or is not serving. Skill value 50, a distance
    // gain of 50, level 7 and l = 1 give 10 + 5 + 9 - 1 - 20 = 3.
    const int s = GetBushouSkillValue(x, kSkillPersuasion) * 2 / 10;
    const int c = std::clamp(Dist(y, ry) - Dist(y, x), -50, 50) * 10 / 100;
    const int r = std::max(0, 3 * Rel(y, x) - 12);
    const int l = y->GetGauge() * (Trait(*y) + 1) * 50 / 1000;
    return std::clamp(s + c + r - l - 20, 0, 100);
}
