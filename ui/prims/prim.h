// The 2-D primitives (prims): small plain objects that a control or window keeps as members, fills
// in absolute screen pixels while it lays itself out, and queues on the 2-D draw list as ranges of
// prims lying one after the other in memory (draw_context.h). Each prim draws itself and returns
// the prim that follows it, so that a range is drawn by walking it. This file holds the base with
// its header word, the sprite, the quad, the triangle, the line, the filled box and the box
// outline, and the setters that put a sprite rectangle of an atlas on a prim. prim_stretch.h and
// prim_modifiers.h add the stretch, font and special prims.
//
// Prims own nothing: a queued prim must stay alive and in place until the end of the frame.
// Colours are 32 bits with red in the lowest byte and alpha in the highest; depths are clamped to
// 0..0.9999 when drawn. Corner order of quads: top-left, top-right, bottom-left, bottom-right.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9TexContext;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

class Prim2DContext;
struct SRscSpriteRect;

using PrimTexture = const vhgl::S_DX9_GD_TEX_CTX*;

struct SPrimPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// The header word

enum EPrimKind : std::uint32_t {
    kPrimKindSprite = 0,  // also the Gaussian-blur sprite
    kPrimKindQuad = 1,
    kPrimKindTriangle = 2,
    kPrimKindShape = 3,  // line, filled box, box outline
    kPrimKindFont = 4,
    kPrimKindStretch3 = 5,
    kPrimKindStretch9 = 6,
    kPrimKindAlphaMask = 7,
    kPrimKindTransform = 8,  // transform and transparency animation
    kPrimKindScissor = 10,
};

enum EPrimEffect : std::uint32_t {
    kPrimEffectNone = 0,
    kPrimEffectShadow = 1,
    kPrimEffectOutline = 2,
    kPrimEffectGlow = 3,  // glow and outline
};

inline constexpr std::uint32_t kPrimKindMask = 0x7Fu;
inline constexpr std::uint32_t kPrimHiddenBit = 1u << 7;
inline constexpr int kPrimPixelShift = 8;
inline constexpr int kPrimBlendShift = 16;
inline constexpr int kPrimDepthShift = 20;
inline constexpr int kPrimEffectShift = 24;
inline constexpr int kPrimScaleShift = 26;
inline constexpr int kPrimAnchorHShift = 28;
inline constexpr int kPrimAnchorVShift = 30;

// The header every constructor writes: blend 0, depth function 3, effect 0, scale mode 2.
[[nodiscard]] constexpr std::uint32_t MakePrimHeader(std::uint32_t kind, std::uint32_t pixel = 0,
                                                     std::uint32_t anchorH = 0, std::uint32_t anchorV = 0) {
    return (kind & kPrimKindMask) | (pixel & 0xFFu) << kPrimPixelShift | 3u << kPrimDepthShift |
           2u << kPrimScaleShift | (anchorH & 3u) << kPrimAnchorHShift | (anchorV & 3u) << kPrimAnchorVShift;
}

// ---------------------------------------------------------------------------------------------
// The base

class CPrim {
public:
    CPrim() = default;
    CPrim(const CPrim&) = default;
    CPrim& operator=(const CPrim&) = default;
    virtual ~CPrim() = default;

    // Draws the prim (nothing while hidden) and returns the prim after it.
    virtual CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) = 0;
    // The address just past this prim.
    virtual CPrim* Next() = 0;
    // Steps over the prim without drawing it.
    virtual CPrim* Skip() { return Next(); }
    // Box operations; prims without a box leave the outputs untouched and ignore SetBox.
    void GetPosition(SPrimPoint* out) { GetPosition(&out->x, &out->y); }
    virtual void GetPosition(float* /*x*/, float* /*y*/) {}
    void GetSize(SPrimPoint* out) { GetSize(&out->x, &out->y); }
    virtual void GetSize(float* /*width*/, float* /*height*/) {}
    virtual void SetBox(const SPrimPoint& /*position*/, const SPrimPoint& /*size*/) {}

    [[nodiscard]] std::uint32_t Kind() const { return header & kPrimKindMask; }
    [[nodiscard]] bool IsHidden() const { return (header & kPrimHiddenBit) != 0; }
    void SetHidden(bool hidden) { header = hidden ? header | kPrimHiddenBit : header & ~kPrimHiddenBit; }
    [[nodiscard]] std::uint32_t PixelIndex() const { return (header >> kPrimPixelShift) & 0xFFu; }
    void SetPixelIndex(std::uint32_t index) { SetField(kPrimPixelShift, 0xFFu, index); }
    [[nodiscard]] std::uint32_t BlendIndex() const { return (header >> kPrimBlendShift) & 0xFu; }
    void SetBlendIndex(std::uint32_t index) { SetField(kPrimBlendShift, 0xFu, index); }
    [[nodiscard]] std::uint32_t DepthFuncIndex() const { return (header >> kPrimDepthShift) & 0xFu; }
    void SetDepthFuncIndex(std::uint32_t index) { SetField(kPrimDepthShift, 0xFu, index); }
    [[nodiscard]] std::uint32_t Effect() const { return (header >> kPrimEffectShift) & 3u; }
    void SetEffect(std::uint32_t effect) { SetField(kPrimEffectShift, 3u, effect); }
    [[nodiscard]] std::uint32_t ScaleMode() const { return (header >> kPrimScaleShift) & 3u; }
    void SetScaleMode(std::uint32_t mode) { SetField(kPrimScaleShift, 3u, mode); }

    std::uint32_t header = MakePrimHeader(0);

protected:
    // The preamble every prim shares: pixel index, blend and depth function from the
    // header.
    void ApplyStates(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context, std::uint32_t pixelIndex) const;
    void ApplyStates(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) const {
        ApplyStates(device, context, PixelIndex());
    }
    // Binds the texture to stage 0 when it is not none and differs from the cached one.
    static void BindTexture(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context, PrimTexture texture);

    template <class T>
    static CPrim* After(T* prim) {
        return reinterpret_cast<CPrim*>(reinterpret_cast<std::byte*>(prim) + sizeof(T));
    }

private:
    void SetField(int shift, std::uint32_t mask, std::uint32_t value) {
        header = (header & ~(mask << shift)) | (value & mask) << shift;
    }
};

// The effect offsets shared by the prims: the drop shadow, the eight outline copies and the
// thirteen glow copies.
inline constexpr SPrimPoint g_PrimShadowOffset{1.5f, 1.5f};
inline constexpr SPrimPoint g_PrimOutlineOffsets[8] = {{-1.5f, -1.5f}, {0.0f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 0.0f},
                                                       {1.5f, 0.0f},   {-1.5f, 1.5f}, {0.0f, 1.5f},  {1.5f, 1.5f}};
inline constexpr SPrimPoint g_PrimGlowOffsets[13] = {{0.0f, -5.0f}, {-3.0f, -4.0f}, {3.0f, -4.0f}, {-4.0f, -3.0f},
                                                     {4.0f, -3.0f}, {-5.0f, 0.0f},  {5.0f, 0.0f},  {-4.0f, 3.0f},
                                                     {4.0f, 3.0f},  {-3.0f, 4.0f},  {3.0f, 4.0f},  {0.0f, 5.0f},
                                                     {0.0f, 0.0f}};
// The alpha byte of the glow copies.
inline constexpr std::uint32_t kPrimGlowAlpha = 40;

[[nodiscard]] constexpr std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) {
    return (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
}

// ---------------------------------------------------------------------------------------------
// Sprites, quads, triangles and shapes

// A textured rectangle: the workhorse of the interface.
class CPrimSprt : public CPrim {
public:
    CPrimSprt() { header = MakePrimHeader(kPrimKindSprite); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void GetPosition(float* x, float* y) override;
    void GetSize(float* width, float* height) override;
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    PrimTexture texture = nullptr;
    float uvLeft = 0.0f;
    float uvTop = 0.0f;
    float uvRight = 1.0f;
    float uvBottom = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::uint32_t effectColour = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float depth = 0.0f;

protected:
    // The sprite's effect copies and the sprite itself (after the preamble).
    void DrawBody(vhgl::CDX9GraphicsDevice* device) const;
};

// A textured quad with a UV, a colour and an effect colour per corner.
class CPrimQuad : public CPrim {
public:
    CPrimQuad() { header = MakePrimHeader(kPrimKindQuad, 0, 1, 1); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void GetPosition(float* x, float* y) override;
    void GetSize(float* width, float* height) override;
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    PrimTexture texture = nullptr;
    SPrimPoint uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    std::uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t effectColours[4] = {};
    SPrimPoint corners[4] = {};
    float depth = 0.0f;
};

class CPrimTriangle : public CPrim {
public:
    CPrimTriangle() { header = MakePrimHeader(kPrimKindTriangle); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    PrimTexture texture = nullptr;
    SPrimPoint uvs[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    std::uint32_t colours[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t effectColours[3] = {};
    SPrimPoint corners[3] = {};
    float depth = 0.0f;
    SPrimPoint scalePivot;  // read only by the scale modes
};

class CPrimLine : public CPrim {
public:
    CPrimLine() { header = MakePrimHeader(kPrimKindShape, 3); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    std::uint32_t colour = 0xFFFFFFFFu;
    SPrimPoint start;
    SPrimPoint end;
    float depth = 0.0f;
};

class CPrimBoxFill : public CPrim {
public:
    CPrimBoxFill() { header = MakePrimHeader(kPrimKindShape, 3); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void GetPosition(float* px, float* py) override;
    void GetSize(float* w, float* h) override;
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    std::uint32_t colour = 0xFFFFFFFFu;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float depth = 0.0f;
};

class CPrimBoxLine : public CPrim {
public:
    CPrimBoxLine() { header = MakePrimHeader(kPrimKindShape, 3); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    std::uint32_t colour = 0xFFFFFFFFu;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float thickness = 1.0f;
    float depth = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// Sprite rectangles and texture packs

// Texture n of a pack; none for a null pack, a negative n or one not below its texture count.
[[nodiscard]] PrimTexture GetPackTexture(const vhgl::CDX9TexContext* pack, int n);

class CPrimStretch3;
class CPrimStretch9;
class CPrimSprtAlphaMask;

// Texture and UV rectangle of a sprite rectangle (the row's local index is not read).
void SetSprtFromRect(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack);
void SetSprtFromRect(CPrimSprtAlphaMask* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack);
// ... then the box at the position with the row's size, or the given size.
void SetSprtFromRectAt(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                       const SPrimPoint& position);
void SetSprtFromRectSized(CPrimSprt* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                          const SPrimPoint& position, const SPrimPoint& size);
void SetQuadFromRect(CPrimQuad* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack);
void SetQuadFromRectAt(CPrimQuad* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack,
                       const SPrimPoint& position);
void SetStretchFromRect(CPrimStretch3* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack);
void SetStretchFromRect(CPrimStretch9* prim, const SRscSpriteRect& row, const vhgl::CDX9TexContext* pack);

// The UV rectangle of a row: left, top, right, bottom.
struct SPrimUvRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
[[nodiscard]] SPrimUvRect UvRectOf(const SRscSpriteRect& row);
