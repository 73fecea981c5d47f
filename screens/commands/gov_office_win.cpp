/*
 * Runs the government office as a modal window over the paused strategy map. RunSeichouMainWindow
 * fills the entry data and calls Run, which holds back the map's panels, opens the window, makes
 * the entry checks, loops until the office is left and then restores the map. RunLoop alternates
 * RunMainCommandLoop, which acts on the activated control, with one frame of the game. Other code
 * reaches the open office through g_officeWin and the request flags, while g_CommandExecuted asks
 * the loop to lay out and enable the buttons again. Which buttons appear depends on the officer's
 * post; whether they can be used depends on the locks and on IsOwnOffice.
 */
#include "screens/commands/gov_office_win.h"

#include <cstring>
#include <string>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/app_main.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "command/council_meeting.h"
#include "command/force_ai.h"
#include "command/seichou_commands.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/story/event_runner.h"
#include "dialogs/cmd_dlg_base.h"
#include "render/view_module.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/command_state.h"
#include "screens/commands/force_menus.h"
#include "screens/commands/player_dispatch.h"
#include "screens/commands/new_game_opening.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

std::uint8_t g_OfficeOpen = 0;
// RunLoop consumes this request and ends with true. Open and Close clear it as well, so a leftover
// request cannot end the next office at once.
std::uint8_t g_OfficeLeaveRequest = 0;
// Read when the leave button is handled: the map then stays paused with the city panel shown.
std::uint8_t g_OfficeMapPanelRequest = 0;

namespace {

// Distance between rows of one group; a new group starts kOfficeGroupStep below the previous
// button instead.
constexpr int kOfficeRowStep = 38;
constexpr int kOfficeBelowHeader = 110;
constexpr int kOfficeGroupStep = 46;
constexpr int kOfficeOpeningX = -284;
constexpr int kOfficeSeparatorWidth = 110;
constexpr int kOfficeSeparatorDx = 9;
constexpr int kOfficeSeparatorDy = 41;
constexpr int kOfficeMenuDx = 109;
constexpr int kOfficeLeaveSound = 2;
constexpr int kOfficeInOffice = 1;
constexpr int kOfficeWithArmy = 3;
constexpr int kOfficeInUnit = 4;
constexpr int kOfficeMissingMessage = 10361;
constexpr int kOfficeMessenger = 971;
constexpr int kOfficeReportMessage = 12104;
constexpr int kOfficeLetterMessage = 12105;
constexpr int kOfficeFreeMessage = 12106;
constexpr int kOfficeFadeUnits = 60;
constexpr int kOfficeSummonSlots = 9;
constexpr int kOfficeLeaveEvent = 14;

// Set by Run just after Open and cleared near its end. While it is null, show requests are
// dropped.
CSeichouMainWinBase* g_officeWin = nullptr;
// Set only while a family menu runs from its button.
CMainCmdButton* g_officeMenuButton = nullptr;

bool OfficeCity(int id) { return id >= 0 && id < CCity::kCount; }

const CBushou* OfficeOfficer(const SOfficeEntry& entry) {
    return entry.officer >= 0 && entry.officer < CBushou::kCount ? FindBushou(entry.officer) : nullptr;
}

// The officer's force holds the office's city.
bool OfficeOfOwnForce(const SOfficeEntry& entry) {
    if (!OfficeCity(entry.city) || OfficeOfficer(entry) == nullptr) return false;
    // The range test comes before the comparison because two negative ids, meaning no force on
    // either side, would otherwise match.
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(entry.officer));
    return force >= 0 && force < 60 && force == GetCityForceIdById(entry.city);
}

bool OfficeQuitting() { return IsQuitRequested() || StrategyLoopMode >= kLoopEnd; }

// The leave button answered a map-panel request: the loop stays paused after the office.
bool g_officeLeftPaused = false;

void OfficeSay(int speaker, int message) {
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
}

// The locked family's reason: message 12528, cut on a character boundary to fit.
void OfficeWriteLockedText(char* out, std::size_t size) {
    // Terminates the text before the copy, so the buffer must hold at least one byte.
    out[0] = '\0';
    (void)CopyBig5Text(out, size, GetMessage(kOfficeLockedMessage), size - 1);
}

}  // namespace

// The row is the id's distance from the first family id, so kOfficeFamilies must stay in id order
// without gaps: with ids from 167, button 170 is row 3.
const SOfficeFamily* FindOfficeFamily(int id) {
    if (!cmdid::InRange(id, cmdid::kOfficeFamilyFirst, cmdid::kOfficeFamilyLast)) return nullptr;
    return &kOfficeFamilies[static_cast<std::size_t>(id - cmdid::kOfficeFamilyFirst)];
}

// A family is locked only when every one of its lock bits is set. With two bits and one of them
// clear it stays open, and a family without bits is never locked.
bool IsOfficeFamilyLocked(int id) {
    const SOfficeFamily* family = FindOfficeFamily(id);
    if (family == nullptr || family->lockCount == 0) return false;
    for (int i = 0; i < family->lockCount; ++i) {
        const SLockBit& bit = family->locks[static_cast<std::size_t>(i)];
        if (!IsCommandLocked(bit.byte, bit.bit)) return false;
    }
    return true;
}

bool IsOfficeFamilyShown(const SOfficeEntry& entry, int id) {
    if (id == cmdid::kOfficeLeave) return true;
    // Apart from the leave button, nothing is shown in a city that the officer's force does not
    // hold, whatever his post.
    if (!OfficeOfOwnForce(entry)) return false;
    const CBushou* o = OfficeOfficer(entry);
    const bool orders = IsBushouAvailableForOrders(entry.officer);
    switch (id) {
        case 167: return orders && (IsBushouRuler(o) || IsBushouGundanLeader(o));
        case 168:
        case 169:
        case 170: return orders;
        case 171: return orders && !IsBushouPost12(o);
        case 172: return orders && (IsBushouRuler(o) || IsBushouForceJuushin0(o));
        case 173:
        // These two need only the force test above, so they show even when the officer is not
        // available for orders.
        case 174: return true;
        case 175: return IsBushouRuler(o);
        case 176:
            return IsBushouRuler(o) || IsBushouGundanLeader(o) || IsBushouTaishu(o) || IsBushouJuushin0(o) ||
                   IsBushouJuushin1(o);
        default: return false;
    }
}

// Decides whether the shown families can be used: a ruler passes in any valid city, a Gundan
// leader in cities of his own Gundan, anyone else only in his own city. Which force holds the city
// is not tested here; OfficeOfOwnForce does that.
bool IsOwnOffice(const SOfficeEntry& entry) {
    const CBushou* o = OfficeOfficer(entry);
    if (o == nullptr || !OfficeCity(entry.city)) return false;
    if (IsBushouRuler(o)) return true;
    const CCity* city = FindCity(entry.city);
    if (IsBushouGundanLeader(o)) return city != nullptr && city->GetGundanId() == o->GetGundanId();
    return o->GetCityId() == entry.city;
}

CSeichouMainWinBase* GetCurrentOfficeWin() { return g_officeWin; }

// Only records the wish; the window's next Update applies it.
void RequestOfficeShown(bool shown) {
    if (g_officeWin == nullptr) return;
    g_officeWin->showWanted = shown ? 1 : 0;
    g_officeWin->showPending = 1;
}

bool IsOfficeShownWanted() { return g_officeWin == nullptr || g_officeWin->showWanted != 0; }
CMainCmdButton* GetOfficeFamilyMenuButton() { return g_officeMenuButton; }

CSeichouMainWinBase::CSeichouMainWinBase() { layer = kOfficeLayer; }

CSeichouMainWinBase::~CSeichouMainWinBase() {
    // Guards against a dangling pointer when the window is destroyed while still registered, and
    // leaves another window's registration alone.
    if (g_officeWin == this) g_officeWin = nullptr;
}

void CSeichouMainWinBase::Open() {
    // The main bar's own point: 110 below the header's anchor.
    const SAnchor at = GetMainCmdWinAnchor(GetHeaderWinAnchor().y, kOfficeBelowHeader);
    SetIdAndRect(-1, SViewRect{at.x, at.y, 0, 0});
    layer = kOfficeLayer;
    CCmnWindow::Open();
    // The buttons start at (0, 0); SetVisible at the end of Open gives them their places through
    // LayoutButtons.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CMainCmdButton& b = buttons[i];
        b.Setup(kOfficeFamilies[i].id, kOfficeFamilies[i].imageKind, 0, 0, 1.0f);
        AddChild(&b, kWindowLayerCount);
    }
    buttons.back().SetPressSound(kOfficeLeaveSound);
    g_OfficeOpen = 1;
    g_OfficeLeaveRequest = 0;
    // Must be set before SetVisible, because LayoutButtons reads it to put the column at x -284
    // instead of 0.
    opening = 1;
    SetVisible(true);
}

void CSeichouMainWinBase::Close() {
    // The buttons are members of the window, so they are detached and not freed.
    for (CMainCmdButton& b : buttons) {
        RemoveChild(&b);
        b.parent = nullptr;
    }
    g_OfficeLeaveRequest = 0;
    g_OfficeOpen = 0;
    CCmnWindow::Close();
}

void CSeichouMainWinBase::SetVisible(bool on) {
    // Showing the window leaves a pending mark, so the next Update applies showWanted once more;
    // hiding it clears the mark.
    showPending = on ? 1 : 0;
    if (on) {
        LayoutButtons();
        RefreshEnabled();
    }
    CCmnWindow::SetVisible(on);
}

void CSeichouMainWinBase::Update() {
    if (showPending == 0) return;
    SetVisible(showWanted != 0);
    // Has to follow the call above: SetVisible(true) sets the mark again, and clearing it earlier
    // would repeat the layout on every update.
    showPending = 0;
}

void CSeichouMainWinBase::Draw() {
    if (layoutDone == 0 || showWanted == 0 || !IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    for (std::size_t i = 0; i < separators.size(); ++i) {
        const SPrimPoint p{static_cast<float>(at.x + kOfficeSeparatorDx + separatorAt[i].x),
                           static_cast<float>(at.y + kOfficeSeparatorDy + separatorAt[i].y)};
        SetPanelFrame(&separators[i], p, static_cast<float>(kOfficeSeparatorWidth));
    }
    QueueControlPrims(separators.data(), sizeof(separators));
}

void CSeichouMainWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // A right click counts as a click on the leave button, the last one in the table;
    // RunMainCommandLoop then handles it like any other.
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) GetWindowLayers().activated = &buttons.back();
}

// Stacks the shown buttons from y 0 and notes where the separators go. For an officer who sees
// only 173, 174 and leave, the buttons land at 0, 46 and 92: 174 opens the second group and leave
// always stands apart. The two separators take the y of the button above each gap, 0 and 46.
void CSeichouMainWinBase::LayoutButtons() {
    const int x = opening != 0 ? kOfficeOpeningX : 0;
    int y = 0;
    bool any = false;
    bool grouped = false;
    int separator = 0;
    SViewPoint previous{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CMainCmdButton& b = buttons[i];
        const int id = kOfficeFamilies[i].id;
        b.CCmnControl::SetVisible(false);
        b.badge = -1;
        if (!IsOfficeFamilyShown(entry, id)) continue;
        // The badge goes only to an enabled mission button, judged by the state that an earlier
        // RefreshEnabled left.
        if (id == cmdid::kOfficeFamilyFirst + 6 && HasPlayerBushou() && b.IsEnabled() && HasNinmuReport()) b.badge = 0;
        // Only the first shown id from 174 on opens the second group. The test on any keeps a gap
        // from appearing above the topmost button.
        const bool gap = any && ((id >= 174 && !grouped) || id == cmdid::kOfficeLeave);
        if (id >= 174) grouped = true;
        if (any) y += gap ? kOfficeGroupStep : kOfficeRowStep;
        if (gap && separator < static_cast<int>(separators.size()))
            separatorAt[static_cast<std::size_t>(separator++)] = SViewPoint{x, previous.y};
        b.SetPosition(x, y);
        b.CCmnControl::SetVisible(true);
        buttonAt[i] = SViewPoint{x, y};
        previous = buttonAt[i];
        any = true;
    }
    for (int s = separator; s < static_cast<int>(separators.size()); ++s)
        separatorAt[static_cast<std::size_t>(s)] = SViewPoint{x, 0};
}

void CSeichouMainWinBase::RefreshEnabled() {
    const bool own = IsOwnOffice(entry);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int id = kOfficeFamilies[i].id;
        char* reason = reasons[i].data();
        reason[0] = '\0';
        // The leave button skips both tests, so the office can be left even when every family is
        // disabled.
        if (id == cmdid::kOfficeLeave) {
            buttons[i].SetEnabled(true);
            continue;
        }
        // The lock is tested before ownership because it is the case with a text: a locked family
        // gets the locked message, while one disabled for being in another's office keeps an empty
        // reason.
        if (IsOfficeFamilyLocked(id)) {
            OfficeWriteLockedText(reason, kOfficeReasonBytes);
            buttons[i].SetEnabled(false);
            continue;
        }
        buttons[i].SetEnabled(own);
    }
}

// Holds the council named in the player's letter when it is due. The result is true when it was
// due, false when there is no such letter, the player is elsewhere or somebody is still awaited.
// With checkOnly it only answers, without a message or any change to the windows.
bool RunDueCouncil(bool withMessage, bool checkOnly, bool hideOffice) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    const int letterId = player->GetNinmujouId();
    const CNinmujou* letter = letterId >= 0 && letterId < CNinmujou::kCount
                                  ? &GetGameData().ninmujous[static_cast<std::size_t>(letterId)]
                                  : nullptr;
    if (letter == nullptr || letter->letterKind < 40 || letter->letterKind > 42) return false;
    if (letter->GetTargetWord(0) != player->GetPresentCityId()) return false;
    const int city = letter->GetTargetWord(0);
    // Before the letter's day, all summoned officers must be in the city; from that day on the
    // council no longer waits. With letterValue 100 and one officer absent, day 99 gives false and
    // day 100 goes ahead.
    if (static_cast<std::int64_t>(GetGameData().GetDayCount()) < static_cast<std::int64_t>(letter->letterValue)) {
        for (int slot = 0; slot < kOfficeSummonSlots; ++slot) {
            const int id = letter->GetBushouId(slot);
            if (id < 0) {
                // An empty first slot is skipped, while an empty later slot ends the list.
                if (slot == 0) continue;
                break;
            }
            const CBushou* summoned = FindBushou(id);
            if (summoned != nullptr && bushou_action::IsInCity(*summoned, city)) continue;
            if (withMessage && !checkOnly) {
                CMessageManager& m = GetMessageManager();
                m.ClearArgs();
                m.SetBushouArg(1, player->id);
                OfficeSay(kOfficeMessenger, kOfficeMissingMessage);
            }
            return false;
        }
    }
    if (checkOnly) return true;
    CSeichouMainWinBase* office = GetCurrentOfficeWin();
    if (hideOffice) {
        // The council can also be run with no office open, so the window is checked here and again
        // when it is shown afterwards.
        if (office != nullptr) {
            office->showWanted = 0;
            office->showPending = 1;
        }
        ShowSeichouWinLayers(false);
    }
    {
        // The inner block destroys the council objects before the office's layers are shown again.
        CHyoujouExec exec;
        CHyoujouParam setting;
        setting.Reset();
        setting.letter = letterId;
        setting.Init();
        exec.setting.CopyFrom(setting);
        // A council that cannot be prepared is skipped, yet the function still returns true
        // because it was due. Finish is left out when the game is quitting.
        if (exec.Prepare()) {
            exec.Run();
            if (!OfficeQuitting()) exec.Finish();
        }
    }
    if (hideOffice) {
        ShowSeichouWinLayers(true);
        if (office != nullptr) {
            office->showWanted = 1;
            office->showPending = 1;
        }
    }
    return true;
}

// Runs what is waiting when the player enters, in a fixed order: a pending opening, a due council,
// letter completions, the force's AI, then a second council test in case the first three changed
// the situation. At most one greeting follows, and none after a completed letter.
void CSeichouMainWinBase::RunOfficeEntryChecks() {
    const CBushou* o = OfficeOfficer(entry);
    const bool openingRan = IsPlayerOpeningPending() && RunPlayerOpening();
    if (o == nullptr || !OfficeOfOwnForce(entry)) return;
    (void)RunDueCouncil(true, false, false);
    // The remaining steps act for the whole force, so they need the officer's own office and are
    // skipped on the visit in which the opening ran.
    if (!IsOwnOffice(entry) || openingRan) return;
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(entry.officer));
    // The force's officers each offered their own letter's completion once; the last one's answer
    // is kept.
    bool acted = false;
    if (entry.hasLetter != 0) acted = CompleteForceNinmujou(GetBushouActionContext(), force);
    // Cleared before the AI runs, so the test below sees only notices raised from here on.
    ClearPlayerOrderNotices();
    (void)GetForceAi().RunForce(force, -1);
    (void)RunDueCouncil(false, false, false);
    if (acted) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // The first case that fits speaks: notices come before the officer's letter, and a free letter
    // of kind 60 or above is mentioned only when neither applies.
    if (IsAnyPlayerNoticeFlagSet()) {
        OfficeSay(entry.officer, kOfficeReportMessage);
    } else if (entry.hasLetter != 0) {
        OfficeSay(entry.officer, kOfficeLetterMessage);
    } else if (IsBushouAvailableForOrders(entry.officer)) {
        const int letterId = FindBushouNinmujou(entry.officer);
        if (letterId >= 0 && letterId < CNinmujou::kCount &&
            GetGameData().ninmujous[static_cast<std::size_t>(letterId)].letterKind >= 60)
            OfficeSay(entry.officer, kOfficeFreeMessage);
    }
}

// Acts on the activated control and returns false only when the office is being left; any other
// id, or none, returns true and the loop goes on.
bool RunMainCommandLoop(CSeichouMainWinBase* office) {
    CWindowLayerSet& layers = GetWindowLayers();
    int id = layers.GetActivatedControlId();
    if (cmdid::InRange(id, cmdid::kOfficeFamilyFirst, cmdid::kOfficeFamilyLast - 1)) {
        // Each turn runs one family's menu, and clicking another family inside it leads straight
        // to that one. With 168 open, a click on 170 ends the menu with endId 170 and the next
        // turn opens 170; a click on 168 itself, or a plain end, gives -1 and stops.
        while (id >= 0) {
            const int family = id;
            CMainCmdButton& button = office->buttons[static_cast<std::size_t>(family - cmdid::kOfficeFamilyFirst)];
            button.forcedHover = 1;
            g_officeMenuButton = &button;
            const SViewPoint at = office->buttonAt[static_cast<std::size_t>(family - cmdid::kOfficeFamilyFirst)];
            const SForceMenuEnd end = RunForceFamilyMenu(family, office, at.x + kOfficeMenuDx, at.y);
            g_officeMenuButton = nullptr;
            int next = -1;
            if (cmdid::InRange(end.endId, cmdid::kOfficeFamilyFirst, cmdid::kOfficeFamilyLast) && end.endId != family)
                next = end.endId;
            button.forcedHover = 0;
            // Once the council family's menu ends without a switch, a council that has become due
            // is held at once.
            if (family == 167 && next < 0) (void)RunDueCouncil(false, false, false);
            if (next == cmdid::kOfficeLeave) {
                // Leave has no menu, so its button is made the activated control and the function
                // calls itself once; that call takes the leave branch and returns false.
                layers.activated = &office->buttons.back();
                return RunMainCommandLoop(office);
            }
            id = next;
        }
        return true;
    }
    if (id == cmdid::kOfficeLeave) {
        CMainCmdButton& leave = office->buttons.back();
        leave.forcedHover = 1;
        (void)CheckEvents(kOfficeLeaveEvent, false);
        // Read after the leave events, so a request raised while they run still counts.
        if (g_OfficeMapPanelRequest != 0) {
            StrategyLoopMode = kLoopPaused;
            // Tells Run not to set the loop running again when it restores the map.
            g_officeLeftPaused = true;
            if (g_StrategyScreen != nullptr) g_StrategyScreen->ShowCityInfoWin(true);
        }
        g_OfficeMapPanelRequest = 0;
        leave.forcedHover = 0;
        return false;
    }
    if (cmdid::InRange(id, cmdid::kMissionSlotFirst, cmdid::kMissionSlotLast)) {
        // The slot is selected first; a council that is due then runs with the office hidden.
        if (g_StrategyScreen != nullptr) g_StrategyScreen->m_NinmujouWin.SelectSlot(id);
        (void)RunDueCouncil(false, false, true);
    }
    return true;
}

// Returns true when the office was left, by its button or by a leave request, and false when a
// frame result or the end of the game stopped it.
bool CSeichouMainWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        if (g_CommandExecuted != 0) {
            LayoutButtons();
            RefreshEnabled();
            g_CommandExecuted = 0;
        }
        layers.UpdateMouse();
        bool go = RunMainCommandLoop(this);
        bool result = !go;
        // A nonzero frame result overrides a leave click from the same turn, so the result becomes
        // false.
        if (RunFrame() != 0) {
            go = false;
            result = false;
        }
        // Tested before the end conditions, so a leave request wins over a frame that also asked
        // to stop.
        if (g_OfficeLeaveRequest != 0) {
            g_OfficeLeaveRequest = 0;
            return true;
        }
        if (StrategyLoopMode == kLoopEnd) return false;
        if (!go) return result;
    }
}

bool CSeichouMainWinBase::Run() {
    CStrategyWinMgr* screen = g_StrategyScreen;
    // Noted before the office touches the city panel, because the later test needs the state from
    // before the opening.
    const bool infoWasOpen = screen != nullptr && screen->m_CityInfoWin.IsVisible();
    if (IsScreenFadedOut()) FadeInScreenAndWait(kOfficeFadeUnits);
    if (screen != nullptr) {
        screen->m_HeaderWin.timeControl.SetEnabledAll(false);
        screen->m_MainCmdWin.Show(false);
    }
    GetWindowLayers().ClearFocus();
    StrategyLoopMode = kLoopPaused;
    g_officeLeftPaused = false;
    // The map's panels go and stay held off while the office runs; the stage is in office mode.
    if (screen != nullptr) {
        screen->ShowPanelControls(false);
        screen->panelHoldHidden = 1;
    }
    GetStage().officeMode = 1;

    Open();
    // Holds back the separators until the entry checks are over and the buttons have their final
    // places.
    layoutDone = 0;
    SetCommandLayersActive(false);
    g_officeWin = this;
    // The answer is kept so that the background is popped at the end only if one was put up here.
    const bool office = ShowSeichouBackground(entry.city);
    // Later layouts now use x 0 instead of the opening position.
    opening = 0;
    if (entry.skipEntryChecks == 0) RunOfficeEntryChecks();
    PlaySituationBgm();
    layoutDone = 1;
    LayoutButtons();
    const CBushou* player = GetPlayerBushou();
    const int playerCity = player != nullptr ? player->GetPresentCityId() : -1;
    // Without city focus the panel shows the city the player is in; the same condition hides it
    // again at the end.
    if (screen != nullptr && !screen->m_CityFocusOn && OfficeCity(playerCity)) {
        screen->m_CityInfoWin.SetCity(playerCity);
        screen->m_CityInfoWin.Refresh();
        screen->m_CityInfoWin.SetVisible(true);
    }
    SetCommandLayersActive(true);
    // Makes the first turn of RunLoop lay out the buttons and refresh their enabled state.
    g_CommandExecuted = 1;
    if (screen != nullptr && screen->m_CityFocusOn && !infoWasOpen) screen->ShowCityInfoWin(true);

    const bool result = RunLoop();

    SetCommandLayersActive(false);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && office) (void)stills->PopBackground();
    Close();
    // When the game is quitting, the officer's location and the camera are left alone.
    if (!OfficeQuitting()) {
        if (CBushou* o = entry.officer >= 0 && entry.officer < CBushou::kCount ? FindBushou(entry.officer) : nullptr;
            o != nullptr && o->GetLocationKind() == kOfficeInOffice) {
            // An officer marked as being in the office goes back to location kind 0, in the
            // office's city.
            o->SetLocationKind(0);
            o->SetPresentCityId(entry.city);
        }
        // With an army or in a unit the player's officer is not in a city: the camera goes back
        // to where he is and the free camera starts afresh.
        if (const CBushou* p = GetPlayerBushou();
            p != nullptr && (p->GetLocationKind() == kOfficeWithArmy || p->GetLocationKind() == kOfficeInUnit)) {
            const int at = p->GetPresentCityId();
            (void)GetMapFocus().FocusPlace(OfficeCity(at) ? FindCity(at) : nullptr, 0);
            GetViewModuleSlot()->resetRequest = 1;
        }
    }
    g_officeWin = nullptr;
    if (screen != nullptr) {
        // The hold is lifted before the panels are asked to show again.
        screen->panelHoldHidden = 0;
        screen->ShowPanelControls(true);
        screen->m_MainCmdWin.Show(true);
        CTimeControl& clock = screen->m_HeaderWin.timeControl;
        clock.SetEnabledAll(true);
        const int speed = clock.speedCode;
        // The speed is applied again only when the stored code is one of the speed ids;
        // kTimeButtonId and above are left out.
        if (speed >= kTimeSpeedIdFirst && speed < kTimeButtonId) clock.SetSpeedMode(speed);
        // The office paused the loop; a clock that shows it running runs it again, unless the
        // leave asked for the map's panels or the game is ending.
        if (StrategyLoopMode == kLoopPaused && !g_officeLeftPaused && !OfficeQuitting() &&
            !screen->m_HeaderWin.IsClockPaused())
            StrategyLoopMode = kLoopRun;
    }
    SetCommandLayersActive(true);
    g_CommandExecuted = 1;
    if (screen != nullptr && !screen->m_CityFocusOn && screen->m_CityInfoWin.CCmnView::IsVisible())
        screen->m_CityInfoWin.SetVisible(false);
    // A visit asked for while the office ran (a letter's or a list's visit button) starts now.
    if (CStrategyWinMgr& map = GetStrategyWinMgr(); map.m_PendingVisit) {
        // The visit runs while the stage is still in office mode, which ends only after it, and
        // its flag is cleared once it returns.
        RunHoumonCommand(false);
        map.m_PendingVisit = false;
    }
    GetStage().officeMode = 0;
    UpdateStage();
    return result;
}

// Opens the office of the city the player belongs to, which need not be the one he is in. Without
// a player officer or a valid city nothing opens and the result is false.
bool RunSeichouMainWindow() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || !OfficeCity(player->GetCityId())) return false;
    const int officer = GetPlayerBushouId();
    const int city = player->GetCityId();
    SSeichouAudienceArgs entry;
    entry.Fill(officer, city);
    char reason[kOfficeReasonBytes];
    // The entry's test only fills its text: the menus show it; the office opens either way.
    (void)CanExecuteSeichouAudience(officer, city, reason, sizeof reason);
    // Comes before the window is built, so the window already finds the officer entered.
    EnterSeichou(officer, city);
    return RunSeichouMainWindow(entry);
}

bool RunSeichouMainWindow(const SSeichouAudienceArgs& prepared) {
    SSeichouAudienceArgs args = prepared;
    // The copy is prepared again, as the window takes it.
    args.Fill(args.officer, args.city);
    RecordCall("SeichouWindow " + std::to_string(args.officer) + " " + std::to_string(args.city) + " " +
               std::to_string(args.letterFlag));
    // The window lives on the stack for this one run, and its entry must be complete before Run,
    // whose checks and button rules all read it.
    CSeichouMainWin office;
    office.entry.officer = args.officer;
    office.entry.city = args.city;
    office.entry.hasLetter = args.letterFlag;
    const CBushou* o = OfficeOfficer(office.entry);
    office.entry.locationKind = o != nullptr ? o->GetLocationKind() : -1;
    return office.Run();
}
