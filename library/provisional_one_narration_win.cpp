/*
 * Draws a one-line hint beside the mouse for a single frame. Step consumes the frame's request,
 * measures the text, sizes a plate round it and queues the plate, then the text. Drop discards a
 * request without drawing.
 */
#include "library/provisional_one_narration_win.h"

#include "app/frame.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

// Where the line stands off the cursor, and its plate's margin.
constexpr float kNarrationOffset = 16.0f;
constexpr int kNarrationMargin = 8;
constexpr int kNarrationHeight = 20;

}  // namespace

COneNarrationString::COneNarrationString() {
    label.glyphSize = 20.0f;
    label.colourSlot = 7;
    label.anchor = 0;
}

void COneNarrationWin::Step(CFrame& frame) {
    const bool asked = frame.narrationRequested && frame.narration != nullptr && frame.narration[0] != '\0';
    // Cleared before the early return, so a request with an empty line does not linger into the
    // next frame.
    frame.narrationRequested = false;
    shown = asked;
    if (!asked) return;
    line.SetText(frame.narration);
    const CMouseState* mouse = FindMouseState();
    // Without a mouse state the hint stands at 16, 16.
    atX = (mouse != nullptr ? mouse->x : 0.0f) + kNarrationOffset;
    atY = (mouse != nullptr ? mouse->y : 0.0f) + kNarrationOffset;
    STextSize size;
    line.MeasureText(&size);
    const int textWidth = static_cast<int>(size.width);
    // A text 100 wide gets a plate 100 + 2 * 8 = 116 wide and 20 + 8 = 28 high.
    SetPlateSprite(&plate, {atX, atY},
                   {static_cast<float>(textWidth + 2 * kNarrationMargin),
                    static_cast<float>(kNarrationHeight + kNarrationMargin)});
    QueueControlPrims(&plate);
    line.label.Draw(0, -1, static_cast<int>(atX) + kNarrationMargin, static_cast<int>(atY) + kNarrationMargin / 2,
                    textWidth + kNarrationMargin, kNarrationHeight);
}

void COneNarrationWin::Drop(CFrame& frame) {
    frame.narrationRequested = false;
    shown = false;
}

COneNarrationWin& GetOneNarrationWin() {
    static COneNarrationWin window;
    return window;
}
