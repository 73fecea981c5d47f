// Diplomacy missions: lobbying, the gain of a period, the days estimate, progress and the place.
#include "rules/diplomacy_missions.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kMaxLobbied = 6;
constexpr int kDaysPerOfficer = 5;
constexpr int kDaysPerPeriod = 20;
constexpr int kScenarioTripleGain = 51;

// Callers subtract 30 from a kind that passes here to get the index for the target points.
bool IsGaikouKind(int kind) { return kind >= 30 && kind <= 35; }

void Say(int* reason, int code) {
    if (reason != nullptr) *reason = code;
}

// Folds three cases into null: no officer, a letter id out of range, and a record whose kind 0xFF
// marks it as unused. Callers therefore need a single test before reading the letter.
const CNinmujou* Letter(const CBushou* officer) {
    if (officer == nullptr || officer->ninmujouId < 0 || officer->ninmujouId >= CNinmujou::kCount) return nullptr;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(officer->ninmujouId)];
    return n.letterKind != 0xFF ? &n : nullptr;
}

int ForceRulerOf(int forceId) {
    const CForce* f = FindForce(forceId);
    return f != nullptr ? f->GetRulerId() : -1;
}

}  // namespace

// The tests run in a fixed order and the first that fails sets the reason, so moving one changes
// what the caller is told. A reason is also written on success, so the return value decides, not
// the reason. It stays -1 when either id finds no officer.
bool CanLobbyBushou(int* reason, int envoy, int officerId) {
    Say(reason, -1);
    CBushou* a = FindBushou(envoy);
    CBushou* b = FindBushou(officerId);
    if (a == nullptr || b == nullptr) return false;
    if (IsFoeLinked(a, b)) return Say(reason, 0), false;
    const CBushou* ownRuler = FindBushou(ForceRulerOf(GetBushouForceId(a)));
    // The envoy also answers for his ruler: a foe of the ruler is closed to him even without a
    // quarrel of his own.
    if (ownRuler != nullptr && IsFoeLinked(ownRuler, b)) return Say(reason, 1), false;
    int taken = 0;
    // One pass both looks for the officer among the supporters and counts the used slots. The test
    // for full slots waits until after the loop, so an officer already won over is reported as 6
    // even when no slot is free.
    for (int s = 0; s < kSupporterSlots; ++s) {
        const int id = GetBushouSupporterId(*a, s);
        if (id == officerId) return Say(reason, 6), false;
        taken += id >= 0 ? 1 : 0;
    }
    if (taken == kSupporterSlots) return Say(reason, 5), false;
    const int post = ReadBushouPost(b);
    if (post == 0) return Say(reason, 7), false;
    const CNinmujou* letter = Letter(a);
    // An envoy who carries a letter is tied to the force it names; without a letter this test does
    // not apply.
    if (letter != nullptr && letter->targetWord[0] != GetBushouForceId(b)) return Say(reason, 8), false;
    if (post == 13) return Say(reason, 9), false;
    int visit = -1;
    // A refused visit normally ends the matter, but the one reason kVisitReasonNotReceived is let
    // through.
    if (!CanVisitBushou(&visit, envoy, officerId) && visit != kVisitReasonNotReceived) return Say(reason, 10), false;
    const bool playerEnvoy = envoy == GetPlayerBushouId();
    if (officerId == GetPlayerBushouId() && IsBushouLobbyClosedToPlayer(*a)) return Say(reason, 11), false;
    // A bond settles the question before closeness is weighed, so low intimacy cannot refuse a
    // bonded officer.
    if (GetBushouKizunaId(a, b) >= 0) return Say(reason, 2), true;
    // Head start towards the 50 needed. An envoy other than the player has 10 and needs an
    // intimacy of 40. The player needs the full 50 without timers, 20 with B alone, 10 with A
    // alone, and none with A and B together or with C or D.
    int v = 10;
    if (playerEnvoy) {
        const bool ta = IsPlayerTimerActiveA(b);
        const bool tb = IsPlayerTimerActiveB(b);
        v = ta && tb ? 70 : ta ? 40 : tb ? 30 : 0;
        if (IsPlayerTimerActiveD(b)) v += 100;
        if (IsPlayerTimerActiveC(b)) v += 100;
    }
    if (v + b->GetIntimacy(envoy) < 50) return Say(reason, 4), false;
    return Say(reason, 3), true;
}

// Officers are picked by where they are, not by whom they serve; CanLobbyBushou judges the rest.
// The outer loop over cities keeps those of one city together.
void ListForceLobbyTargets(std::vector<CBushou*>* list, int envoy, int targetForce) {
    list->clear();
    std::vector<CCity*> cities;
    ListForceCitiesById(targetForce, &cities);
    CGame& game = GetGameData();
    for (const CCity* c : cities) {
        for (CBushou& o : game.bushous) {
            if (o.id >= CBushou::kCount || o.presentCityId != c->id || o.locationKind > 2) continue;
            int reason = -1;
            if (CanLobbyBushou(&reason, envoy, o.id)) list->push_back(&o);
        }
    }
}

// Ability above 30 adds a third of a point each up to 60, then half a point up to 90, then a full
// point. An ability of 80 gives 300 + 10 + 10 = 320, or 620 with the court in mode 0. Mode 1 takes
// 500 off and makes it -180.
int GetGaikouLobbyGain(int envoy, int targetForce, int officerId, int mode) {
    if (envoy < 0 || envoy >= CBushou::kCount || targetForce < 0 || targetForce >= CForce::kCount) return 0;
    const int x = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(envoy), 2);
    const int e = std::min(std::max(x - 30, 0), 30) / 3;
    const int f = std::min(std::max(x - 60, 0), 30) / 2;
    int h = 0;
    if (mode == 0 && officerId == kGaikouCourtBushou) h = 300;
    if (mode == 1) h = -500;
    int m = 1;
    // The factor covers the whole sum, so in this scenario a loss is tripled as well: -180 becomes
    // -540.
    if (GetGameData().state.scenarioNo == kScenarioTripleGain && envoy != GetPlayerBushouId()) m = 3;
    return m * (300 + e + f + h + std::max(x - 90, 0));
}

int GetGaikouStayGain(int envoy, int targetForce, int counterpart, int result) {
    return GetGaikouLobbyGain(envoy, targetForce, counterpart, result);
}

// Simulates the mission: the envoy first lobbies the worthiest officers, at most six, until their
// worth and the terms' points reach the target, then fills the gap with whole periods of work.
// Invalid ids and an envoy without a force give 0 days.
int EstimateGaikouMissionDays(int kind, int envoy, int targetForce, int friendship, int extra1, int extra2) {
    if (envoy < 0 || envoy >= CBushou::kCount || targetForce < 0 || targetForce >= CForce::kCount) return 0;
    const int own = GetBushouForceIdById(static_cast<std::uint32_t>(envoy));
    if (own < 0) return 0;
    int reason = -1;
    const long long v = ComputeGaikouTerms(&reason, kind, own, targetForce, friendship, envoy, extra1, extra2);
    const long long t = IsGaikouKind(kind) ? GetGaikouTargetPoints(kind - 30) : 0;
    // Only mode 0 earns the court's 300, so the step from ability 74 to 75 lifts a period's gain
    // from 317 to 617 before any scenario factor.
    const int mode = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(envoy), 2) > 74 ? 0 : 3;
    // At least 1, because the gain divides the missing points at the end.
    const long long g = std::max(1, GetGaikouLobbyGain(envoy, targetForce, kGaikouCourtBushou, mode));
    std::vector<CBushou*> list;
    ListForceLobbyTargets(&list, envoy, targetForce);
    std::stable_sort(list.begin(), list.end(), [](const CBushou* x, const CBushou* y) {
        const int wx = GetBushouWorthScore(x->id);
        const int wy = GetBushouWorthScore(y->id);
        // Equal worth falls back to the id, which fixes who is among the six.
        return wx != wy ? wx > wy : x->id < y->id;
    });
    const int capital = GetForceCapitalIdById(targetForce);
    std::set<int> roadsCounted;
    long long w = 0;
    long long days = 0;
    int walked = 0;
    for (const CBushou* o : list) {
        if (walked == kMaxLobbied || w + v >= t) break;
        ++walked;
        w += GetBushouWorthScore(o->id);
        // The way from the capital and back is charged once for each city, and a negative length
        // counts as 0. Two officers of one city at length 4 cost 8 + 5 + 5 = 18 days.
        if (roadsCounted.insert(o->cityId).second) days += 2LL * std::max(0, GetRouteLengthBetweenCities(capital, o->cityId));
        days += kDaysPerOfficer;
    }
    // Rounds up to whole periods: 1300 missing points at 620 a period take 3 periods, or 60 days.
    if (w + v < t) days += (t - w - v + g - 1) / g * kDaysPerPeriod;
    return static_cast<int>(days);
}

int GetGaikouEnvoyCost(int kind, int envoy, int targetForce, int friendship, int extra1, int extra2) {
    return EstimateGaikouMissionDays(kind, envoy, targetForce, friendship, extra1, extra2);
}

// Measures the points reached so far against the kind's target, with the source of the points
// depending on the mission's stage. An officer without a diplomacy letter has 0.
int GetBushouGaikouMissionValue(int officerId) {
    CBushou* o = FindBushou(officerId);
    const CNinmujou* letter = Letter(o);
    if (letter == nullptr || !IsGaikouKind(letter->letterKind)) return 0;
    const int kind = letter->letterKind;
    const long long t = GetGaikouTargetPoints(kind - 30);
    // Kinds 30 and 35 gather nothing in stage 0 and so show 0 there; in the last case they also
    // pass 0 in place of the letter's second word.
    const bool valued = kind != 30 && kind != 35;
    long long points = 0;
    switch (GetBushouMissionStage(*o)) {
        case 0:
            if (valued) {
                for (int s = 0; s < kSupporterSlots; ++s) {
                    const int id = GetBushouSupporterId(*o, s);
                    if (id >= 0) points += GetBushouWorthScore(id);
                }
                points += GetBushouMissionGathered(*o);
            }
            break;
        case 1: break;
        case 2: points = t; break;
        default: {
            int reason = -1;
            const int first = valued ? letter->targetWord[1] : 0;
            points = ComputeGaikouTerms(&reason, kind, GetBushouForceId(o), letter->targetWord[0], first, officerId,
                                        letter->targetWord[2], letter->targetWord[3]);
        }
    }
    // Multiplying before dividing keeps the percentage: 1250 of 3000 points give 41. The divisor
    // is at least 1, and the clamp hides negative terms and any surplus.
    return static_cast<int>(std::clamp(points * 100 / std::max(t, 1LL), 0LL, 100LL));
}

// Both output pointers must be valid, as they are written at once. A valid officer id overrides
// the kind and force passed in, and if he has no diplomacy letter both outputs stay -1.
void GetGaikouMissionTargetCity(int* city, int* army, int officerId, int kind, int targetForce) {
    *city = -1;
    *army = -1;
    if (officerId >= 0 && officerId < CBushou::kCount) {
        const CNinmujou* letter = Letter(FindBushou(officerId));
        if (letter == nullptr || !IsGaikouKind(letter->letterKind)) return;
        kind = letter->letterKind;
        targetForce = letter->targetWord[0];
    }
    const CBushou* ruler = FindBushou(ForceRulerOf(targetForce));
    if (ruler == nullptr) return;
    // Kind 30 goes to the ruler's city even when his location kind is 4; the other kinds follow
    // him to his army.
    if (ruler->GetLocationKind() == 4 && kind != 30) {
        *army = GetBushouGunzeiId(ruler);
    } else {
        *city = ruler->GetCityId();
    }
}
