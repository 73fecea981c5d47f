// The registration of a map balloon window's two part controls (the transform control before the
// window and the reset control after it) in the window layers of the current frame.
#pragma once

#include "ui/toolkit/anime_window.h"

// One part: its transform back to rest, the window its parent, the window's layer its own when
// that layer is 0-18, and appended to that layer's list in the current frame's layer set (the
// default frame's while none is current).
void AttachBalloonPart(CCmnWindow& window, CCmnSetVSTrans2D& part);
void AttachBalloonPart(CCmnWindow& window, CCmnResetVSTrans2D& part);

// Both parts in order, the window's own open step run between them (so the first stands before
// everything the window puts on its layer and the second after it).
template <class OpenStep>
void AttachBalloonParts(CCmnWindow& window, CAnimeWindowState& parts, OpenStep&& openStep) {
    AttachBalloonPart(window, parts.setTransform);
    openStep();
    AttachBalloonPart(window, parts.resetTransform);
}
inline void AttachBalloonParts(CCmnWindow& window, CAnimeWindowState& parts) {
    AttachBalloonParts(window, parts, [] {});
}
