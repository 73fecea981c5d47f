#include "ui/prims/prim_stretch.h"

#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "text/font_draw_list.h"
#include "ui/prims/draw_context.h"

namespace {

struct SSpan {
    float from = 0.0f;
    float to = 0.0f;
};

// The three texture columns (or rows) of a slice: from the start coordinate, the atlas size and
// the texel sizes of the first cap, the middle and the last cap.
void SliceCoords(float start, float size, float first, float middle, float last, SSpan (&out)[3]) {
    const float a = start + first / size;
    const float m = start + (first + middle) / size;
    out[0] = SSpan{start, a};
    out[1] = SSpan{a, m};
    out[2] = SSpan{m, start + (first + middle + last) / size};
}

// The middle slice's texture span as it is sampled when it is stretched: half a texel in from
// either end, so that filtering takes the colour of the middle's own first and last texels and
// none of the caps' inner lines beside them (a stretched texel covers many pixels, and without
// the inset the pixels of its outer half mix in the neighbouring cap's texel). A middle drawn at
// its own size keeps its exact span; a middle of a texel or less samples its centre.
SSpan SampledMiddle(const SSpan& uv, float texels, float size, float screen) {
    if (screen == texels || size <= 0.0f) return uv;
    const float half = std::min(0.5f, std::max(0.0f, texels) * 0.5f) / size;
    return SSpan{uv.from + half, uv.to - half};
}

void DrawSlice(vhgl::CDX9GraphicsDevice* device, const SSpan& x, const SSpan& y, const SSpan& u, const SSpan& v,
               std::uint32_t colour, float depth) {
    DrawPrimRect(device, x.from, y.from, x.to, y.to, u.from, v.from, u.to, v.to, colour, depth);
}

}  // namespace

CPrim* CPrimStretch3::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    BindTexture(device, context, texture);
    if (texture == nullptr && PixelIndex() != kPixelIndexUntextured) return Next();
    const bool alongX = horizontal != 0;
    SSpan slices[3];
    SliceCoords(alongX ? uvLeft : uvTop, alongX ? textureWidth : textureHeight, firstTexels, middleTexels, lastTexels,
                slices);
    const float start = alongX ? left : top;
    const float length = alongX ? right - left : bottom - top;
    if (length <= 0.0f) return Next();
    float a = firstCap;
    float b = lastCap;
    float m = length - (a + b);
    if (m < 0.0f) {
        a = firstCap * length / (firstCap + lastCap);
        b = lastCap * length / (firstCap + lastCap);
        m = 0.0f;
    }
    const SSpan screen[3] = {{start, start + a}, {start + a, start + a + m}, {start + a + m, start + a + m + b}};
    slices[1] = SampledMiddle(slices[1], middleTexels, alongX ? textureWidth : textureHeight, m);
    const SSpan across = alongX ? SSpan{top, bottom} : SSpan{left, right};
    const SSpan acrossUv = alongX ? SSpan{uvTop, uvBottom} : SSpan{uvLeft, uvRight};
    for (int i = 0; i < 3; ++i) {
        if (alongX) {
            DrawSlice(device, screen[i], across, slices[i], acrossUv, colour, depth);
        } else {
            DrawSlice(device, across, screen[i], acrossUv, slices[i], colour, depth);
        }
    }
    return Next();
}

CPrim* CPrimStretch9::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    BindTexture(device, context, texture);
    if (texture == nullptr && PixelIndex() != kPixelIndexUntextured) return Next();
    SSpan columns[3];
    SSpan rows[3];
    SliceCoords(uvLeft, textureWidth, leftTexels, middleColumnTexels, rightTexels, columns);
    SliceCoords(uvTop, textureHeight, topTexels, middleRowTexels, bottomTexels, rows);
    const float mw = std::max(0.0f, (right - left) - (leftCap + rightCap));
    const float mh = std::max(0.0f, (bottom - top) - (topCap + bottomCap));
    const float x1 = left + leftCap;
    const float x2 = x1 + mw;
    const float y1 = top + topCap;
    const float y2 = y1 + mh;
    const SSpan xs[3] = {{left, x1}, {x1, x2}, {x2, x2 + rightCap}};
    const SSpan ys[3] = {{top, y1}, {y1, y2}, {y2, y2 + bottomCap}};
    columns[1] = SampledMiddle(columns[1], middleColumnTexels, textureWidth, mw);
    rows[1] = SampledMiddle(rows[1], middleRowTexels, textureHeight, mh);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) DrawSlice(device, xs[c], ys[r], columns[c], rows[r], colour, depth);
    }
    return Next();
}

// ---------------------------------------------------------------------------------------------
// Font

void CPrimFont::SetText(const char* source) {
    text = nullptr;
    if (source == nullptr) return;
    const std::size_t n = std::strlen(source);
    char* copy = AllocTextBytes(n + 1);
    if (copy == nullptr) return;
    std::memcpy(copy, source, n + 1);
    text = copy;
}

CPrim* CPrimFont::Skip() {
    records = nullptr;
    text = nullptr;
    count = 0;
    return Next();
}

CPrim* CPrimFont::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden() || text == nullptr || records == nullptr || count == 0) return Next();
    ApplyStates(device, context);
    const std::uint32_t effect = Effect();
    for (std::uint32_t i = 0; i < count; ++i) {
        SGlyphRecord& r = records[i];
        BindTexture(device, context, r.texture);
        const auto copy = [&](const SPrimPoint& offset, std::uint32_t c) {
            DrawPrimRect(device, r.x0 + offset.x, r.y0 + offset.y, r.x1 + offset.x, r.y1 + offset.y, r.u0, r.v0, r.u1,
                         r.v1, c, depth);
        };
        if (effect == kPrimEffectShadow) {
            r.edgeColour = WithAlpha(r.edgeColour, alpha);
            copy(g_PrimShadowOffset, r.edgeColour);
        } else if (effect == kPrimEffectOutline) {
            r.edgeColour = WithAlpha(r.edgeColour, alpha);
            for (const SPrimPoint& offset : g_PrimOutlineOffsets) copy(offset, r.edgeColour);
        } else if (effect == kPrimEffectGlow) {
            for (const SPrimPoint& offset : g_PrimGlowOffsets) copy(offset, WithAlpha(r.edgeColour, kPrimGlowAlpha));
            for (const SPrimPoint& offset : g_PrimOutlineOffsets) copy(offset, r.edgeColour);
        }
        r.textColour = WithAlpha(r.textColour, alpha);
        copy(SPrimPoint{}, r.textColour);
    }
    count = 0;
    text = nullptr;
    records = nullptr;
    return Next();
}
