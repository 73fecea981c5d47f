// What the tests' list players share: their frame hooks, the test for screen layers on the
// move and the click. The frame hooks: Each player chains itself in front of the frame
// services' window-message handler; a player that arms again (after a fixture's set-up put its
// own services in place) leaves the handler alone while another player is in front, since that
// one already calls it in turn.
#pragma once

#include <algorithm>
#include <vector>

#include "lists/list_window.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

using ListPlayerFrameHook = void (*)();

inline std::vector<ListPlayerFrameHook>& ListPlayerFrameHooks() {
    static std::vector<ListPlayerFrameHook> hooks;
    return hooks;
}
inline bool IsListPlayerFrameHook(ListPlayerFrameHook hook) {
    const std::vector<ListPlayerFrameHook>& hooks = ListPlayerFrameHooks();
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
}
inline void AddListPlayerFrameHook(ListPlayerFrameHook hook) {
    if (!IsListPlayerFrameHook(hook)) ListPlayerFrameHooks().push_back(hook);
}

// The screen layers a list switches off before it appears (and on after it has gone) are still
// moving in this frame.
inline bool ListLayersSwitching(const CWindowLayerSet& layers) {
    for (const int layer : kIchiranScreenLayers) {
        const int state = layers.LayerState(layer);
        if (state == kLayerOnAnimated || state == kLayerOffAnimated) return true;
    }
    return false;
}

// A left click on the control, as the dispatch gives it: the press (a toggle flips), then the
// release over it.
inline void ClickListPlayerControl(CCmnControl& control) {
    CWindowLayerSet& layers = GetWindowLayers();
    const bool toggle = control.IsToggle();
    if (!toggle) control.Press();
    if (control.IsEnabled()) control.SetPressed(toggle ? !control.IsPressed() : true);
    if (toggle) control.Press();
    layers.PressControl(&control);
    if (!control.IsLatched() && !toggle) control.SetPressed(false);
}

}  // namespace zorel::test
