// The battle's minimap: the control that draws the central 128 x 128 cells of the field (camps,
// a dot for every unit with troops, the ground the camera sees and short-lived pings) and maps
// between minimap points and field cells, and the window in the bottom-right corner that turns
// clicks and drags on it into camera moves. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/toolkit/window.h"

class CWarUnit;

// The battle camera is in one of its close-up states (its states 10, 11 and 12).
[[nodiscard]] bool IsBattleCameraCloseUp();

class CBattleMinimapCtrl : public CCmnControl {
public:
    static constexpr int kDots = 42;
    static constexpr int kPings = 50;
    static constexpr int kCamps = 8;
    static constexpr int kPingLife = 360;
    static constexpr int kFirstCell = 64;
    static constexpr int kLastCell = 191;
    static constexpr float kWorldMin = 16000.0f;
    static constexpr float kWorldSpan = 32000.0f;

    struct Ping {
        std::uint8_t active = 0;
        std::int32_t time = 0;
        const CWarUnit* unit = nullptr;
        std::array<float, 4> position{};
    };
    struct Cell {
        int x = 0;
        int z = 0;
    };

    void ClearPings();
    // The first free slot takes the ping (nothing when all 50 are active).
    void AddPing(const float world[4]);
    void AddUnitPing(const CWarUnit* unit);
    // A unit or camp at world (x, z): its point on the control.
    [[nodiscard]] SPrimPoint MapWorld(float x, float z) const;
    // The cell-snapped point of the view outline, relative to the control.
    [[nodiscard]] SPrimPoint WorldToMinimap(const float world[4]) const;
    [[nodiscard]] Cell MinimapToCell(const SPrimPoint& point) const;
    // The point (in screen units) lies over cells 64-191 on both axes.
    [[nodiscard]] bool IsPointInArea(const SPrimPoint& point, Cell* out) const;
    void Draw() override;

    std::array<float, kDots> dotValues{};
    struct Prims {
        CPrimSprt base;
        std::array<CPrimSprt, kCamps> camps;
        std::array<CPrimSprt, kDots> dots;
        std::array<CPrimSprt, 2 * kPings> pings;
        std::array<CPrimLine, 4> outline;
    } prims;
    std::array<std::array<SPrimPoint, 2>, 4> outlineEnds{};
    std::array<Ping, kPings> pingSlots{};
    std::int32_t dotsShown = 0;

private:
    void DrawCampMarks(const SPrimPoint& at);
    void DrawUnitDots(const SPrimPoint& at);
    void UpdateViewOutline(const SPrimPoint& at);
    void DrawPings(const SPrimPoint& at);
};

// A ping at a world point on the battle minimap (nothing without the minimap).
void AddMinimapPing(const float world[4]);

class CBattleMinimapWin : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    CBattleMinimapWin() { layer = kLayer; }
    static constexpr int kSize = 140;
    static constexpr int kControlId = 289;
    static constexpr int kHoverId = 1093;
    static constexpr int kHelpText = 21;

    void Update() override;
    void Draw() override;
    void Input() override;
    void Relayout() override;
    void Open() override;
    void Close() override;
    // The mouse on the minimap: a drag centres the camera on the cell under the cursor every
    // frame after the first; a click (release exactly where the press was) centres it once with
    // sound 0. True when the camera was asked to move.
    bool HandleMouse();

    CBattleMinimapCtrl minimap;
    std::uint8_t dragging = 0;
    SPrimPoint pressAt{};
};

// The camera centred on the cell when it lies in the battle area; always true.
bool CenterCameraOnCell(int cx, int cz);
