/*
 * Places, scales and fades the caller's prims from a counter passed on each call, so no animation
 * state is kept here and a frame can be redrawn from its counter alone. A null sprite table or a
 * counter outside an effect's span hides the prims instead of leaving the last frame showing.
 * PaintAbout does the centred, additive drawing shared by the burst, flash, pulse and navigation
 * pop. The behaviour gauge has no counter argument: it reads the player's current action from the
 * game state and builds its plate, label and face from that.
 */
#include "ui/sprites/clock_painters.h"

#include <algorithm>

#include "data/bushou_behavior.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kBurstLength = 40;
constexpr int kLastImageKind = kImageButtonKinds - 1;

// Clamping comes before the cast because converting a negative float to an unsigned integer is
// undefined; the fraction is dropped, so 172.9 gives 172.
std::uint32_t Truncated(float alpha) { return static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f)); }

// The sprite scaled by s about the centre, additive, with the alpha; shown.
void PaintAbout(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& centre, float s, std::uint32_t alpha) {
    const SPrimPoint size = GetSpriteSize(id);
    prim->SetHidden(false);
    // Half the scaled size is taken off the centre, so growth spreads evenly: a 40-wide sprite at
    // 1.5 starts 30 left of the centre.
    SetPrimSpriteRect(g_RscStationTable, prim, id, {centre.x - size.x * s / 2.0f, centre.y - size.y * s / 2.0f},
                      {size.x * s, size.y * s});
    prim->colour = WithAlpha(prim->colour, alpha);
    prim->SetBlendIndex(kBlendAdditive);
}

}  // namespace

void DrawTimeSpeedBurst(STimeBurstPrims* prims, const SPrimPoint& position, int counter, int imageKind) {
    if (g_RscStationTable == nullptr || counter < 0 || counter >= kBurstLength || imageKind < 0 ||
        imageKind > kLastImageKind) {
        return HidePrims(&prims->image, &prims->right, &prims->left);
    }
    const auto t = static_cast<float>(counter);
    // r runs from 0 at counter 0 to 1 at counter 39, taking the image from scale 1.0 to 1.5 while
    // its alpha falls from 255 to 0.
    const float r = t / 39.0f;
    PaintAbout(&prims->image, GetImageButtonSprite(imageKind, 0), {position.x + 42.0f, position.y + 61.0f},
               r * 0.5f + 1.0f, 255u - Truncated(r * 255.0f));
    const float d = r * 30.0f;
    // The arrows fade in over counters 0-9, are still at 255 at counter 10, then fade to 0 at
    // counter 39.
    const std::uint32_t alpha2 = counter < 10 ? Truncated(t / 9.0f * 255.0f) : 255u - Truncated((t - 10.0f) / 29.0f * 255.0f);
    const RSC_SPRITE_ID ids[2] = {kClockArrowRightSprite, kClockArrowLeftSprite};
    // The arrows start 10 apart and cross when d reaches 5; by counter 39 each has moved 30.
    const float xs[2] = {position.x + 9.0f + d, position.x + 19.0f - d};
    CPrimSprt* small[2] = {&prims->right, &prims->left};
    for (int i = 0; i < 2; ++i) {
        small[i]->SetHidden(false);
        SetPrimSprite(g_RscStationTable, small[i], ids[i], {xs[i], position.y + 43.0f});
        small[i]->colour = WithAlpha(small[i]->colour, alpha2);
        small[i]->SetBlendIndex(kBlendAdditive);
    }
}

void DrawTimeAlertFlash(CPrimSprt* prim, const SPrimPoint& position, int counter) {
    if (g_RscStationTable == nullptr || counter < 21 || counter > 59) return HidePrims(prim);
    const auto c = static_cast<float>(counter);
    const std::uint32_t alpha =
        counter < 30 ? Truncated((c - 20.0f) / 29.0f * 255.0f) : 255u - Truncated((c - 30.0f) / 29.0f * 255.0f);
    // The scale follows the whole counter, not the time since the flash appeared, so it is already
    // about 1.18 at counter 21 and reaches 1.5 at 59.
    PaintAbout(prim, kClockFlashSprite, {position.x + 40.0f, position.y + 40.0f}, c / 59.0f * 0.5f + 1.0f, alpha);
}

int GetTimeAlertPulseAlpha(int counter) {
    // The alpha joins up across the 120-step period: 172 at 0, 255 at 19 and 20, 0 at 79 and 80,
    // then 168 at 119. Negative counters count as 0.
    const int m = std::max(counter, 0) % 120;
    const auto f = static_cast<float>(m);
    if (m < 20) return static_cast<int>(Truncated((f + 40.0f) / 59.0f * 255.0f));
    if (m < 80) return 255 - static_cast<int>(Truncated((f - 20.0f) / 59.0f * 255.0f));
    return static_cast<int>(Truncated((f - 80.0f) / 59.0f * 255.0f));
}

void DrawTimeAlertPulse(CPrimSprt* prim, const SPrimPoint& position, int counter) {
    if (g_RscStationTable == nullptr || counter < 0) return HidePrims(prim);
    PaintAbout(prim, 813, {position.x + 40.0f, position.y + 40.0f}, 1.0f,
               static_cast<std::uint32_t>(GetTimeAlertPulseAlpha(counter)));
}

void DrawMainLineNavi(SMainLineNaviPrims* prims, const SPrimPoint& position, const SPrimPoint& marker, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->bar, &prims->ring, &prims->marker);
    (void)PaintStretch3(&prims->bar, kClockBarSprite, position, {627.0f, 40.0f}, 16.0f, 4.0f, 24.0f, true);
    const SPrimPoint size = GetSpriteSize(kClockMarkerSprite);
    // At rest the marker is drawn at full alpha, which matters after a pop because that ends with
    // alpha 0 at counter 30.
    if (counter < 0 || counter > 30) {
        HidePrims(&prims->ring);
        (void)PaintSprite(&prims->marker, kClockMarkerSprite, marker);
        prims->marker.colour = WithAlpha(prims->marker.colour, 255u);
        prims->marker.SetBlendIndex(kBlendAlpha);
        return;
    }
    const auto c = static_cast<float>(counter);
    const std::uint32_t alpha = 255u - Truncated(c * 8.5f);
    const SPrimPoint centre{marker.x + size.x / 2.0f, marker.y + size.y / 2.0f};
    PaintAbout(&prims->ring, 756, centre, std::clamp(c / 12.0f, 0.0f, 2.5f), alpha);
    // The marker stops growing at scale 4 from counter 23, while the ring grows from nothing to
    // 2.5 at counter 30.
    PaintAbout(&prims->marker, kClockMarkerSprite, centre, std::clamp(1.0f + c * 2.0f / 15.0f, 1.0f, 4.0f), alpha);
    // This must follow PaintAbout, which leaves the prim additive.
    prims->marker.SetBlendIndex(kBlendAlpha);
}

void SetSerifuPlateBack(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    (void)PaintStretch9(prim, 1736, position, size, 8.0f, 4.0f, 24.0f, 8.0f, 36.0f, 8.0f);
}

int GetBehaviorLabelText(int kind) {
    static constexpr int kLabels[][2] = {{0, 660},   {1, 661},   {2, 662},   {3, 1170},  {4, 1171},  {10, 707},
                                         {20, 709},  {21, 1511}, {22, 1169}, {23, 1165}, {24, 1164}, {29, 708},
                                         {31, 1168}, {32, 1166}, {33, 1167}, {40, 1172}};
    for (const auto& [k, text] : kLabels) {
        if (k == kind) return text;
    }
    return -1;
}

float GetBehaviorGaugeFill(int elapsed, int total) {
    // A total of 0 or less would otherwise divide by zero or flip the sign. With 30 of 120 elapsed
    // the result is 0.75; it is not clamped, so elapsed beyond total goes negative.
    const int t = total < 2 ? 1 : total;
    return 1.0f - static_cast<float>(elapsed) / static_cast<float>(t);
}

void DrawMainBehaviorGauge(SMainBehaviorGaugePrims* prims, const SPrimPoint& position) {
    // Everything is hidden first, so the early return below leaves no stale gauge and a missing
    // label stays hidden.
    HidePrims(&prims->plate, &prims->label, &prims->frame, &prims->face.mask, &prims->face.portrait, &prims->face.tint,
              &prims->face.gauge);
    const int player = GetPlayerBushouId();
    BushouBehaviorProgress progress;
    // The order matters: the id is range-checked before the lookup, and behaviorId is read only
    // once the progress call has succeeded. Its bounds check protects the array index below.
    if (g_RscStationTable == nullptr || player < 0 || player >= 1300 ||
        !GetBushouBehaviorProgress(FindBushou(player), &progress) || progress.behaviorId < 0 ||
        progress.behaviorId >= CBushouBehavior::kCount) {
        return;
    }
    SetSerifuPlateBack(&prims->plate, {position.x + 17.0f, position.y + 6.0f}, {141.0f, 32.0f});
    const int kind = GetGameData().bushouBehaviors[static_cast<std::size_t>(progress.behaviorId)].kind;
    // An action without a label still gets its plate, frame and face.
    const int text = kind < CBushouBehavior::kKindCount ? GetBehaviorLabelText(kind) : -1;
    CTextLayout* layout = GetTextLayout();
    if (text >= 0 && layout != nullptr) {
        layout->Init(position.x + 48.0f, position.y + 12.0f, 20.0f, 20.0f, 6, 18);
        prims->label.SetHidden(false);
        (void)layout->Draw(&prims->label, GetSystemText(text), 0.0f);
    }
    SetInfoFrame(&prims->frame, {position.x, position.y + 4.0f}, {36.0f, 36.0f});
    SFacePlateArgs face;
    face.size = {32.0f, 32.0f};
    face.faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(player), 1);
    face.fill = GetBehaviorGaugeFill(progress.elapsed, progress.total);
    face.counter = -1;
    DrawBushouFacePlate(&prims->face, face, {position.x + 2.0f, position.y + 6.0f});
}
