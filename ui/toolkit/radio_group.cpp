/*
 * Keeps one member of a button group latched. AddButton makes the group each member's click
 * handler; a click arrives in OnMemberClick, which selects the control the window layers hold as
 * activated and then fires the group's own click.
 */
#include "ui/toolkit/radio_group.h"

#include <algorithm>

#include "ui/toolkit/window_layers.h"

namespace {

// A host above this layer does not pass its layer on; the member or group keeps its own.
constexpr int kHighestSharedLayer = 18;

void Latch(CCmnControl* control, bool on) {
    control->SetPressed(on);
    control->SetLatched(on);
}

}  // namespace

void CSwitchControl::AddButton(CCmnControl* button, bool select) {
    CCmnView* host = owner != nullptr ? owner : this;
    button->parent = host;
    if (host->layer <= kHighestSharedLayer) button->layer = host->layer;
    button->SetClickHandler(this, &CSwitchControl::OnMemberClick);
    Latch(button, false);
    members.push_back(button);
    if (select || selected == nullptr) {
        if (selected != nullptr) Latch(selected, false);
        selected = button;
        Latch(button, true);
    }
}

void CSwitchControl::Select(CCmnControl* member) {
    for (CCmnControl* m : members) {
        const bool chosen = member != nullptr && m == member;
        // Set only on a match, so Select(nullptr) releases every member but leaves selected as it
        // was.
        if (chosen) selected = m;
        Latch(m, chosen);
    }
    CWindowLayerSet& layers = GetWindowLayers();
    layers.activated = nullptr;
    CCmnControl* pressed = layers.pressed;
    // Members got their pressed state in the loop above; only a pressed control from outside the
    // group still needs releasing.
    if (pressed != nullptr && pressed->IsPressed() &&
        std::find(members.begin(), members.end(), pressed) == members.end()) {
        pressed->SetPressed(false);
    }
    layers.pressed = nullptr;
}

void CSwitchControl::AddToFrame() {
    if (owner != nullptr && owner->layer <= kHighestSharedLayer) layer = owner->layer;
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    for (CCmnControl* m : members) layers.AddView(m);
}

void CSwitchControl::RemoveFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(this);
    for (CCmnControl* m : members) layers.RemoveView(m);
}

void CSwitchControl::OnMemberClick() {
    // activated is read as the argument, before Select clears it.
    Select(GetWindowLayers().activated);
    Click();
}
