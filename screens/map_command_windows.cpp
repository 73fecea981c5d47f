/*
 * Lays out a framed column of command buttons and puts it on and off its window layer. Init routes
 * the buttons' clicks to OnButtonClick, which runs the owner's handler, and SetButtons decides
 * which buttons are used and how high the window is. Open adds all nine buttons, since unused ones
 * are only hidden. Whether the window is open is read from the layer's list itself, and both Open
 * and Term rely on that test.
 */
#include "screens/map_command_windows.h"

#include <algorithm>
#include <cstddef>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "march/gunzei_func.h"
#include "screens/commands/force_command_table.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/map_painters.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kCmdWinGlyph = 18.0f;
constexpr int kCmdWinCentreAnchor = 4;

void SetupCmdWinLabel(CTextLabel& label) {
    label.glyphSize = kCmdWinGlyph;
    label.anchor = kCmdWinCentreAnchor;
}

// The control stands on its layer of the current frame.
bool IsOnItsLayer(const CCmnControl& control) {
    // The range is tested before the layer is fetched, so a control with no valid layer counts as
    // not open.
    if (control.layer < 0 || control.layer >= kWindowLayerCount) return false;
    const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(control.layer);
    return std::find(list.begin(), list.end(), &control) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons and the shared body

COnMapCommandWinBase::COnMapCommandWinBase() {
    layer = kMapCommandLayer;
    visible = 0;
    width = kWidth;
    height = kTitleHeight + kMargin;
    SetupCmdWinLabel(title);
    for (COnMapCommandButton& button : buttons) button.visible = 0;
}

bool COnMapCommandWinBase::Init() {
    for (COnMapCommandButton& button : buttons) button.SetClickHandler(this, &COnMapCommandWinBase::OnButtonClick);
    return true;
}

void COnMapCommandWinBase::Term() {
    if (IsOnItsLayer(*this)) Close();
    handler = CControlHandler{};
}

void COnMapCommandWinBase::SetButtons(const int* ids, const char* const* texts, int count) {
    // A negative count gives no buttons and one above nine is cut, which keeps the reads of ids
    // and texts within the used slots.
    buttonCount = count < 0 ? 0 : (count > kMaxButtons ? kMaxButtons : count);
    for (int i = 0; i < kMaxButtons; ++i) {
        COnMapCommandButton& button = buttons[static_cast<std::size_t>(i)];
        const bool used = i < buttonCount;
        button.SetId(used ? ids[i] : -1);
        button.SetText(used ? texts[i] : nullptr);
        button.x = kMargin;
        button.y = kTitleHeight + i * (kButtonHeight + kButtonGap);
        button.width = kButtonWidth;
        button.height = kButtonHeight;
        button.SetVisible(used);
    }
    // Three buttons stand at y 36, 82 and 128, and the window is 36 + 3 x 46 + 8 = 182 high.
    height = kTitleHeight + buttonCount * (kButtonHeight + kButtonGap) + kMargin;
}

COnMapCommandButton* COnMapCommandWinBase::FindButton(int buttonId) {
    // Only the used buttons are searched, so looking for -1 does not find one of the hidden ones,
    // which carry that id.
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[static_cast<std::size_t>(i)].GetId() == buttonId) return &buttons[static_cast<std::size_t>(i)];
    return nullptr;
}

void COnMapCommandWinBase::Open() {
    // A second Open while the window is on its layer only shows it again; adding it and its
    // buttons twice would leave duplicates in the list.
    if (!IsOnItsLayer(*this)) {
        CCmnWindow::Open();
        for (COnMapCommandButton& button : buttons) AddChild(&button, kWindowLayerCount);
    }
    SetVisible(true);
    SetActive(false);
}

void COnMapCommandWinBase::Close() {
    for (COnMapCommandButton& button : buttons) RemoveChild(&button);
    CCmnWindow::Close();
}

void COnMapCommandWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommandMenuBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                       {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
    title.Draw(0, -1, at.x, at.y + 4, width, kTitleHeight - 8);
}

// ---------------------------------------------------------------------------------------------
// The main information windows

void CMainTownInfoWin::Place() {
    const SAnchor anchor = GetMainInfoWinAnchor();
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, 0, 0});
}
