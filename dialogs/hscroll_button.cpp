/*
 * Makes a marked button look pressed whatever its own state, and reads frame hover from the shared
 * window layers.
 */
#include "dialogs/hscroll_button.h"

#include "ui/toolkit/window_layers.h"

int CHScrollButtonBase::GetVisualState() const {
    if (!marked) return CCmnButton::GetVisualState();
    return CCmnControl::IsHovered() ? kButtonPressedHovered : kButtonPressed;
}

void CHScrollButtonBase::SetMarked(bool on) {
    marked = on;
    // Marking sets no pressed bit, since GetVisualState tests the mark first.
    if (!on) SetPressed(false);
}

bool CHScrollButtonBase::IsFrameHovered() const { return GetWindowLayers().hovered == this; }
