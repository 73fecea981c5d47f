/*
 * Places fixed station sprites on prims the caller owns: a two-halved header, a gauge with two
 * fills, buttons, lines, plates and a large caption. Each painter first checks for the station
 * table and hides its prims without one. With a table, the work goes to PaintStretch3, PaintSprite
 * or the local Fill, which crops a sprite to a share of its width. DrawCaptionTitle draws its text
 * first, because the glyph count that comes back sizes the plate and texture through
 * GetCaptionTitleBox.
 */
#include "ui/sprites/match_painters.h"

#include <algorithm>

#include "app/screen_settings.h"
#include "text/font_layout.h"
#include "text/large_glyphs.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// The clamp keeps the product within one byte, and the cast truncates: 0.5 gives 127, 1 gives 255.
std::uint32_t AlphaOf(float a) { return static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f); }

// A fill of the share r of the width: its box and its UV over the same share of the sprite,
// from the right end when toward the right.
void Fill(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, float width, float r, bool towardRight) {
    const SRscSpriteRect* row = FindSpriteRow(id);
    if (row == nullptr) return HidePrims(prim);
    const SPrimUvRect uv = UvRectOf(*row);
    // k is the share skipped on the left. With width 370 and r 0.25 toward the right, k is 0.75,
    // so the box starts 277.5 in and ends at 370. Only k is clamped, so r is expected to be
    // between 0 and 1.
    const float k = towardRight ? std::clamp(1.0f - r, 0.0f, 1.0f) : 0.0f;
    const float u = uv.right - uv.left;
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, id, {position.x + k * width, position.y},
                      {width * r, GetSpriteSize(id).y});
    // Written after SetPrimSpriteRect so that the cropped span is the one that stays. Box and UV
    // shrink by the same share, so the fill is cut off rather than squeezed.
    prim->uvLeft = uv.left + k * u;
    prim->uvRight = prim->uvLeft + r * u;
}

}  // namespace

void SetMatchHeaderBack(SMatchHeaderPrims* prims, const SPrimPoint& position) {
    if (NoStationTable()) return HidePrims(&prims->left, &prims->right, &prims->leftMask, &prims->rightMask);
    // The right half starts at 370, exactly where the left one ends, and each mask shares the box
    // of its half.
    const struct {
        CPrimStretch3* prim;
        RSC_SPRITE_ID id;
        float dx;
    } parts[4] = {{&prims->left, 1865, 0.0f},
                  {&prims->right, 1867, 370.0f},
                  {&prims->leftMask, 1866, 0.0f},
                  {&prims->rightMask, 1868, 370.0f}};
    for (int i = 0; i < 4; ++i) {
        const auto& p = parts[i];
        (void)PaintStretch3(p.prim, p.id, {position.x + p.dx, position.y + 11.0f}, {370.0f, GetSpriteSize(p.id).y},
                            88.0f, 4.0f, 64.0f, true);
        // The masks are recognised by their index, so they must stay the last two rows of the
        // table.
        if (i >= 2) p.prim->SetBlendIndex(kBlendMaskWrite);
    }
}

void DrawMatchGauge(SMatchGaugePrims* prims, const SPrimPoint& position, float width, float ratio1, float ratio2,
                    bool towardRight) {
    if (NoStationTable()) return HidePrims(&prims->frame, &prims->first, &prims->second);
    (void)PaintStretch3(&prims->frame, 1812, position, {width, 8.0f}, 16.0f, 4.0f, 16.0f, true);
    // Both fills start from the same end and overlap instead of adding up: ratios 0.5 and 0.75
    // share the first half.
    Fill(&prims->first, 1815, position, width, ratio1, towardRight);
    Fill(&prims->second, towardRight ? 1813 : 1814, position, width, ratio2, towardRight);
}

void SetMatchEnemyButton(CPrimSprt* prim, const SPrimPoint& position, int kind) {
    if (NoStationTable()) return HidePrims(prim);
    (void)PaintSprite(prim, kind == 1 ? 1855 : kind == 2 ? 1856 : 1854, position);
}

void SetMatchCommandLine(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (NoStationTable()) return HidePrims(prim);
    (void)PaintStretch3(prim, 1848, position, {width, 4.0f}, 4.0f, 4.0f, 4.0f, true);
}

void SetMatchInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (NoStationTable()) return HidePrims(prim);
    (void)PaintStretch3(prim, 1816, position, {width, 48.0f}, 32.0f, 4.0f, 32.0f, true);
}

void SetMatchVsSprite(CPrimSprt* prim, bool alternative) {
    if (NoStationTable()) return HidePrims(prim);
    const RSC_SPRITE_ID id = alternative ? 1847 : 1909;
    const SPrimPoint size = GetSpriteSize(id);
    (void)PaintSprite(prim, id, {(static_cast<float>(GetScreenWidth()) - size.x) / 2.0f,
                                 (static_cast<float>(GetScreenHeight()) - size.y) / 2.0f});
}

void DrawCaptionTitle(SCaptionTitlePrims* prims, const char* text, int font, float alpha) {
    if (NoStationTable()) return HidePrims(&prims->plate, &prims->text, &prims->texture);
    const auto w = static_cast<float>(GetScreenWidth());
    const auto h = static_cast<float>(GetScreenHeight());
    const std::uint32_t a = AlphaOf(alpha);
    int n = 0;
    // Without a layout n stays 0, which leads into the same branch as a text without glyphs.
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr) {
        // The centre anchor at half the width and 0.8 of the height is also the centre of
        // GetCaptionTitleBox's box, so the two must change together.
        layout->Init(w / 2.0f, h * 0.8f, 96.0f, 96.0f, 7, 18);
        layout->anchor = kAnchorCentre;
        n = DrawLargeGlyphText(font, &prims->text, text);
    }
    // The glyphs write only destination alpha; what shows in their shape is the texture, drawn
    // masked below.
    prims->text.SetBlendIndex(kBlendMaskWrite);
    prims->text.SetHidden(false);
    if (n <= 0) {
        // Without glyphs no plate or texture of an earlier caption stays behind.
        return HidePrims(&prims->plate, &prims->texture);
    }
    SPrimPoint box;
    SPrimPoint size;
    GetCaptionTitleBox(n, &box, &size);
    prims->texture.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->texture, 1878, box, size);
    prims->texture.SetBlendIndex(kBlendMasked);
    // The fade goes on the texture and the plate, as the text itself carries no visible colour.
    prims->texture.colour = WithAlpha(prims->texture.colour, a);
    if (PaintStretch3(&prims->plate, 398, box, size, 74.0f, 12.0f, 74.0f, true)) {
        prims->plate.colour = WithAlpha(prims->plate.colour, a);
    }
}

void GetCaptionTitleBox(int glyphs, SPrimPoint* position, SPrimPoint* size) {
    const auto w = static_cast<float>(GetScreenWidth());
    const auto h = static_cast<float>(GetScreenHeight());
    // Each glyph takes 96 units, the size given to the layout above. Four glyphs on a 1920 by 1080
    // screen give a box 384 wide at (768, 816).
    const float width = 96.0f * static_cast<float>(glyphs);
    *position = {(w - width) / 2.0f, h * 0.8f - 48.0f};
    *size = {width, 96.0f};
}
