/*
 * Turns a list button's place and visual state into prims and queues them. Tab and column header
 * share one template that takes the painter and a sideways offset; the check box fills its own two
 * prims. A hidden button queues nothing.
 */
#include "ui/toolkit/list_buttons.h"

#include "ui/prims/draw_context.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// The face painted for the state at the offset, queued, then the label in its box.
template <class Button, class Paint>
void DrawListButton(Button& button, float dx, Paint paint) {
    if (!button.IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(button);
    const int state = button.GetVisualState();
    paint(&button.face, SPrimPoint{static_cast<float>(p.x) + dx, static_cast<float>(p.y)},
          SPrimPoint{static_cast<float>(button.width), static_cast<float>(button.height)}, state);
    QueueControlPrims(&button.face);
    // The box counts from the button itself, not from the shifted face: a tab 100 wide has its
    // label 10 in and 82 wide.
    const SLabelBox box = button.LabelBox();
    button.label.Draw(state, kDrawKeyDefault, p.x + box.x, p.y + box.y, box.width, box.height);
}

}  // namespace

void CListTabButton::Draw() { DrawListButton(*this, 2.0f, &SetListTabButtonSprite); }

void CListCulumnButton::Draw() { DrawListButton(*this, 0.0f, &SetListColumnButtonSprite); }

void CListCulumnCheckButton::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    const int state = GetVisualState();
    SetListColumnButtonSprite(&prims.face, {at.x + 2.0f, at.y}, {26.0f, 28.0f}, state);
    if (g_RscStationTable == nullptr) {
        // Face and check are queued together below, so without the sprite table the check has to
        // be hidden rather than skipped.
        HidePrims(&prims.check);
    } else {
        (void)PaintSprite(&prims.check, 370 + state, {at.x + 3.0f, at.y + 5.0f});
    }
    QueueControlPrims(&prims);
}
