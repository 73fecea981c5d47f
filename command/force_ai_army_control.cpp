// The computer forces' control of their armies in the field: the recall handler (3), which keeps,
// changes or ends each marching army's mission, and the guard return (6), which brings road guards
// home when their city is attacked, their post no longer guards it or their food runs low.
#include <cstdint>
#include <utility>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "data/battle_base.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/state_stack.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "rules/record_lists.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kRecallSwitchBit = 87;
constexpr int kGuardReturnSwitchBit = 86;
constexpr int kNearestCity = 60;
constexpr int kGuardLowDays = 30;

const CGunzeiFunc* FuncOf(const CGunzei& army) { return GetGunzeiFunc(static_cast<std::uint32_t>(army.id)); }

// In a battle: the battle state, or held in one.
bool IsFighting(const CGunzei& army) {
    const CGunzeiFunc* func = FuncOf(army);
    return func != nullptr && (func->CurrentState() == kStateInBattle || func->IsLocked());
}

bool IsInPlayersBattle(const CGunzei& army) {
    const int base = GetGunzeiBattleBase(&army, nullptr);
    return base >= 0 && IsPlayerInBattleBase(base);
}

// The city of the mission target when the target is a city's place; -1 otherwise.
int MissionCity(const CGunzei& army) {
    return army.target.Kind() == TargetKind::Place && army.target.Index() < CCity::kCount ? army.target.Index() : -1;
}

int NodeIdOf(const CNode* node) { return node != nullptr ? static_cast<int>(node->id) : -1; }

bool IsActiveTarget(const STargetRef& ref) {
    const CTargetFunc* target = ref.IsNone() ? nullptr : ref.GetMapTarget();
    return target != nullptr && target->IsActive();
}

// Some army on the map lays siege to the city's node.
bool IsCityBesieged(int cityId) {
    for (std::uint32_t id = 0; id < CGunzei::kCount; ++id) {
        const CGunzeiFunc* func = GetGunzeiFunc(id);
        if (func == nullptr || !func->IsActive() || func->CurrentState() != kStateSiege) continue;
        const CNode* node = func->GetCurrentStateTarget().GetNode();
        if (NodeIdOf(node) == cityId) return true;
    }
    return false;
}

// Another army of the force moving to the same target has not yet reached its node.
bool IsMoveStillGathering(const CGunzei& army, int forceId, int node) {
    const CGame& game = GetGameData();
    for (int id = 0; id < CGunzei::kCount; ++id) {
        const CGunzei& other = game.gunzeis[static_cast<std::size_t>(id)];
        if (!IsGunzeiInService(&other) || GetGunzeiForceIdById(id) != forceId) continue;
        if (other.stateCode != kGunzeiMissionMove || !other.target.Equals(army.target)) continue;
        if (!IsArmyAtPlace(id, node)) return true;
    }
    return false;
}

}  // namespace

int GetRecallCode(const CGunzei& army, int forceId) {
    const int id = army.id;
    const CGunzeiFunc* func = FuncOf(army);
    int t = -1;
    const int home = GetGunzeiLeaderHomeCityId(&army);
    if (home >= 0 && IsCityBesieged(home)) {
        if (!(IsFighting(army) && IsInPlayersBattle(army))) t = 0;
    } else {
        const int mission = army.stateCode;
        const bool bothActive = func != nullptr && func->IsActive() && IsActiveTarget(army.target);
        bool general = false;
        if (mission == 2 || mission == 4) {
            const CForce* other = bothActive ? army.target.GetMapTarget()->GetForce() : nullptr;
            if (other != nullptr && AreForcesHostile(forceId, ReadForceId(other->id), false, true))
                t = 7;
            else
                general = true;
        } else if (mission == kGunzeiMissionAttack) {
            const CCity* city = bothActive ? army.target.GetCity() : nullptr;
            t = city != nullptr && IsGunzeiHostileToCity(&army, city) ? -1 : 2;
        } else if (mission == kGunzeiMissionGuard) {
            general = true;
        } else if (mission == 6) {
            const int node = NodeIdOf(army.target.IsNone() ? nullptr : army.target.GetNode());
            const bool arrived = node >= 0 && IsArmyAtPlace(id, node);
            t = arrived || func == nullptr || func->GetTargetIdRef().IsNone() ? 3 : -1;
        } else if (mission == kGunzeiMissionNone) {
            t = 4;
        }
        if (general) {
            const CCity* city = army.target.IsNone() ? nullptr : army.target.GetCity();
            const int node = NodeIdOf(army.target.IsNone() ? nullptr : army.target.GetNode());
            if (city != nullptr && GetCityThreatLevel(city, nullptr) > 0)
                t = -1;
            else if (mission == kGunzeiMissionMove && node >= 0 && IsMoveStillGathering(army, forceId, node))
                t = -1;
            else
                t = 1;
        }
    }
    const int at = func != nullptr ? NodeIdOf(func->GetCurrentNode()) : -1;
    if (at >= 0 && at < CCity::kCount && GetCityThreatLevel(FindCity(at), nullptr) == 5) t = 5;
    const int leader = army.GetLeaderId();
    if (FindBushou(leader) == nullptr || FindBushouInGunzei(&army, leader) < 0 || GetGunzeiLeaderHyourouDays(&army) == 0)
        t = 6;
    return t;
}

void CForceAi::PlanArmyRecall() {
    if (IsAiSwitchBitSet(kRecallSwitchBit) || force == nullptr) return;
    const int forceId = ReadForceId(force->id);
    std::vector<CGunzei*> armies;
    (void)ListForceGunzei(forceId, &armies);
    // The codes are all found before any army is moved; the list is in army id order.
    std::vector<std::pair<CGunzei*, int>> listed;
    for (CGunzei* army : armies) {
        if (!IsGunzeiPlayerControlled(army->id, true, true)) continue;
        const int t = GetRecallCode(*army, forceId);
        if (t >= 0) listed.emplace_back(army, t);
    }
    for (auto& [army, t] : listed) {
        if (t == 2 && MissionCity(*army) >= 0) {
            army->stateCode = kGunzeiMissionMove;
            continue;
        }
        if (t == 7) {
            army->stateCode = kGunzeiMissionAttack;
            continue;
        }
        if (t == 0 && IsFighting(*army)) WithdrawGunzeiFromBattle(army);
        SendGunzeiToCity(army->id, kNearestCity, true, true);
    }
}

int GetGuardReturnCode(const CGunzei* army) {
    if (army == nullptr || army->stateCode != kGunzeiMissionGuard) return -1;
    const CGame& game = GetGameData();
    const bool fighting = IsFighting(*army);
    int u = -1;
    const int b = MissionCity(*army);
    if (b >= 0) {
        std::vector<CGunzei*> heading;
        (void)ListGunzeiBoundForCity(&heading, b);
        const CCity* city = FindCity(b);
        if (GetCityThreatLevel(city, nullptr) == 5) {
            if (!fighting) {
                u = 0;
            } else if (GetGunzeiLeaderHomeCityId(army) == b && !IsInPlayersBattle(*army)) {
                const int base = GetGunzeiBattleBase(army, nullptr);
                const CBattleBase* battle = base >= 0 ? &game.battleBases[static_cast<std::size_t>(base)] : nullptr;
                const bool atB = battle != nullptr && ReadCityId(battle->byteA) >= 0 && battle->placeId == b;
                if (!atB) u = 0;
            }
        }
        if (u < 0 && !fighting) {
            const CGunzeiFunc* func = FuncOf(*army);
            const STargetRef goal = func != nullptr ? func->GetTargetIdRef() : STargetRef();
            const int node = NodeIdOf(goal.IsNone() ? nullptr : goal.GetNode());
            if (node >= 0 && !IsCityInterceptPlace(city, node, true, &heading)) u = 1;
        }
    } else if (!fighting && GetGunzeiLeaderHyourouDays(army) < kGuardLowDays) {
        u = 2;
    }
    return u;
}

void CForceAi::PlanGuardReturn() {
    if (IsAiSwitchBitSet(kGuardReturnSwitchBit) || force == nullptr) return;
    const int forceId = ReadForceId(force->id);
    std::vector<CGunzei*> armies;
    (void)ListForceGunzei(forceId, &armies);
    std::vector<std::pair<CGunzei*, int>> listed;
    for (CGunzei* army : armies) {
        if (!IsGunzeiPlayerControlled(army->id, true, false)) continue;
        const int u = GetGuardReturnCode(army);
        if (u >= 0) listed.emplace_back(army, u);
    }
    for (auto& [army, u] : listed) {
        if (u == 0 && IsFighting(*army))
            WithdrawGunzeiFromBattle(army);
        else
            ReturnGunzeiToMissionCity(army, force);
    }
}
