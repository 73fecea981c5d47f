// The balloon panel the map's balloons share: a framed panel with one caption line (the name of
// what it shows), which the balloons with figures of their own draw over with their own prims.
// Each keeps what it was given; a refresh brings its caption up to date. Main thread only.
#pragma once

#include <cstddef>

#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr std::size_t kBalloonCaptionBytes = 64;

class CMapBalloonWinBase : public CCmnWindow {
public:
    // The set-up: the id and rectangle of its slot of the map's balloon table (when it has one),
    // then on its layer of the current frame once, hidden and taking no input.
    bool Init();
    // What the balloon shows brought up to date (its caption).
    virtual void Refresh() {}
    // What the balloon forgets when the map's balloons hide it.
    virtual void OnClose() {}
    // The framed panel with the caption, while visible.
    void Draw() override;
    // The caption, cut at the last whole character within 64 bytes; none for null.
    void SetCaption(const char* text);

    char caption[kBalloonCaptionBytes + 1] = {};
    // Its slot of the map's balloon table; -1 for a balloon of another screen.
    int balloonSlot = -1;

protected:
    CPrimStretch9 frame_;
    CTextLabel label_;
};
