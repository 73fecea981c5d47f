// Two parts of the on-map city plate: the domestic-work bar (three bar faces, an icon and a
// label) and the training pips (three rows of three). Each holds a value (-1 until the plate sets
// it) and its prims, built in order and destroyed in reverse with the part.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/view.h"

struct SCityNaiseiBarPrims {
    std::array<CPrimStretch3, 3> bars;
    CPrimSprt icon;
    CPrimFont label;  // starts empty
};

class COnMapCityNaiseiBarInfoWin : public CCmnControl {
public:
    std::int32_t value = -1;
    SCityNaiseiBarPrims prims;
};

class COnMapCityKunrenInfoWin : public CCmnControl {
public:
    std::int32_t value = -1;
    std::array<std::array<CPrimSprt, 3>, 3> rows;
};
