// The computer forces' diplomacy that no campaign asks for: demands sent to the player's force,
// alliances or goodwill toward a neighbour, and reinforcement requests to friendly forces for
// the cities that hostile armies march on. Each fills the candidate of the player's own command
// and runs its driver without a dialog.
#include "command/force_ai_diplomacy.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "command/diplomacy_candidates.h"
#include "command/envoy_commands.h"
#include "command/force_ai.h"
#include "command/force_ai_military_rules.h"
#include "command/force_sort_context.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "rules/ai_development.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_front.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_demands.h"
#include "rules/diplomacy_missions.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/history_course.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

using Officers = std::vector<CBushou*>;

// These values serve both as the mission kind handed to the cost, terms and candidate functions
// and as the number compared with a letter's letterKind.
constexpr int kShinzenKind = 30;
constexpr int kYoukyuuKind = 31;
constexpr int kDoumeiKind = 32;
constexpr int kYouseiKind = 33;
// Passed to both the scope-city listing and the eligible-officer listing; the two calls must use
// the same family so that the officers match the cities gathered for the task.
constexpr int kEnvoyFamily = 3;
constexpr int kYoukyuuRow = 13;
constexpr int kDoumeiRow = 14;
constexpr int kYouseiRow = 13;
// The terms that count as full for each kind. Callers turn terms into a percentage of this value,
// so 1500 of 3000 counts as 50.
constexpr int kYoukyuuFull = 3000;
constexpr int kDoumeiFull = 5000;
constexpr int kYouseiFull = 4000;
constexpr int kDemandOfficer = 2;
// Bounds the favour a proposal may offer, and with it the number of levels FavourToSpend has to
// try.
constexpr int kFavourCap = 10;
constexpr int kAwayLocation = 1;
constexpr int kGaikouOpenKind = 12;
constexpr int kCityLimit = 60;
constexpr int kCityCountCap = 30;
constexpr int kTroopMargin = 5000;
constexpr int kBoldEnough = 3;
constexpr int kThreatenedHomeCost = 10000;
constexpr int kNoPlaceCost = 3600;
// Goes to the CanPropose checks in the envoy's place, because they run before any envoy has been
// picked.
constexpr int kNoEnvoy = 1300;

int Today() { return GetGameData().state.dayCount; }
int Difficulty() { return GetGameData().state.option[0]; }

// An id outside cityThreat, including a negative one, reads as 0, which callers treat as not
// threatened.
int ThreatOf(const CForceAi& ai, int cityId) {
    return cityId >= 0 && static_cast<std::size_t>(cityId) < ai.cityThreat.size()
               ? ai.cityThreat[static_cast<std::size_t>(cityId)]
               : 0;
}

bool IsPlayerAway() {
    const CBushou* p = GetPlayerBushou();
    return p != nullptr && p->GetLocationKind() == kAwayLocation;
}

// Null for an unknown force as well as for one without a ruler, so callers use this single test to
// leave such forces out.
const CBushou* RulerOf(int forceId) {
    const CForce* f = FindForce(forceId);
    return f != nullptr && f->HasRuler() ? FindBushou(f->GetRulerId()) : nullptr;
}

int FavourToward(int forceId, int towardForce) { return GetForceFavourStock(forceId, towardForce); }

// Points into the game data and is not owned by the caller; null when the officer's letter id is
// out of range.
const CNinmujou* LetterOf(const CBushou& o) {
    const int id = o.GetNinmujouId();
    return id >= 0 && id < CNinmujou::kCount ? &GetGameData().ninmujous[static_cast<std::size_t>(id)] : nullptr;
}

// His closeness toward his superior, -100..100; 0 without a superior.
int ClosenessToSuperior(const CBushou& o) {
    const int s = GetBushouSuperiorId(o.id, false);
    return s >= 0 ? std::clamp(o.GetIntimacy(s), -100, 100) : 0;
}

// Where the target force's ruler is met for a letter of the kind: a city or an army.
struct SMeeting {
    int city = -1;
    int army = -1;
};

SMeeting MeetingOf(int kind, int targetForce) {
    SMeeting m;
    GetGaikouMissionTargetCity(&m.city, &m.army, -1, kind, targetForce);
    return m;
}

// The road days from the envoy to the meeting; -1 when there is no meeting or no road.
int RouteTo(const CBushou& envoy, const SMeeting& m) {
    // A valid city wins over an army when both are set, so the army is consulted only as the
    // second choice.
    if (m.city >= 0 && m.city < kCityLimit) return GetBushouRouteLengthToCity(envoy.id, m.city);
    if (m.army >= 0 && m.army < CGunzei::kCount) return GetBushouRouteLengthToGunzei(envoy.id, m.army);
    return -1;
}

// The envoys an actor may send to the target force: the eligible officers of his post's cities
// that no hostile army threatens, without the player's officer while he is away and without the
// officer the target's ruler hates; in officer-id order.
Officers GaikouEnvoys(const CForceAi& ai, int actorId, int targetForce) {
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, actorId, kEnvoyFamily, false);
    // Threatened cities are dropped before officers are gathered, so an officer there cannot
    // become an envoy at all. PlanYousei differs: it keeps such officers and charges them
    // kThreatenedHomeCost.
    std::erase_if(cities, [&ai](const CCity* c) { return ThreatOf(ai, c->id) != 0; });
    Officers envoys;
    ListEligibleBushouInCities(actorId, envoys, cities, kEnvoyFamily, true);
    const CBushou* ruler = RulerOf(targetForce);
    // Stays -1 when the target has no ruler, and the hated >= 0 test below then keeps that from
    // matching anyone.
    const int hated = ruler != nullptr ? ruler->linkedId4 : -1;
    const bool away = IsPlayerAway();
    std::erase_if(envoys, [&](const CBushou* e) { return (away && IsPlayerBushouRecord(e)) || (hated >= 0 && e->id == hated); });
    // CheapestEnvoy keeps the earlier of equals, so this order is what makes the lowest id win a
    // tie.
    SortRecordList(envoys, [](const CBushou* a, const CBushou* b) { return a->id < b->id; });
    return envoys;
}

// The cheapest envoy for the kind: the mission cost, the penalty of his worth and the road to the
// meeting; the earlier of equals. terms(envoy) gives the handler's terms; extra1 and extra2 the
// demand's kind and officer.
template <class Terms>
CBushou* CheapestEnvoy(const Officers& envoys, int kind, int targetForce, int favour, int full, int extra1, int extra2,
                       Terms terms) {
    // The meeting depends on the kind and the target alone, so it is looked up once for all
    // envoys.
    const SMeeting meeting = MeetingOf(kind, targetForce);
    CBushou* best = nullptr;
    long long bestCost = 0;
    for (CBushou* v : envoys) {
        const int route = RouteTo(*v, meeting);
        // An envoy who cannot reach the meeting is ruled out, not merely made expensive; if none
        // can, the result is null and the caller gives up.
        if (route < 0) continue;
        // Worth adds skill, the terms as a percentage of full, and ability. With skill 20, terms
        // 2500 of 5000 and ability 80 it is 20 + 50 + 80 = 150, so the penalty is 150 and adds
        // 150000 to the cost. One point of worth weighs 1000, so between envoys of equal mission
        // cost the road matters only when worth is equal or the routes differ by 1000 or more.
        const long long worth = GetBushouSkillValue(v, 7) + static_cast<long long>(terms(*v)) * 100 / full +
                                GetBushouEffectiveAbility(v, 2, true);
        // The clamp comes before the narrowing to int; -1 and 300 are enough at the ends because
        // the penalty is flat beyond them.
        const int penalty = GetGaikouEnvoyPenalty(static_cast<int>(std::clamp<long long>(worth, -1, 300)));
        const long long cost =
            GetGaikouEnvoyCost(kind, v->id, targetForce, favour, extra1, extra2) + penalty * 1000LL + route;
        if (best == nullptr || cost < bestCost) {
            best = v;
            bestCost = cost;
        }
    }
    return best;
}

// The first favour level below the force's favour (at most 10) at which the terms reach the full
// value; without one, the favour itself.
template <class Terms>
int FavourToSpend(int favour, int full, Terms termsAt) {
    // Counting up from 0 finds the smallest sufficient level. The division truncates, so 4999 of
    // 5000 gives 99 and fails while 5000 gives 100 and passes. The favour itself is not tried,
    // since it is returned either way, and a favour of 0 returns at once without calling termsAt.
    for (int k = 0; k < favour; ++k)
        if (static_cast<long long>(termsAt(k)) * 100 / full > 99) return k;
    return favour;
}

// Works in two directions. With a negative targetForce it asks whether a serving officer of
// forceId holds a letter of one of the kinds; otherwise it asks whether a serving officer of some
// other force holds one whose targetWord[0] is targetForce.
bool HoldsLetterOf(int forceId, std::initializer_list<int> kinds, int targetForce) {
    for (const CBushou& o : GetGameData().bushous) {
        if (!o.IsValid() || o.GetState() != kBushouServing) continue;
        const CNinmujou* l = LetterOf(o);
        if (l == nullptr || std::find(kinds.begin(), kinds.end(), static_cast<int>(l->letterKind)) == kinds.end())
            continue;
        const int own = GetBushouForceId(&o);
        if (targetForce < 0 ? own == forceId : own != forceId && l->targetWord[0] == targetForce) return true;
    }
    return false;
}

}  // namespace

// The integer division makes each force's turn a window of three days that returns every 30 days.
// Force 4 needs dayCount / 3 to end in 6, so it acts on days 18 to 20, then 48 to 50.
bool IsForceGaikouDay(int forceId, int dayCount) { return (forceId + dayCount / 3) % 10 == 0; }

// Falls by one for each point of worth: 0 or less gives 300, 150 gives 150, and 299 and above give
// 1, so it never reaches 0.
int GetGaikouEnvoyPenalty(int worth) {
    if (worth >= 300) return 1;
    return 300 - std::max(worth, 0);
}

// Both conditions must hold. The percentage truncates, so terms of 3499 give 69 and allow
// goodwill, while 3500 gives 70 and leaves the choice to the alliance. Closeness equal to the
// factor also means alliance.
bool PrefersGoodwill(int closeness, int relationFactor, unsigned allianceTerms) {
    return closeness < relationFactor && static_cast<long long>(allianceTerms) * 100 / kDoumeiFull < 70;
}

// Works from the demand outward: the officer to ask for, then the actor who gives the order, the
// envoy from the actor's cities, and last the favour to spend. The demanded officer enters both
// the cost and the terms, so he has to be settled before the envoy. A step that finds nothing ends
// the plan without a command.
void CForceAi::PlanYoukyuu() {
    if (force == nullptr) return;
    const int f = force->id;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    const int t = GetBushouForceId(player);
    if (t < 0 || t >= CForce::kCount || t == f) return;
    // Both dates must have arrived; a date equal to today already lets the demand through.
    if (Today() < GetNextGaikouDay(*force) || Today() < GetPlayerNoDemandDay()) return;
    int want = 0;
    const int w = ChooseYoukyuuBushou(&want, f, t);
    if (w < 0 || want == 0) return;
    if (!CanProposeYoukyuu(nullptr, f, t, kDemandOfficer, kNoEnvoy, w, false)) return;

    Officers listed;
    ListNinmujouCandidates(listed, f, kYoukyuuKind);
    CBushou* actor = nullptr;
    // An officer with post 0 is only remembered as a fallback and the search goes on. The first
    // other officer who qualifies ends it, and one with post 1 qualifies only if he can do the
    // task.
    for (CBushou* o : listed) {
        if (IsPlayerBushouRecord(o)) continue;
        const int post = o->GetPost();
        if (post == 0) {
            actor = o;
            continue;
        }
        if (post == 1 && !CanBushouDoAiTask(o->id, kYoukyuuRow, false, false)) continue;
        actor = o;
        break;
    }
    if (actor == nullptr) return;

    const int favour = std::min(FavourToward(f, t), kFavourCap);
    const auto terms = [&](int level, int envoy) {
        return ComputeGaikouTerms(nullptr, kYoukyuuKind, f, t, level, envoy, kDemandOfficer, w);
    };
    // Envoys are compared at the full available favour; the level is lowered afterwards for the
    // chosen one alone, so the saving does not affect who is sent.
    CBushou* v = CheapestEnvoy(GaikouEnvoys(*this, actor->id, t), kYoukyuuKind, t, favour, kYoukyuuFull,
                               kDemandOfficer, w, [&](const CBushou& e) { return terms(favour, e.id); });
    if (v == nullptr) return;
    const int level = FavourToSpend(favour, kYoukyuuFull, [&](int k) { return terms(k, v->id); });

    CCmdYoukyuuParam param;
    param.Reset();
    param.actorId = actor->id;
    param.envoyId = v->id;
    param.SetTargetForce(t);
    param.ongiUsed = static_cast<std::uint32_t>(level);
    param.demandKind = kDemandOfficer;
    param.demandValue = w;
    param.Refresh();
    CCmdYoukyuuExec exec;
    // The exec derives from the param class, so the cast copies the finished candidate into its
    // base part. This has to happen before Init and Run, which otherwise would not have these
    // values to work with.
    static_cast<CCmdYoukyuuParam&>(exec).CopyFrom(param);
    exec.Init();
    (void)exec.Run();
}

// Narrows in stages: whether the force may act today, which neighbours qualify, whether to turn to
// the player's force or another, then actor and envoy. At most one letter results, either goodwill
// or an alliance.
void CForceAi::PlanGaikou() {
    if (force == nullptr) return;
    const int f = force->id;
    if (!IsForceAiWaitOver(f, kGaikouOpenKind, nullptr)) return;
    if (!IsForceGaikouDay(f, Today())) return;
    const CBushou* ownRuler = RulerOf(f);
    if (ownRuler == nullptr || IsPlayerBushouRecord(ownRuler)) return;
    // One proposal at a time: stops if the force's own officers hold an alliance or goodwill
    // letter, or if another force's officer holds an alliance letter aimed at it.
    if (HoldsLetterOf(f, {kDoumeiKind, kShinzenKind}, -1) || HoldsLetterOf(f, {kDoumeiKind}, f)) return;
    // A nonzero DiploValue1 toward even one other force ends the plan. PlanYousei needs the
    // opposite and asks only forces for which this value is nonzero.
    for (int j = 0; j < CForce::kCount; ++j)
        if (j != f && force->GetDiploValue1(static_cast<unsigned>(j)) != 0) return;
    if (static_cast<int>(cities.size()) >= kCityCountCap) return;

    std::vector<int> neighbours;
    for (int j = 0; j < CForce::kCount; ++j) {
        if (j == f || RulerOf(j) == nullptr || !DoForcesBorder(f, j)) continue;
        if (force->GetDiploValue1(static_cast<unsigned>(j)) != 0 || force->GetDiploValue2(static_cast<unsigned>(j)) != 0)
            continue;
        neighbours.push_back(j);
    }
    const int pf = GetPlayerForceId();
    const auto hasPlayer = [pf](const std::vector<int>& list) {
        return pf >= 0 && std::find(list.begin(), list.end(), pf) != list.end();
    };
    if (neighbours.size() < 2 || !HasHistoryDiverged(0)) return;
    const int standing = GetForceThreatClass(force);
    // A force with a threat class below 3 goes on only when the player's force is among its
    // neighbours.
    if (standing < kBoldEnough && !hasPlayer(neighbours)) return;

    std::vector<int> candidates;
    for (const int j : neighbours) {
        if (j == pf && Today() < GetNextGaikouDay(*force)) continue;
        if (CanProposeGaikou(nullptr, f, j, kNoEnvoy, false)) candidates.push_back(j);
    }
    if (candidates.empty()) return;

    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->GetState() != kBushouServing) return;
    const long long ownTroops = GetForceTotalTroops(force, true);
    const auto troopsOf = [](int j) { return static_cast<long long>(GetForceTotalTroops(FindForce(j), true)); };
    bool towardPlayer = false;
    // The player's force must lead by at least the margin: with 12000 own troops it needs 17000 or
    // more.
    if (hasPlayer(candidates) && troopsOf(pf) >= ownTroops + kTroopMargin) {
        bool weakerNearPlayer = false;
        // Looks for a ruled third force that borders the player's and has fewer troops than this
        // one. Finding one cancels the turn toward the player, and the loop stops there.
        for (int k = 0; k < CForce::kCount && !weakerNearPlayer; ++k)
            weakerNearPlayer = k != pf && k != f && RulerOf(k) != nullptr && DoForcesBorder(pf, k) && troopsOf(k) < ownTroops;
        towardPlayer = !weakerNearPlayer;
    }
    if (towardPlayer) {
        candidates = {pf};
    } else {
        // Two ways to go on without the player's force. One needs a nonzero difficulty and no
        // DiploValue2 toward the player's force. The other needs a threat class of 3 or more and
        // enough neighbours: 4 at level 0, 3 at level 1, and from level 2 the two already required
        // above suffice.
        const int level = Difficulty();
        // Tested ahead of the DiploValue2 lookup so that a missing player force, with a negative
        // id, is not turned into a huge unsigned index.
        const bool pfOut = pf < 0 || pf >= CForce::kCount;
        const bool open = (level != 0 && (pfOut || force->GetDiploValue2(static_cast<unsigned>(pf)) == 0)) ||
                          (standing >= kBoldEnough && (level > 4 || static_cast<int>(neighbours.size()) >= 4 - level));
        if (!open) return;
        std::erase(candidates, pf);
        if (candidates.empty()) return;
    }

    int t = candidates.front();
    if (candidates.size() > 1) {
        std::vector<CForce*> order;
        for (const int j : candidates) order.push_back(FindForce(j));
        // Must be set before the sort, because the comparator is handed only the two forces being
        // compared and not the one that acts.
        GetSortContext().gaikouActingForceId = f;
        SortRecordList(order, CForceAi::CompareGaikouForces);
        t = order.front()->id;
    }

    Officers actors;
    ListNinmujouCandidates(actors, f, kDoumeiKind);
    std::erase_if(actors, [](const CBushou* o) {
        return IsPlayerBushouRecord(o) || !CanBushouDoAiTask(o->id, kDoumeiRow, false, false);
    });
    if (actors.empty()) return;
    // The first officer stands in if all are rulers. The loop has no break, so otherwise the last
    // non-ruler in the list becomes the actor, unlike PlanYousei, which stops at the first.
    CBushou* actor = actors.front();
    for (CBushou* o : actors)
        if (!IsBushouRuler(o)) actor = o;

    const int favour = std::min(FavourToward(f, t), kFavourCap);
    const auto terms = [&](int level, int envoy) {
        return ComputeGaikouTerms(nullptr, kDoumeiKind, f, t, level, envoy, -1, -1);
    };
    CBushou* v = CheapestEnvoy(GaikouEnvoys(*this, actor->id, t), kDoumeiKind, t, favour, kDoumeiFull, -1, -1,
                               [&](const CBushou& e) { return terms(favour, e.id); });
    if (v == nullptr) return;

    const CBushou* targetRuler = RulerOf(t);
    if (targetRuler == nullptr) return;
    const int closeness = std::clamp(targetRuler->GetIntimacy(ownRuler->id), -100, 100);
    // Judged with the chosen envoy at the full available favour. The goodwill branch sets no
    // favour level and returns, so an alliance is not proposed in the same call.
    if (PrefersGoodwill(closeness, GetRelationFactor(targetRuler, ownRuler), terms(favour, v->id))) {
        CCmdShinzenParam param;
        param.Reset();
        param.actorId = actor->id;
        param.envoyId = v->id;
        SetDiplomacyTarget(param, t);
        param.RefreshShinzen();
        CCmdShinzenExec exec;
        static_cast<CCmdShinzenParam&>(exec).CopyFrom(param);
        exec.Init();
        (void)exec.Run();
        return;
    }
    const int level = FavourToSpend(favour, kDoumeiFull, [&](int k) { return terms(k, v->id); });
    CCmdGaikouParam param;
    param.Reset();
    param.actorId = actor->id;
    param.envoyId = v->id;
    param.SetTargetForce(t);
    param.ongiUsed = static_cast<std::uint32_t>(level);
    param.RefreshDoumei();
    CCmdDoumeiExec exec;
    static_cast<CCmdGaikouParam&>(exec).CopyFrom(param);
    exec.Init();
    (void)exec.Run();
}

// An ally qualifies if the proposal is allowed for this city and it is hostile to at least one of
// the armies counted against the city. The list is cleared before the early returns, so a result
// of 0 always comes with an empty list, which lets the caller read front() after a nonzero result.
int CForceAi::ListReinforcementAllies(int cityId, const std::vector<int>& candidates, std::vector<int>& out) const {
    out.clear();
    const CCity* city = FindCity(cityId);
    if (city == nullptr || force == nullptr) return 0;
    std::vector<CGunzei*> armies;
    (void)SumCityListGunzeiTroops(city, &armies, nullptr);
    if (armies.empty()) return 0;
    const int f = force->id;
    for (const int j : candidates) {
        const CForce* other = FindForce(j);
        if (other == nullptr || !other->HasRuler() || j == f) continue;
        if (!CanProposeYousei(nullptr, f, j, kNoEnvoy, -1, cityId, false)) continue;
        // The player's force is left out until the next diplomacy day, whatever list the caller
        // passes in.
        if (j == GetPlayerForceId() && Today() < GetNextGaikouDay(*force)) continue;
        const bool hostile = std::any_of(armies.begin(), armies.end(), [j](const CGunzei* a) {
            return AreForcesHostile(j, GetGunzeiForceIdById(a->id), false, false);
        });
        if (hostile) out.push_back(j);
    }
    return static_cast<int>(out.size());
}

// Handles the threatened cities one after another, the worst first, and may issue one request for
// each. A city that finds no ally, giver or envoy is skipped with continue, so it does not hold up
// the rest.
void CForceAi::PlanYousei() {
    if (force == nullptr) return;
    const int f = force->id;
    const CBushou* ownRuler = RulerOf(f);
    if (ownRuler == nullptr || IsPlayerBushouRecord(ownRuler) || GetForceEffectiveAggression(force) < kBoldEnough) return;

    // The cities that another force defends for us or that a request of ours already names.
    std::vector<bool> covered(kCityLimit, false);
    // Ids outside the city range are ignored, so the values read from other forces and from
    // letters can be passed in unchecked.
    const auto cover = [&covered](int c) {
        if (c >= 0 && c < kCityLimit) covered[static_cast<std::size_t>(c)] = true;
    };
    for (const CForce& other : GetGameData().forces)
        if (other.IsValid() && other.id != f && other.HasRuler()) cover(GetDefendedCityId(other));
    std::vector<CBushou*> members;
    ListForceBushou(force, &members, false, true);
    for (const CBushou* o : members) {
        const CNinmujou* l = LetterOf(*o);
        if (l == nullptr || l->letterKind != kYouseiKind) continue;
        // Both words are marked, so a city named in either of them gets no second request.
        cover(l->targetWord[2]);
        cover(l->targetWord[3]);
    }

    struct SThreat {
        int city;
        long long excess;
    };
    std::vector<SThreat> threatened;
    for (const CCity* c : cities) {
        // ThreatOf gives 0 for a negative id, so testing it first keeps such an id from indexing
        // covered. Ids in cityThreat must also stay below kCityLimit.
        if (c == nullptr || ThreatOf(*this, c->id) <= 0 || covered[static_cast<std::size_t>(c->id)]) continue;
        const long long excess = GetCityThreatExcess(c);
        if (excess > 0) threatened.push_back({c->id, excess});
    }
    if (threatened.empty()) return;
    // Being stable, the sort leaves cities of equal excess in the order of the force's own list.
    std::stable_sort(threatened.begin(), threatened.end(),
                     [](const SThreat& a, const SThreat& b) { return a.excess > b.excess; });

    std::vector<int> candidates;
    for (const CForce& other : GetGameData().forces) {
        if (!other.IsValid() || other.id == f || !other.HasRuler()) continue;
        if (force->GetDiploValue1(other.id) == 0) continue;
        if (other.id == GetPlayerForceId() && Today() < GetNextGaikouDay(*force)) continue;
        candidates.push_back(other.id);
    }
    if (candidates.empty()) return;
    const bool away = IsPlayerAway();

    for (const SThreat& threat : threatened) {
        std::vector<int> allies;
        if (ListReinforcementAllies(threat.city, candidates, allies) == 0) continue;
        // Favour toward us first, then more troops, then the lower id.
        std::stable_sort(allies.begin(), allies.end());
        // The sorts run from the weakest key to the strongest, and each relies on the stability of
        // the next. Take force 2 (favour 2, 20000 troops), 3 (favour 5, 8000) and 7 (favour 5,
        // 9000): by id 2, 3, 7; by troops 2, 7, 3; by favour 7, 3, 2. Force 7 is asked.
        std::stable_sort(allies.begin(), allies.end(), [](int a, int b) {
            return GetForceTotalTroops(FindForce(a), true) > GetForceTotalTroops(FindForce(b), true);
        });
        std::stable_sort(allies.begin(), allies.end(),
                         [f](int a, int b) { return FavourToward(a, f) > FavourToward(b, f); });
        const int t = allies.front();

        Officers givers;
        ListNinmujouCandidates(givers, f, kYouseiKind);
        CBushou* giver = nullptr;
        // A ruler is kept as a fallback while the search goes on; the first suitable officer who
        // is not a ruler ends it.
        for (CBushou* o : givers) {
            if (IsPlayerBushouRecord(o)) continue;
            // A key retainer who would take the task on himself leaves the order to another.
            if (o->GetPost() == 1 && (ClosenessToSuperior(*o) < 0 || CanBushouDoAiTask(o->id, kYouseiRow, false, false)))
                continue;
            giver = o;
            if (!IsBushouRuler(o)) break;
        }
        if (giver == nullptr) continue;

        std::vector<CCity*> envoyCities;
        ListBushouScopeCities(envoyCities, giver->id, kEnvoyFamily, false);
        Officers envoys;
        ListEligibleBushouInCities(giver->id, envoys, envoyCities, kEnvoyFamily, true);
        const CBushou* targetRuler = RulerOf(t);
        // Here the target's ruler himself is excluded, not the officer he hates as in
        // GaikouEnvoys. The list is not sorted either, so ties go to the earlier officer as
        // listed.
        std::erase_if(envoys, [&](const CBushou* e) {
            return (away && IsPlayerBushouRecord(e)) || (targetRuler != nullptr && e->id == targetRuler->id);
        });
        if (envoys.empty()) continue;

        const int favour = std::min(FavourToward(f, t), kFavourCap);
        // Capped at the full value so that the percentage in merit stops at 100; terms of 6000
        // count as 4000.
        const auto success = [&](int level, int envoy) {
            return std::min<unsigned>(ComputeGaikouTerms(nullptr, kYouseiKind, f, t, level, envoy, -1, threat.city),
                                      kYouseiFull);
        };
        const SMeeting meeting = MeetingOf(kYouseiKind, t);
        CBushou* v = nullptr;
        long long bestScore = 0;
        for (CBushou* e : envoys) {
            long long cost = ThreatOf(*this, e->GetCityId()) > 0 ? kThreatenedHomeCost : 0;
            if (meeting.city >= 0 && meeting.city < kCityLimit) {
                cost += GetBushouRouteLengthToCity(e->id, meeting.city);
            } else if (meeting.army >= 0 && meeting.army < CGunzei::kCount) {
                cost += GetBushouRouteLengthToGunzei(e->id, meeting.army);
            } else {
                // Set, not added: without a meeting place the road and the threatened-home charge
                // play no part, and the envoys all start from the same figure. CheapestEnvoy would
                // drop them instead.
                cost = kNoPlaceCost;
            }
            cost += GetGaikouEnvoyCost(kYouseiKind, e->id, t, favour, -1, threat.city);
            const long long merit = GetBushouEffectiveAbility(e, 2, true) + GetBushouSkillValue(e, 7) +
                                    static_cast<long long>(success(favour, e->id)) * 100 / kYouseiFull;
            // Packs two keys into one number. Merit contributes 1 to 300 as long as it is not
            // negative, so a single unit of cost outweighs it and merit only decides between equal
            // costs. Cost 12 with merit 180 scores 3600 + 120 = 3720 and beats cost 13 with merit
            // 290, which scores 3900 + 10 = 3910.
            const long long score = cost * 300 + std::max(300 - merit, 1LL);
            if (v == nullptr || score < bestScore) {
                v = e;
                bestScore = score;
            }
        }
        if (v == nullptr) continue;
        const int level = FavourToSpend(favour, kYouseiFull, [&](int k) { return success(k, v->id); });

        CCmdYouseiParam param;
        param.Reset();
        param.Reset();
        param.actorId = giver->id;
        param.envoyId = v->id;
        param.SetTargetForce(t);
        param.ongiUsed = static_cast<std::uint32_t>(level);
        param.SetTargetCity(threat.city);
        param.Refresh();
        CCmdYouseiExec exec;
        static_cast<CCmdYouseiParam&>(exec).CopyFrom(param);
        exec.Init();
        (void)exec.Run();
    }
}
