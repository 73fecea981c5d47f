/*
 * Supplies the rectangle arithmetic and parent-chain walks behind hit tests, and a control's
 * reactions to press, click and third action. Positions are stored relative to the parent, so a
 * test against the mouse first sums the chain into absolute coordinates. Each reaction plays its
 * sound before running its handler, and an unset handler does nothing.
 */
#include "ui/toolkit/view.h"

#include <algorithm>

#include "sound/sound_entry.h"

void ClearRect(SViewRect* rect) { *rect = SViewRect{}; }

SViewRect MakeRect(const SViewPoint& point, const SViewSize& size) {
    return SViewRect{point.x, point.y, size.width, size.height};
}

void OffsetRect(SViewRect* rect, const SViewPoint& point) {
    rect->x += point.x;
    rect->y += point.y;
}

bool PointInRect(const SViewPoint& point, const SViewRect& rect) {
    // A negative size matches nothing either: x 10 with width -3 would need a point at 10 or more
    // and at 6 or less.
    if (rect.width == 0 || rect.height == 0) return false;
    return point.x >= rect.x && point.x <= rect.x + rect.width - 1 && point.y >= rect.y &&
           point.y <= rect.y + rect.height - 1;
}

bool RectContainsPoint(const SViewRect& rect, const SViewPoint& point) { return PointInRect(point, rect); }

bool PointOutsideRect(const SViewPoint& point, const SViewRect& rect) { return !PointInRect(point, rect); }

SCornerRect RectFromCorners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Corners may come in any order: (8, 2) and (3, 9) give left 3, top 2, right 8, bottom 9.
    return SCornerRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

SViewPoint GetAbsolutePosition(const CCmnView& view) {
    SViewPoint at{view.x, view.y};
    // A control at (10, 5) in a window at (100, 50) yields (110, 55). The chain must end in a null
    // parent, or the loop never stops.
    for (const CCmnView* p = view.parent; p != nullptr; p = p->parent) {
        at.x += p->x;
        at.y += p->y;
    }
    return at;
}

bool CCmnView::IsVisible() const {
    // The parent answers by its own test, so a closed animated window hides its controls too.
    return visible != 0 && (parent == nullptr || parent->IsVisible());
}

bool CCmnView::HitTest(int px, int py) const {
    if (!IsVisible()) return false;
    const SViewPoint at = GetAbsolutePosition(*this);
    return PointInRect(SViewPoint{px, py}, SViewRect{at.x, at.y, width, height});
}

void PlayControlSound(int sound) {
    if (sound >= 0 && sound < kControlSoundLimit) PlaySe(sound);
}

void CCmnControl::Press() {
    if (IsEnabled()) {
        PlayControlSound(pressSound);
    } else {
        PlayControlSound(refusedSound);
    }
    // Runs for a disabled control too, so a handler that cares must test IsEnabled itself.
    pressHandler();
}

void CCmnControl::Click() {
    PlayControlSound(clickSound);
    clickHandler();
}

void CCmnControl::ThirdAction() {
    PlayControlSound(thirdSound);
    thirdHandler();
}

void CCmnControl::CallExtraHandler(int index) {
    if (index < 0 || index >= kExtraHandlerCount) return;
    extraHandlers[static_cast<std::size_t>(index)]();
}

SViewRect CCmnControl::GetAbsoluteRect() const {
    const SViewPoint at = GetAbsolutePosition(*this);
    return SViewRect{at.x, at.y, width, height};
}
