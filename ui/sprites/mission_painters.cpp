#include "ui/sprites/mission_painters.h"

#include <algorithm>

#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kMissionPlateStates = 6;
constexpr int kMissionIssuerIcons = 10;
constexpr int kMissionFaceLimit = 1400;
constexpr int kMissionBlinkPeriod = 40;
// The tenth button's icons are drawn in gold, the others as they are.
constexpr std::uint32_t kMissionPrivilegeTint = 0xFF60D0FFu;

[[nodiscard]] bool MissionNoStations() { return g_RscStationTable == nullptr; }

[[nodiscard]] float MissionSpriteHeight(RSC_SPRITE_ID id) { return GetSpriteSize(id).y; }

// One part of the gauge from its left end over the fraction of the length; hidden at 0.
void MissionGaugePart(CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position, float fraction) {
    if (fraction <= 0.0f) return HidePrims(prim);
    (void)PaintStretch3(prim, id, position, {kNinmujouGaugeWidth * std::min(fraction, 1.0f), kNinmujouGaugeHeight},
                        1.0f, 2.0f, 1.0f, true);
}

}  // namespace

void DrawNinmujouButtonPlate(SNinmujouPlatePrims* prims, int drawState, const SPrimPoint& position,
                             const SPrimPoint& size) {
    if (MissionNoStations()) return HidePrims(&prims->plate);
    const int state = drawState >= 0 && drawState < kMissionPlateStates ? drawState : 0;
    (void)PaintStretch3(&prims->plate, kNinmujouPlateSprite + state, position, size, 8.0f, 8.0f, 8.0f, true);
}

void SetNinmujouIssuerIcon(CPrimSprt* prim, int icon, int frameKind, const SPrimPoint& position) {
    if (MissionNoStations() || icon < 0 || icon >= kMissionIssuerIcons) return HidePrims(prim);
    if (!PaintSprite(prim, kNinmujouIssuerSprite + icon, position)) return;
    prim->colour = frameKind >= 3 ? kMissionPrivilegeTint : 0xFFFFFFFFu;
}

void DrawNinmujouGauge(SNinmujouGaugePrims* prims, const SPrimPoint& position, float value, float withAddition,
                       int blink) {
    if (MissionNoStations()) return HidePrims(&prims->back, &prims->addition, &prims->value, &prims->blink);
    (void)PaintStretch3(&prims->back, kNinmujouGaugeBackSprite, position, {kNinmujouGaugeWidth, kNinmujouGaugeHeight},
                        1.0f, 2.0f, 1.0f, true);
    MissionGaugePart(&prims->addition, kNinmujouGaugeAddSprite, position, withAddition);
    MissionGaugePart(&prims->value, kNinmujouGaugeValueSprite, position, value);
    if (blink < 0) return HidePrims(&prims->blink);
    // A triangle wave over the period: dark at 0, brightest half-way.
    const int phase = blink % kMissionBlinkPeriod;
    const int rise = phase <= kMissionBlinkPeriod / 2 ? phase : kMissionBlinkPeriod - phase;
    const auto alpha = static_cast<std::uint32_t>(rise * 160 / (kMissionBlinkPeriod / 2));
    prims->blink.SetBox(position, {kNinmujouGaugeWidth, kNinmujouGaugeHeight});
    prims->blink.colour = alpha << 24 | 0x00FFFFFFu;
    prims->blink.SetBlendIndex(kBlendAdditive);
    prims->blink.SetHidden(false);
}

void DrawSmallFace(SSmallFacePrims* prims, int faceId, const SPrimPoint& position, const SPrimPoint& size,
                   std::uint32_t colour) {
    if (MissionNoStations() || faceId < 0 || faceId >= kMissionFaceLimit) return HidePrims(&prims->face, &prims->frame);
    const bool shown = DrawBushouFace(&prims->face, faceId, position, size);
    prims->face.colour = colour;
    prims->face.SetHidden(!shown);
    (void)PaintStretch3(&prims->frame, kSmallFaceFrameSprite, position, size, 2.0f, 2.0f, 2.0f, true);
}

void SetNoticePlateSprite(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (MissionNoStations()) return HidePrims(prim);
    (void)PaintStretch3(prim, kNoticePlateSprite, position, {width, MissionSpriteHeight(kNoticePlateSprite)}, 24.0f,
                        8.0f, 24.0f, true);
}

void DrawHeaderPlate(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (MissionNoStations()) return HidePrims(prim);
    (void)PaintStretch3(prim, kHeaderPlateSprite, position, {width, MissionSpriteHeight(kHeaderPlateSprite)}, 12.0f,
                        4.0f, 48.0f, true);
}

void DrawHeaderSubPlate(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (MissionNoStations()) return HidePrims(prim);
    (void)PaintStretch3(prim, kHeaderSubPlateSprite, position,
                        {width, MissionSpriteHeight(kHeaderSubPlateSprite)}, 12.0f, 4.0f, 12.0f, true);
}
