// The small display classes of the mission-letter bar and the main command bar: one button of the
// bar, which draws one letter slot (issuer icon, the assignee's face, the letter's text, a progress
// gauge and the state markers); the shortened-notice plate, which shows one line for 60 frames with
// a sound and fades in and out; and the speech plates and the action gauge of the main command bar,
// whose drawing belongs to that bar. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/map_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

// One slot of the mission-letter bar as its button draws it; the bar fills it every frame.
struct SNinmujouSlotInfo {
    std::int32_t letterId = -1;
    std::int32_t faceId = -1;
    // 0-9 (9 the tenth button); above 9 draws no plate and no icon.
    std::int32_t issuerIcon = -1;
    // The organisation level (0 city, 1 corps, 2 force), plus 3 on the tenth button.
    std::int32_t frameKind = -1;
    const char* text = "";
    std::uint8_t ownTask = 0;
    std::uint8_t achieved = 0;
    std::uint8_t request = 0;
    // 2 when the player's officer is among the letter's officers, else 0.
    std::int32_t mark = 0;
    std::uint8_t gaugeShown = 0;
    float gaugeValue = 0.0f;
    float gaugeAddition = 0.0f;
    std::uint8_t helpWanted = 0;
    // Runs 0, 2, ..., 38 while the gauge is full; -1 at rest.
    std::int32_t blinkCounter = -1;
};

inline constexpr int kNinmujouButtonWidth = 159;
inline constexpr int kNinmujouButtonHeight = 32;

class CNinmujouButton : public CCmnButton {
public:
    // Draws the slot record (nothing without one, or while hidden) and queues its prims.
    void Draw() override;

    // The record it draws; the button advances its blink counter.
    SNinmujouSlotInfo* slot = nullptr;
    // In drawing order, bottom first.
    struct SPrims {
        CPrimSprt frame;
        SNinmujouBackPrims plate;
        CPrimSprt issuerIcon;
        SNinmujouGlowPrims gauge;
        CPrimFont text;
        CPrimFont spareText;  // kept hidden
        CPrimSprt ownTask;
        CPrimSprt request;
        CPrimSprt helpWanted;
        SMaskedFacePrims face;
        CPrimSprt participation;
    } prims;
};

inline constexpr std::size_t kNinmujouNoticeBytes = 128;
inline constexpr int kNinmujouNoticeFrames = 60;
inline constexpr int kNinmujouNoticeWidth = 192;
inline constexpr int kNinmujouNoticeHeight = 58;

// The alpha of the notice in frame 0-59: a six-frame fade in, full, a six-frame fade out.
[[nodiscard]] std::uint8_t NinmujouNoticeAlpha(int frame);

class CNinmujouTanshuku : public CCmnWindow {
public:
    // The text (cut at 127 bytes between characters) shows from the next update, with its sound;
    // setting it again while it shows starts it over.
    void Show(const char* source);
    // Hidden at once.
    void Hide() { counter = -1; }
    [[nodiscard]] bool IsShowing() const { return counter >= 0; }

    // Counts the notice's frames: the sound at frame 0 (none while the game is quitting), gone
    // after frame 59.
    void Update() override;
    // The plate and its text at the frame's alpha while the notice shows.
    void Draw() override;

    struct SPrims {
        CPrimStretch3 plate;
        CPrimFont text;
    } prims;
    std::uint8_t alpha = 255;
    // -1 hidden; 0-59 the frames shown.
    std::int32_t counter = -1;
    std::array<char, kNinmujouNoticeBytes> text{};
};

