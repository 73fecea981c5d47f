/*
 * Draws a framed panel with one centred caption line. Init shapes the window from its table slot
 * and leaves it hidden on its layer; SetCaption copies the text into the window's own buffer; Draw
 * rebuilds the frame from the current position and size while the window is visible.
 */
#include "screens/mapinfo/map_balloon_base.h"

#include <cstring>

#include "text/big5_text.h"
#include "ui/instances/map_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kBalloonGlyph = 16.0f;
// The caption's colour: a light ink, read against the balloon's dark plate.
constexpr int kBalloonCaptionColour = 7;
// The caption's anchor: the panel's centre.
constexpr int kBalloonCaptionAnchor = 4;

}  // namespace

bool CMapBalloonWinBase::Init() {
    ApplyMapBalloonRow(*this, balloonSlot);
    GetWindowLayers().AddView(this);
    SetVisible(false);
    SetActive(false);
    return true;
}

void CMapBalloonWinBase::SetCaption(const char* text) {
    // The buffer is zeroed before the copy, so a null text leaves an empty caption and Draw then
    // queues the frame alone.
    std::memset(caption, 0, sizeof(caption));
    if (text != nullptr) (void)CopyBig5Text(caption, sizeof(caption), text, kBalloonCaptionBytes);
}

void CMapBalloonWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetBalloonFrame(&frame_, {static_cast<float>(at.x), static_cast<float>(at.y)},
                    {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&frame_);
    if (caption[0] == '\0') return;
    label_.text = caption;
    label_.glyphSize = kBalloonGlyph;
    label_.colourSlot = kBalloonCaptionColour;
    label_.anchor = kBalloonCaptionAnchor;
    label_.Draw(0, -1, at.x, at.y, width, height);
}
