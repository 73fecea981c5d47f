// The dimming filter's captured screen: a 512 x 512 render-target texture into which a copy prim
// draws the screen, so that window backs and button glass can show what lies behind them. The
// texture counts as existing only once a copy has filled it.
//
// Provisional: the whole dimming filter of the system windows is not built yet; this holds only
// its capture, which the painters read.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"

class Prim2DContext;

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9Texture;
}  // namespace vhgl

inline constexpr std::uint32_t kFadeCaptureSize = 512;

class CFadeFilter {
public:
    CFadeFilter() = default;
    ~CFadeFilter();
    CFadeFilter(const CFadeFilter&) = delete;
    CFadeFilter& operator=(const CFadeFilter&) = delete;

    // The capture target through the device, made once; false without a device or when it cannot
    // be made.
    [[nodiscard]] bool MakeTarget(vhgl::CDX9GraphicsDevice* device);
    // Queues the copy of the screen into the target on the context's list under the key; nothing
    // without a target or a context.
    void QueueCapture(Prim2DContext* context, std::int32_t key);
    // The captured screen once a copy drew, else none.
    [[nodiscard]] PrimTexture CapturedTexture() const;
    // The target given back; the capture no longer exists.
    void Release();

private:
    vhgl::CDX9Texture* target_ = nullptr;
    CPrimCopyRenderTarget copy_;
};

// Builds the one filter on first use (its target through the graphics system's device when one
// exists) and returns it.
CFadeFilter* CreateFadeFilter();
// The filter, or none before CreateFadeFilter.
[[nodiscard]] CFadeFilter* FindFadeFilter();
// Gives the target back; before the graphics device goes.
void ReleaseFadeFilter();
// What every glass prim reads: the captured screen texture, or none (no filter, or nothing
// captured yet).
[[nodiscard]] PrimTexture GetCapturedScreenTexture();
