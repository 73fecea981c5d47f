/*
 * Turns the chart's state into plain numbers: line pieces, sprite numbers, animation steps and
 * panel positions. The functions keep no state, so the same arguments give the same result, and
 * the painter can ask again each frame with its current counters. Counters before an animation's
 * start or past its end are caught by clamps or by a hidden layer.
 */
#include "setup/hero_chart_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "setup/hero_chart_sprites.h"
#include "ui/instances/layout_getters.h"
#include "ui/sprites/rsc_station.h"

namespace {

constexpr int kRowPitch = 130;
constexpr std::array<int, 6> kPlayFrames{48, 26, 49, 50, 51, 52};
constexpr std::array<int, 6> kStoryIcons{53, 27, 54, 55, 56, 57};
constexpr std::array<int, 6> kFilmIcons{58, 28, 59, 60, 61, 62};
// Slots 3 and 5, the disabled looks, repeat slots 0 and 1 here, which is how these entries keep
// their normal and hovered icons.
constexpr std::array<int, 6> kAdditionalStoryIcons{53, 27, 54, 53, 56, 27};
constexpr std::array<int, 6> kAdditionalFilmIcons{58, 28, 59, 58, 61, 28};

int Look(const std::array<int, 6>& table, int look) {
    return look >= 0 && look < 6 ? table[static_cast<std::size_t>(look)] : table[0];
}

}  // namespace

SHeroLineShape HeroChartLineShape(int r, int s, bool open) {
    SHeroLineShape shape;
    const int level = 48 + kRowPitch * s;
    if (s == r) {
        shape.pieces = {{{6, 154, level, 16, 24}, {9, 170, level, 100, 24}, {7, 270, level, 16, 24}}};
        shape.count = 3;
        return shape;
    }
    if (s > r) {
        // An open line leaves below the card's caption, 36 pixels lower.
        const int drop = open ? 36 : 0;
        shape.pieces[0] = {0, 98, 104 + kRowPitch * r + drop, 24, 16};
        // The upright fills the gap between the stub at the card and the corner at the target row.
        // From row 0 to row 1 with an open line, the stub covers 140 to 156 and the upright is 130
        // - 72 - 36 = 22 high, ending at 178, where the corner piece begins.
        shape.pieces[1] = {8, 98, 120 + kRowPitch * r + drop, 24, kRowPitch * (s - r) - 72 - drop};
        shape.pieces[2] = {4, 98, level, 24, 24};
    } else {
        shape.pieces[0] = {1, 98, kRowPitch * r, 24, 16};
        // Upwards the upright starts under the corner and ends at the stub: from row 1 to row 0 it
        // runs from 72 to 130. The open flag changes nothing here, as the caption lies below the
        // card.
        shape.pieces[1] = {8, 98, 72 + kRowPitch * s, 24, kRowPitch * (r - s) - 72};
        shape.pieces[2] = {2, 98, level, 24, 24};
    }
    shape.pieces[3] = {9, 122, level, 148, 24};
    shape.pieces[4] = {7, 270, level, 16, 24};
    shape.count = 5;
    return shape;
}

int HeroPlayEntryFrame(int look) { return Look(kPlayFrames, look); }

int HeroStoryEntryIcon(int look, bool film, bool additional) {
    if (additional) return Look(film ? kAdditionalFilmIcons : kAdditionalStoryIcons, look);
    return Look(film ? kFilmIcons : kStoryIcons, look);
}

int HeroStoryEntryMark(int look) { return look == 3 ? 37 : look == 5 ? 38 : -1; }

SRscSpriteRect HeroChartSpriteRect(int n) {
    if (n < 0 || n >= kHeroChartPartsSpriteCount) n = 0;
    const SHeroChartSprite& s = kHeroChartPartsSprites[static_cast<std::size_t>(n)];
    int width = kHeroChartAtlasWidth;
    int height = kHeroChartAtlasHeight;
    // Textures numbered below the atlas have sizes of their own; the rest take the atlas size.
    if (s.texture < kHeroChartAtlasTexture) {
        width = kHeroChartTextureSizes[static_cast<std::size_t>(s.texture)].width;
        height = kHeroChartTextureSizes[static_cast<std::size_t>(s.texture)].height;
    }
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    return SRscSpriteRect{u16(s.texture), u16(n), u16(s.x), u16(s.y), u16(s.width), u16(s.height), u16(width), u16(height)};
}

SHeroAnimLayer HeroClearingSeal(int t, int copy) {
    SHeroAnimLayer layer;
    if (t < 0) return layer;
    if (t <= 10) {
        // The seal shrinks from 3.0 to 0.9 while its alpha climbs from 0 to 231.
        const float k = 3.0f - 2.1f * static_cast<float>(t) / 10.0f;
        layer = {true, k, k, 0.0f, t * 255 / 11};
    } else if (copy == 0 && t <= 30) {
        // From 11 on copy 0 alone goes on, swelling from 1.0 to 3.0 as it fades to 0 at 30.
        const float k = 1.0f + 2.0f * static_cast<float>(t - 11) / 19.0f;
        layer = {true, k, k, 0.0f, 255 - (t - 11) * 255 / 19};
    }
    return layer;
}

SHeroAnimLayer HeroClearingBurst(int t) {
    SHeroAnimLayer layer;
    if (t < 11 || t > 30) return layer;
    const float u = static_cast<float>(t - 11) / 19.0f;
    layer.shown = true;
    layer.scaleX = 1.0f + 2.0f * u;
    layer.scaleY = 1.0f + 0.5f * u;
    // Half a turn from 11 to 30, while the burst grows three times as wide but only half as tall
    // again.
    layer.angle = static_cast<float>(t - 11) * std::numbers::pi_v<float> / 19.0f;
    layer.alpha = 255 - (t - 11) * 255 / 19;
    return layer;
}

SHeroOpeningStep HeroOpeningStep(int t) {
    SHeroOpeningStep step;
    if (t <= 8) {
        const int c = std::max(t, 0);
        step.grow = static_cast<float>(c) / 8.0f;
        step.riseAlpha = c * 255 / 8;
        return step;
    }
    step.late = true;
    step.expand = 1.0f + 1.5f * static_cast<float>(t - 8) / 12.0f;
    // Held at 0 for counters past 20. At 14 the copies stand at 1.75 times their size with alpha
    // 128.
    step.fadeAlpha = std::max(0, 255 - (t - 8) * 255 / 12);
    return step;
}

int HeroHighlightAlpha(int t, int copy) {
    if (t <= 8) return std::max(t, 0) * 255 / 8;
    if (copy == 0) return 255;
    return std::max(0, 255 - (t - 8) * 255 / 12);
}

SHeroHeaderGlow HeroHeaderGlow(std::uint32_t frameCounter) {
    const float q = std::cos(2.0f * std::numbers::pi_v<float> * static_cast<float>(frameCounter % 120u) / 120.0f);
    SHeroHeaderGlow glow;
    // Both sums reach 256 when q is 1, so the clamp is needed to keep the alpha within a byte.
    // Half a cycle later, at frame 60, the steady glow is at 128 and the pulse at 0.
    glow.steadyAlpha = std::clamp(static_cast<int>(64.0f * q + 192.0f), 0, 255);
    glow.pulseAlpha = std::clamp(static_cast<int>(128.0f * q + 128.0f), 0, 255);
    glow.pulseScale = 0.9f + 0.1f * q;
    return glow;
}

SHeroHeaderSprites HeroHeaderSprites(int row) {
    if (row == 1) return {43, 44, 24};
    if (row == 2) return {41, 42, 23};
    return {39, 40, 22};
}

SHeroPanelLayout HeroPanelLayout(int width, int height) {
    SHeroPanelLayout p{};
    const bool narrow = width < 1280;
    // A screen of 1280 or more leaves a margin of half of five percent: 32 at 1280 and 48 at 1920.
    p.portraitX = narrow ? 0.0f : static_cast<float>((width - width * 95 / 100) / 2);
    p.portraitY = static_cast<float>(height - 276);
    p.portraitWidth = narrow ? 261.9987f : 359.9871f;
    p.portraitHeight = narrow ? 372.51f : 511.83f;
    SIntRect panel;
    (void)GetHeroChartRect1(&panel);
    p.textX = (width - panel.width) / 2;
    p.textY = height - panel.height;
    p.textWidth = panel.width;
    p.minimapX = narrow ? width - 222 : width - 350;
    p.minimapY = height - 220;
    return p;
}
