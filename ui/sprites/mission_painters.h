// The painters of the mission-letter bar and the header: a letter button's plate by draw state,
// the issuer icon, the letter's progress gauge, the small face in its frame, the notice plate and
// the header's main and second-row plates. Draw states are a button's visual state 0-5 (normal,
// hovered, pressed, disabled, pressed and hovered, disabled and hovered). Without the station
// table every painter hides its prims.
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"

// The sprites they put on the prims.
inline constexpr RSC_SPRITE_ID kNinmujouPlateSprite = 1537;  // + draw state 0-5
inline constexpr RSC_SPRITE_ID kNinmujouIssuerSprite = 1561;  // + icon 0-9
inline constexpr RSC_SPRITE_ID kNinmujouGaugeBackSprite = 1600;
inline constexpr RSC_SPRITE_ID kNinmujouGaugeValueSprite = 1599;
inline constexpr RSC_SPRITE_ID kNinmujouGaugeAddSprite = 1603;
inline constexpr RSC_SPRITE_ID kSmallFaceFrameSprite = 1543;
inline constexpr RSC_SPRITE_ID kNoticePlateSprite = 7;
inline constexpr RSC_SPRITE_ID kHeaderPlateSprite = 1011;
inline constexpr RSC_SPRITE_ID kHeaderSubPlateSprite = 1013;

// The letter gauge's length and height.
inline constexpr float kNinmujouGaugeWidth = 128.0f;
inline constexpr float kNinmujouGaugeHeight = 4.0f;

struct SNinmujouPlatePrims {
    CPrimStretch3 plate;
};

// Drawing order: the track, the expected part, the reached part, the blink over a full gauge.
struct SNinmujouGaugePrims {
    CPrimStretch3 back;
    CPrimStretch3 addition;
    CPrimStretch3 value;
    CPrimBoxFill blink;
};

struct SSmallFacePrims {
    CPrimSprt face;
    CPrimStretch3 frame;
};

void DrawNinmujouButtonPlate(SNinmujouPlatePrims* prims, int drawState, const SPrimPoint& position,
                             const SPrimPoint& size);
// Icons 0-9; another icon hides the prim. The frame kind's variant (3-5 the tenth button) only
// tints the icon.
void SetNinmujouIssuerIcon(CPrimSprt* prim, int icon, int frameKind, const SPrimPoint& position);
// Value and value with addition 0-1; the blink phase 0-38 lights the full gauge (-1 none).
void DrawNinmujouGauge(SNinmujouGaugePrims* prims, const SPrimPoint& position, float value, float withAddition,
                       int blink);
// The face (0-1399) in its frame; the face prim is hidden for another id.
void DrawSmallFace(SSmallFacePrims* prims, int faceId, const SPrimPoint& position, const SPrimPoint& size,
                   std::uint32_t colour);
void SetNoticePlateSprite(CPrimStretch3* prim, const SPrimPoint& position, float width);
void DrawHeaderPlate(CPrimStretch3* prim, const SPrimPoint& position, float width);
void DrawHeaderSubPlate(CPrimStretch3* prim, const SPrimPoint& position, float width);
