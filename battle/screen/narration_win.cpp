/*
 * Draws a one-line message box on layer 9 while open; a draw stores the box's rectangle, and Input
 * tests the mouse against it to decide whether the next draw queues the box.
 */
#include "battle/screen/narration_win.h"

#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {
constexpr int kNarrationLayer = 9;
}  // namespace

CBattleOneNarration::CBattleOneNarration() {
    layer = kNarrationLayer;
    visible = 0;
}

void CBattleOneNarration::OpenMessage(int messageId) {
    message = messageId;
    layer = kNarrationLayer;
    CCmnWindow::Open();
    SetActive(false);
    active = 1;
    hiddenByMouse = 0;
}

void CBattleOneNarration::Close() {
    active = 0;
    CCmnWindow::Close();
    plate = SViewRect{};
}

void CBattleOneNarration::Draw() {
    if (!IsVisible()) return;
    SPrimPoint at{};
    SPrimPoint size{};
    DrawNarrationBox(&back, &text, message, &at, &size);
    // Refreshed before the hidden test, so that Input keeps comparing the mouse with where the box
    // would now lie and can show it again.
    plate = {static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(size.x), static_cast<int>(size.y)};
    if (hiddenByMouse != 0) return;
    QueueControlPrims(&back);
    QueueControlPrims(&text);
}

void CBattleOneNarration::Input() {
    if (active == 0) return;
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    hiddenByMouse = PointInRect({px, py}, plate) ? 1 : 0;
}
