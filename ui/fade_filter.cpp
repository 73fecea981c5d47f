/*
 * Keeps one filter, built on first use, and the render-target texture it owns. CreateFadeFilter
 * builds the filter and tries to make its target, QueueCapture hands the copy prim to a draw
 * context, and readers get the texture only once the prim's filled flag is set. ReleaseFadeFilter
 * destroys the filter, so pointers to it must not be kept past that call.
 */
#include "ui/fade_filter.h"

#include <memory>

#include "app/graphics_system.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "ui/prims/draw_context.h"

namespace {

std::unique_ptr<CFadeFilter>& Holder() {
    static std::unique_ptr<CFadeFilter> filter;
    return filter;
}

}  // namespace

CFadeFilter::~CFadeFilter() { Release(); }

bool CFadeFilter::MakeTarget(vhgl::CDX9GraphicsDevice* device) {
    // A target already made is kept, whichever device is passed. After a failed attempt target_
    // stays null, so a later call tries again.
    if (target_ != nullptr) return true;
    if (device == nullptr) return false;
    target_ = device->CreateTextureWithSurfaces(kFadeCaptureSize, kFadeCaptureSize, 1, vhgl::kFormatCodeA8R8G8B8, 0,
                                                0);
    copy_.destination = target_;
    copy_.filled = 0;
    return target_ != nullptr;
}

void CFadeFilter::QueueCapture(Prim2DContext* context, std::int32_t key) {
    if (target_ == nullptr || context == nullptr) return;
    context->QueuePrims(&copy_, sizeof(copy_), key);
}

PrimTexture CFadeFilter::CapturedTexture() const {
    if (target_ == nullptr || copy_.filled == 0) return nullptr;
    return &target_->entry;
}

void CFadeFilter::Release() {
    if (target_ != nullptr) target_->Release();
    target_ = nullptr;
    // The prim must not keep pointing at a texture that has been given back.
    copy_.destination = nullptr;
    copy_.filled = 0;
}

CFadeFilter* CreateFadeFilter() {
    std::unique_ptr<CFadeFilter>& filter = Holder();
    if (filter == nullptr) filter = std::make_unique<CFadeFilter>();
    CGraphicsSystem* graphics = GetGraphicsSystem();
    if (graphics != nullptr) (void)filter->MakeTarget(graphics->GetDevice());
    return filter.get();
}

CFadeFilter* FindFadeFilter() { return Holder().get(); }

void ReleaseFadeFilter() { Holder().reset(); }

PrimTexture GetCapturedScreenTexture() {
    const CFadeFilter* filter = FindFadeFilter();
    return filter != nullptr ? filter->CapturedTexture() : nullptr;
}
