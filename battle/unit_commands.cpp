// The unit commands of the battle (see unit_commands.h).
#include "battle/unit_commands.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/ai/unit_morale.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_paths.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "battle/war_advice.h"
#include "battle/war_defection.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "rules/address_forms.h"
#include "rules/butai_defeat.h"
#include "rules/butai_values.h"
#include "rules/bushou_getters.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/yes_no_box.h"

namespace {

namespace command_field = battle_butai_field;

constexpr int kCommandOffField = 2;
constexpr int kCommandHiddenOrder = 1;
// Leader indices run from 0 to 19, so a group value of 20 or more means the unit stands in no
// group.
constexpr int kCommandNoGroup = 20;
constexpr int kCommandReleaseFrames = 480;
// The mark on a unit the player's unit is sent against: its height over the unit, scale and
// lifetime (seconds).
constexpr int kCommandTargetEffect = 29;
constexpr float kCommandTargetEffectHeight = 350.0f;
constexpr float kCommandTargetEffectScale = 1.0f;
constexpr float kCommandTargetEffectSeconds = 1.0f;
// The acknowledgement voices: the player's own officer, an officer who addresses him in the
// familiar form, any other; and the fade of the voice they cut short.
constexpr int kVoiceOwnCommand = 8;
constexpr int kVoiceFamiliarCommand = 36;
constexpr int kVoiceCommand = 7;
constexpr int kCommandVoiceFade = 100;
// The current command codes of the record.
constexpr int kCodeNone = 0;
constexpr int kCodeMoving = 1;
constexpr int kCodeAttacking = 3;
constexpr int kCodeConstructing = 5;
constexpr int kCodeTaking = 7;
// The order kinds the commands push.
constexpr int kCommandOrderLeave = 29;
// The retreat: the bit of the command-lock byte that forbids it, the order kind of an enemy's
// warning against a camp, the questions (in the open, with the main camp under threat, on a
// battle of ships) and the sound after the answer.
constexpr std::uint8_t kRetreatLockBit = 0x20;
constexpr int kOrderCampWarning = 9;
constexpr int kMsgRetreatAsk = 12587;
constexpr int kMsgRetreatPressed = 12588;
constexpr int kMsgRetreatShips = 12589;
constexpr int kRetreatSe = 0;

// The execute operations take no parameters and read this one shared record, which
// ExecuteWarCommand refills for each acting unit just before the call. Work that outlives the call
// must copy what it needs, because the next unit overwrites it.
SWarCommandContext gCommandContext;

// The formation (group) leader's index of the unit; 20 or more for none.
int CommandGroupOf(const CWarUnit* unit) {
    // A missing record and an index outside 0 to 19 both end up as 255 (20 + 235). Two ungrouped
    // units therefore compare equal, and callers must test against kCommandNoGroup before treating
    // equal values as one group.
    const int leader = unit->record != nullptr ? command_field::GetFormationLeader(*unit->record) : -1;
    return leader >= 0 && leader < kCommandNoGroup ? leader : kCommandNoGroup + 235;
}
// True while either formation count is nonzero. The record is read without a test, so callers
// check the unit and its record first.
bool CommandCountsRun(const CWarUnit* unit) {
    return command_field::GetFormationWait(*unit->record) != 0 || command_field::GetFormationRelease(*unit->record) != 0;
}
// Writes to the record of the context's unit, so it has a meaning only inside an execute
// operation.
void CommandSetCode(int code) { command_field::SetCommand(*gCommandContext.unit->record, code); }
int CommandIndexOf(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? command_field::GetIndex(*unit->record) : -1;
}

// The common gate of both tests and of the execution.
bool CommandGate(const CWarUnit* unit, int kind) {
    // The range test on kind protects the table lookups that follow the gate, and the null tests
    // must come before the field state is read. The shown and enabled tests rely on both and read
    // the record unchecked.
    if (kind < 0 || kind >= kWarCommandCount || unit == nullptr || unit->record == nullptr) return false;
    if (command_field::GetFieldState(*unit->record) == kCommandOffField) return false;
    return !HasBlocksOrdersEffect(unit->record);
}

// ---- shown and enabled tests ----
bool CommandNever(const CWarUnit*) { return false; }
bool CommandOrderShown(const CWarUnit* u) { return command_field::GetFieldState(*u->record) != kCommandHiddenOrder; }
bool CommandConstructShown(const CWarUnit* u) {
    const CButai* b = u->GetButai();
    // Only the second kind ids 18 to 21, both ends included, may construct, and not on stage kind
    // 27.
    const int kind2 = u->record->GetKindId2();
    return !IsBattleStageKind27() && b != nullptr && kind2 >= 18 && kind2 <= 21;
}
bool CommandConstructEnabled(const CWarUnit* u) {
    float p[3];
    GetWarUnitRecordPosition(u, p);
    // The record's world position is turned into a grid cell, of which x and z count and the
    // height does not. A negative search result means the cell is free to build on.
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    return FindWeaponOnCell(c.x, c.z, 2) < 0;
}
bool CommandJoinShown(const CWarUnit*) { return IsBattleStageKind27(); }
bool CommandJoinEnabled(const CWarUnit* u) {
    if (!IsBattleStageKind27() || command_field::GetFormationFlag(*u->record) != 0 || command_field::GetFormationWait(*u->record) != 0)
        return false;
    // The list starts out filled with nulls and the collector's result is ignored: the first null
    // entry ends the walk, so an empty list gives a count of 0 and the command stays disabled.
    WarUnitList list{};
    (void)CollectPlayerCommandableUnits(list);
    int count = 0;
    bool split = false;
    int group = -1;
    for (const CWarUnit* other : list) {
        if (other == nullptr) break;
        const int g = CommandGroupOf(other);
        if (count == 0) group = g;
        // Joining makes sense only if the units are not already one group. Leaders 3 and 3 leave
        // split false, 3 and 5 set it, and two ungrouped units (255 and 255) set it through the
        // second test although their values are equal.
        if (g != group || g >= kCommandNoGroup) split = true;
        ++count;
    }
    return count >= 2 && split;
}
bool CommandReleaseShown(const CWarUnit* u) {
    // A group whose formation flag is not yet set, or whose wait count still runs, cannot be
    // released.
    return CommandGroupOf(u) < kCommandNoGroup && command_field::GetFormationFlag(*u->record) != 0 &&
           command_field::GetFormationWait(*u->record) == 0;
}
bool CommandTacticsShown(const CWarUnit* u) {
    const CButai* b = u->GetButai();
    std::vector<const CTactics*> tactics;
    // The same test serves as the shown and the enabled test of the tactics row, so that command
    // is either offered and usable or absent.
    return b != nullptr && ListButaiTactics(b, &tactics, false) > 0;
}
// The unit of its side's commander, with some enemy unit holding an officer of its force.
bool CommandDefectionShown(const CWarUnit* u) {
    const CButai* b = u->GetButai();
    WarUnitList candidates{};
    // The tests on the unit's own leader come first, so the search through the other units runs
    // only for the commander's unit. A leader id of -1 is refused before the comparison, so it
    // cannot match a side that has no commander.
    return b != nullptr && b->GetBushouId(0) >= 0 && b->GetBushouId(0) == GetBattleSideCommander(u->side) &&
           CollectUnitsHoldingOurOfficers(u, candidates);
}
// A free army record, and room on the side or a candidate whose deputy is of the unit's force.
bool CommandDefectionEnabled(const CWarUnit* u) {
    if (FindFreeGunzei() < 0) return false;
    const WarUnitList* table = GetWarUnitTable();
    // Counts the side's units that still have troops, the asking unit included. Nine or fewer
    // leave room for one more; from ten on a suitable deputy is required.
    int withTroops = 0;
    if (table != nullptr)
        for (const CWarUnit* other : *table) {
            if (other == nullptr) break;
            const CButai* ob = other->GetButai();
            if (other->side == u->side && ob != nullptr && ob->troops > 0) ++withTroops;
        }
    if (withTroops < 10) return true;
    const int force = GetButaiForceId(u->GetButai());
    WarUnitList candidates{};
    (void)CollectUnitsHoldingOurOfficers(u, candidates);
    for (const CWarUnit* c : candidates) {
        if (c == nullptr) break;
        const CButai* cb = c->GetButai();
        // Slot 0, the candidate's leader, is passed over: only an officer of the unit's force in
        // slot 1 or 2 qualifies when the side is full.
        for (unsigned n = 1; cb != nullptr && n < 3; ++n)
            if (cb->GetBushouId(n) >= 0 && GetBushouForceIdById(static_cast<std::uint32_t>(cb->GetBushouId(n))) == force) return true;
    }
    return false;
}
bool CommandRetreatShown(const CWarUnit* u) {
    if (IsBattleStageKind27()) return true;
    // Starting at -1 makes a search that finds nothing count as no camp. The test for 0 or more
    // then keeps -1 from matching a main camp that is itself -1.
    int camp = -1;
    (void)FindCampOfUnit(u, &camp);
    return camp >= 0 && camp == GetSideMainCamp(u->side);
}
bool CommandRetreatEnabled(const CWarUnit* u) {
    // The lock bit affects this test alone, so a locked retreat still appears in the list but
    // cannot be chosen.
    return (GetGameData().state.commandLockBits[0] & kRetreatLockBit) == 0 && CommandRetreatShown(u);
}
bool CommandTakeEnabled(const CWarUnit* u) {
    const int player = GetPlayerBushouId();
    // A unit with the player's own officer in any slot may not be given this command. Without the
    // test on player, an absent player (-1) could match an empty slot.
    for (unsigned n = 0; n < command_field::kOfficers; ++n)
        if (player >= 0 && u->record->GetBushouId(n) == player) return false;
    return true;
}

// ---- executes ----
void CommandPushUnitTarget() {
    SWarCommandContext& c = gCommandContext;
    CommandSetCode(kCodeAttacking);
    PushUnitOrder(c.unit, kAiAttack, c.targetValue, c.targetUnit);
    // A pick may name its target by pointer or by index alone. With a null pointer CommandIndexOf
    // gives -1 and the target value is used, so a value of 7 marks the unit of index 7.
    const int target = CommandIndexOf(c.targetUnit) >= 0 ? CommandIndexOf(c.targetUnit) : c.targetValue;
    CWarUnit* marked = c.targetUnit != nullptr ? c.targetUnit : FindWarUnitByIndex(target);
    CWarEffectSlots* slots = GetWarEffectSlots();
    // The mark is feedback for the player, so it appears only over targets of units he commands.
    // The order itself is already queued and does not depend on it.
    if (IsPlayerCommandable(c.unit->record) && slots != nullptr && marked != nullptr)
        slots->StartUnitEffect(kCommandTargetEffectHeight, kCommandTargetEffect, marked, kCommandTargetEffectScale, true,
                               kCommandTargetEffectSeconds);
}
void CommandPushCell() {
    CommandSetCode(kCodeMoving);
    PushCellIndexOrder(gCommandContext.unit, kAiMove, gCommandContext.targetValue);
}
void CommandPushTakeCamp() {
    CommandSetCode(kCodeTaking);
    PushCampOrder(gCommandContext.unit, kAiTakePlace, gCommandContext.targetValue);
}
void CommandPushWeapon() {
    CommandSetCode(kCodeTaking);
    PushSiegeWeaponOrder(gCommandContext.targetValue, gCommandContext.unit);
}

void CommandStop() {
    CommandSetCode(kCodeNone);
    // The queue is reset before the idle order goes in, so that the reset cannot touch the new
    // order. Orders of kind 24 outlive a stop.
    ResetOrdersKeepingKind24(gCommandContext.unit->record);
    PushOrder(gCommandContext.unit->record, kAiIdle);
}

void CommandOrder() {
    SWarCommandContext& c = gCommandContext;
    switch (c.targetKind) {
    case kWarTargetUnit: CommandPushUnitTarget(); break;
    case kWarTargetCell: CommandPushCell(); break;
    case kWarTargetCamp: {
        int cell = c.targetCell;
        // The caller's cell wins; the camp's own cell is looked up only when none was given. If
        // the lookup fails too, the move is queued with cell -1.
        if (cell < 0 && !GetCampCellIndex(c.targetValue, &cell)) cell = -1;
        CommandSetCode(kCodeMoving);
        PushCellIndexOrder(c.unit, kAiMove, cell);
        battle_order_field::SetTargetCamp(*command_field::GetOrder(*c.unit->record, 0), c.targetValue);
        break;
    }
    case kWarTargetHeiki: {
        // A weapon of the other side is taken; one of the unit's own is walked to.
        const int side = c.targetValue >= 10 && c.targetValue < 20 ? 1 : 0;
        // Weapon rows 10 to 19 count as side 1 and every other value as side 0. Row 12 is
        // therefore taken when a unit of side 0 gets the order, and walked to when a unit of side
        // 1 does.
        if (side != c.unit->side) {
            CommandPushWeapon();
            battle_order_field::SetTargetSiegeRow(*command_field::GetOrder(*c.unit->record, 0), c.targetValue);
        } else {
            CommandSetCode(kCodeMoving);
            PushSiegeWeaponOrder(c.targetValue, c.unit);
            // The weapon order is queued first for its target data, then its kind is changed to a
            // plain move. The newest order is the last one, so with three orders queued it is slot
            // 2.
            battle_order_field::SetKind(*command_field::GetOrder(*c.unit->record, CountOrders(c.unit->record) - 1), kAiMove);
        }
        break;
    }
    default: break;
    }
}

void CommandMove() {
    // Any other target kind leaves the command code and the queue as they are, though
    // ExecuteWarCommand still replans the unit and reports success.
    if (gCommandContext.targetKind == kWarTargetCell) CommandPushCell();
}

void CommandAttack() {
    // Unlike the general order, an attack takes a camp instead of walking to its cell, and it goes
    // for a weapon without comparing sides.
    switch (gCommandContext.targetKind) {
    case kWarTargetUnit: CommandPushUnitTarget(); break;
    case kWarTargetCamp: CommandPushTakeCamp(); break;
    case kWarTargetHeiki: CommandPushWeapon(); break;
    default: break;
    }
}

void CommandConstruct() {
    SWarCommandContext& c = gCommandContext;
    if (c.targetKind == kWarTargetCell) {
        CommandSetCode(kCodeConstructing);
        // Three orders for the same cell go in one after another, and their sequence is the
        // sequence of the work: reach the cell, take up the building position, build.
        for (const int kind : {kAiGotoCell, kAiBuildGoto, kAiBuild}) PushCellIndexOrder(c.unit, kind, c.targetValue);
    }
    // Whatever the target, a guided battle's advice hears of the order.
    if (CWarAdvice* advice = GetWarAdvice()) advice->OnBuildOrder(c.unit);
}

void CommandJoin() {
    SWarCommandContext& c = gCommandContext;
    if (c.targetKind != kWarTargetUnit) return;
    // The player's pick names the unit by its index alone, as an attack's does.
    CWarUnit* target = c.targetUnit != nullptr ? c.targetUnit : FindWarUnitByIndex(c.targetValue);
    if (target == nullptr || target->record == nullptr) return;
    CommandSetCode(kCodeMoving);
    const int g = CommandGroupOf(target);
    // A target outside any group is joined as its own leader; otherwise its group's leader is
    // looked up by index.
    CWarUnit* leader = target;
    if (g < kCommandNoGroup) {
        // When the target already follows the acting unit no join is queued, since the unit would
        // be joining itself.
        if (g == CommandIndexOf(c.unit)) return;
        leader = FindWarUnitByIndex(g);
    }
    if (leader == nullptr) return;
    // The order carries the leader's index together with the unit that was picked. If unit 4 picks
    // unit 9, whose leader is 6, it holds index 6 and a pointer to unit 9.
    PushUnitOrder(c.unit, kAiJoin, CommandIndexOf(leader), target);
}

void CommandRelease() {
    const int g = CommandGroupOf(gCommandContext.unit);
    if (g >= kCommandNoGroup) return;
    WarUnitList members{};
    (void)CollectFormationMembers(g, members);
    for (CWarUnit* m : members) {
        if (m == nullptr) break;
        if (m->record == nullptr) continue;
        // While this count is nonzero CommandCountsRun is true, so on stage kind 27 the member
        // accepts no further command until the count has run out.
        command_field::SetFormationRelease(*m->record, kCommandReleaseFrames);
        // The operation treats the whole group on each call, and ExecuteWarCommand calls it once
        // per member on stage kind 27. Resetting before each insertion keeps leave orders from
        // piling up. The insertion must precede the kind change, because only then is slot 0 the
        // new order.
        ResetOrdersKeepingKind24(m->record);
        InsertFrontOrder(m->record);
        battle_order_field::SetKind(*command_field::GetOrder(*m->record, 0), kCommandOrderLeave);
    }
}

// Some unit carries out a warning against the camp numbered like the side.
bool IsCampOfSideWarned(int side) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return false;
    for (const CWarUnit* other : *table) {
        if (other == nullptr) break;
        if (other->record == nullptr) continue;
        // Only the order at the front of each queue is looked at; a warning waiting further back
        // does not count.
        const BattleButaiTrack& first = *command_field::GetOrder(*other->record, 0);
        if (battle_order_field::GetKind(first) == kOrderCampWarning && battle_order_field::GetTargetCamp(first) == side) return true;
    }
    return false;
}

void CommandRetreat() {
    CWarUnit* u = gCommandContext.unit;
    // The chosen question also settles the outcome further down: the plain one means a withdrawal
    // without loss, the other two a battle loss. Stage kind 27 takes precedence over a warned
    // camp.
    const int message = IsBattleStageKind27() ? kMsgRetreatShips : IsCampOfSideWarned(u->side) ? kMsgRetreatPressed : kMsgRetreatAsk;
    const bool yes = RunYesNoBox(GetMessage(static_cast<std::uint32_t>(message)), true);
    (void)PlaySe(kRetreatSe, 1.0f);
    if (!yes) return;
    // The position is stored before the unit leaves the field, because StepUnitLosses puts the
    // minimap marker of a leaving unit there instead of at its record position.
    u->leaving = 1;
    float p[3];
    GetWarUnitRecordPosition(u, p);
    u->leavePosition = {p[0], p[1], p[2], 0.0f};
    // Under pressure, or off a ship, the unit withdraws at the cost of a pursuit; from the own
    // main camp it is simply gone, without a cut-in. Either way it leaves the field, so that no
    // battle unit stays behind without its unit.
    if (message != kMsgRetreatAsk) ResolveButaiBattleLoss(battle_field::GetBattleBaseId(GetBattleRecord()), u->GetButai());
    else TakeWarUnitOutOfBattleBase(u);
    RemoveWarUnitFromField(u);
}

void CommandDefection() {
    SWarCommandContext& c = gCommandContext;
    if (c.targetKind != kWarTargetUnit) return;
    // The target is found as for a join, by pointer or else by index. The result of the defection
    // is dropped, so ExecuteWarCommand returns true even if it did not come about.
    CWarUnit* target = c.targetUnit != nullptr ? c.targetUnit : FindWarUnitByIndex(c.targetValue);
    (void)DefectWarUnit(c.unit, target);
}

void CommandTake() {
    if (gCommandContext.targetKind == kWarTargetCamp) CommandPushTakeCamp();
}

}  // namespace

const std::array<SWarCommandTarget, kWarCommandCount>& GetWarCommandTargets() {
    // The table is filled at compile time and indexed by command number. Each row holds the target
    // mask, the ground cursor flag and the enemy flag, in that order.
    static constexpr std::array<SWarCommandTarget, kWarCommandCount> kTargets = [] {
        std::array<SWarCommandTarget, kWarCommandCount> t{};
        for (const int k : {0, 3, 4, 5, 6}) t[static_cast<std::size_t>(k)] = {2, 0, 0};
        // The masks are sums of the target kinds: 31 is all five (1 + 2 + 4 + 8 + 16), 29 is all
        // but the cell, 21 is unit, camp and gate part, and 3 is unit or cell.
        t[1] = {31, 1, 1};
        t[2] = t[10] = {2, 1, 0};
        t[7] = {29, 1, 1};
        t[8] = t[9] = {29, 0, 1};
        for (const int k : {11, 13, 14, 15, 16}) t[static_cast<std::size_t>(k)] = {21, 0, 0};
        for (const int k : {12, 17, 20, 21, 23}) t[static_cast<std::size_t>(k)] = {0, 0, 0};
        t[18] = t[19] = {1, 0, 0};
        t[22] = {3, 0, 0};
        t[24] = {4, 0, 0};
        return t;
    }();
    return kTargets;
}

SWarCommandContext& GetWarCommandContext() { return gCommandContext; }

const std::array<SWarCommandRow, kWarCommandCount>& GetWarCommandHandlers() {
    static constexpr std::array<SWarCommandRow, kWarCommandCount> kRows = [] {
        std::array<SWarCommandRow, kWarCommandCount> t{};
        // The rows not named are empty: never shown, never enabled, nothing done.
        for (SWarCommandRow& r : t) r = {CommandNever, CommandNever, nullptr};
        // A row with a refusing shown test and a null enabled test is hidden from the list but may
        // still be given by code, since null counts as true. Stop is such a command.
        t[kWarCommandStop] = {CommandNever, nullptr, CommandStop};
        t[kWarCommandOrder] = {CommandOrderShown, nullptr, CommandOrder};
        t[kWarCommandMove] = {nullptr, nullptr, CommandMove};
        t[kWarCommandAttack] = {nullptr, nullptr, CommandAttack};
        t[kWarCommandConstruct] = {CommandConstructShown, CommandConstructEnabled, CommandConstruct};
        t[kWarCommandRetreat] = {CommandRetreatShown, CommandRetreatEnabled, CommandRetreat};
        t[kWarCommandDefection] = {CommandDefectionShown, CommandDefectionEnabled, CommandDefection};
        t[kWarCommandJoinGroup] = {CommandJoinShown, CommandJoinEnabled, CommandJoin};
        t[kWarCommandReleaseGroup] = {CommandReleaseShown, nullptr, CommandRelease};
        // Tactics has no execute operation; ExecuteWarCommand still passes its kind to
        // StopAndReplan.
        t[kWarCommandTactics] = {CommandTacticsShown, CommandTacticsShown, nullptr};
        t[22] = {CommandNever, CommandNever, nullptr};
        t[23] = {CommandNever, nullptr, nullptr};
        t[kWarCommandTake] = {CommandNever, CommandTakeEnabled, CommandTake};
        return t;
    }();
    return kRows;
}

bool IsWarCommandShown(const CWarUnit* unit, int kind) {
    if (!CommandGate(unit, kind)) return false;
    const WarCommandTest shown = GetWarCommandHandlers()[static_cast<std::size_t>(kind)].shown;
    return shown == nullptr || shown(unit);
}

bool IsWarCommandEnabled(const CWarUnit* unit, int kind) {
    if (!CommandGate(unit, kind)) return false;
    // Running formation counts disable every command on stage kind 27 but do not hide any, so the
    // list keeps its entries while they cannot be chosen.
    if (IsBattleStageKind27() && CommandCountsRun(unit)) return false;
    const WarCommandTest enabled = GetWarCommandHandlers()[static_cast<std::size_t>(kind)].enabled;
    return enabled == nullptr || enabled(unit);
}

bool BuildWarCommandList(std::vector<SWarCommandEntry>& list, const CWarUnit* unit) {
    // Cleared before the unit is tested, so a null unit leaves an empty list and not the entries
    // of an earlier one.
    list.clear();
    if (unit == nullptr) return false;
    for (int kind = 0; kind < kWarCommandCount; ++kind) {
        if (kind == kWarCommandOrder || !IsWarCommandShown(unit, kind)) continue;
        list.push_back({kind, IsWarCommandEnabled(unit, kind)});
    }
    return !list.empty();
}

bool CanWarUnitTakeCommands(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    return !(IsBattleStageKind27() && CommandCountsRun(unit));
}

void PlayWarCommandVoice(const CBattleButai* record) {
    CWarField* root = GetWarField();
    if (root != nullptr && (root->commandVoice == 0 || root->commandVoice == 1)) {
        // StopVoice takes a mask of channels, so channel 0 becomes 1 and channel 1 becomes 2.
        // Other stored values mean there is nothing to cut short.
        StopVoice(1u << static_cast<unsigned>(root->commandVoice), kCommandVoiceFade);
        root->commandVoice = -1;
    }
    const int leader = record != nullptr ? record->GetBushouId(0) : -1;
    const int player = GetPlayerBushouId();
    // Stays -1 when there is no leader, his id is out of range or there is no player. It is stored
    // all the same, so the next call does not stop a channel that carries no command voice.
    int channel = -1;
    if (leader >= 0 && leader < static_cast<int>(CBushou::kCount) && player >= 0) {
        if (leader == player) {
            channel = PlayOfficerVoiceOver(kVoiceOwnCommand, leader, -1, nullptr);
        } else {
            const bool familiar = GetBushouAddressFormById(static_cast<std::uint32_t>(player), static_cast<std::uint32_t>(leader)) == 1;
            channel = PlayOfficerVoiceOver(familiar ? kVoiceFamiliarCommand : kVoiceCommand, leader, player, nullptr);
        }
    }
    if (root != nullptr) root->commandVoice = channel;
}

bool ExecuteWarCommand(CWarUnit* unit, int kind, int targetKind, int targetValue, int targetCell, CWarUnit* targetUnit, bool withVoice,
                       bool clearGroupOrders) {
    // A unit off the field or under an order-blocking tactic takes no command from anyone.
    if (kind < 0 || kind >= kWarCommandCount || !CanWarUnitTakeCommands(unit) || !CommandGate(unit, kind)) return false;
    WarUnitList acting{};
    int count = 0;
    const int group = CommandGroupOf(unit);
    // A command reaches the whole group only on stage kind 27 and only for a grouped unit; stop,
    // retreat and defection concern the one unit even there.
    const bool alone = !IsBattleStageKind27() || kind == kWarCommandStop || kind == kWarCommandRetreat || kind == kWarCommandDefection ||
                       group >= kCommandNoGroup;
    if (alone) {
        acting[0] = unit;
        count = 1;
    } else if (const WarUnitList* table = GetWarUnitTable(); table != nullptr) {
        for (CWarUnit* other : *table) {
            if (other == nullptr) break;
            // The table includes the ordered unit, so it is gathered along with the rest of its
            // group. The count test keeps the writes inside the list.
            if (other->side == unit->side && other->record != nullptr && CommandGroupOf(other) == group && count < kWarUnitCount)
                acting[static_cast<std::size_t>(count++)] = other;
        }
        if (kind != kWarCommandJoinGroup && clearGroupOrders)
            for (int n = 0; n < count; ++n) {
                CWarUnit* member = acting[static_cast<std::size_t>(n)];
                ClearWarUnitPath(member);
                ResetOrdersKeepingKind24(member->record);
            }
    }
    // Neither the shown nor the enabled test of the row is asked, only the gate and the formation
    // counts. Callers that want those limits must call IsWarCommandEnabled first.
    const WarCommandExecute execute = GetWarCommandHandlers()[static_cast<std::size_t>(kind)].execute;
    for (int n = 0; n < count; ++n) {
        CWarUnit* member = acting[static_cast<std::size_t>(n)];
        gCommandContext = SWarCommandContext{member, targetKind, targetValue, targetCell, targetUnit};
        if (execute != nullptr) execute();
        // Any camp the unit was heading for is forgotten, except on a stop or a tactic. The replan
        // comes after the new orders are queued, and the queue is advanced last so that they take
        // effect at once.
        if (kind != kWarCommandStop && kind != kWarCommandTactics) member->targetCamp = SWarUnitState::kNoCamp;
        member->StopAndReplan(kind, targetKind, targetValue);
        if (kind != kWarCommandStop && kind != kWarCommandTactics) (void)AdvanceOrders(member);
    }
    // The reply is spoken once, by the unit that was ordered, however many members acted.
    if (kind != kWarCommandRetreat && kind != kWarCommandTactics && withVoice && IsPlayerCommandable(unit->record))
        PlayWarCommandVoice(unit->record);
    // True means the command was accepted; an execute operation that ignored its target kind gives
    // the same result.
    return true;
}
