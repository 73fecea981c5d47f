// The three windows that describe a scenario while the player chooses one: the title (start date
// and title on a banner), the minimap (the land's 60 cities in the colours of the forces holding
// them, with the city's name under the mouse) and the explanation text. Their owner places them,
// puts them on its layer and points them at a scenario record whenever it likes; they read the
// record every frame.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/view.h"

class CScenario;

inline constexpr int kMinimapCities = 60;
inline constexpr int kMinimapWidth = 488;
inline constexpr int kMinimapHeight = 340;
inline constexpr int kMinimapMarkerSide = 12;

// The start year as shown (within -400..350) and the month as shown (1-12).
[[nodiscard]] int ShownScenarioYear(int startYear);
[[nodiscard]] int ShownScenarioMonth(int startMonth);
// "%d%s" of a value and a system text (the year's or the month's unit), in the buffer.
const char* FormatWithUnit(char (&buffer)[32], int value, int unitText);
inline constexpr int kYearUnitText = 528;
inline constexpr int kMonthUnitText = 527;
// One text of the scenario windows: glyph size 18, the anchor point at (x, y), queued on the 2-D
// list; wrapped at the line width (4 pixels between lines) when one is given, never shrunk.
void DrawScenarioText(CPrimFont* prim, const char* text, float x, float y, int colour, int anchor,
                      float lineWidth = 0.0f);

// Start year, start month and title on the title banner; never hit.
class CScenarioTitleWin : public CCmnControl {
public:
    CScenarioTitleWin();
    void Draw() override;

    const CScenario* record = nullptr;
    CPrimStretch3 plate;
    CPrimFont year;
    CPrimFont month;
    CPrimFont title;
};

// City marker i's rectangle in the minimap's own coordinates.
[[nodiscard]] SViewRect MinimapMarkerRect(int city);
// The pulsing rings' scale at phase p (0-58): ring 0 for phases 0-29, ring 1 for 11-39; -1 when
// the ring is not shown.
[[nodiscard]] float MinimapRingScale(int ring, int phase);

class CScenarioMinimapWin : public CCmnControl {
public:
    CScenarioMinimapWin();
    // The name of the city under the mouse in the frame's pointer tip.
    void Update() override;
    void Draw() override;
    // The colour index city i is drawn in: the record's (none, 69, for 70 or more or an invalid
    // record), or without a record that of the force holding the city in the running game.
    [[nodiscard]] int CityColour(int city) const;
    // The first city (in id order) whose hit view holds the point; -1 for none.
    [[nodiscard]] int CityAt(int px, int py) const;

    CPrimSprt background;
    struct SMarker {
        CPrimSprt swatch;
        CPrimSprt frame;
    };
    std::array<SMarker, kMinimapCities> markers{};
    CPrimSprt rings[2];
    std::array<CCmnDrawView, kMinimapCities> cityViews{};
    // Null: the running game's cities.
    const CScenario* record = nullptr;
    std::int32_t highlightedCity = -1;
    std::int32_t ringPhase = 0;
};

// The scenario's explanation on a dialog back.
class CScenarioExplainWin : public CCmnControl {
public:
    void Draw() override;

    const CScenario* record = nullptr;
    SWinBack9 back;
    CPrimFont text;
};
