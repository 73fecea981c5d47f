// A computer force sends officers out to recruit the best officers in its reach and to
// investigate its own cities: for each target the officers who may give the order, the most
// local first, and for the first of them with a usable envoy the envoy with the best score.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "command/force_ai_personnel.h"
#include "command/officer_actions.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/ai_development.h"
#include "rules/candidate_lists.h"
#include "rules/city_economy.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/command_approver.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/recruit_targets.h"
#include "rules/record_ids.h"
#include "text/columns/force_columns.h"

namespace {

using Officers = std::vector<CBushou*>;

constexpr int kTouyouKind = 21;
constexpr int kChousaKind = 20;
constexpr int kTouyouRow = 6;
constexpr int kChousaRow = 5;
constexpr int kEnvoyFamily = 2;
constexpr int kTouyouOpenKind = 6;
constexpr int kNetIncomeColumn = 29;
constexpr int kMoneyFloor = 999;
constexpr int kShortMoney = 1500;
constexpr int kGoldCap = 1000000;
constexpr int kTargetCost = 100;
constexpr int kLoyalGauge = 90;
constexpr int kEnvoySkill = 8;
constexpr int kUnknownDays = 30;
constexpr int kRouteDays = 360;
constexpr int kAwayLocation = 1;
constexpr int kLastLetter = 3159;

int PostOf(const CBushou* o) { return ReadBushouPost(o); }

}  // namespace

int GetPostGroup(int post) {
    if (post == 0) return 0;
    if (post < 0 || post <= 3) return 1;
    if (post <= 7) return 4;
    return 8;
}

void DropPostGroup(Officers& actors, int group) {
    std::erase_if(actors, [group](const CBushou* o) { return PostOf(o) >= group; });
}

long long GetTouyouEnvoyScore(const CBushou& v, const CBushou& q, int route) {
    const bool skilled = GetBushouSkillValue(&v, kEnvoySkill) > 0;
    const long long d = route + (!skilled && !v.KnowsBushou(q.id) ? kUnknownDays : 0);
    const long long t = d > kRouteDays ? 0 : kRouteDays - d;
    const long long score =
        (((q.GetIntimacy(v.id) + 100) + 200 * t) * 2 + (skilled ? 1 : 0)) * 101 + GetBushouEffectiveAbility(&v, 2, true);
    return score * 1300 + 1300 - v.id;
}

namespace {

int HomeOf(const CBushou* o) { return o != nullptr ? o->GetCityId() : -1; }

bool IsLinkedWith(int cityId, int targetCity) {
    const CCity* a = FindCity(cityId);
    const CCity* b = FindCity(targetCity);
    return a != nullptr && b != nullptr && IsInCityList(b, a);
}

// The officers who may give the order: heads at their own posts always, others by the task's
// ten-day chance; the most local posts first, then those at home in the target city, then those
// of a city linked with it, then the lower id. A plan asks for them once a target: who may act
// changes only with an order given, so the list is kept until the plan says one was (Forget), and
// only its order is made afresh for each target.
class ActorPool {
public:
    ActorPool(int forceId, int letterKind, int row) : forceId_(forceId), letterKind_(letterKind), row_(row) {}

    Officers For(int targetCity) {
        if (!known_) {
            Officers listed;
            ListNinmujouCandidates(listed, forceId_, letterKind_);
            allowed_.clear();
            for (CBushou* o : listed) {
                const bool head = IsBushouRuler(o) || IsBushouGundanLeader(o) || IsBushouTaishu(o);
                if (head || CanBushouDoAiTask(o->id, row_, false, false)) allowed_.push_back(o);
            }
            known_ = true;
        }
        Officers actors = allowed_;
        const auto key = [targetCity](const CBushou* o) {
            const int home = HomeOf(o);
            const long long atHome = home >= 0 && home == targetCity ? 1 : 0;
            const long long linked = IsLinkedWith(home, targetCity) ? 1 : 0;
            return ((2 * (atHome + 2 * PostOf(o)) + linked) + 1) * 1300 - o->id;
        };
        SortRecordList(actors, [&key](const CBushou* a, const CBushou* b) { return key(a) > key(b); });
        return actors;
    }
    void Forget() { known_ = false; }

private:
    int forceId_;
    int letterKind_;
    int row_;
    bool known_ = false;
    Officers allowed_;
};

// The envoys an actor may send: the eligible officers of his post's cities, without the player's
// officer while he is away and without those whose city is threatened (unless it is the target).
Officers Envoys(const SForceAiTurn& turn, const CBushou& actor, int targetCity) {
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, actor.id, kEnvoyFamily, false);
    Officers envoys;
    ListEligibleBushouInCities(actor.id, envoys, cities, kEnvoyFamily, true);
    std::erase_if(envoys, [&](const CBushou* e) {
        if (IsPlayerBushouRecord(e) && e->GetLocationKind() == kAwayLocation) return true;
        const int home = HomeOf(e);
        return turn.ThreatOf(home) != 0 && home != targetCity;
    });
    return envoys;
}

// The usable envoy with the highest score (the earlier of equals); a score of none passes him by.
template <class Score>
CBushou* BestEnvoy(const Officers& envoys, const std::vector<bool>& usable, Score score) {
    CBushou* best = nullptr;
    long long bestScore = 0;
    for (std::size_t i = 0; i < envoys.size() && i < usable.size(); ++i) {
        if (!usable[i]) continue;
        const std::optional<long long> s = score(*envoys[i]);
        if (s && (best == nullptr || *s > bestScore)) {
            best = envoys[i];
            bestScore = *s;
        }
    }
    return best;
}

struct SOrder {
    int giver = -1;
    int superior = -1;
    CBushou* envoy = nullptr;
};

// The actor loop: the first actor with a usable envoy gives the order (or his envoy of post 12
// gives it); a giver who answers to the player's officer raises the player's notice instead,
// unless it is the letter the player handed over. False when no order is to be given.
template <class PickEnvoy>
bool FindOrder(const SForceAiTurn& turn, Officers actors, int letterKind, int row, int targetCity, PickEnvoy pick, SOrder& order) {
    const int player = GetPlayerBushouId();
    while (!actors.empty()) {
        CBushou* a = actors.front();
        const int s = GetBushouSuperiorId(a->id, false);
        const int group = GetPostGroup(PostOf(a));
        // Every pass drops the actor tried, also one of no post, whom no group reaches.
        const auto drop = [&] {
            DropPostGroup(actors, group);
            std::erase(actors, a);
        };
        if (FindBushou(s) == nullptr) {
            drop();
            continue;
        }
        const int approver = GetCommandApprover(a->id, letterKind);
        if (player >= 0 && approver == player && GetGameData().GetDayCount() < GetPlayerNextMissionDay()) {
            drop();
            continue;
        }
        CBushou* e = pick(Envoys(turn, *a, targetCity), approver);
        if (e == nullptr) {
            drop();
            continue;
        }
        int g = a->id;
        if (e->GetPost() == kPostServing && CanBushouReceiveNinmujou(e->id) && CanBushouDoAiTask(e->id, row, true, true)) g = e->id;
        if (turn.letterArg >= 0 && turn.letterArg <= kLastLetter && turn.letterArg == FindBushouNinmujou(g)) {
            order = {g, s, e};
            return true;
        }
        if (NotePlayerBushouTarget(g, s, true)) return false;
        order = {g, s, e};
        return true;
    }
    return false;
}

int TargetCost(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr && o->GetState() == kBushouServing ? GetBushouSeniorityScore(o) : kTargetCost;
}

const CNinmujou* LetterOf(const CBushou& o) {
    const int id = o.GetNinmujouId();
    return id >= 0 && id < CNinmujou::kCount ? &GetGameData().ninmujous[static_cast<std::size_t>(id)] : nullptr;
}

// The targets that the force's officers already carry letters of the kind for.
std::vector<int> NamedTargets(int forceId, int kind, bool assigneeOnly) {
    std::vector<int> out;
    for (const CBushou& o : GetGameData().bushous) {
        if (o.id >= CBushou::kCount || GetBushouForceId(&o) != forceId) continue;
        const CNinmujou* n = LetterOf(o);
        if (n == nullptr || n->letterKind != kind) continue;
        if (assigneeOnly && n->GetBushouId(0) != o.id) continue;
        out.push_back(n->targetWord[0]);
    }
    return out;
}

int BestAbility(const CBushou* o) {
    int best = 0;
    for (int n = 0; n < 4; ++n) best = std::max(best, GetBushouEffectiveAbility(o, n, true));
    return best;
}

}  // namespace

void PlanForceTouyou(const SForceAiTurn& turn) {
    CForce* force = FindForce(turn.forceId);
    CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
    if (ruler == nullptr || !PassesForceOptionChance(force) || !PassesForceAggressionChance(force)) return;

    // The targets already named, read once: nothing below changes them before the targets' loop.
    const std::vector<int> named = NamedTargets(turn.forceId, kTouyouKind, false);
    long long pending = 0;
    for (const int target : named) pending += TargetCost(target);
    int income = 0;
    (void)GetForceColumnValue(kNetIncomeColumn, force, &income, -1);
    if (static_cast<long long>(income) + GetForceTotalGoldById(turn.forceId) - pending <= kMoneyFloor) return;

    const bool open = IsForceAiWaitOver(turn.forceId, kTouyouOpenKind, nullptr);
    const int hated = ruler->GetLinkedBushouId(4);
    const int playerForce = GetPlayerForceId();
    Officers targets;
    ListBushouInReachOfForce(targets, ruler->id, false);
    std::erase_if(targets, [&](const CBushou* q) {
        if (q->id == hated) return true;
        if (GetGameLevel() == 0 && playerForce >= 0 && GetBushouForceId(q) == playerForce && q->GetGauge() >= kLoyalGauge) return true;
        if (!PassesForceAlgoChance(force, q->id)) return true;
        if (!open && q->GetPost() != kPostCaptive && q->GetPost() != kPostFree) return true;
        int reason = -1;
        (void)GetBushouPersuasionChance(&reason, ruler->id, q->id);
        if (reason != kTouyouComputed && reason != -1) return true;
        if (IsPlayerBushouRecord(q) && GetPlayerForceState(turn.forceId) != 0) return true;
        return std::find(named.begin(), named.end(), q->id) != named.end();
    });
    // Each target's key worked out once, not at every comparison of the sort.
    const auto keyOf = [](const CBushou* q) { return static_cast<long long>(BestAbility(q)) * 1300 - q->id + 1300; };
    std::vector<long long> keys(CBushou::kCount, 0);
    for (const CBushou* q : targets)
        if (q->id < CBushou::kCount) keys[q->id] = keyOf(q);
    const auto key = [&](const CBushou* q) { return q->id < CBushou::kCount ? keys[q->id] : keyOf(q); };
    SortRecordList(targets, [&key](const CBushou* a, const CBushou* b) { return key(a) > key(b); });

    ActorPool pool(turn.forceId, kTouyouKind, kTouyouRow);
    for (CBushou* q : targets) {
        const int y = HomeOf(q);
        Officers actors = pool.For(y);
        if (actors.empty()) return;
        const auto pick = [q, y](const Officers& envoys, int approver) -> CBushou* {
            std::vector<bool> flags;
            ForecastTouyou(approver, q->id, envoys, flags);
            return BestEnvoy(envoys, flags, [q, y](const CBushou& v) {
                const int r = GetBushouRouteLengthToCity(v.id, y);
                return r < 0 ? std::optional<long long>{} : GetTouyouEnvoyScore(v, *q, r);
            });
        };
        SOrder order;
        if (!FindOrder(turn, actors, kTouyouKind, kTouyouRow, y, pick, order)) continue;
        CCmdForceOfficerParam c;
        c.Reset();
        c.actorId = order.giver;
        c.superiorId = order.superior;
        c.targetBushouId = q->id;
        c.envoyId = order.envoy->id;
        c.RefreshTouyou();
        CCmdForceTouyouExec exec;
        exec.CopyFrom(c);
        exec.dialogResult = 0;
        (void)exec.Run();
        pool.Forget();
        pending += TargetCost(q->id);
    }
}

void PlanForceChousa(const SForceAiTurn& turn) {
    const CForce* force = FindForce(turn.forceId);
    if (force == nullptr) return;
    std::vector<CCity*> candidates;
    bool moneyMode = false;
    // The cities with a town still open, found in one pass over the towns rather than one a city.
    std::array<bool, CCity::kCount> openTown{};
    for (const CTown& t : GetGameData().towns) {
        const int c = ReadCityId(t.cityId);
        if (t.townCode == 0 && c >= 0) openTown[static_cast<std::size_t>(c)] = true;
    }
    for (CCity& city : GetGameData().cities) {
        if (city.GetId() < 0 || GetCityForceId(&city) != turn.forceId) continue;
        if (!city.officerLists[CCity::kWaitingOfficers].Empty()) {
            candidates.push_back(&city);
            continue;
        }
        if (openTown[static_cast<std::size_t>(city.GetId())]) {
            candidates.push_back(&city);
            continue;
        }
        const long long money = static_cast<long long>(GetCityKinIncome(&city)) + std::min<long long>(city.kin, kGoldCap) -
                                GetCityBushouScoreSum(&city);
        if (money <= kShortMoney) {
            candidates.push_back(&city);
            moneyMode = true;
        }
    }
    if (!moneyMode && !candidates.empty()) {
        std::vector<int> named;
        for (const CBushou& o : GetGameData().bushous) {
            if (o.id >= CBushou::kCount || GetBushouForceId(&o) != turn.forceId) continue;
            const CNinmujou* n = LetterOf(o);
            if (n != nullptr && n->letterKind == kChousaKind && n->GetBushouId(0) == o.id) named.push_back(n->targetWord[0]);
        }
        std::erase_if(candidates, [&named](const CCity* c) { return std::find(named.begin(), named.end(), c->GetId()) != named.end(); });
    }

    ActorPool pool(turn.forceId, kChousaKind, kChousaRow);
    for (CCity* y : candidates) {
        const int yid = y->GetId();
        Officers actors = pool.For(yid);
        if (actors.empty()) return;
        const auto pick = [yid, moneyMode](const Officers& envoys, int approver) -> CBushou* {
            std::vector<bool> flags(envoys.size(), true);
            if (!moneyMode) {
                Officers succeeding;
                flags.clear();
                ForecastChousa(approver, yid, envoys, succeeding, &flags);
            }
            return BestEnvoy(envoys, flags, [yid](const CBushou& e) {
                const int home = HomeOf(&e);
                const int u = home == yid ? 2 : IsLinkedWith(home, yid) ? 1 : 0;
                return std::optional<long long>((GetBushouEffectiveAbility(&e, 2, true) + 101LL * u) * 1300 + 1299 - e.id);
            });
        };
        SOrder order;
        if (!FindOrder(turn, actors, kChousaKind, kChousaRow, yid, pick, order)) continue;
        CCmdForceChousaParam c;
        c.Reset();
        c.superiorId = order.superior;
        c.actorId = order.giver;
        c.targetCityId = yid;
        c.envoyId = order.envoy->id;
        c.Refresh();
        CCmdForceChousaExec exec;
        exec.CopyFrom(c);
        exec.dialogResult = 0;
        (void)exec.Run();
        pool.Forget();
    }
}
