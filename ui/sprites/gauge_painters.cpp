/*
 * Sets up gauges from a background and one or more fills cut at a value. Bars, level gauges and
 * stack bars place their fills with PaintBar and cut them by depth with PaintMaskBox, while step
 * cells cut by alpha. Both ways rely on the prims being drawn in the order their structs declare
 * them, mask before fill. The remaining painters stretch or crop the fill, or choose among whole
 * sprites. Prims hold their state between calls, so parts not needed this time are hidden
 * explicitly.
 */
#include "ui/sprites/gauge_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/prims/draw_context.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr std::uint32_t kGaugeDepthAlways = 0;
constexpr std::uint32_t kBlendDarken = 2;
// Each level is worth a third of the bar: 25 on the short gauge, 56 on the long one.
constexpr float kShortGauge = 75.0f;
constexpr float kLongGauge = 168.0f;

// A horizontal 3-slice (4, 4, 4) over the box at gauge depth; behind, it passes the depth test
// always.
bool PaintBar(CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size,
              bool background) {
    if (!PaintStretch3(prim, id, position, size, 4.0f, 4.0f, 4.0f, true)) return false;
    prim->depth = kGaugeDepth;
    // The background has the same depth as the fills; skipping the test keeps depth already
    // written from cutting it.
    if (background) prim->SetDepthFuncIndex(kGaugeDepthAlways);
    return true;
}

// The depth-only box over the part of the fill beyond the value.
void PaintMaskBox(CPrimBoxFill* box, const SPrimPoint& position, const SPrimPoint& size) {
    // Writes no colour, so the background stays visible where the fill is cut away.
    box->SetBox(position, size);
    box->SetPixelIndex(3);
    box->SetBlendIndex(kBlendDepthOnly);
    box->SetScaleMode(2);
    box->SetHidden(false);
}

// One fill of a level gauge: full to unit x f past 1, else the unit cut at unit x f by its box.
void PaintLevelFill(CPrimStretch3* fill, CPrimBoxFill* mask, RSC_SPRITE_ID id, const SPrimPoint& position,
                    float unit, float f) {
    // With a unit of 50, f = 0.4 paints a fill 50 wide and masks 30 of it from x + 20, while f =
    // 1.5 widens the fill to 75 and needs no mask.
    if (f <= 0.0f) return HidePrims(fill, mask);
    (void)PaintBar(fill, id, position, {f > 1.0f ? unit * f : unit, 8.0f}, false);
    if (f > 1.0f) return HidePrims(mask);
    PaintMaskBox(mask, {position.x + unit * f, position.y}, {unit * (1.0f - f), 8.0f});
}

// The second fill is drawn over the first. Depth written by the first mask is still in place by
// then, so the second fill cannot show past the first one's cut.
void DrawLevelGauge(SLevelGaugePrims* prims, const SPrimPoint& position, int level, float first, float second,
                    float length, RSC_SPRITE_ID scaleSprite) {
    if (g_RscStationTable == nullptr) {
        return HidePrims(&prims->back, &prims->firstMask, &prims->first, &prims->secondMask, &prims->second,
                         &prims->scale);
    }
    // Level 0 makes the unit 0, which leaves both fills without width.
    if (level < 0 || level > 3) level = 0;
    const float unit = length / 3.0f * static_cast<float>(level);
    (void)PaintBar(&prims->back, 1600, position, {length, 8.0f}, true);
    // At level 3 the unit is already the whole bar, so a value above 1 would run past its end. At
    // level 2 of the short gauge, 1.5 reaches exactly 75.
    if (level == 3) first = std::min(first, 1.0f);
    PaintLevelFill(&prims->first, &prims->firstMask, 1599, position, unit, first);
    PaintLevelFill(&prims->second, &prims->secondMask, 1603, position, unit, second);
    prims->scale.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->scale, scaleSprite, position, {length, 8.0f});
    // The scale also covers the masked part, where a normal depth test would cut it off.
    prims->scale.SetDepthFuncIndex(kGaugeDepthAlways);
}

// The ids are fill, back and mask, in that order. All three use the same cell and cuts, so they
// line up.
void PaintStepCell(SStepCellPrims* prims, const RSC_SPRITE_ID ids[3], const SPrimPoint& position, float height,
                   float top, float bottom, float extra) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->back, &prims->mask, &prims->fillMask, &prims->fill);
    const SPrimPoint cell{16.0f, height};
    (void)PaintStretch3(&prims->back, ids[1], position, cell, 16.0f, 4.0f, 36.0f, false);
    if (PaintStretch3(&prims->mask, ids[2], position, cell, 16.0f, 4.0f, 36.0f, false)) {
        prims->mask.SetBlendIndex(kBlendMaskWrite);
    }
    // The fill keeps the size of the cell and this window decides what shows: top 10, bottom 30
    // and extra 4 open 24 units from y + 10. An empty or inverted range leaves just the back and
    // the cell mask.
    const float fillHeight = bottom - top + extra;
    if (fillHeight <= 0.0f) return HidePrims(&prims->fillMask, &prims->fill);
    prims->fillMask.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->fillMask, 464, {position.x, position.y + top},
                      {GetSpriteSize(464).x, fillHeight});
    prims->fillMask.SetBlendIndex(kBlendMaskWrite);
    if (PaintStretch3(&prims->fill, ids[0], position, cell, 16.0f, 4.0f, 36.0f, false)) {
        prims->fill.SetBlendIndex(kBlendMasked);
    }
}

// One fill of the slider over its cells: left cap, the cells, right cap.
void PaintSliderFill(CPrimSprt* left, CPrimStretch3 cells[4], CPrimSprt* right, const RSC_SPRITE_ID ids[3],
                     const SPrimPoint& position, int count) {
    // Leaves the prims untouched, so the caller must have hidden them. The count may not exceed 4,
    // the size of cells.
    if (count <= 0) return;
    (void)PaintSprite(left, ids[0], {position.x + 6.0f, position.y + 6.0f});
    for (int j = 0; j < count; ++j) {
        (void)PaintStretch3(&cells[j], ids[1], {position.x + 16.0f + 32.0f * static_cast<float>(j), position.y + 6.0f},
                            {32.0f, 20.0f}, 8.0f, 16.0f, 8.0f, true);
    }
    // For a count of 2 the cells start at x + 16 and x + 48 and end at x + 80; the right cap
    // starts at x + 78, overlapping by 2.
    const float end = position.x + 16.0f + 32.0f * static_cast<float>(count);
    (void)PaintSprite(right, ids[2], {end - 2.0f, position.y + 6.0f});
}

}  // namespace

void DrawGaugeBar(SGaugeBarPrims* prims, const SPrimPoint& position, float width, float fraction) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->back, &prims->mask, &prims->fill);
    (void)PaintBar(&prims->back, 1600, position, {width, 8.0f}, true);
    if (fraction <= 0.0f) return HidePrims(&prims->mask, &prims->fill);
    (void)PaintBar(&prims->fill, 1599, position, {width, 8.0f}, false);
    // With width 100 and fraction 0.25 the box covers 75 from x + 25. The fraction is not clamped,
    // so the caller keeps it at 1 or below.
    PaintMaskBox(&prims->mask, {position.x + width * fraction, position.y}, {(1.0f - fraction) * width, 8.0f});
}

void DrawLevelGaugeShort(SLevelGaugePrims* prims, const SPrimPoint& position, int level, float first, float second) {
    DrawLevelGauge(prims, position, level, first, second, kShortGauge, 1601);
}

void DrawLevelGaugeLong(SLevelGaugePrims* prims, const SPrimPoint& position, int level, float first, float second) {
    DrawLevelGauge(prims, position, level, first, second, kLongGauge, 1602);
}

void DrawStackBar(SStackBarPrims* prims, const SPrimPoint& position, const SPrimPoint& size, const float fractions[3],
                  const int kinds[3], int counter) {
    if (g_RscStationTable == nullptr) {
        HidePrims(&prims->back);
        for (SStackSegmentPrims& s : prims->segments) HidePrims(&s.mask, &s.fill, &s.darken);
        return;
    }
    (void)PaintBar(&prims->back, 2, position, size, true);
    static constexpr RSC_SPRITE_ID kSegmentSprites[3] = {1, 3, 4};
    // The fills are inset by 1 at each side of the background.
    const SPrimPoint inner{position.x + 1.0f, position.y};
    const float innerWidth = size.x - 2.0f;
    // Running total of the fractions: 0.5, 0.25 and 0.5 end at 0.5, 0.75 and, capped, 1.
    float end = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The last fraction takes the first slot, so the fill reaching furthest is drawn first and
        // the shorter ones cover its left part. In the opposite order, depth from the shorter
        // fills' masks would cut the longer ones.
        SStackSegmentPrims& s = prims->segments[2 - i];
        if (fractions[i] <= 0.0f) {
            HidePrims(&s.mask, &s.fill, &s.darken);
            continue;
        }
        end = std::min(end + fractions[i], 1.0f);
        // Clamped to stay inside the sprite table.
        const int kind = std::clamp(kinds[i], 0, 2);
        (void)PaintBar(&s.fill, kSegmentSprites[kind], inner, {innerWidth, size.y}, false);
        PaintMaskBox(&s.mask, {inner.x + innerWidth * end, position.y}, {(1.0f - end) * innerWidth, size.y});
        if (kind != 0 || counter < 0) {
            HidePrims(&s.darken);
            continue;
        }
        (void)PaintBar(&s.darken, kSegmentSprites[0], inner, {innerWidth, size.y}, false);
        // Drawn after the same mask as the fill, so the pulse ends where the fill does.
        s.darken.SetBlendIndex(kBlendDarken);
        // Cosine pulse with a period of 60: 0 at counter 0, 0.25 at 15 and 0.5 at 30, so the alpha
        // swings between 0 and 127.
        const float wave = (1.0f - std::cos(static_cast<float>(counter) * std::numbers::pi_v<float> / 30.0f)) / 4.0f;
        s.darken.colour = WithAlpha(s.darken.colour, static_cast<std::uint32_t>(wave * 255.0f));
    }
}

// These bars are stretched to their width, not masked. A value is capped at scale and then
// multiplied by it: scale 0.5 and current 0.8 give a quarter of the length. The current bar lies
// over the ceiling bar.
void DrawCityNaiseiBar(SCityNaiseiBarPrims* prims, const SPrimPoint& position, float current, float scale,
                       float ceiling, bool icon) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->icon, &prims->back, &prims->ceiling, &prims->current);
    if (icon) {
        (void)PaintSprite(&prims->icon, 1601, position);
    } else {
        HidePrims(&prims->icon);
    }
    // Taken from sprite 1601 even when the icon is hidden, so the bars keep their length either
    // way.
    const float length = GetSpriteSize(1601).x;
    (void)PaintStretch3(&prims->back, 1600, position, {length, 8.0f}, 4.0f, 4.0f, 4.0f, true);
    (void)PaintStretch3(&prims->ceiling, 1603, position, {length * std::min(ceiling, scale) * scale, 8.0f}, 4.0f,
                        4.0f, 4.0f, true);
    (void)PaintStretch3(&prims->current, 1599, position, {length * std::min(current, scale) * scale, 8.0f}, 4.0f,
                        4.0f, 4.0f, true);
}

void DrawCityKunrenPips(CPrimSprt prims[9], const SPrimPoint& position, const int levels[3]) {
    // The level is added to the base, so the filled pips of a group change sprite together: the
    // first group at level 2 shows 908 twice, then 910 for the empty pip.
    static constexpr RSC_SPRITE_ID kFilledBase[3] = {906, 914, 910};
    static constexpr RSC_SPRITE_ID kEmpty[3] = {910, 918, 914};
    for (int g = 0; g < 3; ++g) {
        const int n = std::clamp(levels[g], 0, 3);
        for (int k = 0; k < 3; ++k) {
            CPrimSprt* pip = &prims[g * 3 + k];
            if (g_RscStationTable == nullptr) {
                HidePrims(pip);
                continue;
            }
            // Groups are 40 apart and pips 8, so the second pip of the third group stands at x +
            // 118.
            const SPrimPoint at{position.x + 30.0f + 40.0f * static_cast<float>(g) + 8.0f * static_cast<float>(k),
                                position.y + 2.0f};
            (void)PaintSprite(pip, k < n ? kFilledBase[g] + n : kEmpty[g], at);
        }
    }
}

void DrawHeiryokuGauge(SHeiryokuGaugePrims* prims, const SPrimPoint& position, float width, float fraction,
                       bool ownSide) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->back, &prims->fill);
    (void)PaintStretch3(&prims->back, 768, position, {width, 8.0f}, 16.0f, 4.0f, 16.0f, true);
    const RSC_SPRITE_ID id = ownSide ? 769 : 770;
    const SRscSpriteRect* row = FindSpriteRow(id);
    if (row == nullptr) return HidePrims(&prims->fill);
    prims->fill.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->fill, id, position, {width * fraction, 8.0f});
    // Crops the texture by the same fraction as the width, so the picture is not squeezed: a
    // 64-wide sprite in a 256-wide atlas at 0.5 spans 0.125. It must follow SetPrimSpriteRect,
    // whose uvLeft it builds on.
    prims->fill.uvRight = prims->fill.uvLeft + static_cast<float>(row->width) / row->atlasWidth * fraction;
}

void DrawJinPlateGauge(CPrimSprtAlphaMask* prim, const SPrimPoint& position, float a, float b) {
    RSC_SPRITE_ID id = 1667;
    RscStationStuff::CRscStationBase* station = FindRscStation(g_RscStationTable, id);
    if (station == nullptr) return HidePrims(prim);
    SetSprtFromRect(prim, station->GetSpriteRect(id), station->Pack());
    prim->SetBox(position, GetSpriteSize(1667));
    RSC_SPRITE_ID back = 1666;
    RscStationStuff::CRscStationBase* backStation = FindRscStation(g_RscStationTable, back);
    // Unlike the station of sprite 1667, this one may be missing: the first two texture slots are
    // then null and the prim is still shown.
    PrimTexture backTexture = backStation != nullptr ? backStation->GetSpriteTexture(back) : nullptr;
    prim->textures[0] = backTexture;
    prim->textures[1] = backTexture;
    prim->textures[2] = station->GetSpriteTexture(id);
    prim->params[0] = a;
    prim->params[1] = b;
    prim->params[2] = 0.1f;
    prim->params[3] = 0.0f;
    prim->SetPixelIndex(kPixelIndexAlphaMask);
    prim->SetDepthFuncIndex(kGaugeDepthAlways);
    prim->SetHidden(false);
}

void DrawStepCell(SStepCellPrims* prims, const SPrimPoint& position, float height, float top, float bottom,
                  float extra) {
    // PaintStepCell reads these by position as fill, back and mask.
    static constexpr RSC_SPRITE_ID kIds[3] = {336, 337, 338};
    PaintStepCell(prims, kIds, position, height, top, bottom, extra);
}

void DrawStepCellFirst(SStepCellPrims* prims, const SPrimPoint& position, float height, float top, float bottom,
                       float extra) {
    static constexpr RSC_SPRITE_ID kIds[3] = {333, 334, 335};
    PaintStepCell(prims, kIds, position, height, top, bottom, extra);
}

void DrawSwitchSlider(SSwitchSliderPrims* prims, const SPrimPoint& position, int first, int second, int state) {
    // The number of visible parts changes with the values, so all are hidden first; otherwise
    // cells from an earlier, larger value would remain.
    HidePrims(&prims->firstLeft, &prims->firstRight, &prims->secondLeft, &prims->secondRight, &prims->knob);
    for (int i = 0; i < 4; ++i) HidePrims(&prims->firstCells[i], &prims->secondCells[i]);
    for (CPrimSprt& e : prims->empties) HidePrims(&e);
    if (g_RscStationTable == nullptr) return;
    // Clamping to 4 keeps the cell and empties arrays within bounds.
    const int a = std::clamp(first, 0, 4);
    const int b = std::clamp(second, 0, 4);
    static constexpr RSC_SPRITE_ID kFirst[3] = {319, 320, 321};
    static constexpr RSC_SPRITE_ID kSecond[3] = {316, 317, 318};
    PaintSliderFill(&prims->firstLeft, prims->firstCells, &prims->firstRight, kFirst, position, a);
    // Steps beyond the first value get the empty sprite: for a value of 2, slots 3 and 4 at x +
    // 102 and x + 134.
    for (int k = a + 1; k <= 4; ++k) {
        (void)PaintSprite(&prims->empties[k], 322, {position.x + 6.0f + 32.0f * static_cast<float>(k), position.y + 6.0f});
    }
    PaintSliderFill(&prims->secondLeft, prims->secondCells, &prims->secondRight, kSecond, position, b);
    // The state chooses among sprites 323-328, while the knob's place follows the second value
    // alone: 64 to the right for a value of 2.
    const int knob = std::clamp(state, 0, 5);
    prims->knob.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->knob, 323 + knob, {position.x + 32.0f * static_cast<float>(b), position.y},
                      GetSpriteSize(323 + knob));
}
