// The graphics device stand-in: a system object that knows the adapters and makes devices, the
// device with its states, bindings, scenes, clears, draws and presents, and the resources it makes.
//
// Every object is reference counted. A function that makes or hands out an object returns it with
// one reference for the caller (null on failure); the caller gives it back with Release(). The
// device keeps its own hold on what is bound to it (textures, streams, targets, shaders), so
// releasing a bound object is safe: it lives until it is unbound. Such holds do not count as the
// caller's references (see Device::Reset).
//
// A device made with kCreateMultithreaded may be called from several threads; the headless device
// serialises every call either way.
//
// The back end is chosen when the program is linked (platform_headless or platform_sdl);
// CreateSystem is the linked back end's, CreateHeadlessSystem is always the headless one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/types.h"

namespace platform::gfx {

class Device;
class Surface;

// ---------------------------------------------------------------------------------------------
// Reference counting

class RefCounted {
public:
    // Both return the new count; at 0 the object is gone (or only the device's holds keep it).
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
};

// Holds one reference. Adopt takes over a reference already counted for the caller.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    static Ref Adopt(T* object) {
        Ref r;
        r.p_ = object;
        return r;
    }
    static Ref Share(T* object) {
        if (object != nullptr) object->AddRef();
        return Adopt(object);
    }
    Ref(const Ref& other) : p_(other.p_) {
        if (p_ != nullptr) p_->AddRef();
    }
    Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Ref& operator=(Ref other) noexcept {
        T* old = p_;
        p_ = other.p_;
        other.p_ = old;
        return *this;
    }
    ~Ref() { Reset(); }
    void Reset() {
        if (p_ != nullptr) {
            T* old = p_;
            p_ = nullptr;
            old->Release();
        }
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] T* Detach() {
        T* old = p_;
        p_ = nullptr;
        return old;
    }
    [[nodiscard]] T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Resources

class Resource : public RefCounted {
public:
    [[nodiscard]] virtual ResourceType Type() const = 0;
    [[nodiscard]] virtual Pool GetPool() const = 0;
    // The device that made it, without a new reference; null once the device is gone.
    [[nodiscard]] virtual Device* GetDevice() const = 0;
};

class BaseTexture : public Resource {
public:
    [[nodiscard]] virtual std::uint32_t LevelCount() const = 0;
    [[nodiscard]] virtual std::uint32_t Usage() const = 0;
    [[nodiscard]] virtual Format GetFormat() const = 0;
};

// A 2-D texture. Level surfaces share the texture's reference count.
class Texture : public BaseTexture {
public:
    [[nodiscard]] virtual Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const = 0;
    // The surface of a level, with one reference (counted on the texture).
    [[nodiscard]] virtual Surface* GetSurfaceLevel(std::uint32_t level) = 0;
    // rect null: the whole level. Block formats need rectangles on block edges.
    [[nodiscard]] virtual Result LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result UnlockRect(std::uint32_t level) = 0;
};

class CubeTexture : public BaseTexture {
public:
    [[nodiscard]] virtual Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const = 0;
    [[nodiscard]] virtual Surface* GetCubeMapSurface(CubeFace face, std::uint32_t level) = 0;
    [[nodiscard]] virtual Result LockRect(CubeFace face, std::uint32_t level, LockedRect* locked, const Rect* rect,
                                          std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result UnlockRect(CubeFace face, std::uint32_t level) = 0;
};

class VolumeTexture : public BaseTexture {
public:
    [[nodiscard]] virtual Result GetLevelDesc(std::uint32_t level, VolumeDesc* desc) const = 0;
    // box null: the whole level.
    [[nodiscard]] virtual Result LockBox(std::uint32_t level, LockedBox* locked, const Box* box, std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result UnlockBox(std::uint32_t level) = 0;
};

// A render target, a depth-stencil surface, an off-screen plain surface, a back buffer, or a
// level (or cube face level) of a texture.
class Surface : public Resource {
public:
    [[nodiscard]] virtual Result GetDesc(SurfaceDesc* desc) const = 0;
    // Render targets made lockable, plain surfaces and levels of lockable textures.
    [[nodiscard]] virtual Result LockRect(LockedRect* locked, const Rect* rect, std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result UnlockRect() = 0;
    // The texture whose level it is, without a new reference; null for a standalone surface.
    [[nodiscard]] virtual BaseTexture* Container() const = 0;
};

class VertexBuffer : public Resource {
public:
    [[nodiscard]] virtual Result GetDesc(VertexBufferDesc* desc) const = 0;
    // offset and size in bytes; size 0 locks from offset to the end.
    [[nodiscard]] virtual Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result Unlock() = 0;
};

class IndexBuffer : public Resource {
public:
    [[nodiscard]] virtual Result GetDesc(IndexBufferDesc* desc) const = 0;
    [[nodiscard]] virtual Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    [[nodiscard]] virtual Result Unlock() = 0;
};

class VertexDeclaration : public RefCounted {
public:
    [[nodiscard]] virtual std::uint32_t ElementCount() const = 0;
    // Writes up to capacity elements (the end marker is not stored) and returns the count.
    virtual std::uint32_t GetElements(VertexElement* elements, std::uint32_t capacity) const = 0;
};

// Shaders made from our shader container (platform/gfx/shader_program.h).
class VertexShader : public RefCounted {
public:
    [[nodiscard]] virtual Device* GetDevice() const = 0;
};

class PixelShader : public RefCounted {
public:
    [[nodiscard]] virtual Device* GetDevice() const = 0;
};

// ---------------------------------------------------------------------------------------------
// The device

class Device : public RefCounted {
public:
    // ---- cooperative level, reset, present
    // Ok, DeviceLost (not yet resettable) or DeviceNotReset (Reset may be called now).
    [[nodiscard]] virtual Result TestCooperativeLevel() = 0;
    // Fails while the caller still holds any default-pool resource (back buffers included), while
    // the device answers DeviceLost, or for bad parameters. Success restores every state to its
    // default and unbinds everything, as at creation. params may be adjusted (zero sizes filled).
    [[nodiscard]] virtual Result Reset(PresentParameters* params) = 0;
    // Shows the back buffer. Each of the three may be null (the whole buffer, the whole window,
    // the device window). DeviceLost when the device is lost; InvalidCall inside a scene.
    [[nodiscard]] virtual Result Present(const Rect* source, const Rect* dest, Window* destWindow) = 0;
    [[nodiscard]] virtual Result GetDisplayMode(DisplayMode* mode) const = 0;
    [[nodiscard]] virtual Result GetDeviceCaps(Caps* caps) const = 0;
    [[nodiscard]] virtual Result GetPresentParameters(PresentParameters* params) const = 0;
    // Back buffer index (0 .. count - 1), with one reference; null otherwise.
    [[nodiscard]] virtual Surface* GetBackBuffer(std::uint32_t index) = 0;
    [[nodiscard]] virtual std::uint32_t CreationFlags() const = 0;
    // Whether the draws into the back buffer of the frame being drawn reach it, so that the next
    // frame finds them there (false while a test has them dropped).
    [[nodiscard]] virtual bool KeepsScreenDraws() const { return true; }

    // ---- resources (null on failure; levels 0: the whole chain down to 1 x 1)
    [[nodiscard]] virtual Texture* CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                 std::uint32_t usage, Format format, Pool pool) = 0;
    [[nodiscard]] virtual CubeTexture* CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                                         Format format, Pool pool) = 0;
    [[nodiscard]] virtual VolumeTexture* CreateVolumeTexture(std::uint32_t width, std::uint32_t height,
                                                             std::uint32_t depth, std::uint32_t levels,
                                                             std::uint32_t usage, Format format, Pool pool) = 0;
    [[nodiscard]] virtual VertexBuffer* CreateVertexBuffer(std::uint32_t size, std::uint32_t usage, std::uint32_t fvf,
                                                           Pool pool) = 0;
    [[nodiscard]] virtual IndexBuffer* CreateIndexBuffer(std::uint32_t size, std::uint32_t usage, IndexFormat format,
                                                         Pool pool) = 0;
    // Default pool.
    [[nodiscard]] virtual Surface* CreateRenderTarget(std::uint32_t width, std::uint32_t height, Format format,
                                                      MultisampleType multisample, std::uint32_t quality,
                                                      bool lockable) = 0;
    [[nodiscard]] virtual Surface* CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                                             MultisampleType multisample, std::uint32_t quality,
                                                             bool discard) = 0;
    // Not in the managed pool. Lockable; the source of a hardware cursor.
    [[nodiscard]] virtual Surface* CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format format,
                                                               Pool pool) = 0;
    // count elements, no end marker; at most kMaxVertexElements.
    [[nodiscard]] virtual VertexDeclaration* CreateVertexDeclaration(const VertexElement* elements,
                                                                     std::uint32_t count) = 0;
    // From a shader container of the matching stage; null when it is not one.
    [[nodiscard]] virtual VertexShader* CreateVertexShader(const void* program, std::size_t size) = 0;
    [[nodiscard]] virtual PixelShader* CreatePixelShader(const void* program, std::size_t size) = 0;

    // ---- states
    [[nodiscard]] virtual Result SetRenderState(RenderState state, std::uint32_t value) = 0;
    [[nodiscard]] virtual Result GetRenderState(RenderState state, std::uint32_t* value) const = 0;
    [[nodiscard]] virtual Result SetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t value) = 0;
    [[nodiscard]] virtual Result GetSamplerState(std::uint32_t sampler, SamplerState state,
                                                 std::uint32_t* value) const = 0;
    [[nodiscard]] virtual Result SetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) = 0;
    [[nodiscard]] virtual Result GetTextureStageState(std::uint32_t stage, StageState state,
                                                      std::uint32_t* value) const = 0;
    [[nodiscard]] virtual Result SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
    [[nodiscard]] virtual Result GetTransform(TransformKind kind, Matrix4* matrix) const = 0;
    // Must lie inside render target 0; depths within 0..1.
    [[nodiscard]] virtual Result SetViewport(const Viewport& viewport) = 0;
    [[nodiscard]] virtual Result GetViewport(Viewport* viewport) const = 0;
    [[nodiscard]] virtual Result SetScissorRect(const Rect& rect) = 0;
    [[nodiscard]] virtual Result GetScissorRect(Rect* rect) const = 0;
    // Plane (a, b, c, d); index below the caps' clip plane count.
    [[nodiscard]] virtual Result SetClipPlane(std::uint32_t index, const float plane[4]) = 0;
    [[nodiscard]] virtual Result GetClipPlane(std::uint32_t index, float plane[4]) const = 0;
    // Only on a device made with mixed vertex processing.
    [[nodiscard]] virtual Result SetSoftwareVertexProcessing(bool software) = 0;
    [[nodiscard]] virtual bool GetSoftwareVertexProcessing() const = 0;

    // ---- targets. Setting target 0 resets the viewport and scissor to the whole target; target
    // 0 cannot be null; index below the caps' simultaneous target count.
    [[nodiscard]] virtual Result SetRenderTarget(std::uint32_t index, Surface* surface) = 0;
    // With one reference; null when the slot is empty.
    [[nodiscard]] virtual Surface* GetRenderTarget(std::uint32_t index) = 0;
    [[nodiscard]] virtual Result SetDepthStencilSurface(Surface* surface) = 0;
    [[nodiscard]] virtual Surface* GetDepthStencilSurface() = 0;

    // ---- bindings (getters give one reference, null when nothing is bound)
    [[nodiscard]] virtual Result SetTexture(std::uint32_t sampler, BaseTexture* texture) = 0;
    [[nodiscard]] virtual BaseTexture* GetTexture(std::uint32_t sampler) = 0;
    [[nodiscard]] virtual Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                                 std::uint32_t stride) = 0;
    [[nodiscard]] virtual VertexBuffer* GetStreamSource(std::uint32_t stream, std::uint32_t* offset,
                                                        std::uint32_t* stride) = 0;
    // kStreamIndexedData | n or kStreamInstanceData | n; 1 is the plain frequency.
    [[nodiscard]] virtual Result SetStreamSourceFreq(std::uint32_t stream, std::uint32_t setting) = 0;
    [[nodiscard]] virtual Result GetStreamSourceFreq(std::uint32_t stream, std::uint32_t* setting) const = 0;
    [[nodiscard]] virtual Result SetIndices(IndexBuffer* buffer) = 0;
    [[nodiscard]] virtual IndexBuffer* GetIndices() = 0;
    [[nodiscard]] virtual Result SetVertexDeclaration(VertexDeclaration* declaration) = 0;
    [[nodiscard]] virtual VertexDeclaration* GetVertexDeclaration() = 0;
    [[nodiscard]] virtual Result SetVertexShader(VertexShader* shader) = 0;
    [[nodiscard]] virtual VertexShader* GetVertexShader() = 0;
    [[nodiscard]] virtual Result SetPixelShader(PixelShader* shader) = 0;
    [[nodiscard]] virtual PixelShader* GetPixelShader() = 0;

    // ---- program constant registers: float4, int4 (four ints each) and bool (one int each)
    [[nodiscard]] virtual Result SetVertexShaderConstantF(std::uint32_t first, const float* values,
                                                          std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetVertexShaderConstantF(std::uint32_t first, float* values,
                                                          std::uint32_t registers) const = 0;
    [[nodiscard]] virtual Result SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* values,
                                                          std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetVertexShaderConstantI(std::uint32_t first, std::int32_t* values,
                                                          std::uint32_t registers) const = 0;
    [[nodiscard]] virtual Result SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* values,
                                                          std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetVertexShaderConstantB(std::uint32_t first, std::int32_t* values,
                                                          std::uint32_t registers) const = 0;
    [[nodiscard]] virtual Result SetPixelShaderConstantF(std::uint32_t first, const float* values,
                                                         std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetPixelShaderConstantF(std::uint32_t first, float* values,
                                                         std::uint32_t registers) const = 0;
    [[nodiscard]] virtual Result SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* values,
                                                         std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetPixelShaderConstantI(std::uint32_t first, std::int32_t* values,
                                                         std::uint32_t registers) const = 0;
    [[nodiscard]] virtual Result SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* values,
                                                         std::uint32_t registers) = 0;
    [[nodiscard]] virtual Result GetPixelShaderConstantB(std::uint32_t first, std::int32_t* values,
                                                         std::uint32_t registers) const = 0;

    // ---- scenes, clears and draws
    // InvalidCall when a scene is already open / not open.
    [[nodiscard]] virtual Result BeginScene() = 0;
    [[nodiscard]] virtual Result EndScene() = 0;
    // rects null (count 0): the whole viewport. Every rectangle is cut to the viewport (and to the
    // scissor rectangle while the scissor test is on). kClearTarget clears every bound target;
    // depth and stencil need a depth surface (stencil one with a stencil format).
    [[nodiscard]] virtual Result Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                                       float depth, std::uint32_t stencil) = 0;
    // Need an open scene, a vertex declaration and a vertex buffer at every stream it reads (and
    // the index buffer for the indexed draw), none of them locked, and a nonzero count.
    [[nodiscard]] virtual Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                               std::uint32_t primitiveCount) = 0;
    [[nodiscard]] virtual Result DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex,
                                                      std::uint32_t minIndex, std::uint32_t vertexCount,
                                                      std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;
    // Until switched off, the clears, draws and copies that follow make only this frame's picture:
    // passes that every frame draws again from the start, which nothing reads once the frame is
    // shown. A back end may leave them unrasterised in a frame that nobody is shown; every check
    // and state stays as ever.
    virtual void SetFrameOnlyDraws(bool on) = 0;
    // Copies between surfaces of the default pool; the destination must be a render target.
    // Point or linear filter (TextureFilter); rectangles null: whole surfaces.
    [[nodiscard]] virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest,
                                             const Rect* destRect, TextureFilter filter) = 0;
    // Copies a render target into a system-memory surface of the same size and format.
    [[nodiscard]] virtual Result GetRenderTargetData(Surface* renderTarget, Surface* dest) = 0;

    // ---- the hardware cursor: an A8R8G8B8 surface, the hot spot inside it
    [[nodiscard]] virtual Result SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, Surface* image) = 0;
    virtual void SetCursorPosition(std::int32_t x, std::int32_t y) = 0;
    // Returns whether the cursor was shown before.
    virtual bool ShowCursor(bool show) = 0;
};

// ---------------------------------------------------------------------------------------------
// The system object: adapters, display modes, format checks, device creation

class System : public RefCounted {
public:
    [[nodiscard]] virtual std::uint32_t AdapterCount() const = 0;
    // The current (desktop) mode of the adapter.
    [[nodiscard]] virtual Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const = 0;
    // The full-screen modes of that format, in the adapter's order.
    [[nodiscard]] virtual std::uint32_t AdapterModeCount(std::uint32_t adapter, Format format) const = 0;
    [[nodiscard]] virtual Result EnumAdapterMode(std::uint32_t adapter, Format format, std::uint32_t index,
                                                 DisplayMode* mode) const = 0;
    [[nodiscard]] virtual Result GetDeviceCaps(std::uint32_t adapter, DeviceType type, Caps* caps) const = 0;
    // Ok when a resource of that type, usage and format can be made while the display runs in
    // adapterFormat; NotAvailable otherwise.
    [[nodiscard]] virtual Result CheckDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                                   std::uint32_t usage, ResourceType resource, Format format) const = 0;
    // Ok when surfaces of that format can have that many samples; qualityLevels (may be null)
    // receives the number of quality levels.
    [[nodiscard]] virtual Result CheckDeviceMultisampleType(std::uint32_t adapter, DeviceType type, Format format,
                                                            bool windowed, MultisampleType multisample,
                                                            std::uint32_t* qualityLevels) const = 0;
    // behaviour: kCreate flags, exactly one of software, hardware or mixed vertex processing.
    // params may be adjusted (zero sizes filled). Null on failure.
    [[nodiscard]] virtual Device* CreateDevice(std::uint32_t adapter, DeviceType type, Window* focusWindow,
                                               std::uint32_t behaviour, PresentParameters* params) = 0;
};

// The system object of the linked back end, with one reference; null when there is none.
[[nodiscard]] System* CreateSystem();
// The headless system object (platform_headless).
[[nodiscard]] System* CreateHeadlessSystem();
// Why the last CreateDevice of this thread gave null (the check that refused it, or what the
// driver said); empty after a device was made.
[[nodiscard]] std::string DeviceCreateFailure();

}  // namespace platform::gfx
