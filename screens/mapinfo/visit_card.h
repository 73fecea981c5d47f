// The card of the officer being visited, on the right of the screen while the visit window is
// open: his force and name, how close he and the player's officer stand (hidden when he is the
// player's officer), his standing and abilities, five more values, four markers of the player's
// running timers with him and one of his status, with two buttons: the relationship screen and
// the officer list. The visit window owns the card, places it and opens and closes it with
// itself. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "screens/mapinfo/officer_panels.h"
#include "ui/toolkit/window.h"


inline constexpr int kVisitCardId = 299;
inline constexpr int kVisitCardWidth = 186;
inline constexpr int kVisitCardHeight = 444;
inline constexpr int kVisitCardLayer = 9;
inline constexpr int kVisitCardRelationButton = 300;
inline constexpr int kVisitCardListButton = 301;
inline constexpr int kVisitCardTexts = 32;
inline constexpr int kVisitCardMarkers = 5;

class CHoumonBushouInfoWin : public CCmnWindow {
public:
    CHoumonBushouInfoWin();
    void Update() override;
    void Draw() override;
    void Open() override;
    void Close() override;

    // Button 300: the relationship screen with the visited officer in focus.
    void OpenRelationScreen();
    // Button 301: the officer list holding only the visited officer.
    void OpenOfficerList();

    // The closeness block's colours as the last draw left them: the two lines' colour slots (7,
    // or 1 from 80 on), and whether the block is shown.
    [[nodiscard]] bool ClosenessShown() const { return closenessShown; }
    [[nodiscard]] int ClosenessColour(int line) const { return closenessColour[static_cast<std::size_t>(line & 1)]; }

    CImageButton relationButton;
    CImageButton listButton;
    BushouInfoRef officer;
    struct SPrims {
        SWinBack9 back;
        SForceFlagPrims flag;
        std::array<CPrimFont, kVisitCardTexts> texts;
        std::array<CPrimStretch3, 2> separators;
    } prims;
    std::array<CCmnMarkerString, kVisitCardMarkers> markers;

private:
    int nextText = 0;
    bool closenessShown = false;
    std::array<int, 2> closenessColour{7, 7};
    // The next font prim with the text at the point: colour slot, fit width, anchor.
    void Text(const char* text, float x, float y, int colour, float fit, int anchor);
};
