/*
 * Shows two popups, a yes/no question and a notice with one OK button, and waits for the answer.
 * RunBox hands the box type to RunAnimatedPopup with one function that fills in the box and one
 * that reads its answer. In a box, Open places the window and attaches the buttons, RunLoop turns
 * a pressed button into the answer, and Close detaches the buttons; the yes/no box's Input also
 * turns keys and a right click into such a press. Both share the label setup, the position and the
 * look.
 */
#include "ui/system/yes_no_box.h"

#include <cstring>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/popup_run.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Null means the real box is shown. A function set here is called by AskYesNoBox in place of the
// box; the confirm box does not look at it.
YesNoBoxDouble g_double = nullptr;

// The buffer is zeroed and takes at most its size less one byte, so a longer text is cut and still
// ends.
void CopyBoxText(char (&buffer)[kPopupTextBytes], const char* source) {
    std::memset(buffer, 0, sizeof buffer);
    (void)CopyBig5Text(buffer, sizeof buffer, source, sizeof buffer - 1);
}

template <class Box>
EBoxAnswer RunBox(const char* source) {
    return RunAnimatedPopup<Box>(
        [source](Box& box) {
            // Open and Close of the box read this flag, so it is set while the box is being
            // prepared. For a box type without the field the line drops out at compile time.
            if constexpr (requires { box.showFilter; }) box.showFilter = 1;
            box.SetText(source);
        },
        [](const Box& box) { return box.answer; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared look

void SetupPopupBoxLabel(CTextLabel& label, const char* text) {
    // The constructors pass the box's own buffer here before it has a message; SetText later
    // writes to that buffer and does not touch the label.
    label.text = text;
    label.glyphSize = 20.0f;
    label.lineSpacing = 10.0f;
    label.colourSlot = 9;
    label.anchor = 0;
    label.wrap = 1;
    label.wrapWidth = 400.0f;
}

SViewPoint GetPopupBoxPosition(int width, int height) {
    // A 400 x 200 box in a 1280 x 720 window goes to 440, 260.
    return SViewPoint{(GetWindowWidth() - width) / 2, (GetWindowHeight() - height) / 2};
}

void DrawPopupBoxLook(const CCmnView& box, SPopupBoxLook& look, CTextLabel& label) {
    const SViewPoint at = GetAbsolutePosition(box);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    BackdropPrim::Queue(-1);
    SetDlgWinBack(&look.back, {x, y}, {static_cast<float>(kPopupBoxWidth), static_cast<float>(kPopupBoxHeight)}, true);
    // The bar at 111 parts the text from the buttons, which both boxes put at y 128.
    SetPanelFrame(&look.bar, {x + 16.0f, y + 111.0f}, 416.0f);
    QueueControlPrims(&look);
    label.Draw(0, -1, at.x + 24, at.y + 20, 400, 20);
}

// The layer is copied from the box at this moment, so the box must have it by then; the
// constructors see to that.
void AttachBoxButton(CCmnWindow& box, CCmnControl& button) {
    button.SetEnabled(true);
    button.parent = &box;
    button.layer = box.layer;
    GetWindowLayers().AddView(&button);
}

// Undoes AttachBoxButton except for the enabled state.
void DetachBoxButton(CCmnControl& button) {
    GetWindowLayers().RemoveView(&button);
    button.parent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The yes/no box

CCmnYesNoWinBase::CCmnYesNoWinBase() {
    layer = kPopupBoxLayer;
    SetupPopupBoxLabel(label, text);
}

void CCmnYesNoWinBase::SetText(const char* source) { CopyBoxText(text, source); }

void CCmnYesNoWinBase::Open() {
    // The filter goes up before the window and comes down after it in Close. showFilter must not
    // change in between, or a filter would stay up or be hidden without having been shown.
    if (showFilter != 0) filter.Show(1, 15);
    const SViewPoint at = GetPopupBoxPosition(kPopupBoxWidth, kPopupBoxHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kPopupBoxWidth, kPopupBoxHeight});
    CCmnWindow::Open();
    yesButton.Setup(kYesButtonId, 184, 86, 128, 1.0f);
    AttachBoxButton(*this, yesButton);
    noButton.Setup(kNoButtonId, 185, 218, 128, 1.0f);
    AttachBoxButton(*this, noButton);
}

void CCmnYesNoWinBase::Close() {
    DetachBoxButton(yesButton);
    DetachBoxButton(noButton);
    CCmnWindow::Close();
    if (showFilter != 0) filter.Hide();
}

void CCmnYesNoWinBase::Draw() {
    if (!IsVisible()) return;
    DrawPopupBoxLook(*this, look, label);
}

// Each branch that presses a button ends the method, so a frame gives at most one press: a right
// click goes first, then Y, N and Escape. Yes plays sound 0 and no plays sound 2.
void CCmnYesNoWinBase::Input() {
    CWindowLayerSet& layers = GetWindowLayers();
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        layers.PressControl(&noButton);
        return;
    }
    const CPadState* pad = FindPadState();
    // Y and N are read only when there is a pad state with a device; Escape below is asked without
    // this test.
    if (pad != nullptr && pad->Device() != nullptr) {
        if (IsPadKeyPressed(kKeyUsageY)) {
            PlaySystemSe0();
            layers.PressControl(&yesButton);
            return;
        }
        if (IsPadKeyPressed(kKeyUsageN)) {
            PlaySystemSe2();
            layers.PressControl(&noButton);
            return;
        }
    }
    if (IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        layers.PressControl(&noButton);
    }
}

// True is returned for yes alone. A caller that has to tell a no from a loop that ended undecided
// reads answer.
bool CCmnYesNoWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    answer = EBoxAnswer::kNoAnswer;
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        bool decided = false;
        if (id == kYesButtonId || id == kNoButtonId) {
            // The id stays in the local variable, so the answer can still be worked out after one
            // more frame has run.
            layers.ClearFocus();
            decided = true;
        }
        // The frame that follows a decision can still end the loop: then nothing was decided.
        if (RunFrame() != 0) {
            answer = EBoxAnswer::kNoAnswer;
            return false;
        }
        if (decided) {
            answer = id == kYesButtonId ? EBoxAnswer::kYes : EBoxAnswer::kNo;
            return answer == EBoxAnswer::kYes;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The confirmation box

CCmnConfirmWinBase::CCmnConfirmWinBase() {
    layer = kPopupBoxLayer;
    SetupPopupBoxLabel(label, text);
}

void CCmnConfirmWinBase::SetText(const char* source) { CopyBoxText(text, source); }

// No filter is put up here; a caller that wants one shows and hides it around the call.
void CCmnConfirmWinBase::Open() {
    const SViewPoint at = GetPopupBoxPosition(kPopupBoxWidth, kPopupBoxHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kPopupBoxWidth, kPopupBoxHeight});
    CCmnWindow::Open();
    okButton.Setup(kOkButtonId, 22, 162, 128, 1.0f);
    AttachBoxButton(*this, okButton);
}

void CCmnConfirmWinBase::Close() {
    DetachBoxButton(okButton);
    CCmnWindow::Close();
}

void CCmnConfirmWinBase::Draw() {
    if (!IsVisible()) return;
    DrawPopupBoxLook(*this, look, label);
}

// The same course as the yes/no loop with a single button: false comes back only when RunFrame
// ends the loop, even if OK was pressed just before.
bool CCmnConfirmWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    answer = EBoxAnswer::kNoAnswer;
    for (;;) {
        layers.UpdateMouse();
        const bool decided = layers.GetActivatedControlId() == kOkButtonId;
        if (decided) layers.ClearFocus();
        if (RunFrame() != 0) {
            answer = EBoxAnswer::kNoAnswer;
            return false;
        }
        if (decided) {
            answer = EBoxAnswer::kYes;
            return true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The runners

EBoxAnswer AskYesNoBox(const char* text) {
    // The installed function returns a bool, so kNoAnswer can come only from the real box.
    if (g_double != nullptr) return g_double(text) ? EBoxAnswer::kYes : EBoxAnswer::kNo;
    return RunBox<CCmnYesNoWinBase>(text);
}

// The second argument has no effect. A no and a missing answer both give false here; AskYesNoBox
// keeps them apart.
bool RunYesNoBox(const char* text, bool) { return AskYesNoBox(text) == EBoxAnswer::kYes; }

bool RunConfirmBox(const char* text) { return RunBox<CCmnConfirmWinBase>(text) == EBoxAnswer::kYes; }

// Stays in force for later questions until it is replaced; null brings the real box back.
void InstallYesNoBoxDouble(YesNoBoxDouble stand) { g_double = stand; }

YesNoBoxDouble GetYesNoBoxDouble() { return g_double; }
