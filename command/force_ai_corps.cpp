// A computer force founds a new corps under a chosen leader, and hands out its ranks.
#include <algorithm>
#include <vector>

#include "command/corps_commands.h"
#include "command/force_ai_personnel.h"
#include "command/force_ai_scripted.h"
#include "command/kanshaku_command.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/council_lists.h"
#include "rules/force_members.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// Both kind numbers go to IsForceAiWaitOver, and only a turn that is not direct asks it; a direct
// turn gives its order without looking at the wait.
constexpr int kGundanShinsetsuKind = 20;
constexpr int kKanshakuKind = 27;
constexpr int kMinCities = 6;
// Compared with the class that GetKaikyuuByKouseki derives from an officer's merit: classes 0 and
// 1 may lead, class 2 and above may not.
constexpr int kMaxLeaderClass = 1;

bool Has(const std::vector<CCity*>& cities, int id) {
    return std::any_of(cities.begin(), cities.end(), [id](const CCity* c) { return c->GetId() == id; });
}

// An id without a record gives false, so a rival who cannot be found does not block a row.
bool ServesForce(int officerId, int forceId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr && o->GetState() == kBushouServing && GetBushouForceId(o) == forceId;
}

// The preference of the ruler for the officer as a new corps' leader.
int LeaderValue(const CBushou& o, int rulerId, int forceId, bool playerAtFront) {
    // The base is 1 only for the player's officer while the force has a hostile neighbour. All
    // others start at 0, which the caller's test against best 0 never accepts, so they need a
    // matching row.
    int value = IsPlayerBushou(o.id) && playerAtFront ? 1 : 0;
    for (const SCorpsLeaderRow& row : kCorpsLeaderRows) {
        if (row.ruler != rulerId || row.officer != o.id) continue;
        const bool passedOver = std::any_of(row.rivals.begin(), row.rivals.end(), [forceId](int r) { return r >= 0 && ServesForce(r, forceId); });
        // The row replaces the value instead of adding to it. A row whose rival still serves the
        // force therefore wipes out even the base of 1, and the last matching row decides.
        // Negative rival entries are skipped as empty.
        value = passedOver ? 0 : row.value;
    }
    return value;
}

// The cities of the new corps under the leader, taken from those under the ruler; empty when
// his conditions fail.
std::vector<CCity*> ScriptedCorpsCities(int leader, const std::vector<CCity*>& under) {
    std::vector<CCity*> out;
    // Appends the matching cities in the order of under; a case calls it once, so no city is
    // listed twice.
    const auto take = [&](auto pred) {
        for (CCity* c : under)
            if (pred(*c)) out.push_back(c);
    };
    const auto inProvince = [](const CCity& c, std::initializer_list<int> provinces) {
        return std::find(provinces.begin(), provinces.end(), static_cast<int>(c.province)) != provinces.end();
    };
    switch (leader) {
        case 94: {
            take([&](const CCity& c) { return c.province == 11; });
            const auto n = static_cast<int>(out.size());
            // Fewer than three cities in province 11 empty the list, and the caller then treats
            // the leader as having no scripted cities.
            if (n < 3 || n + static_cast<int>(under.size()) < kMinCities) out.clear();
            return out;
        }
        case 220:
            if (!Has(under, 23) || !Has(under, 25)) return out;
            // City 25 goes to the new corps whatever its province, and city 23 stays behind. The
            // others go unless they lie in province 4, 5, 6 or 12.
            take([&](const CCity& c) { return c.GetId() == 25 || (c.GetId() != 23 && !inProvince(c, {4, 5, 6, 12})); });
            return out;
        case 241:
        case 584:
        case 636:
            if (!Has(under, 52) || !Has(under, 55)) return out;
            // Cities 52, 53 and 54 stay with the ruler; every other city under him goes.
            take([](const CCity& c) { return c.GetId() == 55 || (c.GetId() < 52 || c.GetId() > 54); });
            return out;
        case 283:
            if (!Has(under, 34)) return out;
            take([](const CCity& c) { return c.GetId() != 34; });
            return out;
        case 426:
            if (!Has(under, 7) || !Has(under, 20) || !Has(under, 50)) return out;
            // City 50 goes in any case, together with the cities of provinces 4 and 6, except 7
            // and 20, which had to be present but stay.
            take([&](const CCity& c) { return c.GetId() == 50 || (inProvince(c, {4, 6}) && c.GetId() != 7 && c.GetId() != 20); });
            return out;
        default: return out;
    }
}

// Keep these ids in step with the cases of ScriptedCorpsCities: a case missing here is never
// reached, and an id without a case yields an empty list.
bool IsScriptedLeader(int id) { return id == 94 || id == 220 || id == 241 || id == 584 || id == 636 || id == 283 || id == 426; }

}  // namespace

void PlanForceGundanShinsetsu(const SForceAiTurn& turn) {
    if (!turn.direct) {
        if (!IsForcePersonnelDay(turn.forceId) || IsPlayerBushouAway()) return;
        if (!IsForceAiWaitOver(turn.forceId, kGundanShinsetsuKind, nullptr)) return;
    }
    CForce* force = FindForce(turn.forceId);
    const CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
    if (ruler == nullptr || IsPlayerBushou(ruler->id)) return;
    std::vector<CCity*> cities;
    if (ListForceCities(force, &cities) < kMinCities) return;

    const bool playerAtFront = std::any_of(cities.begin(), cities.end(), [](const CCity* c) { return HasHostileNeighbourCity(c, false); });
    std::vector<CBushou*> officers;
    (void)ListForceBushou(force, &officers, true, true);
    // With best at 0 and a strict comparison, an officer of value 0 is never chosen, and the first
    // in the list wins a tie.
    int leader = -1;
    int best = 0;
    for (const CBushou* o : officers) {
        if (o->GetPost() == kPostGundanLeader) continue;
        // The merit class binds only officers who belong to a force and are not rulers; the rest
        // go straight to the valuation.
        if (GetBushouForceId(o) >= 0 && !IsBushouRuler(o)) {
            const int rankClass = GetKaikyuuByKouseki(o->GetMerit());
            if (rankClass > kMaxLeaderClass) continue;
        }
        const int value = LeaderValue(*o, ruler->id, turn.forceId, playerAtFront);
        if (value > best) {
            best = value;
            leader = o->id;
        }
    }
    if (leader < 0) return;

    std::vector<CCity*> under;
    for (CCity* c : cities) {
        // Only cities in a corps the ruler leads himself can be given away, so existing corps
        // under other leaders keep theirs.
        const CGundan* corps = FindGundan(c->GetGundanId());
        if (corps != nullptr && corps->GetLeaderId() == ruler->id) under.push_back(c);
    }
    std::vector<CCity*> chosen = IsScriptedLeader(leader) ? ScriptedCorpsCities(leader, under) : std::vector<CCity*>{};
    // The player's officer gets a second chance here, also when he is a scripted leader whose
    // conditions failed: all the ruler's cities except the ruler's home.
    if (chosen.empty() && IsPlayerBushou(static_cast<std::uint32_t>(leader))) {
        const int capital = ruler->GetCityId();
        for (CCity* c : under)
            if (c->GetId() != capital) chosen.push_back(c);
    }
    if (chosen.empty()) return;

    CCmdGundanShinsetsuParam c;
    c.Reset();
    c.actorId = ruler->id;
    c.leaderId = leader;
    c.cityList.AssignFrom(chosen);
    // Refresh follows the actor, leader and cities, and the finished parameters are then copied
    // into the order before Init and Run.
    c.Refresh();
    CCmdGundanShinsetsuExec exec;
    exec.CopyFrom(c);
    exec.Init();
    (void)exec.Run();
}

bool PlanForceKanshaku(const SForceAiTurn& turn) {
    if (!turn.direct) {
        // The result is false only when the order is due but the player's officer is away. This is
        // why the day and the wait are tested first here; a day that is not due returns true, as
        // do all later exits without an order.
        if (!IsForcePersonnelDay(turn.forceId) || !IsForceAiWaitOver(turn.forceId, kKanshakuKind, nullptr)) return true;
        if (IsPlayerBushouAway()) return false;
    }
    const CForce* force = FindForce(turn.forceId);
    const int ruler = force != nullptr ? force->GetRulerId() : -1;
    if (ruler < 0 || IsPlayerBushou(static_cast<std::uint32_t>(ruler))) return true;

    CCmdKanshakuParam c;
    c.actorId = ruler;
    c.Refresh();
    std::vector<CRank*> ranks;
    ListKanshakuRanks(ranks, ruler, true);
    // Without a rank to grant the candidates are not even listed, and without a candidate no order
    // is built.
    if (ranks.empty()) return true;
    c.grantableRankList.AssignFrom(ranks);
    std::vector<CBushou*> officers;
    ListKanshakuCandidatesByCity(officers, ruler, true);
    if (officers.empty()) return true;
    c.candidateList.AssignFrom(officers);
    CCmdKanshakuExec exec;
    exec.Reset();
    exec.CopyFrom(c);
    exec.Init();
    (void)exec.Run();
    return true;
}
