// Two parts of the on-map city plate: the domestic-work bar (a caption, the city's own value and
// its total with the towns' share over one gauge) and the training pips (three rows of three, one
// row per training value). Each shows the city whose id the plate gives it (-1 until then) and
// draws only while the plate shows it.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/toolkit/view.h"

class COnMapCityNaiseiBarInfoWin : public CCmnControl {
public:
    // By the screen mode (3 commerce, 4 agriculture, 5 culture, 6 public support; nothing in
    // any other mode or for a city outside 0-59).
    void Draw() override;

    std::int32_t cityId = -1;
    SCityNaiseiBarPrims prims;
    CPrimFont caption;  // starts empty
    std::array<char, 16> captionText{};
};

class COnMapCityKunrenInfoWin : public CCmnControl {
public:
    void Draw() override;

    std::int32_t cityId = -1;
    std::array<CPrimSprt, 9> pips;
};

// The level a training value shows: 1 below 1000, 2 below 2000, else 3 (the value taken within
// 0-3000).
[[nodiscard]] constexpr int CityKunrenLevel(int value) {
    const int v = value < 0 ? 0 : value > 3000 ? 3000 : value;
    return v >= 2000 ? 3 : v < 1000 ? 1 : 2;
}

// What the domestic bar shows in a screen mode: the caption's system text, the value ceilings of
// the city's own value, the scale and whether the overlay sprite shows; text -1 draws nothing.
struct SCityNaiseiBarRow {
    int captionText;
    int ownCap;
    float scale;
    bool overlay;
};
[[nodiscard]] constexpr SCityNaiseiBarRow CityNaiseiBarRow(int mode) {
    switch (mode) {
        case 3: return {505, 9999, 6000.0f, true};
        case 4: return {506, 9999, 6000.0f, true};
        case 5: return {507, 9999, 6000.0f, true};
        case 6: return {663, 5000, 1000.0f, false};
        default: return {-1, 0, 1.0f, false};
    }
}
