// The computer forces' road guards (handler 5) and sallies (handler 8): the nodes around a city
// that hostile armies approach are held by the armies standing in the city, re-equipped and
// resupplied, or by a guard sortie; a city already under attack sallies out.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "command/force_ai_orderings.h"
#include "command/force_ai_sortie_steps.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/army_command.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/record_ids.h"
#include "rules/sortie_planning.h"

namespace {

constexpr int kGuardSwitchBit = 85;
constexpr int kSallySwitchBit = 84;
constexpr int kFourthPlaceFirst = 380;
constexpr int kFourthPlaceLast = 459;
constexpr int kSallySoldiers = 3000;

bool IsFourthPlace(int node) { return node >= kFourthPlaceFirst && node <= kFourthPlaceLast; }

int MissionNode(const CGunzei& army) {
    const CNode* node = army.target.IsNone() ? nullptr : army.target.GetNode();
    return node != nullptr ? static_cast<int>(node->id) : -1;
}

// The guard entries of a threatened city: code 0 for a place of the fourth kind that no guard of
// the force holds yet, else 1 when the node is in danger and -1 when not.
std::vector<SSortieNodeTarget> ListGuardEntries(const CForce& force, CCity& city, std::map<int, int>& threat) {
    std::vector<CGunzei*> heading;
    (void)ListGunzeiBoundForCity(&heading, ReadCityId(city.id));
    std::vector<int> nodes;
    ListCityGuardNodes(&city, &nodes);
    const int own = ReadForceId(force.id);
    CGame& game = GetGameData();
    std::vector<SSortieNodeTarget> entries;
    for (const int m : nodes) {
        if (!IsCityInterceptPlace(&city, m, false, &heading)) continue;
        threat[m] = GetNodeThreat(&force, m);
        const int danger = threat[m] >= 1 ? 1 : -1;
        int code = danger;
        if (IsFourthPlace(m)) {
            const auto guard = std::find_if(game.gunzeis.begin(), game.gunzeis.end(), [&](const CGunzei& a) {
                return IsGunzeiInService(&a) && GetGunzeiForceId(&a) == own && a.stateCode == kGunzeiMissionGuard &&
                       MissionNode(a) == m;
            });
            if (guard == game.gunzeis.end()) code = 0;
        }
        entries.push_back({m, code});
    }
    return entries;
}

// The armies of the force that can hold a node for the city: formed, computer-commanded and out
// of battle, moving to a city (mission 4), and standing on the city's node or on none; more
// soldiers first, then the lower id.
std::vector<CGunzei*> ListGuardArmies(const CForce& force, const CCity& city) {
    const int own = ReadForceId(force.id);
    const int cityId = ReadCityId(city.id);
    CGame& game = GetGameData();
    std::vector<CGunzei*> armies;
    std::vector<int> soldiers(CGunzei::kCount, 0);
    for (int id = 0; id < CGunzei::kCount; ++id) {
        CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        if (!IsGunzeiInService(&army) || GetGunzeiForceId(&army) != own || !IsGunzeiPlayerControlled(id, true, true) ||
            army.stateCode != kGunzeiMissionMove)
            continue;
        const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(id));
        const CNode* at = func != nullptr ? func->GetCurrentNode() : nullptr;
        if (at != nullptr && static_cast<int>(at->id) != cityId) continue;
        soldiers[static_cast<std::size_t>(id)] = GetGunzeiTroops(&army);
        armies.push_back(&army);
    }
    SortRecordList(armies, [&soldiers](const CGunzei* a, const CGunzei* b) {
        const int sa = soldiers[a->id];
        const int sb = soldiers[b->id];
        return sa != sb ? sa > sb : a->id < b->id;
    });
    return armies;
}

}  // namespace

void CForceAi::PlanSortieB() {
    if (IsAiSwitchBitSet(kGuardSwitchBit) || force == nullptr) return;
    const int own = ReadForceId(force->id);
    const int defended = GetDefendedCityId(*force);
    CGame& game = GetGameData();

    struct SGuardCity {
        CCity* city;
        std::vector<SSortieNodeTarget> entries;
    };
    std::vector<SGuardCity> guarded;
    std::map<int, int> threat;
    for (int p = 0; p < CCity::kCount; ++p) {
        CCity& city = game.cities[static_cast<std::size_t>(p)];
        if (GetCityForceIdById(p) != own && p != defended) continue;
        const int level = GetCityThreatLevel(&city, nullptr);
        if (level < 1 || level > 4) continue;
        std::vector<SSortieNodeTarget> entries = ListGuardEntries(*force, city, threat);
        if (!entries.empty()) guarded.push_back({&city, std::move(entries)});
    }

    for (SGuardCity& g : guarded) {
        // Each node's threat is taken once, before the sort, as the entries were listed.
        SSortieNodeTargetOrder order;
        order.threatAt = [&threat](int node) { return threat[node]; };
        SortRecordList(g.entries, order);
        CCity& city = *g.city;
        for (const SSortieNodeTarget& entry : g.entries) {
            int m = GetNodeThreat(force, entry.node);
            const std::vector<CGunzei*> guards = ListGuardArmies(*force, city);
            for (CGunzei* army : guards) {
                m -= SendGunzeiToGuardNode(army, &city, force, entry.node);
                if (m < 0) break;
            }
            if (GetCityForceId(&city) != own || IsCityUnderPlayerCommand(&city) || (m <= 0 && !guards.empty()))
                continue;
            const int commander = GetCitySortieCommanderId(&city);
            std::vector<CBushou*> officers;
            if (ListCitySortieBushou(&city, &officers, commander, -1) > 0 &&
                GetCitySortieTroops(&city, nullptr, commander, false, -1) != 0)
                (void)LaunchGuardSortie(&city, force, commander, entry.node);
        }
    }
}

void CForceAi::PlanSortieC() {
    if (IsAiSwitchBitSet(kSallySwitchBit) || force == nullptr) return;
    std::vector<CCity*> sally;
    for (CCity* city : cities) {
        if (city == nullptr || IsCityUnderPlayerCommand(city)) continue;
        const int commander = GetCitySortieCommanderId(city);
        std::vector<CBushou*> officers;
        if (GetCitySortieTroops(city, city, commander, true, -1) >= kSallySoldiers &&
            ListCitySortieBushou(city, &officers, commander, kSortiePresentOnly) > 0 &&
            GetCityThreatLevel(city, nullptr) > 4)
            sally.push_back(city);
    }
    for (CCity* city : sally)
        if (!LaunchSallySortie(city, GetCitySortieCommanderId(city))) return;
}
