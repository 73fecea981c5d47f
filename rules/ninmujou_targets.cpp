/*
 * Sums the stocks of a force's cities, lists the cities, officers and forces a letter may concern,
 * and tests whether the player's officer can join the work behind a letter. The sums, the covered
 * cities and the join test read the game data directly, while the recruiting and diplomacy lists
 * are handed on to the rules of those fields. The lists are the caller's vectors and hold pointers
 * into the game's own records.
 */
#include "rules/ninmujou_targets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/diplomacy_targets.h"
#include "rules/gundan_rules.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/recruit_targets.h"

namespace {

// These two bounds repeat the bases of the letter numbering in ninmujou_rules.cpp and must change
// together with them.
constexpr int kForceLetterBlockStart = 540;
constexpr int kCorpsBlockStart = 1080;

// The read function picks the stock, so gold and food share one scan. Each city is clamped to
// 0-kStockMax, so a negative stock counts as 0, and the 64-bit sum is cut to INT32_MAX instead of
// overflowing.
template <class Read>
int SumOverCities(int forceId, Read read) {
    if (forceId < 0 || forceId >= CForce::kCount) return 0;
    std::int64_t sum = 0;
    for (const CCity& city : GetGameData().cities)
        if (city.IsValid() && GetCityForceId(&city) == forceId) sum += std::clamp<std::int32_t>(read(city), 0, CCity::kStockMax);
    return static_cast<int>(std::min<std::int64_t>(sum, INT32_MAX));
}

}  // namespace

int GetForceTotalGoldById(int forceId) {
    return SumOverCities(forceId, [](const CCity& c) { return c.kin; });
}

int GetForceTotalFoodById(int forceId) {
    return SumOverCities(forceId, [](const CCity& c) { return c.hyourou; });
}

void ListNinmujouCities(std::vector<CCity*>& out, int letterId) {
    out.clear();
    if (letterId < 0 || letterId >= CNinmujou::kFreeBlockStart) return;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    const int issuer = ReadBushouId(letter.letterWordB);
    // Without an issuer the superior is not looked up at all, and the list stays empty.
    const CBushou* superior = FindBushou(issuer < 0 ? -1 : GetBushouSuperiorId(issuer, false));
    if (superior == nullptr) return;
    if (letterId < kForceLetterBlockStart) {
        if (CCity* home = FindCity(ReadCityId(superior->cityId)); home != nullptr) out.push_back(home);
        return;
    }
    const int force = GetBushouForceId(superior);
    const int corps = ReadGundanId(superior->gundanId);
    for (CCity& city : GetGameData().cities) {
        if (!city.IsValid()) continue;
        // The tests for 0 or more are needed because a superior without a force or corps reads as
        // -1 and would otherwise match every city that also reads as -1.
        const bool covered = letterId < kCorpsBlockStart ? force >= 0 && GetCityForceId(&city) == force
                                                         : corps >= 0 && ReadGundanId(city.gundanId) == corps;
        if (covered) out.push_back(&city);
    }
}

void ListBushouInReachOfForce(std::vector<CBushou*>& out, int officerId, bool busy) {
    ListTouyouTargets(out, officerId, busy);
}

void ListServingBushouInReach(std::vector<CBushou*>& out, int officerId, bool busy) {
    ListBushouInReachOfForce(out, officerId, busy);
    // The wide list is built first and then thinned; an officer without a valid corps has no force
    // behind it and drops out here.
    std::erase_if(out, [](const CBushou* b) { return GetGundanForceIdById(ReadGundanId(b->gundanId)) < 0; });
}

// These wrappers fix which diplomacy rule answers for which letter kind; the called rule alone
// fills the list.
void ListGaikouTargets30(std::vector<CForce*>& out, int forceA, bool skip) { ListShinzenTargets(out, forceA, skip); }
void ListGaikouTargets31(std::vector<CForce*>& out, int forceA, int demandType, bool skip) {
    ListYoukyuuTargets(out, forceA, demandType, skip);
}
void ListGaikouTargets32(std::vector<CForce*>& out, int forceA, bool skip) { ListDoumeiTargets(out, forceA, skip); }
void ListGaikouTargets33(std::vector<CForce*>& out, int forceA, bool skip) { ListYouseiTargets(out, forceA, skip); }
void ListGaikouTargets34(std::vector<CForce*>& out, int forceA, bool skip) { ListTeisenTargets(out, forceA, skip); }
void ListGaikouTargets35(std::vector<CForce*>& out, int forceA, bool skip) { ListKankokuTargets(out, forceA, skip); }

bool CanPlayerJoinLetterWork(int letterId) {
    constexpr int kCityWorkKinds = 5;
    constexpr int kDaysSinceStart = 3;
    constexpr int kDaysLeft = 10;
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const CGame& game = GetGameData();
    const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
    if (letter.letterKind >= 60) return false;
    // Only slot 0 counts as the holder; the other officers of the letter are not asked.
    const int holderId = letter.GetBushouId(0);
    const CBushou* holder = FindBushou(holderId);
    const int player = GetPlayerBushouId();
    if (holder == nullptr || !IsBushouOnMission(holderId) || FindBushou(player) == nullptr) return false;
    const int actionId = ReadRecordId(holder->behaviorId, CBushouBehavior::kCount);
    if (actionId < 0) return false;
    const CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(actionId)];
    for (int n = 0; n < 3; ++n) {
        const CBushou* participant = FindBushou(action.GetBushouId(n));
        // An empty place among the three is no obstacle, but one officer whom the player cannot
        // visit closes the work to him.
        if (participant == nullptr) continue;
        if (participant->workKind != 0) return false;  // joined as a visitor
        int reason = -1;
        if (holderId != player && !CanVisitBushou(&reason, player, action.GetBushouId(n))) return false;
    }
    if (action.kind >= kCityWorkKinds) return false;
    const int today = game.GetDayCount();
    // Both limits are inclusive. Work begun on day 100 and due on day 113 can be joined on day 103
    // only: 103 >= 100 + 3 and 113 >= 103 + 10.
    return today >= action.startDay + kDaysSinceStart && action.dueDay >= today + kDaysLeft;
}
