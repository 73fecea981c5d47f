/*
 * Scrolls a list by a position that never passes LargestPosition(). SetRange turns total, visible
 * count and position into the thumb's length and place and the enabled arrows. Input works out a
 * new position from clicks, wheel or keys and hands it to SetRange. A drag runs the other way:
 * GrabThumb records where the thumb was caught, and Update moves the thumb and derives the
 * position from it. All bars share one dragged thumb, so while it is set no bar's Input acts.
 */
#include "ui/toolkit/scroll_bar.h"

#include <algorithm>

#include "app/screen_settings.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/interface_helpers.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The thumb the mouse holds, or null. It points into a bar and owns nothing, so a bar leaving the
// frame has to clear its own.
CCmnButton* g_DraggedThumb = nullptr;

constexpr int kArrowLength = 20;
constexpr int kKeyUp = 82;
constexpr int kKeyDown = 81;
constexpr int kKeyPageUp = 75;
constexpr int kKeyPageDown = 78;
constexpr int kKeyLeft = 80;
constexpr int kKeyRight = 79;

// Places are relative to the bar, which becomes the parent. Id and layer are copied, so a part
// only follows a change of either when it is placed again.
void PlacePart(CCmnControl* part, CCmnScrollBar* bar, int px, int py, int w, int h) {
    part->SetId(bar->GetId());
    part->parent = bar;
    part->layer = bar->layer;
    part->x = px;
    part->y = py;
    part->width = w;
    part->height = h;
}

SPrimPoint AbsolutePoint(const CCmnView& view) {
    const SViewPoint p = GetAbsolutePosition(view);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void QueueRange(CPrim* first, std::size_t bytes) {
    // The byte count must cover prims that lie one after another from first. Without a draw
    // context nothing is queued.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

// An arrow: the image kind's sprite in the arrow's visual state, at full size.
void DrawArrow(SImageButtonPrims* prims, const CCmnButton& arrow, int kind) {
    DrawImageButtonSprite(prims, AbsolutePoint(arrow), kind, arrow.GetVisualState(), 1.0f);
    QueueRange(&prims->image, sizeof(*prims));
}

}  // namespace

CCmnButton* GetDraggedScrollThumb() { return g_DraggedThumb; }
void ResetDraggedScrollThumb() { g_DraggedThumb = nullptr; }

// ---------------------------------------------------------------------------------------------
// The logic

void CCmnScrollBar::SetupCommon(int barId, CCmnView* barOwner, int px, int py, int w, int h) {
    SetId(barId);
    x = px;
    y = py;
    width = w;
    height = h;
    parent = barOwner;
    owner = barOwner;
    // Must come before LayoutParts, which copies the bar's layer to every part. An owner with a
    // layer out of range leaves the bar's own.
    if (barOwner != nullptr && barOwner->layer >= 0 && barOwner->layer < kWindowLayerCount) layer = barOwner->layer;
    LayoutParts();
    thumb.SetPressSound(-1);
    thumb.SetRefusedSound(-1);
    thumb.SetPressHandler(this, &CCmnScrollBar::GrabThumb);
    grabX = 0;
    grabY = 0;
}

// The arrows take 20 at each end and the track the rest: a bar 140 high has arrows at 0 and 120
// and a track of 100 from 20. The thumb keeps its place and length along the bar until SetRange
// works them out.
void CCmnScrollBar::LayoutParts() {
    if (vertical_) {
        PlacePart(&firstArrow, this, 0, 0, width, kArrowLength);
        PlacePart(&secondArrow, this, 0, height - kArrowLength, width, kArrowLength);
        PlacePart(&track, this, 0, kArrowLength, width, height - 2 * kArrowLength);
        PlacePart(&thumb, this, 0, thumb.y, width, thumb.height);
    } else {
        PlacePart(&firstArrow, this, 0, 0, kArrowLength, height);
        PlacePart(&secondArrow, this, width - kArrowLength, 0, kArrowLength, height);
        PlacePart(&track, this, kArrowLength, 0, width - 2 * kArrowLength, height);
        PlacePart(&thumb, this, thumb.x, 0, thumb.width, height);
    }
}

void CCmnScrollBar::SetArrowsEnabled() {
    const bool scrolls = visibleCount < total;
    // A wrapping bar has no end to stop at, so both arrows stay enabled as long as there is
    // something to scroll.
    if (Wraps()) {
        firstArrow.SetEnabled(scrolls);
        secondArrow.SetEnabled(scrolls);
        return;
    }
    firstArrow.SetEnabled(position > 0);
    // scrolls is tested first, so the difference is used only when total is the larger.
    secondArrow.SetEnabled(scrolls && position < total - visibleCount);
}

void CCmnScrollBar::SetRange(std::uint32_t newTotal, std::uint32_t newVisible, std::uint32_t newPosition) {
    total = newTotal;
    visibleCount = newVisible;
    // Pulls the position back when the list has become shorter than the old place.
    position = std::min(newPosition, LargestPosition());
    SetArrowsEnabled();
    const bool scrolls = visibleCount < total;
    thumb.SetEnabled(scrolls);
    thumb.SetPressHandler(this, &CCmnScrollBar::GrabThumb);
    const int length = (vertical_ ? height : width) - 2 * kArrowLength;
    int m = length;
    int offset = kArrowLength;
    // Otherwise the thumb fills the whole track. Passing this test also means total is above
    // visibleCount, so neither division below is by zero.
    if (scrolls && visibleCount > 0) {
        const double share = static_cast<double>(visibleCount) * length / static_cast<double>(total);
        // With a track of 100, total 50, visible 10 and position 20, the share is 20 and the
        // offset 20 + 20 * 80 / 40 = 60. A total of 1000 would give a share of 1, so the minimum
        // of 20 keeps the thumb large enough to grab.
        m = std::max(20, static_cast<int>(share));
        offset = kArrowLength + static_cast<int>(static_cast<std::int64_t>(position) * (length - m) /
                                                 static_cast<std::int64_t>(total - visibleCount));
    }
    if (vertical_) {
        PlacePart(&thumb, this, 0, offset, width, m);
        // A vertical bar hides itself when everything fits; a horizontal one stays, with its thumb
        // filling the track.
        SetVisible(scrolls);
    } else {
        PlacePart(&thumb, this, offset, 0, m, height);
    }
}

void CCmnScrollBar::AddToFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    layers.AddView(&track);
    layers.AddView(&firstArrow);
    layers.AddView(&secondArrow);
    layers.AddView(&thumb);
}

void CCmnScrollBar::RemoveFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(this);
    layers.RemoveView(&track);
    layers.RemoveView(&firstArrow);
    layers.RemoveView(&secondArrow);
    layers.RemoveView(&thumb);
    // A thumb left here after its bar is gone would keep the Input of every other bar blocked.
    if (g_DraggedThumb == &thumb) g_DraggedThumb = nullptr;
}

void CCmnScrollBar::GrabThumb() {
    const CMouseState* mouse = FindMouseState();
    // A disabled thumb or a missing mouse starts no drag and ends one already held on this thumb.
    if (!thumb.IsEnabled() || mouse == nullptr) {
        grabX = grabY = 0;
        if (g_DraggedThumb == &thumb) g_DraggedThumb = nullptr;
        return;
    }
    g_DraggedThumb = &thumb;
    const SViewPoint at = GetAbsolutePosition(thumb);
    // The distance from the thumb's corner to the cursor. Update subtracts it, so the thumb does
    // not jump to the cursor: caught at 150 with its start at 140, it keeps 10.
    grabX = static_cast<int>(mouse->x) - at.x;
    grabY = static_cast<int>(mouse->y) - at.y;
}

void CCmnScrollBar::Update() {
    if (g_DraggedThumb != &thumb) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || (mouse->held & kMouseLeft) == 0) {
        grabX = grabY = 0;
        g_DraggedThumb = nullptr;
        // During the drag the thumb rests on any pixel; this puts it back on the exact place of
        // the position reached.
        SetRange(total, visibleCount, position);
        return;
    }
    const int mx = static_cast<int>(mouse->x);
    const int my = static_cast<int>(mouse->y);
    // Outside the screen the thumb waits where it is, and the drag goes on once the cursor
    // returns.
    if (mx < 0 || my < 0 || mx >= GetScreenWidth() || my >= GetScreenHeight()) return;
    const SViewPoint bar = GetAbsolutePosition(*this);
    const SViewPoint trackAt = GetAbsolutePosition(track);
    // The thumb's wanted start in screen coordinates, as are trackStart and oldStart; only the
    // thumb's own x and y count from the bar.
    const int along = vertical_ ? my - grabY : mx - grabX;
    const int trackStart = vertical_ ? trackAt.y : trackAt.x;
    const int trackLength = vertical_ ? track.height : track.width;
    const int m = vertical_ ? thumb.height : thumb.width;
    // std::clamp needs its upper bound not below the lower one, which the max ensures for a thumb
    // longer than the track.
    const int start = std::clamp(along, trackStart, std::max(trackStart, trackStart + trackLength - m));
    const int oldStart = vertical_ ? thumb.y + bar.y : thumb.x + bar.x;
    if (vertical_) {
        thumb.y = start - bar.y;
    } else {
        thumb.x = start - bar.x;
    }
    if (start == oldStart) return;
    const std::uint32_t largest = LargestPosition();
    const int free = trackLength - m;
    // The reverse of the offset in SetRange, rounded down. With 80 free and a largest position of
    // 40, a start 50 into the track gives 50 * 40 / 80 = 25, and the full 80 gives exactly 40. The
    // 64-bit product cannot overflow on long lists.
    const std::uint32_t p =
        free <= 0 ? largest
                  : static_cast<std::uint32_t>(static_cast<std::int64_t>(start - trackStart) * largest / free);
    if (p != position) {
        // Stored directly, not through SetRange, which would move the thumb away from under the
        // cursor in mid-drag.
        position = p;
        SetArrowsEnabled();
    }
}

void CCmnScrollBar::Input() {
    if (g_DraggedThumb != nullptr || !IsEnabled()) return;
    const CMouseState* mouse = FindMouseState();
    const int largest = static_cast<int>(LargestPosition());
    // Signed, so a step may go below zero before the clamp at the end: position 3 less a page of
    // 10 is -7 and becomes 0.
    int p = static_cast<int>(position);
    bool mouseUsed = false;
    if (mouse != nullptr && (mouse->repeat & kMouseLeft) != 0) {
        const CCmnControl* hovered = GetWindowLayers().hovered;
        // Tells a fresh press from the repeats of a held button; only the wrapping steps are given
        // the difference.
        const bool wentDown = (mouse->pressed & kMouseLeft) != 0;
        if (hovered == &track) {
            const SViewPoint at = GetAbsolutePosition(thumb);
            const int cursor = vertical_ ? static_cast<int>(mouse->y) : static_cast<int>(mouse->x);
            const int thumbStart = vertical_ ? at.y : at.x;
            const int thumbEnd = thumbStart + (vertical_ ? thumb.height : thumb.width);
            // A click on the track moves a whole page towards the cursor. Between the thumb's two
            // ends neither test holds and p stays.
            if (cursor < thumbStart) p -= static_cast<int>(visibleCount);
            if (cursor > thumbEnd) p += static_cast<int>(visibleCount);
            // Set even when p did not change, so a click on a part keeps the wheel and keys from
            // acting in the same call.
            mouseUsed = true;
        } else if (hovered == &firstArrow) {
            if (Wraps()) {
                (void)StepIndexBack(p, largest + 1, wentDown);
            } else {
                --p;
            }
            mouseUsed = true;
        } else if (hovered == &secondArrow) {
            if (Wraps()) {
                (void)StepIndexForward(p, largest + 1, wentDown);
            } else {
                ++p;
            }
            mouseUsed = true;
        }
    }
    if (!mouseUsed) {
        if (mouse != nullptr && mouse->wheel != 0 && TakesWheel(static_cast<int>(mouse->x), static_cast<int>(mouse->y))) {
            // One step whatever the wheel's amount; a positive value goes towards the start.
            p += mouse->wheel > 0 ? -1 : 1;
        } else {
            // Keys are read only when neither a click on a part nor the wheel was used.
            p = KeyStep(p);
        }
    }
    p = std::clamp(p, 0, largest);
    // SetRange moves the thumb and sets the arrows again, which is needed only after a real
    // change.
    if (p != static_cast<int>(position)) SetRange(total, visibleCount, static_cast<std::uint32_t>(p));
}

void CCmnScrollBar::Draw() {
    // Each part goes by its own visibility, so a bar can show its arrows alone. The track comes
    // before the thumb that lies on it.
    if (track.IsVisible()) DrawTrack();
    if (firstArrow.IsVisible()) DrawFirstArrow();
    if (secondArrow.IsVisible()) DrawSecondArrow();
    if (thumb.IsVisible()) DrawThumb();
}

// ---------------------------------------------------------------------------------------------
// Vertical and horizontal

CCmnVScrollBar::CCmnVScrollBar() : CCmnScrollBar(true) { Setup(-1, nullptr, 0, 0, 16, 48, 0, 1, 0); }

void CCmnVScrollBar::Setup(int barId, CCmnView* barOwner, int px, int py, int w, int h, std::uint32_t newTotal,
                           std::uint32_t newVisible, std::uint32_t newPosition) {
    // Size and layer have to be in place before SetRange, which measures the thumb from them.
    SetupCommon(barId, barOwner, px, py, w, h);
    SetRange(newTotal, newVisible, newPosition);
}

void CCmnVScrollBar::Resize(int px, int py, int h) {
    x = px;
    y = py;
    height = h;
    // The width is fixed, whatever Setup was given.
    width = 16;
    LayoutParts();
    // The track's length has changed, so thumb length and offset are worked out again from the
    // unchanged range.
    SetRange(total, visibleCount, position);
}

void CCmnVScrollBar::Draw() {
    if (!IsVisible()) return;
    CCmnScrollBar::Draw();
}

bool CCmnVScrollBar::TakesWheel(int mx, int my) const {
    // With no wheel area set the bar takes the wheel wherever the cursor is. Otherwise the area is
    // offset from the bar's own corner and moves with it.
    if (wheelWidth < 1 || wheelHeight < 1) return true;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SViewRect area{at.x + wheelX, at.y + wheelY, wheelWidth, wheelHeight};
    return PointInRect({mx, my}, area);
}

// Returns an unclamped position, which Input limits. The first repeated key in this order wins, so
// two keys held together do not add up.
int CCmnVScrollBar::KeyStep(int p) const {
    if (IsPadKeyRepeated(kKeyUp)) return p - 1;
    if (IsPadKeyRepeated(kKeyDown)) return p + 1;
    if (IsPadKeyRepeated(kKeyPageUp)) return p - static_cast<int>(visibleCount);
    if (IsPadKeyRepeated(kKeyPageDown)) return p + static_cast<int>(visibleCount);
    return p;
}

CCmnHScrollBar::CCmnHScrollBar() : CCmnScrollBar(false) {
    Setup(-1, nullptr, 0, 0, 48, 16, 0, 1, 0, false);
    keys = 1;
}

void CCmnHScrollBar::Setup(int barId, CCmnView* barOwner, int px, int py, int w, int h, std::uint32_t newTotal,
                           std::uint32_t newVisible, std::uint32_t newPosition, bool barWraps) {
    SetupCommon(barId, barOwner, px, py, w, h);
    // SetRange sets the arrows by Wraps(), so the wrap choice is stored before it.
    wrap = barWraps ? 1 : 0;
    SetRange(newTotal, newVisible, newPosition);
}

int CCmnHScrollBar::KeyStep(int p) const {
    if (keys == 0) return p;
    // Positions run from 0 to the largest, so the wrapping steps count one more than that.
    const int count = static_cast<int>(LargestPosition()) + 1;
    if (IsPadKeyRepeated(kKeyLeft)) {
        if (wrap == 0) return p - 1;
        (void)StepIndexBack(p, count, IsPadKeyPressed(kKeyLeft));
        return p;
    }
    if (IsPadKeyRepeated(kKeyRight)) {
        if (wrap == 0) return p + 1;
        (void)StepIndexForward(p, count, IsPadKeyPressed(kKeyRight));
        return p;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Looks

void CVScrollBar::DrawTrack() {
    // Only the length along the bar is passed; the painter gets no width. The horizontal look does
    // the same with the track's width.
    SetVScrollBarPartA(&trackPrim, AbsolutePoint(track), static_cast<float>(track.height));
    QueueRange(&trackPrim, sizeof(trackPrim));
}
void CVScrollBar::DrawFirstArrow() { DrawArrow(&upPrims, firstArrow, 123); }
void CVScrollBar::DrawSecondArrow() { DrawArrow(&downPrims, secondArrow, 120); }
void CVScrollBar::DrawThumb() {
    SetVScrollBarPartB(&thumbPrim, AbsolutePoint(thumb), static_cast<float>(thumb.height));
    QueueRange(&thumbPrim, sizeof(thumbPrim));
}

void CHScrollBar::DrawTrack() {
    SetHScrollBarPartA(&trackPrim, AbsolutePoint(track), static_cast<float>(track.width));
    QueueRange(&trackPrim, sizeof(trackPrim));
}
void CHScrollBar::DrawFirstArrow() { DrawArrow(&leftPrims, firstArrow, 121); }
void CHScrollBar::DrawSecondArrow() { DrawArrow(&rightPrims, secondArrow, 122); }
void CHScrollBar::DrawThumb() {
    SetHScrollBarPartB(&thumbPrim, AbsolutePoint(thumb), static_cast<float>(thumb.width));
    QueueRange(&thumbPrim, sizeof(thumbPrim));
}

void CGunzeiHScrollBar::SetupPager(int barId, CCmnView* barOwner, int px, int py, int w, int h,
                                   std::uint32_t newTotal, std::uint32_t newVisible, std::uint32_t newPosition,
                                   bool barWraps) {
    Setup(barId, barOwner, px, py, w, h, newTotal, newVisible, newPosition, barWraps);
    // Turns the bar into a pager with arrows only: Draw skips the hidden track and thumb, and a
    // track that ignores the mouse takes no page clicks.
    track.SetVisible(false);
    track.SetIgnoresMouse(true);
    thumb.SetVisible(false);
    // KeyStep then returns the position unchanged, so the left and right keys do not turn the
    // pages.
    keys = 0;
}
void CGunzeiHScrollBar::DrawFirstArrow() { DrawArrow(&leftPrims, firstArrow, 121); }
void CGunzeiHScrollBar::DrawSecondArrow() { DrawArrow(&rightPrims, secondArrow, 122); }
