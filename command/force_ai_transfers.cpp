// A computer force rearranges its officers once every 90 days: for the ruler and every corps
// leader a base city, governors for the cities under him, the strong officers to the cities that
// need them most, the staff spread evenly, and the commander with his entourage to his base.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "command/force_ai_personnel.h"
#include "command/force_ai_scripted.h"
#include "command/force_sort_context.h"
#include "command/head_appointments.h"
#include "command/transfer_commands.h"
#include "command/transfer_orderings.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "rules/achievement.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/transfer_rules.h"

namespace {

using Officers = std::vector<CBushou*>;
using Cities = std::vector<CCity*>;

// PlanForceTransfers collects the ruler and the corps leaders from the force's cities and hands
// them one by one to PlanCommander, which works on a single shrinking pool of officers. Governors
// are appointed first and their orders run at once; the strong passes and the staff pass only fill
// the shared transfer queue, which IssueQueued turns into orders at the end. The governor step and
// the strong passes remove whoever they place from the pool, so the order of the passes decides
// which job an officer gets. Cities are handled by class, from 0, the most exposed, to 3.
constexpr int kTransferKind = 25;
constexpr int kKindTaishu = 8;
constexpr int kKindStaff = 12;
constexpr int kClassLists = 4;
// Tested with > while kBaseAbility is tested with >=, so both limits begin at an ability of 70.
constexpr int kStrongAbility = 69;
constexpr int kBaseAbility = 70;

bool Contains(const Officers& list, const CBushou* o) { return std::find(list.begin(), list.end(), o) != list.end(); }
bool Contains(const Cities& list, const CCity* c) { return std::find(list.begin(), list.end(), c) != list.end(); }

int ServingCount(const CCity* c) {
    const CityIdList* serving = GetCityBushouList(c);
    return serving != nullptr ? static_cast<int>(serving->Size()) : 0;
}

// Returns a list of its own, so a caller may issue orders while going through it. Ids without a
// record are dropped, which can make it shorter than ServingCount says.
Officers ServingOf(const CCity* c) {
    Officers out;
    if (const CityIdList* serving = GetCityBushouList(c))
        for (const auto id : *serving)
            if (CBushou* o = FindBushou(id)) out.push_back(o);
    return out;
}

int PlayerHomeCity() {
    const CBushou* p = GetPlayerBushou();
    return p != nullptr ? p->GetCityId() : -1;
}

// Whether the plan may make the officer governor (kind 8) or move him as staff (kind 12).
bool CanAppointAs(const CBushou* o, int kind) {
    // The tests run from the widest to the narrowest. The player may become governor but is not
    // moved as staff, and an officer of the player's city who has a bond with him is not moved as
    // staff either. What is left at the end is a serving officer in the player's city, who is free
    // to go unless the player governs it. A held play record lifts all of this.
    if (o == nullptr || (kind != kKindTaishu && kind != kKindStaff)) return false;
    if (IsPlayRecordHeld()) return true;
    const CBushou* player = GetPlayerBushou();
    if (IsPlayerBushouRecord(o)) return kind == kKindTaishu;
    const int home = PlayerHomeCity();
    const bool inPlayerCity = player != nullptr && home >= 0 && o->GetCityId() == home;
    if (inPlayerCity && kind == kKindStaff && HasBushouKizuna(o, player)) return false;
    if (o->GetPost() == kPostServing || !inPlayerCity) return true;
    return player->GetPost() != kPostTaishu;
}

// 4 the capital (or the reference city of a city without a force), 0 next to a force with no
// agreement at all, else the front distance of the walk.
int CityClass(const SForceAiTurn& turn, const CCity* c, int reference) {
    const int force = GetCityForceId(c);
    // A city without a force has no capital to compare with, so the reference city, which the
    // passes set to the commander's own city, takes that place.
    if (force < 0) return c->GetId() == reference ? 4 : 3;
    if (GetForceCapitalIdById(force) == c->GetId()) return 4;
    if (HasHostileNeighbourCity(c, false)) return 0;
    const int front = turn.FrontOf(c->GetId());
    // Only 1 and 2 pass through unchanged. Any other front value, 0 included, becomes 3, because
    // class 0 is given solely by the hostile neighbour test above.
    return front == 1 || front == 2 ? front : 3;
}

std::array<Cities, kClassLists> ClassLists(const SForceAiTurn& turn, const Cities& cities, int reference) {
    std::array<Cities, kClassLists> out;
    for (CCity* c : cities) {
        // There are four lists for five class values, so class 4 is folded into list 3: the
        // capital stands among the rear cities. Within a list the cities keep the order they came
        // in, which is why callers sort them beforehand.
        const int k = std::min(CityClass(turn, c, reference), kClassLists - 1);
        out[static_cast<std::size_t>(k)].push_back(c);
    }
    return out;
}

// Class-0 cities that border the player's force (another valid force) go to the head of their list.
void BorderingPlayerFirst(std::array<Cities, kClassLists>& lists, int forceId) {
    const int playerForce = GetPlayerForceId();
    if (playerForce < 0 || playerForce == forceId) return;
    // The partition has to be stable: the order of the earlier sort still holds inside both the
    // bordering and the other cities, and the officers are handed out in that order.
    std::stable_partition(lists[0].begin(), lists[0].end(), [playerForce](const CCity* c) { return HasNeighbourCityOfForce(c, playerForce); });
}

void Remove(Officers& list, const Officers& gone) {
    std::erase_if(list, [&gone](const CBushou* o) { return Contains(gone, o); });
}

// The matching of the governor step and of the strong passes: going through the candidates in
// order, one who already holds (or lives in) a city of the class keeps it; the others are taken
// until the class has as many as cities left. Candidates given to one class are not offered to
// the next. Returns whether any class received officers.
struct SClassMatch {
    // Officer i of taken[k] belongs to city i of cities[k] once the matching is done. The cities
    // that keepers hold are no longer in the list, so it can be longer than taken when the
    // candidates run out, but never shorter.
    std::array<Officers, kClassLists> taken;
    std::array<Cities, kClassLists> cities;
    Officers keepers;
};
template <class Keeps>
bool MatchClasses(const std::array<Cities, kClassLists>& lists, const Officers& candidates, Keeps keeps, SClassMatch& m) {
    m.cities = lists;
    // Shared by all the classes, so each one goes on where the one before stopped and no candidate
    // is seen twice.
    std::size_t next = 0;
    bool any = false;
    for (int k = 0; k < kClassLists; ++k) {
        Cities& left = m.cities[static_cast<std::size_t>(k)];
        Officers& taken = m.taken[static_cast<std::size_t>(k)];
        // Each round uses up one place, either by striking a kept city or by adding an officer, so
        // a class of n cities consumes at most n candidates. With cities A and B, X holding
        // neither and Y holding B: X is taken, Y keeps B, and the loop ends with X facing A alone.
        while (next < candidates.size() && taken.size() < left.size()) {
            CBushou* o = candidates[next++];
            // Only the cities still left in this class are searched. An officer who holds a city
            // of a later class is therefore taken for this one if his turn comes here.
            const auto kept = std::find_if(left.begin(), left.end(), [&](const CCity* c) { return keeps(o, c); });
            if (kept != left.end()) {
                left.erase(kept);
                m.keepers.push_back(o);
            } else {
                taken.push_back(o);
            }
        }
        any = any || !taken.empty();
    }
    return any;
}

class CTransferPlan {
public:
    CTransferPlan(const SForceAiTurn& turn, STransferQueue& queue) : turn_(turn), queue_(queue) {}

    void PlanCommander(CBushou& commander);

private:
    int BaseCity(const CBushou& commander, const Cities& cities) const;
    void AppointForClasses(const CBushou& commander, const Cities& w, int mostTroops, Officers& pool);
    // Ability 1, 2 or 3 above 69, in the retainer order of that ability.
    void StrongPass(const CBushou& commander, const Cities& cities, Officers& pool, int ability, bool borderFirst);
    void StaffPass(const CBushou& commander, const Cities& w, Officers& pool);
    void IssueQueued(const CBushou& commander);

    const SForceAiTurn& turn_;
    STransferQueue& queue_;
};

int CTransferPlan::BaseCity(const CBushou& commander, const Cities& cities) const {
    // A single city needs no scoring. The caller has already turned back when there are none, so
    // the scan below finds at least one.
    if (cities.size() == 1) return cities[0]->GetId();
    const bool ruler = IsBushouRuler(&commander);
    const CForce* force = FindBushouForce(&commander);
    const int rulerCorps = GetForceRulerGundanId(force);
    const int capital = GetForceCapitalId(force);
    const int home = commander.GetCityId();
    const CBushou* player = GetPlayerBushou();
    bool playerRetainer = false;
    if (player != nullptr)
        for (int k = 0; k < 3; ++k) {
            const auto s = static_cast<std::size_t>(k);
            const CGundan* corps = FindBushouGundan(&commander);
            // The ruler's retainers are read from the force and a corps leader's from his corps.
            // Having the player among the three slots counts as much as the commander's own
            // ability when a front city is weighed.
            const int holder = ruler ? (force != nullptr ? force->juushinId[s] : -1) : (corps != nullptr ? corps->juushinId[s] : -1);
            playerRetainer = playerRetainer || holder == player->id;
        }
    const bool able = GetBushouEffectiveAbility(&commander, 0, true) >= kBaseAbility;
    int best = -1;
    int bestScore = -1;
    for (const CCity* t : cities) {
        const int id = t->GetId();
        // Two points for the ruler go to the cities of his own corps, for a corps leader to the
        // capital. The front point comes on top, so c runs from 0 to 3.
        int c = (ruler ? t->GetGundanId() == rulerCorps : id == capital) ? 2 : 0;
        if (turn_.FrontOf(id) == 0 && (able || playerRetainer)) ++c;
        const int s = std::find(kPreferredBaseCities.begin(), kPreferredBaseCities.end(), id) != kPreferredBaseCities.end() ? 1 : 0;
        const int f = id == kFavouredBaseCity ? 1 : 0;
        const int h = id == home ? 1 : 0;
        // This is 8c + 4s + 2f + h, so a higher criterion cannot be outweighed by all the lower
        // ones together, which reach 7 at most. With c 2, s 1, f 0 and h 1 the score is 21. On
        // equal scores the city listed first stays.
        const int score = ((c * 2 + s) * 2 + f) * 2 + h;
        if (score > bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

void CTransferPlan::AppointForClasses(const CBushou& commander, const Cities& w, int mostTroops, Officers& pool) {
    Officers listed;
    ListTaishuCandidates(listed, w, -1);
    Officers g;
    for (CBushou* o : pool)
        if (CanAppointAs(o, kKindTaishu) && o->GetPost() != kPostRuler && o->GetPost() != kPostGundanLeader && Contains(listed, o))
            g.push_back(o);
    if (g.size() > 1) {
        // TaishuCandidateKey reads the city with the most troops from this slot, so it is
        // published only for the length of the sort and set back to -1 straight after.
        GetSortContext().transferReferenceId = mostTroops;
        SortRecordListByKey(g, TaishuCandidateKey);
        GetSortContext().transferReferenceId = -1;
        // The cut keeps the best candidates, as many as there are cities. Since the matching
        // spends one city on each candidate, everyone left in g ends up either keeping his city or
        // being taken.
        if (g.size() > w.size()) g.resize(w.size());
    }
    SClassMatch m;
    const bool any = MatchClasses(ClassLists(turn_, w, commander.GetCityId()), g,
                                  [](const CBushou* o, const CCity* c) { return c->GetTaishuId() == o->id; }, m);
    // Governors who stay where they are leave the pool even when nobody else is appointed, or the
    // later passes could move them away from their city.
    Remove(pool, m.keepers);
    if (!any) return;
    for (int k = 0; k < kClassLists; ++k) {
        const auto s = static_cast<std::size_t>(k);
        if (!m.taken[s].empty()) AppointGovernors(turn_, commander.id, m.taken[s], m.cities[s]);
    }
    Remove(pool, g);
}

void CTransferPlan::StrongPass(const CBushou& commander, const Cities& cities, Officers& pool, int ability, bool borderFirst) {
    Officers strong;
    for (CBushou* o : pool)
        if (CanAppointAs(o, kKindStaff) && GetBushouEffectiveAbility(o, ability, false) > kStrongAbility) strong.push_back(o);
    SortRecordListByKey(strong, [ability](const CBushou* o) { return RetainerKey(o, ability); });
    auto lists = ClassLists(turn_, cities, commander.GetCityId());
    if (borderFirst) BorderingPlayerFirst(lists, turn_.forceId);
    SClassMatch m;
    // An officer already living in a city of the class counts as that city's strong officer and
    // stays there. Each pass so gives a city one such officer at most.
    const bool any = MatchClasses(lists, strong, [](const CBushou* o, const CCity* c) { return o->GetCityId() == c->GetId(); }, m);
    Remove(pool, m.keepers);
    if (!any) return;
    for (int k = 0; k < kClassLists; ++k) {
        const auto s = static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < m.taken[s].size() && i < m.cities[s].size(); ++i)
            queue_.Queue(m.taken[s][i]->id, m.cities[s][i]->GetId());
        // Placed officers leave the pool at once. One who is strong in several abilities is
        // therefore used by the first pass that takes him and is not queued a second time.
        Remove(pool, m.taken[s]);
    }
}

void CTransferPlan::StaffPass(const CBushou& commander, const Cities& w, Officers& pool) {
    auto lists = ClassLists(turn_, w, commander.GetCityId());
    BorderingPlayerFirst(lists, turn_.forceId);
    Officers staff;
    for (CBushou* o : pool)
        if (o->GetPost() == kPostServing && CanAppointAs(o, kKindStaff)) staff.push_back(o);
    SortRecordListByKey(staff, AbilitySumKey);
    if (staff.empty() || w.empty()) return;
    // Rounded up: 7 officers for 3 cities give (7 + 3 - 1) / 3 = 3 each. Because q times the
    // number of cities is at least the number of officers, the shares cover everybody even when
    // the last class has no city. The empty case has to return first, as this divides by the
    // number of cities.
    const std::size_t q = (staff.size() + w.size() - 1) / w.size();
    const CBushou* player = GetPlayerBushou();
    const int playerHome = PlayerHomeCity();
    std::size_t next = 0;
    for (int k = 0; k < kClassLists; ++k) {
        const Cities& cities = lists[static_cast<std::size_t>(k)];
        if (cities.empty()) continue;
        // A class takes q officers for each of its cities and the last one takes the rest. With 7
        // officers, q 3, one city in class 0 and two in class 3, the shares are 3 and 4.
        const std::size_t end = k == kClassLists - 1 ? staff.size() : std::min(staff.size(), next + q * cities.size());
        Officers share(staff.begin() + static_cast<std::ptrdiff_t>(next), staff.begin() + static_cast<std::ptrdiff_t>(end));
        next = end;
        std::vector<std::size_t> count(cities.size(), 0);
        for (std::size_t i = 0; i < cities.size(); ++i) {
            const CCity* c = cities[i];
            if (player != nullptr && c->GetId() == playerHome) {
                // The player and the officers bonded to him are not moved as staff, yet they fill
                // places in his city. Counting them first keeps the city from receiving a full
                // share on top. With a held play record the bonded officers are ordinary staff, so
                // they are not counted here.
                if (player->GetPost() == kPostServing) ++count[i];
                if (!IsPlayRecordHeld())
                    for (const CBushou* o : ServingOf(c))
                        if (!IsPlayerBushouRecord(o) && o->GetPost() == kPostServing && HasBushouKizuna(o, player)) ++count[i];
            }
            // Residents stay without an order as long as their city has room. This is done for all
            // the cities of the class before any gap is filled, otherwise someone could be sent
            // off to an earlier city although his own still needed him.
            for (auto it = share.begin(); it != share.end() && count[i] < q;) {
                if ((*it)->GetCityId() == c->GetId()) {
                    ++count[i];
                    it = share.erase(it);
                } else {
                    ++it;
                }
            }
        }
        std::size_t front = 0;
        for (std::size_t i = 0; i < cities.size(); ++i)
            for (; count[i] < q && front < share.size(); ++count[i]) queue_.Queue(share[front++]->id, cities[i]->GetId());
        // Officers are left over only when places were counted in advance for the player's city.
        // The limit then rises by one each round: with q 2, counts of 4 and 2 and two officers
        // left, the second city gets one at limit 3 and one at limit 4, which ends at 4 and 4.
        for (std::size_t quota = q + 1; front < share.size(); ++quota)
            for (std::size_t i = 0; i < cities.size() && front < share.size(); ++i)
                if (count[i] < quota) {
                    queue_.Queue(share[front++]->id, cities[i]->GetId());
                    ++count[i];
                }
    }
}

void CTransferPlan::IssueQueued(const CBushou& commander) {
    std::size_t i = 0;
    while (i < queue_.cities.size()) {
        const int city = queue_.cities[i];
        Officers run;
        // Only neighbouring entries for the same city are joined into one order; a city that comes
        // up again later in the queue gets another. Ids without a record are skipped, and a run
        // left empty by that issues nothing.
        for (; i < queue_.cities.size() && queue_.cities[i] == city; ++i)
            if (CBushou* o = FindBushou(queue_.officers[i])) run.push_back(o);
        IssueTransferOrder(turn_, commander.id, run, city);
    }
    queue_.Clear();
}

void CTransferPlan::PlanCommander(CBushou& commander) {
    const bool ruler = IsBushouRuler(&commander);
    Cities cities;
    // The base of a ruler is sought among all the cities of his force, while the officers below
    // are spread only over w, the cities of his own corps.
    if (ruler) (void)ListForceCities(FindBushouForce(&commander), &cities);
    else ListGundanCitiesOfBushou(cities, commander.id);
    if (cities.empty()) return;
    int mostTroops = -1;
    int most = -1;
    int officers = 0;
    for (const CCity* c : cities) {
        // Since the search begins at -1, even a first city without troops is recorded. On equal
        // troops the earlier city stays.
        const int troops = GetCityTotalTroops(c, true) + 1;
        if (troops > most) {
            most = troops;
            mostTroops = c->GetId();
        }
        officers += ServingCount(c);
    }
    const int base = BaseCity(commander, cities);

    Cities w;
    ListGundanCitiesOfBushou(w, commander.id);
    if (w.size() > 1) {
        // The sort comes before any class list is built, because the lists take over the order of
        // w. TransferCityKey reads the base city from the slot.
        GetSortContext().transferReferenceId = base;
        SortRecordListByKey(w, TransferCityKey);
        GetSortContext().transferReferenceId = -1;
    }
    Officers pool;
    ListIdouCandidates(pool, commander.id, w);
    std::erase_if(pool, [](const CBushou* o) {
        const int post = o->GetPost();
        // Posts 2 and 6 are spared here so that the governor step can still weigh their holders.
        // They are removed right after it, which keeps them out of the strong and staff passes.
        return post == 0 || post == 1 || post == 3 || post == 4 || post == 5 || post == 7;
    });
    AppointForClasses(commander, w, mostTroops, pool);
    std::erase_if(pool, [](const CBushou* o) { return o->GetPost() == 2 || o->GetPost() == 6; });

    // This stands before the check for a single city, so a commander with just one city in his
    // corps can still be moved to his base.
    if (base >= 0 && base != commander.GetCityId()) {
        Officers entourage;
        ListBushouKeyRetainers(&entourage, &commander, true);
        IssueTransferOrder(turn_, commander.id, entourage, base);
    }
    if (w.size() <= 1) return;

    const CBushou* player = GetPlayerBushou();
    CCity* playerCity = player != nullptr ? FindBushouHomeCity(player) : nullptr;
    if (player != nullptr && player->GetState() == kBushouServing && playerCity != nullptr && turn_.variant == 0 && Contains(w, playerCity) &&
        ServingCount(playerCity) < officers / static_cast<int>(w.size()) + 3) {
        const Officers there = ServingOf(playerCity);
        Remove(pool, there);
        std::erase(w, playerCity);
    }
    const bool governs = player != nullptr && player->GetPost() == kPostTaishu;
    Cities pass1;
    Cities pass2;
    for (CCity* c : w) {
        // A city the player governs gets no strong officers, but it remains in w and takes part in
        // the staff pass.
        if (governs && c == playerCity) continue;
        pass1.push_back(c);
        const CBushou* g = FindBushou(c->GetTaishuId());
        // The second and third ability are only placed where the governor actually lives in his
        // city; a city whose governor is absent or missing gets the first pass alone.
        if (g != nullptr && g->GetCityId() == c->GetId()) pass2.push_back(c);
    }
    StrongPass(commander, pass1, pool, 1, false);
    StrongPass(commander, pass2, pool, 2, false);
    StrongPass(commander, pass2, pool, 3, true);
    StaffPass(commander, w, pool);
    IssueQueued(commander);
}

}  // namespace

void IssueTransferOrder(const SForceAiTurn& turn, int actorId, const std::vector<CBushou*>& officers, int cityId) {
    // Callers rely on an empty list being ignored: a queue run whose ids all fail to resolve, or a
    // governor without followers, simply produces no order.
    if (actorId < 0 || actorId >= CBushou::kCount || officers.empty() || cityId < 0 || cityId >= CCity::kCount) return;
    CCmdIdouMeireiParam c;
    c.Reset();
    c.SetActor(actorId);
    c.noDialog = turn.direct ? 1 : 0;
    c.Refresh();
    c.AssignToCity(officers, cityId);
    c.silent = static_cast<std::uint8_t>(turn.variant);
    CCmdIdouMeireiExec exec;
    exec.CopyFrom(c);
    (void)exec.Run();
}

// Pairs the two lists by position and stops at the shorter one, so surplus cities keep their
// present state. A pair with a null on either side is passed over without shifting the others.
void AppointGovernors(const SForceAiTurn& turn, int actorId, const std::vector<CBushou*>& officers, const std::vector<CCity*>& cities) {
    for (std::size_t i = 0; i < officers.size() && i < cities.size(); ++i) {
        CBushou* o = officers[i];
        CCity* city = cities[i];
        if (o == nullptr || city == nullptr) continue;
        // When the player moves from one governorship to another, the officers of his home city
        // whose post value is at least that of a governor are sent to the new city. They are
        // gathered and ordered off before his own appointment runs.
        if (IsPlayerBushouRecord(o) && o->GetPost() == kPostTaishu) {
            Officers followers;
            for (CBushou* f : ServingOf(FindBushouHomeCity(o)))
                if (f != o && f->GetPost() >= kPostTaishu) followers.push_back(f);
            IssueTransferOrder(turn, actorId, followers, city->GetId());
        }
        CCmdTaishuNinmeiParam c;
        c.Reset();
        c.actorId = actorId;
        c.targetBushouId = o->id;
        c.targetCityId = city->GetId();
        c.silent = static_cast<std::uint8_t>(turn.variant);
        c.noDialog = turn.direct ? 1 : 0;
        c.Refresh();
        CCmdTaishuNinmeiExec exec;
        exec.CopyFrom(c);
        if (IsPlayerBushou(static_cast<std::uint32_t>(actorId)) && !turn.direct) exec.Init();
        (void)exec.Run();
    }
}

void PlanForceTransfers(const SForceAiTurn& turn, STransferQueue& queue) {
    queue.Clear();
    // A direct turn skips the calendar, the player's absence and the waiting time. The queue is
    // cleared before these checks, so it is empty after an early return as well.
    if (!turn.direct) {
        if (!IsForcePersonnelDay(turn.forceId)) return;
        if (IsPlayerBushouAway()) return;
        if (!IsForceAiWaitOver(turn.forceId, kTransferKind, nullptr)) return;
    }
    CForce* force = FindForce(turn.forceId);
    if (force == nullptr) return;
    Cities cities;
    (void)ListForceCities(force, &cities);
    CBushou* ruler = nullptr;
    Officers leaders;
    for (const CCity* c : cities)
        for (CBushou* o : ServingOf(c)) {
            // A ruler or leader who is the player makes his own decisions, so no plan is drawn up
            // for him except while a story event runs.
            if (IsPlayerBushouRecord(o) && !IsStoryEventRunning()) continue;
            if (IsBushouRuler(o)) ruler = o;
            else if (IsBushouGundanLeader(o) && !Contains(leaders, o)) leaders.push_back(o);
        }
    // Sorting by id makes the sequence independent of how the cities list their officers. The
    // ruler is put in front only afterwards, so his orders are issued before any corps leader's
    // are planned.
    std::sort(leaders.begin(), leaders.end(), [](const CBushou* a, const CBushou* b) { return a->id < b->id; });
    if (ruler != nullptr) leaders.insert(leaders.begin(), ruler);
    CTransferPlan plan(turn, queue);
    for (CBushou* commander : leaders) {
        plan.PlanCommander(*commander);
        queue.Clear();
    }
}
