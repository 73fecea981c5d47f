// Painters of the strategic map's animated controls: the clock button's burst of its speed image
// while the clock runs and its flash and pulse while it is stopped, the navigation line with the
// marker that pops and sends out a ring when a new entry arrives, and the speech-plate back.
// Counters are the caller's, in 1/60 s; a negative counter means no animation.
#pragma once

#include "ui/sprites/map_info_painters.h"
#include "ui/sprites/painter_common.h"

struct STimeBurstPrims {
    CPrimSprt image;  // the speed image, growing and fading
    CPrimSprt right;  // sprite 878, moving right
    CPrimSprt left;   // sprite 877, moving left
};

struct SMainLineNaviPrims {
    CPrimStretch3 bar;
    CPrimSprt ring;
    CPrimSprt marker;
};

// The running clock's burst for the speed image kind (147-149), shown while the counter is 0-39.
void DrawTimeSpeedBurst(STimeBurstPrims* prims, const SPrimPoint& position, int counter, int imageKind);
// The stopped clock's flash (sprite 879, counters 21-59) and pulse (sprite 813, period 120).
void DrawTimeAlertFlash(CPrimSprt* prim, const SPrimPoint& position, int counter);
void DrawTimeAlertPulse(CPrimSprt* prim, const SPrimPoint& position, int counter);
// The pulse's alpha at a counter of 0 or more.
[[nodiscard]] int GetTimeAlertPulseAlpha(int counter);

// The navigation bar at the position and its marker at the marker point, popping for counters 0-30.
void DrawMainLineNavi(SMainLineNaviPrims* prims, const SPrimPoint& position, const SPrimPoint& marker, int counter);

// The player's action gauge: the speech-plate back, the action's label, a frame and his face
// plate filled with what is left of the action.
struct SMainBehaviorGaugePrims {
    CPrimStretch9 plate;
    CPrimFont label;
    CPrimStretch9 frame;
    SFacePlatePrims face;
};
void DrawMainBehaviorGauge(SMainBehaviorGaugePrims* prims, const SPrimPoint& position);
// The system text that labels an action kind (values above 49 are none); -1 for none.
[[nodiscard]] int GetBehaviorLabelText(int kind);
// What is left of an action: 1 - elapsed / total, a total below 2 counting as 1.
[[nodiscard]] float GetBehaviorGaugeFill(int elapsed, int total);

// The speech plate's back over the box.
void SetSerifuPlateBack(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
