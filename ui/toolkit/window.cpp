/*
 * Opens and closes windows on the active frame's layers, lets the player drag one inside its
 * bounds, and animates or fades what is drawn between a pair of controls. The first control of a
 * pair queues a prim before the window's own prims and the reset control queues another after
 * them, so their order on the layer matters. Both ask the same owner whether the effect is
 * running, which keeps the pair matched.
 */
#include "ui/toolkit/window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/screen_settings.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// A fade that ends a rounding error away from 1 still counts as opaque.
constexpr float kAlphaSlack = 0.0000119f;

void QueueOne(CPrim& prim) {
    // The size is fixed, so callers must pass a real CPrimVSTrans2D, not a smaller prim.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prim, sizeof(CPrimVSTrans2D), -1);
}

// The own flags of the control and of every parent: a closed window that is still shown keeps
// its transform pair, whose end transform hides whatever lies between the pair on its layer.
bool FlagsShown(const CCmnView& view) {
    for (const CCmnView* v = &view; v != nullptr; v = v->parent)
        if (v->visible == 0) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Windows

void CCmnWindow::SetIdAndRect(int windowId, const SViewRect& rect) {
    SetId(windowId);
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

void CCmnWindow::Open() {
    // Joins at the end of its layer's list. Children added afterwards come later still, so they
    // draw over the window and meet the mouse before it.
    GetWindowLayers().AddView(this);
    SetVisible(true);
    SetActive(true);
    RefreshInputStates();
}

void CCmnWindow::Close() {
    SetVisible(false);
    CWindowLayerSet& layers = GetWindowLayers();
    // Looks only in the active frame's set, so a window has to close under the same frame it was
    // opened in. Children stay listed but count as hidden through their parent.
    layers.RemoveView(this);
    layers.ClearFocus();
}

void CCmnWindow::AddChild(CCmnControl* view, int childLayer) {
    if (view == nullptr) return;
    view->parent = this;
    if (childLayer >= kWindowLayerCount) childLayer = layer;
    // The layer must be settled before AddView, which picks the list from it. Changing it while
    // the view is listed would make RemoveView search the wrong list.
    if (childLayer >= 0) view->layer = childLayer;
    GetWindowLayers().AddView(view);
}

void CCmnWindow::RemoveChild(CCmnControl* view) {
    if (view == nullptr) return;
    GetWindowLayers().RemoveView(view);
    view->parent = nullptr;
}

CMoveWindow::CMoveWindow() : bounds{0, 0, GetScreenWidth(), GetScreenHeight()} {
    visible = 0;
    cursorKind = 1;
}

void CMoveWindow::Open() {
    // The handler stores a raw pointer to its owner. Binding it at each opening ties it to this
    // object, even if the window was copied before.
    SetPressHandler(this, &CMoveWindow::BeginDrag);
    CCmnWindow::Open();
}

void CMoveWindow::BeginDrag() {
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    const SViewPoint at = GetAbsolutePosition(*this);
    // Keeps the mouse's offset inside the window: mouse at 130 and window at 100 give 30, so with
    // the mouse at 150 Update places the window at 120.
    grabX = mx - at.x;
    grabY = my - at.y;
    dragging = true;
}

void CMoveWindow::Update() {
    if (!dragging) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || (mouse->held & kMouseLeft) == 0) {
        dragging = false;
        grabX = grabY = 0;
        return;
    }
    // Outside the client area the window stays put, but the drag goes on and resumes when the
    // mouse returns.
    if (!IsMouseInClient()) return;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    const int left = bounds.x;
    const int top = bounds.y;
    const int right = bounds.x + bounds.width;
    const int bottom = bounds.y + bounds.height;
    // With bounds from 0 to 800 and a width of 200, the result stays within 0 to 600. The right
    // limit is applied last, so a window wider than its bounds sticks out on the left.
    const int absX = std::min(std::max(mx - grabX, left), right - width);
    const int absY = std::min(std::max(my - grabY, top), bottom - height);
    // The clamped position is absolute, while x and y are relative to the parent, so the parent's
    // position comes off again.
    const SViewPoint base = parent != nullptr ? GetAbsolutePosition(*parent) : SViewPoint{};
    x = absX - base.x;
    y = absY - base.y;
}

bool CCmnTransparency::IsTranslucent() const { return std::fabs(prim.alpha - 1.0f) > kAlphaSlack; }

void CCmnTransparency::Draw() {
    // Stepped before any visibility test, so a fade keeps its timing while hidden.
    prim.Step();
    // Under a hidden window its reset control queues nothing, so neither may the fade: alone, it
    // would lay its alpha over everything drawn after it.
    if (IsTranslucent() && IsVisible() && g_Prim2DContext != nullptr) {
        g_Prim2DContext->QueuePrims(&prim, sizeof(prim), -1);
    }
}

// ---------------------------------------------------------------------------------------------
// The open and close animation

void CCmnSetVSTrans2D::Start(int animationKind, int steps, float startAlpha, float startScale,
                             const SPrimPoint& startOffset, int delayUpdates) {
    kind = animationKind;
    duration = steps;
    alpha = startAlpha;
    scale = startScale;
    offsetX = startOffset.x;
    offsetY = startOffset.y;
    delay = delayUpdates;
    counter = 0;
    delayCounter = 0;
}

bool CCmnSetVSTrans2D::IsTransformActive() const {
    // An opening stops counting as active once the counter reaches the duration, and one with no
    // steps is never active. A close stays active until ResetControlTransform or another Start.
    if (kind != kNone && counter < duration) return true;
    return kind == kClose;
}

void CCmnSetVSTrans2D::Update() {
    // With a delay of 3, three updates only count and the fourth moves the animation.
    if (delayCounter < delay) {
        ++delayCounter;
        return;
    }
    // The counter moves by 2 and is capped: a duration of 5 runs 2, 4, 5, so the progress in Draw
    // ends at exactly 1.
    counter = std::min(counter + 2, duration);
}

void CCmnSetVSTrans2D::Draw() {
    const float t = duration < 1 ? 1.0f : static_cast<float>(counter) / static_cast<float>(duration);
    if (kind == kOpen) {
        // The share of the start pose that is left, falling from 1 to 0, fast at first. Halfway h
        // is about 0.29, so a start alpha of 0 has reached 0.71 and an offset of 100 has shrunk to
        // 29.
        const float h = 1.0f - std::sin(t * std::numbers::pi_v<float> / 2.0f);
        prim.active = 1;
        prim.alpha = 1.0f - (1.0f - alpha) * h;
        prim.scale = 1.0f - (1.0f - scale) * h;
        prim.offsetX = offsetX * h;
        prim.offsetY = offsetY * h;
    } else if (kind == kClose) {
        prim.SetCloseStep(counter, duration, scale, SPrimPoint{offsetX, offsetY}, 1.0f, alpha);
    }
    // A hidden window (its own flag or a parent's) draws nothing between the pair: no pair either,
    // so that many closed and hidden windows cannot fill the draw list.
    if (IsTransformActive() && FlagsShown(*this)) QueueOne(prim);
}

void ResetControlTransform(CCmnSetVSTrans2D& control) {
    // With no kind set, IsTransformActive turns false, which silences the paired reset control as
    // well.
    control.kind = CCmnSetVSTrans2D::kNone;
    control.prim = CPrimVSTrans2D{};
}

void CCmnResetVSTrans2D::Draw() {
    // The owner is asked through a raw pointer on each draw, so it must outlive this control.
    const bool needed = transform_ != nullptr ? transform_->IsTransformActive()
                        : fade_ != nullptr    ? fade_->IsTranslucent()
                                              : true;
    if (needed && FlagsShown(*this)) QueueOne(prim);
}
