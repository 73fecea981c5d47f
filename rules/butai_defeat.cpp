// Unit defeat, map-battle losses and daily supply (see butai_defeat.h).
#include "rules/butai_defeat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/call_log.h"
#include "battle/battle_rewards.h"
#include "battle/battle_records.h"
#include "battle/side_score.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/army_command.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/butai_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/butai_destroy.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr unsigned kSideSlots = 10;
constexpr int kTroopCap = 30000;
constexpr int kThirdCountMax = 20000;
constexpr int kRecoverySkill = 12;
constexpr int kDefeatRestrictedStageKind = 27;
constexpr int kMsgOutOfFood = 10467;
constexpr int kHistRouted = 13224;
constexpr int kMsgRoutedUnit = 13225;
constexpr int kMsgRoutedArmy = 13227;
constexpr int kMsgRoutedOnMap = 13321;
constexpr int kMsgWithdrawn = 13322;
constexpr int kSeRouted = 10;
constexpr int kSeCaptured = 259;
constexpr int kSeFled = 261;

// Ability 0 of the unit's leader (1-100), 0 without a leader.
int LeaderAbility(const CButai* unit) {
    const CBushou* leader = unit != nullptr ? FindBushou(unit->GetBushouId(0)) : nullptr;
    return leader != nullptr ? GetBushouAbilityValue(leader, 0, false) : 0;
}

// Troops times the leader's ability, summed over the side: 5000 soldiers under a leader of 80 add
// 400000. A unit without a leader adds 0, however large it is.
std::uint64_t SideStrength(const CBattleBase& base, int side) {
    std::uint64_t sum = 0;
    for (unsigned n = 0; n < kSideSlots; ++n) {
        const CButai* unit = FindButai(base.GetSideButaiId(side, n));
        if (unit != nullptr)
            sum += static_cast<std::uint64_t>(std::min<int>(unit->troops, kTroopCap)) * static_cast<unsigned>(LeaderAbility(unit));
    }
    return sum;
}

int BattleKey() { return GetWarClock(); }

// A negative id becomes a large unsigned value and gives null, so the -1 of a failed battle search
// can be passed straight in.
CBattleBase* BaseOf(int id) {
    return static_cast<unsigned>(id) < CBattleBase::kCount ? &GetGameData().battleBases[static_cast<std::size_t>(id)] : nullptr;
}

void ShowMessage(int id) { GetMessageWin().ShowMessage(GetMessage(static_cast<std::uint32_t>(id))); }

bool HoldsOfficer(const CButai& unit, int officer) {
    // Without this guard a missing player or commander, passed as -1, could match an empty place
    // in the unit.
    if (officer < 0) return false;
    for (unsigned n = 0; n < 3; ++n)
        if (unit.GetBushouId(n) == officer) return true;
    return false;
}

}  // namespace

void SetButaiNoticeDateArgs(CMessageManager& m) {
    const CGame& game = GetGameData();
    const int start = std::clamp<int>(game.state.startYear, -400, 350);
    // Months have 30 days and years 360, and startMonth counts from 0. A start in year 200 with
    // startMonth 3, after 400 days, gives 490 days: year 201, month 5.
    const int days = game.GetDayCount() + game.state.startMonth * 30;
    m.SetNumberArg(start + days / 360, 0);
    m.SetNumberArg(days / 30 % 12 + 1, 1);
}

unsigned GetButaiBattleLossFactor(int battleBase, const CButai* unit) {
    const CBattleBase* base = BaseOf(battleBase);
    if (base == nullptr || unit == nullptr) return 0;
    // Sides are 0 and 1; a greater value means the unit is not in this battle.
    const int side = base->FindButaiSide(unit->id);
    if (side > 1) return 0;
    // At least 1, because a side without troops or leaders has strength 0 and is the divisor
    // below.
    const std::uint64_t own = std::max<std::uint64_t>(SideStrength(*base, side), 1);
    // The enemy's strength in percent of the unit's own side: 400000 against 200000 gives 200.
    const std::uint64_t c = SideStrength(*base, 1 - side) * 100 / own;
    const int e = LeaderAbility(unit);
    const int g = SeededRandom(std::max(100 - e, 2), 1, BattleKey(), 0, 0, 0, 0);
    const int divisor = std::max(2 * e, 1);
    // The bracket is a whole-number division, so it moves in steps. Ability 40 with g = 20 gives
    // 120 / 80 = 1 and leaves c as it is; ability 80 with g = 10 gives 110 / 160 = 0, and
    // GetButaiBattleLoss then raises the factor to 1. Ability 0 divides by 1 and multiplies c by
    // 100 or more.
    return static_cast<unsigned>(std::min<std::uint64_t>(c * static_cast<unsigned>((g + 100) / divisor), 0xFFFFFFFFu));
}

unsigned GetWarFieldTotalTroops() {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return 0;
    unsigned total = 0;
    for (const CWarUnit* entry : *table) {
        // The first empty entry ends the table; entries after it are not read.
        if (entry == nullptr) break;
        if (const CButai* unit = entry->GetButai()) total += static_cast<unsigned>(std::min<int>(unit->troops, kTroopCap));
    }
    return total;
}

unsigned GetButaiBattleLoss(const CButai* unit, unsigned factor) {
    const std::uint64_t t = GetWarFieldTotalTroops();
    const std::uint64_t e = static_cast<unsigned>(LeaderAbility(unit));
    // The base is the troops of the whole field, not of this unit. With 20000 troops, ability 50
    // and factor 200 it is 400 * 150 / 100 / 10 = 60, then 60 * 200 / 100 = 120. Each division
    // rounds down, so a field of fewer than 50 soldiers costs nothing.
    const std::uint64_t loss = ((t / 50) * (200 - e) / 100 / 10) * std::max(factor, 1u) / 100;
    return static_cast<unsigned>(std::min<std::uint64_t>(loss, 0xFFFFFFFFu));
}

void ResolveButaiBattleLoss(int battleBase, CButai* unit) {
    CBattleBase* base = BaseOf(battleBase);
    if (unit == nullptr) return;
    // Must run before the troops are reduced, since the unit's own soldiers count in both the side
    // strength and the field total.
    const unsigned a = GetButaiBattleLoss(unit, GetButaiBattleLossFactor(battleBase, unit));
    const int side = base != nullptr ? base->FindButaiSide(unit->id) : 2;
    int slot = -1;
    if (side <= 1)
        for (unsigned n = 0; n < kSideSlots; ++n)
            if (base->GetSideButaiId(side, n) == unit->id) slot = static_cast<int>(n);
    const int amount = static_cast<int>(std::min<unsigned>(a, 0x7FFFFFFF));
    if (slot >= 0 && a > 0) RewardBattleKills(base, side, slot, amount);
    // Charges the full count the unit still has, not just the loss a, so it has to come before the
    // subtraction below.
    if (slot >= 0 && unit->troops > 0) ChargeBattleLosses(base, side, slot, unit->troops);
    const int opposing = side == 0 ? 1 : 0;
    const int foeLeader = base != nullptr ? base->GetCommanderId(opposing) : -1;
    // Without a commander it passes the first id past the officer table, so that no real officer
    // is looked up.
    const int foeArmy = GetBushouGunzeiIdById(foeLeader >= 0 ? static_cast<std::uint32_t>(foeLeader) : CBushou::kCount);
    const int playerForce = GetPlayerForceId();
    // The notice appears when the player's force owns this unit or any unit on the opposing side.
    bool playerTakesPart = playerForce >= 0 && GetButaiForceId(unit) == playerForce;
    if (base != nullptr && playerForce >= 0)
        for (unsigned n = 0; n < kSideSlots; ++n)
            playerTakesPart = playerTakesPart || GetButaiForceIdById(base->GetSideButaiId(opposing, n)) == playerForce;
    // The loss is limited to the troops present, because the unsigned 16-bit count would otherwise
    // wrap round to a large number.
    unit->troops = static_cast<std::uint16_t>(unit->troops - std::min<unsigned>(a, unit->troops));
    if (playerTakesPart) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetButaiArg(unit->id, 0);
        m.SetGunzeiArg(foeArmy, 0);
        ShowMessage(unit->troops > 0 ? kMsgWithdrawn : kMsgRoutedOnMap);
    }
    // A unit with soldiers left leaves the map without a rout: nobody is captured and no defection
    // is counted. Both this call and the rout destroy the unit, so the message that names it comes
    // first.
    if (unit->troops > 0) {
        DestroyButai(unit->id, true);
        return;
    }
    const CWarField* root = GetWarField();
    RoutButai(root != nullptr ? FindButai(root->opposingUnit) : nullptr, unit, battleBase);
}

// Carries out a rout in a fixed order: notices, the winners' morale, freed captives, capture or
// death, the side's bookkeeping, and the destruction of the loser last, because the earlier steps
// still read its record. The winner may be null, as when a unit starves; the battle and side are
// looked up from the loser's id.
void RoutButai(CButai* winner, CButai* loser, int battleIndex) {
    if (loser == nullptr) return;
    CGame& game = GetGameData();
    int side = -1;
    int slot = -1;
    const int found = FindButaiBattle(loser->id, &side, &slot);
    CBattleBase* base = found >= 0 ? BaseOf(found) : nullptr;
    const int winnerSide = side >= 0 ? 1 - side : -1;
    const int player = GetPlayerBushouId();
    const bool involved = player >= 0 && ((winner != nullptr && IsBushouInGunzeiOfButai(winner, player)) ||
                                          IsBushouInGunzeiOfButai(loser, player));
    CMessageManager& m = GetMessageManager();
    const int loserArmy = ReadGunzeiId(loser->gunzeiId);
    if (involved) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        // Without an army the history entry is still added, at position 0, 0.
        if (const CGunzeiFunc* army = loserArmy >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(loserArmy)) : nullptr)
            army->GetPosition(&x, &z);
        m.ClearArgs();
        m.SetButaiArg(loser->id, 0);
        (void)AddForceJishouEntry(game.GetDayCount(), GetButaiForceId(loser), GetMessage(kHistRouted), x, z);
    }
    if (HoldsOfficer(*loser, player)) {
        PlaySe(kSeRouted);
        const CGunzei* army = FindGunzei(loserArmy);
        // If the player leads the army, the message speaks of the army; if he merely serves in the
        // unit, it speaks of the unit. The argument set below has to match that choice.
        const bool leads = army != nullptr && ReadBushouId(army->leaderId) == player;
        m.ClearArgs();
        SetButaiNoticeDateArgs(m);
        if (leads) m.SetGunzeiArg(loserArmy, 0);
        else m.SetButaiArg(loser->id, 0);
        ShowMessage(leads ? kMsgRoutedArmy : kMsgRoutedUnit);
    }
    // The winners with the recovery skill regain their morale up to their side's score.
    if (base != nullptr) {
        for (unsigned n = 0; n < kSideSlots; ++n) {
            CButai* unit = FindButai(base->GetSideButaiId(winnerSide, n));
            const int s = GetButaiSkillValue(unit, kRecoverySkill);
            if (unit == nullptr || s <= 0) continue;
            const int ceiling = ScoreBattleBaseSide(found, winnerSide, unit->id, -1, -1);
            // Each skill level is worth 250 on top of a fixed 750. Level 3 adds 1500, so 4000
            // becomes 5500, or 5000 if that is the ceiling. The ceiling also brings down a count
            // that already stands above it.
            const int raised = std::min<int>(std::min<int>(unit->thirdCount, kThirdCountMax) + (s + 3) * 250, ceiling);
            unit->thirdCount = static_cast<std::uint16_t>(std::clamp(raised, 0, kThirdCountMax));
        }
    }
    // Captives of the winner's side go home.
    if (winner != nullptr) {
        const int winnerForce = GetButaiForceId(winner);
        for (std::int16_t& slotId : loser->memberId) {
            CBushou* captive = FindBushou(ReadBushouId(slotId));
            if (captive == nullptr) continue;
            const int force = GetBushouForceId(captive);
            const CForce* f = FindForce(force);
            const bool allied = f != nullptr && winnerForce >= 0 && f->GetDiploValue1(static_cast<unsigned>(winnerForce)) > 0;
            // An officer of an allied force is released as well as one of the winner's own. One
            // without a force is passed over, since -1 would otherwise equal the force of a winner
            // that has none.
            if (force >= 0 && (force == winnerForce || allied)) ChangeBushouForce(captive, -1, false);
        }
    }
    // One officer may be taken or fall.
    std::vector<int> officers;
    // Read after the captives' step, so the draw uses the places as that step left them.
    for (unsigned n = 0; n < 3; ++n)
        if (loser->GetBushouId(n) >= 0) officers.push_back(loser->GetBushouId(n));
    int chosen = -1;
    // One draw among the officers present, keyed by the day and the loser's id; an empty list must
    // not reach it, as there would be no index to return.
    if (!officers.empty())
        chosen = officers[static_cast<std::size_t>(SeededRandom(static_cast<int>(officers.size()), 1, game.GetDayCount(), loser->id, 0, 0, 0))];
    // When no winner is named, the unit on the other side that holds its commander acts as captor.
    // If there is none, nobody is captured.
    CButai* captor = winner;
    if (captor == nullptr && base != nullptr) {
        const int sideLeader = base->GetCommanderId(winnerSide);
        for (unsigned n = 0; n < kSideSlots && captor == nullptr && sideLeader >= 0; ++n) {
            CButai* unit = FindButai(base->GetSideButaiId(winnerSide, n));
            if (unit != nullptr && HoldsOfficer(*unit, sideLeader)) captor = unit;
        }
    }
    bool captured = false;
    if (chosen >= 0 && captor != nullptr) captured = TryCaptureBushou(captor, chosen, false, 1);
    if (captured && player >= 0 && IsBushouInGunzeiOfButai(loser, player)) PlaySe(kSeCaptured);
    // Death is tried only after a failed capture and only with a named winner, so a starved unit
    // can lose an officer to capture but not to this step.
    if (winner != nullptr && chosen >= 0 && !captured)
        static_cast<void>(TryKillBushouInBattle(winner->GetBushouId(0), chosen, false, true, winner));
    const CWarMode* war = GetWarMode();
    if (!captured && IsWarRunning() && war != nullptr && GetStageIndexKind(war->stageIndex) != kDefeatRestrictedStageKind) PlaySe(kSeFled);
    // The battle's side bookkeeping.
    if (base != nullptr) {
        const int sideLeader = base->GetCommanderId(side);
        bool othersStand = false;
        for (unsigned n = 0; n < kSideSlots; ++n) {
            const int id = base->GetSideButaiId(side, n);
            // The loser is still listed in its side here, so it has to be left out by id.
            othersStand = othersStand || (id >= 0 && id != loser->id);
        }
        // The flag marks a side that loses its commander's unit while other units remain; if the
        // loser was the last one, it is not set here.
        if (HoldsOfficer(*loser, sideLeader) && othersStand) base->SetSideFlag(side);
        battle_base_field::AddDefection(*base, side);
    }
    static_cast<void>(battleIndex);
    loser->counter = 0;
    loser->heikaId2 = 0xFF;
    loser->kindId3 = CButai::kNoKind3;
    DestroyButai(loser->id, false);
}

// One supply step of a unit. While the counter lasts, it only counts down; once it is 0, each step
// lowers morale to the side's score at most and takes soldiers, until the unit is destroyed or
// routed.
void StepButaiSupply(CGunzei* army, int unitId, bool* noticeShown) {
    CButai* unit = FindButai(unitId);
    if (army == nullptr || unit == nullptr) return;
    const int player = GetPlayerBushouId();
    if (unit->counter > 0) {
        // A stored counter above the maximum is first cut to it, then lowered by one.
        unit->counter = static_cast<std::uint8_t>(std::min<int>(unit->counter, CButai::kCounterMax) - 1);
        const bool playersArmy = (player >= 0 && ReadBushouId(army->leaderId) == player) || HoldsOfficer(*unit, player) ||
                                 IsGunzeiPlayerControlled(army->id, false, false);
        // Fires on the step that takes the counter from 1 to 0, so once per supply run. The flag
        // is shared by the units of one army, which therefore brings a single message.
        if (unit->counter == 0 && (noticeShown == nullptr || !*noticeShown) && playersArmy) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetGunzeiArg(army->id, 0);
            ShowMessage(kMsgOutOfFood);
            if (noticeShown != nullptr) *noticeShown = true;
        }
        // Losses start with the next step, not with the one that uses up the last supply.
        return;
    }
    int side = -1;
    const int battle = FindButaiBattle(unitId, &side);
    CBattleBase* base = BaseOf(battle);
    const int score = ScoreBattleBaseSide(battle, side, unit->id, -1, -1);
    // Can lower the count but not raise it.
    unit->thirdCount = static_cast<std::uint16_t>(std::clamp<int>(std::min<int>(unit->thirdCount, score), 0, kThirdCountMax));
    const int t = unit->troops;
    // Five percent, at least 100, and never more than are left: 5000 lose 250, 1200 lose 100 and
    // 80 lose 80.
    int loss = std::min(t, std::max(t * 5 / 100, 100));
    // In a battle, a unit for which no other with troops is found keeps its last soldier, so
    // hunger alone does not empty it.
    if (base != nullptr && !IsOtherButaiInBattleWithTroops(base, unitId)) loss = std::min(loss, std::max(t - 1, 0));
    unit->troops = static_cast<std::uint16_t>(t - loss);
    // Three quarters of the loss become wounded, rounded down: 250 lost give 187.
    unit->wounded = static_cast<std::uint16_t>(std::min<int>(unit->wounded + loss * 75 / 100, CButai::kTroopMax));
    if (unit->troops > 0) return;
    if (base == nullptr) {
        DestroyButai(unitId, true);
        return;
    }
    CBattlefieldManager& fields = GetBattlefieldManager();
    // A unit on the war battlefield stays in place with 0 troops; this function does not rout it.
    if (fields.IsButaiInWarBattlefield(unitId)) return;
    RoutButai(nullptr, unit, battle);
    if (CBattlefield* field = fields.FindBattlefieldOfArmyIndex(army->id)) {
        field->RemoveButai(unitId);
        // Looked at after the rout, because losing this unit may be what wipes out the army; in
        // that case the army leaves the field too.
        CGunzeiFunc* func = GetGunzeiFunc(army->id);
        if (func != nullptr && (func->flags & gunzei_flag::kWipedOut) != 0) field->RemoveMember(func);
    }
}

// Takes every eligible army through one supply step in a set order: other forces by descending id,
// the player's force by ascending id, and the player's own army last. With others 3 and 8, own 5
// and 9 and the player in 7, the order is 8, 3, 5, 9, 7.
void StepButaiHourly() {
    RecordCall("StepButaiHourly");
    CGame& game = GetGameData();
    const int player = GetPlayerBushouId();
    const int playerForce = GetPlayerForceId();
    int playerArmy = -1;
    for (int id = 0; id < CGunzei::kCount && player >= 0; ++id) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        if (!IsGunzeiUnused(&army) && IsPlayerInGunzei(&army)) {
            playerArmy = id;
            break;
        }
    }
    std::vector<int> others;
    std::vector<int> own;
    for (int id = 0; id < CGunzei::kCount; ++id) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        if (IsGunzeiUnused(&army) || army.mode != 0) continue;
        const int force = GetGunzeiForceId(&army);
        // Armies of forces 44 to 49 use no supply and suffer no hunger; the player's own army is
        // tested for the same range below.
        if (force >= 44 && force <= 49) continue;
        bool away = false;
        for (const std::uint16_t slot : army.butaiId) {
            const CButai* unit = FindButai(ReadGunzeiId(slot));
            if (unit == nullptr) continue;
            for (unsigned n = 0; n < 3; ++n) {
                const CBushou* officer = FindBushou(unit->GetBushouId(n));
                // A single officer whose locationKind is not 4 keeps the whole army out of this
                // step.
                away = away || (officer != nullptr && officer->locationKind != 4);
            }
        }
        // The player's army is held back here so that it cannot appear twice in the order.
        if (away || id == playerArmy) continue;
        (force == playerForce && playerForce >= 0 ? own : others).push_back(id);
    }
    std::vector<int> order(others.rbegin(), others.rend());
    order.insert(order.end(), own.begin(), own.end());
    if (playerArmy >= 0) {
        // The player's own army passes the same tests.
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(playerArmy)];
        const int force = GetGunzeiForceId(&army);
        bool away = army.mode != 0 || (force >= 44 && force <= 49);
        for (const std::uint16_t slot : army.butaiId) {
            const CButai* unit = FindButai(ReadGunzeiId(slot));
            for (unsigned n = 0; n < 3 && unit != nullptr; ++n) {
                const CBushou* officer = FindBushou(unit->GetBushouId(n));
                away = away || (officer != nullptr && officer->locationKind != 4);
            }
        }
        if (!away) order.push_back(playerArmy);
    }
    for (const int id : order) {
        CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        bool notice = false;
        int last = -1;
        std::vector<int> units;
        // The ids are copied first, because a step can destroy a unit while the army is being
        // worked through.
        for (const std::uint16_t slot : army.butaiId) units.push_back(ReadGunzeiId(slot));
        for (const int unitId : units) {
            const CButai* unit = FindButai(unitId);
            if (unit == nullptr) continue;
            // The unit that holds the player waits until the army's other units are done. It
            // shares their notice flag, so it stays silent if one of them has already reported.
            if (HoldsOfficer(*unit, player)) {
                last = unitId;
                continue;
            }
            StepButaiSupply(&army, unitId, &notice);
        }
        if (last >= 0) StepButaiSupply(&army, last, &notice);
    }
}
