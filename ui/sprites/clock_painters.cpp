#include "ui/sprites/clock_painters.h"

#include <algorithm>

#include "ui/sprites/image_buttons.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kBurstLength = 40;
constexpr int kLastImageKind = kImageButtonKinds - 1;

std::uint32_t Truncated(float alpha) { return static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f)); }

// The sprite scaled by s about the centre, additive, with the alpha; shown.
void PaintAbout(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& centre, float s, std::uint32_t alpha) {
    const SPrimPoint size = GetSpriteSize(id);
    prim->SetHidden(false);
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
    const float r = t / 39.0f;
    PaintAbout(&prims->image, GetImageButtonSprite(imageKind, 0), {position.x + 42.0f, position.y + 61.0f},
               r * 0.5f + 1.0f, 255u - Truncated(r * 255.0f));
    const float d = r * 30.0f;
    const std::uint32_t alpha2 = counter < 10 ? Truncated(t / 9.0f * 255.0f) : 255u - Truncated((t - 10.0f) / 29.0f * 255.0f);
    const RSC_SPRITE_ID ids[2] = {878, 877};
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
    PaintAbout(prim, 879, {position.x + 40.0f, position.y + 40.0f}, c / 59.0f * 0.5f + 1.0f, alpha);
}

int GetTimeAlertPulseAlpha(int counter) {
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
    (void)PaintStretch3(&prims->bar, 895, position, {627.0f, 40.0f}, 16.0f, 4.0f, 24.0f, true);
    const SPrimPoint size = GetSpriteSize(894);
    if (counter < 0 || counter > 30) {
        HidePrims(&prims->ring);
        (void)PaintSprite(&prims->marker, 894, marker);
        prims->marker.colour = WithAlpha(prims->marker.colour, 255u);
        prims->marker.SetBlendIndex(kBlendAlpha);
        return;
    }
    const auto c = static_cast<float>(counter);
    const std::uint32_t alpha = 255u - Truncated(c * 8.5f);
    const SPrimPoint centre{marker.x + size.x / 2.0f, marker.y + size.y / 2.0f};
    PaintAbout(&prims->ring, 756, centre, std::clamp(c / 12.0f, 0.0f, 2.5f), alpha);
    PaintAbout(&prims->marker, 894, centre, std::clamp(1.0f + c * 2.0f / 15.0f, 1.0f, 4.0f), alpha);
    prims->marker.SetBlendIndex(kBlendAlpha);
}

void SetSerifuPlateBack(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    (void)PaintStretch9(prim, 1736, position, size, 8.0f, 4.0f, 24.0f, 8.0f, 36.0f, 8.0f);
}
