// Helpers of the battles on the map (see battle_helpers.h).
#include "stage/routes/battle_helpers.h"

#include <algorithm>

#include "app/app_main.h"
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
#include "rules/gunzei_rules.h"
#include "rules/map_distance.h"
#include "rules/player.h"
#include "rules/force_relations.h"
#include "rules/butai_values.h"
#include "rules/town.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

// The count is added to, not raised to a floor: a unit at 1500 with a draw of 3 is given 2300
// more, aiming at 3800. A unit already at 2000 or above is left alone, and then no random number
// is drawn.
void EnsureMinimumThirdCount(CButai* unit) {
    if (unit == nullptr || unit->thirdCount >= 2000) return;
    (void)unit->AddThirdCount(2000 + 100 * DrawHourRandom(10));
}

// Finds the highest ability 0 among leaders whose armies are in battle at the place. A force id
// outside 0-59 widens the search to the armies of all forces in play. Callers can tell the results
// apart: 0 means the place is neither city nor gate or no such leader was found, while a null
// place gives 1.
int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place) {
    if (place == nullptr) return 1;
    const int index = place->GetIndex();
    const bool city = index >= 0 && index < 60;
    const bool gate = index >= 360 && index < 380;
    if (!city && !gate) return 0;
    const std::vector<CGunzeiFunc*>& armies = forceId >= 0 && forceId < 60 ? ForceGunzeiList(forceId) : GunzeiInPlay();
    const CNode* cityNode = city ? GetNode(static_cast<std::uint32_t>(index)) : nullptr;
    int best = 0;
    for (const CGunzeiFunc* army : armies) {
        if (army == nullptr) continue;
        // Only a city demands active armies; for a gate the inactive ones are examined too.
        if (city && !army->IsActive()) continue;
        if (GetGunzeiJourneyFlagById(army->GetIndex()) != 0 || army->CurrentState() != kStateInBattle) continue;
        const STargetRef target = army->GetCurrentStateTarget();
        if (!target.IsValid()) continue;
        // A city is matched by road node, so any target resolving to the city's node counts. A
        // gate is matched by the very place object. A target without a node is refused first, so
        // two nulls can't pass as a match.
        if (city) {
            const CNode* node = target.GetNode();
            if (node == nullptr || node != cityNode) continue;
        } else if (target.GetTargetFunc() != place) {
            continue;
        }
        // The clamp lifts an ability of 0 to 1, so a leader who was found never looks like the
        // "none" result of 0.
        if (const CBushou* leader = army->GetLeader()) best = std::max(best, std::clamp<int>(leader->GetAbility(0), 1, 100));
    }
    return best;
}

namespace {

// Gauge caps its result at 100, so a computed gauge can't be mistaken for this mark.
constexpr int kGaugeUnset = 255;
constexpr int kAlertSe = 8;
constexpr std::uint32_t kAlertMessage = 12578;

// The city's place lies within one step of the battle's place: not beyond one march reach in a
// straight line, and joined to the place's node by a road of at most one step.
bool IsCityNextToPlace(int city, int place) {
    const CPlaceFunc* cityPlace = GetCityPlaceFunc(&GetGameData().cities[static_cast<std::size_t>(city)]);
    const STargetRef target = cityPlace != nullptr ? STargetRef::Place(cityPlace) : STargetRef();
    return !IsTargetBeyondReach(target, place, 1) && IsTargetWithinSteps(target, GetNode(static_cast<std::uint32_t>(place)), 1);
}

int Gauge(int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return 20;
    // Starts at 20 and gains 2 per point of town value: 25 gives 70, and 40 or more gives 100.
    return std::min(2 * GetForceTownKindValue(forceId) + 20, 100);
}

// The player's force when he rules it or holds its first key-retainer post; -1 otherwise.
int LeadingPlayerForce() {
    const int player = GetPlayerBushouId();
    if (player < 0 || player >= CBushou::kCount) return -1;
    const CBushou* me = &GetGameData().bushous[static_cast<std::size_t>(player)];
    if (!IsBushouRuler(me) && !IsBushouForceJuushin0(me)) return -1;
    return GetBushouForceIdById(static_cast<std::uint32_t>(player));
}

// Tells the player that the partner of his arrangement is needed at the battle.
void AlertPlayer(int partner) {
    if (!IsQuitRequested()) (void)PlaySe(kAlertSe, 1.0f);
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetForceArg(partner, 0);
    CMessageWin& win = GetMessageWin();
    win.OpenMessage(true, false, false);
    win.ShowMessage(GetMessage(kAlertMessage));
    win.CloseMessage(true);
}

}  // namespace

// Marks each listed force whose arrangement is running and unmarked, once its partner is hostile
// to one of the others and its first target city lies next to the battle. The mark makes later
// calls, and a repeated id in the list, pass over that force.
void TriggerLinkedCityAlerts(const CBattleBase* base, const std::vector<int>& forces, const std::vector<int>& others) {
    if (base == nullptr) return;
    CGame& game = GetGameData();
    const int playerForce = LeadingPlayerForce();
    // An id outside 0-2499 becomes -1, and the loop then marks no force.
    const int place = base->placeId >= 0 && base->placeId < 2500 ? base->placeId : -1;
    for (const int f : forces) {
        if (f < 0 || f >= CForce::kCount) continue;
        CForce& force = game.forces[static_cast<std::size_t>(f)];
        // The arrangement's told mark is the flag its request stays open under.
        if (GetYouseiTerm(force) == 0 || GetForceSupportState(force) != 0) continue;
        const int partner = GetYouseiPartner(force) < CForce::kCount ? GetYouseiPartner(force) : -1;
        if (partner < 0 || place < 0) continue;
        for (const int g : others) {
            if (!AreForcesHostile(partner, g, false, true)) continue;
            const int city = GetYouseiFirstTarget(force);
            if (city >= CCity::kCount || !IsCityNextToPlace(city, place)) continue;
            // Set for every matching force, whether or not the player is told; the message appears
            // only for the force he leads. The break below keeps it to one message when several of
            // the others are hostile.
            SetForceSupportState(force, 1);
            if (playerForce >= 0 && playerForce < CForce::kCount && playerForce == f) AlertPlayer(partner);
            break;
        }
    }
}

int GetForceTownKindValue(int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return 0;
    const CGame& game = GetGameData();
    int counts[3] = {0, 0, 0};
    for (const CTown& town : game.towns) {
        const int kind = town.scenarioCode < CTownKind::kCount ? town.scenarioCode : -1;
        if (kind < 18 || kind > 20) continue;
        const int city = town.cityId < CCity::kCount ? town.cityId : -1;
        // A town counts for whichever force holds its city, and kinds 18-20 land in slots 0-2.
        if (city >= 0 && GetCityForceIdById(city) == forceId) ++counts[kind - 18];
    }
    // Each kind's value is read within 0-300000 and divided before it is multiplied.
    int value = 0;
    // The integer division comes first and drops the remainder: three towns of a kind with effect
    // 25 add 3 * 2 = 6, not 7.
    for (int k = 0; k < 3; ++k) value += counts[k] * (GetTownKindEffect(18 + k).effectValue / 10);
    return value;
}

// Fills the common gauge and both side gauges where they are still unset, so values already there
// survive another call. The exceptions are the side the player commands and, without a player
// unit, the common gauge: both are put back to unset.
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
            // The side's force is its first unit of a valid force.
            if (sideForce[side] < 0 || sideForce[side] >= CForce::kCount) sideForce[side] = GetButaiForceIdById(unit);
        }
    }
    const int player = GetPlayerBushouId();
    for (int side = 0; side < 2; ++side) {
        const bool commands = player >= 0 && player < CBushou::kCount && base->GetCommanderId(side) == player;
        // Both conditions are needed: the player's unit must stand on this side and he must be its
        // commander. As a mere member, his side gets a computed gauge like the other.
        if (playerSide == side && commands) {
            base->SetSideValue(side, kGaugeUnset);
        } else if (base->GetSideValue(side) == kGaugeUnset) {
            base->SetSideValue(side, Gauge(sideForce[side]));
        }
    }
    // This has to follow the unit scan, since the common gauge was filled above before the
    // player's side was known.
    if (playerSide == 2) base->commonValue = kGaugeUnset;  // no pool without the player
}
