// The field-battle screen's painters: gauges, plates, icons, the officers' face buttons, the
// mission summaries, the speech plates and the floating numbers. Counters are the caller's, in
// 1/60 s. Colours are prim colour words (red in the low byte).
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"

struct SBattleGunzeiPlatePrims {
    CPrimSprt first;   // kept hidden
    CPrimSprt second;  // kept hidden
    CPrimStretch3 plate;
};
void SetBattleGunzeiPlate(SBattleGunzeiPlatePrims* prims, const SPrimPoint& position, float width);
void SetBattleSprite(CPrimSprt* prim, const SPrimPoint& position, RSC_SPRITE_ID id);
// Marker 0-4 above the plate's middle; anything else hides it.
void SetBattlePlateMarker(CPrimSprt* prim, const SPrimPoint& anchor, float plateWidth, int marker);

struct SBattleUnitBackPrims {
    CPrimSprt back;
    CPrimSprt glow;
};
void SetBattleUnitInfoBack(SBattleUnitBackPrims* prims, const SPrimPoint& position, int kind, int highlight);

struct SBattleJinPlatePrims {
    CPrimStretch3 plate;
    CPrimStretch3 second;  // kept hidden
};
void SetBattleJinPlate(SBattleJinPlatePrims* prims, const SPrimPoint& position, float width, bool selected);
void SetBattleJinIcon(CPrimSprt* prim, const SPrimPoint& position, int n, bool alt);
[[nodiscard]] RSC_SPRITE_ID GetBattleHeikaIconSprite(int troopType);
void SetBattleHeikaIcon(CPrimSprt* prim, const SPrimPoint& position, int troopType, std::uint32_t colour);
// -1 for a kind without an icon or a variant above 2.
[[nodiscard]] RSC_SPRITE_ID GetBattleHeikiIconSprite(int weaponKind, int variant);
void SetBattleHeikiIcon(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int weaponKind,
                        int variant);

// The fighting-spirit gauge: a frame and ten segments of 10 points.
struct SToushiSegmentPrims {
    CPrimSprt sprite;
    CPrimSprt flash;
    CPrimSprt spare[2];  // kept hidden
};
struct SToushiGaugePrims {
    CPrimSprt frame;
    SToushiSegmentPrims segments[10];
};
void DrawBattleToushiGauge(SToushiGaugePrims* prims, const SPrimPoint& position, float step, const SPrimPoint& size,
                           int value, int threshold, int counter);
void HideBattleToushiGauge(SToushiGaugePrims* prims);

// The morale gauge: a frame and two bars in three colours.
struct SShikiGaugePrims {
    CPrimStretch3 frame;
    CPrimStretch3 lower;
    CPrimStretch3 upper;
};
void DrawBattleShikiGauge(SShikiGaugePrims* prims, const SPrimPoint& position, float width, float ratio);
void DrawBattleShikiBurst(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size, bool shown,
                          int counter);

// Troop numbers: six and five digits, leading zeros hidden.
void SetGunzeiTroopNumber(CPrimSprt digits[6], const SPrimPoint& position, int value, std::uint32_t colour);
void SetBattleTroopNumber(CPrimSprt digits[5], const SPrimPoint& position, int value, std::uint32_t colour);

void SetBattleMinimapMark(CPrimSprt* prim, const SPrimPoint& centre, bool ownSide);
void SetBattleMinimapUnitMark(CPrimSprt* prim, const SPrimPoint& centre, bool p, bool q, bool r);

// A masked portrait with a tint that adds its colour inside the mask.
struct SMaskedTintFacePrims {
    CPrimSprt mask;
    CPrimSprt portrait;
    CPrimSprt tint;
};
void DrawBattleFaceButton(SMaskedTintFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int faceId,
                          std::uint32_t colour, bool small, float alpha, bool tinted);
void SetBattleFaceButtonFrame(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, bool leader,
                              bool hovered, bool pressed);
void SetBattleFaceButtonRank(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int rank);

struct SBattleDouinFacePrims {
    SMaskedTintFacePrims face;
    CPrimSprt gauge;
};
void DrawBattleDouinFacePlate(SBattleDouinFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size,
                              int faceId, float fill, std::uint32_t colour, bool tinted);

void SetEffectMark(CPrimSprt* prim, const SPrimPoint& position, bool blue);
// Up to five prims: a minus and four digits (the value limited to 9999), placed at (0, 0).
void SetEffectNumber(CPrimSprt prims[5], int value);
void SetEffectSignedNumber(CPrimSprt prims[5], int value, bool withSign, bool coloured);

struct SNinmuIconPrims {
    CPrimSprt frame;
    CPrimSprt icon;
};
void SetNinmuInfoIcon(SNinmuIconPrims* prims, const SPrimPoint& position, float alpha);
struct SNinmuFacePrims {
    CPrimSprt frame;
    CPrimSprt mask;
    CPrimSprt portrait;
};
void DrawNinmuInfoFace(SNinmuFacePrims* prims, const SPrimPoint& position, int faceId, float alpha);
void DrawRoundFace(CPrimSprt* mask, CPrimSprt* portrait, const SPrimPoint& position, const SPrimPoint& size,
                   int faceId, float alpha);

struct SNinmuBadgePrims {
    CPrimSprt badge;
    CPrimSprt glow;
    CPrimSprt ring;
};
// The badge box (72 x 44 scaled about its centre) of the scale.
[[nodiscard]] SPrimPoint GetNinmuBadgeOrigin(const SPrimPoint& centre, float scale);
void DrawNinmuInfoBadge(SNinmuBadgePrims* prims, const SPrimPoint& centre, float scale, int alpha, int alphaOverride,
                        float glowScale, int glowAlpha, float ringScale, int ringAlpha);
void SetNinmuInfoBadge(CPrimSprt* prim, const SPrimPoint& centre, float scale, int alpha, int alphaOverride);

struct SNinmuSpeechPrims {
    CPrimStretch9 plate;
    CPrimSprt frame;
    SMaskedTintFacePrims face;
    CPrimFont text;
};
void DrawNinmuSpeechPlate(SNinmuSpeechPrims* prims, const SPrimPoint& position, int faceId, const char* text,
                          int alpha);
// The plate's width for a text of the width: text width + 60.
[[nodiscard]] float GetNinmuSpeechPlateWidth(float textWidth);

void SetBattleSerifuPlate(CPrimStretch3* prim, const SPrimPoint& position, float width, int kind);
