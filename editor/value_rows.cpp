/*
 * Holds what the editor's value rows share: the stepping rule for a ranged value, the row's arrows
 * and drawing, and the reading of the mouse. ReadValueRowsPress turns the mouse state into a
 * press, from which StepValueRowsInput in the header finds the row and runs its handler. The
 * handler, set by the page, changes the value and hands new text back through SetValue for the
 * next Draw.
 */
#include "editor/value_rows.h"

#include "text/big5_text.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/view.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

SValueRowStep StepValueRow(int value, int lowest, int highest, int hoveredId, bool freshClick) {
    SValueRowStep step;
    step.value = value;
    const bool down = hoveredId == kValueRowLeftArrowId;
    if (!down && hoveredId != kValueRowRightArrowId) return step;
    // A held arrow at its end returns with changed and sound both false, so nothing moves and
    // nothing is heard.
    if (!freshClick && (down ? value <= lowest : value >= highest)) return step;
    // In 30-100, a fresh right click at 100 gives 101, which wraps to 30; a fresh left click at 30
    // gives 29, which wraps to 100.
    int next = down ? value - 1 : value + 1;
    if (next < lowest) next = highest;
    if (next > highest) next = lowest;
    step.value = next;
    // Compared rather than assumed: in a range of one value, such as 5-5, the step wraps back to 5
    // and counts as no change.
    step.changed = next != value;
    step.sound = !freshClick;
    return step;
}

void CBushouEditChangeWin::SetupArrows() {
    left.Setup(kValueRowLeftArrowId, 126, arrowX_, 2, 1.0f);
    right.Setup(kValueRowRightArrowId, 127, 217, 2, 1.0f);
    for (CImageButton* arrow : {&left, &right}) {
        arrow->SetEnabled(true);
        arrow->SetVisible(true);
        AddChild(arrow, layer >= 0 && layer < kWindowLayerCount ? kWindowLayerCount : -1);
    }
}

void CBushouEditChangeWin::SetTitle(const char* text) {
    // Points at the row's own buffer, so the caller's string need not outlive the call. Null is
    // kept apart from an empty text.
    title = text != nullptr ? titleText : nullptr;
    titleText[0] = '\0';
    if (text != nullptr) (void)CopyBig5Text(titleText, sizeof titleText, text, kValueRowTextBytes);
}

void CBushouEditChangeWin::SetValue(const char* text) {
    value = text != nullptr ? valueText : nullptr;
    valueText[0] = '\0';
    if (text != nullptr) (void)CopyBig5Text(valueText, sizeof valueText, text, kValueRowTextBytes);
}

void CBushouEditChangeWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetEditFrameSprite(&bar, {at.x + static_cast<float>(barX_), at.y}, {static_cast<float>(barWidth_), 28.0f}, 0);
    QueueControlPrims(&bar);
    const int px = static_cast<int>(at.x);
    const int py = static_cast<int>(at.y);
    titleLabel.glyphSize = valueLabel.glyphSize = 20.0f;
    titleLabel.colourSlot = 13;
    valueLabel.colourSlot = 9;
    titleLabel.effectColourSlot = valueLabel.effectColourSlot = 18;
    titleLabel.text = title;
    valueLabel.text = value;
    valueLabel.anchor = 1;
    titleLabel.Draw(0, kDrawKeyDefault, px, py + 4, barX_, 20);
    // Centred on its x: a box as wide as the bar's inside, around it.
    const int half = barWidth_ / 2 - 20;
    valueLabel.anchor = 4;
    // With a bar of 148 from 102 and a centre of 176, half is 54: the text box runs from 122 to
    // 230, 20 inside the bar at both ends.
    valueLabel.Draw(0, kDrawKeyDefault, px + valueCentre_ - half, py + 4, 2 * half, 20);
}

void CBushouEditChangeWin::Close() {
    CCmnWindow::Close();
    // Undoes the AddChild of SetupArrows, so a row set up again does not hold its arrows twice.
    RemoveChild(&left);
    RemoveChild(&right);
}

void InvokeRowChangeHandler(const CBushouEditChangeWin& row) {
    if (row.change.IsSet()) row.change();
}

SValueRowsPress ReadValueRowsPress() {
    SValueRowsPress press;
    const CMouseState* mouse = GetMouseState();
    // Without a mouse state, or with the pointer outside the client area, the press stays all
    // false and StepValueRowsInput does nothing.
    if (mouse == nullptr || !IsMouseInClient()) return press;
    press.fresh = (mouse->pressed & kMouseLeft) != 0;
    press.repeat = (mouse->repeat & kMouseLeft) != 0;
    press.hovered = GetWindowLayers().hovered;
    return press;
}

void PlayValueRowRepeat() { (void)PlaySe(kValueRowRepeatSound); }
