// Unit destruction (see butai_destroy.h).
#include "rules/butai_destroy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/war_mode.h"
#include "data/game.h"
#include "march/army_launch.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/butai_defeat.h"
#include "rules/butai_values.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/record_lists.h"
#include "stage/camera/map_focus.h"
#include "stage/routes/map_routes.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

// The same ceiling holds for the city's food (hyourou) and its kin; whatever a destroyed unit
// would bring beyond it is lost.
constexpr std::int32_t kCityStoreMax = 1000000;
constexpr std::int32_t kPoolMax = 100000;
constexpr int kPools = 10;
// The countdown is stored in one byte per pool, so the top of 250 keeps the cast in Pool from
// wrapping.
constexpr int kCountdownMax = 250;
constexpr int kFoodSkill = 8;
constexpr int kRoadSkill = 10;
constexpr int kCoalitionCap = 60;
constexpr std::uint32_t kFieldOutcome = 0x80;
constexpr int kHistDissolved = 13221;
constexpr int kMsgDissolved = 13222;
constexpr int kMsgRulerReturns = 13223;
constexpr int kRulerLetterFirst = 31;
constexpr int kRulerLetterLast = 35;

// The troop kind's price at the city, after its technology discount (a price of none counts 0).
int PriceAt(int kind, int cityId) { return std::max(GetHeikaCostById(kind, cityId), 0); }

// The sum is formed in 64 bits, so a large refund cannot overflow before the clamp brings it back
// to 0 through 1000000.
void AddKin(CCity& city, std::int64_t amount) {
    city.kin = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(city.kin) + amount, 0, kCityStoreMax));
}

// Soldiers into the pools: the first whose countdown is D, else the first free one (which takes
// D), else pool 0 as it stands.
void Pool(std::array<std::int32_t, kPools>& pools, std::array<std::uint8_t, kPools>& timers, int count, int d) {
    // The search for an equal countdown runs over all ten pools before a free one is taken, so
    // groups arriving together share a pool. With timers 5, 0, 7 a group of countdown 7 joins pool
    // 2, while one of countdown 4 opens pool 1.
    int pool = -1;
    for (int n = 0; n < kPools && pool < 0; ++n)
        if (timers[static_cast<std::size_t>(n)] == d) pool = n;
    for (int n = 0; n < kPools && pool < 0; ++n) {
        // A timer of 0 marks a free pool, which is why the caller must pass a countdown of at
        // least 1.
        if (timers[static_cast<std::size_t>(n)] != 0) continue;
        pool = n;
        timers[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(d);
    }
    // With no match and no free pool the soldiers join pool 0 and take over its countdown,
    // whatever their own way home would have needed.
    if (pool < 0) pool = 0;
    std::int32_t& p = pools[static_cast<std::size_t>(pool)];
    // Soldiers above 100000 in one pool are dropped; they do not spill into the next pool.
    p = std::min<std::int32_t>(p + count, kPoolMax);
}

// Gathers slot 0 of each unit still listed by the army. DestroyButai calls it after emptying the
// destroyed unit's slot, so that unit's leader is no candidate for the army's command.
std::vector<CBushou*> UnitLeaders(const CGunzei& army) {
    std::vector<CBushou*> leaders;
    for (const std::uint16_t slot : army.butaiId) {
        const CButai* unit = FindButai(ReadGunzeiId(slot));
        if (unit == nullptr) continue;
        if (CBushou* leader = FindBushou(unit->GetBushouId(0))) leaders.push_back(leader);
    }
    return leaders;
}

// The army is dissolved: flagged destroyed and taken out of every battlefield.
void DissolveArmy(CGunzei& army, CGunzeiFunc* func) {
    // An army without a map object skips the flag and the battlefields and just loses its leader.
    if (func != nullptr) {
        func->flags |= gunzei_flag::kWipedOut;
        DismissGunzeiFormation(func);
        // The armies chasing it drop it at once.
        const std::vector<CGunzeiFunc*> armies = GunzeiInPlay();
        for (CGunzeiFunc* other : armies)
            if (other != nullptr && other != func && other->IsActive()) other->ForgetArmy(func);
        CBattlefieldManager& fields = GetBattlefieldManager();
        while (CBattlefield* field = fields.FindBattlefieldOfArmyIndex(army.id)) {
            // The loop asks for the army's battlefield again after each removal. If the field
            // found does not list the army as a member, nothing can be removed and the same field
            // would come back, so the loop has to stop here.
            if (!field->FindMember(func)) break;
            field->RemoveMember(func);
        }
    }
    army.leaderId = kNoId16;
}

// The side's new leader: the top leader among its units of the home city's force, else of the
// force of the lowest unit's home city.
void ReselectSideLeader(CBattleBase& base, int side, int removedLeader, int homeForce) {
    // Runs after the destroyed unit has left its slot, so the scan sees the remaining units alone.
    // The present leader counts as still leading when he holds slot 0 of one of them; a place as
    // second or third officer is not enough.
    const int current = base.GetCommanderId(side);
    std::vector<const CButai*> units;
    bool stillLeads = false;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const CButai* unit = FindButai(base.GetSideButaiId(side, n));
        if (unit == nullptr) continue;
        if (current >= 0 && unit->GetBushouId(0) == current) stillLeads = true;
        // Units without a leader or without a force are left out, so a home force of -1 matches
        // none of them and the choice falls to the lowest unit's force.
        if (unit->GetBushouId(0) >= 0 && GetButaiForceId(unit) >= 0) units.push_back(unit);
    }
    if (current >= 0 && current != removedLeader && stillLeads) return;
    // With no candidate left the side keeps the commander it had stored.
    if (units.empty()) return;
    std::vector<CBushou*> leaders;
    for (const CButai* unit : units)
        if (GetButaiForceId(unit) == homeForce) leaders.push_back(FindBushou(unit->GetBushouId(0)));
    if (leaders.empty()) {
        // Lowest means the lowest unit id, not the slot order: if units 12 and 7 remain, both
        // foreign to the home force, unit 7's force supplies the candidates, and unit 12's leader
        // joins them only if his force is the same.
        const CButai* lowest = *std::min_element(units.begin(), units.end(), [](const CButai* a, const CButai* b) { return a->id < b->id; });
        const int force = GetButaiForceId(lowest);
        for (const CButai* unit : units)
            if (GetButaiForceId(unit) == force) leaders.push_back(FindBushou(unit->GetBushouId(0)));
    }
    const int chosen = SelectTopBushou(leaders);
    if (chosen >= 0) base.SetCommanderId(side, chosen);
}

}  // namespace

// Works in numbered steps whose order matters: first it notes army, position, battle and officers,
// then it empties the unit, and last it settles the leaders, the officers' journeys and the battle
// records from those notes. Army, map object, home city, battle and battlefield may each be
// missing, so each step tests for the ones it needs.
void DestroyButai(int unitId, bool withNotice) {
    CButai* unit = FindButai(unitId);
    if (unit == nullptr || IsButaiFree(unit)) return;
    CGame& game = GetGameData();
    const int armyId = ReadGunzeiId(unit->gunzeiId);
    CGunzei* army = FindGunzei(armyId);
    CGunzeiFunc* func = armyId >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(armyId)) : nullptr;
    const int homeId = ReadCityId(unit->cityId);
    CCity* home = FindCity(homeId);
    const int player = GetPlayerBushouId();

    // 1. What the later steps need to know before anything changes.
    const bool playerInArmy = IsPlayerInGunzeiById(armyId);
    // The position is read while the army still stands, because the history entry and the armies
    // formed for the officers' way home start from it after the army may have been dissolved.
    std::int32_t x = 0;
    std::int32_t z = 0;
    if (func != nullptr) func->GetPosition(&x, &z);
    int side = -1;
    int slot = -1;
    const int battle = FindButaiBattle(unitId, &side, &slot);
    CBattleBase* base = battle >= 0 ? &game.battleBases[static_cast<std::size_t>(battle)] : nullptr;
    CBattlefieldManager& fields = GetBattlefieldManager();
    CBattlefield* field = armyId >= 0 ? fields.FindBattlefieldOfArmyIndex(armyId) : nullptr;
    const int homeForce = GetCityForceIdById(homeId);
    // Capping the counter at 60 does not affect a test against zero, so each nonzero counter
    // passes. The flag is set while the battlefield still holds the unit, and just for a unit
    // whose home city belongs to the player's force.
    if (base != nullptr && std::min<int>(game.state.coalitionCounter, kCoalitionCap) != 0 && field != nullptr &&
        GetPlayerForceId() >= 0 && GetPlayerForceId() == homeForce)
        field->flags |= kFieldOutcome;
    const CWarMode* war = GetWarMode();
    // True when the unit's battle is the one being fought and the player is either absent from it
    // or in this very unit. It is worked out here because step 9 empties the slot that ties the
    // unit to the battle; step 16 uses the answer.
    const bool runningBattle = base != nullptr && IsWarRunning() && war != nullptr && battle_field::GetBattleBaseId(game.battle) == battle &&
                               (!IsPlayerInBattleBase(battle) || IsPlayerBushouInButai(unit));

    // 2. The unit's officers.
    std::vector<CBushou*> officers;
    for (unsigned n = 0; n < 3; ++n)
        if (CBushou* officer = FindBushou(unit->GetBushouId(n))) officers.push_back(officer);
    // Kept for step 12, where the battle side must not hold on to this officer as its commander.
    const int unitLeader = unit->GetBushouId(0);

    // 3-4. Food and the main troop kind's price back to the home city.
    const int t = unit->troops;
    // Both counts are copied before they are zeroed below; food, price and pools are all worked
    // out from these copies.
    const int w = unit->wounded;
    if (home != nullptr) {
        const int r = HasCityJuushinSkillById(homeId, kFoodSkill) ? 80 : 100;
        // One portion per 90 heads, rounded up, cut to 80 percent by the city's skill, times the
        // counter. For 4000 soldiers, 500 wounded and a counter of 30: 4589 / 90 = 50 portions,
        // giving 1500 food, or 40 portions and 1200 with the skill.
        const std::int64_t food = static_cast<std::int64_t>(unit->counter) * (((t + w + 89) / 90) * r / 100);
        home->hyourou = static_cast<std::int32_t>(std::min<std::int64_t>(home->hyourou + food, kCityStoreMax));
        // The price is paid per hundred heads, rounded up, wounded included: 4500 heads at a price
        // of 3 return 135 kin.
        AddKin(*home, static_cast<std::int64_t>(PriceAt(unit->heikaId, homeId)) * ((t + w + 99) / 100));
    }
    // 5. Captives go free.
    for (std::int16_t& captiveSlot : unit->memberId) {
        CBushou* captive = FindBushou(ReadBushouId(captiveSlot));
        // The slot is emptied before the captive changes force, so the unit no longer lists him
        // while that change runs.
        captiveSlot = -1;
        if (captive != nullptr) ChangeBushouForce(captive, -1, true);
    }
    // 6-7. Soldiers and wounded into the city's pools with the countdown of the way home.
    if (home != nullptr) {
        const int length = armyId >= 0 ? std::max(GetRouteLengthFromArmy(armyId, homeId), 0) : 0;
        const int r = HasCityJuushinSkillById(homeId, kRoadSkill) ? 80 : 100;
        // A route of 3 with the skill gives 3 * 80 / 100 = 2. A length of 0, or no route at all,
        // still becomes 1, since 0 would mark the pool as free.
        const int d = std::clamp(length * r / 100, 1, kCountdownMax);
        // An empty group is skipped; otherwise it could claim a free pool and its countdown for
        // nobody.
        if (t > 0) Pool(home->troopPool, home->troopPoolTimer, t, d);
        if (w > 0) Pool(home->troopPool2, home->troopPool2Timer, w, d);
        // 8. The further equipment.
        if (unit->heikaId2 < CHeika::kCount) AddKin(*home, PriceAt(unit->heikaId2, homeId));
        // Further equipment is refunded once at its plain price, not per hundred heads as the main
        // troop kind is; an id outside the table refunds nothing.
        if (unit->kindId3 < CHeika::kCount) AddKin(*home, PriceAt(unit->kindId3, homeId));
    }
    // The soldiers now stand in the city's pools, so the unit must stop counting them.
    unit->troops = 0;
    unit->wounded = 0;

    // 9. Out of its battle and its army.
    if (base != nullptr) {
        // Side and slot are valid here because FindButaiBattle fills them whenever it returns a
        // battle.
        base->butaiId[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = -1;
        base->ClearTally(side, static_cast<unsigned>(slot));
    }
    if (field != nullptr) field->RemoveButai(unitId);
    bool armyEmpty = army != nullptr;
    if (army != nullptr) {
        for (std::uint16_t& s : army->butaiId) {
            // The unit's own slot is cleared before the test on the next line, so it does not keep
            // the army alive. Slots holding unit 7 alone leave the army empty when 7 is destroyed;
            // slots 7 and 9 do not.
            if (ReadGunzeiId(s) == unitId) s = kNoId16;
            if (ReadGunzeiId(s) >= 0) armyEmpty = false;
        }
    }

    // 10. An army without units is dissolved.
    if (army != nullptr && armyEmpty) {
        // The texts are made before DissolveArmy takes the army's leader away.
        if (withNotice) {
            CMessageManager& m = GetMessageManager();
            if (IsGunzeiPlayerControlled(armyId, false, false)) {
                m.ClearArgs();
                m.SetGunzeiArg(armyId, 0);
                (void)AddForceJishouEntry(game.GetDayCount(), GetGunzeiForceIdById(armyId), GetMessage(kHistDissolved), x, z);
            }
            if (playerInArmy) {
                if (func != nullptr) {
                    float fx = 0.0f;
                    float fy = 0.0f;
                    float fz = 0.0f;
                    func->GetWorldPosition(&fx, &fy, &fz);
                    GetMapFocus().FocusArmy(vhgl::S_VECTOR4{fx, fy, fz, 1.0f});
                }
                m.ClearArgs();
                SetButaiNoticeDateArgs(m);
                m.SetGunzeiArg(armyId, 0);
                GetMessageWin().ShowMessage(GetMessage(kMsgDissolved));
            }
        }
        DissolveArmy(*army, func);
    }

    // 11. A new army leader when the old one was of this unit or leads no unit left.
    const bool armyStands = army != nullptr && func != nullptr && !func->IsOutOfAction();
    if (armyStands) {
        const int leader = ReadBushouId(army->leaderId);
        const std::vector<CBushou*> leaders = UnitLeaders(*army);
        const bool ofThisUnit = std::any_of(officers.begin(), officers.end(), [leader](const CBushou* o) { return o->id == leader; });
        // The list holds unit leaders alone, so an army leader who sits as second or third officer
        // in a remaining unit is replaced as well.
        const bool leadsNone = std::none_of(leaders.begin(), leaders.end(), [leader](const CBushou* o) { return o->id == leader; });
        if (ofThisUnit || leadsNone) {
            const int chosen = SelectTopBushou(leaders);
            army->leaderId = chosen >= 0 ? static_cast<std::uint16_t>(chosen) : kNoId16;
            // A new leader other than the player takes a standing order from the army rules.
            if (chosen >= 0 && chosen != player) SetGunzeiMarchPlan(army, -1, nullptr);
        }
    }
    // 12. The battle side's leader.
    if (base != nullptr) ReselectSideLeader(*base, side, unitLeader, homeForce);

    // 13. The officers on their way home.
    for (CBushou* officer : officers) {
        bool providedFor = false;
        const CNinmujou* letter = officer->GetNinmujouId() >= 0
                                      ? &game.ninmujous[static_cast<std::size_t>(officer->GetNinmujouId())]
                                      : nullptr;
        const CGunzei* standing = FindGunzei(ReadGunzeiId(officer->gunzeiOrButaiId));
        if (IsBushouRuler(officer) && officer->GetLocationKind() == 3 && standing != nullptr &&
            standing->placeWordA == armyId && letter != nullptr && letter->letterKind >= kRulerLetterFirst &&
            letter->letterKind <= kRulerLetterLast) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetForceArg(letter->targetWord[0], 0);
            m.SetCityArg(letter->targetWord[1], 0);
            // Refusing does not cancel the journey: an army is formed either way, with the
            // letter's city as target or with -1.
            const int target = RunYesNoBox(GetMessage(kMsgRulerReturns), true) ? letter->targetWord[1] : -1;
            static_cast<void>(FormGunzeiForBushou(officer->id, x, z, target, true, -1));
            providedFor = true;
        }
        const CGunzei* own = FindGunzei(GetBushouGunzeiId(officer));
        const int post = officer->post;
        if (own != nullptr && own->mode != 0) {
            static_cast<void>(FormGunzeiForBushou(officer->id, x, z, ReadCityId(officer->cityId), false, -1));
        } else if (!providedFor && post != 13 && post != 17 && post != 18 && post != 19) {
            static_cast<void>(FormGunzeiForBushou(officer->id, x, z, ReadCityId(officer->cityId), true, -1));
        }
        // The letter is ended after the question above has read its force and city.
        if (officer->GetNinmujouId() >= 0) EndBushouNinmujou(officer, false, false, false);
    }
    // 14. The player's companions remember the battle.
    CBushou* playerOfficer = GetPlayerBushou();
    // Relies on the answers taken in step 1, since the unit has by now left army, battle and
    // battlefield.
    if (playerInArmy && playerOfficer != nullptr && field != nullptr && battle >= 0) {
        for (CBushou* officer : officers) {
            const int post = officer->post;
            if (officer->id == player || post == 15 || post == 16 || post == 17 || post == 19) continue;
            UpdateBushouRelationEvents(officer, playerOfficer, false, 0, 0, false);
        }
    }
    // 15. Their scheduled actions end.
    for (CBushou* officer : officers) LeaveBushouBehavior(officer, false, 0);
    // 16. The battle records.
    if (base != nullptr) {
        if (runningBattle) ResetBattleRecords(false);
        base->butaiId[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = -1;
        if (side == 0) base->ClearTally(side, static_cast<unsigned>(slot));
        // A record left behind would still match this unit id, and FindFreeButai can hand the id
        // out again to a new unit. After a full reset the search may find nothing, hence the test.
        const int battleUnit = FindButaiBattleUnit(unitId);
        if (battleUnit >= 0) game.battleButais[static_cast<std::size_t>(battleUnit)].Clear();
    }
    // 17.
    unit->Clear();
}

void DestroyForceButai(int forceId) {
    if (static_cast<unsigned>(forceId) >= CForce::kCount) return;
    std::vector<CCity*> cities;
    static_cast<void>(ListForceCitiesById(forceId, &cities));
    for (const CCity* city : cities) {
        // Both lists are filled before the first unit falls: destroying a unit can give its army a
        // new leader, which would change who counts as leading midway. The split is made city by
        // city, so leading units of one city go before the other units of the next.
        std::vector<int> leading;
        std::vector<int> others;
        for (const CButai& unit : GetGameData().butais) {
            if (IsButaiFree(&unit) || unit.cityId != city->id) continue;
            const CGunzei* army = FindGunzei(ReadGunzeiId(unit.gunzeiId));
            const int leader = army != nullptr ? ReadBushouId(army->leaderId) : -1;
            bool leads = false;
            // The test on the leader keeps an army without one (-1) from matching a unit's empty
            // officer slots.
            for (unsigned n = 0; n < 3; ++n) leads = leads || (leader >= 0 && unit.GetBushouId(n) == leader);
            (leads ? leading : others).push_back(unit.id);
        }
        for (const int id : others) DestroyButai(id, true);
        for (const int id : leading) DestroyButai(id, true);
    }
}
