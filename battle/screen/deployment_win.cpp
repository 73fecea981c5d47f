/*
 * Turns a click on one button into a yes/no question and keeps the reply in answer. Open places
 * and registers the button set and overrides the plate style in the shared view settings; Close
 * undoes both, so the two calls belong in pairs. Between them Input waits for the click, and
 * Relayout places the buttons again at the current anchor.
 */
#include "battle/screen/deployment_win.h"

#include "battle/screen/war_view_settings.h"
#include "text/message_manager.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {
constexpr int kDeploymentLayer = 7;
constexpr int kDeploymentImageKind = 29;
constexpr int kDeploymentNoKind = -1;
constexpr int kDeploymentSetWidth = 140;
constexpr int kDeploymentSetHeight = 52;
}  // namespace

CBattleButaiSetWin::CBattleButaiSetWin() {
    layer = kDeploymentLayer;
    visible = 0;
}

void CBattleButaiSetWin::PlaceButtons() {
    const SAnchor at = GetSelectWinAnchor(false);
    buttons.parent = this;
    buttons.layer = kDeploymentLayer;
    buttons.Setup(kDeploymentButtonSet, kDeploymentImageKind, kDeploymentNoKind, at.x, at.y);
    buttons.width = kDeploymentSetWidth;
    buttons.height = kDeploymentSetHeight;
}

void CBattleButaiSetWin::Open() {
    CCmnWindow::Open();
    SetActive(false);
    PlaceButtons();
    RegisterDialogButtons(buttons);
    buttons.SetVisible(true);
    buttons.buttons[0].SetVisible(true);
    answer = 0;
    // Full plates while the player places his units.
    if (CWarViewSettings* settings = GetWarViewSettings()) {
        // The style is saved before it is overwritten. A second Open with no Close between would
        // save the 1 set here instead of the player's own value.
        savedSetting = settings->plateStyle;
        settings->plateStyle = 1;
    }
}

void CBattleButaiSetWin::Close() {
    // Only an opened window has a setting of the player's to give back.
    const bool wasOpen = IsVisible();
    answer = 0;
    UnregisterDialogButtons(buttons);
    CCmnWindow::Close();
    if (CWarViewSettings* settings = GetWarViewSettings(); wasOpen && settings != nullptr)
        settings->plateStyle = savedSetting;
}

void CBattleButaiSetWin::Update() {
    if (IsVisible()) buttons.SetVisible(true);
}

void CBattleButaiSetWin::Relayout() { PlaceButtons(); }

// Acts only on a left click whose pressed control carries the end button's id, while the window is
// visible and enabled. A "no" writes 0, so the question can be asked again.
void CBattleButaiSetWin::Input() {
    if (!IsVisible() || enabled == 0) return;
    const CMouseState* mouse = FindMouseState();
    const CCmnControl* pressed = GetWindowLayers().pressed;
    if (mouse == nullptr || !mouse->IsClick(kMouseLeft) || pressed == nullptr || pressed->GetId() != kDeploymentEndButton) return;
    answer = RunYesNoBox(GetMessage(kDeploymentQuestion), true) ? 1 : 0;
}
