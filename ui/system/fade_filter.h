// The three full-screen helpers that darken or soften what lies below a window:
// - CFade, the screen fade of every frame: a black box over the whole screen on window layer 17
//   whose counter (1/60 s) drops by 2 each frame; FadeOutScreenAndWait and FadeInScreenAndWait
//   start it on the current frame and pump frames until it has run out.
// - CFilter, the dimming filter a window puts on a layer below itself: a soft copy of the screen
//   (the backdrop), a black or dark red dimming box, or both, by its level.
// - BackdropPrim, the one screen copy: queued on the 2-D list, it copies everything drawn so far
//   into one 512 x 512 texture, which the filters and the glass prims draw stretched.
// Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/toolkit/view.h"

class Prim2DContext;

namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

inline constexpr std::uint32_t kFadeCaptureSize = 512;
inline constexpr int kFadeLayer = 17;

class CFade : public CCmnControl {
public:
    enum : std::int32_t { kFadeIn = 0, kFadeOut = 1 };

    // Clear: fading in, counter 0, duration 1, the whole screen, layer 17.
    CFade();

    // A new direction restarts the fade over n (counter and duration n); n of 0 then ends it at
    // once. A call in the current direction with n above 0 changes nothing. Returns n.
    std::uint32_t Start(std::int32_t toDirection, std::uint32_t n);
    // Black at once (direction out, counter 0, duration 1).
    void SetBlack();
    // The counter drops by 2 (to 0 from 1).
    void Update() override;
    // The box at the fade's alpha, queued on every frame (also at alpha 0, when it draws nothing).
    void Draw() override;

    // The box's alpha for the current counter: 255 is black.
    [[nodiscard]] std::uint8_t Alpha() const;
    // Fading out and run out.
    [[nodiscard]] bool IsBlack() const { return direction == kFadeOut && counter == 0; }

    std::int32_t direction = kFadeIn;
    CPrimBoxFill box;
    std::uint32_t counter = 0;
    std::uint32_t duration = 1;
};

// The current frame's fade (the stand-by frame's while none is current).
[[nodiscard]] CFade& GetCurrentFade();
// Fades the current frame to black over n units and runs frames until the fade has run out or
// a frame returns nonzero; with quit requested the screen goes black at once.
void FadeOutScreenAndWait(std::uint32_t n);
// The same back to clear; with quit requested nothing at all.
void FadeInScreenAndWait(std::uint32_t n);
// The current frame's fade is black.
[[nodiscard]] bool IsScreenFadedOut();

// Mode bits of a filter.
inline constexpr std::uint8_t kFilterBackdrop = 1u << 0;
inline constexpr std::uint8_t kFilterBlack = 1u << 1;
inline constexpr std::uint8_t kFilterDarkRed = 1u << 3;
inline constexpr int kFilterBlackAlpha = 204;
inline constexpr int kFilterDarkRedAlpha = 245;

// The mode bits of a level: 0 backdrop; 1 black; 2 backdrop and black; 3 dark red; 4 backdrop and
// dark red; any other none.
[[nodiscard]] std::uint8_t FilterModeOfLevel(int level);

class CFilter : public CCmnControl {
public:
    // Mode 0, counter 0, duration 1.
    CFilter() = default;
    // Off its layer when it is still on one.
    ~CFilter() override;
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // The whole screen at the level, on the layer when it is 0-18 (else the filter keeps its
    // own), inactive for input, at full strength, appended to the layer of the current frame.
    void Show(int level, int toLayer);
    // Full strength; off its layer, the frame's references to it cleared.
    void Hide();
    void Update() override;
    // While visible: the backdrop, then the dimming box (see the source).
    void Draw() override;

    // The dimming box's alpha for the current counter (0 without a dimming bit).
    [[nodiscard]] std::uint8_t DimAlpha() const;

    std::uint8_t mode = 0;
    CPrimSprt sprite;
    CPrimBoxFill box;
    std::uint32_t counter = 0;
    std::uint32_t duration = 1;

private:
    // Shown and not hidden since: a filter never shown has no layer to leave, so one that a
    // long-lived manager holds asks nothing of the frames when the program ends.
    bool shown_ = false;
};

// Clears the current frame's hovered, pressed and captured references to the control and takes
// it off its layer's list.
void DetachFromLayer(CCmnControl* control);

// The one screen copy.
namespace BackdropPrim {
// Queues the copy on the 2-D list under the key (nothing without the texture).
void Queue(std::int32_t key);
// The same on a given context (none: nothing).
void QueueOn(Prim2DContext* context, std::int32_t key);
// The texture the copy fills, or none.
[[nodiscard]] PrimTexture Texture();
// The texture through the device, made once; false without a device or when it cannot be made.
[[nodiscard]] bool MakeTexture(vhgl::CDX9GraphicsDevice* device);
}  // namespace BackdropPrim

// Builds the screen copy's texture on first use, through the graphics system's device.
void CreateFadeFilter();
// Gives the texture back; before the graphics device goes.
void ReleaseFadeFilter();
// What the glass prims read: the copy's texture once a copy has filled it, else none.
[[nodiscard]] PrimTexture GetCapturedScreenTexture();
