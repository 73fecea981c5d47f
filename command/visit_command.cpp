/*
 * Takes the player's officer through a visit, from picking the host to putting the map back. Two
 * drivers, the streets menu's and the one for a pending target, create a CCmdHoumonExec, call
 * Init, set the visitor and then pass its record through the choice, the door check and either
 * Enter or TurnAway. Enter puts up the still picture, lets a request or story event replace the
 * greeting, and its result decides whether the visit window opens. The scenePushed byte in the
 * record tells the driver to take the picture down even when the window never opened. The map
 * panels hidden at the start come back unless the game is being left.
 */
#include "command/visit_command.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/frame_services.h"
#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/main_screen_layers.h"
#include "command/visit_actions.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/city_arrival.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/visit_window.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_list_sort.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Officer id used as the speaker at the door when TurnAway sends the visitor off.
constexpr int kServant = 974;

// The officer focused on the map for the visit (-1 none); reading resets it.
int TakeFocusedBushou() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int focused = screen.m_CmdValue;
    // Cleared once read, so the next visit from the menu opens the list instead of taking the same
    // officer as a preset target again.
    screen.m_CmdValue = -1;
    return focused;
}
// Post 13 selects the other still picture and closes the introduction for the visit.
constexpr int kVisitPostSecluded = 13;
constexpr int kSceneSecluded = 31;
constexpr int kSceneResidence = 30;
// Start value of introductionSlot. CheckIntroduction replaces it when a slot matches, and Greet
// and Enter act on an introduction only for a slot from 0 to below kIntroductionSlots.
constexpr int kNoIntroduction = 3;
constexpr int kVisitingKind = 2;
// Location kinds from this value up cannot be visited. Kind 2, an officer who is himself on a
// visit, still can.
constexpr int kWithArmy = 3;
constexpr int kCaptive = 4;
constexpr int kEnvoySkill = 8;
constexpr int kVisitAcquaintanceLimit = 1000;
constexpr int kVisitRequest = 8;
constexpr int kVisitTiming = 8;
constexpr int kSeKnown = 7;
// The messages of the choice, the door and the greeting.
constexpr int kMsgCannotVisit = 11923;  // + reason 0-2
constexpr int kMsgCaptive = 11926;
constexpr int kMsgIntroduced = 11927;
constexpr int kMsgIntroducedGreeting = 11928;
constexpr int kMsgStranger = 11929;
constexpr int kMsgStrangerWelcome = 11930;
constexpr int kMsgStrangerCool = 11931;
constexpr int kMsgStrangerGreeting = 11935;
constexpr int kMsgKnownGreeting = 11936;
constexpr int kMsgPresetGreeting = 11937;
constexpr int kMsgTimerDGreeting = 11938;
constexpr int kMsgTimerCGreeting = 11939;
constexpr int kMsgServantBad = 11940;
constexpr int kMsgTurnedAway = 11941;
constexpr int kMsgServantNo = 11943;
constexpr int kMsgGone = 13076;
constexpr int kMsgVisitLocked = 12528;
constexpr int kMsgNobodyToVisit = 11922;
constexpr int kVisitLock = 6 * 8 + 2;  // lock byte 6, bit 0x04
constexpr int kVoiceFirstMeeting = 126;
constexpr int kVoiceWelcome = 124;
constexpr int kVoiceServant = 104;
// The ten sorts of the choice, the last deciding first: (column, ascending).
constexpr std::pair<int, bool> kChoiceSorts[] = {{6, false},  {141, true}, {106, true}, {104, true}, {88, true},
                                                  {89, true},  {87, true},  {86, true},  {156, true}, {150, true}};

bool IsOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsVisitPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
// Checked before the list is opened again and before the map is restored, so neither happens while
// the game is quitting or the strategy loop is ending.
bool Leaving() { return frame_services::IsQuitRequested() || StrategyLoopMode > 2; }

// Officer argument slots 0, 1 and 2 (-1 leaves a slot empty).
void Args(int a, int b, int c = -1) {
    CMessageManager& m = GetMessageManager();
    // Cleared first so that a slot left out here cannot show an officer from an earlier message.
    m.ClearArgs();
    m.SetBushouArg(a, 0);
    if (b >= 0) m.SetBushouArg(b, 1);
    if (c >= 0) m.SetBushouArg(c, 2);
}

// The text is fetched here, so the caller sets its arguments with Args beforehand.
void VisitSpeak(int speaker, int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
}

std::vector<int> ListTargets(int visitor) {
    std::vector<CBushou*> officers;
    // A city outside the valid range is turned into -1 below, which IsHoumonTarget rejects for
    // everyone, so the list comes back empty.
    const int city = GetBushouCurrentCityIdById(static_cast<std::uint32_t>(visitor));
    for (CBushou& officer : GetGameData().bushous)
        if (IsHoumonTarget(&officer, visitor, city >= 0 && city < CCity::kCount ? city : -1)) officers.push_back(&officer);
    // Each pass sorts the whole list again. Column 150 comes last and is the main key; the earlier
    // columns settle ties as long as the sort keeps equal officers in their order.
    for (const auto& [column, ascending] : kChoiceSorts) SortBushouListByColumn(officers, column, ascending);
    std::vector<int> ids;
    for (const CBushou* officer : officers) ids.push_back(officer->id);
    return ids;
}

// The visitor names why he cannot call (reasons 0-2).
void SayCannotVisit(int visitor, int target, int reason) {
    Args(visitor, -1, target);
    // Reason 2 gives 11923 + 2 = 11925. The next number, 11926, is already the captive's greeting,
    // so callers let through reasons 0 to 2 and nothing else.
    VisitSpeak(visitor, kMsgCannotVisit + reason);
    GetMessageWin().CloseMessage(true);
}

// Records the acquaintance in both directions, each under its own id limit. With a = 5 and b =
// 1200, officer 1200 comes to know 5, but 5 gets no entry for 1200.
void MakeAcquainted(int a, int b) {
    CBushou* first = FindBushou(a);
    CBushou* second = FindBushou(b);
    if (first != nullptr && b < kVisitAcquaintanceLimit) first->SetKnowsBushou(b, true);
    if (second != nullptr && a < kVisitAcquaintanceLimit) second->SetKnowsBushou(a, true);
}

// The visit window over the record, and what the launchers do around it.
void RunVisitWindow(const SHoumonTarget& record) {
    // The window works on a copy, so its changes do not reach the caller's record, whose
    // scenePushed byte is still needed for the clean-up.
    SHoumonTarget copy = record;
    RefreshHoumonTarget(&copy);
    RunHoumonWindow(&copy);
    ReleaseVisitGreeting();
}

// Scene -1 ends the still picture that Enter switched to.
void PopStill() { SwitchStillBackground(-1, nullptr); }

}  // namespace

// Captives (state 4) fail this test, so they are not in the list. A preset target does not pass
// through here, which is how Greet can meet one.
bool IsHoumonTarget(const CBushou* officer, int visitorId, int cityId) {
    if (officer == nullptr || !officer->IsValid() || cityId < 0) return false;
    const int id = ReadOwnBushouId(officer);
    if (id < 0 || id == visitorId) return false;
    const int state = officer->GetState();
    if (state < 1 || state > 3) return false;
    const int kind = officer->GetLocationKind();
    if (kind < 0 || kind >= kWithArmy) return false;
    return officer->GetPresentCityId() == cityId;
}

bool CanExecuteHoumon(int visitorId, int cityId, char* reason, std::size_t size) {
    // Emptied before any test, so a failure for an invalid visitor or city leaves an empty string
    // and not old text.
    if (reason != nullptr && size > 0) reason[0] = '\0';
    // A buffer shorter than kCommandReasonSize gets the terminator and no message, since
    // SetCommandReason is given no size to respect.
    const bool sized = reason != nullptr && size >= kCommandReasonSize;
    if (!IsOfficer(visitorId) || cityId < 0 || cityId >= CCity::kCount) return false;
    if (IsCommandLockSet(kVisitLock)) {
        if (sized) SetCommandReason(reason, kMsgVisitLocked);
        return false;
    }
    for (const CBushou& officer : GetGameData().bushous)
        if (IsHoumonTarget(&officer, visitorId, cityId)) return true;
    GetMessageManager().ClearArgs();
    if (sized) SetCommandReason(reason, kMsgNobodyToVisit);
    return false;
}

// The host's post alone decides the picture. A valid visitor without a valid host gets 30.
int GetHoumonSceneKind(int visitorId, int targetId) {
    if (!IsOfficer(visitorId) && !IsOfficer(targetId)) return -1;
    const CBushou* target = FindBushou(targetId);
    return target != nullptr && target->GetPost() == kVisitPostSecluded ? kSceneSecluded : kSceneResidence;
}

void RefreshHoumonTarget(SHoumonTarget* record) {
    if (record == nullptr) return;
    if (!IsOfficer(record->visitor)) {
        *record = SHoumonTarget{};
        return;
    }
    // With a visitor but no target yet the record stays as it is. Both drivers call this before
    // the choice, so the visitor they have just set must survive.
    if (!IsOfficer(record->target)) return;
    record->scene = GetHoumonSceneKind(record->visitor, record->target);
    const CBushou* target = FindBushou(record->target);
    if (target != nullptr && target->GetPost() == kVisitPostSecluded) record->introductionOpen = 0;
}

// Resets the whole record, visitor included, so the visitor has to be set after this call.
void CCmdHoumonExec::Init() {
    received = 0;
    reason = -1;
    introductionSlot = kNoIntroduction;
    record = SHoumonTarget{};
}

// A true from ChooseTarget means a host was chosen, not that he receives the visitor; that is
// settled by CheckIntroduction. False is returned for a cancelled choice, a refusal at the door
// and a visit taken over inside Enter alike.
bool CCmdHoumonExec::Run() {
    if (!IsVisitPlayer(record.visitor) || !ChooseTarget()) return false;
    if (CheckIntroduction()) return Enter() != 0;
    TurnAway();
    return false;
}

bool CCmdHoumonExec::ChooseTarget() {
    // A preset host counts as willing without asking CanVisitBushou. An invalid one drops the
    // preset and falls through to the list.
    if (record.preset != 0) {
        if (IsOfficer(record.target)) {
            received = 1;
            return true;
        }
        record.preset = 0;
    }
    while (!Leaving()) {
        OpenSocialWndListMode(ListTargets(record.visitor));
        RunSocialWnd();
        const int chosen = SocialState().pickedBushou;
        // Closing the list without a pick ends the command.
        if (!IsOfficer(chosen)) return false;
        record.target = chosen;
        RefreshHoumonTarget(&record);
        if (CanVisitBushou(&reason, record.visitor, chosen)) {
            received = 1;
            return true;
        }
        received = 0;
        // Any other reason is played out at the door: the choice stands with received at 0, and an
        // introduction can still get the visitor in. Reasons 0 to 2 are spoken by the visitor and
        // the list opens again.
        if (reason < 0 || reason > 2) return true;
        SayCannotVisit(record.visitor, chosen, reason);
    }
    return false;
}

bool CCmdHoumonExec::TakePendingTarget() { return TakePending(false); }
bool CCmdHoumonExec::TakePendingTargetQuiet() { return TakePending(true); }

bool CCmdHoumonExec::TakePending(bool quiet) {
    const int pending = GetPlayerVisitTargetId();
    // Cleared before the tests, so a pending visit is tried once, whether or not the host turns
    // out to be there.
    SetPlayerVisitTargetId(-1);
    const std::vector<int> here = ListTargets(record.visitor);
    bool present = false;
    for (const int id : here) present |= id == pending;
    if (!present || !IsOfficer(pending)) {
        Args(record.visitor, -1, pending);
        if (quiet) {
            GetMessageWin().ShowMessage(GetMessage(kMsgGone));
            GetMessageWin().CloseMessage(true);
        } else {
            VisitSpeak(record.visitor, kMsgGone);
        }
        return false;
    }
    record.target = pending;
    RefreshHoumonTarget(&record);
    received = CanVisitBushou(&reason, record.visitor, pending) ? 1 : 0;
    if (received == 0 && reason >= 0 && reason <= 2) SayCannotVisit(record.visitor, pending, reason);
    // True says that the host is in the city. Whether he receives the visitor stays in received,
    // which the caller reads through CheckIntroduction.
    return true;
}

// An introduction overrides a refusal: a matching slot returns true even with received at 0. The
// target test keeps -1 from matching a slot that Enter has emptied with -1.
bool CCmdHoumonExec::CheckIntroduction() {
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (record.target >= 0 && GetPlayerIntroducedId(slot) == record.target) {
            introductionSlot = slot;
            return true;
        }
    return received != 0;
}

std::uint8_t CCmdHoumonExec::Enter() {
    const int v = record.visitor;
    const int t = record.target;
    HideMapPanelsForVisit(v);
    if (CBushou* visitor = FindBushou(v)) {
        visitor->SetLocationKind(kVisitingKind);
        // While the location kind is 2 this field holds the host's officer id.
        visitor->gunzeiOrButaiId = static_cast<std::int16_t>(t);
    }
    // Set before anything can take the visit over, so the drivers remove the picture also when 0
    // is returned.
    record.scenePushed = 1;
    SwitchStillBackground(record.scene, nullptr);
    std::uint8_t result = 1;
    // An officer's request is tried first and story events second. Either one replaces the
    // greeting and gives 0, which keeps the visit window shut.
    if (RequestOfficerActionCheck(kVisitRequest, t)) {
        result = 0;
    } else if (CheckEvents(kVisitTiming, false)) {
        StartBushouWait(v, t, true);
        result = 0;
    } else {
        Greet();
    }
    // Must follow Greet, which picks the first-meeting lines by whether the host knows the
    // visitor. Done earlier, a stranger would be greeted as an acquaintance.
    MakeAcquainted(v, t);
    if (introductionSlot >= 0 && introductionSlot < kIntroductionSlots) {
        // The introduction is used up here, after Greet has read the introducer's id from the
        // slot.
        SetPlayerIntroducedId(introductionSlot, -1);
        SetPlayerIntroducerId(introductionSlot, -1);
    }
    return result;
}

// Picks one greeting in a fixed order: captive, stranger (introduced or not), preset host, then
// acquaintance. A stranger's visit first plays an exchange at the door. The chosen text is both
// spoken and copied into the record for the window.
void CCmdHoumonExec::Greet() {
    const int v = record.visitor;
    const int t = record.target;
    const CBushou* visitor = FindBushou(v);
    const CBushou* target = FindBushou(t);
    if (visitor == nullptr || target == nullptr) return;
    int greeting = kMsgKnownGreeting;
    if (target->GetState() == kCaptive) {
        greeting = kMsgCaptive;
    } else if (!target->KnowsBushou(v)) {
        if (introductionSlot >= 0 && introductionSlot < kIntroductionSlots) {
            (void)PlayOfficerVoice(kVoiceFirstMeeting, v, t, nullptr);
            Args(v, t, GetPlayerIntroducerId(introductionSlot));
            VisitSpeak(v, kMsgIntroduced);
            (void)PlayOfficerVoice(kVoiceFirstMeeting, t, v, nullptr);
            greeting = kMsgIntroducedGreeting;
        } else {
            if (!IsVisitPlayer(v)) (void)PlayOfficerVoice(kVoiceFirstMeeting, v, t, nullptr);
            Args(v, t);
            VisitSpeak(v, kMsgStranger);
            const int level = GetBushouRelationLevel(target, visitor);
            const bool welcome = GetBushouSkillValue(visitor, kEnvoySkill) != 0 &&
                                 GetBushouForceId(visitor) != GetBushouForceId(target) && !IsBushouKin(visitor, target) &&
                                 level >= 1 && level <= 4 && !IsPlayerTimerActiveCById(static_cast<std::uint32_t>(t)) &&
                                 !IsPlayerTimerActiveDById(static_cast<std::uint32_t>(t));
            if (!IsVisitPlayer(t)) (void)PlayOfficerVoice(kVoiceFirstMeeting, t, v, nullptr);
            Args(t, v);
            VisitSpeak(t, welcome ? kMsgStrangerWelcome : kMsgStrangerCool);
            greeting = kMsgStrangerGreeting;
        }
    } else if (record.preset != 0) {
        if (!frame_services::IsQuitRequested()) (void)PlaySe(kSeKnown, 1.0f);
        greeting = kMsgPresetGreeting;
        // The window's copy of the record is made later and so no longer counts as preset. The
        // captive and stranger branches leave the byte as it was.
        record.preset = 0;
    } else {
        (void)PlayOfficerVoice(kVoiceWelcome, t, v, nullptr);
        // The D timer is looked at first and wins when both timers run.
        if (IsVisitPlayer(v) && IsPlayerTimerActiveDById(static_cast<std::uint32_t>(t)))
            greeting = kMsgTimerDGreeting;
        else if (IsVisitPlayer(v) && IsPlayerTimerActiveCById(static_cast<std::uint32_t>(t)))
            greeting = kMsgTimerCGreeting;
    }
    // Set again before the text is fetched, because the door exchange may have left the officers
    // in another order.
    Args(t, v);
    const char* text = GetMessage(static_cast<std::uint32_t>(greeting));
    // The record holds 100 bytes and a terminator; a two-byte character that does not fit whole
    // is left out rather than cut in half.
    (void)CopyBig5Text(record.greeting.data(), record.greeting.size(), text, record.greeting.size() - 1);
    VisitSpeak(t, greeting);
    // The greeting stays on screen under the visit window, whose buttons take the clicks.
    if (GetMessageWin().IsVisible()) HoldVisitGreeting();
}

namespace {

// The frame whose message window speaks (the default frame while the stack has none).
CFrame& MessageFrame() {
    CFrame* frame = GetCurrentFrame();
    return frame != nullptr ? *frame : GetDefaultFrame();
}

}  // namespace

void HoldVisitGreeting() {
    // Hold and release both look up the frame at the time of the call, so the same frame has to be
    // current for both or the held one keeps its message.
    CFrame& frame = MessageFrame();
    frame.messageHold = 1;
    frame.message.HoldUnderLayer7();
}

void ReleaseVisitGreeting() {
    CFrame& frame = MessageFrame();
    frame.messageHold = 0;
    frame.message.followsLayer7 = false;
}

void CCmdHoumonExec::TurnAway() {
    const int v = record.visitor;
    const int t = record.target;
    const SLayerSwitch off[2] = {{7, false, false}, {8, false, false}};
    // Layers 7 and 8 are off during the talk at the door and must be switched on again below, or
    // they would stay inactive after the refusal.
    GetWindowLayers().SetLayersActive(off, 2, true, false);
    (void)PlayOfficerVoice(kVoiceServant, kServant, v, nullptr);
    Args(kServant, v, t);
    // For this reason the visitor answers the servant with a line of his own; for other reasons
    // the servant's line stands alone.
    if (reason == kVisitReasonNotReceived) {
        VisitSpeak(kServant, kMsgServantBad);
        Args(v, -1);
        VisitSpeak(v, kMsgTurnedAway);
    } else {
        VisitSpeak(kServant, kMsgServantNo);
    }
    GetMessageWin().CloseMessage(true);
    const SLayerSwitch on[2] = {{7, true, false}, {8, true, false}};
    GetWindowLayers().SetLayersActive(on, 2, true, false);
    StartBushouWait(v, t, true);
}

void RestoreMapPanelsAfterVisit(bool infoPending) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_MainCmdWin.Show(true);
    screen.ShowSidePanels(true);
    screen.m_InfoPending = infoPending;
    // Speeds above 2 use the third code: speed 5 gives kClockCodeFirst + 2. Outside the running
    // loop the clock is left as it is.
    if (StrategyLoopMode == kLoopRun) screen.SetClockSpeed(kClockCodeFirst + std::min<int>(GetGameData().state.speed, 2));
}

void HideMapPanelsForVisit(int /*visitorId*/) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_MainCmdWin.Show(false);
    screen.ShowSidePanels(false);
    // RestoreMapPanelsAfterVisit does not open this window again.
    if (screen.m_CityInfoWin.IsVisible()) screen.ShowCityInfoWin(false);
    screen.SetClockSpeed(kClockCodeHold);
}

bool RunHoumonStreetsCommand() {
    CCmdHoumonExec visit;
    visit.Init();
    visit.record.visitor = GetPlayerBushouId();
    HideMapPanelsForVisit(visit.record.visitor);
    if (const int focused = TakeFocusedBushou(); IsOfficer(focused)) {
        visit.record.target = focused;
        visit.record.preset = 1;
    }
    RefreshHoumonTarget(&visit.record);
    visit.introductionSlot = kNoIntroduction;
    const bool ran = visit.Run();
    if (ran && IsOfficer(visit.record.target)) RunVisitWindow(visit.record);
    // Run also returns false when a request or event took over after the picture was shown, so
    // scenePushed is tested as well.
    if (ran || visit.record.scenePushed != 0) PopStill();
    if (!Leaving()) RestoreMapPanelsAfterVisit(false);
    return ran;
}

namespace {

// Shared by the arrival visit and the one started from the map. The quiet form narrates a missing
// host instead of having the visitor speak, and leaves the info hold off afterwards.
void RunPending(bool fade, bool quiet) {
    CCmdHoumonExec visit;
    visit.Init();
    visit.record.visitor = GetPlayerBushouId();
    HideMapPanelsForVisit(visit.record.visitor);
    RefreshHoumonTarget(&visit.record);
    // Comes after the panels are hidden, so the screen fades in without them.
    if (fade) FadeInMainScreen();
    visit.introductionSlot = kNoIntroduction;
    bool received = false;
    if (IsVisitPlayer(visit.record.visitor) && (quiet ? visit.TakePendingTargetQuiet() : visit.TakePendingTarget())) {
        if (visit.CheckIntroduction()) {
            received = visit.Enter() != 0;
        } else {
            visit.TurnAway();
        }
    }
    if (received && IsOfficer(visit.record.target)) RunVisitWindow(visit.record);
    const bool faded = received || visit.record.scenePushed != 0;
    if (faded) {
        // The picture is removed and the panels return between this fade-out and the fade-in at
        // the end, so the change is not seen. A visit that never showed the picture skips both
        // fades.
        if (!Leaving()) FadeOutMainScreen();
        PopStill();
    }
    if (!Leaving()) RestoreMapPanelsAfterVisit(!quiet);
    if (faded && !Leaving()) FadeInMainScreen();
}

}  // namespace

void RunHoumonCommand(bool fadeInFirst) { RunPending(fadeInFirst, false); }
void RunPendingHoumonFromMap() { RunPending(false, true); }
