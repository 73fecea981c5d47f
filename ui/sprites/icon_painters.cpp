/*
 * Puts single sprites and small animations into primitives the caller owns. The simple setters
 * choose a sprite number and hand it to one of three local helpers, which differ in how scale
 * moves the box. Everything rests on the shared g_RscStationTable: while it is null the prims are
 * hidden, and painting shows them again. The animations keep no state, since offsets, scales,
 * angles and alphas are worked out afresh from the counter passed in, so the same counter gives
 * the same picture.
 */
#include "ui/sprites/icon_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/screen_settings.h"
#include "ui/sprites/color_lightness.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// The cast drops the fraction, so 0.5 gives 127. Nothing is clamped here, so callers must keep
// alpha within 0-1.
std::uint32_t AlphaByte(float alpha) { return static_cast<std::uint32_t>(alpha * 255.0f); }
// Alphas the animations give in percent.
std::uint32_t PercentAlpha(float percent) { return static_cast<std::uint32_t>(percent / 100.0f * 255.0f); }

// The sprite over its box scaled about its centre, with the alpha; shown.
void PaintScaled(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, float scale, float alpha) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    const SPrimPoint size = GetSpriteSize(id);
    // Half of the growth is taken off the corner so that the centre stays put: a 64-wide sprite at
    // scale 1.5 becomes 96 wide and starts 16 further left.
    const SPrimPoint box{position.x - (scale - 1.0f) * size.x / 2.0f, position.y - (scale - 1.0f) * size.y / 2.0f};
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, id, box, {size.x * scale, size.y * scale});
    prim->colour = WithAlpha(prim->colour, AlphaByte(alpha));
}

// The sprite at the position with its own size times the scale, with the alpha; shown.
void PaintSized(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, float scale, float alpha) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    const SPrimPoint size = GetSpriteSize(id);
    prim->SetHidden(false);
    // The corner is not moved, so unlike PaintScaled the sprite grows to the right and downwards.
    SetPrimSpriteRect(g_RscStationTable, prim, id, position, {size.x * scale, size.y * scale});
    prim->colour = WithAlpha(prim->colour, AlphaByte(alpha));
}

// Own size at the position, or hidden for id -1 or without stations.
void PaintOwn(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position) {
    if (g_RscStationTable == nullptr || id < 0) return HidePrims(prim);
    (void)PaintSprite(prim, id, position);
}

// The quad's corners: the square of half size h about the centre turned by the angle in degrees,
// top-left, top-right, bottom-left, bottom-right.
void TurnQuad(CPrimQuad* quad, const SPrimPoint& centre, float h, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const SPrimPoint corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
    for (int i = 0; i < 4; ++i) {
        // With y running down, a positive angle turns clockwise: at 90 degrees the corner (-h, -h)
        // lands on (h, -h). The corner order must stay as it is, or the image would be twisted.
        quad->corners[i] = {centre.x + corners[i].x * c - corners[i].y * s,
                            centre.y + corners[i].x * s + corners[i].y * c};
    }
}

void SetQuadAlpha(CPrimQuad* quad, std::uint32_t alpha) {
    for (std::uint32_t& c : quad->colours) c = WithAlpha(c, alpha);
}

}  // namespace

RSC_SPRITE_ID GetCaptionTitleSprite(int index) {
    if (index < 0 || index > 138) return -1;
    if (index < 100) return 468 + index;
    // Index 100 lies outside the run, so later indices move down by one: 99 gives 567, 101 gives
    // 568 and 138 gives 605.
    if (index == 100) return 724;
    return 467 + index;
}

void SetCaptionTitleSprite(CPrimSprt* prim, const SPrimPoint& position, int index) {
    PaintOwn(prim, GetCaptionTitleSprite(index), position);
}

void SetSelectRingSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha) {
    PaintScaled(prim, 255, position, scale, alpha);
}

void SetKizunaMarkSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha) {
    PaintScaled(prim, 682, position, scale, alpha);
}

void SetCommanderMarkSprite(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha) {
    PaintScaled(prim, kCommanderMarkSprite, position, scale, alpha);
}

void SetHenseiPanelBackSprite(CPrimSprt* prim, const SPrimPoint& position) {
    PaintOwn(prim, kHenseiPanelBackSprite, position);
}

void SetNumberedIconSprite(CPrimStretch3* prim, const SPrimPoint& position, float width, int plate, float scale,
                           float alpha) {
    if (g_RscStationTable == nullptr || plate < 0 || plate > 13) return HidePrims(prim);
    // Plates 0-13 are sprites 260-273. Scale applies to the width and the 24 height but not to the
    // three 16 arguments, and the alpha is written only when the stretch was painted.
    if (PaintStretch3(prim, 260 + plate, position, {width * scale, 24.0f * scale}, 16.0f, 16.0f, 16.0f, true)) {
        prim->colour = WithAlpha(prim->colour, AlphaByte(alpha));
    }
}

void SetBushouButtonFrame(CPrimSprt* prim, const SPrimPoint& position, float scale, float alpha) {
    PaintSized(prim, 274, position, scale, alpha);
}

void SetBushouButtonMark(CPrimSprt* prim, const SPrimPoint& position, int mark, float scale, float alpha) {
    // Checked here because PaintSized does not test the id; marks 0-10 map to 277-287.
    if (mark < 0 || mark > 10) return HidePrims(prim);
    PaintSized(prim, 277 + mark, position, scale, alpha);
}

void SetBosshuuEffectIcon(CPrimSprt* prim, const SPrimPoint& position, int value) {
    // Tens pick the icon: 0-9 gives 293, 10-19 gives 294, and 20 or more gives 295. The -1 makes
    // PaintOwn hide the prim.
    PaintOwn(prim, value < 0 ? -1 : value < 10 ? 293 : value < 20 ? 294 : 295, position);
}

void SetShobatsuIcon(CPrimSprt* prim, const SPrimPoint& position, int kind) {
    PaintOwn(prim, kind == 0 ? 702 : kind == 1 ? 703 : -1, position);
}

void SetCityInfoMark(CPrimSprt* prim, const SPrimPoint& position, bool dim) {
    PaintOwn(prim, kCityInfoMarkSprite, position);
    UiColor colour{255, 255, 255, 255};
    if (dim) {
        MakeLinearColor(colour, 255, 255, 255, 128);
        ScaleColorLightness(colour, 60.0f);
    }
    // Written in both cases, so a prim that was dim before goes back to plain white.
    prim->colour = PrimColourOf(colour);
}

void SetCursorGuideSprite(CPrimSprt* prim, const SPrimPoint& point) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    prim->SetHidden(false);
    // The point is the centre of the 32 x 32 box, not its corner.
    SetPrimSpriteRect(g_RscStationTable, prim, 457, {point.x - 16.0f, point.y - 16.0f}, {32.0f, 32.0f});
}

void SetBattleCenterBanner(CPrimSprt* prim) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    // The offsets are fixed halves of a 572 x 128 box, so a sprite 742 of another size would sit
    // off centre. A 1280 x 720 screen gives (354, 296).
    const SPrimPoint at{static_cast<float>(GetScreenWidth() / 2 - 286), static_cast<float>(GetScreenHeight() / 2 - 64)};
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, 742, at, GetSpriteSize(742));
}

void SetLoadingLineQuad(CPrimQuad* prim, const SPrimPoint& position, const SPrimPoint& size, bool place) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    prim->SetHidden(false);
    SetQuadSprite(g_RscStationTable, prim, 750);
    // Without place the corners are not written here, so a prim needs its position from an earlier
    // call.
    if (!place) return;
    const float x = position.x;
    const float y = position.y;
    // The first pair takes the edge at y + size.y, the reverse of TurnQuad's order.
    prim->corners[0] = {x, y + size.y};
    prim->corners[1] = {x + size.x, y + size.y};
    prim->corners[2] = {x, y};
    prim->corners[3] = {x + size.x, y};
}

// Three straight pieces over 60 counts: 0 to -3 by count 16, up to 3 by 32, then back to 0 over
// the last 28. The pieces meet at their ends, so the loop has no jump; count 24 gives 0.
float GetPageMarkerOffset(int a) {
    const int c = a % 60;
    if (c <= 16) return static_cast<float>(c) * -3.0f / 16.0f;
    if (c <= 32) return -3.0f + static_cast<float>(c - 16) * 6.0f / 16.0f;
    return 3.0f - static_cast<float>(c - 32) * 3.0f / 28.0f;
}

void DrawMessagePageMarker(SPageMarkerPrims* prims, const SPrimPoint& position, int counter) {
    if (g_RscStationTable == nullptr || counter < 0) return HidePrims(&prims->bob, &prims->turn);
    (void)PaintSprite(&prims->bob, 463, {position.x, position.y + GetPageMarkerOffset(counter)});
    prims->turn.SetHidden(false);
    SetQuadSprite(g_RscStationTable, &prims->turn, 462);
    // At 1.2 degrees a count a full turn takes 300 counts, five bobs. The centre uses the plain
    // position, so the turning quad does not bob.
    TurnQuad(&prims->turn, {position.x + 20.0f, position.y + 20.0f}, 20.0f, static_cast<float>(counter) * 1.2f);
}

float GetMinimapRingScale(int a, int ring) {
    const int c = a % 60;
    const int step = ring == 0 ? c : c - 10;
    // The first ring shows on counts 0-29 and the second on 11-39, ten counts behind; on 40-59
    // both are hidden. The -1 marks hidden apart from a small scale.
    if (ring == 0 ? c > 29 : c < 11 || c > 39) return -1.0f;
    return std::clamp(1.5f - 0.05f * static_cast<float>(step), 0.0f, 1.5f);
}

void DrawMinimapPulse(SMinimapPulsePrims* prims, const SPrimPoint& point, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->first, &prims->second);
    CPrimSprt* rings[2] = {&prims->first, &prims->second};
    for (int i = 0; i < 2; ++i) {
        // At counter 20 the first ring has scale 0.5 and side 32, the second scale 1 and side 64.
        const float s = GetMinimapRingScale(counter, i);
        if (s < 0.0f) {
            HidePrims(rings[i]);
            continue;
        }
        const float side = 64.0f * s;
        rings[i]->SetHidden(false);
        SetPrimSpriteRect(g_RscStationTable, rings[i], 756, {point.x - side / 2.0f, point.y - side / 2.0f},
                          {side, side});
        rings[i]->SetBlendIndex(kBlendAdditive);
    }
}

void DrawLoadingEmblem(SLoadingEmblemPrims* prims, const SPrimPoint& position, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->back, &prims->ring, &prims->glow, &prims->caption);
    int folded = counter % 120;
    // Folds the count into a rise and fall: 60 stays 60 and 119 becomes 1, so the fade runs back
    // without a jump.
    if (folded > 59) folded = 120 - folded;
    const float t = static_cast<float>(folded) / 60.0f * std::numbers::pi_v<float>;
    // The cosine eases k from 0 to 1 and back, slowest at both ends. At counter 30 k is 0.5,
    // giving alphas of 90, 75, 60 and 60 percent for back, ring, glow and caption.
    const float k = (1.0f - std::cos(t)) / 2.0f;
    // The 22 centres the 96-wide emblem over the 140-wide caption.
    const SPrimPoint box{position.x + 22.0f, position.y};
    const SPrimPoint centre{box.x + 48.0f, box.y + 48.0f};
    const float angle = static_cast<float>(counter % 300) * 360.0f / 300.0f;

    prims->back.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->back, 749, box, {96.0f, 96.0f});
    prims->back.colour = WithAlpha(prims->back.colour, PercentAlpha(100.0f - 20.0f * k));

    const RSC_SPRITE_ID quadIds[2] = {755, 754};
    const float fades[2] = {50.0f, 80.0f};
    // Same order as quadIds and fades; the three arrays must be changed together.
    CPrimQuad* quads[2] = {&prims->ring, &prims->glow};
    for (int i = 0; i < 2; ++i) {
        quads[i]->SetHidden(false);
        SetQuadSprite(g_RscStationTable, quads[i], quadIds[i]);
        TurnQuad(quads[i], centre, 48.0f, angle);
        SetQuadAlpha(quads[i], PercentAlpha(100.0f - fades[i] * k));
    }
    prims->glow.SetBlendIndex(kBlendAdditive);

    prims->caption.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->caption, 748, {position.x, position.y + 80.0f}, {140.0f, 24.0f});
    prims->caption.colour = WithAlpha(prims->caption.colour, PercentAlpha(100.0f - 80.0f * k));
}

void SetWorkResultStampSprite(CPrimSprt* prim, const SPrimPoint& position, bool success, float scale) {
    PaintScaled(prim, success ? 717 : 716, position, scale, 1.0f);
}

// At scale 1 the box is the sprite's own size at the position; unlike PaintOwn, this also sets
// full alpha.
void SetWorkResultBondSprite(CPrimSprt* prim, const SPrimPoint& position) { PaintScaled(prim, 254, position, 1.0f, 1.0f); }
