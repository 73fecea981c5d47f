/*
 * Covers the whole screen with a fade or a dimming filter, and keeps the one screen copy the
 * filter draws. CFade and CFilter both turn a counter that runs down to 0 into an alpha, and their
 * Draw methods queue full-screen prims on the 2-D context. The waiting functions start the active
 * frame's fade and run frames until its counter is 0. The copy's prim and texture live in one
 * static SBackdrop: CreateFadeFilter has to make the texture before a backdrop can show, and
 * ReleaseFadeFilter clears it again.
 */
#include "ui/system/fade_filter.h"

#include <algorithm>
#include <vector>

#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/graphics_system.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::uint32_t kUnitsPerFrame = 2;

// The counter is unsigned, so 1 goes straight to 0 instead of wrapping below it: 5 becomes 3, then
// 1, then 0.
std::uint32_t Countdown(std::uint32_t counter) { return counter > 1 ? counter - kUnitsPerFrame : 0; }

// c x full / d with d = max(duration, 1) and c = min(counter, d).
std::uint32_t Scaled(std::uint32_t counter, std::uint32_t duration, std::uint32_t full) {
    // The product is taken in 64 bits so that a long duration cannot overflow it, and a duration
    // of 0 divides by 1. A counter of 10 in a duration of 40 gives 10 x 255 / 40 = 63.
    const std::uint64_t d = std::max<std::uint32_t>(duration, 1);
    const std::uint64_t c = std::min<std::uint64_t>(counter, d);
    return static_cast<std::uint32_t>(c * full / d);
}

// Red is the lowest byte and alpha the highest: red 30 with alpha 245 packs to 0xF500001E.
constexpr std::uint32_t PrimColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

// The size is passed separately because the CPrim reference no longer tells how large the derived
// prim is.
void Queue(CPrim& prim, std::size_t bytes, std::int32_t key) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prim, bytes, key);
}

void FullScreen(CPrimBoxFill& box) {
    box.x = 0.0f;
    box.y = 0.0f;
    box.width = static_cast<float>(GetScreenWidth());
    box.height = static_cast<float>(GetScreenHeight());
}

// The screen copy and its texture.
struct SBackdrop {
    CPrimCopyRenderTarget prim;
    vhgl::CDX9Texture* texture = nullptr;
};

SBackdrop& Backdrop() {
    static SBackdrop backdrop;
    return backdrop;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The screen fade

CFade::CFade() {
    x = 0;
    y = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
    layer = kFadeLayer;
}

std::uint32_t CFade::Start(std::int32_t toDirection, std::uint32_t n) {
    // A change of direction takes the full n whatever was left of the old fade. Repeating the
    // current direction keeps the counter, so a second fade to black on a black screen has nothing
    // to wait for.
    if (toDirection != direction) {
        direction = toDirection;
        counter = n;
        duration = n;
    }
    // This applies in the current direction too, so an n of 0 also cuts short a fade that is still
    // running.
    if (n == 0) {
        counter = 0;
        duration = 1;
    }
    return n;
}

void CFade::SetBlack() {
    direction = kFadeOut;
    counter = 0;
    duration = 1;
}

void CFade::Update() { counter = Countdown(counter); }

std::uint8_t CFade::Alpha() const {
    const std::uint32_t a = Scaled(counter, duration, 255);
    // The counter holds what is left, so a fade in follows it down to 0 and a fade out rises to
    // 255. Fading out over 40, a counter of 20 scales to 127 and gives alpha 128.
    return static_cast<std::uint8_t>(direction == kFadeIn ? a : 255 - a);
}

void CFade::Draw() {
    UiColor black;
    MakeLinearColor(black, 0, 0, 0, Alpha());
    box.colour = PrimColour(black.r, black.g, black.b, black.a);
    FullScreen(box);
    // A clear fade is queued like any other, but its box is not drawn: the 2-D list's alpha test
    // would drop every one of its pixels, so drawing it would only cost the rasterizer a
    // screenful of pixels in every frame.
    box.SetHidden(black.a == 0);
    Queue(box, sizeof(box), kDrawKeyDefault);
}

CFade& GetCurrentFade() { return GetActiveFrame().fade; }

namespace {

// A fade that is on no layer of its frame never steps: it ends at once instead of waiting for
// ever.
bool IsOnItsLayer(const CFade& fade) {
    const std::vector<CCmnControl*>& list = GetActiveFrame().layers.Layer(kFadeLayer);
    return std::find(list.begin(), list.end(), &fade) != list.end();
}

void RunFade(CFade& fade) {
    if (!IsOnItsLayer(fade)) fade.counter = 0;
    // A nonzero RunFrame leaves the counter where it stands, so the fade may be unfinished when
    // the wait returns.
    while (fade.counter != 0) {
        if (RunFrame() != 0) break;
    }
}

}  // namespace

void FadeOutScreenAndWait(std::uint32_t n) {
    CFade& fade = GetCurrentFade();
    // No frames are run once quitting is requested, yet IsScreenFadedOut still answers true
    // afterwards.
    if (frame_services::IsQuitRequested()) {
        fade.SetBlack();
        return;
    }
    (void)fade.Start(CFade::kFadeOut, n);
    RunFade(fade);
}

void FadeInScreenAndWait(std::uint32_t n) {
    if (frame_services::IsQuitRequested()) return;
    CFade& fade = GetCurrentFade();
    (void)fade.Start(CFade::kFadeIn, n);
    RunFade(fade);
}

bool IsScreenFadedOut() { return GetCurrentFade().IsBlack(); }

// ---------------------------------------------------------------------------------------------
// The dimming filter

std::uint8_t FilterModeOfLevel(int level) {
    switch (level) {
    case 0: return kFilterBackdrop;
    case 1: return kFilterBlack;
    case 2: return kFilterBackdrop | kFilterBlack;
    case 3: return kFilterDarkRed;
    case 4: return kFilterBackdrop | kFilterDarkRed;
    default: return 0;
    }
}

CFilter::~CFilter() {
    if (shown_) DetachFromLayer(this);
}

void CFilter::Show(int level, int toLayer) {
    x = 0;
    y = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
    if (toLayer >= 0 && toLayer < kWindowLayerCount) layer = toLayer;
    SetActive(false);
    mode = FilterModeOfLevel(level);
    // A counter of 0 means the dimming has fully arrived, so DimAlpha gives 204 or 245 from the
    // first draw.
    counter = 0;
    duration = 1;
    GetWindowLayers().AddView(this);
    shown_ = true;
}

void CFilter::Hide() {
    counter = 0;
    duration = 1;
    DetachFromLayer(this);
    shown_ = false;
}

void CFilter::Update() { counter = Countdown(counter); }

std::uint8_t CFilter::DimAlpha() const {
    // The black bit is tested first and wins if both dimming bits are set. With a counter of 30 in
    // a duration of 60 the alpha is 204 - 102 = 102.
    if ((mode & kFilterBlack) != 0) return static_cast<std::uint8_t>(kFilterBlackAlpha - Scaled(counter, duration, kFilterBlackAlpha));
    if ((mode & kFilterDarkRed) != 0) {
        return static_cast<std::uint8_t>(kFilterDarkRedAlpha - Scaled(counter, duration, kFilterDarkRedAlpha));
    }
    return 0;
}

void CFilter::Draw() {
    if (!IsVisible()) return;
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    if ((mode & kFilterBackdrop) != 0) {
        // The copy is queued ahead of the sprite that shows it, so it takes in what lies below the
        // filter and not the filter itself.
        BackdropPrim::Queue(kDrawKeyDefault);
        // Texture is used here, not GetCapturedScreenTexture, because on the first draw the copy
        // is only queued and has not yet filled the texture.
        const PrimTexture texture = BackdropPrim::Texture();
        if (texture == nullptr) return;
        sprite.texture = texture;
        // The full texture range is stretched over the screen, whatever the screen's proportions;
        // the 512 x 512 copy is what makes the picture soft.
        sprite.uvLeft = 0.0f;
        sprite.uvTop = 0.0f;
        sprite.uvRight = 1.0f;
        sprite.uvBottom = 1.0f;
        sprite.SetBox(SPrimPoint{0.0f, 0.0f}, SPrimPoint{w, h});
        sprite.SetHidden(false);
        Queue(sprite, sizeof(sprite), kDrawKeyDefault);
    }
    if ((mode & (kFilterBlack | kFilterDarkRed)) == 0) return;
    const std::uint8_t red = (mode & kFilterBlack) != 0 ? 0 : 30;
    box.colour = PrimColour(red, 0, 0, DimAlpha());
    FullScreen(box);
    Queue(box, sizeof(box), kDrawKeyDefault);
}

void DetachFromLayer(CCmnControl* control) { GetWindowLayers().RemoveView(control); }

// ---------------------------------------------------------------------------------------------
// The screen copy

namespace BackdropPrim {

void Queue(std::int32_t key) { QueueOn(g_Prim2DContext, key); }

void QueueOn(Prim2DContext* context, std::int32_t key) {
    SBackdrop& backdrop = Backdrop();
    // Before the texture is made, or after it is released, a request for the copy is simply
    // dropped.
    if (backdrop.texture == nullptr || context == nullptr) return;
    backdrop.prim.SetHidden(false);
    backdrop.prim.destination = backdrop.texture;
    context->QueuePrims(&backdrop.prim, sizeof(backdrop.prim), key);
}

PrimTexture Texture() {
    const SBackdrop& backdrop = Backdrop();
    return backdrop.texture != nullptr ? &backdrop.texture->entry : nullptr;
}

bool MakeTexture(vhgl::CDX9GraphicsDevice* device) {
    SBackdrop& backdrop = Backdrop();
    if (backdrop.texture != nullptr) return true;
    if (device == nullptr) return false;
    // The creation allocates under the graphics lock, so that lock comes before the device's, in
    // the order the render targets take them.
    LockGraphicsSystem();
    vhgl::CDX9CriticalSection* lock = device->GetDeviceLock();
    if (lock != nullptr) lock->Enter();
    backdrop.texture =
        device->CreateTextureWithSurfaces(kFadeCaptureSize, kFadeCaptureSize, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    if (lock != nullptr) lock->Leave();
    UnlockGraphicsSystem();
    // Nothing is kept from a failed creation, so a later call tries again.
    if (backdrop.texture == nullptr) return false;
    // Linear both ways, no mip filtering.
    backdrop.texture->entry.sampler.filter =
        static_cast<std::uint8_t>(vhgl::kFilterCodeLinear | vhgl::kFilterCodeLinear << 4);
    backdrop.texture->entry.sampler.mipFilter = static_cast<std::uint8_t>(vhgl::kMipFilterCodeNone);
    backdrop.prim.destination = backdrop.texture;
    backdrop.prim.filled = 0;
    return true;
}

}  // namespace BackdropPrim

void CreateFadeFilter() {
    CGraphicsSystem* graphics = GetGraphicsSystem();
    if (graphics != nullptr) (void)BackdropPrim::MakeTexture(graphics->GetDevice());
}

void ReleaseFadeFilter() {
    SBackdrop& backdrop = Backdrop();
    // The pointer, the prim's destination and the filled mark are all cleared with the texture;
    // otherwise QueueOn or GetCapturedScreenTexture would go on using a released one.
    if (backdrop.texture != nullptr) backdrop.texture->Release();
    backdrop.texture = nullptr;
    backdrop.prim.destination = nullptr;
    backdrop.prim.filled = 0;
}

PrimTexture GetCapturedScreenTexture() {
    const SBackdrop& backdrop = Backdrop();
    if (backdrop.texture == nullptr || backdrop.prim.filled == 0) return nullptr;
    return &backdrop.texture->entry;
}
