/*
 * Lays out one share bar in prims the caller owns. Each accepted share adds to a running end; its
 * coloured bar is laid over the full length, and a depth-only box covers the stretch past that
 * end, so the shares after it show there. The sweeping marker is placed last and clipped to the
 * bar. Hiding the whole set is also the way out when there is no station table.
 */
#include "ui/sprites/info_painters.h"

#include <algorithm>

#include "data/force_color.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr float kBarDepth = 0.1f;
constexpr std::uint32_t kPanelDepthAlways = 0;
constexpr int kForceColours = 70;
constexpr float kMarkerWidth = 56.0f;
constexpr RSC_SPRITE_ID kFrameSprite = 1614;
constexpr RSC_SPRITE_ID kBarSprite = 1613;
constexpr RSC_SPRITE_ID kEndSprite = 1642;
constexpr RSC_SPRITE_ID kMarkerSprite = 1615;

void HideGroup(SJuuzokuShareGroup* g) { HidePrims(&g->cut, &g->bar, &g->end); }

// The marker at x', clipped to [x, x + width].
void PaintMarker(CPrimSprt* marker, const SPrimPoint& position, float width, int b) {
    if (b < 0) return HidePrims(marker);
    const float x = position.x;
    // Position b = 0 puts the 56-wide marker just left of the bar and b = 60 just right of it.
    // With width 184 a step is 4 units, so b = 10 gives left = x - 16, and the cut below leaves 40
    // units starting at x.
    float left = x - kMarkerWidth + static_cast<float>(b) * (width + kMarkerWidth) / 60.0f;
    if (!PaintSprite(marker, kMarkerSprite, {left, position.y - 3.0f})) return;
    marker->SetBlendIndex(kBlendAdditive);
    float w = kMarkerWidth;
    const float height = GetSpriteSize(kMarkerSprite).y;
    if (left + w > x + width) w = x + width - left;
    if (left < x) {
        const SRscSpriteRect* row = FindSpriteRow(kMarkerSprite);
        w -= x - left;
        // The texture's left edge moves in by the units cut off, as a fraction of the atlas width,
        // so the picture is cut and not squeezed. The test for 0 guards the division.
        if (row != nullptr && row->atlasWidth != 0) marker->uvLeft += (x - left) / static_cast<float>(row->atlasWidth);
        left = x;
    }
    marker->SetBox({left, position.y - 3.0f}, {std::max(w, 0.0f), height});
}

}  // namespace

void HideJuuzokuBar(SJuuzokuBarPrims* prims) {
    HidePrims(&prims->frame, &prims->marker);
    for (SJuuzokuShareGroup& g : prims->shares) HideGroup(&g);
}

void DrawJuuzokuBar(SJuuzokuBarPrims* prims, const SPrimPoint& position, float width, const float shares[4],
                    const int colours[4], int marker) {
    if (g_RscStationTable == nullptr) return HideJuuzokuBar(prims);
    if (PaintStretch3(&prims->frame, kFrameSprite, position, {width, 8.0f}, 4.0f, 4.0f, 4.0f, true)) {
        prims->frame.SetDepthFuncIndex(kPanelDepthAlways);
        prims->frame.depth = kBarDepth;
    }
    const float g = width - 1.0f;
    float end = 0.0f;
    for (int i = 0; i < 4; ++i) {
        SJuuzokuShareGroup& group = prims->shares[3 - i];
        if (shares[i] <= 0.0f || colours[i] < 0 || colours[i] >= kForceColours) {
            HideGroup(&group);
            continue;
        }
        // Shares of 0.5, 0.3 and 0.4 end at 0.5, 0.8 and 1.0; the cap keeps the cut's width from
        // going negative. A skipped share leaves the end where it was.
        end = std::min(end + shares[i], 1.0f);
        if (PaintStretch3(&group.bar, kBarSprite, {position.x + 1.0f, position.y}, {g, 8.0f}, 4.0f, 4.0f, 4.0f, true)) {
            group.bar.colour = PrimColourOf(GetForceColor(static_cast<unsigned>(colours[i]), 255));
            group.bar.depth = kBarDepth;
        }
        group.cut.SetBox({position.x + 1.0f + g * end, position.y}, {(1.0f - end) * g, 8.0f});
        group.cut.SetPixelIndex(3);
        group.cut.SetBlendIndex(kBlendDepthOnly);
        group.cut.SetScaleMode(2);
        group.cut.SetHidden(false);
        (void)PaintSprite(&group.end, kEndSprite, {position.x + 1.0f + g * end - 6.0f, position.y - 5.0f});
    }
    PaintMarker(&prims->marker, position, width, marker);
}
