// Gauges built from stretched sprites: a background bar and fills drawn at their full length, cut
// off by a mask, either a box that writes only depth over the part beyond the value (the fill
// behind it at depth 0.1 loses there) or a sprite that writes only alpha (the fill drawn by
// destination alpha shows only inside it). The rounded ends of the fills stay whole at any
// value. Fractions run 0 (empty) to 1 (full); one of 0 or below hides its fill and mask.
#pragma once

#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/painter_common.h"

inline constexpr float kGaugeDepth = 0.1f;

struct SGaugeBarPrims {
    CPrimStretch3 back;
    CPrimBoxFill mask;
    CPrimStretch3 fill;
};

struct SLevelGaugePrims {
    CPrimStretch3 back;
    CPrimBoxFill firstMask;
    CPrimStretch3 first;
    CPrimBoxFill secondMask;
    CPrimStretch3 second;
    CPrimSprt scale;
};

struct SStackSegmentPrims {
    CPrimBoxFill mask;
    CPrimStretch3 fill;
    CPrimStretch3 darken;
};

// Segment 2 lies first, so segment 0 draws last, on top.
struct SStackBarPrims {
    CPrimStretch3 back;
    SStackSegmentPrims segments[3];  // segments 2, 1, 0
};

struct SCityNaiseiBarPrims {
    CPrimSprt icon;
    CPrimStretch3 back;
    CPrimStretch3 ceiling;
    CPrimStretch3 current;
};

struct SHeiryokuGaugePrims {
    CPrimStretch3 back;
    CPrimSprt fill;
};

struct SStepCellPrims {
    CPrimStretch3 back;
    CPrimStretch3 mask;
    CPrimSprt fillMask;
    CPrimStretch3 fill;
};

struct SSwitchSliderPrims {
    CPrimSprt firstLeft;
    CPrimStretch3 firstCells[4];
    CPrimSprt firstRight;
    CPrimSprt empties[5];  // steps 1-4; the first is kept hidden
    CPrimSprt secondLeft;
    CPrimStretch3 secondCells[4];
    CPrimSprt secondRight;
    CPrimSprt knob;
};

void DrawGaugeBar(SGaugeBarPrims* prims, const SPrimPoint& position, float width, float fraction);
// Level 0-3 (any other counts as 0) sets the fills' unit length: bar length / 3 x level.
void DrawLevelGaugeShort(SLevelGaugePrims* prims, const SPrimPoint& position, int level, float first, float second);
void DrawLevelGaugeLong(SLevelGaugePrims* prims, const SPrimPoint& position, int level, float first, float second);
// Segment kinds 0-2; the pulse counter darkens segments of kind 0 while it is 0 or above.
void DrawStackBar(SStackBarPrims* prims, const SPrimPoint& position, const SPrimPoint& size, const float fractions[3],
                  const int kinds[3], int counter);
void DrawCityNaiseiBar(SCityNaiseiBarPrims* prims, const SPrimPoint& position, float current, float scale,
                       float ceiling, bool icon);
// Three groups of three pips, levels 0-3.
void DrawCityKunrenPips(CPrimSprt prims[9], const SPrimPoint& position, const int levels[3]);
void DrawHeiryokuGauge(SHeiryokuGaugePrims* prims, const SPrimPoint& position, float width, float fraction,
                       bool ownSide);
// The alpha-mask prim samples only its own textures; no other texture is touched.
void DrawJinPlateGauge(CPrimSprtAlphaMask* prim, const SPrimPoint& position, float a, float b);
// A vertical step cell of 16 x height; the fill shows from top to bottom (plus extra) of the cell.
void DrawStepCell(SStepCellPrims* prims, const SPrimPoint& position, float height, float top, float bottom,
                  float extra);
void DrawStepCellFirst(SStepCellPrims* prims, const SPrimPoint& position, float height, float top, float bottom,
                       float extra);
// First and second values 0-4 (clamped), the knob's visual state 0-5.
void DrawSwitchSlider(SSwitchSliderPrims* prims, const SPrimPoint& position, int first, int second, int state);
