// The loading window of a match's scene: while the scene's 3-D data loads in the background, an
// indicator pulses and turns in the lower right corner. It stands beside the information window
// in the scene's manager. Main thread only.
#pragma once

#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/window.h"

namespace event_match::ui {

class CInfoLoadingWinBase : public CCmnWindow {
public:
    CInfoLoadingWinBase();
    // Opened with its active bit cleared; the opened flag set (Close clears it).
    void Open() override;
    void Close() override;
    void Update() override { tick += 2; }
    // The indicator at (screen width - 237, screen height - 150) at the tick counter.
    void Draw() override;

    int tick = 0;
    bool opened = false;
    SLoadingEmblemPrims prims;
};

}  // namespace event_match::ui
