// A frame's window layers: 19 ordered lists of controls, drawn from layer 0 up and hit-tested
// from layer 18 down (within a layer the control added last is drawn last and hit first); the
// hovered, pressed and activated controls of the mouse dispatch; the cursor kinds; and per layer
// a switch state with a disable counter, so that nested dialogs switch the layers below them off
// and on again. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/toolkit/view.h"

class CCmnControl;

// Layer switch states.
inline constexpr int kLayerStateNone = 0;
inline constexpr int kLayerOnAnimated = 1;
inline constexpr int kLayerOffAnimated = 2;
inline constexpr int kLayerSteady = 3;
inline constexpr int kLayerOnInstant = 4;
inline constexpr int kLayerOffInstant = 5;

// One entry of SetLayersActive.
struct SLayerSwitch {
    std::int32_t layer = 0;
    bool on = false;
    bool force = false;
};

class CWindowLayerSet {
public:
    // The start state of a frame that becomes current (the lists stay).
    void Init();
    // Empties the 19 lists (the controls are untouched).
    void Clear();
    void ResetLayerStates();

    void AddView(CCmnControl* view);
    // Forgets the control as hovered, pressed or activated, then takes every occurrence of it off
    // its layer's list.
    void RemoveView(CCmnControl* view);
    // Takes every control that lies in the block of memory off the lists, and forgets it as
    // hovered, pressed or activated, without touching the controls: for a block of windows that
    // goes (or has gone) at once.
    void RemoveViewsWithin(const void* begin, std::size_t bytes);

    // The mouse dispatch of one pass of a modal loop.
    void UpdateMouse();
    [[nodiscard]] int GetHoveredControlId() const;
    [[nodiscard]] int GetActivatedControlId() const;
    // A key decides on a control: an enabled one is activated and clicked, a disabled one plays
    // its refused sound.
    void PressControl(CCmnControl* control);
    void SetFocus(CCmnControl* control);
    void ClearFocus();

    // Switches layers on and off (see the source); with wait, runs frames until no control of a
    // changed layer is busy; with instant, updates the views at once.
    void SetLayersActive(const SLayerSwitch* entries, int count, bool wait, bool instant);

    // A control on any layer animates (for the tools that work the interface as a player).
    [[nodiscard]] bool IsAnyControlBusy() const;

    // Every control's update (layers 0 to 18, list order), then every state steady.
    void UpdateViews();
    // Every control's draw (the frame's second update).
    void DrawAllViews();
    // Every control's draw pass inside the scene, then the 2-D list flushed under key -1.
    void DrawViews();
    void RelayoutAll();

    [[nodiscard]] const std::vector<CCmnControl*>& Layer(int layer) const {
        return lists_[static_cast<std::size_t>(layer)];
    }
    [[nodiscard]] int LayerState(int layer) const { return layerStates_[static_cast<std::size_t>(layer)]; }
    [[nodiscard]] int DisableCounter(int layer) const { return disableCounters_[static_cast<std::size_t>(layer)]; }
    void SetLayerState(int layer, int value) { layerStates_[static_cast<std::size_t>(layer)] = value; }

    CCmnControl* hovered = nullptr;
    CCmnControl* pressed = nullptr;
    CCmnControl* activated = nullptr;
    std::int32_t defaultCursorKind = 0;
    std::int32_t cursorKind = kCursorKindNone;
    bool blocked = false;

private:
    void Forget(const CCmnControl* view);
    [[nodiscard]] bool AnyBusy(const std::array<bool, kWindowLayerCount>& changed) const;
    void DispatchLeftButton(int px, int py);

    std::array<std::vector<CCmnControl*>, kWindowLayerCount> lists_{};
    std::array<std::int32_t, kWindowLayerCount> layerStates_{};
    std::array<std::int32_t, kWindowLayerCount> disableCounters_{};
};

// The layer set of the current frame (the default frame's while none is current).
[[nodiscard]] CWindowLayerSet& GetWindowLayers();
