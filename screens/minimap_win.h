// The minimap in the bottom-right corner of the map screen: a fixed picture of the whole map, a
// dot per city in its owner's colour, the outline of the ground the main camera sees and a short
// ping at the place of every new event-history entry. A click moves the camera's look-at point
// there, a drag keeps moving it while the button is held, and a small button turns the camera
// back to heading 0. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

// The window's size and the id of its map control and of its heading button.
inline constexpr int kMinimapWinWidth = 186;
inline constexpr int kMinimapWinHeight = 112;
inline constexpr int kMinimapCtrlId = 289;
inline constexpr int kMinimapHeadingButtonId = 1093;
inline constexpr int kMinimapLayer = 8;
// The map grid the minimap shows: cells of 250 world units, 1440 x 1120 cells; the picture covers
// the columns 128-1311 and the rows 130-989.
inline constexpr int kMinimapCellSize = 250;
inline constexpr int kMinimapGridColumns = 1440;
inline constexpr int kMinimapGridRows = 1120;
inline constexpr int kMinimapFirstColumn = 128;
inline constexpr int kMinimapFirstRow = 130;
inline constexpr int kMinimapPictureColumns = 1184;
inline constexpr int kMinimapPictureRows = 860;
// Pings at a time, and the phase at which a ping ends (it runs 0, 2, ..., 58).
inline constexpr int kMinimapPingSlots = 5;
inline constexpr int kMinimapPingEnd = 60;
// The pointer must move more than this (the sum of both axes) before a press drags the view.
inline constexpr int kMinimapDragThreshold = 10;
inline constexpr int kMinimapCityDots = 60;

// A point on the map grid.
struct SMinimapCell {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// The map picture, the city dots, the view's outline and the pings.
class CMinimapCtrl : public CCmnWindow {
public:
    CMinimapCtrl();

    // Runs out the pings and turns the history entries written since the last update into pings.
    void Update() override;
    // Fills the prims and queues them as one range (nothing while hidden or the list is full).
    void Draw() override;

    // The slot for a new ping at the place: the slot already pinging there, else the first free
    // one, else slot 0.
    [[nodiscard]] int FindPingSlot(std::int32_t mapX, std::int32_t mapZ) const;
    // The screen transform of the control at (x, y) and the four lines of the view's outline.
    void UpdateViewFootprint(float ax, float ay);
    // A world point (x and z used) to its screen point on the minimap (z 0, w 1).
    void WorldToMinimap(const float world[4], float out[4]) const;
    // A screen point to its map-grid cell, and whether that cell lies on the grid.
    void MinimapToGrid(std::int32_t sx, std::int32_t sy, SMinimapCell* cell) const;
    [[nodiscard]] bool IsOnMapGrid(std::int32_t sx, std::int32_t sy, SMinimapCell* cell) const;

    struct SPrims {
        CPrimSprt backSprite;
        CPrimSprt mapSprite;
        std::array<std::array<CPrimSprt, 2>, kMinimapCityDots> cityDots;
        CPrimScissor clipOn;
        std::array<CPrimLine, 4> footprint;
        CPrimScissor clipOff;
        std::array<SMinimapPulsePrims, kMinimapPingSlots> pings;
    };

    std::array<std::int32_t, kMinimapPingSlots> pingTimer{};
    std::array<std::int32_t, kMinimapPingSlots> pingMapX{};
    std::array<std::int32_t, kMinimapPingSlots> pingMapZ{};
    std::array<SPrimPoint, kMinimapPingSlots> pingPos{};
    SPrims prims;
    // Minimap to screen (row vectors): the identity with the control's last drawn position.
    std::array<float, 16> toScreen{};
    // The ring index of the newest history entry already pinged; -1 at first.
    std::int32_t lastJishouIndex = -1;
};

// The window that holds the map control and the heading button and reads the mouse over them.
class CMinimapWinBase : public CCmnWindow {
public:
    CMinimapWinBase();

    void Open() override;
    void Close() override;
    // The heading button's state from the zoom level and the still background.
    void Update() override;
    // The window layers' input pass: the press, drag and release over the map.
    void Input() override;
    // The same, true when the mouse was used by the minimap this frame.
    bool HandleMouse();
    void Relayout() override;
    // The heading button turns the camera back to heading 0.
    void OnHeadingButtonClick();

    std::int32_t pressX = -1;
    std::int32_t pressY = -1;
    bool dragging = false;
    CCmnControl* pressedControl = nullptr;
    CMinimapCtrl map;
    CImageButton headingButton;

private:
    void ResetPress();
};

// The map cell (x, z) as a world point on the ground.
void MinimapCellToWorld(const SMinimapCell& cell, float out[4]);
