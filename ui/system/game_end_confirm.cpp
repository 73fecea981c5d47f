/*
 * Asks in a modal box whether to quit and carries out the answer. QuitConfirm opens the box, runs
 * the loop and closes it, and only a yes goes on to blacken the screen, stop the sound and request
 * the quit. Right clicks and keys are turned into presses of the two buttons, so the loop needs to
 * look only at activated ids. The open flag is shared by the box's Open and Close and by
 * IsQuitConfirmOpen.
 */
#include "ui/system/game_end_confirm.h"

#include "app/app_main.h"
#include "app/run_frame.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// "即將結束遊戲。" a line feed and "確定要執行嗎？", in the game's code page.
constexpr char kQuestion[] =
    "\xA7\x59\xB1\x4E\xB5\xB2\xA7\xF4\xB9\x43\xC0\xB8\xA1\x43\n"
    "\xBD\x54\xA9\x77\xAD\x6E\xB0\xF5\xA6\xE6\xB6\xDC\xA1\x48";

bool g_open = false;

}  // namespace

CGameEndConfirm::CGameEndConfirm() {
    layer = kGameEndLayer;
    SetupPopupBoxLabel(label, kQuestion);
}

void CGameEndConfirm::Open() {
    g_open = true;
    // The backdrop's layer 17 lies just below the box's own 18.
    filter.Show(2, 17);
    const SViewPoint at = GetPopupBoxPosition(kPopupBoxWidth, kPopupBoxHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kPopupBoxWidth, kPopupBoxHeight});
    CCmnWindow::Open();
    yesButton.Setup(kGameEndYesId, 184, 86, 128, 1.0f);
    AttachBoxButton(*this, yesButton);
    noButton.Setup(kGameEndNoId, 185, 218, 128, 1.0f);
    AttachBoxButton(*this, noButton);
}

void CGameEndConfirm::Close() {
    g_open = false;
    DetachBoxButton(yesButton);
    DetachBoxButton(noButton);
    CCmnWindow::Close();
    filter.Hide();
}

void CGameEndConfirm::Draw() {
    if (!IsVisible()) return;
    DrawPopupBoxLook(*this, look, label);
}

// The first match wins: a right click together with Y presses the no button. Without a mouse state
// the keys still work.
void CGameEndConfirm::Input() {
    CWindowLayerSet& layers = GetWindowLayers();
    const CMouseState* mouse = FindMouseState();
    CImageButton* decided = nullptr;
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        decided = &noButton;
    } else if (IsPadKeyPressed(kKeyUsageY)) {
        PlaySystemSe0();
        decided = &yesButton;
    } else if (IsPadKeyPressed(kKeyUsageN) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        decided = &noButton;
    }
    if (decided != nullptr) layers.PressControl(decided);
}

EBoxAnswer RunGameEndConfirmLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        const bool decided = id == kGameEndYesId || id == kGameEndNoId;
        // The choice is already held in id, so the press can be cleared before the one further
        // frame that runs ahead of the return.
        if (decided) layers.ClearFocus();
        // A frame that ends after the decision leaves none: the game is not quit on it.
        if (RunFrame() != 0) return EBoxAnswer::kNoAnswer;
        if (decided) return id == kGameEndYesId ? EBoxAnswer::kYes : EBoxAnswer::kNo;
    }
}

bool QuitConfirm() {
    SetCloseAllowed(false);
    EBoxAnswer answer = EBoxAnswer::kNoAnswer;
    {
        CGameEndConfirm box;
        box.Open();
        answer = RunGameEndConfirmLoop();
        box.Close();
    }
    // No answer is treated like no: closing is allowed again and false returned. After a yes it
    // stays disallowed.
    if (answer != EBoxAnswer::kYes) {
        SetCloseAllowed(true);
        return false;
    }
    GetCurrentFade().SetBlack();
    (void)RunFrameLight(3);
    StopBgm(0);
    StopAllSe(0);
    StopVoices(100);
    (void)RunFrameLight(3);
    RequestQuit();
    return true;
}

bool IsQuitConfirmOpen() { return g_open; }
