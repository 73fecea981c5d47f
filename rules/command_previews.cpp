/*
 * Estimates the outcome of a command before it is issued. The reward previews scale the letter
 * kind's rate by the work asked for, often as a percentage of what the standard worker would
 * achieve, and pass the result through one common tail. The forecasts set a repeatable draw
 * against a computed chance and let the commander's insight decide whether the answer is turned
 * round. The list functions supply one entry per force, or the records that pass a filter.
 */
#include "rules/command_previews.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_demands.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/recruit_targets.h"
#include "rules/town_meetings.h"
#include "rules/ninmu_reward_rates.h"

namespace {

// Both forecasts use this period, so asking again within it shows the same draws.
constexpr int kForecastPeriod = 30;

// The option is the offered value itself, not its index: 120 gives 20 for work, while 40 gives 0
// for work but 10 for support. A value not in the table gives 0, like the lowest one.
int OptionBonus(int option, bool support) {
    static constexpr int kWork[] = {40, 80, 120, 160, 200};
    static constexpr int kSupport[] = {20, 40, 60, 80, 100};
    const int* values = support ? kSupport : kWork;
    for (int i = 0; i < 5; ++i)
        if (values[i] == option) return i * 10;
    return 0;
}

// The common tail: 11 % of the base, raised by the bonus.
int Tail(long long g, int bonus) {
    // Both divisions truncate, so a base below 10 yields 0. A base of 2500 with bonus 20 gives
    // 275, then 275 + 55 = 330. The clamp comes before the cast, so a large 64-bit result cannot
    // wrap.
    const long long r = g * 11 / 100;
    return static_cast<int>(std::clamp<long long>(r + r * bonus / 100, 0, 0x7FFFFFFF));
}

// The rates are widened to 64 bits so that the products built on them do not overflow int.
long long R1(int kind) { return GetNinmujouKindReward(kind, 0); }
long long R2(int kind) { return GetNinmujouKindReward(kind, 1); }

const CBushou* Worker() { return FindBushou(kStandardWorker); }

}  // namespace

int PreviewNaiseiReward(int orderKind, int amount, int cityId, int option) {
    if (orderKind < 0 || orderKind > 2 || FindCity(cityId) == nullptr) return 0;
    SNaiseiCandidate c;
    c.actor = kStandardWorker;
    c.workKind = orderKind;
    // The plan and house follow the work kind: kind 2 takes plan 10 and house 14.
    c.ability = 3;
    c.plan = orderKind * 5;
    c.house = orderKind * 7;
    c.planChosen = true;
    c.city = cityId;
    c.capped = true;
    c.scope = 0;
    // The floor of 1 keeps the division below valid when the worker would gain nothing.
    const long long f = std::max(ComputeNaiseiCandidateGain(c), 1);
    // The percentage is truncated before the rate is applied: amount 50 against a gain of 40 is
    // 125, and with a rate of 100 the base becomes 2500.
    return Tail(static_cast<long long>(amount) * 100 / f * R1(orderKind) * 2000 / 10000, OptionBonus(option, false));
}

int PreviewKunrenReward(int letterKind, int amount, int cityId, int option, int troopKind) {
    if (FindCity(cityId) == nullptr) return 0;
    SHeishaCandidate c;
    c.actor = kStandardWorker;
    c.troopKind = troopKind;
    c.plan = 19;
    c.planChosen = true;
    c.house = 22;
    c.city = cityId;
    c.capped = true;
    const long long f = std::max(ComputeHeishaGain(c), 1);
    return Tail(static_cast<long long>(amount) * 100 / f * R1(letterKind) * 2000 / 10000, OptionBonus(option, false));
}

int PreviewMinshinReward(int letterKind, int amount, int cityId, int option) {
    const CCity* city = FindCity(cityId);
    const CBushou* worker = Worker();
    if (city == nullptr || worker == nullptr) return 0;
    const int a = GetBushouEffectiveAbility1(worker, true);
    // Ability 90 gives 4 + 2 = 6 before the plan bonus; the second term counts only points above
    // 70.
    const int f = a * 5 / 100 + std::max(a - 70, 0) * 10 / 100 + GetBehaviorPlanBonus(0, 15, true, kStandardWorker);
    const int room = GetCityMinshinLimit(city) - GetCityMinshin(city);
    const int least = std::min(f, room);
    // The gain is capped by the room left in the city, and a full city still counts as 1, so the
    // divisor is never 0.
    const long long h = least < 2 ? 1 : least;
    return Tail(static_cast<long long>(amount) * 100 / h * R1(letterKind) * 2000 / 10000, OptionBonus(option, true));
}

int PreviewChousaReward(int letterKind) { return Tail(R1(letterKind) * 120000 / 10000, 0); }

int PreviewAbilityReward(int letterKind, int officerId) {
    const CBushou* o = FindBushou(officerId);
    if (o == nullptr) return 0;
    int sum = 0;
    int most = 0;
    for (int n = 0; n < 4; ++n) {
        const int v = GetBushouEffectiveAbility(o, n, true);
        sum += v;
        most = std::max(most, v);
    }
    // A specialist is not pulled down by his average: 90, 60, 50 and 40 average 60, but 90 * 90 /
    // 100 gives 81. Four abilities of 70 keep their average, 70 against 49.
    const long long v = std::max(sum / 4, most * most / 100);
    return Tail(R2(letterKind) * v * 2000 / 10000, 0);
}

int PreviewKaijuuReward(int letterKind, int townId, int points) {
    if (townId < 0 || townId >= CTown::kCount) return 0;
    const long long d = std::max(GetKaijuuGain(kStandardWorker, townId), 1);
    return Tail(static_cast<long long>(points) * 100 / d * R2(letterKind) * 2000 / 10000, 0);
}

int PreviewShinzenReward(int letterKind, int envoy) {
    const CBushou* worker = Worker();
    if (worker == nullptr) return 0;
    const int e = (GetBushouEffectiveAbility(worker, 2, true) - 40) / 5 + 10;
    const CBushou* by = FindBushou(envoy);
    // An unknown envoy counts as 10, the same as one of ability 40. Ability 90 gives 20, which
    // against a worker of ability 70 (16) is 125 percent.
    const int f = by == nullptr ? 10 : (GetBushouEffectiveAbility(by, 2, true) - 40) / 5 + 10;
    if (e == 0) return 0;
    return Tail(static_cast<long long>(f) * 100 / e * R2(letterKind) * 2000 / 10000, 0);
}

int PreviewGaikouReward(const SGaikouProposal& proposal, int kind, int target) {
    (void)target;
    // Kinds 30-35 map to target points 0-5. Other kinds get 0 and leave at the next line, which
    // also protects the division by t.
    const long long t = kind >= 30 && kind <= 35 ? GetGaikouTargetPoints(kind - 30) : 0;
    if (t <= 0) return 0;
    int reason = -1;
    const long long v = ComputeGaikouTerms(&reason, kind, proposal.proposer, proposal.target, proposal.friendship,
                                           proposal.envoy, proposal.extra1, proposal.extra2);
    // Terms that reach the target earn the least factor, 50, and a shortfall raises it: t 200 and
    // v 50 give 50 + 37 = 87.
    const long long factor = 50 + std::max(t - v, 0LL) * 50 / t;
    return Tail(factor * R2(kind) * 2000 / 10000, 0);
}

void ForecastTouyouResults(int commander, int target, const std::vector<int>& candidates, std::vector<bool>* results,
                           std::vector<int>* draws) {
    if (results != nullptr) results->clear();
    if (draws != nullptr) draws->clear();
    const int insight = GetBushouAbilityFloor60(commander);
    for (const int x : candidates) {
        // The commander is not part of the key, so another commander changes the insight but not
        // the draw.
        const int d = SeededRandom(100, kForecastPeriod, 23, target, x, 0, 0);
        if (draws != nullptr) draws->push_back(d);
        int reason = -1;
        const int c = GetBushouPersuasionChance(&reason, x, target);
        // A draw above the insight reverses the answer: with insight 70, draw 85 and chance 90 the
        // forecast is no, though the chance beats the draw. A chance of 0 is exempt and always
        // reads no.
        const bool outcome = d > insight && c != 0 ? c <= d : c > d;
        if (results != nullptr) results->push_back(outcome);
    }
}

void ForecastKankokuResults(int commander, int targetForce, const std::vector<int>& candidates,
                            std::vector<bool>* results, std::vector<int>* draws) {
    if (results != nullptr) results->clear();
    if (draws != nullptr) draws->clear();
    const int insight = GetBushouAbilityFloor60(commander);
    for (const int x : candidates) {
        const int d = SeededRandom(100, kForecastPeriod, 35, targetForce, x, 0, 0);
        if (draws != nullptr) draws->push_back(d);
        int reason = -1;
        const int p = GetKankokuDebateChance(&reason, x, targetForce);
        // Here a draw equal to the insight already reverses the answer, unlike in the recruiting
        // forecast.
        const bool outcome = d >= insight && p != 0 ? p <= d : p > d;
        if (results != nullptr) results->push_back(outcome);
    }
}

void ListTouyouTargetsInForces(std::vector<CBushou*>& list, int officerId, bool includeBusy) {
    ListTouyouTargets(list, officerId, includeBusy);
    const auto outsideForces = [](const CBushou* o) {
        // The force is reached through the corps, so an officer without a corps is dropped as
        // well.
        const CGundan* corps = FindGundan(ReadGundanId(o->gundanId));
        return corps == nullptr || ReadForceId(corps->forceId) < 0;
    };
    list.erase(std::remove_if(list.begin(), list.end(), outsideForces), list.end());
}

void ListForceTreasures(std::vector<CItem*>* list, int officerId) {
    if (list == nullptr) return;
    list->clear();
    const CBushou* officer = FindBushou(officerId);
    const int force = officer != nullptr ? GetBushouForceId(officer) : -1;
    // Stopping here keeps an officer without a force from being matched with owners who have none
    // either.
    if (force < 0) return;
    for (CItem& item : GetGameData().items) {
        if (!item.IsValid() || item.itemKind == 2) continue;
        const CBushou* owner = FindBushou(item.GetOwnerId());
        // The pointers lead into the game's own item records, so the caller must not delete them.
        if (owner != nullptr && GetBushouForceId(owner) == force) list->push_back(&item);
    }
}

void ListYoukyuuAmounts(std::vector<int>* out, const std::vector<int>& forces, int officerId, int type) {
    if (out == nullptr) return;
    out->clear();
    const CBushou* officer = FindBushou(officerId);
    const int own = officer != nullptr ? GetBushouForceId(officer) : -1;
    for (const int f : forces) {
        int want = 0;
        switch (type) {
            case 0: out->push_back(GetYoukyuuKinAmount(own, f)); break;
            case 1: out->push_back(GetYoukyuuHyourouAmount(own, f)); break;
            // Only the returned officer is listed; the value written to want is dropped.
            case 2: out->push_back(ChooseYoukyuuBushou(&want, own, f)); break;
            // An unknown type still adds an entry, so the output stays in step with the forces.
            default: out->push_back(0); break;
        }
    }
}
