/*
 * Draws the bar-shaped controls and runs the slider's drag. Each control's Draw leaves at once
 * when hidden, takes the control's origin, lets a painter fill the member prims and then queues
 * them. The rows with labels draw their text after queuing the gauge. The slider starts a drag in
 * Grab, its press handler, and follows the mouse in Update until the left button is up.
 */
#include "ui/toolkit/bar_controls.h"

#include <algorithm>

#include "screens/strategy_screen.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"


void CCmnBarWin::Update() {
    if (counter >= 0) counter = (counter + 2) % 60;
}

void CCmnBarWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    DrawStackBar(&prims, at, {static_cast<float>(width), static_cast<float>(height)}, fractions, kinds, counter);
    QueueControlPrims(&prims);
}

void CJuuzokuBarWin::Update() {
    if (counter < 0) return;
    counter = GetStrategyWinMgr().juuzokuPulseHeld != 0 ? 0 : (counter + 2) % 60;
}

void CJuuzokuBarWin::Draw() {
    if (!IsVisible()) return;
    const int ids[4] = {colours[0], colours[1], colours[2], colours[3]};
    DrawJuuzokuBar(&prims, ControlOrigin(*this), static_cast<float>(width), shares, ids, counter);
    QueueControlPrims(&prims);
}

SBarRowLabels::SBarRowLabels() {
    name.glyphSize = 20.0f;
    name.colourSlot = 13;
    name.anchor = kAnchorTopCentre;
    value.glyphSize = 20.0f;
    value.colourSlot = 9;
    value.anchor = kAnchorTopRight;
}

void SBarRowLabels::Draw(int px, int py) {
    name.Draw(0, kDrawKeyDefault, px, py, 40, 20);
    value.Draw(0, kDrawKeyDefault, px + 220, py, 40, 20);
}

void CShisetsuBarWin::SetValue(const char* text, float firstFraction, int newLevel, float secondFraction) {
    labels.value.SetText(text);
    first = firstFraction;
    level = newLevel;
    second = secondFraction;
}

void CShisetsuBarWin::Reset() { SetValue("", 0.0f, -1, 0.0f); }

void CShisetsuBarWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    DrawLevelGaugeLong(&prims, {at.x + 46.0f, at.y + 8.0f}, level, first, second);
    QueueControlPrims(&prims);
    labels.Draw(static_cast<int>(at.x), static_cast<int>(at.y));
}

void CInfoBarWin::Reset() {
    labels.value.SetText("");
    fraction = 0.0f;
}

void CInfoBarWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    DrawGaugeBar(&prims, {at.x + 46.0f, at.y + 7.0f}, 168.0f, fraction);
    QueueControlPrims(&prims);
    labels.Draw(static_cast<int>(at.x), static_cast<int>(at.y));
}

CCmnSwitchSlider::CCmnSwitchSlider() { SetPressHandler(this, &CCmnSwitchSlider::Grab); }

void CCmnSwitchSlider::Grab() {
    if (!IsEnabled()) {
        dragging = 0;
        grabX = grabY = 0;
        return;
    }
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    const SViewPoint at = GetAbsolutePosition(*this);
    dragging = 1;
    grabX = mx - at.x;
    grabY = my - at.y;
}

void CCmnSwitchSlider::Update() {
    if (dragging == 0) return;
    const CMouseState* mouse = FindMouseState();
    // The release is polled here, before the position tests, so letting go outside the control or
    // the window still ends the drag.
    if (mouse == nullptr || (mouse->held & kMouseLeft) == 0) {
        dragging = 0;
        grabX = grabY = 0;
        return;
    }
    if (!IsMouseInClient()) return;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    // Off the control the value stays as it was, but the drag goes on and picks up again when the
    // pointer returns.
    if (!HitTest(mx, my)) return;
    const int cell = width / 5;
    // A width under 5 makes the cell 0, which must not reach the division below.
    if (cell <= 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // With width 104 the cell is 20: offset 65 gives 3, and offset 103 gives 5, which is cut to a
    // maximum of 4.
    value = std::clamp((mx - at.x) / cell, 0, maximum);
}

void CCmnSwitchSlider::Draw() {
    if (!IsVisible()) return;
    DrawSwitchSlider(&prims, ControlOrigin(*this), maximum, value, GetVisualState());
    QueueControlPrims(&prims);
}

// A maximum of 0 leaves nothing to choose, so it looks like a disabled slider: 3, or 5 under the
// pointer. A usable one shows 0 or 1, and while dragged 2, or 4 for a hovered toggle.
int CCmnSwitchSlider::GetVisualState() const {
    const bool usable = IsEnabled() && maximum != 0;
    if (dragging == 0 || !usable) {
        if (IsHovered()) return usable ? 1 : 5;
        return usable ? 0 : 3;
    }
    return IsHovered() && IsToggle() ? 4 : 2;
}
