/*
 * Runs three on-map menus that give orders to one army, to part of its units, or to a group of
 * armies. Setting the army or the list leads to Refresh, which reads the present conditions
 * through ReadArmyMenuTerms and turns them into shown and enabled buttons. A click reaches
 * OnCommand, which reads the id of the activated control and calls the matching step; that step
 * may ask the player before it hands the order to the march and rule functions. The single-army
 * menus also store cities in Refresh that the later steps use, so Refresh must have run for the
 * current army before a command does.
 */
#include "screens/commands/army_menus.h"

#include <algorithm>
#include <cstddef>

#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "dialogs/saihensei_dlg.h"
#include "data/ninmujou.h"
#include "lists/army_choice_lists.h"
#include "lists/info_gunzei_list.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/state_stack.h"
#include "rules/army_battle.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/city_values.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/select_gunzei_idou_win.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/overlay/stage_arrows.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kArmyMenuReturnAsk = 12572;
constexpr int kArmyRetreatCaption = 75;
constexpr int kArmySplitCaption = 74;
constexpr int kArmySendCaption = 76;
constexpr int kArmyMenuCityCount = 60;
constexpr int kArmyMenuLeaderLimit = 1300;
// The other-commands and group menus stand above the map's plates and menus.
constexpr int kArmySiblingMenuLayer = 9;
// The diplomatic letters whose envoy goes to the target force's ruler.
constexpr int kArmyMissionFirstKind = 31;
constexpr int kArmyMissionLastKind = 35;
// The information button stands apart from the commands above it.
constexpr unsigned kArmyMenuGaps = 1u << 7;

// Captions stand in button order: entry n belongs to the button whose id is kArmyMenuMoveId plus
// n. Two neighbouring buttons share caption 600.
constexpr std::array<int, COnMapGunzeiCommandWin::kButtons> kArmyMenuCaptions{602, 1540, 1541, 1131, 1506,
                                                                               600, 600,  1402, 998};
constexpr std::array<int, COnMapGunzeiSonotaCommandWin::kButtons> kArmyOtherCaptions{637, 1135, 1401, 5};
constexpr std::array<int, COnMapGunzeiGroupCommandWin::kButtons> kArmyGroupCaptions{602, 637, 1541};

// The range is checked before the cast, because -1 would turn into 4294967295 as an unsigned
// index.
CGunzeiFunc* ArmyMenuFunc(int armyId) {
    return armyId >= 0 && armyId < 1000 ? GetGunzeiFunc(static_cast<std::uint32_t>(armyId)) : nullptr;
}

int ArmyMenuForce(int armyId) { return GetGunzeiForceIdById(armyId); }

// The city of the place a node carries, -1 for another place or none.
int ArmyMenuNodeCity(const CNode* node) {
    // A place index of 60 or more is a place other than a city and gives -1, as a node without a
    // place does.
    const CPlaceFunc* place = node != nullptr ? node->GetTarget() : nullptr;
    const int index = place != nullptr ? static_cast<int>(place->GetIndex()) : -1;
    return index >= 0 && index < kArmyMenuCityCount ? index : -1;
}

// The city that pays for a re-organisation: the own city the army stands in; on another node the
// force's home city (its ruler's) while the force still holds it. Hidden when there is none.
int ArmyMenuReorganiseCity(int armyId, bool* hidden) {
    *hidden = false;
    const CGunzeiFunc* func = ArmyMenuFunc(armyId);
    const CNode* node = func != nullptr ? func->GetCurrentNode() : nullptr;
    // Without a node the result is -1 but hidden stays false. It becomes true only for an army on
    // a node when neither city qualifies.
    if (node == nullptr) return -1;
    const int here = FindArmyOwnCityHere(armyId);
    if (here >= 0) return here;
    const int force = ArmyMenuForce(armyId);
    const CForce* record = force >= 0 ? FindForce(force) : nullptr;
    const CBushou* ruler = record != nullptr ? FindBushou(record->GetRulerId()) : nullptr;
    const int home = ruler != nullptr ? ruler->cityId : -1;
    // The ruler's city may belong to another force by now, so its owner is compared with the
    // army's force.
    if (home >= 0 && home < kArmyMenuCityCount && GetCityForceIdById(home) == force) return home;
    *hidden = true;
    return -1;
}

// Ids that find no unit are dropped, so the result can be shorter than the input.
std::vector<CButai*> ArmyMenuUnitRecords(const std::vector<int>& ids) {
    std::vector<CButai*> list;
    for (const int id : ids)
        if (CButai* unit = FindButai(id)) list.push_back(unit);
    return list;
}

// The clicked button is known only through the activated control, so callers must read this before
// anything that may change it.
int ArmyMenuCapturedId() {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

void ArmyMenuSetCaption(int captionId) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = captionId;
        manager->SetCaptionText("");
    }
}

// The marked units of the army's unit list, with the dimming filter's caption meanwhile.
std::vector<int> ArmyMenuMarkUnits(int captionId, const std::vector<int>& units, int limit) {
    ArmyMenuSetCaption(captionId);
    std::vector<int> marked = RunButaiMarkList(captionId, units, limit);
    // The caption is taken back whether or not units were marked, since both cases pass here.
    ArmyMenuSetCaption(-1);
    return marked;
}

// An army without an army object counts as not in battle.
bool IsArmyInBattle(int armyId) {
    const CGunzeiFunc* func = ArmyMenuFunc(armyId);
    return func != nullptr && func->CurrentState() == kStateInBattle;
}

// A group order goes to the group's own armies only: those the player commands and that do not
// stand in a battle.
bool IsGroupArmyOrderable(int armyId) {
    return armyId >= 0 && armyId < 1000 && IsGunzeiPlayerControlled(armyId, false, false) && !IsArmyInBattle(armyId);
}

// The player's officer's letter when it is one of the diplomatic kinds of the mission moves.
const CNinmujou* ArmyMenuPlayerMissionLetter() {
    const CBushou* player = GetPlayerBushou();
    const int letter = player != nullptr ? player->ninmujouId : -1;
    // The id is checked before it is used as an index into the letter array.
    if (letter < 0 || letter >= CNinmujou::kCount) return nullptr;
    const CNinmujou& record = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    const int kind = record.letterKind;
    return kind >= kArmyMissionFirstKind && kind <= kArmyMissionLastKind ? &record : nullptr;
}

}  // namespace

// Returns 1 or 2 for the first or second mission button and 0 for neither. The army must belong to
// the force the letter names, and when that force has a valid ruler, it must be the army he is in.
int GetArmyMissionMove(int armyId) {
    const CNinmujou* letter = ArmyMenuPlayerMissionLetter();
    const int force = ArmyMenuForce(armyId);
    if (letter == nullptr || force < 0 || letter->targetWord[0] != force) return 0;
    const CForce* target = FindForce(force);
    const int ruler = target != nullptr ? target->GetRulerId() : -1;
    if (FindBushou(ruler) != nullptr && GetBushouGunzeiIdById(static_cast<std::uint32_t>(ruler)) != armyId) return 0;
    // The player is not null here, because a letter was found through his record. A stage of -1
    // gives 1, stage 0 gives 2 and stage 3 gives 0.
    const int stage = GetBushouMissionStage(*GetPlayerBushou());
    return stage < 0 ? 1 : stage == 0 ? 2 : 0;
}

// Gathers in one place what the button rules of the three menus depend on. The group menu passes
// -1, which leaves controlled and inBattle false, so only conditions that do not belong to one
// army matter there.
SArmyMenuTerms ReadArmyMenuTerms(int armyId) {
    const CStrategyWinMgr& s = GetStrategyWinMgr();
    SArmyMenuTerms t;
    t.controlled = armyId >= 0 && armyId < 1000 && IsGunzeiPlayerControlled(armyId, false, false);
    t.inBattle = IsArmyInBattle(armyId);
    t.oneOnOne = s.m_DebateMode;
    t.council = s.m_CmdWinBusy;
    t.selecting = s.m_SelectBusy;
    const CGunzeiFunc* func = ArmyMenuFunc(armyId);
    t.battleOffered = IsPlayerInGunzeiById(armyId) && func != nullptr && func->IsPlayerUnitInBattlefield();
    (void)ArmyMenuReorganiseCity(armyId, &t.reorganiseHidden);
    const int mission = GetArmyMissionMove(armyId);
    t.missionFirst = mission == 1;
    t.missionSecond = mission == 2;
    t.units = static_cast<int>(ListArmyUnits(armyId).size());
    // Bit n stands for the lock kArmyLockFirst plus n: if only the third of the seven is set,
    // locks is 4.
    for (int n = 0; n < 7; ++n)
        if (IsCommandLockSet(kArmyLockFirst + n)) t.locks = static_cast<std::uint8_t>(t.locks | (1u << n));
    return t;
}

int FindArmyOwnCityHere(int armyId) {
    const CGunzeiFunc* func = ArmyMenuFunc(armyId);
    const int city = ArmyMenuNodeCity(func != nullptr ? func->GetCurrentNode() : nullptr);
    const int force = ArmyMenuForce(armyId);
    // The force must be 0 or more, or an army without a force could match a city whose owner also
    // reads -1.
    return city >= 0 && force >= 0 && GetCityForceIdById(city) == force ? city : -1;
}

// Walks the ten slots in order and skips those without a unit, so a position in the list is not a
// slot number: with slots 0 and 3 filled, the unit of slot 3 is at position 1.
std::vector<int> ListArmyUnits(int armyId) {
    std::vector<int> list;
    const CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return list;
    for (unsigned slot = 0; slot < 10; ++slot)
        if (FindButai(army->GetButaiId(slot)) != nullptr) list.push_back(army->GetButaiId(slot));
    return list;
}

// ---------------------------------------------------------------------------------------------
// The army's menu

COnMapGunzeiCommandWin::COnMapGunzeiCommandWin() {
    SetupMenu(kArmyMenuWindowId, kArmyMenuMoveId, kArmyMenuCaptions.data(), kButtons);
}

bool COnMapGunzeiCommandWin::Init() {
    SetupMenu(kArmyMenuWindowId, kArmyMenuMoveId, kArmyMenuCaptions.data(), kButtons);
    // The handlers go on the buttons after SetupMenu has given them their ids, which OnCommand
    // later tells them apart by.
    for (int i = 0; i < kButtons; ++i) Button(i).SetClickHandler(this, &COnMapGunzeiCommandWin::OnCommand);
    return COnMapMenuWin::Init();
}

// The debate form is closed while the window is still set up, before the base class ends it.
void COnMapGunzeiCommandWin::Term() {
    CloseDebateForm();
    COnMapMenuWin::Term();
    record = GunzeiInfoRef{};
}

// A bad id leaves the previous army in place. The unit list is taken here and not in Refresh, so
// after the army's units change, SetGunzei must be called again for the marking list to follow.
void COnMapGunzeiCommandWin::SetGunzei(const GunzeiInfoRef& value) {
    if (value.armyId < 0 || value.armyId >= 1000) return;
    record = value;
    record.Update();
    units = ListArmyUnits(record.armyId);
    Refresh();
}

void COnMapGunzeiCommandWin::Refresh() {
    const int army = record.armyId;
    if (army < 0 || army >= 1000) return;
    const SArmyMenuTerms t = ReadArmyMenuTerms(army);
    bool hidden = false;
    // Only the city is wanted here; the hidden flag already reached the button rules through the
    // terms.
    reorganiseCity = ArmyMenuReorganiseCity(army, &hidden);
    for (int i = 0; i < kButtons; ++i) {
        const SMenuButtonState s = ArmyMenuButtonState(t, i);
        SetButton(i, s.shown, s.enabled);
        ClearReason(i);
    }
    // Must follow the loop, as it reads the enabled state set there. With the button disabled the
    // city is -1.
    returnCity = Button(kArmyMenuReturnId - kArmyMenuMoveId).IsEnabled() ? FindArmyOwnCityHere(army) : -1;
    LayOut(kArmyMenuGaps);
}

void COnMapGunzeiCommandWin::Update() {
    COnMapMenuWin::Update();
    if (!IsVisible()) return;
    CGunzeiFunc* func = ArmyMenuFunc(record.armyId);
    // The army is handed to the stage arrows on each update while the menu is visible, so hiding
    // the menu stops it.
    if (func != nullptr && func->IsActive()) GetStage().arrows.AddShownArmy(func);
}

void COnMapGunzeiCommandWin::Input() {
    if (!IsVisible()) return;
    // The menu does not close itself; it clears the flag on the strategy screen that stands for an
    // open sub window.
    if (RightPressed()) GetStrategyWinMgr().m_SubWinOpen = false;
}

void COnMapGunzeiCommandWin::OpenDebateForm() {
    debateFormOpen = true;
    Detach();
    Attach();
}

// Does nothing unless OpenDebateForm ran before, so Term can call it without knowing whether the
// form was open.
void COnMapGunzeiCommandWin::CloseDebateForm() {
    if (!debateFormOpen) return;
    debateFormOpen = false;
    Close();
}

void COnMapGunzeiCommandWin::OnCommand() {
    // The id is read first, because the click event and the windows opened below can change the
    // activated control.
    const int id = ArmyMenuCapturedId();
    // The move runs its target pick before the click event is fired, while the other commands run
    // after it. The switch then has no case for this id, so the move is not run twice.
    if (id == kArmyMenuMoveId) {
        GetStrategyWinMgr().CloseInfoWindows();
        RunMove();
    }
    FireWindowClick();
    switch (id) {
    case kArmyMenuReorganiseId: RunReorganise(); break;
    case kArmyMenuReturnId: RunReturnToCity(); break;
    case kArmyMenuRetreatId: RunRetreat(); break;
    case kArmyMenuBattleId: AskJoinBattle(record.armyId); break;
    case kArmyMenuMissionFirstId:
    case kArmyMenuMissionSecondId: RunMissionMove(); break;
    case kArmyMenuInfoId: ShowInfo(); break;
    default: break;
    }
}

void COnMapGunzeiCommandWin::RunMove() {
    STargetRef target;
    // A cancelled pick gives no order. The last argument is the one the group menu fills from
    // ArmyMenuLeaderSpeaks; with a single army it is true.
    if (RunGunzeiMoveTargetPick(record.armyId, nullptr, &target)) OrderGunzeiTarget(record.armyId, target, false, true);
}

void COnMapGunzeiCommandWin::RunReorganise() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    (void)RunSaihenseiDialog(record.armyId, reorganiseCity);
}

void COnMapGunzeiCommandWin::RunReturnToCity() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    // The city is the one stored by the last Refresh and is not looked up again after the
    // question.
    if (RunYesNoBox(GetMessage(kArmyMenuReturnAsk), true)) SendGunzeiToCity(record.armyId, returnCity, false, true);
}

void COnMapGunzeiCommandWin::RunRetreat() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    const std::vector<int> marked = ArmyMenuMarkUnits(kArmyRetreatCaption, units, 0);
    // Nothing marked means the player backed out, and no unit is withdrawn.
    if (!marked.empty()) WithdrawButaiFromBattle(ArmyMenuUnitRecords(marked), record.armyId, false);
}

void COnMapGunzeiCommandWin::RunMissionMove() {
    const CBushou* player = GetPlayerBushou();
    const CNinmujou* letter = ArmyMenuPlayerMissionLetter();
    // Player and letter are read anew, because the letter may have gone since the button was last
    // refreshed.
    if (player == nullptr || letter == nullptr) return;
    // Negative values other than -1 are folded into -1: -3 becomes -1.
    const int destination = std::max<int>(letter->targetWord[0], -1);
    ConfirmAndMoveBushou(destination, GetPlayerBushouId());
}

void COnMapGunzeiCommandWin::ShowInfo() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    RunInfoIchiranGunzeiView(record.armyId);
}

// ---------------------------------------------------------------------------------------------
// The other commands

COnMapGunzeiSonotaCommandWin::COnMapGunzeiSonotaCommandWin() {
    menuLayer = kArmySiblingMenuLayer;
    SetupMenu(kArmyMenuWindowId, kArmyOtherHaltId, kArmyOtherCaptions.data(), kButtons);
}

bool COnMapGunzeiSonotaCommandWin::Init() {
    SetupMenu(kArmyMenuWindowId, kArmyOtherHaltId, kArmyOtherCaptions.data(), kButtons);
    for (int i = 0; i < kButtons; ++i) Button(i).SetClickHandler(this, &COnMapGunzeiSonotaCommandWin::OnCommand);
    return COnMapMenuWin::Init();
}

// Takes the unit list once, as the army's own menu does; an id out of range keeps the army shown
// before.
void COnMapGunzeiSonotaCommandWin::SetGunzei(const GunzeiInfoRef& value) {
    if (value.armyId < 0 || value.armyId >= 1000) return;
    record = value;
    record.Update();
    units = ListArmyUnits(record.armyId);
    Refresh();
}

void COnMapGunzeiSonotaCommandWin::Refresh() {
    const int army = record.armyId;
    if (army < 0 || army >= 1000) return;
    const SArmyMenuTerms t = ReadArmyMenuTerms(army);
    for (int i = 0; i < kButtons; ++i) {
        const SMenuButtonState s = ArmyOtherButtonState(t, i);
        SetButton(i, s.shown, s.enabled);
        ClearReason(i);
    }
    // The city depends on lock 84 alone and not on a button's state, so it can be set while the
    // button is disabled.
    sendCity = !t.Lock(84) ? FindArmyOwnCityHere(army) : -1;
    LayOut(0);
}

void COnMapGunzeiSonotaCommandWin::Input() {
    if (!IsVisible() || !RightPressed()) return;
    PlaySystemSe2();
    // The click is fired with no control activated, so ArmyMenuCapturedId gives -1 during it and
    // the right press cannot be taken for one of the commands. Afterwards the menu itself becomes
    // the activated control.
    GetWindowLayers().activated = nullptr;
    FireWindowClick();
    GetWindowLayers().activated = this;
}

void COnMapGunzeiSonotaCommandWin::OnCommand() {
    // Read before the click event, which may change the activated control.
    const int id = ArmyMenuCapturedId();
    FireWindowClick();
    switch (id) {
    case kArmyOtherHaltId: HaltGunzei(record.armyId, true); break;
    case kArmyOtherSplitId: RunSplit(); break;
    case kArmyOtherSendId: RunSendToCity(); break;
    default: break;
    }
}

void COnMapGunzeiSonotaCommandWin::RunSplit() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    // With 4 units the marking limit is 3. With a single unit the limit passed is 0.
    const int count = static_cast<int>(units.size());
    // At least one unit stays with the army.
    const std::vector<int> marked = ArmyMenuMarkUnits(kArmySplitCaption, units, count > 1 ? count - 1 : 0);
    // This test also covers the single unit, where the limit does not keep one back: 1 marked of 1
    // is not fewer, so no split is made.
    if (!marked.empty() && static_cast<int>(marked.size()) < count)
        SplitGunzei(record.armyId, ArmyMenuUnitRecords(marked));
}

void COnMapGunzeiSonotaCommandWin::RunSendToCity() {
    if (record.armyId < 0 || record.armyId >= 1000) return;
    const std::vector<int> marked = ArmyMenuMarkUnits(kArmySendCaption, units, 0);
    // Uses the city stored by the last Refresh, which is -1 when the army was not in a city of its
    // own force.
    if (!marked.empty()) SendButaiToCity(record.armyId, ArmyMenuUnitRecords(marked), sendCity);
}

// ---------------------------------------------------------------------------------------------
// The group's menu

COnMapGunzeiGroupCommandWin::COnMapGunzeiGroupCommandWin() {
    menuLayer = kArmySiblingMenuLayer;
    SetupMenu(kArmyMenuWindowId, kArmyGroupMoveId, kArmyGroupCaptions.data(), kButtons);
}

bool COnMapGunzeiGroupCommandWin::Init() {
    SetupMenu(kArmyMenuWindowId, kArmyGroupMoveId, kArmyGroupCaptions.data(), kButtons);
    for (int i = 0; i < kButtons; ++i) Button(i).SetClickHandler(this, &COnMapGunzeiGroupCommandWin::OnCommand);
    return COnMapMenuWin::Init();
}

// An empty list keeps the previous group. The menu's own list may be passed to refresh the
// buttons, and then it is not copied onto itself.
void COnMapGunzeiGroupCommandWin::SetGunzeiList(const std::vector<int>& list) {
    if (list.empty()) return;
    if (&list != &armies) armies = list;
    Refresh();
}

void COnMapGunzeiGroupCommandWin::Refresh() {
    // No single army stands for the group, so the terms are read for -1. Whether each army can
    // take the order is tested later, when the order is given.
    const SArmyMenuTerms t = ReadArmyMenuTerms(-1);
    for (int i = 0; i < kButtons; ++i) {
        const SMenuButtonState s = ArmyGroupButtonState(t, i);
        SetButton(i, s.shown, s.enabled);
        ClearReason(i);
    }
    LayOut(0);
}

void COnMapGunzeiGroupCommandWin::OnCommand() {
    const int id = ArmyMenuCapturedId();
    // As in the army's menu, the move picks its target before the click event is fired and the
    // other two commands follow it.
    if (id == kArmyGroupMoveId) {
        GetStrategyWinMgr().CloseInfoWindows();
        RunMove();
    }
    FireWindowClick();
    if (id == kArmyGroupHaltId) RunHalt();
    else if (id == kArmyGroupReturnId) RunReturnToCity();
}

// Collects the valid leaders of the listed armies and lets SelectTopBushou choose one. Gives -1
// when no army has a valid leader, and then ArmyMenuLeaderSpeaks is false for each of them.
int COnMapGunzeiGroupCommandWin::GetGroupLeader() const {
    std::vector<CBushou*> leaders;
    for (const int army : armies) {
        const CGunzei* record = army >= 0 && army < 1000 ? FindGunzei(army) : nullptr;
        const int leader = record != nullptr ? record->GetLeaderId() : -1;
        if (leader >= 0 && leader < kArmyMenuLeaderLimit)
            if (CBushou* officer = FindBushou(leader)) leaders.push_back(officer);
    }
    return leaders.empty() ? -1 : SelectTopBushou(leaders);
}

namespace {

bool ArmyMenuLeaderSpeaks(int army, int groupLeader) {
    const CGunzei* record = FindGunzei(army);
    // The check for 0 or more keeps an army without a leader from matching a group without one, as
    // both may read -1.
    return record != nullptr && groupLeader >= 0 && record->GetLeaderId() == groupLeader;
}

}  // namespace

void COnMapGunzeiGroupCommandWin::RunMove() {
    if (armies.empty()) return;
    STargetRef target;
    // The first army stands for the group in the target pick, which also receives the whole list.
    if (RunGunzeiMoveTargetPick(armies.front(), &armies, &target)) OrderGroupMove(target);
}

void COnMapGunzeiGroupCommandWin::OrderGroupMove(const STargetRef& target) {
    // The leader is chosen once before the loop, so orders already given cannot change the choice.
    // If the armies are led by 12, 40 and 7 and 40 is chosen, only the army of 40 is ordered with
    // the flag true.
    const int leader = GetGroupLeader();
    for (const int army : armies)
        if (IsGroupArmyOrderable(army)) OrderGunzeiTarget(army, target, false, ArmyMenuLeaderSpeaks(army, leader));
}

// Halts without asking first, unlike the return to a city. Armies in battle or no longer under the
// player's control are passed over.
void COnMapGunzeiGroupCommandWin::RunHalt() {
    if (armies.empty()) return;
    const int leader = GetGroupLeader();
    for (const int army : armies)
        if (IsGroupArmyOrderable(army)) HaltGunzei(army, ArmyMenuLeaderSpeaks(army, leader));
}

void COnMapGunzeiGroupCommandWin::RunReturnToCity() {
    if (armies.empty()) return;
    // One question covers the whole group, and a refusal leaves each army as it was.
    if (!RunYesNoBox(GetMessage(kArmyMenuReturnAsk), true)) return;
    const int leader = GetGroupLeader();
    // The city is looked up for each army separately, since the armies may stand in different
    // cities.
    for (const int army : armies)
        if (IsGroupArmyOrderable(army))
            SendGunzeiToCity(army, FindArmyOwnCityHere(army), false, ArmyMenuLeaderSpeaks(army, leader));
}
