/*
 * Chooses who orders a city work and who carries it out. The planner lines up the post-holders of
 * the city, its corps and its force, and for each one that passes the tests asks the worker pick,
 * which scores the officers eligible for that orderer; the first orderer with a worker ends the
 * search. Gains are only estimated here, by filling the candidate records that the gain formulas
 * read, and no order is given. Both public functions reset the list and the gain on entry, so a
 * failed call leaves no old result behind.
 */
#include "rules/ai_city_work.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/ai_development.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/shared_helpers.h"

namespace {

// A task outside 0-29 and a task whose table entry has skill -1 both count as unskilled, without a
// skill lookup.
bool HasTaskSkill(const CBushou* officer, int task) {
    const int skill = task >= 0 && task < 30 ? GetAiTask(task).skill : -1;
    return skill >= 0 && GetBushouSkillValue(officer, skill, false) != 0;
}

// Patrol and barracks have formulas of their own and return early. What is left indexes the
// three-entry tables below, so workKind must be 0 to 2 by then.
int CityWorkGain(const CBushou* c, int cityId, int workKind, int task) {
    const int id = ReadOwnBushouId(c);
    const bool skilled = HasTaskSkill(c, task);
    if (workKind == kWorkPatrol) return ComputeJunsatsuGain(id, 15, -1, cityId, -1, false);
    if (workKind == kWorkBarracks) {
        SHeishaCandidate h;
        h.actor = id;
        h.troopKind = 0;
        h.plan = skilled ? 21 : 19;
        h.planChosen = true;
        h.house = 21;
        h.city = cityId;
        return ComputeHeishaGain(h);
    }
    static constexpr int kPlanSkilled[] = {2, 7, 12};
    static constexpr int kPlanPlain[] = {0, 5, 10};
    static constexpr int kHouse[] = {0, 7, 14};
    SNaiseiCandidate n;
    n.actor = id;
    n.workKind = workKind;
    n.ability = task >= 0 && task < 30 ? GetAiTask(task).ability : 4;
    n.plan = skilled ? kPlanSkilled[workKind] : kPlanPlain[workKind];
    n.planChosen = true;
    n.city = cityId;
    n.capped = true;
    n.house = kHouse[workKind];
    n.scope = 0;
    return ComputeNaiseiCandidateGain(n);
}

// The sum over the four abilities of 200 minus the officer's capped ability with its item and
// rank parts: the weaker all-rounder scores higher.
int SpareScore(const CBushou* c) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        int a = ReadAbilityByte(c->ability[static_cast<std::size_t>(i)]);
        if (c->condition != 0) a /= 2;
        a = std::clamp(a, 1, 100);
        const int b = std::clamp(GetBushouBestItemValue(c, i) + GetBushouRankLevel(c, i), 0, 20);
        // Ability 80 with parts worth 10 adds 200 - 90 = 110. The capped total lies in 1 to 120,
        // so an ability adds 80 to 199 and the whole score lies in 320 to 796.
        sum += 200 - std::clamp(a + b, 1, 120);
    }
    return sum;
}

}  // namespace

bool PickBestCityWorker(int* gain, std::vector<CBushou*>& worker, int actorId, int cityId, int workKind, int task,
                        int family) {
    worker.clear();
    if (gain != nullptr) *gain = 0;
    CCity* city = FindCity(cityId);
    if (FindBushou(actorId) == nullptr || workKind < 0 || workKind > 4 || city == nullptr) return false;
    std::vector<CBushou*> candidates;
    ListEligibleBushouInCities(actorId, candidates, {city}, family, false);
    const CBushou* player = GetPlayerBushou();
    // While his location kind is 1, the player's own officer is taken off the list, so the
    // computer does not pick him as a worker.
    if (player != nullptr && player->GetLocationKind() == 1) {
        const auto it = std::find(candidates.begin(), candidates.end(), player);
        if (it != candidates.end()) candidates.erase(it);
    }
    std::uint64_t best = 0;
    CBushou* winner = nullptr;
    int winnerGain = 0;
    for (CBushou* c : candidates) {
        // One point of gain weighs 800, more than SpareScore can differ between two officers, so
        // the spare score decides only between equal gains: gain 12 with 320 makes 9920, gain 11
        // with 796 makes 9596.
        const int j = CityWorkGain(c, cityId, workKind, task);
        // Scores compare unsigned.
        const std::uint64_t score =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(j) * 800 + SpareScore(c));
        if (winner == nullptr || score > best) {
            best = score;
            winner = c;
            winnerGain = j;
        }
    }
    if (winner == nullptr || best == 0) return false;
    worker.push_back(winner);
    if (gain != nullptr) *gain = winnerGain;
    return true;
}

int PlanCityWorkAssignment(std::vector<CBushou*>& worker, int* gain, int cityId, int workKind, int task) {
    worker.clear();
    if (gain != nullptr) *gain = 0;
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return -1;
    const CForce* force = FindForce(GetCityForceId(city));
    const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
    if (force == nullptr || corps == nullptr) return -1;
    const bool domestic = task >= 0 && task <= 2;
    const bool military = task == 3 || task == 4;
    const int family = domestic ? 0 : military ? 1 : 4;
    const int ruler = force->GetRulerId();
    const int leader = corps->GetLeaderId();
    const int governor = city->GetTaishuId();

    struct Try {
        int id;
        bool keyRetainer;
    };
    std::vector<Try> order;
    // The specialised retainer goes before the first one: task 1 tries slots 1 and 0, task 3 slots
    // 2 and 0, task 9 slot 0 alone. Ids without an officer record are skipped in the loop below.
    const auto retainers = [&](int second, int third, int first, bool onlyOfCorps) {
        const auto add = [&](int id) {
            if (onlyOfCorps) {
                const CBushou* o = FindBushou(id);
                if (o == nullptr || ReadGundanId(o->gundanId) != corps->id) return;
            }
            order.push_back({id, true});
        };
        if (domestic) add(second);
        if (military) add(third);
        add(first);
    };
    retainers(city->GetJuushinId(1), city->GetJuushinId(2), city->GetJuushinId(0), false);
    // A governor who is also ruler or corps leader is left out here, because he gets his turn at
    // that later place.
    if (governor != ruler && governor != leader) order.push_back({governor, false});
    retainers(ReadBushouId(corps->juushinId[1]), ReadBushouId(corps->juushinId[2]), ReadBushouId(corps->juushinId[0]),
              false);
    if (leader != ruler) order.push_back({leader, false});
    retainers(ReadBushouId(force->juushinId[1]), ReadBushouId(force->juushinId[2]), ReadBushouId(force->juushinId[0]),
              true);
    order.push_back({ruler, false});

    for (const Try& t : order) {
        if (FindBushou(t.id) == nullptr || !CanBushouReceiveNinmujou(t.id)) continue;
        // The chance test applies to key retainers alone; governor, leader and ruler pass without
        // it. An orderer for whom no worker is found does not end the search.
        if (t.keyRetainer && !CanBushouDoAiTask(t.id, task, false, false)) continue;
        if (PickBestCityWorker(gain, worker, t.id, cityId, workKind, task, family)) return t.id;
    }
    worker.clear();
    if (gain != nullptr) *gain = 0;
    return -1;
}
