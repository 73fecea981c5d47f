// Single sprites a window puts at a point (caption titles, selection rings, numbered plates,
// officer-button marks, effect and judgement icons, the city mark, cursor guide and battle
// banner, the loading line) and the small animations that run on a counter the caller advances
// by one each frame (the message page marker, the minimap pulse, the loading emblem). Scaled
// about its centre: the position is the top-left corner at scale 1 and the box grows around the
// sprite's centre. Alphas are 0-1.
#pragma once

#include "ui/sprites/painter_common.h"

struct SPageMarkerPrims {
    CPrimSprt bob;
    CPrimQuad turn;
};

struct SMinimapPulsePrims {
    CPrimSprt first;
    CPrimSprt second;
};

struct SLoadingEmblemPrims {
    CPrimSprt back;
    CPrimQuad ring;
    CPrimQuad glow;
    CPrimSprt caption;
};

// The title image of caption index 0-138; -1 for any other index.
[[nodiscard]] RSC_SPRITE_ID GetCaptionTitleSprite(int index);

void SetCaptionTitleSprite(CPrimSprt* prim, const SPrimPoint& position, int index);
void SetSelectRingSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha);
// The army commander's mark on the composition's unit panels, scaled about its centre.
void SetCommanderMarkSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha);
// The plate behind a composition unit panel's buttons and values, 252 x 68.
void SetHenseiPanelBackSprite(CPrimSprt* prim, const SPrimPoint& position);
inline constexpr RSC_SPRITE_ID kCommanderMarkSprite = 303;
inline constexpr RSC_SPRITE_ID kHenseiPanelBackSprite = 305;
void SetKizunaMarkSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha);
void SetNumberedIconSprite(CPrimStretch3* prim, const SPrimPoint& position, float width, int plate, float scale,
                           float alpha);
void SetBushouButtonFrame(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha);
void SetBushouButtonMark(CPrimSprt* prim, const SPrimPoint& position, int mark, float scale, float alpha);
// A negative value has no icon: the prim is hidden.
void SetBosshuuEffectIcon(CPrimSprt* prim, const SPrimPoint& position, int value);
void SetShobatsuIcon(CPrimSprt* prim, const SPrimPoint& position, int kind);
void SetCityInfoMark(CPrimSprt* prim, const SPrimPoint& position, bool dim);
void SetCursorGuideSprite(CPrimSprt* prim, const SPrimPoint& point);
void SetBattleCenterBanner(CPrimSprt* prim);
// The work result's plan stamp (success or failure), scaled about its centre; the bond icon.
void SetWorkResultStampSprite(CPrimSprt* prim, const SPrimPoint& position, bool success, float scale);
void SetWorkResultBondSprite(CPrimSprt* prim, const SPrimPoint& position);
void SetLoadingLineQuad(CPrimQuad* prim, const SPrimPoint& position, const SPrimPoint& size, bool place);

// The vertical bob of the page marker at counter a (a >= 0).
[[nodiscard]] float GetPageMarkerOffset(int a);
void DrawMessagePageMarker(SPageMarkerPrims* prims, const SPrimPoint& position, int counter);
// The scale of the first and second minimap rings at counter a; negative when a ring is hidden.
[[nodiscard]] float GetMinimapRingScale(int a, int ring);
void DrawMinimapPulse(SMinimapPulsePrims* prims, const SPrimPoint& point, int counter);
void DrawLoadingEmblem(SLoadingEmblemPrims* prims, const SPrimPoint& position, int counter);
