/*
 * Fills the prims of the battle screen's plates, icons, gauges, numbers, minimap marks, faces and
 * badges with sprites. The usual path is to check the station table and the arguments, hide what
 * cannot be painted, put the sprites on the rest and then adjust colour, blend, UVs or depth. The
 * prims belong to the caller and keep what the last call left on them, so painters also hide the
 * ones a given case has no use for. Masked faces, numbers and badges go through shared helpers.
 */
#include "ui/sprites/battle_painters.h"

#include <algorithm>

#include "app/ui_colors.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr std::uint32_t kDepthAlways = 0;
constexpr float kBackDepth = 0.1f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::uint32_t AlphaOf(float a) { return static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f); }

std::uint32_t Linear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    UiColor c;
    MakeLinearColor(c, r, g, b, 255);
    return PrimColourOf(c);
}

// The sprite over the box, shown.
void Over(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size) {
    // Brings back a prim that an earlier call hid. The sprite takes the given size here, while
    // Centred uses the sprite's own.
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, id, position, size);
}

// The sprite centred on the point at its own size, shown.
void Centred(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& centre) {
    // The box starts half the sprite's size up and left of the point: a 16 x 16 sprite on (100,
    // 50) starts at (92, 42).
    const SPrimPoint size = GetSpriteSize(id);
    (void)PaintSprite(prim, id, {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f});
}

// The depth comes as a pointer to the caller's own field, so the prim itself is only needed as a
// CPrim.
void BackDepth(CPrim* prim, float* depth) {
    prim->SetDepthFuncIndex(kDepthAlways);
    *depth = kBackDepth;
}

// The masked portrait: the mask (blend 6), the portrait (blend 3) and, tinted, the tint that adds
// its colour inside the mask.
void MaskedFace(SMaskedTintFacePrims* prims, RSC_SPRITE_ID mask, const SPrimPoint& position, const SPrimPoint& size,
                int faceId, std::uint32_t colour, float alpha, bool tinted) {
    const std::uint32_t a = AlphaOf(alpha);
    Over(&prims->mask, mask, position, size);
    prims->mask.SetBlendIndex(kBlendMaskWrite);
    prims->mask.colour = WithAlpha(prims->mask.colour, a);
    const bool face = DrawBushouFace(&prims->portrait, faceId, position, size);
    // Without a portrait the prim is hidden, so a face left by an earlier call does not stay on
    // the screen.
    prims->portrait.SetHidden(!face);
    prims->portrait.SetBlendIndex(kBlendMasked);
    // A tinted portrait stays white, because its colour goes into the tint prim below; an untinted
    // one takes the colour itself.
    prims->portrait.colour = WithAlpha(tinted ? kWhite : colour, a);
    if (!tinted) return HidePrims(&prims->tint);
    // The tint is a plain coloured box, so the texture is cleared and the untextured pixel index
    // goes with it.
    prims->tint.texture = nullptr;
    prims->tint.SetPixelIndex(kPixelIndexUntextured);
    prims->tint.SetBlendIndex(kBlendMaskedAdditive);
    prims->tint.SetBox(position, size);
    // The tint does not follow the alpha argument: it stays at 255 while the mask and the portrait
    // take the given alpha.
    prims->tint.colour = WithAlpha(colour, 255u);
    prims->tint.SetHidden(false);
}

// Digits placed right to left with leading zeros hidden; the two leftmost from the leading set.
void TroopNumber(CPrimSprt* digits, const float* offsets, int count, const SPrimPoint& position, int value,
                 std::uint32_t colour) {
    if (NoStationTable()) {
        for (int i = 0; i < count; ++i) digits[i].SetHidden(true);
        return;
    }
    // Filled from the last prim: 1234 in five prims puts 4, 3, 2 and 1 on prims 4 down to 1 and
    // hides prim 0. A value of 0 or less hides them all.
    int v = value;
    for (int i = count - 1; i >= 0; --i) {
        CPrimSprt& d = digits[i];
        if (v <= 0) {
            d.SetHidden(true);
            continue;
        }
        const int digit = v % 10;
        v /= 10;
        // Both digit sets lie in a row from 0 to 9, so the id is the first sprite plus the digit:
        // a 7 is 1006 on prims 0 and 1 and 1662 on the others.
        Over(&d, (i < 2 ? 999 : 1655) + digit, {position.x + offsets[i], position.y}, {12.0f, 16.0f});
        d.colour = colour;
    }
}

// The effect numbers: an optional sign on the first prim, then the digits without leading zeros.
void EffectNumber(CPrimSprt* prims, int value, RSC_SPRITE_ID firstDigit, RSC_SPRITE_ID sign, std::uint32_t colour) {
    // All five are hidden first, since only as many as the number needs are shown again and a
    // shorter number would otherwise keep old digits.
    for (int i = 0; i < 5; ++i) prims[i].SetHidden(true);
    if (NoStationTable()) return;
    int at = 0;
    if (sign >= 0) {
        (void)PaintSprite(&prims[at], sign, {0.0f, 0.0f});
        // The sprites are painted at the origin and get no other position here, so placing them is
        // left to the caller. The index moves on only when a prim was used, which keeps the sign
        // and the digits without gaps.
        prims[at++].colour = colour;
    }
    // The cap leaves four digits at most, which together with the sign just fill the five prims;
    // 12000 shows as 9999.
    int v = std::min(value < 0 ? -value : value, 9999);
    bool started = false;
    // Goes from the thousands down. For 305 the thousands are skipped, the 3 sets the started
    // flag, and the 0 after it is therefore painted.
    for (int divisor = 1000; divisor >= 1; divisor /= 10) {
        const int digit = v / divisor;
        v %= divisor;
        if (digit != 0) started = true;
        if (!started) continue;
        (void)PaintSprite(&prims[at], firstDigit + digit, {0.0f, 0.0f});
        prims[at++].colour = colour;
    }
}

SPrimPoint Scaled(const SPrimPoint& centre, float s) {
    return {centre.x - (s - 1.0f) * 36.0f, centre.y - (s - 1.0f) * 22.0f};
}

}  // namespace

void SetBattleGunzeiPlate(SBattleGunzeiPlatePrims* prims, const SPrimPoint& position, float width) {
    // This painter never shows these two; hiding them on each call keeps old contents from staying
    // on.
    HidePrims(&prims->first, &prims->second);
    if (NoStationTable()) return HidePrims(&prims->plate);
    (void)PaintStretch3(&prims->plate, 1596, position, {width, 24.0f}, 28.0f, 8.0f, 28.0f, true);
}

void SetBattleSprite(CPrimSprt* prim, const SPrimPoint& position, RSC_SPRITE_ID id) {
    if (NoStationTable()) return HidePrims(prim);
    (void)PaintSprite(prim, id, position);
}

void SetBattlePlateMarker(CPrimSprt* prim, const SPrimPoint& anchor, float plateWidth, int marker) {
    // Five markers: any other value hides it rather than reading past them.
    if (NoStationTable() || marker < 0 || marker > 4) return HidePrims(prim);
    const RSC_SPRITE_ID id = 1757 + marker;
    // The size is needed for the placing: the marker is centred on the plate's width and its
    // bottom edge rests on the anchor's y. With the anchor at (100, 50), a width of 80 and a 20 x
    // 10 marker, it starts at (130, 40).
    const SPrimPoint size = GetSpriteSize(id);
    (void)PaintSprite(prim, id, {anchor.x + plateWidth / 2.0f - size.x / 2.0f, anchor.y - size.y});
}

void SetBattleUnitInfoBack(SBattleUnitBackPrims* prims, const SPrimPoint& position, int kind, int highlight) {
    static constexpr RSC_SPRITE_ID kBacks[4] = {kUnitInfoBackSprite, kUnitInfoBackSprite + 1, kUnitInfoBackSprite + 2,
                                                 1653};
    if (NoStationTable() || kind < 0 || kind > 3) return HidePrims(&prims->back, &prims->glow);
    (void)PaintSprite(&prims->back, kBacks[kind], position);
    // Every highlight from 0 up gives the same glow: the back's own sprite once more, added on top
    // at full alpha.
    if (highlight < 0) return HidePrims(&prims->glow);
    (void)PaintSprite(&prims->glow, kBacks[kind], position);
    prims->glow.SetBlendIndex(kBlendAdditive);
    prims->glow.colour = WithAlpha(prims->glow.colour, 255u);
}

void SetBattleJinPlate(SBattleJinPlatePrims* prims, const SPrimPoint& position, float width, bool selected) {
    HidePrims(&prims->second);
    if (NoStationTable()) return HidePrims(&prims->plate);
    (void)PaintStretch3(&prims->plate, selected ? kCampPlateSelectedSprite : kCampPlateSprite, position, {width, 32.0f}, 12.0f, 4.0f, 32.0f, true);
}

void SetBattleJinIcon(CPrimSprt* prim, const SPrimPoint& position, int n, bool alt) {
    // The alternative set has only two icons, 1727 and 1728, so n = 2 is accepted for the normal
    // set alone.
    if (NoStationTable() || n < 0 || n > 2 || (alt && n == 2)) return HidePrims(prim);
    (void)PaintSprite(prim, (alt ? 1727 : kCampBadgeSprite) + n, position);
}

RSC_SPRITE_ID GetBattleHeikaIconSprite(int t) {
    static constexpr RSC_SPRITE_ID kFirst[18] = {907, 915, 911, 908, 916, 912, 909, 917, 913,
                                                 923, 921, 927, 920, 927, 921, 920, 924, 924};
    if (t >= 0 && t <= 17) return kFirst[t];
    // Types 18 to 21 and 26 to 28 go in steps of three because each has three variant sprites. The
    // result is variant 0 of GetBattleHeikiIconSprite: 18 gives 928 and 26 gives 940.
    if (t >= 18 && t <= 21) return 3 * t + 874;
    if (t >= 22 && t <= 25) return t + 927;
    if (t >= 26 && t <= 28) return 3 * t + 862;
    // Any type outside 0 to 28 gets the icon of type 0.
    return 907;
}

void SetBattleHeikaIcon(CPrimSprt* prim, const SPrimPoint& position, int troopType, std::uint32_t colour) {
    if (NoStationTable()) return HidePrims(prim);
    if (PaintSprite(prim, GetBattleHeikaIconSprite(troopType), position)) prim->colour = colour;
}

RSC_SPRITE_ID GetBattleHeikiIconSprite(int kind, int variant) {
    if (variant < 0 || variant > 2) return -1;
    // Kind 22 has one icon for all three variants, so it is answered before the table, which adds
    // the variant to the id.
    if (kind == 22) return 949;
    static constexpr int kKinds[7] = {18, 19, 20, 21, 26, 27, 28};
    static constexpr RSC_SPRITE_ID kIcons[7] = {928, 931, 934, 937, 940, 943, 946};
    for (int i = 0; i < 7; ++i) {
        // Kind 20 with variant 2 gives 934 + 2 = 936. A kind that is not in the table ends in -1,
        // on which SetBattleHeikiIcon hides the prim.
        if (kKinds[i] == kind) return kIcons[i] + variant;
    }
    return -1;
}

void SetBattleHeikiIcon(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int weaponKind,
                        int variant) {
    const RSC_SPRITE_ID id = GetBattleHeikiIconSprite(weaponKind, variant);
    if (NoStationTable() || id < 0) return HidePrims(prim);
    Over(prim, id, position, size);
}

void HideBattleToushiGauge(SToushiGaugePrims* prims) {
    prims->frame.SetHidden(true);
    for (SToushiSegmentPrims& s : prims->segments) HidePrims(&s.sprite, &s.flash, &s.spare[0], &s.spare[1]);
}

// Ten segments stand for ten points each. A value of 35 paints three full segments and a fourth at
// half width and hides the other six; a value of 255 hides the whole gauge.
void DrawBattleToushiGauge(SToushiGaugePrims* prims, const SPrimPoint& position, float step, const SPrimPoint& size,
                           int value, int threshold, int counter) {
    if (NoStationTable() || value == 255) return HideBattleToushiGauge(prims);
    (void)PaintSprite(&prims->frame, 777, position);
    BackDepth(&prims->frame, &prims->frame.depth);
    // The flash alpha rises and falls over 40 counts: 0 at count 0, 127 at 10, 255 at 20 and 12 at
    // 39. Negative counters are raised to 0 first, since the remainder of a negative number would
    // be negative too.
    const int m = std::max(counter, 0) % 40;
    const int t = m < 20 ? m : 40 - m;
    const std::uint32_t flashAlpha = static_cast<std::uint32_t>(t * 255 / 20);
    int n = value;
    SPrimPoint at = position;
    int i = 0;
    for (; i < 10; ++i) {
        SToushiSegmentPrims& s = prims->segments[i];
        const RSC_SPRITE_ID id = i == 0 ? 1643 : i == 9 ? 1644 : 776;
        const float share = n >= 10 ? 1.0f : std::clamp(static_cast<float>(n) / 10.0f, 0.0f, 1.0f);
        Over(&s.sprite, id, at, {size.x * share, size.y});
        const SPrimUvRect uv = UvRectOf(*FindSpriteRow(id));
        // The right UV is cut by the same share as the width, so a partly filled segment shows the
        // left part of its sprite and not the whole sprite squeezed. It has to follow Over, which
        // puts the sprite's UVs on the prim.
        s.sprite.uvRight = uv.left + (uv.right - uv.left) * share;
        HidePrims(&s.spare[0], &s.spare[1]);
        // Once the value reaches the threshold, the segments that make up the threshold flash:
        // with threshold 30 and value 45 these are segments 0 to 2. A threshold of 0 turns the
        // flash off.
        if (value >= threshold && threshold != 0 && i < threshold / 10) {
            Over(&s.flash, id, at, {size.x * share, size.y});
            s.flash.uvRight = s.sprite.uvRight;
            s.flash.SetBlendIndex(kBlendAdditive);
            s.flash.colour = WithAlpha(s.flash.colour, flashAlpha);
        } else {
            s.flash.SetHidden(true);
        }
        at.x += step;
        if (n < 10) {
            // Counts the segment just painted before leaving the loop, so that the hiding loop
            // below starts at the one after it.
            ++i;
            break;
        }
        n -= 10;
    }
    for (; i < 10; ++i) {
        SToushiSegmentPrims& s = prims->segments[i];
        HidePrims(&s.sprite, &s.flash, &s.spare[0], &s.spare[1]);
    }
}

void DrawBattleShikiGauge(SShikiGaugePrims* prims, const SPrimPoint& position, float width, float ratio) {
    // Both bars are hidden first, because the lowest band paints only the lower one and a ratio of
    // 0 paints neither.
    HidePrims(&prims->lower, &prims->upper);
    if (NoStationTable()) return HidePrims(&prims->frame);
    if (PaintStretch3(&prims->frame, 762, position, {width, 8.0f}, 4.0f, 4.0f, 4.0f, true)) {
        BackDepth(&prims->frame, &prims->frame.depth);
    }
    const SPrimPoint bar{position.x + 1.0f, position.y};
    const float full = width - 2.0f;
    const auto paint = [&bar, full](CPrimStretch3* prim, RSC_SPRITE_ID id, float share) {
        // The clamp matters at the top end: a ratio of 1 gives (1 - 0.66) / 0.33, about 1.03,
        // which would run past the frame.
        if (PaintStretch3(prim, id, bar, {full * std::clamp(share, 0.0f, 1.0f), 8.0f}, 4.0f, 4.0f, 4.0f, true)) {
            BackDepth(prim, &prim->depth);
        }
    };
    // Each band is about a third of the ratio, and its bar grows over the full bar of the band
    // below. A ratio of 0.5 paints 759 at full width and 758 over it at (0.5 - 0.33) / 0.33, about
    // 0.52 of the width.
    if (ratio > 0.66f) {
        paint(&prims->lower, 758, 1.0f);
        paint(&prims->upper, 760, (ratio - 0.66f) / 0.33f);
    } else if (ratio > 0.33f) {
        paint(&prims->lower, 759, 1.0f);
        paint(&prims->upper, 758, (ratio - 0.33f) / 0.33f);
    } else if (ratio > 0.0f) {
        paint(&prims->lower, 759, ratio / 0.33f);
    }
}

void DrawBattleShikiBurst(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size, bool shown,
                          int counter) {
    if (NoStationTable() || !shown || counter < 0 || counter > 30) return HidePrims(prim);
    // Over counts 0 to 30 the plate grows from its own size to 1.5 times that and fades out: at 15
    // the scale is 1.25 and the alpha 127. The origin moves back by half the growth, so the plate
    // stays centred.
    const float u = static_cast<float>(counter) / 30.0f;
    const float s = u * 1.5f + (1.0f - u);
    if (!PaintStretch3(prim, 1755,
                       {position.x - size.x * (s - 1.0f) / 2.0f, position.y - size.y * (s - 1.0f) / 2.0f},
                       {size.x * s, size.y * s}, 24.0f, 4.0f, 24.0f, true)) {
        return;
    }
    prim->colour = WithAlpha(prim->colour, static_cast<std::uint32_t>((1.0f - u) * 255.0f));
    BackDepth(prim, &prim->depth);
}

void SetGunzeiTroopNumber(CPrimSprt digits[6], const SPrimPoint& position, int value, std::uint32_t colour) {
    // Each prim has its fixed place, so numbers line up at the right and a short one leaves the
    // left places empty. Prims 0 and 1, which use the other digit set, are given more room than
    // the rest.
    static constexpr float kOffsets[6] = {0.0f, 9.0f, 19.0f, 26.0f, 33.0f, 40.0f};
    TroopNumber(digits, kOffsets, 6, position, value, colour);
}

void SetBattleTroopNumber(CPrimSprt digits[5], const SPrimPoint& position, int value, std::uint32_t colour) {
    static constexpr float kOffsets[5] = {0.0f, 9.0f, 19.0f, 26.0f, 33.0f};
    TroopNumber(digits, kOffsets, 5, position, value, colour);
}

void SetBattleMinimapMark(CPrimSprt* prim, const SPrimPoint& centre, bool ownSide) {
    if (NoStationTable()) return HidePrims(prim);
    Centred(prim, ownSide ? 905 : 906, centre);
}

void SetBattleMinimapUnitMark(CPrimSprt* prim, const SPrimPoint& centre, bool p, bool q, bool r) {
    if (NoStationTable()) return HidePrims(prim);
    // r is looked at first, and q then chooses between 899 and 900. Without r, p gives 904
    // whatever q is, and q matters only when p is false.
    Centred(prim, r ? (q ? 899 : 900) : (p ? 904 : q ? 902 : 903), centre);
}

void DrawBattleFaceButton(SMaskedTintFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int faceId,
                          std::uint32_t colour, bool small, float alpha, bool tinted) {
    if (NoStationTable()) return HidePrims(&prims->mask, &prims->portrait, &prims->tint);
    MaskedFace(prims, small ? 1696 : 1697, position, size, faceId, colour, alpha, tinted);
}

void SetBattleFaceButtonFrame(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, bool leader,
                              bool hovered, bool pressed) {
    if (NoStationTable()) return HidePrims(prim);
    const RSC_SPRITE_ID first = leader ? 1674 : 1668;
    // The three frames follow each other as normal, hovered and pressed, and pressed wins when
    // both flags are set: a pressed leader button gets 1674 + 2 = 1676.
    Over(prim, first + (pressed ? 2 : hovered ? 1 : 0), position, size);
    prim->SetBlendIndex(kBlendAdditive);
}

void SetBattleFaceButtonRank(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int rank) {
    if (NoStationTable() || rank < 1 || rank > 5) return HidePrims(prim);
    // Ranks 1 to 5 use sprites 1000 to 1004, the same ones TroopNumber takes for the digits 1 to 5
    // on its two leftmost prims.
    Over(prim, 999 + rank, position, size);
    prim->colour = kWhite;
}

void DrawBattleDouinFacePlate(SBattleDouinFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size,
                              int faceId, float fill, std::uint32_t colour, bool tinted) {
    if (NoStationTable()) return HidePrims(&prims->face.mask, &prims->face.portrait, &prims->face.tint, &prims->gauge);
    MaskedFace(&prims->face, 955, position, size, faceId, colour, 1.0f, tinted);
    CPrimSprt& g = prims->gauge;
    // The row is checked here because it is dereferenced further down for the UVs.
    if (fill == 0.0f || FindSpriteRow(kPortraitGaugeSprite) == nullptr) return HidePrims(&g);
    // Not clamped: the caller's ratio as it stands.
    Over(&g, kPortraitGaugeSprite, {position.x, position.y + size.y * (1.0f - fill)}, {size.x, size.y * fill});
    const SPrimUvRect uv = UvRectOf(*FindSpriteRow(kPortraitGaugeSprite));
    // The gauge fills from the bottom. At a fill of 0.25 the box starts three quarters of the way
    // down and the top UV moves down by the same share, so the sprite's lowest quarter shows in
    // its own place without being squeezed.
    g.uvTop = uv.top + (uv.bottom - uv.top) * (1.0f - fill);
    g.uvBottom = uv.bottom;
    g.SetDepthFuncIndex(kDepthAlways);
}

void SetEffectMark(CPrimSprt* prim, const SPrimPoint& position, bool blue) {
    if (NoStationTable()) return HidePrims(prim);
    if (PaintSprite(prim, 965, position)) prim->colour = blue ? Linear(139, 234, 255) : Linear(255, 56, 56);
}

void SetEffectNumber(CPrimSprt prims[5], int value) {
    if (value == 0) {
        for (int i = 0; i < 5; ++i) prims[i].SetHidden(true);
        return;
    }
    // Only negative numbers get a sign. The -1 makes EffectNumber leave the sign out, and the
    // digits then start on prim 0.
    EffectNumber(prims, value, kEffectDigitSprite, value < 0 ? kEffectDigitMinusSprite : -1, kWhite);
}

void SetEffectSignedNumber(CPrimSprt prims[5], int value, bool withSign, bool coloured) {
    if (value == 0 && !withSign) {
        for (int i = 0; i < 5; ++i) prims[i].SetHidden(true);
        return;
    }
    const std::uint32_t colour = !coloured ? kWhite : value < 0 ? Linear(255, 56, 56) : Linear(139, 234, 255);
    // A negative number gets its minus even when no sign is asked for, since the digits show only
    // the size of the value; a plus appears only on request.
    const RSC_SPRITE_ID sign = withSign || value < 0 ? (value < 0 ? kEffectMinusSprite : kEffectPlusSprite) : -1;
    EffectNumber(prims, value, kEffectSignedDigitSprite, sign, colour);
}

void SetNinmuInfoIcon(SNinmuIconPrims* prims, const SPrimPoint& position, float alpha) {
    if (NoStationTable()) return HidePrims(&prims->frame, &prims->icon);
    Over(&prims->frame, 1682, position, {28.0f, 28.0f});
    // The 24 x 24 icon lies in the middle of the 28 x 28 frame, 2 in from each side.
    Over(&prims->icon, 1680, {position.x + 2.0f, position.y + 2.0f}, {24.0f, 24.0f});
    prims->frame.colour = WithAlpha(prims->frame.colour, AlphaOf(alpha));
    prims->icon.colour = WithAlpha(prims->icon.colour, AlphaOf(alpha));
}

void DrawRoundFace(CPrimSprt* mask, CPrimSprt* portrait, const SPrimPoint& position, const SPrimPoint& size,
                   int faceId, float alpha) {
    if (NoStationTable()) return HidePrims(mask, portrait);
    Over(mask, 1582, position, size);
    mask->SetBlendIndex(kBlendMaskWrite);
    mask->colour = WithAlpha(mask->colour, AlphaOf(alpha));
    const bool face = DrawBushouFace(portrait, faceId, position, size);
    // As in MaskedFace, a missing portrait hides only its own prim; the mask stays set up.
    portrait->SetHidden(!face);
    portrait->SetBlendIndex(kBlendMasked);
    portrait->colour = WithAlpha(kWhite, AlphaOf(alpha));
}

void DrawNinmuInfoFace(SNinmuFacePrims* prims, const SPrimPoint& position, int faceId, float alpha) {
    if (NoStationTable()) return HidePrims(&prims->frame, &prims->mask, &prims->portrait);
    Over(&prims->frame, 1682, position, {28.0f, 28.0f});
    prims->frame.colour = WithAlpha(prims->frame.colour, AlphaOf(alpha));
    DrawRoundFace(&prims->mask, &prims->portrait, {position.x + 2.0f, position.y + 2.0f}, {24.0f, 24.0f}, faceId,
                  alpha);
}

// Gives callers the origin that the badges are painted from, so that things placed on a badge can
// follow its scale.
SPrimPoint GetNinmuBadgeOrigin(const SPrimPoint& centre, float scale) { return Scaled(centre, scale); }

namespace {

// Step 1 of the badges: the sprite over the box of the scale, at the override alpha unless it is
// 255; hidden for an alpha of 0.
void BadgeFace(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& centre, float scale, int alpha, int alphaOverride) {
    // The test looks at alpha and not at the override, so an alpha of 0 hides the badge whatever
    // the override is. With alpha 200, an override of 255 keeps the 200 and one of 128 replaces
    // it.
    if (NoStationTable() || alpha == 0) return HidePrims(prim);
    Over(prim, id, Scaled(centre, scale), {72.0f * scale, 44.0f * scale});
    prim->colour = WithAlpha(prim->colour, static_cast<std::uint32_t>(alphaOverride == 255 ? alpha : alphaOverride));
}

}  // namespace

void DrawNinmuInfoBadge(SNinmuBadgePrims* prims, const SPrimPoint& centre, float scale, int alpha, int alphaOverride,
                        float glowScale, int glowAlpha, float ringScale, int ringAlpha) {
    if (NoStationTable()) return HidePrims(&prims->badge, &prims->glow, &prims->ring);
    BadgeFace(&prims->badge, 1693, centre, scale, alpha, alphaOverride);
    // Glow and ring each have their own scale and alpha but grow around the same middle as the
    // badge. An alpha of 0 hides that layer alone.
    const auto layer = [&centre](CPrimSprt* prim, RSC_SPRITE_ID id, float s, int a) {
        if (a == 0) return HidePrims(prim);
        Over(prim, id, Scaled(centre, s), {72.0f * s, 44.0f * s});
        prim->colour = WithAlpha(prim->colour, static_cast<std::uint32_t>(a));
        prim->SetBlendIndex(kBlendAdditive);
    };
    layer(&prims->glow, 1693, glowScale, glowAlpha);
    layer(&prims->ring, 1665, ringScale, ringAlpha);
}

void SetNinmuInfoBadge(CPrimSprt* prim, const SPrimPoint& centre, float scale, int alpha, int alphaOverride) {
    BadgeFace(prim, 1694, centre, scale, alpha, alphaOverride);
}

// The text starts 36 inside the plate (62 against 26 from the position), which leaves 24 after it:
// a text 100 wide gets a plate 160 wide.
float GetNinmuSpeechPlateWidth(float textWidth) { return textWidth + 60.0f; }

void DrawNinmuSpeechPlate(SNinmuSpeechPrims* prims, const SPrimPoint& position, int faceId, const char* text,
                          int alpha) {
    // An alpha of 0 returns with the prims as they were, neither painted nor hidden.
    if (alpha == 0) return;
    if (NoStationTable()) {
        return HidePrims(&prims->plate, &prims->frame, &prims->face.mask, &prims->face.portrait, &prims->face.tint,
                         &prims->text);
    }
    const std::uint32_t a = static_cast<std::uint32_t>(alpha);
    CTextLayout* layout = GetTextLayout();
    // Stays zero without a layout or a text, and the plate is then 60 wide.
    STextSize measured{};
    // Run once before measuring and again before drawing, so that the drawing starts from the same
    // origin and sizes whatever the measuring left in the layout.
    const auto lay = [&]() {
        layout->Init(position.x + 62.0f, position.y + 4.0f, 20.0f, 20.0f, 9, 18);
        layout->lineSpacing = 4.0f;
    };
    if (layout != nullptr && text != nullptr) {
        lay();
        (void)layout->Measure(text, &measured);
    }
    if (PaintStretch9(&prims->plate, 1736, {position.x + 26.0f, position.y},
                      {GetNinmuSpeechPlateWidth(measured.width), 52.0f}, 8.0f, 4.0f, 24.0f, 8.0f, 36.0f, 8.0f)) {
        prims->plate.colour = WithAlpha(prims->plate.colour, a);
    }
    Over(&prims->frame, 1737, position, {52.0f, 52.0f});
    prims->frame.colour = WithAlpha(prims->frame.colour, a);
    MaskedFace(&prims->face, 1697, {position.x + 2.0f, position.y + 2.0f}, {48.0f, 48.0f}, faceId, kWhite,
               static_cast<float>(alpha) / 255.0f, false);
    // Without a text the plate, the frame and the face still show; only the text prim is hidden.
    if (layout == nullptr || text == nullptr) return HidePrims(&prims->text);
    lay();
    prims->text.SetHidden(false);
    (void)layout->Draw(&prims->text, text, 0.0f);
}

void SetBattleSerifuPlate(CPrimStretch3* prim, const SPrimPoint& position, float width, int kind) {
    // The kinds do not follow the order of the sprite ids, hence the table: kind 0 is 958, while
    // kinds 1 and 2 are 956 and 957.
    static constexpr RSC_SPRITE_ID kPlates[3] = {958, 956, 957};
    if (NoStationTable() || kind < 0 || kind > 2) return HidePrims(prim);
    (void)PaintStretch3(prim, kPlates[kind], position, {width, 32.0f}, 24.0f, 4.0f, 24.0f, true);
}
