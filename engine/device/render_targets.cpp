// Scenes, the render-target stack, clears and viewports. Target changes are applied lazily:
// pushes and pops only mark them, and ApplyRenderTargets brings the stand-in in line before the
// next draw, clear or batch flush.
#include "engine/device/device_internal.h"
#include "platform/gfx/device.h"

namespace vhgl {

namespace gfx = platform::gfx;
using gfx::RenderState;

namespace {

// Changes the surface's own record and makes no device call. The raised viewportChanged flag is
// what later makes ApplyViewport send the scissor along with the viewport.
void ResetSurfaceViewport(CDX9Surface* surface) {
    surface->viewport = S_DX9_SURFACE_RECT{0, 0, surface->width, surface->height};
    surface->scissor = surface->viewport;
    surface->viewportChanged = 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The current set

std::uint32_t CDX9GraphicsDevice::CurrentColorCount() const {
    return currentSet_ != nullptr ? TargetSet(currentSet_).ColorCount() : 0;
}

// Reads the set on top of the stack, which may not have been applied to the device yet. An index
// at or past the colour count gives null, as does an empty stack, so callers can probe slots
// without checking the count first.
CDX9Surface* CDX9GraphicsDevice::CurrentColor(std::uint32_t index) const {
    if (currentSet_ == nullptr) return nullptr;
    const TargetSet set(currentSet_);
    return index < set.ColorCount() ? set.Color(index) : nullptr;
}

CDX9Surface* CDX9GraphicsDevice::CurrentDepth() const {
    return currentSet_ != nullptr ? TargetSet(currentSet_).Depth() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool CDX9GraphicsDevice::BeginScene(std::uint32_t clearFlags, std::uint32_t color, float depth,
                                    std::uint32_t stencil) {
    if (resetPending_ != 0 || inScene_ != 0 || platformDevice_ == nullptr) return false;
    if (!gfx::Succeeded(platformDevice_->BeginScene())) return false;
    drawCalls_ = 0;
    draws2D_ = 0;
    batch_.mode2D = 0;
    // Must be set before the push below, because PushSet refuses to work outside a scene; the
    // mode2D reset above matters for the same reason.
    inScene_ = 1;
    if (GetBackBufferCount() >= 1) {
        // The back buffer becomes the bottom set of the scene. If there is no back buffer depth
        // either, the push falls back to a colour-only set and the depth and stencil clear flags
        // are dropped.
        CDX9Surface* first = GetBackBuffer(0);
        (void)PushRenderTargetsWithDepth(&first, GetBackBufferDepth(), 1, true, clearFlags, color, depth, stencil);
    }
    return true;
}

void CDX9GraphicsDevice::EndScene() {
    if (inScene_ == 0) return;
    // End2D comes before the flush and the platform's EndScene, so that 2D mode is closed while
    // the scene is still open.
    if (batch_.mode2D != 0) End2D();
    // What is still batched is drawn inside the scene.
    FlushIfLocked();
    (void)platformDevice_->EndScene();
    lastDrawCalls_ = drawCalls_;
    lastDraws2D_ = draws2D_;
    // Pops a single set, the counterpart of the push in BeginScene, so sets pushed during the
    // scene have to be popped before it ends.
    PopRenderTargets();
    inScene_ = 0;
    lastPresentTicks_ = 0;
    UnbindAllTextures();
}

void CDX9GraphicsDevice::Clear(std::uint32_t clearFlags, std::uint32_t color, float depth, std::uint32_t stencil) {
    // Zero flags return before the targets are applied, so a push without a clear stays lazy.
    if (clearFlags == 0 || platformDevice_ == nullptr) return;
    // The pending set has to be bound first, or the flush and the clear would hit the previous
    // targets. The flush then draws queued primitives before the clear covers them. The platform
    // flags sit three bits below the engine's, hence the division: 8 becomes 1.
    ApplyPendingTargets();
    FlushIfLocked();
    (void)platformDevice_->Clear(0, nullptr, clearFlags / 8, ColorToArgb(color), depth, stencil);
}

// ---------------------------------------------------------------------------------------------
// The stack

bool CDX9GraphicsDevice::PushSet(CDX9Surface* const* colors, std::uint32_t count, bool hasDepth,
                                 CDX9Surface* depthSurface, bool resetViewport) {
    if (inScene_ == 0 || batch_.mode2D != 0 || rtStack_ == nullptr) return false;
    // The applied set has room for the device's targets only.
    if (count > maxRenderTargets_) return false;
    // Besides its colours a record takes four words, the last of which holds the record's size.
    // rtStackPointer_ indexes that last word of the top record, and 0 means an empty stack. From
    // empty, a push of one colour takes words 1 to 5 and leaves the pointer at 5; a push of two
    // then takes words 6 to 11.
    const std::uint32_t need = count + 4;
    if (rtStackPointer_ + need > kRenderTargetStackWords - 1) return false;
    // Every colour is checked before anything is flushed, written or referenced, so a refused push
    // leaves the stack and the reference counts as they were.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (colors[i] == nullptr) return false;
    }
    // Batched primitives belong to the targets they were queued for.
    FlushIfLocked();

    // Has to be read before currentSet_ moves to the new record; it decides below whether the
    // viewport must be sent again.
    CDX9Surface* previousFirst = CurrentColor(0);
    std::uintptr_t* record = rtStack_ + rtStackPointer_ + 1;
    TargetSet set(record);
    set.SetDepth(hasDepth ? depthSurface : nullptr);
    set.SetColorCount(count);
    // The stack owns one reference per stored surface, which PopRenderTargets gives back. A
    // surface listed in two slots is referenced twice and released twice.
    if (hasDepth && depthSurface != nullptr) AsResource(depthSurface)->AddRef();
    for (std::uint32_t i = 0; i < count; ++i) {
        set.SetColor(i, colors[i]);
        AsResource(colors[i])->AddRef();
    }
    // The size goes at the end so that a pop, which knows just the top of the stack, can find
    // where the record starts.
    record[count + 3] = need;

    // The first colour supplies the viewport, or the depth surface when there are no colours. It
    // can be null for a depth-only push with no depth available, and ApplyViewport then does
    // nothing.
    CDX9Surface* source = count > 0 ? colors[0] : depthSurface;
    if (count > 0) {
        if (resetViewport) {
            ResetSurfaceViewport(source);
            viewportDirty_ = 1;
        } else if (source != previousFirst) {
            // Without a reset, a push that keeps the same first colour, for example to add a
            // second target, does not mark the viewport dirty, since its source is unchanged.
            viewportDirty_ = 1;
        }
    } else {
        if (resetViewport && source != nullptr) ResetSurfaceViewport(source);
        viewportDirty_ = 1;
    }
    currentSet_ = record;
    rtStackPointer_ += need;
    ++rtStackDepth_;
    viewportSource_ = source;
    targetsDirty_ = 1;
    return true;
}

bool CDX9GraphicsDevice::PushRenderTargets(CDX9Surface* const* colors, std::uint32_t count, bool resetViewport,
                                           std::uint32_t clearFlags, std::uint32_t color) {
    CDX9Surface* current[kMaxAppliedTargets] = {};
    // Null colours mean the current ones again, and the count passed in is replaced. The depth
    // surface is not carried over: the new set has none, which is why the clear is masked down to
    // colour.
    if (colors == nullptr) {
        count = CurrentColorCount();
        for (std::uint32_t i = 0; i < count && i < kMaxAppliedTargets; ++i) current[i] = CurrentColor(i);
        colors = current;
    }
    if (!PushSet(colors, count, false, nullptr, resetViewport)) return false;
    Clear(clearFlags & kClearColor, color, 1.0f, 0);
    return true;
}

bool CDX9GraphicsDevice::PushRenderTargetsWithDepth(CDX9Surface* const* colors, CDX9Surface* depthSurface,
                                                    std::uint32_t count, bool resetViewport,
                                                    std::uint32_t clearFlags, std::uint32_t color, float depth,
                                                    std::uint32_t stencil) {
    // A null argument means "keep what is current". When there is nothing current to keep, the
    // push goes to the narrower variant, which also masks out the clear flags its set cannot
    // serve.
    if (colors == nullptr && CurrentColorCount() == 0) {
        return PushDepthTarget(depthSurface, resetViewport, clearFlags, depth, stencil);
    }
    if (depthSurface == nullptr && CurrentDepth() == nullptr) {
        return PushRenderTargets(colors, count, resetViewport, clearFlags, color);
    }
    CDX9Surface* current[kMaxAppliedTargets] = {};
    if (colors == nullptr) {
        count = CurrentColorCount();
        for (std::uint32_t i = 0; i < count && i < kMaxAppliedTargets; ++i) current[i] = CurrentColor(i);
        colors = current;
    }
    if (depthSurface == nullptr) depthSurface = CurrentDepth();
    if (!PushSet(colors, count, true, depthSurface, resetViewport)) return false;
    Clear(clearFlags, color, depth, stencil);
    return true;
}

bool CDX9GraphicsDevice::PushDepthTarget(CDX9Surface* depthSurface, bool resetViewport, std::uint32_t clearFlags,
                                         float depth, std::uint32_t stencil) {
    // With no current depth either, an empty set of four words is still pushed, and it needs its
    // own pop like any other.
    if (depthSurface == nullptr) depthSurface = CurrentDepth();
    if (!PushSet(nullptr, 0, true, depthSurface, resetViewport)) return false;
    Clear(clearFlags & (kClearDepth | kClearStencil), 0, depth, stencil);
    return true;
}

void CDX9GraphicsDevice::PopRenderTargets() {
    if (rtStack_ == nullptr || rtStackPointer_ == 0) return;
    // Queued primitives must be drawn while currentSet_ still names the set they were queued for.
    FlushIfLocked();
    // The word under the pointer is the size of the top record. With records of 5 and 6 words the
    // pointer is 11: size 6 puts the record at word 6, the pointer drops to 5, and the size found
    // there puts the set below at word 1.
    const auto size = static_cast<std::uint32_t>(rtStack_[rtStackPointer_]);
    std::uintptr_t* record = rtStack_ + rtStackPointer_ - size + 1;
    const TargetSet set(record);
    CDX9Surface* depth = set.Depth();
    const std::uint32_t count = set.ColorCount();
    rtStackPointer_ -= size;
    if (rtStackPointer_ == 0) {
        currentSet_ = nullptr;
    } else {
        const auto below = static_cast<std::uint32_t>(rtStack_[rtStackPointer_]);
        currentSet_ = rtStack_ + rtStackPointer_ - below + 1;
    }
    if (rtStackDepth_ > 0) --rtStackDepth_;
    // CurrentColor already sees the set below. Its surface still carries its own viewport, which
    // the dirty flag brings back at the next apply.
    CDX9Surface* source = CurrentColor(0);
    viewportSource_ = source != nullptr ? source : CurrentDepth();
    viewportDirty_ = 1;
    targetsDirty_ = 1;
    // The references go last: a surface may be destroyed here.
    if (depth != nullptr) AsResource(depth)->Release();
    // The pop just moved the pointer, so the record's words are still in place for this view to
    // read.
    for (std::uint32_t i = 0; i < count; ++i) AsResource(set.Color(i))->Release();
}

// ---------------------------------------------------------------------------------------------
// Applying the current set

void CDX9GraphicsDevice::ApplyPendingTargets() {
    if (targetsDirty_ != 0 || viewportDirty_ != 0) ApplyRenderTargets();
}

void CDX9GraphicsDevice::ApplyRenderTargets() {
    // With an empty stack the dirty flags stay raised, so the work is picked up once a set has
    // been pushed.
    if (currentSet_ == nullptr || appliedSet_ == nullptr || platformDevice_ == nullptr) return;
    const TargetSet current(currentSet_);
    AppliedSet applied(appliedSet_);
    S_DX9_STATE_CACHE& s = states_;
    CDX9Surface* depth = current.Depth();
    const std::uint32_t count = current.ColorCount();

    // 1. Write states that a set without depth or colour forces off (the cache keeps them).
    if (depth == nullptr) {
        if (s.depthTestApplied != 0) {
            SetRS(RenderState::DepthEnable, 0);
            s.depthTestApplied = 0;
        }
        if (s.depthWriteApplied != 0) {
            SetRS(RenderState::DepthWriteEnable, 0);
            s.depthWriteApplied = 0;
        }
    } else {
        // The requested and the applied value are kept apart. If depthTest is 1 and a set without
        // depth forced the applied value to 0, the next set with depth sees the difference and
        // turns the test on again.
        if (s.depthTestApplied != s.depthTest) {
            SetRS(RenderState::DepthEnable, s.depthTest != 0 ? 1 : 0);
            s.depthTestApplied = s.depthTest;
        }
        if (s.depthWriteApplied != s.depthWrite) {
            SetRS(RenderState::DepthWriteEnable, s.depthWrite != 0 ? 1 : 0);
            s.depthWriteApplied = s.depthWrite;
        }
    }
    if (count > 0) {
        for (std::uint32_t t = 0; t < maxRenderTargets_; ++t) {
            // Without independent masks, slot 0's mask is the one that gets sent.
            if (t > 0 && independentWriteMasks_ == 0) break;
            if (s.colorWriteApplied[t] == s.colorWrite[t] && s.alphaWriteApplied[t] == s.alphaWrite[t]) continue;
            // Colour takes the low three bits and alpha the fourth: colour without alpha gives 7,
            // both together give 15.
            const std::uint32_t mask = (s.colorWrite[t] != 0 ? 7u : 0u) | (s.alphaWrite[t] != 0 ? 8u : 0u);
            static constexpr RenderState kStates[4] = {RenderState::ColorWriteEnable, RenderState::ColorWriteEnable1,
                                                       RenderState::ColorWriteEnable2, RenderState::ColorWriteEnable3};
            SetRS(kStates[t], mask);
            s.colorWriteApplied[t] = s.colorWrite[t];
            s.alphaWriteApplied[t] = s.alphaWrite[t];
        }
    } else if (s.colorWriteApplied[0] != 0 || s.alphaWriteApplied[0] != 0) {
        // Slot 0 keeps its old surface bound under a set without colours, so the zero mask is what
        // stops draws from writing into it.
        SetRS(RenderState::ColorWriteEnable, 0);
        s.colorWriteApplied[0] = 0;
        s.alphaWriteApplied[0] = 0;
    }

    // 2. Depth surface.
    gfx::Surface* platformDepth = depth != nullptr ? depth->platformSurface : nullptr;
    // The second test covers an applied record that counts a depth surface while its pointer is
    // null; comparing pointers alone would skip the unbind.
    if (platformDepth != applied.Depth() || (platformDepth == nullptr && applied.DepthCount() != 0)) {
        (void)platformDevice_->SetDepthStencilSurface(platformDepth);
        applied.SetDepth(platformDepth);
    }

    // 3. Colour slots. The stand-in refuses one surface at two slots, so a surface still bound
    //    higher up is unbound there first (from the highest slot down).
    for (std::uint32_t i = 0; i < count; ++i) {
        gfx::Surface* surface = current.Color(i)->platformSurface;
        if (surface == applied.Color(i)) continue;
        // Example: A and B are bound and the set wants B and A. For slot 0, B is found at slot 1,
        // so the slots from the top down to 1 are unbound and B goes to slot 0. Slot 1 is now
        // recorded as empty, so the next round binds A there.
        for (std::uint32_t j = i + 1; j < kMaxAppliedTargets; ++j) {
            if (applied.Color(j) != surface || surface == nullptr) continue;
            for (std::uint32_t k = kMaxAppliedTargets; k-- > j;) {
                if (applied.Color(k) != nullptr) {
                    (void)platformDevice_->SetRenderTarget(k, nullptr);
                    applied.SetColor(k, nullptr);
                }
            }
            break;
        }
        if (surface != nullptr) (void)platformDevice_->SetRenderTarget(i, surface);
        applied.SetColor(i, surface);
    }
    // 4. Slots above the set (slot 0 stays bound).
    for (std::uint32_t k = count > 1 ? count : 1; k < kMaxAppliedTargets; ++k) {
        if (applied.Color(k) != nullptr) {
            (void)platformDevice_->SetRenderTarget(k, nullptr);
            applied.SetColor(k, nullptr);
        }
    }
    // 5. Counts and sRGB write.
    applied.SetColorCount(count);
    if (count > 0) {
        // There is one sRGB write state for all slots, and the first colour decides it. A set
        // without colours leaves it as it was.
        const std::uint8_t srgb = current.Color(0)->srgb;
        if (srgb != srgbWriteApplied_) {
            SetRS(RenderState::SrgbWriteEnable, srgb);
            srgbWriteApplied_ = srgb;
        }
    }
    // 6. Viewport.
    if (viewportDirty_ != 0) {
        // Comes after the targets are bound, because in Direct3D 9 binding a new render target
        // resets the viewport to the target's full size.
        ApplyViewport();
        viewportDirty_ = 0;
        targetsDirty_ = 0;
        if (vertexShader2D_ == nullptr) batch_.transform2D = 1;
    } else {
        targetsDirty_ = 0;
    }
}

void CDX9GraphicsDevice::ApplyViewport() {
    CDX9Surface* source = viewportSource_;
    if (source == nullptr || platformDevice_ == nullptr) return;
    // The rectangle belongs to the surface, while the depth range comes from the device-wide
    // states_.
    const S_DX9_SURFACE_RECT& v = source->viewport;
    (void)platformDevice_->SetViewport(gfx::Viewport{v.x, v.y, v.width, v.height, states_.minZ, states_.maxZ});
    if (source->viewportChanged != 0) {
        // The scissor is stored as origin and size but sent as edges: x 10 with width 100 becomes
        // left 10, right 110.
        const S_DX9_SURFACE_RECT& r = source->scissor;
        (void)platformDevice_->SetScissorRect(gfx::Rect{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y),
                                                   static_cast<std::int32_t>(r.x + r.width),
                                                   static_cast<std::int32_t>(r.y + r.height)});
        source->viewportChanged = 0;
    }
}

void CDX9GraphicsDevice::SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                     float minZ, float maxZ) {
    // Primitives queued so far must be drawn with the old viewport. The new depth range is stored
    // before the pending targets are applied, since that step may call ApplyViewport, which reads
    // it.
    FlushIfLocked();
    states_.minZ = minZ;
    states_.maxZ = maxZ;
    ApplyPendingTargets();
    // Storing the rectangle in the surface lets it survive a push and pop: when this surface is
    // the source again, ApplyViewport sends it from here. The scissor is left alone.
    if (viewportSource_ != nullptr) viewportSource_->viewport = S_DX9_SURFACE_RECT{x, y, width, height};
    if (platformDevice_ != nullptr) (void)platformDevice_->SetViewport(gfx::Viewport{x, y, width, height, minZ, maxZ});
    if (vertexShader2D_ == nullptr) batch_.transform2D = 1;
}

void CDX9GraphicsDevice::StretchRect(std::uint32_t colorIndex, const gfx::Rect* sourceRect, CDX9Surface* dest,
                                     const gfx::Rect* destRect) {
    // The source is a slot of the current set, so a colour must be on the stack at that index;
    // otherwise the call does nothing.
    CDX9Surface* source = CurrentColor(colorIndex);
    if (source == nullptr || dest == nullptr || platformDevice_ == nullptr) return;
    // Queued primitives have to reach the source surface before it is copied, or they would be
    // missing from the destination.
    FlushIfLocked();
    (void)platformDevice_->StretchRect(source->platformSurface, sourceRect, dest->platformSurface, destRect,
                                  gfx::TextureFilter::Point);
}

}  // namespace vhgl
