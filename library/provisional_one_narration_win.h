// Stand-in until the narration and record windows are built.
// The one-line hint at the mouse cursor: a caller that wants it sets the frame's line and raises
// its show request during the frame's update; at the end of the frame's second update the line
// is shown next to the cursor for that frame only and the request is cleared, so a hint must be
// asked for again in every frame. One window serves the frame that runs (only one runs at a
// time). Main thread only.
#pragma once

#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"

class CFrame;

class COneNarrationString : public CCmnString {
public:
    COneNarrationString();
};

class COneNarrationWin {
public:
    // Shows the frame's requested line (an empty or missing one shows nothing), queues it, and
    // clears the request.
    void Step(CFrame& frame);
    // Hidden, and the request cleared.
    void Drop(CFrame& frame);

    COneNarrationString line;
    CPrimStretch9 plate;
    bool shown = false;
    float atX = 0.0f;
    float atY = 0.0f;
};

[[nodiscard]] COneNarrationWin& GetOneNarrationWin();
