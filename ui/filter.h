// The full-screen dimming filter that a caller builds for the time of a fade: it covers the
// whole screen on one window layer at a dim level and takes no input.
//
// Provisional: until the system windows are built nothing is drawn; the filter keeps its state
// and notes "FilterShow <dim> <layer>" and "FilterHide" in the call log (app/call_log.h).
#pragma once

#include "ui/toolkit/view.h"

class CFilter : public CCmnControl {
public:
    CFilter() = default;
    ~CFilter();
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // Covers the screen on the layer (0-18; another layer is taken as 18) at the dim level
    // (0-255, clamped).
    void Show(int dim, int layer);
    // Takes the filter off its layer; nothing when it is not shown.
    void Hide();
    [[nodiscard]] bool IsShown() const { return shown_; }

private:
    bool shown_ = false;
    int dim_ = 0;
    int layer_ = 0;
};
