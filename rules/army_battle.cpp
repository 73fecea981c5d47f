/*
 * Takes units out of a running battle and asks the player whether to join one. A withdrawal splits
 * the listed units by the roster of the battle base: those on it retreat with a last loss, the
 * others are dissolved, after a message unless the computer withdraws them. The units of leader,
 * ruler and player are pulled out of the list first so that they can be handled after the rest.
 * The join question shows both sides' commanders and soldiers; a yes marks the army for the fight
 * and sets a paused game running.
 */
#include "rules/army_battle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "app/field_operate.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/army_voice.h"
#include "rules/bushou_getters.h"
#include "rules/butai_defeat.h"
#include "rules/force_relations.h"
#include "rules/labels.h"
#include "rules/player.h"
#include "rules/butai_values.h"
#include "rules/achievement.h"
#include "rules/butai_destroy.h"
#include "rules/record_ids.h"
#include "rules/record_lists.h"
#include "screens/clock_codes.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kMsgButaiLeaves = 13322;
constexpr int kMsgJoinBattle = 12574;
constexpr int kFastestClock = 2;
constexpr std::size_t kLabelBytes = 127;

// The unit's leaving is told with the army, or with none (-1).
void TellLeaves(const CButai* unit, int armyId) {
    if (unit == nullptr || armyId < -1 || armyId >= static_cast<int>(CGunzei::kCount)) return;
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetButaiArg(ReadGunzeiId(unit->id), 0);
    // The other four unit slots are set to -1, so that only slot 0 names a unit.
    for (int n = 1; n < 5; ++n) messages.SetButaiArg(-1, n);
    messages.SetGunzeiArgs(armyId, -1);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(kMsgButaiLeaves));
    win.CloseMessage(true);
}

void Dissolve(CButai* unit) { DestroyButai(ReadGunzeiId(unit->id), true); }

// The unit leaves the battle of the base: its last loss, then home or routed.
void Retreat(const CBattleBase* base, CButai* unit) {
    // The base's number comes from its address, so the pointer must lead into the game's own array
    // and not to a copy.
    if (base != nullptr) ResolveButaiBattleLoss(static_cast<int>(base - GetGameData().battleBases.data()), unit);
}

// The army of the commander on the side that the army's first unit in the running battle
// fights on; -1 when none.
int OpposingArmy(const CGunzei& army, const CBattleBase* base) {
    for (unsigned i = 0; i < 10; ++i) {
        const int unit = army.GetButaiId(i);
        if (FindButai(unit) == nullptr) continue;
        const CWarUnit* entry = FindWarUnitByButaiId(unit);
        const int side = entry != nullptr ? entry->side : -1;
        // A side outside 0 to 2 passes the question to the next unit, while side 2 or a unit
        // without a war entry ends the search with -1.
        if (entry != nullptr && (side < 0 || side > 2)) continue;
        if (base == nullptr || side < 0 || side > 1) return -1;
        const int commander = base->GetCommanderId(side);
        return commander >= 0 ? GetBushouGunzeiIdById(static_cast<std::uint32_t>(commander)) : -1;
    }
    return -1;
}

// Slots without a unit add nothing, and a unit counts for kTroopMax soldiers at most.
int SideSoldiers(const CBattleBase& base, int side) {
    int sum = 0;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n)
        if (const CButai* unit = FindButai(base.GetSideButaiId(side, n)))
            sum += std::min<int>(unit->troops, CButai::kTroopMax);
    return sum;
}

}  // namespace

bool IsButaiInBattleBase(const CButai* unit, const CBattleBase* base) {
    if (unit == nullptr || base == nullptr) return false;
    const int id = ReadGunzeiId(unit->id);
    if (id < 0) return false;
    for (std::size_t side = 0; side < CBattleBase::kSides; ++side)
        for (std::size_t n = 0; n < CBattleBase::kUnitSlots; ++n)
            if (base->GetSideButaiId(static_cast<int>(side), static_cast<unsigned>(n)) == id) return true;
    return false;
}

// Looks for the officer in all officer places of a unit, not just the first. Only the pointer
// leaves the list, the unit's record stays as it is. The unsigned comparison also turns away
// negative ids, so an unknown leader or ruler takes nothing.
CButai* TakeButaiOfBushou(std::vector<CButai*>* units, int officerId) {
    if (units == nullptr || static_cast<unsigned>(officerId) >= CBushou::kCount) return nullptr;
    const auto it = std::find_if(units->begin(), units->end(), [officerId](const CButai* unit) {
        return unit != nullptr && std::any_of(unit->bushouId.begin(), unit->bushouId.end(),
                                              [officerId](std::int16_t o) { return ReadBushouId(o) == officerId; });
    });
    if (it == units->end()) return nullptr;
    CButai* unit = *it;
    units->erase(it);
    return unit;
}

void ShowButaiLeavesMessage(const CButai* unit, int armyId) {
    if (unit == nullptr || static_cast<unsigned>(armyId) >= CGunzei::kCount) return;
    TellLeaves(unit, armyId);
}

void WithdrawButaiFromBattle(const std::vector<CButai*>& units, int armyId, bool byComputer) {
    CGunzeiFunc* func = static_cast<unsigned>(armyId) < CGunzei::kCount ? GetGunzeiFunc(static_cast<std::uint32_t>(armyId)) : nullptr;
    const CGunzei* army = FindGunzei(armyId);
    if (func == nullptr || army == nullptr) return;
    CBattlefield* field = GetBattlefieldManager().FindBattlefield(func, false, true);
    if (field == nullptr) return;
    const int leader = army->GetLeaderId();
    std::vector<CButai*> rest;
    for (CButai* unit : units)
        if (unit != nullptr) rest.push_back(unit);
    // The leader's unit is taken before the ruler's and, further down, the player's. A unit that
    // holds two of them therefore belongs to the first taker and is handled once.
    CButai* leaderUnit = TakeButaiOfBushou(&rest, leader);
    const bool leaderListed = leaderUnit != nullptr;
    std::vector<CBushou*> speakers;
    // Without the leader's unit the first officer of each listed unit may speak. They are gathered
    // now because the units may be dissolved before the voice plays.
    if (leaderUnit == nullptr)
        for (const CButai* unit : units)
            if (unit != nullptr)
                if (CBushou* first = FindBushou(ReadBushouId(unit->bushouId[0]))) speakers.push_back(first);
    const int ruler = leader >= 0 ? GetBushouRulerIdById(static_cast<std::uint32_t>(leader)) : -1;
    CButai* rulerUnit = TakeButaiOfBushou(&rest, ruler);
    CBattleBase* base = field->GetBattleBase();
    const auto onRoster = [base](const CButai* unit) { return IsButaiInBattleBase(unit, base); };

    if (byComputer) {
        // The computer's withdrawal needs a base. The player's goes on without one: no unit is
        // then on a roster, and all of them are dissolved.
        if (base == nullptr) return;
        // Sorting comes first and retreating second, so the units outside the roster are gone
        // before the first loss is worked out.
        std::vector<CButai*> staying;
        for (CButai* unit : rest) {
            if (onRoster(unit)) {
                staying.push_back(unit);
            } else {
                Dissolve(unit);
            }
        }
        for (CButai* unit : staying) Retreat(base, unit);
        for (CButai* unit : {rulerUnit, leaderUnit}) {
            if (unit == nullptr) continue;
            if (onRoster(unit)) {
                Retreat(base, unit);
            } else {
                Dissolve(unit);
            }
        }
        return;
    }

    // Looked up before any unit leaves, since the answer is read from the army's units and their
    // entries in the running battle.
    const int opposing = OpposingArmy(*army, base);
    const int player = GetPlayerBushouId();
    CButai* playerUnit = TakeButaiOfBushou(&rest, player);
    std::vector<CButai*> staying;
    for (CButai* unit : rest) {
        if (onRoster(unit)) {
            staying.push_back(unit);
            continue;
        }
        TellLeaves(unit, opposing);
        Dissolve(unit);
    }
    if (playerUnit != nullptr && !onRoster(playerUnit)) {
        TellLeaves(playerUnit, opposing);
        Dissolve(playerUnit);
        // Cleared so that the retreat below does not touch a unit that is already dissolved.
        playerUnit = nullptr;
    }
    for (CButai* unit : staying) Retreat(base, unit);
    if (playerUnit != nullptr) Retreat(base, playerUnit);
    // The loop holds the addresses of the two pointers so that it can clear the one whose unit has
    // retreated. The next loop then dissolves only a unit that was not on the roster.
    for (CButai** unit : {&rulerUnit, &leaderUnit}) {
        if (*unit == nullptr || !onRoster(*unit)) continue;
        Retreat(base, *unit);
        *unit = nullptr;
    }
    for (CButai* unit : {rulerUnit, leaderUnit}) {
        if (unit == nullptr) continue;
        TellLeaves(unit, opposing);
        Dissolve(unit);
    }
    // Reached by the player's withdrawal alone, as the computer's has returned above.
    UpdateGunzeiOrderLetter(armyId);
    const int speaker = leaderListed ? leader : SelectTopBushou(speakers);
    PlayArmyVoice(speaker, kArmyVoiceThirdSet, false);
}

void AskJoinBattle(int armyId) {
    CGunzeiFunc* func = static_cast<unsigned>(armyId) < CGunzei::kCount ? GetGunzeiFunc(static_cast<std::uint32_t>(armyId)) : nullptr;
    if (func == nullptr || !func->IsPlayerUnitInBattlefield()) return;
    const CBattlefield* field = GetBattlefieldManager().FindBattlefield(func, false, false);
    const CBattleBase* base = field != nullptr ? field->GetBattleBase() : nullptr;
    if (base == nullptr) return;
    int commander[2] = {base->GetCommanderId(0), base->GetCommanderId(1)};
    int soldiers[2] = {SideSoldiers(*base, 0), SideSoldiers(*base, 1)};
    const CForce* force = func->GetForce();
    const int armyForce = force != nullptr ? ReadForceId(force->id) : -1;
    const int firstForce = commander[0] >= 0 ? GetBushouForceId(FindBushou(commander[0])) : -1;
    // The army's own side comes first in the question. When the commander of side 0 belongs to a
    // hostile force, commanders and soldiers are swapped together: sides of 8000 and 5000 are then
    // shown as 5000 and 8000.
    if (AreForcesHostile(armyForce, firstForce, false, true)) {
        std::swap(commander[0], commander[1]);
        std::swap(soldiers[0], soldiers[1]);
    }
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArgs(commander[0], commander[1], -1, -1, -1);
    messages.SetNumberArgs(soldiers[0], soldiers[1], 0, 0, 0);
    // The buffer is zeroed and one byte longer than the copy limit, so a longer label is cut but
    // still ends in a zero, and a missing one stays empty.
    char label[kLabelBytes + 1] = {};
    if (const char* text = GetPlaceLabel(battle_base_field::GetPlaceIndex(*base), GetBattleStageClass(base)))
        std::strncpy(label, text, kLabelBytes);
    messages.SetStringArgs(label, "", "");
    messages.SetStringArg("", 3);
    messages.SetStringArg("", 4);
    if (!RunYesNoBox(GetMessage(kMsgJoinBattle), true)) return;
    func->MarkBattleForWarMode();
    func->flags |= gunzei_flag::kChoseToFight;
    // Only a paused loop is restarted; a running clock keeps its speed. The code follows the saved
    // speed up to 2, so a setting of 3 gives kClockCodeFirst + 2.
    if (StrategyLoopMode == kLoopPaused) {
        StrategyLoopMode = kLoopRun;
        GetStrategyWinMgr().SetClockSpeed(kClockCodeFirst + std::min<int>(GetGameData().state.speed, kFastestClock));
    }
}
