/*
 * Runs a small modal dialog with two columns of text buttons above a block of two-way switch rows,
 * and returns the number of the button chosen or the cancel value. RunCsInfoDlg supplies the
 * labels and enable flags, Open builds the controls from them and from the current display states,
 * and Run polls the window layers between frames until a button or the cancel id is activated.
 * Input turns a right click or Escape into that same cancel id.
 */
#include "ui/system/cs_info_dlg.h"

#include <cstdio>

#include "app/run_frame.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCsInfoLayer = 13;
constexpr int kCsInfoWindowId = 102;
constexpr int kCloseKind = 22;
// Must keep the order of GetCsInfoRowStates, since row r pairs label r with state r.
constexpr int kRowLabels[kCsInfoRows] = {1028, 554, 1494, 1079, 728};
constexpr int kFirstChoiceText = 78;
constexpr int kSecondChoiceText = 1496;

}  // namespace

void GetCsInfoRowStates(bool (&first)[kCsInfoRows]) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    first[0] = screen.IsSwitch273On();
    first[1] = IsMapCloseView();
    first[2] = screen.m_SystemButtonWin.stageSwitch != 0;
    first[3] = screen.IsTownDisplayOn();
    first[4] = screen.IsSwitch276On();
}

CCsInfoDlgBase::CCsInfoDlgBase() { layer = kCsInfoLayer; }

void CCsInfoDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kCsInfoWidth, kCsInfoHeight);
    SetIdAndRect(kCsInfoWindowId, SViewRect{at.x, at.y, kCsInfoWidth, kCsInfoHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < kCsInfoButtons; ++i) {
        CStringButton& button = buttons[i];
        button.SetId(kCsInfoFirstId + i);
        // Five buttons to a column: button 7 goes to x 180 and y 30 + 40 * 2 = 110.
        button.x = i < 5 ? 30 : 180;
        button.y = 30 + 40 * (i < 5 ? i : i - 5);
        button.width = 140;
        button.height = 28;
        // A missing list or a null entry gives a blank button.
        button.SetText(labels != nullptr && labels[i] != nullptr ? labels[i] : "");
        button.SetEnabled(Enabled(i));
        button.parent = this;
        button.layer = layer;
        layers.AddView(&button);
    }
    GetCsInfoRowStates(firstSelected);
    for (int r = 0; r < kCsInfoRows; ++r) {
        char text[64];
        // Text longer than 63 bytes is cut to fit the buffer.
        std::snprintf(text, sizeof text, "%s", GetSystemText(kRowLabels[r]));
        CKoumokuString& label = rowLabels[r];
        // Unlike the buttons, these labels are not added to the layers: Draw paints them itself,
        // so Close has nothing to remove for them.
        label.SetIdAndRect(-1, 30, 242 + 40 * r, 100, 28);
        label.label.glyphSize = 20.0f;
        label.SetText(text);
        label.parent = this;
        label.layer = layer;
        CConfigSwitchControl& row = rows[r];
        row.members.clear();
        row.selected = nullptr;
        row.owner = this;
        row.SetCount(2);
        // The enable indices of the rows follow those of the buttons.
        const bool enabled = Enabled(kCsInfoButtons + r);
        const int y = 238 + 40 * r;
        // Both buttons of a row share one id and differ by their index, 0 or 1. The opposite flags
        // make exactly one of them start selected.
        row.SetButton(kCsInfoRowId + r, 0, 140, y, 90, 32, GetSystemText(kFirstChoiceText), firstSelected[r], enabled);
        row.SetButton(kCsInfoRowId + r, 1, 230, y, 90, 32, GetSystemText(kSecondChoiceText), !firstSelected[r], enabled);
        // The dialog's own layer lies above the shared ones the row would take on its own.
        row.layer = layer;
        for (CCmnControl* member : row.members) member->layer = layer;
        row.AddToFrame();
    }
    closeButtons.parent = this;
    closeButtons.layer = layer;
    closeButtons.Setup(kCsInfoCancelId - 1, kCloseKind, -1, 105, 462);
    for (CDlgButton& button : closeButtons.buttons) button.layer = layer;
    closeButtons.AddToFrame();
}

void CCsInfoDlgBase::Close() {
    closeButtons.RemoveFromFrame();
    CWindowLayerSet& layers = GetWindowLayers();
    for (CStringButton& button : buttons) layers.RemoveView(&button);
    // Taking a row off also forgets it as the frame's hovered, pressed or captured control.
    for (CConfigSwitchControl& row : rows) row.RemoveFromFrame();
    CCmdDlgBase::Close();
}

void CCsInfoDlgBase::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetDlgWinBack(&back, at, {static_cast<float>(kCsInfoWidth), static_cast<float>(kCsInfoHeight)}, true);
    SetPanelFrame(&separator, {at.x + 8.0f, at.y + 230.0f}, 334.0f);
    QueueControlPrims(&back);
    QueueControlPrims(&separator);
    for (CKoumokuString& label : rowLabels) {
        label.SetVisible(true);
        label.Draw();
    }
}

void CCsInfoDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        // The dialog takes on the cancel id and presses itself, so Run sees the same activation as
        // from a control with that id.
        SetId(kCsInfoCancelId);
        SetClickSound(2);
        GetWindowLayers().PressControl(this);
    }
}

bool CCsInfoDlgBase::Run() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.activated != nullptr ? layers.GetActivatedControlId() : -1;
        if (id >= kCsInfoFirstId && id < kCsInfoFirstId + kCsInfoButtons) {
            layers.ClearFocus();
            // The button with id kCsInfoFirstId + 2 gives result 2.
            result = id - kCsInfoFirstId;
            break;
        }
        if (id == kCsInfoCancelId) {
            result = kCsInfoCancel;
            break;
        }
        // A frame runs only when this pass found no choice; a non-zero return from it ends the
        // dialog as a cancel.
        if (RunFrame() != 0) {
            result = kCsInfoCancel;
            break;
        }
    }
    // Entry 0 gives false just as a cancel does. Only the result field tells the two apart, which
    // is why RunCsInfoDlg returns that field and drops the modal call's answer.
    return result != 0 && result != kCsInfoCancel;
}

int RunCsInfoDlg(const char* const* labels, int initialEntry, const std::uint8_t* enableFlags) {
    CCsInfoDlg window;
    // Set before Open, which reads the labels and flags while it builds the controls. The window
    // is a local whose members are registered with the layers by pointer, so Close has to run
    // before this function returns.
    window.labels = labels;
    window.initialEntry = initialEntry;
    window.enableFlags = enableFlags;
    window.Open();
    CFilterWinMgr* manager = GetFilterWinMgr();
    ShowMenuGuide(manager, kCsInfoGuide);
    (void)window.RunModalKeepFilter();
    DropMenuGuideIfHidden(manager);
    window.Close();
    return window.result;
}
