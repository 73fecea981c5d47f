// A single control made into a window, so that one button or one key-guide line can slide in and
// out with the animated-window templates like a whole window. The wrapper draws nothing and takes
// no input: everything visible is the control's, which the owner reaches directly.
#pragma once

#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

template <class T>
class CCmnAnimeControlBaseWin : public CCmnWindow {
public:
    // Shown on its layer but not that layer's active window, so that the controls of the layers
    // below stay usable; the control follows it on the same layer (or keeps its own when the
    // wrapper's layer is not a shared one) and so slides under the wrapper's transform.
    void Open() override {
        CCmnWindow::Open();
        SetActive(false);
        AddChild(&control, layer >= 0 && layer < kWindowLayerCount ? layer : -1);
    }
    // The control leaves the frame before the wrapper.
    void Close() override {
        RemoveChild(&control);
        CCmnWindow::Close();
    }

    T control;
};
