/*
 * Ties a line rectangle to a window that draws nothing but that line; the active byte, set last on
 * opening and cleared first on closing, is what IsOpen reports.
 */
#include "battle/screen/rect_line_win.h"

namespace {
constexpr int kRectLineLayer = 7;
}  // namespace

CBattleRectLineWin::CBattleRectLineWin() {
    layer = kRectLineLayer;
    visible = 0;
}

void CBattleRectLineWin::OpenRect(int left, int top, int w, int h) {
    layer = kRectLineLayer;
    SetId(-1);
    x = left;
    y = top;
    width = w;
    height = h;
    CCmnWindow::Open();
    SetActive(false);
    line.SetId(-1);
    // The line takes corners, not a size: left 10 with w 30 ends at x 40.
    line.SetCorners(left, top, left + w, top + h);
    line.SetEnabled(true);
    line.SetVisible(true);
    active = 1;
}

void CBattleRectLineWin::Close() {
    active = 0;
    line.SetCorners(0, 0, 0, 0);
    CCmnWindow::Close();
}

void CBattleRectLineWin::Draw() {
    if (!IsVisible()) return;
    line.Draw();
}
