// The defection's speech and troop loss (see war_defection.h).
#include "battle/war_defection.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/battle_camps.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_setup.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/tactic_fields.h"
#include "battle/war_effect_slots.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/force.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "data/tactics.h"
#include "march/army_launch.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// By the speaker's voice type: the voice cue and the text that message 49284 + text shows.
constexpr std::array<SDefectionSpeechRow, kDefectionSpeechRows> kSpeech{{
    {723, 1784},   {779, 1977},   {837, 858},    {874, 2138},   {949, 949},    {993, 987},    {1035, 2495}, {1084, 1087},
    {1147, 2616},  {1199, 1224},  {1251, 1251},  {1314, 1314},  {3027, 3027},  {3130, 1397},  {1419, 1419}, {1446, 3352},
    {3371, 1481},  {3474, 1537},  {784, 1977},   {1547, 1568},  {1611, 3616},  {1643, 1643},  {1675, 1675}, {1707, 3828},
    {788, 816},    {754, 1784},   {1587, 1587},  {1048, 2495},  {1052, 2486},  {1104, 1104},  {1105, 1105}, {1204, 1224},
    {792, 1977},   {795, 819},    {1109, 1112},  {1207, 1224},  {891, 894},    {3935, 3969},  {1212, 1234}, {895, 898},
    {900, 2138},   {904, 2138},   {908, 2138},
}};
// Text 717 is the lowest that passes: it gives message 50001, just past the no-speech id 50000.
// The highest, 4014, gives 53298.
constexpr int kSpeechBase = 49284;
constexpr int kNoSpeech = 50000;
constexpr int kFirstText = 717;
constexpr int kLastText = 4014;
constexpr int kKeptPercent = 70;
constexpr int kTroopCap = 30000;
// Written for a missing formation leader and a missing plan target kind. The formation's next link
// uses -1 instead.
constexpr int kNoIndex = 255;
constexpr int kGarrisoned = 3;
constexpr int kHandedToPlayer = 2;
constexpr int kCommanderLossCount = 3000;
constexpr int kDefectionEffect = 249;
constexpr float kDefectionEffectHeight = 500.0f;
constexpr float kDefectionEffectScale = 2.0f;
constexpr int kDefectionSe = 131;
constexpr int kServing = 3;
constexpr std::uint16_t kNoSlot = 0xFFFF;

namespace bbf = battle_butai_field;

// The sign test has to come before the cast: -1 cast to unsigned would ask for officer 4294967295.
// An empty officer slot therefore has force -1 and matches no real force.
int ForceOf(int officer) { return officer < 0 ? -1 : GetBushouForceIdById(static_cast<std::uint32_t>(officer)); }

CBattleBase* CurrentBase() {
    const int base = battle_field::GetBattleBaseId(GetGameData().battle);
    // Null when the battle record names no base inside the table; callers must test for it.
    return base >= 0 && base < CBattleBase::kCount ? &GetGameData().battleBases[static_cast<std::size_t>(base)] : nullptr;
}

// Some unit of the side still has troops.
bool SideHasTroops(int side) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return false;
    for (const CWarUnit* u : *table) {
        // The first null entry ends the unit table, so the scan stops here instead of skipping it.
        // The other loops over the table in this code do the same.
        if (u == nullptr) break;
        const CButai* b = u->GetButai();
        if (u->side == side && b != nullptr && b->troops > 0) return true;
    }
    return false;
}

// A target whose leader, of force F, led side s but not the side it now stands on leaves side s
// to choose a new commander; a target whose leader is not of F and commands no side pays 3000 of
// its third count.
void ApplyDefectionToSide(CWarUnit* target, int force) {
    // DefectWholeUnit calls this after it has changed target->side, and the test against that side
    // below relies on it. DefectOfficers calls it with the side unchanged, but there the leader is
    // not of the force, so the second branch is the one reached.
    CButai* unit = target->GetButai();
    CBattleBase* base = CurrentBase();
    if (unit == nullptr || base == nullptr) return;
    const int leader = unit->GetBushouId(0);
    if (ForceOf(leader) == force) {
        for (int s = 0; s < 2; ++s) {
            // The side the target now stands on is passed over: a leader who commands it has not
            // left it. A side without troops needs no new commander and is passed over too.
            if (leader < 0 || base->GetCommanderId(s) != leader || s == target->side || !SideHasTroops(s)) continue;
            // The loss is recorded before a successor is sought, so the mark stays even when no
            // unit of the side offers a leader.
            battle_base_field::SetCommanderLost(*base, s);
            std::vector<CBushou*> leaders;
            const WarUnitList* table = GetWarUnitTable();
            for (const CWarUnit* u : *table) {
                if (u == nullptr) break;
                const CButai* b = u->GetButai();
                // The defected unit already carries its new side, so its leader cannot be picked
                // again as commander of the side he left.
                if (u->side != s || b == nullptr) continue;
                const int id = b->GetBushouId(0);
                // Just the officer in slot 0 of each unit is a candidate; the other two officers
                // are not considered.
                if (id >= 0 && id < static_cast<int>(CBushou::kCount)) leaders.push_back(&GetGameData().bushous[static_cast<std::size_t>(id)]);
            }
            // A negative result means there was no candidate, and the old commander id then stays
            // in the base.
            const int chosen = SelectTopBushou(leaders);
            if (chosen >= 0 && chosen != base->GetCommanderId(s)) base->SetCommanderId(s, chosen);
        }
    } else if (leader != GetBattleSideCommander(0) && leader != GetBattleSideCommander(1)) {
        // Computed as int and floored at 0 before the cast, because a 16-bit unsigned value would
        // wrap: 4500 becomes 1500, and 2000 becomes 0 instead of 64536.
        unit->thirdCount = static_cast<std::uint16_t>(std::max(0, static_cast<int>(unit->thirdCount) - kCommanderLossCount));
        if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartOnUnit(-kCommanderLossCount, target);
    }
}

// The speaker (the leader when of F, else the first officer of F) says the row of his voice type.
void ShowDefectionSpeech(CWarUnit* target, int force) {
    const CButai* unit = target->GetButai();
    if (unit == nullptr) return;
    int speaker = -1;
    // The loop ends at the first match, so the leader in slot 0 is preferred, then slot 1, then
    // slot 2.
    for (unsigned n = 0; n < 3 && speaker < 0; ++n)
        if (ForceOf(unit->GetBushouId(n)) == force) speaker = unit->GetBushouId(n);
    if (speaker < 0 || speaker >= static_cast<int>(CBushou::kCount)) return;
    if (CWarField* root = GetWarField()) {
        // The guide line gives way to the speech. Its two fields are reset along with the window
        // so that they do not report a line that is closed; ShowCommandGuide fills them again when
        // it next runs.
        root->narration.Close();
        root->guideLineShown = 0;
        root->guideLineMessage = 0;
    }
    const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(speaker)];
    const SDefectionSpeech speech = GetDefectionSpeech(GetBushouVoiceType(&officer));
    const SDefectionSpeechRow row = GetDefectionSpeechRow(GetBushouVoiceType(&officer));
    // The leader speaks with the row's voice cue, any other officer with the row's text number.
    // For voice type 0 the leader plays 723 and another officer requests 1784; both show message
    // 51068.
    if (speaker == unit->GetBushouId(0)) {
        if (speech.voice >= 0) (void)PlayVoice(speech.voice);
    } else if (row.text >= 0 && row.text <= kLastText) {
        (void)RequestVoice(row.text, 1.0f);
    }
    CMessageWin& win = GetMessageWin();
    const char* text = GetMessage(static_cast<std::uint32_t>(speech.message));
    win.ShowSpeakerMessage(speaker, text != nullptr ? text : "", 0);
    win.CloseMessage(true);
}

// The target's unit leaves its army for a free army record of its own, led by its leader, at the
// old army's place and heading; the old army takes a new leader from its remaining units or, with
// none, leaves the map.
// The mission letter of the new army (2160 + its id) is the commanding leader's, made out to the
// target's leader, whose old letter ends without taking him out of his unit.
void GiveArmyLetter(int freeArmy, int leader, int commandingLeader) {
    CGame& game = GetGameData();
    if (leader < 0 || leader >= static_cast<int>(CBushou::kCount)) return;
    // The letter belongs to the army record, not to the officer: army 5 has letter 2165. An army
    // whose letter would lie past the table gets none, and the leader then keeps his old one.
    const int letterId = CNinmujou::kFreeBlockStart + freeArmy;
    if (letterId >= CNinmujou::kCount) return;
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
    // Whatever an earlier holder of this army record left in the letter goes first. The id is
    // written after the clearing, so it is right whatever Clear does to it.
    letter.Clear();
    letter.id = static_cast<std::uint16_t>(letterId);
    // A commanding leader without a valid letter gives nothing to copy. The new letter then keeps
    // its cleared contents but is still made out to the target's leader below.
    const int fromId = commandingLeader >= 0 ? game.bushous[static_cast<std::size_t>(commandingLeader)].GetNinmujouId() : -1;
    if (fromId >= 0 && fromId < CNinmujou::kCount) {
        const CNinmujou& from = game.ninmujous[static_cast<std::size_t>(fromId)];
        letter.letterKind = from.letterKind;
        letter.targetWord = from.targetWord;
        letter.letterValue = from.letterValue;
        letter.letterWordA = from.letterWordA;
        letter.goalWord = from.goalWord;
        letter.letterByte = from.letterByte;
        letter.letterWordB = from.letterWordB;
        letter.letterFlag = from.letterFlag;
    }
    CBushou& officer = game.bushous[static_cast<std::size_t>(leader)];
    // The old letter is ended while ninmujouId still names it; the new id is stored afterwards. In
    // the reverse order the officer would already point at the new letter when the ending runs.
    EndBushouNinmujou(&officer, false, false, true);
    officer.ninmujouId = static_cast<std::int16_t>(letterId);
    // Letter and officer name each other, so both links have to be written together.
    letter.bushouId[0] = static_cast<std::int16_t>(leader);
}

// The new army meets the army it left on the map when both stand there and their forces, each
// with a ruler, are neither the same nor allied.
void EngageOnMap(int newArmy, int oldArmy) {
    // MoveToOwnArmy returns -1 when the old army is gone or there was none, and then there is
    // nobody to meet.
    if (oldArmy < 0 || !GetBattlefieldManager().IsSetUp()) return;
    CGunzeiFunc* a = GetGunzeiFunc(static_cast<std::uint32_t>(newArmy));
    CGunzeiFunc* b = GetGunzeiFunc(static_cast<std::uint32_t>(oldArmy));
    if (a == nullptr || b == nullptr || !a->IsActive() || !b->IsActive()) return;
    const int fa = GetGunzeiForceIdById(newArmy);
    const int fb = GetGunzeiForceIdById(oldArmy);
    // The bound of 60 protects the table lookups below. Equal forces do not fight, which covers an
    // old army whose new leader serves the same force.
    if (fa < 0 || fb < 0 || fa >= 60 || fb >= 60 || fa == fb) return;
    const CForce& ra = GetGameData().forces[static_cast<std::size_t>(fa)];
    const CForce& rb = GetGameData().forces[static_cast<std::size_t>(fb)];
    // A ruler id past the officer table means that the force has no ruler.
    if (ra.rulerId >= CBushou::kCount || rb.rulerId >= CBushou::kCount) return;
    // Any value but 0 toward the other force prevents the battlefield. It is read from the new
    // army's force alone.
    if (ra.diploValue1[static_cast<std::size_t>(fb)] != 0) return;
    (void)GetBattlefieldManager().CreateBattlefield(a, b);
}

// The old army left standing (-1 when it left the map or there was none).
int MoveToOwnArmy(CButai& unit, int freeArmy, int commandingLeader) {
    CGame& game = GetGameData();
    CGunzei& to = game.gunzeis[static_cast<std::size_t>(freeArmy)];
    // An army id outside the table leaves this null: the unit belonged to no army, and there is
    // nothing to leave or to copy from.
    CGunzei* from = unit.gunzeiId >= 0 && unit.gunzeiId < static_cast<int>(CGunzei::kCount)
                        ? &game.gunzeis[static_cast<std::size_t>(unit.gunzeiId)]
                        : nullptr;
    if (from != nullptr)
        for (std::uint16_t& slot : from->butaiId)
            if (slot == unit.id) slot = kNoSlot;
    // The new army starts with all slots empty and the unit in the first. The unit's slot in the
    // old army was emptied just before, so it stands in one army only and the search for a new
    // leader below does not meet it.
    to.butaiId.fill(kNoSlot);
    to.butaiId[0] = unit.id;
    to.leaderId = static_cast<std::uint16_t>(unit.GetBushouId(0));
    unit.gunzeiId = static_cast<std::int16_t>(freeArmy);
    // Without an old army there are no orders and no map position to take over, so the new army
    // holds the unit and its leader but is neither launched nor given a letter here.
    if (from == nullptr) return -1;
    // The march orders are copied before the launch, so the new army enters the map with the old
    // one's target, mode and state.
    to.mode = from->mode;
    to.orderPost = from->orderPost;
    to.marchValue = from->marchValue;
    to.placeWordA = from->placeWordA;
    to.placeIndex = from->placeIndex;
    to.stateCode = from->stateCode;
    to.target = from->target;
    to.targets = from->targets;
    (void)LaunchGunzei(&to, GunzeiX(*from), GunzeiZ(*from));
    UpdateGunzeiOrderLetter(freeArmy);
    GiveArmyLetter(freeArmy, unit.GetBushouId(0), commandingLeader);

    // All officers of the remaining units are gathered, not just their leaders, so a second or
    // third officer can take over the army.
    std::vector<CBushou*> officers;
    bool leaderStays = false;
    for (const std::uint16_t slot : from->butaiId) {
        // This also skips emptied slots, as 0xFFFF lies past the table.
        if (slot >= CButai::kCount) continue;
        const CButai& other = game.butais[slot];
        for (unsigned n = 0; n < 3; ++n) {
            const int id = other.GetBushouId(n);
            if (id < 0 || id >= static_cast<int>(CBushou::kCount)) continue;
            officers.push_back(&game.bushous[static_cast<std::size_t>(id)]);
            leaderStays = leaderStays || id == from->GetLeaderId();
        }
    }
    // The old leader keeps the army if he still serves in one of its units, even if another
    // officer would rank higher. With no officers left the choice is negative and the army is
    // taken down below.
    const int leader = leaderStays ? from->GetLeaderId() : SelectTopBushou(officers);
    if (leader >= 0) {
        from->leaderId = static_cast<std::uint16_t>(leader);
        return from->id;
    }
    // Kept aside because Clear below wipes the record, and the id has to be put back afterwards.
    const std::size_t oldId = static_cast<std::size_t>(from->id);
    if (CGunzeiFunc* object = GetGunzeiFunc(static_cast<std::uint32_t>(oldId))) {
        CBattlefieldManager& fields = GetBattlefieldManager();
        // Each pass takes the army out of one battlefield, until none holds it. The break is
        // needed when the found field does not list the army: nothing would be removed and the
        // same field would be found forever.
        while (CBattlefield* field = fields.FindBattlefieldOfArmyIndex(static_cast<int>(oldId))) {
            if (!field->FindMember(object)) break;
            field->RemoveMember(object);
        }
        // This comes after the battlefields have let the army go, so that none of them still lists
        // an object that has left the map.
        RemoveGunzeiFromMap(object);
    }
    from->Clear();
    // A record's id matches its place in the table, so even an empty army record has to keep it.
    from->id = static_cast<std::uint16_t>(oldId);
    return -1;
}

// The unit's slot moves from its old side of the battle base to the first free slot of the
// commanding side, the old slot's counts cleared.
void MoveBattleSlot(CBattleBase& base, int unitId, int from, int to) {
    // The defection is counted for the side that loses the unit.
    battle_base_field::AddDefection(base, from);
    auto& old = base.butaiId[static_cast<std::size_t>(from)];
    for (std::size_t n = 0; n < CBattleBase::kUnitSlots; ++n)
        if (old[n] == unitId) {
            // Slot and tally share the index n, so they are emptied together; a unit entered in
            // this slot later must not inherit the counts.
            old[n] = -1;
            base.tally[static_cast<std::size_t>(from)][n] = BattleTally{};
        }
    // A slot is free when its number is negative or past the butai table. The loop stops at the
    // first one, or the unit would fill every free slot of the side.
    for (std::int16_t& slot : base.butaiId[static_cast<std::size_t>(to)])
        if (slot < 0 || slot >= static_cast<int>(CButai::kCount)) {
            slot = static_cast<std::int16_t>(unitId);
            break;
        }
}

// The caller must have checked that the target has its butai and its record, as both are used here
// untested. The order matters: first army, corps, battle slot and side change, then come the steps
// that read the new state, such as the commander's replacement, the map battle, the score and the
// planner.
void DefectWholeUnit(CWarUnit* commander, CWarUnit* target, int force, int freeArmy) {
    CButai& unit = *target->GetButai();
    CBattleButai& record = *target->record;
    const CButai* own = commander->GetButai();
    LeaveJointFormationComingOver(record);
    const int commandingLeader = own != nullptr ? own->GetBushouId(0) : -1;
    // The result is kept for EngageOnMap, which runs once the officers have changed corps, because
    // it compares the forces of the two armies.
    const int oldArmy = MoveToOwnArmy(unit, freeArmy, commandingLeader);
    // Officers of other forces go free; those of F serve the commanding leader's corps.
    const CBushou* lord = commandingLeader >= 0 ? &GetGameData().bushous[static_cast<std::size_t>(commandingLeader)] : nullptr;
    for (unsigned n = 0; n < 3; ++n) {
        const int id = unit.GetBushouId(n);
        if (id >= 0 && ForceOf(id) != force) UpdateBushouGundan(id, -1, false);
    }
    // The slots run from 2 down to 0, so the leader changes corps last. Without a commanding
    // leader there is no corps to join and nobody is moved.
    for (int n = 2; n >= 0; --n) {
        const int id = unit.GetBushouId(static_cast<unsigned>(n));
        if (id >= 0 && lord != nullptr && ForceOf(id) == force)
            MoveBushouToGundan(id, lord->gundanId, own->cityId, kServing, false, false, false, false);
    }
    // Taken before the side is overwritten, because MoveBattleSlot needs both the old and the new
    // side.
    const int oldSide = target->side;
    const int newSide = commander->side;
    if (CBattleBase* base = CurrentBase()) MoveBattleSlot(*base, unit.id, oldSide, newSide);
    // From here on the unit counts for its new side; ApplyDefectionToSide needs this to tell the
    // side left behind from the side joined.
    target->side = newSide;
    if (CWarEffectSlots* slots = GetWarEffectSlots())
        slots->StartUnitEffect(kDefectionEffectHeight, kDefectionEffect, target, kDefectionEffectScale, true);
    (void)PlaySe(kDefectionSe, 1.0f);
    ShowDefectionSpeech(target, force);
    ApplyDefectionToSide(target, force);
    EngageOnMap(freeArmy, oldArmy);
    const int base = battle_field::GetBattleBaseId(GetGameData().battle);
    const int score = ScoreBattleBaseSide(base, newSide, unit.id, unit.GetBushouId(0), unit.heikaId);
    // The score replaces the unit's third count only when it lies within the allowed range. A
    // negative or too large score leaves the count as it is and is not cut to fit.
    if (score >= 0 && score <= CButai::kThirdCountMax) unit.thirdCount = static_cast<std::uint16_t>(score);
    // Plan and orders were made for the old side and may aim at units that are now on the same
    // side, so both are dropped before the planner takes the unit over.
    bbf::SetPlanTargetKind(record, kNoIndex);
    ResetOrdersKeepingKind24(&record);
    if (CWarPlanner* planner = GetWarPlanner()) planner->MoveDefectedUnit(target);
    const int player = GetPlayerBushouId();
    // The player gets control if he leads the calling unit or commands the side the unit has
    // joined.
    if (player >= 0 && (player == commandingLeader || player == GetBattleSideCommander(newSide)))
        bbf::SetControl(record, kHandedToPlayer);
    if (CWarField* root = GetWarField()) root->encounterTalksPending = 1;
    CancelOrdersAgainstUnit(target);
    // A garrisoned unit comes out when it changes sides: it is put down near the position in its
    // record, and its field state goes back to 0.
    if (bbf::GetFieldState(record) == kGarrisoned) {
        float p[3];
        GetWarUnitRecordPosition(target, p);
        PlaceUnitNear(target, p[0], p[1], p[2]);
        bbf::SetFieldState(record, 0);
    }
}

// The leader is not of the force here, so the unit keeps its side, its army and its battle slot.
// It pays in third count and in troops, and the officers of the force are moved to the commanding
// leader's corps.
void DefectOfficers(CWarUnit* commander, CWarUnit* target, int force) {
    ApplyDefectionToSide(target, force);
    const int lost = ApplyDefectionLoss(target, force);
    // ApplyDefectionLoss returns 0 for a unit whose leader commands a side, and then no loss
    // figure is shown.
    if (lost > 0) {
        if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartOnUnit(-lost, target);
    }
    ShowDefectionSpeech(target, force);
    const CButai* own = commander->GetButai();
    const CButai* unit = target->GetButai();
    const int commandingLeader = own != nullptr ? own->GetBushouId(0) : -1;
    // The leader's id is used as an index just below, so a missing one must end the work here.
    if (commandingLeader < 0 || unit == nullptr) return;
    const CBushou& lord = GetGameData().bushous[static_cast<std::size_t>(commandingLeader)];
    // The ids are copied first, so the loop does not depend on the unit's slots while officers are
    // being moved.
    std::array<int, 3> officers{unit->GetBushouId(0), unit->GetBushouId(1), unit->GetBushouId(2)};
    const int letter = lord.GetNinmujouId();
    for (const int id : officers) {
        if (id < 0 || ForceOf(id) != force) continue;
        MoveBushouToGundan(id, lord.gundanId, own->cityId, kServing, false, false, false, false);
        // The officers share the commanding leader's own letter, unlike the leader of a whole
        // unit, who gets a new one. Without a valid letter they get -1.
        GetGameData().bushous[static_cast<std::size_t>(id)].ninmujouId =
            static_cast<std::int16_t>(letter >= 0 && letter < CNinmujou::kCount ? letter : -1);
    }
}

}  // namespace

void LeaveJointFormationComingOver(CBattleButai& record) {
    // With flag 1, wait 0 and release 0 the unit leaves; with flag 1, wait 5 and release 0 it is
    // still forming and stays. A release other than 0 makes it leave whatever the other two hold.
    if ((bbf::GetFormationFlag(record) != 0 && bbf::GetFormationWait(record) == 0) || bbf::GetFormationRelease(record) != 0) {
        bbf::SetFormationFlag(record, 0);
        bbf::SetFormationLeader(record, kNoIndex);
        bbf::SetFormationNext(record, -1);
        ResetOrdersKeepingKind24(&record);
    }
}

SDefectionSpeechRow GetDefectionSpeechRow(int voiceType) {
    // The empty braces take the struct's defaults, so the row is {-1, -1} and callers can
    // recognise it by its negative voice.
    if (voiceType < 0 || voiceType >= kDefectionSpeechRows) return {};
    return kSpeech[static_cast<std::size_t>(voiceType)];
}

SDefectionSpeech GetDefectionSpeech(int voiceType) {
    const SDefectionSpeechRow row = GetDefectionSpeechRow(voiceType);
    // Type 2 has the row {837, 858} and gives voice 837 and message 50142. Type 45 has no row and
    // gives voice -1 and message 50000.
    if (row.voice < 0) return {-1, kNoSpeech};
    const bool text = row.text >= kFirstText && row.text <= kLastText;
    return {row.voice <= kLastText ? row.voice : -1, text ? kSpeechBase + row.text : kNoSpeech};
}

int ApplyDefectionLoss(CWarUnit* target, int force) {
    CButai* unit = target != nullptr ? target->GetButai() : nullptr;
    if (unit == nullptr) return 0;
    const int leader = unit->GetBushouId(0);
    if (GetBushouForceIdById(static_cast<std::uint32_t>(leader)) == force) return 0;
    // The sign test keeps a missing leader from matching a side commander whose id is negative as
    // well.
    if (leader >= 0 && (leader == GetBattleSideCommander(0) || leader == GetBattleSideCommander(1))) return 0;
    const int troops = std::clamp(static_cast<int>(unit->troops), 0, kTroopCap);
    // The division rounds the kept troops down: of 12345 the unit keeps 8641 and loses 3704. The
    // product is at most 2100000, well within an int.
    const int kept = std::clamp(troops * kKeptPercent / 100, 0, kTroopCap);
    unit->troops = static_cast<std::uint16_t>(kept);
    return troops - kept;
}

bool DefectWarUnit(CWarUnit* commander, CWarUnit* target) {
    // Every refusal in this function comes before the first change, so a false result leaves both
    // units as they were.
    if (commander == nullptr || commander->record == nullptr || target == nullptr || target->record == nullptr) return false;
    const CButai* own = commander->GetButai();
    CButai* unit = target->GetButai();
    // Only a candidate comes over; a unit taken off the field has left the battle base and is none.
    if (own == nullptr || unit == nullptr || !HoldsOurOfficer(commander, target)) return false;
    // Without a free army record the unit would be left in no army: refused before anything.
    const int freeArmy = FindFreeGunzei();
    // The test comes before the case is chosen, so it also applies when just officers go over,
    // although that case takes up no army record.
    if (freeArmy < 0) return false;
    const int force = GetButaiForceId(own);
    // The leader decides: if he is of the commanding unit's force the whole unit follows him,
    // otherwise just the officers of that force do.
    if (ForceOf(unit->GetBushouId(0)) == force) {
        DefectWholeUnit(commander, target, force, freeArmy);
    } else {
        DefectOfficers(commander, target, force);
    }
    (void)target->RefreshFigureColours();
    return true;
}

void CancelOrdersAgainstUnit(CWarUnit* unit) {
    const CButai* b = unit != nullptr ? unit->GetButai() : nullptr;
    const WarUnitList* table = GetWarUnitTable();
    if (b == nullptr || b->troops == 0 || table == nullptr || unit->record == nullptr) return;
    // Orders name their target by this index in the battle records, not by the butai id.
    const int index = bbf::GetIndex(*unit->record);
    for (CWarUnit* other : *table) {
        if (other == nullptr) break;
        const CButai* ob = other->GetButai();
        // Sides are not compared: units of both sides drop their orders against this one. After a
        // defection that includes its new comrades.
        if (other == unit || other->record == nullptr || ob == nullptr || ob->troops == 0) continue;
        // Both marks are gathered over all orders before anything is reset, since the reset below
        // would wipe the kinds they are read from.
        bool aimed = false;
        bool tactic = false;
        for (unsigned n = 0; n < bbf::kOrders; ++n) {
            const BattleButaiTrack& order = *bbf::GetOrder(*other->record, n);
            const int kind = battle_order_field::GetKind(order);
            const bool against = kind == 3 || kind == 6 || kind == 7 || kind == 8 || kind == 10 || kind == 12;
            if (!against || battle_order_field::GetTargetUnit(order) != index) continue;
            aimed = true;
            tactic = tactic || kind == 12;
        }
        if (!aimed) continue;
        ResetOrdersKeepingKind24(other->record);
        if (!tactic) continue;
        for (unsigned n = 0; n < 8; ++n) {
            const int id = bbf::GetTacticId(*other->record, n);
            if (id < 0 || id >= static_cast<int>(GetGameData().tactics.size())) continue;
            // A tactic whose parameter here is not 0 is removed from its slot; the unit's other
            // tactics stay.
            if (GetGameData().tactics[static_cast<std::size_t>(id)].param[tactic_field::kBlocksOrders] != 0) bbf::SetTactic(*other->record, n, -1, 0);
        }
    }
}
