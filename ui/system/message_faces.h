// The speaker faces of the message window: up to three officers' portraits above the box (left,
// middle, right). A face that changes fades in and one that leaves fades out; while the group's
// plain flag is set the side faces also slide in from, and out toward, their screen side.
// Officers who listen are drawn smaller and grey, the speaker on top. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/view.h"

inline constexpr int kFaceSlots = 3;
inline constexpr int kLastFaceId = 1399;
inline constexpr float kFaceSlideUnits = 50.0f;

struct SMessageFaceSlot {
    CPrimTransparencyAnime fade;
    CPrimVSTrans2D restore;
    std::array<CPrimSprt, 3> sprites{};
    std::int32_t officer = -1;
    std::int32_t face = -1;
    bool listener = false;
    bool shown = false;
    std::int32_t slide = 0;  // 0 still, 1 sliding in, 2 sliding out
    float offset = 0.0f;
};

struct SFaceRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class CMessageKaoGroupWin : public CCmnControl {
public:
    enum : std::int32_t { kLayoutAuto = 0, kLayoutTwo = 1, kLayoutThree = 2 };

    CMessageKaoGroupWin();
    void SetSpeaker(int officer, int slot, int variant);
    // The slot starts leaving when it shows a face, else it is emptied.
    void Leave(int slot);
    void Update() override;
    void Draw() override;

    // The drawing order of the three slots.
    [[nodiscard]] std::array<int, kFaceSlots> DrawOrder() const;
    // The slot's rectangle on the screen (before the slide and the listener's shrink); empty for
    // the middle slot in the two-face layout.
    [[nodiscard]] SFaceRect SlotRect(int slot, bool twoFaces) const;
    [[nodiscard]] bool UsesTwoFaceLayout() const;

    std::array<SMessageFaceSlot, kFaceSlots> slots{};
    bool plain = false;
    bool eventLayout = false;
    std::int32_t layoutMode = kLayoutAuto;
};

// A rectangle of the 1280 x 720 design scaled to cover the screen and centred.
[[nodiscard]] SFaceRect ScaleFaceRect(const SFaceRect& design, int screenWidth, int screenHeight);
