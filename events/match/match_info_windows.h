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

// Both large portraits fitted to the screen and the emblem centred between them.
class CInfoVSWinBase : public CCmnWindow {
public:
    CInfoVSWinBase() { layer = kInfoLayer; }
    void Open() override;
    void Draw() override;

    struct SPrims {
        std::array<std::array<CPrimSprt, 3>, 2> portraits;
        CPrimSprt emblem;
    };
    SPrims prims;
    std::array<int, 2> faces{-1, -1};
    bool duelEmblem = true;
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
