/*
 * Writes sprites, boxes, colours and blends into prims the caller owns and keeps no state, so
 * animation comes from the counter passed with each call. The face plate stacks mask, portrait and
 * gauge. The information plate and its mark take their alpha from one pulse function, so equal
 * counters give them equal brightness, and the town icon's size is looked up through its sprite
 * id.
 */
#include "ui/sprites/map_info_painters.h"

#include <algorithm>

#include "app/ui_colors.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr RSC_SPRITE_ID kMaskSprite = 955;
constexpr RSC_SPRITE_ID kGaugeSprite = kPortraitGaugeSprite;
constexpr std::uint32_t kInfoDepthAlways = 0;

// Also serves the 3-slice plate, whose prim pointer converts to CPrimSprt.
void SetAlpha(CPrimSprt* prim, std::uint32_t alpha) { prim->colour = WithAlpha(prim->colour, alpha); }

}  // namespace

void DrawBushouFacePlate(SFacePlatePrims* prims, const SFacePlateArgs& args, const SPrimPoint& position) {
    prims->tint.SetHidden(true);
    if (g_RscStationTable == nullptr) return HidePrims(&prims->mask, &prims->portrait, &prims->gauge);
    prims->mask.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->mask, kMaskSprite, position, args.size);
    prims->mask.SetBlendIndex(kBlendMaskWrite);

    const bool face = DrawBushouFace(&prims->portrait, args.faceId, position, args.size);
    prims->portrait.SetHidden(!face);
    prims->portrait.SetBlendIndex(kBlendMasked);
    // The colour is set to opaque white on each call, so a tint or fade left on the prim does not
    // carry over.
    UiColor white;
    MakeLinearColor(white, 255, 255, 255, 255);
    prims->portrait.colour = PrimColourOf(white);

    CPrimSprt& gauge = prims->gauge;
    const SRscSpriteRect* row = FindSpriteRow(kGaugeSprite);
    // Without the gauge's sprite row just the gauge is hidden; mask and portrait stay as set
    // above.
    if (row == nullptr) return HidePrims(&gauge);
    SetPrimSpriteUV(g_RscStationTable, &gauge, kGaugeSprite);
    gauge.SetDepthFuncIndex(kInfoDepthAlways);
    const SPrimUvRect uv = UvRectOf(*row);
    if (args.counter >= 0) {
        // The alpha climbs to 255 at count 30 and is back at 0 at 60; counts 15 and 45 both give
        // 127. The counter is not wrapped: past 60 t is negative, and the clamp holds the alpha at
        // 0 before the cast to unsigned.
        const int t = args.counter <= 30 ? args.counter : 60 - args.counter;
        gauge.SetBox(position, args.size);
        SetAlpha(&gauge, static_cast<std::uint32_t>(std::clamp(static_cast<float>(t) * 8.5f, 0.0f, 255.0f)));
        gauge.SetHidden(false);
        return;
    }
    // The fill from below, with the lower part of the sprite.
    const float f = std::clamp(args.fill, 0.0f, 1.0f);
    // With a height of 100 and a fill of 0.25 the box starts 75 down and is 25 high, and the
    // texture skips its upper three quarters, so the sprite keeps its scale while it fills.
    const float h = uv.bottom - uv.top;
    gauge.SetBox({position.x, position.y + args.size.y * (1.0f - f)}, {args.size.x, args.size.y * f});
    gauge.uvTop = uv.top + h * (1.0f - f);
    gauge.uvBottom = gauge.uvTop + h * f;
    gauge.SetHidden(f == 0.0f);
}

void SetInfoFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    (void)PaintStretch9(prim, 998, position, size, 8.0f, 20.0f, 8.0f, 8.0f, 20.0f, 8.0f);
}

int GetOnMapInfoPulseAlpha(int counter) {
    if (counter < 0) return -1;
    const int m = counter % 60;
    // Counts 0, 10, 30 and 50 give 255, 212, 127 and 212, so the pulse starts at its brightest.
    const int t = m < 30 ? m : 60 - m;
    return static_cast<int>(255.0f - static_cast<float>(t * 255 / 30) * 0.5f);
}

void SetOnMapInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    if (!PaintStretch3(prim, 1616, position, {width, 32.0f}, 16.0f, 4.0f, 16.0f, true)) return;
    // The test matters because the -1 returned for a negative counter would turn into a huge
    // unsigned alpha.
    if (counter >= 0) SetAlpha(prim, static_cast<std::uint32_t>(GetOnMapInfoPulseAlpha(counter)));
}

void SetOnMapInfoMark(CPrimSprt* prim, const SPrimPoint& position, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    if (!PaintSprite(prim, 1617, position)) return;
    if (counter >= 0) SetAlpha(prim, static_cast<std::uint32_t>(GetOnMapInfoPulseAlpha(counter)));
}

void SetCityInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    (void)PaintStretch3(prim, 1649, position, {width, 24.0f}, 16.0f, 4.0f, 16.0f, true);
}

RSC_SPRITE_ID GetTownIconSpriteId(int group, int variant, int townKind) {
    if (group < 0 || group > 5 || variant < 0 || variant > 2) return -1;
    // In group 3, kind 9 starts at 1639, kinds 11 and 13 at 1636, and kinds 10, 12 and 14 at 1633.
    // Other kinds fall through to the general run.
    if (group == 3 && townKind >= 9 && townKind <= 14) {
        if (townKind == 9) return 1639 + variant;
        if (townKind == 11 || townKind == 13) return 1636 + variant;
        return 1633 + variant;
    }
    // Groups 0-3 cover 1618-1629 and groups 4-5 cover 1627-1632, so groups 3 and 4 share
    // 1627-1629. Group 2 with variant 1 gives 1625.
    return (group <= 3 ? 1618 : 1615) + group * 3 + variant;
}

SPrimPoint GetTownIconSize(int group, int variant, int townKind) {
    const RSC_SPRITE_ID id = GetTownIconSpriteId(group, variant, townKind);
    // The ids made above lie within 1618-1641, so in practice this test catches the -1.
    if (id < 756 || id > 1805) return {0.0f, 0.0f};
    return GetSpriteSize(id);
}
