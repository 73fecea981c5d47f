/*
 * Shows a dialog and holds its caller in a loop until a click decides it. Input only records the
 * window as the layer set's activated control; RunLoop finds that mark on its next pass and
 * returns true. The runner must open the window before the loop and close it after, whatever the
 * result.
 */
#include "battle/screen/battle_other_info.h"

#include "app/run_frame.h"
#include "sound/sound_entry.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

void CBattleOtherInfoWinBase::Open() {
    const SAnchor anchor = GetDialogAnchor(kBattleOtherInfoWidth, kBattleOtherInfoHeight);
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, kBattleOtherInfoWidth, kBattleOtherInfoHeight});
    CCmnWindow::Open();
    SetVisible(true);
}

void CBattleOtherInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kBattleOtherInfoWidth), static_cast<float>(kBattleOtherInfoHeight)}, true);
    QueueControlPrims(&back);
}

void CBattleOtherInfoWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    const bool onWindow = HitTest(static_cast<int>(mouse->x), static_cast<int>(mouse->y));
    if (!mouse->IsClick(kMouseRight) && !(onWindow && mouse->IsClick(kMouseLeft))) return;
    PlaySystemSe2();
    GetWindowLayers().activated = this;
}

bool CBattleOtherInfoWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        // Clearing the focus after the decision keeps the mark from outliving this dialog.
        if (layers.activated == this) {
            layers.ClearFocus();
            return true;
        }
        // A nonzero result means the frame loop is ending, so the dialog gives up undecided.
        if (RunFrame() != 0) return false;
    }
}

bool RunBattleOtherInfoWin() {
    CBattleOtherInfoWin window;
    window.Open();
    const bool result = window.RunModal();
    window.Close();
    return result;
}
