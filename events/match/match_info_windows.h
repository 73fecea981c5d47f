// The windows that show who meets whom before a match's commands begin: the versus picture of
// both large portraits with the emblem between them, an officer window naming each side (or its
// force) in the upper corners, and a parameter window with each side's deciding ability and
// special skill in the lower corners, gathered in one information window. Main thread only.
#pragma once

#include <array>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

namespace event_match {

inline constexpr int kInfoLayer = 17;
inline constexpr int kInfoRevealTick = 60;

// The 1280 x 720 design fitted to a screen: the factor and the offset added after scaling. The
// picture always fills the screen and overflows a screen of another shape.
struct SMatchFit {
    float k = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};
[[nodiscard]] SMatchFit FitMatchDesign(int screenW, int screenH);
// The parameter window's box on a screen: its corner by the side, 290 wide with a skill shown,
// else 224.
[[nodiscard]] SViewRect InfoParamRect(bool left, bool skill, int screenW, int screenH);
// Its label's and value's x inside the window.
[[nodiscard]] int InfoParamLabelX(bool left, bool skill);
[[nodiscard]] int InfoParamValueX(bool left, bool skill);
// Where the parameter window's plate starts in it: a narrow window on the right stands against the
// right end of the wide one's place, under its texts.
[[nodiscard]] int InfoParamPlateX(bool left, bool skill);

namespace ui {

class CInfoBushouWinBase : public CCmnWindow {
public:
    CInfoBushouWinBase() { layer = kInfoLayer; }
    void Open() override;
    void Update() override { tick += 2; }
    void Draw() override;
    // Plate, flag and text fade in over 11 updates.
    [[nodiscard]] int Alpha() const { return tick * 12 < 255 ? tick * 12 : 255; }

    int officer = -1;
    int tick = 0;
    bool showForce = false;
    bool left = true;
    struct SPrims {
        CPrimStretch3 plate;
        CPrimSprt flag;
        CPrimFont text;
    };
    SPrims prims;
    char name[64] = {};
};

class CInfoParamWinBase : public CCmnWindow {
public:
    CInfoParamWinBase() { layer = kInfoLayer; }
    void Open() override;
    void Update() override { tick += 2; }
    void Draw() override;

    int officer = -1;
    int tick = 0;
    bool duel = true;
    bool left = true;
    struct SPrims {
        CPrimStretch3 plate;
        CPrimFont label;
        CPrimFont value;
    };
    SPrims prims;
    CCmnSkillMarkerString skill;
    bool highlight = false;
    int skillLevel = 0;
};

// How the versus picture stands at a tick of its window (ticks since it opened): each side's
// portrait (its alpha and its scale about its centre) and the flash over it, and the emblem (it
// lands from five times its size) with its two flashes. From PlayWinner on (winnerTicks since it,
// -1 before) the loser's portrait fades and the winner's flash flares once more.
struct SVersusLook {
    std::array<float, 2> portraitAlpha{};
    std::array<float, 2> portraitScale{1.0f, 1.0f};
    std::array<float, 2> flashAlpha{};
    std::array<float, 2> flashScale{1.0f, 1.0f};
    float emblemAlpha = 0.0f;
    float emblemScale = 1.0f;
    float emblemFlashAlpha = 0.0f;   // the copy that only fades
    float emblemGlowAlpha = 0.0f;    // the copy that fades as it grows
    float emblemGlowScale = 1.0f;
};
[[nodiscard]] SVersusLook GetVersusLook(int tick, int winnerTicks, int winner);

// Both large portraits fitted to the screen and the emblem centred between them; each opening
// plays their arrival again, and PlayWinner marks the stronger side.
class CInfoVSWinBase : public CCmnWindow {
public:
    CInfoVSWinBase() { layer = kInfoLayer; }
    void Open() override;
    void Update() override;
    void Draw() override;
    // The left side (true) or the right side is marked as the stronger.
    void PlayWinner(bool leftWins);

    struct SPrims {
        // Left main, left flash, right main, right flash.
        std::array<std::array<CPrimSprt, 3>, 4> portraits;
        CPrimSprt emblem;
        CPrimSprt emblemFlash;
        CPrimSprt emblemGlow;
    };
    SPrims prims;
    std::array<int, 2> faces{-1, -1};
    bool duelEmblem = true;
    int tick = 0;
    int winnerTicks = -1;
    int winner = -1;
};

}  // namespace ui

class CInfoWindow : public CCmnWindow {
public:
    CInfoWindow() { layer = kInfoLayer; }
    CInfoWindow(const CInfoWindow&) = delete;
    CInfoWindow& operator=(const CInfoWindow&) = delete;

    using CCmnWindow::Setup;
    void Setup(int a, int b, bool duel, bool showForce);
    void Open() override;
    // The parameter windows grow in from tick 60.
    void Update() override;
    void Close() override;

    std::array<ui::CInfoBushouWinBase, 2> officers;
    std::array<ui::CInfoParamWinBase, 2> params;
    ui::CInfoVSWinBase versus;
    CCmnSetVSTrans2D setTransform;
    CCmnResetVSTrans2D resetTransform{&setTransform};
    int tick = 0;
};

}  // namespace event_match
