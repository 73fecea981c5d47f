/*
 * Runs a visit as a modal loop around one record. RunHoumonWindow copies the record in, Run opens
 * the window, loops and closes it, and the record is copied back with whatever the actions
 * changed. In each pass RunLoop refreshes the mouse, the greeting and the hint, runs the activated
 * action and then a frame. RefreshButtons stores the refusal reasons that UpdateHoveredHint later
 * turns into text, so it has to run again after an action.
 */
#include "screens/commands/visit_window.h"

#include <cstddef>
#include <string>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "command/visit_actions.h"
#include "data/bushou.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/frame_hint.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kVisitLeftX = 18;
constexpr int kVisitHeaderDrop = 110;
constexpr int kVisitCardRightGap = 16;
constexpr int kVisitCardDrop = 52;
constexpr int kVisitKeyGuideText = 37;
constexpr int kVisitOfficerLimit = 1300;
constexpr int kVisitTurnAction = 291;
constexpr int kVisitLeave = 298;

// The face image kind of each action, in button order.
constexpr std::array<int, kVisitActions> kVisitImageKinds = {53, 38, 47, 39, 52, 37, 40, 41, 62};

// Valid just for ids that IsVisitAction accepts: 290 gives 0 and 298 gives 8, while a smaller id
// would wrap to a huge index.
std::size_t VisitIndex(int id) { return static_cast<std::size_t>(id - kVisitFirstAction); }
bool IsVisitAction(int id) { return id >= kVisitFirstAction && id < kVisitFirstAction + kVisitActions; }

// The argument words a check left for its reason.
void KeepVisitReasonWords(CHoumonMainWinBase::SReason* reason) {
    // The message manager's arguments are shared, so they are copied right after a check, before
    // the next action's ClearArgs wipes them.
    const CMessageManager& m = GetMessageManager();
    for (int n = 0; n < 5; ++n) {
        reason->numbers[static_cast<std::size_t>(n)] = m.NumberArg(n);
        reason->officers[static_cast<std::size_t>(n)] = m.ReferenceArg(MessageArgKind::Bushou, n);
    }
}

bool VisitTimerRunning(int officer) {
    const auto id = static_cast<std::uint32_t>(officer);
    return IsPlayerTimerActiveAById(id) || IsPlayerTimerActiveCById(id) || IsPlayerTimerActiveDById(id) ||
           IsPlayerTimerActiveBById(id);
}

bool VisitLeaving() { return frame_services::IsQuitRequested() || StrategyLoopMode > 2; }

}  // namespace

CHoumonMainWinBase::CHoumonMainWinBase() {
    layer = kVisitWindowLayer;
    record.visitor = -1;
    record.target = -1;
    record.greeting[0] = '\0';
}

CMainCmdButton* CHoumonMainWinBase::Button(int id) {
    return IsVisitAction(id) ? &buttons[VisitIndex(id)] : nullptr;
}

const CHoumonMainWinBase::SReason& CHoumonMainWinBase::Reason(int id) const {
    // Static, so the returned reference stays valid; its message of -1 means there is no reason to
    // show.
    static const SReason kNone{};
    return IsVisitAction(id) ? reasons[VisitIndex(id)] : kNone;
}

void CHoumonMainWinBase::Open() {
    visited = record.target;
    const SAnchor header = GetHeaderWinAnchor();
    SetIdAndRect(-1, SViewRect{kVisitLeftX, header.y + kVisitHeaderDrop, 0, 0});
    CCmnWindow::Open();
    SetActive(false);
    // Must come before RefreshButtons, whose rules read the record that is handed over here to be
    // changed.
    BeginHoumonVisit(&record);
    for (int i = 0; i < kVisitActions; ++i) {
        CMainCmdButton& button = buttons[static_cast<std::size_t>(i)];
        button.Setup(kVisitFirstAction + i, kVisitImageKinds[static_cast<std::size_t>(i)], 0, 0, 1.0f);
        button.badge = -1;
        AddChild(&button, kWindowLayerCount);
        button.SetVisible(false);
    }
    RefreshButtons(true);

    card.officer.Update(visited);
    const SAnchor info = GetMainInfoWinAnchor();
    card.x = info.x;
    card.y = info.y;
    card.Open();
    // The card was opened at screen coordinates. As a child it needs them relative to the window:
    // with the window at x 18, a card at 800 gets 782.
    card.x -= x;
    card.y -= y;
    card.parent = this;

    keyGuide.SetText(GetMapScreenText(kVisitKeyGuideText));
    AddChild(&keyGuide, kWindowLayerCount);
    keyGuide.SetVisible(false);

    focused = -1;
    // Takes the first shown action; with none shown focused stays -1 and GetFocusedControl returns
    // null.
    for (int i = 0; i < kVisitActions && focused < 0; ++i)
        if (buttons[static_cast<std::size_t>(i)].visible != 0) focused = i;
    RecordCall("VisitWindow open " + std::to_string(record.visitor) + " " + std::to_string(record.target));
}

void CHoumonMainWinBase::Close() {
    // The children are members of this window, so they leave the screen before the window closes
    // and its storage goes.
    RemoveChild(&keyGuide);
    card.Close();
    for (CMainCmdButton& button : buttons) RemoveChild(&button);
    CCmnWindow::Close();
    RecordCall("VisitWindow close");
}

void CHoumonMainWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight)) return;
    PlaySystemSe2();
    // Presses the leave-taking instead of running it here, so RunLoop handles it on the same path
    // as a click.
    GetWindowLayers().PressControl(Button(kVisitLeave));
}

void CHoumonMainWinBase::Relayout() {
    // Puts the card's right edge 16 from the screen's: on a screen 1024 wide it ends at 1008. The
    // window's own x is taken off because the card is its child.
    card.x = GetScreenWidth() - kVisitCardRightGap - kVisitCardWidth - x;
    card.y = GetSystemButtonWinAnchor(kVisitCardWidth).y + kVisitCardDrop - y;
}

// Hidden actions are checked too but take no place in the column. If 290, 292 and 298 are shown,
// they stand at y 0, 38 and 76.
void CHoumonMainWinBase::RefreshButtons(bool opening) {
    int shown = 0;
    for (int i = 0; i < kVisitActions; ++i) {
        const int id = kVisitFirstAction + i;
        CMainCmdButton& button = buttons[static_cast<std::size_t>(i)];
        SReason& reason = reasons[static_cast<std::size_t>(i)];
        reason = SReason{};
        // Without this a check that sets no arguments would keep the words of the action before
        // it.
        GetMessageManager().ClearArgs();
        const bool on = IsHoumonButtonShown(id, record, !opening);
        const bool enabled = IsHoumonButtonEnabled(id, record, &reason.message);
        KeepVisitReasonWords(&reason);
        // Badge 0 marks the turn's action while one of the four timers runs for the visited
        // officer; -1 removes it.
        button.badge = id == kVisitTurnAction && VisitTimerRunning(visited) ? 0 : -1;
        button.SetEnabled(enabled);
        button.SetVisible(on);
        if (!on) continue;
        button.SetPosition(0, kVisitButtonStep * shown);
        ++shown;
    }
}

void CHoumonMainWinBase::UpdateHoveredHint() {
    const int id = GetWindowLayers().GetHoveredControlId();
    if (!IsVisitAction(id) || id == kVisitTurnAction) return;
    const SReason& reason = Reason(id);
    if (reason.message < 0) return;
    CMessageManager& m = GetMessageManager();
    // The stored words go back into the manager before GetMessage builds the text from them.
    m.ClearArgs();
    for (int n = 0; n < 5; ++n) {
        m.SetNumberArg(reason.numbers[static_cast<std::size_t>(n)], n);
        m.SetBushouArg(reason.officers[static_cast<std::size_t>(n)], n);
    }
    (void)CopyBig5Text(hint, sizeof hint, GetMessage(static_cast<std::uint32_t>(reason.message)), sizeof hint - 1);
    SetFrameHintText(hint);
}

void CHoumonMainWinBase::ShowGreeting() {
    CMessageWin& message = GetMessageWin();
    // Called in each pass, so the greeting returns as soon as another message has closed, without
    // cutting that message short.
    if (message.IsActive()) return;
    if (visited >= 0 && visited < kVisitOfficerLimit) message.SetSpeakerFace(visited, 1, 1);
    message.speaker = visited;
    message.SetTextOnly(record.greeting.data());
}

void CHoumonMainWinBase::ShowLayers(bool on) {
    const SLayerSwitch layers[2] = {{7, on, false}, {8, on, false}};
    GetWindowLayers().SetLayersActive(layers, 2, false, false);
    SetVisible(on);
}

void CHoumonMainWinBase::Restore() {
    CMessageWin& message = GetMessageWin();
    // Does not wait for the message window to be free, unlike ShowGreeting: the greeting replaces
    // what the action left there.
    message.SetSpeakerFace(visited, 1, 1);
    message.SetTextOnly(record.greeting.data());
    ShowLayers(true);
}

bool CHoumonMainWinBase::HandleClickedButton(int id) {
    if (!IsVisitAction(id)) return true;
    RecordCall("VisitButton " + std::to_string(id));
    // The window and layers 7 and 8 are off while the action runs. If it ends the visit they stay
    // off here, and RunLoop turns them on when it leaves.
    ShowLayers(false);
    const bool ends = RunHoumonButton(id, &record);
    if (!ends) Restore();
    RefreshButtons();
    return !ends;
}

CCmnControl* CHoumonMainWinBase::GetFocusedControl() {
    return focused >= 0 && focused < kVisitActions ? &buttons[static_cast<std::size_t>(focused)] : nullptr;
}

bool CHoumonMainWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        PlaySituationBgm();
        layers.UpdateMouse();
        ShowGreeting();
        UpdateHoveredHint();
        const bool goesOn = HandleClickedButton(layers.GetActivatedControlId());
        const int frame = RunFrame();
        // Tested after the frame, so one more frame runs even when an action has just ended the
        // visit.
        if (VisitLeaving() || frame != 0 || !goesOn) break;
    }
    ShowLayers(true);
    return false;
}

bool CHoumonMainWinBase::Run() {
    Open();
    (void)RunLoop();
    Close();
    return false;
}

void RunHoumonWindow(SHoumonTarget* record) {
    // A null record or a target outside 0-1299 opens no window and leaves the record as it was.
    if (record == nullptr || record->target < 0 || record->target >= kVisitOfficerLimit) return;
    CHoumonMainWin window;
    window.record = *record;
    (void)window.Run();
    *record = window.record;
}
