/*
 * Holds, for each frame, the lists of controls on the window layers and everything that walks
 * them: update, drawing, relayout, mouse dispatch and layer switches. Updating and drawing go from
 * layer 0 up in list order, while the mouse goes from the top layer down and backwards through
 * each list, so what is drawn last is reached first. The hovered, pressed and activated pointers
 * carry the mouse's state from one pass to the next. The lists and these pointers own nothing, so
 * a control must be removed before it is destroyed.
 */
#include "ui/toolkit/window_layers.h"

#include <algorithm>
#include <limits>

#include "app/application.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "screens/strategy_screen.h"
#include "stage/core/play_services.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kMainMapLayer = 2;
constexpr int kPairedLayer = 4;   // switching it switches
constexpr int kPairLayer = 6;     // this one too

void ApplyCursor() {
    if (CApplication* application = GetApplication(); application != nullptr) application->UpdateCursor();
}

}  // namespace

CWindowLayerSet& GetWindowLayers() { return GetActiveFrame().layers; }

void CWindowLayerSet::Init() {
    // The view lists are left as they are; emptying them is Clear's work.
    hovered = pressed = activated = nullptr;
    defaultCursorKind = 0;
    cursorKind = kCursorKindNone;
    ResetLayerStates();
    blocked = false;
}

void CWindowLayerSet::Clear() {
    for (auto& list : lists_) list.clear();
}

void CWindowLayerSet::ResetLayerStates() {
    layerStates_.fill(kLayerStateNone);
    disableCounters_.fill(0);
}

void CWindowLayerSet::AddView(CCmnControl* view) {
    if (view == nullptr || view->layer < 0 || view->layer >= kWindowLayerCount) return;
    // Duplicates are not looked for: a view added twice is updated and drawn twice, until
    // RemoveView takes out every entry.
    lists_[static_cast<std::size_t>(view->layer)].push_back(view);
}

void CWindowLayerSet::Forget(const CCmnControl* view) {
    if (hovered == view) hovered = nullptr;
    if (pressed == view) pressed = nullptr;
    if (activated == view) activated = nullptr;
}

void CWindowLayerSet::RemoveView(CCmnControl* view) {
    if (view == nullptr) return;
    // Comes before the layer check, so a view with a layer out of range is still dropped from the
    // three pointers.
    Forget(view);
    if (view->layer < 0 || view->layer >= kWindowLayerCount) return;
    auto& list = lists_[static_cast<std::size_t>(view->layer)];
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
}

// Drops the views stored inside one block of memory, such as an object that holds its controls by
// value. Only addresses are compared and no view is called.
void CWindowLayerSet::RemoveViewsWithin(const void* begin, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const auto inside = [first, bytes](const CCmnControl* view) {
        const auto at = reinterpret_cast<std::uintptr_t>(view);
        // For a block at 1000 of 64 bytes this accepts 1000 to 1063. Subtracting after the first
        // test avoids computing an end address that could overflow.
        return at >= first && at - first < bytes;
    };
    for (auto& list : lists_) list.erase(std::remove_if(list.begin(), list.end(), inside), list.end());
    for (CCmnControl** held : {&hovered, &pressed, &activated}) {
        if (*held != nullptr && inside(*held)) *held = nullptr;
    }
}

int CWindowLayerSet::GetHoveredControlId() const { return hovered != nullptr ? hovered->GetId() : -1; }
int CWindowLayerSet::GetActivatedControlId() const { return activated != nullptr ? activated->GetId() : -1; }

void CWindowLayerSet::PressControl(CCmnControl* control) {
    if (control == nullptr) return;
    if (control->IsEnabled()) {
        // Set before the click, because the handler may close the window and clear this pointer;
        // setting it afterwards would bring back a removed control. While it is set, the next
        // UpdateMouse does nothing but clear it.
        activated = control;
        control->Click();
    } else {
        PlayControlSound(control->refusedSound);
    }
}

void CWindowLayerSet::SetFocus(CCmnControl* control) {
    if (hovered != nullptr) hovered->SetHovered(false);
    if (control != nullptr) {
        hovered = control;
        control->SetHovered(true);
    }
    // The focus is off the map: its cursor marker goes.
    GetBalloonManager().UpdateMarkerEffect(false);
}

void CWindowLayerSet::ClearFocus() {
    // The flags are cleared through the pointers, so this must come before the pointers are reset.
    if (hovered != nullptr) hovered->SetHovered(false);
    if (pressed != nullptr) pressed->SetPressed(false);
    if (activated != nullptr) activated->SetPressed(false);
    hovered = pressed = activated = nullptr;
    cursorKind = 0;
    ApplyCursor();
    GetBalloonManager().UpdateMarkerEffect(false);
}

// ---------------------------------------------------------------------------------------------
// The mouse dispatch

void CWindowLayerSet::UpdateMouse() {
    // The pass after a click dispatches nothing.
    if (activated != nullptr) {
        activated = nullptr;
        return;
    }
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    bool found = false;
    bool block = false;
    for (int layer = kWindowLayerCount - 1; layer >= 0; --layer) {
        const auto& list = lists_[static_cast<std::size_t>(layer)];
        // By index from the top: a control's input may change the lists.
        for (std::size_t i = list.size(); i-- > 0;) {
            // The list may have shrunk during an Input call, leaving the index past its end.
            if (i >= list.size()) continue;
            CCmnControl* view = list[i];
            if (!view->IsVisible() || view->IgnoresMouse()) continue;
            // Only the topmost hit is hovered. Views below it, and those with a negative id, still
            // get their Input, but views below a blocking one only lose their hover flag.
            if (found || block || view->GetId() < 0) {
                if (view->IsHovered()) view->SetHovered(false);
                if (!block) {
                    view->Input();
                    // An Input that activated a control ends the pass, so the blocked flag and the
                    // cursor keep their previous values.
                    if (activated != nullptr) return;
                }
            } else {
                if (view->HitTest(px, py)) {
                    if (!view->IsHovered()) view->SetHovered(true);
                    hovered = view;
                    found = true;
                } else if (view->IsHovered()) {
                    view->SetHovered(false);
                }
                view->Input();
                if (activated != nullptr) return;
            }
            // Tested after Input, which may have closed the view. An active window blocks whatever
            // comes later in the walk, while its own children, listed after it, have already been
            // served.
            if (view->IsActive() && view->IsVisible()) {
                block = true;
                const auto below = [layer](const CCmnControl* c) { return c != nullptr && c->layer < layer; };
                // A control on a lower layer may still hold the focus from before the blocking
                // view opened. One on the same layer keeps it.
                if (below(hovered) || below(pressed) || below(activated)) ClearFocus();
            }
        }
    }
    blocked = block;
    if (!found && hovered != nullptr) {
        hovered->SetHovered(false);
        hovered = nullptr;
    }
    if (hovered != nullptr) {
        cursorKind = hovered->cursorKind >= 0 && hovered->cursorKind < kCursorKindNone ? hovered->cursorKind : 0;
    } else {
        cursorKind = defaultCursorKind;
    }
    ApplyCursor();
    DispatchLeftButton(px, py);
}

void CWindowLayerSet::DispatchLeftButton(int px, int py) {
    const CMouseState* mouse = FindMouseState();
    const bool held = mouse != nullptr && (mouse->held & kMouseLeft) != 0;
    // A click needs the release to land on the control that took the press. The pressed pointer
    // stays set here and is dropped by a later pass without the button held.
    if (mouse != nullptr && (mouse->released & kMouseLeft) != 0 && pressed != nullptr && pressed->IsEnabled() &&
        pressed->HitTest(px, py)) {
        activated = pressed;
        pressed->Click();
        return;
    }
    if (held) {
        if (pressed != nullptr) {
            // Dragging off the control releases its look and dragging back restores it, with no
            // second press sound or handler.
            if (pressed->HitTest(px, py) && pressed->IsEnabled()) {
                if (!pressed->IsToggle()) pressed->SetPressed(true);
            } else if (!pressed->IsLatched() && !pressed->IsToggle()) {
                pressed->SetPressed(false);
            }
            return;
        }
        int downX = -1;
        int downY = -1;
        // The place where the button went down decides, so holding the button and sliding onto a
        // control does not press it.
        GetMousePressPos(kMouseLeft, &downX, &downY);
        if (hovered != nullptr && hovered->HitTest(downX, downY) && hovered->IsVisible()) {
            // The press handler may clear the focus and with it both pointers, so the lines below
            // work on a local copy.
            CCmnControl* control = hovered;
            pressed = control;
            const bool toggle = control->IsToggle();
            if (!toggle) control->Press();
            // A toggle flips first, so its handler reads the new state. A plain control runs its
            // handler first, and one disabled by that handler is not marked as pressed.
            if (control->IsEnabled()) control->SetPressed(toggle ? !control->IsPressed() : true);
            if (toggle) control->Press();
        }
        return;
    }
    if (pressed != nullptr) {
        if (!pressed->IsLatched() && !pressed->IsToggle()) pressed->SetPressed(false);
        pressed = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Layer switches

void CWindowLayerSet::SetLayersActive(const SLayerSwitch* entries, int count, bool wait, bool instant) {
    if (entries == nullptr) return;
    std::array<bool, kWindowLayerCount> changed{};
    // The counter nests the switches: off, off, on, on takes it through 1, 2, 1, 0, and only the
    // first off and the last on change the state. A surplus on leaves it at -1, so the next off
    // only returns it to 0.
    auto apply = [&](int layer, bool on, bool force, bool atOnce) {
        auto& state = layerStates_[static_cast<std::size_t>(layer)];
        auto& counter = disableCounters_[static_cast<std::size_t>(layer)];
        const int onState = atOnce ? kLayerOnInstant : kLayerOnAnimated;
        const int offState = atOnce ? kLayerOffInstant : kLayerOffAnimated;
        // A forced switch sets the state whatever the count is, and leaves the count unchanged.
        if (force) {
            state = on ? onState : offState;
            changed[static_cast<std::size_t>(layer)] = true;
            return;
        }
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        if (on) {
            if (counter == 1) {
                state = onState;
                changed[static_cast<std::size_t>(layer)] = true;
                if (layer == kMainMapLayer && screen.m_InfoLayerOff) screen.m_InfoLayerOff = false;
            }
            // The count stops at its limit, since stepping past it would be signed overflow.
            if (counter != std::numeric_limits<std::int32_t>::min()) --counter;
        } else {
            if (counter == 0) {
                state = offState;
                changed[static_cast<std::size_t>(layer)] = true;
                if (layer == kMainMapLayer && screen.m_HudShownA) {
                    screen.m_InfoLayerOff = true;
                    GetMapBalloonSet().CloseAll();
                }
            }
            if (counter != std::numeric_limits<std::int32_t>::max()) ++counter;
        }
    };
    for (int i = 0; i < count; ++i) {
        const SLayerSwitch& entry = entries[i];
        if (entry.layer < 0 || entry.layer >= kWindowLayerCount) continue;
        apply(entry.layer, entry.on, entry.force, instant);
        // The partner layer goes through its own counter, so it may keep its state when the first
        // one changes. It is neither forced nor instant, whatever the entry or the call says.
        if (entry.layer == kPairedLayer) apply(kPairLayer, entry.on, false, false);
    }
    if (instant) {
        // One update walk lets the views see the new states at once. An instant switch then
        // returns without waiting, even if asked to wait.
        UpdateViews();
        return;
    }
    // Whole frames run inside this call, so other controls may act before it returns. Only layers
    // whose state changed are watched; a switch that merely moved a counter does not wait.
    if (wait) {
        while (AnyBusy(changed)) (void)RunFrame();
    }
}

bool CWindowLayerSet::AnyBusy(const std::array<bool, kWindowLayerCount>& changed) const {
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        if (!changed[static_cast<std::size_t>(layer)]) continue;
        for (const CCmnControl* view : lists_[static_cast<std::size_t>(layer)]) {
            if (view->IsBusy()) return true;
        }
    }
    return false;
}

bool CWindowLayerSet::IsAnyControlBusy() const {
    std::array<bool, kWindowLayerCount> all{};
    all.fill(true);
    return AnyBusy(all);
}

// ---------------------------------------------------------------------------------------------
// The frame's walks over the layers: 0 up, list order, by index (a control may open or close
// others while it runs).

void CWindowLayerSet::UpdateViews() {
    for (auto& list : lists_) {
        // The size is read again on each step, so a view appended to this list during the walk is
        // still updated in it.
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->Update();
    }
    // A switch state lasts for one update walk: views must react to it in Update, because
    // afterwards every layer reads as steady.
    layerStates_.fill(kLayerSteady);
}

void CWindowLayerSet::DrawAllViews() {
    for (auto& list : lists_) {
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->Draw();
    }
}

void CWindowLayerSet::DrawViews() {
    for (auto& list : lists_) {
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->DrawPass();
    }
    // Flushed once, after the last DrawPass, so prims queued by any layer go out together.
    FlushPrim2DList();
}

void CWindowLayerSet::RelayoutAll() {
    for (auto& list : lists_) {
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->Relayout();
    }
}
