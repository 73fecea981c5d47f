// Painters that the information windows over the strategic map share (and a few windows of other
// screens): the officer face plate with its gauge, the small 9-slice frame, the pulsing
// information plate and mark, the city information plate, and the town icons.
#pragma once

#include "ui/sprites/painter_common.h"

// The face plate's prims in drawing order.
struct SFacePlatePrims {
    CPrimSprt mask;
    CPrimSprt portrait;
    CPrimSprt tint;  // kept hidden here
    CPrimSprt gauge;
};

struct SFacePlateArgs {
    SPrimPoint size;
    int faceId = -1;
    float fill = 0.0f;  // 0-1, the part of the gauge filled from below
    int counter = -1;   // 0 or more: the rising and falling highlight; negative: the fill gauge
};

// The portrait masked by sprite 955 with the gauge of sprite 898 over it.
void DrawBushouFacePlate(SFacePlatePrims* prims, const SFacePlateArgs& args, const SPrimPoint& position);
// The small frame: 9-slice 998 over the box.
void SetInfoFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
// The pulse's alpha: 255 down to 127 and back over 60 counts; -1 for a negative counter.
[[nodiscard]] int GetOnMapInfoPulseAlpha(int counter);
// The information plate (3-slice 1616, width x 32) and mark (sprite 1617), pulsing with the
// counter (a negative one leaves the alpha as it is).
void SetOnMapInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width, int counter);
void SetOnMapInfoMark(CPrimSprt* prim, const SPrimPoint& position, int counter);
// The city information plate: 3-slice 1649 over width x 24.
void SetCityInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width);

// The town icon of the icon group (0-5), variant (0-2) and town kind; -1 out of range.
[[nodiscard]] RSC_SPRITE_ID GetTownIconSpriteId(int group, int variant, int townKind);
// Its size; (0, 0) for an id outside 756-1805.
[[nodiscard]] SPrimPoint GetTownIconSize(int group, int variant, int townKind);
