// The game's post-effect functors and their creators.
#include "render/post_effect_functors.h"

#include <cstdint>

#include "app/render_targets.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/system/resource.h"

namespace {

// Supplies two post-effect functors and the creator objects that a post-effect system links into
// its chain. One functor draws a pass into a sub-rectangle of the target and can spread binding
// and unbinding of render targets over several passes; the other makes the work texture the target
// in Prepare and drops it in Finish. Both use the device's render-target stack, so pushes and pops
// must balance, across passes for the first and between Prepare and Finish for the second.
// Registration goes by a creator's address and skips one that is already linked.
vhgl::CPostEffectFunctorCreator<CPostEffectFunctorSetVP> g_setVP("PostEffectFunctorSetVP");
vhgl::CPostEffectFunctorCreator<CPostEffectFunctorWorkTexTarget> g_workTexTarget("PostEffectFunctorWorkTexTarget");

// A value truncated toward zero; 0 when it is not a number or does not fit.
std::int32_t FunctorTruncate(float value) {
    // The range test is negated so that NaN, which fails both comparisons, also returns here;
    // converting NaN or an out-of-range float to an integer is undefined in C++.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<std::int32_t>(value);
}

// A fraction of a target's extent in whole pixels; never below 0.
std::uint32_t FractionToPixels(float fraction, std::uint32_t extent) {
    // Half of 1281 pixels is 640.5 and gives 640. A negative fraction becomes 0 below instead of
    // wrapping to a huge unsigned extent.
    const std::int32_t pixels = FunctorTruncate(fraction * static_cast<float>(extent));
    return pixels > 0 ? static_cast<std::uint32_t>(pixels) : 0u;
}

bool CreatorInChain(vhgl::CPostEffectSystem* system, vhgl::IPostEffectFunctorCreator* creator) {
    for (vhgl::IPostEffectFunctorCreator* c = system->ChainHead(); c != nullptr; c = c->GetNext()) {
        if (c == creator) return true;
    }
    return false;
}

void RegisterCreatorOnce(vhgl::CPostEffectSystem* system, vhgl::IPostEffectFunctorCreator* creator) {
    // A creator already in this chain must be left alone: clearing its link below would cut off
    // the creators behind it.
    if (CreatorInChain(system, creator)) return;
    // A link left from the chain of an earlier system would hang other creators (or the chain
    // itself) behind this one.
    creator->SetNext(nullptr);
    system->RegisterFunctorCreator(creator);
}

}  // namespace

// --- sub-rectangle pass ----------------------------------------------------------------------

void CPostEffectFunctorSetVP::SetArguments(const float* arguments) {
    if (arguments == nullptr) return;
    // The tens of the first argument carry the mode, and all four arguments carry the same offset:
    // 20.5, 21, 20.25, 20 gives mode 2 and the rectangle 0.5, 1, 0.25, 0.
    mode = FunctorTruncate(arguments[0]) / 10;
    // Outside 0 to 3 the rectangle keeps its earlier values, and the mode just stored makes Step
    // neither bind nor unbind.
    if (mode < 0 || mode > 3) return;
    const float offset = 10.0f * static_cast<float>(mode);
    for (int i = 0; i < 4; ++i) rect[i] = arguments[i] - offset;
}

bool CPostEffectFunctorSetVP::Run(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
                                  vhgl::CPostEffectShader* shader) {
    if (device == nullptr || shader == nullptr) return false;
    const vhgl::CDX9Surface* source = device->GetViewportSource();
    savedViewport.valid = source != nullptr;
    if (source != nullptr) {
        savedViewport.width = static_cast<std::int32_t>(source->viewport.width);
        savedViewport.height = static_cast<std::int32_t>(source->viewport.height);
        savedViewport.x = static_cast<std::int32_t>(source->viewport.x);
        savedViewport.y = static_cast<std::int32_t>(source->viewport.y);
    }
    // The depth range comes from the device's states, not from the source, and is read before
    // Step, which sets a viewport with its own range of 0 to 1.
    savedViewport.minZ = device->States().minZ;
    savedViewport.maxZ = device->States().maxZ;
    if (!Step(container, device, shader)) return false;
    if (savedViewport.valid) {
        device->SetViewport(static_cast<std::uint32_t>(savedViewport.x), static_cast<std::uint32_t>(savedViewport.y),
                            static_cast<std::uint32_t>(savedViewport.width),
                            static_cast<std::uint32_t>(savedViewport.height), savedViewport.minZ, savedViewport.maxZ);
    }
    return true;
}

bool CPostEffectFunctorSetVP::BindTargets(vhgl::CDX9GraphicsDevice* device, vhgl::CPostEffectShader* shader) {
    if (list_ == nullptr || technique >= shader->TechniqueCount()) return false;
    vhgl::CDX9Texture* target = list_->Find(shader->GetPassTargetKey(technique, pass));
    vhgl::CDX9Surface* surface = target != nullptr ? target->GetSurface(0) : nullptr;
    if (surface == nullptr) return false;
    // The pass's clear, as the library's own binding does it.
    std::uint32_t clearFlags = 0;
    std::uint32_t color = 0;
    if (vhgl::S_PE_PASS_DESC* d = shader->GetPassDescription(shader->Technique(technique).firstPass + pass)) {
        if (d->clear != 0) {
            clearFlags = 15;
            color = d->clearColor;
            // The flag is cleared in the pass description itself, so a later binding that reads
            // the same description finds no clear to do.
            if (d->clearOnce != 0) d->clear = 0;
        }
    }
    return device->PushRenderTargets(&surface, 1, true, clearFlags, color);
}

bool CPostEffectFunctorSetVP::Step(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
                                   vhgl::CPostEffectShader* shader) {
    // Mode 0 binds and unbinds within one pass. Modes 1, 2 and 3 share one binding between passes:
    // 1 pushes the targets, 2 draws on what is current, 3 draws and then pops.
    const bool bind = mode == 0 || mode == 1;
    const bool unbind = mode == 0 || mode == 3;
    const bool pushed = bind && BindTargets(device, shader);
    if (device->HasCurrentTargetSet() && device->CurrentColorCount() > 0) {
        if (const vhgl::CDX9Surface* target = device->CurrentColor(0)) {
            // The rectangle holds width, height, x, y, while the viewport takes x and y first:
            // 0.5, 0.5, 0.25, 0 on a 1280 x 720 target gives x 320, y 0, width 640, height 360.
            // This follows the binding so that the fractions refer to the target just pushed.
            device->SetViewport(FractionToPixels(rect[2], target->width), FractionToPixels(rect[3], target->height),
                                FractionToPixels(rect[0], target->width), FractionToPixels(rect[1], target->height), 0.0f, 1.0f);
        }
    }
    // The pass's states without a binding of its own: the targets are this functor's to manage.
    bool drawn = false;
    // A pass that fails to begin is not drawn, but control still reaches the unbinding below, so
    // the stack is unwound all the same.
    if (shader->BeginPass(this, technique, pass, nullptr, 0, true)) drawn = DefaultDraw(container, device, shader, true);
    if (!unbind) return drawn;
    // A pass that binds pops only what it pushed; an unbinding-only pass pops the set an
    // earlier binding-only pass left.
    bool unbound = true;
    if (mode == 3 || pushed) {
        // The depth is read before the pop changes it; an empty stack makes the pass report
        // failure.
        unbound = device->GetRenderTargetDepth() > 0;
        device->PopRenderTargets();
    }
    return drawn && unbound;
}

// --- work-texture pass -----------------------------------------------------------------------

bool CPostEffectFunctorWorkTexTarget::Prepare(vhgl::CPostEffectParamContainer*, vhgl::CDX9GraphicsDevice* device,
                                              vhgl::CPostEffectShader*) {
    RenderTargetSet* set = GetRenderTargetSet();
    if (device == nullptr || set == nullptr) return false;
    vhgl::CResource* resource = set->entries[kWorkRenderTexture].textures[0];
    // The cast yields null for an empty entry as well as for a resource of another type, so one
    // test covers both.
    auto* texture = dynamic_cast<vhgl::CDX9Texture*>(resource);
    vhgl::CDX9Surface* surface = texture != nullptr ? texture->GetSurface(0) : nullptr;
    if (surface == nullptr) return false;
    return device->PushRenderTargets(&surface, 1, true, vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil,
                                     0xFF000000u);
}

bool CPostEffectFunctorWorkTexTarget::Finish(vhgl::CPostEffectParamContainer*, vhgl::CDX9GraphicsDevice* device,
                                             vhgl::CPostEffectShader*) {
    // Takes off the set that Prepare pushed, so it belongs after a Prepare that returned true;
    // otherwise it would pop a set that someone else bound.
    if (device != nullptr) device->PopRenderTargets();
    return true;
}

// --- creators --------------------------------------------------------------------------------

vhgl::CPostEffectFunctorCreator<CPostEffectFunctorSetVP>& SetVPFunctorCreator() { return g_setVP; }

// Returned by reference because the chain knows a creator by its address: a copy would count as a
// different creator.
vhgl::CPostEffectFunctorCreator<CPostEffectFunctorWorkTexTarget>& WorkTexTargetFunctorCreator() {
    return g_workTexTarget;
}

// A repeated call on the same system changes nothing and still returns true; false means only that
// there was no system.
bool RegisterGamePostEffectFunctors(vhgl::CPostEffectSystem* system) {
    if (system == nullptr) return false;
    RegisterCreatorOnce(system, &g_setVP);
    RegisterCreatorOnce(system, &g_workTexTarget);
    return true;
}

bool RegisterGamePostEffectFunctors() { return RegisterGamePostEffectFunctors(vhgl::GetPostEffectSystem()); }
