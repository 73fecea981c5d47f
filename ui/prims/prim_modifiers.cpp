/*
 * Applies, as the draw list is walked, the changes that later prims are drawn under, and draws the
 * shader sprites and effect layers. The transform and scissor prims leave their state behind in
 * the context or on the device, so their place in the range decides what they affect, and hiding
 * one leaves the earlier state standing. Every Draw here returns Next(), hidden or not, so the
 * walk goes on. Fades advance outside the walk, through SetCloseStep and Step.
 */
#include "ui/prims/prim_modifiers.h"

#include <cmath>
#include <numbers>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "render/render_manager.h"
#include "ui/prims/draw_context.h"

std::uint32_t g_EffectLayersDrawn = 0;

namespace {

// Allows about 0.000012 either side, because values reached by repeated float steps or a cosine
// seldom land exactly on 1. NaN fails the test.
bool NearOne(float v) { return v >= 0.99998808f && v <= 1.0000119f; }
bool NearZero(float v) { return v >= -0.000011920929f && v <= 0.000011920929f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transform and transparency

CPrim* CPrimVSTrans2D::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    // Comes before the hidden test, so a hidden prim at the identity drops active too. It then
    // stays 0 until set again, as SetCloseStep does.
    if (NearOne(alpha) && NearOne(scale) && NearZero(offsetX) && NearZero(offsetY)) active = 0;
    if (IsHidden()) return Next();
    if (active != 0) {
        context->ApplyTransform(device, offsetX, offsetY, alpha, scale);
    } else {
        context->ResetTransform(device);
    }
    return Next();
}

void CPrimVSTrans2D::SetCloseStep(int counter, int duration, float targetScale, const SPrimPoint& targetOffset,
                                  float /*startScale*/, float targetAlpha) {
    const float t = duration < 1 ? 1.0f : static_cast<float>(counter) / static_cast<float>(duration);
    // Starts slowly and ends fast. Counter 5 of 10 gives t = 0.5 and g = 1 - cos(45 degrees),
    // about 0.293, so a target alpha of 0 yields 0.707. t is not clamped, so the counter has to
    // stay within 0..duration.
    const float g = 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
    active = 1;
    alpha = 1.0f - (1.0f - targetAlpha) * g;
    scale = 1.0f - (1.0f - targetScale) * g;
    offsetX = targetOffset.x * g;
    offsetY = targetOffset.y * g;
}

CPrim* CPrimTransparencyAnime::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    // Looks at alpha alone, not at state: a finished fade-out keeps passing alpha 0, and so does a
    // new prim, whose alpha starts at 0.
    if (NearOne(alpha)) {
        context->ResetTransform(device);
    } else {
        context->ApplyTransform(device, 0.0f, 0.0f, alpha, 1.0f);
    }
    return Next();
}

void CPrimTransparencyAnime::Step() {
    if (state == kFadingIn) {
        // Moves by twice the speed per call, so 0.05 takes about ten calls from 0 to 1. The clamp
        // makes the last step land on the end value, which lets the test below end the fade.
        alpha = std::min(1.0f, alpha + 2.0f * speed);
        if (NearOne(alpha)) state = kIdle;
    } else if (state == kFadingOut) {
        alpha = std::max(0.0f, alpha - 2.0f * speed);
        if (NearZero(alpha)) state = kIdle;
    }
}

// ---------------------------------------------------------------------------------------------
// Scissor and screen copy

CPrim* CPrimScissor::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* /*context*/) {
    if (IsHidden()) return Next();
    if (enabled != 0) {
        device->SetScissorTestEnable(1);
        device->SetScissorRect(vhgl::S_DX9_SURFACE_RECT{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                                        static_cast<std::uint32_t>(width),
                                                        static_cast<std::uint32_t>(height)});
    } else {
        device->SetScissorTestEnable(0);
    }
    return Next();
}

CPrim* CPrimCopyRenderTarget::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* /*context*/) {
    if (!IsHidden() && destination != nullptr && destination->levels != nullptr) {
        device->StretchRect(0, nullptr, &destination->levels[0], nullptr);
        filled = 1;
    }
    return Next();
}

// ---------------------------------------------------------------------------------------------
// Shader sprites

CPrim* CPrimSprtAlphaMask::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    ApplyStates(device, context);
    // The mask texture is read without sRGB conversion while it draws; its sampler flag lives in
    // the pack's texture record.
    auto* third = const_cast<vhgl::S_DX9_GD_TEX_CTX*>(textures[2]);
    if (third != nullptr) third->sampler.srgb = 0;
    // Stage 0 is left alone, so the texture cached by BindTexture stays true for the next prim. A
    // null entry keeps whatever its stage held before.
    for (std::uint32_t stage = 1; stage <= 3; ++stage) {
        if (textures[stage - 1] != nullptr) device->SetTexture(stage, textures[stage - 1]);
    }
    (void)device->SetPixelShaderVector(context->AlphaMaskParam(),
                                       vhgl::S_VECTOR4{1.0f - params[0], 1.0f - params[1], params[2], params[3]});
    DrawPrimRect(device, left, top, right, bottom, uvLeft, uvTop, uvRight, uvBottom, 0xFFFFFFFFu, depth);
    if (third != nullptr) third->sampler.srgb = 1;
    return Next();
}

void CPrimSprtAlphaMask::GetPosition(float* x, float* y) {
    *x = left;
    *y = top;
}

void CPrimSprtAlphaMask::GetSize(float* width, float* height) {
    *width = right - left;
    *height = bottom - top;
}

void CPrimSprtAlphaMask::SetBox(const SPrimPoint& position, const SPrimPoint& size) {
    left = position.x;
    top = position.y;
    right = position.x + size.x;
    bottom = position.y + size.y;
}

CPrim* CPrimSprtGaussBlur::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    if (IsHidden()) return Next();
    // Passes the index directly instead of writing it to the header, so the prim's own pixel byte
    // is unchanged.
    ApplyStates(device, context, kPixelIndexGaussBlur);
    BindTexture(device, context, texture);
    const std::int32_t flags[4] = {static_cast<std::int32_t>(direction & 1u), static_cast<std::int32_t>((direction >> 1) & 1u),
                                   static_cast<std::int32_t>((direction >> 2) & 1u),
                                   static_cast<std::int32_t>((direction >> 3) & 1u)};
    (void)device->SetPixelShaderBoolArray(context->GaussBlurDir(), flags, 4);
    (void)device->SetPixelShaderFloat(context->GaussBlurKeisuu(), coefficient);
    DrawBody(device);
    return Next();
}

// ---------------------------------------------------------------------------------------------
// Effect layers

CPrim* CPrimEffect::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    // One shared bit is enough to skip the whole mask: with layer 2 already drawn, a mask of 6
    // draws nothing, layer 4 included.
    if (IsHidden() || (mask & g_EffectLayersDrawn) != 0) return Next();
    context->ResetDrawStates(device, 0);
    device->End2D();
    if (CRenderManager* effects = GetRenderManager()) effects->DrawEffectLayers(mask, false);
    g_EffectLayersDrawn |= mask;
    // The layers are drawn outside the 2-D pass, so the pass is reopened and its states set afresh
    // before the walk reaches the next prim.
    if (device->Begin2D()) context->ResetDrawStates(device, 0);
    return Next();
}
