// The narration line: the one-line hint box that follows the mouse pointer. Every screen frame
// owns one; a control or screen that wants to explain what lies under the pointer asks for it in
// each frame in which the hint applies, and the box is shown for that frame beside the pointer,
// kept inside the screen. Nothing shows in a frame in which nobody asked. The text is copied
// (at most 64 bytes, cut on a whole character), so a caller's buffer may change before the draw.
// Main thread only.
#pragma once

#include "ui/sprites/painter_common.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

// The box itself: a label (text size 20, style 7, anchor 0) on the common window back.
class COneNarrationString : public CCmnString {
public:
    COneNarrationString();
    // Id and rectangle only (the text size stays 20).
    void SetIdAndRect(int newId, int px, int py, int w, int h) override { SetIdAndRectOnly(newId, px, py, w, h); }
    // Queues the backdrop, the box and the label below the pointer (above it near the bottom).
    void Draw() override;

    SWinBack9 back;
    // Where the box went in its last draw, and how many draws there were (for the screens'
    // tests and tooltips).
    int boxX = 0;
    int boxY = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    int drawCount = 0;
};

class COneNarrationWin : public CCmnWindow {
public:
    COneNarrationWin();

    // Asks for the hint in this frame (an empty text still shows its box); none asks for nothing.
    void Ask(const char* text);
    // The request is withdrawn and the text forgotten.
    void Clear();
    [[nodiscard]] bool IsRequested() const { return requested != 0; }
    // The asked text (none when nothing is asked for or shown).
    [[nodiscard]] const char* Text() const { return line.GetText(); }

    // The frame's enter step: hidden, off any layer, request cleared.
    void Attach();
    // Shown exactly when asked for: moves to the pointer and clears the request; without a
    // request the label's style goes back to 7.
    void Update() override;
    // Draws the box while shown.
    void Draw() override;
    // A frame that is not drawn: hidden, and the request goes all the same.
    void Drop();

    std::uint8_t requested = 0;
    COneNarrationString line;
};
