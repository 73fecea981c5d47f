// Prims that draw nothing of their own but change how the prims after them in the same flush are
// drawn, or reach outside the 2-D list: the transform and transparency animations (through the
// transform vertex shader), the scissor, the copy of the screen into a texture, the alpha-mask and
// Gaussian-blur sprites (through the two parameterised pixel shaders), and the effect prims that
// draw the render manager's effect layers at their place among the 2-D prims.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"

namespace vhgl {
class CDX9Texture;
}

// Moves, scales (about the screen centre) and fades the prims after it in the same flush; a
// prim whose values are the identity resets the transform instead.
class CPrimVSTrans2D : public CPrim {
public:
    CPrimVSTrans2D() { header = MakePrimHeader(kPrimKindTransform); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    // A closing animation's step: eased from the identity at counter 0 to the targets at counter =
    // duration (at once when the duration is below 1). startScale is what callers pass as 1.0; the
    // ease always starts from the identity.
    void SetCloseStep(int counter, int duration, float targetScale, const SPrimPoint& targetOffset, float startScale,
                      float targetAlpha);

    std::int32_t active = 0;
    float alpha = 1.0f;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Fades what follows it; its owner starts a fade by setting state, alpha and speed.
class CPrimTransparencyAnime : public CPrim {
public:
    enum : std::int32_t { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };

    CPrimTransparencyAnime() { header = MakePrimHeader(kPrimKindTransform); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    // Once per frame update.
    void Step();

    std::int32_t state = kIdle;
    float alpha = 0.0f;
    float speed = 0.0f;
};

// Clips the rest of the flush to a rectangle (or stops clipping). The sprite it carries is drawn
// only when its owner queues it as a range of its own.
class CPrimScissor : public CPrim {
public:
    CPrimScissor() { header = MakePrimHeader(kPrimKindScissor); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    std::int32_t enabled = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    CPrimSprt sprite;
};

// Copies render target 0 into the whole of a render-target texture (point filtering), after the
// prims before it in the flush; filled becomes 1 once a copy has been made.
class CPrimCopyRenderTarget : public CPrim {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    vhgl::CDX9Texture* destination = nullptr;
    std::uint8_t filled = 0;
};

// A quad through pixel shader 4 (pixel index 8): three textures on stages 1-3 and four mask
// parameters. Stage 0 keeps the texture last bound: owners put a sprite right before it. The
// sprite-rectangle setter puts its texture on stage 1.
class CPrimSprtAlphaMask : public CPrim {
public:
    CPrimSprtAlphaMask() { header = MakePrimHeader(kPrimKindAlphaMask); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    void GetPosition(float* x, float* y) override;
    void GetSize(float* width, float* height) override;
    void SetBox(const SPrimPoint& position, const SPrimPoint& size) override;

    PrimTexture textures[3] = {};
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float depth = 0.0f;
    float uvLeft = 0.0f;
    float uvTop = 0.0f;
    float uvRight = 1.0f;
    float uvBottom = 1.0f;
    float params[4] = {};
};

// A sprite drawn through pixel shader 6 whatever its own pixel byte: the four direction flags
// (bits 0-3 of the direction word) and the blur coefficient.
class CPrimSprtGaussBlur : public CPrimSprt {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    std::uint32_t direction = 0;
    float coefficient = 0.0f;
};

// Draws the render manager's effect layers of its mask at its place, unless one of them has been
// drawn in this frame already.
class CPrimEffect : public CPrim {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    virtual void SetMask(std::uint32_t layers) { mask = layers; }

    std::uint32_t mask = 0;
};

class CPrimEffectCutInAfterUI : public CPrimEffect {};
class CPrimEffectCutInMiddleUI : public CPrimEffect {};
class CPrimEffectCutInBeforeUI : public CPrimEffect {};
class CPrimEffectAfterUI : public CPrimEffect {};
class CPrimEffectEventEffect : public CPrimEffect {};
class CPrimEffectEventBack : public CPrimEffect {};

// The effect layers drawn in the current frame; the frames that draw effect layers clear it
// right before they flush their 2-D list.
extern std::uint32_t g_EffectLayersDrawn;
