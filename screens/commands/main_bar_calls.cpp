/*
 * Works out the screen area left between the anchored windows and moves rectangles into it,
 * keeping their size.
 */
#include "screens/commands/main_bar_calls.h"

#include "ui/sprites/layout_anchors.h"

SViewRect GetCommandArea() {
    const int x = GetBottomLeftWinAnchor(64).x + 206;
    const int y = GetHeaderWinAnchor().y + 110;
    // The bottom edge comes out 32 above the log anchor, because 110 of the 142 is the top offset.
    return {x, y, GetMainInfoWinAnchor().x - x, GetJishouLogWinAnchor().y - GetHeaderWinAnchor().y - 142};
}

SViewRect ClampRectToCommandArea(const SViewRect& rect) {
    const SViewRect a = GetCommandArea();
    SViewRect r = rect;
    if (r.x < a.x) r.x = a.x;
    if (r.x + r.width > a.x + a.width) r.x = a.x + a.width - r.width;
    if (r.y < a.y) r.y = a.y;
    if (r.y + r.height > a.y + a.height) r.y = a.y + a.height - r.height;
    return r;
}

SViewRect PlaceRectInCommandArea(const SViewRect& rect) {
    const SViewRect a = GetCommandArea();
    SViewRect r = rect;
    if (r.x < a.x) r.x = a.x;
    if (r.x + r.width > a.x + a.width) r.x = a.x + a.width - r.width;
    if (r.y < a.y) r.y = a.y;
    // Here the rect goes up by its own height, not just to the edge: with the bottom at 500, a
    // rect 40 high at 480 lands at 440, while ClampRectToCommandArea gives 460.
    if (r.y + r.height > a.y + a.height) r.y -= r.height;
    return r;
}

bool IsCityButtonHighlighted(int /*id*/) { return true; }
bool HasMarkedSeichouCommand() { return false; }
bool HasMarkedJoumonCommand() { return false; }
bool HasMarkedShigaiCommand() { return false; }
bool RunPlayerCommand(int /*id*/) { return true; }
bool IsPlayerCommandShown(int /*id*/) { return false; }
void RunSeichouMainWindowForPlayer() {}
void RunPlaceMenu(int /*id*/, int /*x*/, int /*y*/) {}
