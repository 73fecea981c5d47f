/*
 * Builds, draws and runs a modal vertical menu and turns a press into an entry number.
 * RunSystemMenuWindow drives a local window: SetEntries fixes the layout numbers, Open sizes the
 * window and places the buttons from them, the modal run pumps frames until a control is
 * activated, and Close takes the views off the layers. While frames run, Update may point the
 * frame's key guide at a buffer inside the window, so Close must come before the window is
 * destroyed.
 */
#include "ui/system/system_menu.h"

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/instances/shared_helpers.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCancelId = 2910;
constexpr int kSaveDisabledHint = 13628;
// "No saved game." among the program's own texts.
constexpr int kLoadDisabledHint = 3;
// The labels of entries 0-8 (system texts; 1144 is not used).
constexpr int kEntryTexts[kSystemMenuEntries] = {1138, 1139, 1140, 1141, 1142, 1143, 1145, 1146, 1147};

}  // namespace

// Must run before Open, since WindowHeight and the button rows read these values. The flags are
// kept by pointer and read again by Update, so the caller's array must outlive the window's run.
void CSystemMenuWinBase::SetEntries(const std::uint8_t* flags, bool heroEntry) {
    enableFlags = flags;
    heroEntryShown = heroEntry;
    shownEntries = heroEntry ? 9 : 8;
    // Entries give 0-8, so 9 cannot collide with a choice.
    cancelResult = kSystemMenuCancel;
    resultBase = 0;
    gapFrom = 6;
    topMargin = 28;
    rowPitch = 40;
    extraGap = 12;
    active = true;
}

void CSystemMenuWinBase::Open() {
    // With 8 entries this is 7 * 40 + 28 + 12 + 114 = 434, with 9 it is 474.
    const int h = WindowHeight();
    const SAnchor anchor = GetDialogAnchor(kSystemMenuWidth, h);
    SetIdAndRect(kSystemMenuWindowId, SViewRect{anchor.x, anchor.y, kSystemMenuWidth, h});
    CCmnWindow::Open();
    CWindowLayerSet& layers = GetWindowLayers();
    usedButtons = 0;
    for (int index = 0; index < kSystemMenuEntries; ++index) {
        // Skipping entry 7 leaves no hole: entry 8 moves up to row 7 but keeps id 2909, so Run
        // still reports 8.
        if (index == kMenuLeaveHeroStory && !heroEntryShown) continue;
        const int row = usedButtons;
        CStringButton& button = entries[usedButtons++];
        button.SetId(kSystemMenuFirstId + index);
        button.x = 50;
        // Rows are 40 apart, with 12 more from row 6 on: row 5 is at 230, row 6 at 282.
        button.y = 30 + rowPitch * row + (row >= gapFrom ? extraGap : 0);
        button.width = 250;
        button.height = 28;
        button.SetText(GetSystemText(kEntryTexts[index]));
        button.SetEnabled(EntryEnabled(index));
        button.parent = this;
        if (layer >= 0 && layer < kWindowLayerCount) button.layer = layer;
        layers.AddView(&button);
    }
    closeButtons.Setup(kCancelId, 22, -1, 105, h - 52);
    closeButtons.parent = this;
    closeButtons.layer = layer;
    for (CDlgButton& button : closeButtons.buttons) button.layer = layer;
    closeButtons.AddToFrame();
}

void CSystemMenuWinBase::Close() {
    // The key-guide line must not keep pointing into the menu once it is gone.
    if (CFrame* frame = GetCurrentFrame(); frame != nullptr && frame->keyGuide == hint) {
        frame->keyGuide = nullptr;
        frame->keyGuideSet = false;
    }
    CWindowLayerSet& layers = GetWindowLayers();
    for (CStringButton& button : entries) layers.RemoveView(&button);
    closeButtons.RemoveFromFrame();
    CCmnWindow::Close();
}

void CSystemMenuWinBase::Update() {
    CCmnWindow::Update();
    // Emptied on each update, so a hint lasts only while the cursor is over a disabled file entry.
    hint[0] = '\0';
    const CWindowLayerSet& layers = GetWindowLayers();
    const int hovered = layers.hovered != nullptr ? layers.hovered->GetId() : -1;
    if (hovered == kSystemMenuFirstId + kMenuSave && !EntryEnabled(kMenuSave)) {
        // Cut at a whole character, never through a double-byte one.
        (void)CopyBig5Text(hint, sizeof hint, GetMessage(kSaveDisabledHint), sizeof hint - 1);
    } else if (hovered == kSystemMenuFirstId + kMenuLoad && !EntryEnabled(kMenuLoad)) {
        (void)CopyBig5Text(hint, sizeof hint, GetSystemMessage(kLoadDisabledHint), sizeof hint - 1);
    }
    if (hint[0] == '\0') return;
    if (CFrame* frame = GetCurrentFrame()) {
        frame->keyGuide = hint;
        frame->keyGuideSet = true;
    }
}

void CSystemMenuWinBase::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    const float backHeight = static_cast<float>((shownEntries - 1) * rowPitch + topMargin + extraGap + 60);
    SetCommonWinBack(&back, at, {static_cast<float>(kSystemMenuWidth), backHeight}, true);
    // 270 is the middle of the gap: row 5 ends at 230 + 28 = 258 and row 6 begins at 282.
    SetPanelFrame(&separator, {at.x + 8.0f, at.y + 270.0f}, 334.0f);
    QueueControlPrims(&back);
    QueueControlPrims(&separator);
}

void CSystemMenuWinBase::Input() {
    if (!active) return;
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        // The window takes the cancel id for itself before the press, so Run reads 2910 as if the
        // button had been used.
        SetId(kCancelId);
        SetClickSound(2);
        GetWindowLayers().PressControl(this);
    }
}

bool CSystemMenuWinBase::Run() {
    CWindowLayerSet& layers = GetWindowLayers();
    int chosen = cancelResult;
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.activated != nullptr ? layers.GetActivatedControlId() : -1;
        if (id >= kSystemMenuFirstId && id <= kSystemMenuCloseId) {
            layers.ClearFocus();
            // Ids 2901-2909 give entries 0-8; 2910 and 2911 lie past them and give cancelResult.
            chosen = id - kSystemMenuFirstId < kSystemMenuEntries ? id - kSystemMenuFirstId : cancelResult;
            break;
        }
        // A nonzero RunFrame ends the loop as a cancel, so the caller gets no entry to act on.
        if (RunFrame() != 0) {
            chosen = cancelResult;
            break;
        }
    }
    result = resultBase + chosen;
    return result != cancelResult;
}

int RunSystemMenuWindow(const std::uint8_t* enableFlags, int /*previousChoice*/, bool heroEntry) {
    CSystemMenuWin window;
    window.SetEntries(enableFlags, heroEntry);
    window.Open();
    CFilterWinMgr* manager = GetFilterWinMgr();
    ShowMenuGuide(manager, kSystemMenuGuide);
    (void)window.RunModalKeepFilter();
    DropMenuGuideIfHidden(manager);
    const int result = window.result;
    window.Close();
    return result;
}
