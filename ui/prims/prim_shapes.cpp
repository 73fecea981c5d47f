// The prim base, sprites, quads, triangles and shapes, and the sprite-rectangle setters.
#include <algorithm>

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/rsc_station.h"

// ---------------------------------------------------------------------------------------------
// The base

void CPrim::ApplyStates(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context, std::uint32_t pixelIndex) const {
    // Takes the index as a parameter rather than from the header, so that a prim such as
    // CPrimSprtGaussBlur can force its own shader while blend and depth function still follow the
    // header.
    context->SetPixelIndex(device, pixelIndex);
    context->SetBlendIndex(device, BlendIndex());
    context->SetDepthFunc(device, DepthFuncIndex());
}

void CPrim::BindTexture(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context, PrimTexture texture) {
    // A null texture leaves the previous one bound, so a textured prim without a texture samples
    // whatever an earlier prim left on stage 0.
    if (texture == nullptr || texture == context->CachedTexture()) return;
    device->SetTexture(0, texture);
    // Must follow each bind of stage 0 made here; a stale cache would make the test above skip a
    // bind that is needed.
    context->SetCachedTexture(texture);
}

namespace {

// Packs points as x0, y0, x1, y1 and so on, so out needs room for 2n floats. Corner 1 at (10, 20)
// with the shadow offset goes to out[2] = 11.5 and out[3] = 21.5. A zero offset makes it a plain
// copy.
void MoveCorners(const SPrimPoint* corners, int n, const SPrimPoint& offset, float* out) {
    for (int i = 0; i < n; ++i) {
        out[i * 2] = corners[i].x + offset.x;
        out[i * 2 + 1] = corners[i].y + offset.y;
    }
}

void FlattenUvs(const SPrimPoint* uvs, int n, float* out) {
    for (int i = 0; i < n; ++i) {
        out[i * 2] = uvs[i].x;
        out[i * 2 + 1] = uvs[i].y;
    }
}

// The copies of effects 1 and 2 of a quad or triangle: its corners moved, its effect colours.
template <int N, class DrawFn>
void DrawCornerEffects(std::uint32_t effect, const SPrimPoint (&corners)[N], const std::uint32_t (&effectColours)[N],
                       DrawFn draw) {
    float positions[N * 2];
    // Effect 3 matches neither branch, so quads and triangles draw no glow; only the sprite's
    // DrawBody handles it.
    if (effect == kPrimEffectShadow) {
        MoveCorners(corners, N, g_PrimShadowOffset, positions);
        draw(positions, effectColours);
    } else if (effect == kPrimEffectOutline) {
        for (const SPrimPoint& offset : g_PrimOutlineOffsets) {
            MoveCorners(corners, N, offset, positions);
            draw(positions, effectColours);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sprite

CPrim* CPrimSprt::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    BindTexture(device, context, texture);
    DrawBody(device);
    return Next();
}

// Effect copies go down first so that the sprite itself lands over them. They share its depth and
// UVs and differ only in offset and colour. A shadow costs 2 rectangles in all, an outline 9 and a
// glow 22 (13 + 8 + 1).
void CPrimSprt::DrawBody(vhgl::CDX9GraphicsDevice* device) const {
    const auto copy = [&](const SPrimPoint& offset, std::uint32_t c) {
        DrawPrimRect(device, left + offset.x, top + offset.y, right + offset.x, bottom + offset.y, uvLeft, uvTop,
                     uvRight, uvBottom, c, depth);
    };
    switch (Effect()) {
        case kPrimEffectShadow:
            copy(g_PrimShadowOffset, effectColour);
            break;
        case kPrimEffectOutline:
            for (const SPrimPoint& offset : g_PrimOutlineOffsets) copy(offset, effectColour);
            break;
        case kPrimEffectGlow:
            // Keeps the red, green and blue of the effect colour but replaces its alpha with 40,
            // so 0xFF0000FF is drawn as 0x280000FF. The outline after it uses the effect colour's
            // own alpha.
            for (const SPrimPoint& offset : g_PrimGlowOffsets) copy(offset, WithAlpha(effectColour, kPrimGlowAlpha));
            for (const SPrimPoint& offset : g_PrimOutlineOffsets) copy(offset, effectColour);
            break;
        default:
            break;
    }
    DrawPrimRect(device, left, top, right, bottom, uvLeft, uvTop, uvRight, uvBottom, colour, depth);
}

void CPrimSprt::GetPosition(float* x, float* y) {
    *x = left;
    *y = top;
}

void CPrimSprt::GetSize(float* width, float* height) {
    *width = right - left;
    *height = bottom - top;
}

// Stores edges, not a size: position (100, 50) with size (64, 32) gives right 164 and bottom 82.
// Code that moves a sprite by writing left or top alone therefore also resizes it.
void CPrimSprt::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    left = position.x;
    top = position.y;
    right = position.x + size.x;
    bottom = position.y + size.y;
}

// ---------------------------------------------------------------------------------------------
// Quad and triangle

CPrim* CPrimQuad::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    BindTexture(device, context, texture);
    float uv[8];
    FlattenUvs(uvs, 4, uv);
    const float z = ClampPrimDepth(depth);
    // The copies reuse the quad's UVs and clamped depth and take the effect colour of each corner;
    // the quad is drawn after them in its own colours.
    DrawCornerEffects(Effect(), corners, effectColours,
                      [&](const float* positions, const std::uint32_t* c) { device->DrawQuad2D(positions, uv, c, z); });
    float positions[8];
    MoveCorners(corners, 4, SPrimPoint{}, positions);
    device->DrawQuad2D(positions, uv, colours, z);
    return Next();
}

// Reports corner 0, which is the top-left after SetBox but need not be the leftmost or topmost
// point once corners are set freely.
void CPrimQuad::GetPosition(float* x, float* y) {
    *x = corners[0].x;
    *y = corners[0].y;
}

// Writes zeros instead of measuring the corners, so a size given to SetBox cannot be read back
// here.
void CPrimQuad::GetSize(float* width, float* height) {
    *width = 0.0f;
    *height = 0.0f;
}

// Replaces all four corners with an upright rectangle, so any skew or rotation put in them is
// lost.
void CPrimQuad::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    corners[0] = position;
    corners[1] = SPrimPoint{position.x + size.x, position.y};
    corners[2] = SPrimPoint{position.x, position.y + size.y};
    corners[3] = SPrimPoint{position.x + size.x, position.y + size.y};
}

CPrim* CPrimTriangle::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    BindTexture(device, context, texture);
    float uv[6];
    FlattenUvs(uvs, 3, uv);
    const float z = ClampPrimDepth(depth);
    DrawCornerEffects(Effect(), corners, effectColours, [&](const float* positions, const std::uint32_t* c) {
        device->DrawTriangle2D(positions, uv, c, z);
    });
    float positions[6];
    MoveCorners(corners, 3, SPrimPoint{}, positions);
    device->DrawTriangle2D(positions, uv, colours, z);
    return Next();
}

// ---------------------------------------------------------------------------------------------
// Line, filled box and box outline

CPrim* CPrimLine::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    device->DrawLine2D(start.x, start.y, end.x, end.y, colour, ClampPrimDepth(depth));
    return Next();
}

// Runs the line along the box's diagonal, to the corner opposite the position. A size of (100, 0)
// from (10, 20) gives a level line to (110, 20), and a negative size runs left or up.
void CPrimLine::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    start = position;
    end = SPrimPoint{position.x + size.x, position.y + size.y};
}

CPrim* CPrimBoxFill::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    // Written as a negated test so that a NaN size is rejected along with sizes below 1. It
    // returns before any state is touched.
    if (IsHidden() || !(width >= 1.0f && height >= 1.0f)) return Next();
    ApplyStates(device, context);
    DrawPrimRect(device, x, y, x + width, y + height, 0.0f, 0.0f, 0.0f, 0.0f, colour, depth);
    return Next();
}

void CPrimBoxFill::GetPosition(float* px, float* py) {
    *px = x;
    *py = y;
}

void CPrimBoxFill::GetSize(float* w, float* h) {
    *w = width;
    *h = height;
}

void CPrimBoxFill::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    x = position.x;
    y = position.y;
    width = size.x;
    height = size.y;
}

CPrim* CPrimBoxLine::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    const float t = thickness;
    if (IsHidden() || !(width >= 1.0f && height >= 1.0f && t >= 1.0f)) return Next();
    ApplyStates(device, context);
    const auto rect = [&](float l, float tp, float r, float b) {
        DrawPrimRect(device, l, tp, r, b, 0.0f, 0.0f, 0.0f, 0.0f, colour, depth);
    };
    // The top and bottom strips take the full width and the sides fit between them, so a
    // translucent colour is not blended twice at the corners. A box at (10, 20) of 100 by 50 with
    // thickness 2 has strips at y 20..22 and 68..70, and sides spanning y 22..68. The outline lies
    // wholly inside the box.
    rect(x, y, x + width, y + t);
    rect(x, y + height - t, x + width, y + height);
    rect(x, y + t, x + t, y + height - t);
    rect(x + width - t, y + t, x + width, y + height - t);
    return Next();
}

// Leaves thickness as it was, so one set earlier survives a new layout.
void CPrimBoxLine::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    x = position.x;
    y = position.y;
    width = size.x;
    height = size.y;
}

// ---------------------------------------------------------------------------------------------
// Sprite rectangles

PrimTexture GetPackTexture(const vhgl::CDX9TexContext* pack, int n) {
    // Negative numbers must be caught before the cast, which would turn -1 into 4294967295. The
    // upper bound is left to GetEntry.
    if (pack == nullptr || n < 0) return nullptr;
    return pack->GetEntry(static_cast<std::uint32_t>(n));
}

SPrimUvRect UvRectOf(const SRscSpriteRect& row) {
    // Held as floats so that the divisions below keep their fractions; both atlas sizes must be
    // non-zero. A row at x 64, 32 wide, in an atlas 256 wide gives left 0.25 and right 0.375.
    const float aw = row.atlasWidth;
    const float ah = row.atlasHeight;
    SPrimUvRect uv;
    uv.left = static_cast<float>(row.x) / aw;
    uv.top = static_cast<float>(row.y) / ah;
    uv.right = uv.left + static_cast<float>(row.width) / aw;
    uv.bottom = uv.top + static_cast<float>(row.height) / ah;
    return uv;
}

namespace {

// Serves the prim types that have one texture member and four UV edges. With no texture found the
// member becomes null, but the UVs are still written; box, colour, depth and header keep their
// values.
template <class P>
void PutRect(P* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    prim->texture = GetPackTexture(pack, row.textureIndex);
    const SPrimUvRect uv = UvRectOf(row);
    prim->uvLeft = uv.left;
    prim->uvTop = uv.top;
    prim->uvRight = uv.right;
    prim->uvBottom = uv.bottom;
}

SPrimPoint RowSize(const SRscSpriteRect& row) {
    return SPrimPoint{static_cast<float>(row.width), static_cast<float>(row.height)};
}

}  // namespace

void SetSprtFromRect(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    PutRect(prim, row, pack);
}

// Cannot go through PutRect because the texture sits in an array; entries 1 and 2 are left for the
// owner to fill.
void SetSprtFromRect(CPrimSprtAlphaMask* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    prim->textures[0] = GetPackTexture(pack, row.textureIndex);
    const SPrimUvRect uv = UvRectOf(row);
    prim->uvLeft = uv.left;
    prim->uvTop = uv.top;
    prim->uvRight = uv.right;
    prim->uvBottom = uv.bottom;
}

void SetSprtFromRectAt(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                       const SPrimPoint& position) {
    SetSprtFromRect(prim, row, pack);
    prim->SetBox(position, RowSize(row));
}

// The given size replaces the row's own, so the image is stretched or shrunk whenever the two
// differ.
void SetSprtFromRectSized(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                          const SPrimPoint& position, const SPrimPoint& size) {
    SetSprtFromRect(prim, row, pack);
    prim->SetBox(position, size);
}

void SetQuadFromRect(CPrimQuad* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    prim->texture = GetPackTexture(pack, row.textureIndex);
    const SPrimUvRect uv = UvRectOf(row);
    // Follows the corner order that SetBox uses; a different order here would mirror or twist the
    // image.
    prim->uvs[0] = SPrimPoint{uv.left, uv.top};
    prim->uvs[1] = SPrimPoint{uv.right, uv.top};
    prim->uvs[2] = SPrimPoint{uv.left, uv.bottom};
    prim->uvs[3] = SPrimPoint{uv.right, uv.bottom};
}

void SetQuadFromRectAt(CPrimQuad* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                       const SPrimPoint& position) {
    SetQuadFromRect(prim, row, pack);
    prim->SetBox(position, RowSize(row));
}

void SetStretchFromRect(CPrimStretch3* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    PutRect(prim, row, pack);
}

void SetStretchFromRect(CPrimStretch9* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack) {
    PutRect(prim, row, pack);
}
