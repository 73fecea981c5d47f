/*
 * Runs the event history as a modal dialog over the map or over a battle. Both entry points switch
 * the main screen's layers off, hand over to RunHistoryDialog and switch the layers on again. The
 * dialog's Open collects pointers to the stored entries and registers its controls, RunLoop turns
 * frames until a close is asked for, and Close takes the controls out again. An installed answer
 * can replace the dialog, and the two entry points test for it at different moments.
 */
#include "screens/mapinfo/jishou_history.h"

#include <algorithm>
#include <cstdio>

#include "app/run_frame.h"
#include "battle/war_field.h"
#include "data/game.h"
#include "data/jishou.h"
#include "rules/history.h"
#include "screens/mapinfo/jishou_log.h"
#include "screens/strategy_screen.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHistoryLayer = 13;
constexpr int kHistoryGuide = 86;
constexpr int kHistoryWindowId = 87;
constexpr int kHistoryScrollId = 88;
constexpr int kHistoryButtonSetId = 89;
constexpr int kHistoryCloseKind = 17;
constexpr int kHistoryWidth = 850;
constexpr int kHistoryHeight = 530;
// GetDialogAnchor is given this height, not the window's own 530, so changing it moves the dialog
// without resizing it.
constexpr int kHistoryAnchorHeight = 584;
constexpr int kHistoryKeyGuideText = 1;
constexpr int kHistoryRowPitch = 30;
constexpr int kHistoryYearText = 528;
constexpr int kHistoryMonthText = 527;

void HistoryLabel(CTextLabel& label, const char* text, int x, int y, int fit) {
    label.SetText(text);
    label.glyphSize = 20.0f;
    label.colourSlot = 7;
    label.effectColourSlot = 18;
    label.anchor = 0;
    label.Draw(0, -1, x, y, fit, 20);
}

// The main-screen layers the history switches off, in order, and on again in reverse.
constexpr std::array<int, 6> kHistoryMapLayers{1, 2, 3, 8, 7, 9};

// Hands over one layer per call so that the order holds: off runs 1, 2, 3, 8, 7, 9 and on runs 9,
// 7, 8, 3, 2, 1. The dialog's own layer 13 must stay out of the list, or the dialog would be
// switched off with the map.
void SwitchHistoryMapLayers(bool on) {
    for (std::size_t i = 0; i < kHistoryMapLayers.size(); ++i) {
        const int layer = on ? kHistoryMapLayers[kHistoryMapLayers.size() - 1 - i] : kHistoryMapLayers[i];
        const SLayerSwitch entry{layer, on, false};
        GetWindowLayers().SetLayersActive(&entry, 1, false, false);
    }
}

}  // namespace

// Counts in days from the start of the start year. Day 45 from month 11 (counted from 0) of year
// 200 gives 45 + 330 = 375: 375 / 360 adds one year, and 375 / 30 = 12, which wraps to 0 and shows
// as month 1, so the result is year 201, month 1.
SJishouDate GetJishouDate(int day, int startYear, int startMonth) {
    const int month = std::clamp(startMonth, 0, 11);
    const int year = std::clamp(startYear, -400, 350);
    const int m = day + 30 * month;
    return SJishouDate{year + m / 360, (m / 30) % 12 + 1};
}

CJishouRirekiWinBase::CJishouRirekiWinBase() { layer = kHistoryLayer; }

void CJishouRirekiWinBase::Open() {
    ShowMenuGuide(GetFilterWinMgr(), kHistoryGuide);
    const SAnchor origin = GetDialogAnchor(kHistoryWidth, kHistoryAnchorHeight);
    SetIdAndRect(kHistoryWindowId, SViewRect{origin.x, origin.y, kHistoryWidth, kHistoryHeight});
    CCmnWindow::Open();
    entries.clear();
    const int count = GetGameData().state.jishouCount;
    // GetJishouIndex counts back from the newest entry at 0, so running n downward puts the oldest
    // first. A negative index means no entry and is skipped. The list holds pointers into the
    // game's own array and owns nothing.
    for (int n = std::clamp(count, 0, static_cast<int>(CGame::kJishouCapacity)); n >= 0; --n) {
        const int index = GetJishouIndex(n);
        if (index >= 0) entries.push_back(&GetGameData().jishous[static_cast<std::size_t>(index)]);
    }
    const auto total = static_cast<std::uint32_t>(entries.size());
    // Opens at the newest rows: 40 entries give position 25, showing 25 to 39. With fifteen or
    // fewer the position is 0, which also keeps the unsigned subtraction from wrapping.
    const std::uint32_t position = total > kJishouHistoryRows ? total - kJishouHistoryRows : 0;
    scrollBar.Setup(kHistoryScrollId, this, 756, 46, 16, 440, total, kJishouHistoryRows, position);
    scrollBar.layer = layer;
    scrollBar.AddToFrame();
    const SAnchor buttons = GetSelectWinAnchor(false);
    buttonSet.layer = layer;
    buttonSet.Setup(kHistoryButtonSetId, -1, kHistoryCloseKind, buttons.x, buttons.y);
    buttonSet.AddToFrame();
    keyGuide.parent = this;
    keyGuide.layer = layer;
    keyGuide.SetText(GetMapScreenText(kHistoryKeyGuideText));
    GetWindowLayers().AddView(&keyGuide);
    SetVisible(false);
    closeRequested = false;
}

// Undoes what Open registered. The key guide, scroll bar and button set are members of a dialog
// that RunHistoryDialog keeps on the stack, so they must leave the frame before it is destroyed.
void CJishouRirekiWinBase::Close() {
    GetWindowLayers().RemoveView(&keyGuide);
    scrollBar.RemoveFromFrame();
    CCmnWindow::Close();
    buttonSet.RemoveFromFrame();
}

// Only records the wish; RunLoop sees the flag at its next pass and ends the dialog there.
void CJishouRirekiWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) closeRequested = true;
}

bool CJishouRirekiWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        // The mouse is updated before the activated control is read, and both close tests come
        // before the next frame, so a close request runs no further frame.
        layers.UpdateMouse();
        if (layers.GetActivatedControlId() == kJishouHistoryCloseId || closeRequested) return true;
        if (RunFrame() != 0) return false;
    }
}

void CJishouRirekiWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back_, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(kHistoryWidth), static_cast<float>(kHistoryHeight)}, true);
    QueueControlPrims(&back_);
    const CGame& game = GetGameData();
    const auto first = static_cast<std::size_t>(scrollBar.position);
    for (std::size_t r = 0; r < kJishouHistoryRows; ++r) {
        const std::size_t p = first + r;
        // With fewer entries than rows the rest stay empty; the test also guards the list when the
        // scroll position leaves less than a full page.
        if (p >= entries.size()) continue;
        const CJishou& entry = *entries[p];
        const int bx = at.x + 76;
        const int by = at.y + 44 + kHistoryRowPitch * static_cast<int>(r);
        const SJishouDate date = GetJishouDate(entry.day, game.state.startYear, game.state.startMonth);
        char text[64];
        std::snprintf(text, sizeof text, "%3d%s%2d%s", date.year, GetSystemText(kHistoryYearText), date.month,
                      GetSystemText(kHistoryMonthText));
        HistoryLabel(dates_[r], text, bx, by, 90);
        const int colour = entry.colorId;
        DrawForceFlag(&flags_[r], {static_cast<float>(bx + 130), static_cast<float>(by)}, colour,
                      GetJishouShownTitle(entry), 255);
        QueueControlPrims(&flags_[r]);
        HistoryLabel(texts_[r], GetJishouShownText(entry), bx + 160, by, 500);
    }
}

namespace {
// Returns a reference to the one stored answer, so the installer writes and the getter reads the
// same variable.
JishouHistoryDouble& JishouHistoryAnswer() {
    static JishouHistoryDouble answer = nullptr;
    return answer;
}
}  // namespace

void InstallJishouHistoryDouble(JishouHistoryDouble answer) { JishouHistoryAnswer() = answer; }

JishouHistoryDouble GetJishouHistoryDouble() { return JishouHistoryAnswer(); }

// Empty on purpose of its role: the callers go on as soon as the answer returns, which is the same
// as a dialog already closed.
void CloseJishouHistoryAtOnce() {}

namespace {

// One modal run of the history dialog, or the installed answer in its place.
void RunHistoryDialog() {
    if (const JishouHistoryDouble answer = JishouHistoryAnswer()) {
        answer();
        return;
    }
    CJishouRirekiWin history;
    history.Open();
    ShowMenuGuide(GetFilterWinMgr(), kHistoryGuide);
    (void)history.RunModal();
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        manager->Caption().captionImage = -1;
        manager->SystemButtons().ShowButtons(false);
    }
    history.Close();
}

}  // namespace

void OpenJishouRirekiFromMap() {
    // Tested before anything is touched, so with an installed answer the map's layers and
    // information windows stay as they are.
    if (const JishouHistoryDouble answer = JishouHistoryAnswer()) {
        answer();
        return;
    }
    SwitchHistoryMapLayers(false);
    CStrategyWinMgr* screen = g_StrategyScreen;
    if (screen != nullptr && screen->m_InfoPending) screen->CloseInfoWindows();
    RunHistoryDialog();
    SwitchHistoryMapLayers(true);
    if (screen != nullptr) screen->m_InfoPending = false;
}

void OpenJishouRirekiFromBattle() {
    CWarField* root = GetWarField();
    // Without a battle field these steps are skipped, but the layers are still switched and the
    // dialog still runs.
    if (root != nullptr) {
        CWarField::EmptyList(root->selection);
        ResetWarFieldWindows(root);
        root->menuOpen = true;
    }
    // The layers count their hides: a hide already held over the battle stays held.
    SwitchHistoryMapLayers(false);
    RunHistoryDialog();
    SwitchHistoryMapLayers(true);
    // The field is asked for again because whole frames have run since, and the earlier pointer
    // may no longer hold.
    if ((root = GetWarField()) != nullptr) root->menuOpen = false;
}
