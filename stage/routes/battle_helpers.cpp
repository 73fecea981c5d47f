// Helpers of the battles on the map (see battle_helpers.h).
#include "stage/routes/battle_helpers.h"

#include <algorithm>

#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/town.h"
#include "data/town_kind.h"
#include "march/army_launch.h"
#include "march/battle_setup.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/player.h"
#include "rules/provisional_play_rules.h"
#include "rules/force_relations.h"
#include "rules/town.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

void EnsureMinimumThirdCount(CButai* unit) {
    if (unit == nullptr || unit->thirdCount >= 2000) return;
    (void)unit->AddThirdCount(2000 + 100 * SeededRandomOfHour(10));
}

int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place) {
    if (place == nullptr) return 1;
    const int index = place->GetIndex();
    const bool city = index < 60;
    if (!city && (index < 360 || index >= 380)) return 0;
    const std::vector<CGunzeiFunc*>& armies = forceId >= 0 && forceId < 60 ? ForceGunzeiList(forceId) : GunzeiInPlay();
    int best = 0;
    for (const CGunzeiFunc* army : armies) {
        if (army == nullptr || army->IsTravellingParty() || army->CurrentState() != kStateInBattle) continue;
        const STargetRef target = army->GetCurrentStateTarget();
        if (city) {
            if (!army->IsActive() || target.GetNode() == nullptr || target.GetNode() != GetNode(static_cast<std::uint32_t>(index))) continue;
        } else if (target.GetTargetFunc() != place) {
            continue;
        }
        if (const CBushou* leader = army->GetLeader()) best = std::max(best, std::clamp<int>(leader->GetAbility(0), 1, 100));
    }
    return best;
}

namespace {

constexpr int kGaugeUnset = 255;
constexpr int kAlertSe = 8;
constexpr std::uint32_t kAlertMessage = 12578;

// The arrangement's told mark: kept in a byte of the force record that nothing else uses.
std::uint8_t& LinkTriggered(CForce& force) { return force.miscCodeF; }

// The city's node is the battle's node or one road link away from it.
bool IsCityNextToPlace(int city, int place) {
    const CNode* battle = GetNode(static_cast<std::uint32_t>(place));
    const CPlaceFunc* target = GetPlaceFunc(static_cast<std::uint32_t>(city));
    const CNode* node = target != nullptr ? GetTargetNode(target) : nullptr;
    if (battle == nullptr || node == nullptr) return false;
    if (node == battle) return true;
    for (unsigned i = 0; i < battle->GetMaxNeighbours(); ++i) {
        if (battle->GetNeighbour(i) == node) return true;
    }
    return false;
}

int Gauge(int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return 20;
    return std::min(2 * GetForceTownKindValue(forceId) + 20, 100);
}

}  // namespace

void TriggerLinkedCityAlerts(const CBattleBase* base, const std::vector<int>& forces, const std::vector<int>& others) {
    if (base == nullptr) return;
    CGame& game = GetGameData();
    int playerForce = -1;
    const int player = GetPlayerBushouId();
    if (player >= 0 && player < CBushou::kCount) {
        const CBushou* me = &game.bushous[static_cast<std::size_t>(player)];
        if (IsBushouRuler(me) || IsBushouForceJuushin0(me)) playerForce = GetBushouForceIdById(static_cast<std::uint32_t>(player));
    }
    const int place = base->placeId >= 0 && base->placeId < 2500 ? base->placeId : -1;
    for (const int f : forces) {
        if (f < 0 || f >= CForce::kCount) continue;
        CForce& force = game.forces[static_cast<std::size_t>(f)];
        if (GetYouseiTerm(force) == 0 || LinkTriggered(force) != 0) continue;
        const int partner = GetYouseiPartner(force) < CForce::kCount ? GetYouseiPartner(force) : -1;
        if (partner < 0 || place < 0) continue;
        for (const int g : others) {
            if (!AreForcesHostile(partner, g, false, true)) continue;
            const int city = GetYouseiFirstTarget(force);
            if (city >= CCity::kCount || !IsCityNextToPlace(city, place)) continue;
            LinkTriggered(force) = 1;
            if (playerForce >= 0 && playerForce == f) {
                PlaySe(kAlertSe);
                CMessageManager& messages = GetMessageManager();
                messages.ClearArgs();
                messages.SetForceArg(partner, 0);
                CMessageWin& win = GetMessageWin();
                win.ShowMessage(GetMessage(kAlertMessage));
                win.CloseMessage(true);
            }
            break;
        }
    }
}

int GetForceTownKindValue(int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return 0;
    const CGame& game = GetGameData();
    long long counts[3] = {0, 0, 0};
    for (const CTown& town : game.towns) {
        const int kind = town.scenarioCode < CTownKind::kCount ? town.scenarioCode : -1;
        if (kind < 18 || kind > 20) continue;
        const int city = town.cityId < CCity::kCount ? town.cityId : -1;
        if (city >= 0 && GetCityForceIdById(city) == forceId) ++counts[kind - 18];
    }
    long long value = 0;
    for (int k = 0; k < 3; ++k) value += counts[k] * (GetTownKindEffect(18 + k).effectValue / 10);
    return static_cast<int>(std::min<long long>(value, 1 << 30));
}

void InitBattleGauges(CBattleBase* base, int forceId) {
    if (base == nullptr) return;
    if (forceId >= 0 && forceId < CForce::kCount && base->GetCommonValue() == kGaugeUnset) base->SetCommonValue(Gauge(forceId));
    int playerSide = 2;
    int sideForce[2] = {-1, -1};
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        for (int side = 0; side < 2; ++side) {
            const int unit = base->GetSideButaiId(side, n);
            if (unit < 0 || unit >= CButai::kCount) continue;
            if (IsPlayerBushouInButaiById(unit)) playerSide = side;
            if (sideForce[side] < 0) sideForce[side] = GetButaiForceIdById(unit);
        }
    }
    const int player = GetPlayerBushouId();
    for (int side = 0; side < 2; ++side) {
        const bool commands = player >= 0 && base->GetCommanderId(side) == player;
        if (playerSide == side && commands) {
            base->SetSideValue(side, kGaugeUnset);
        } else if (base->GetSideValue(side) == kGaugeUnset) {
            base->SetSideValue(side, Gauge(sideForce[side]));
        }
    }
    if (playerSide == 2) base->commonValue = kGaugeUnset;  // no pool without the player
}
