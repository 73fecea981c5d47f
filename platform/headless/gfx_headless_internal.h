// Inside the headless graphics device: the objects, their counting and the device itself. Only
// the headless back end's sources include this.
//
// Counting: every object a device makes carries a count of the caller's references (refs) and a
// count of the device's own holds (bindings). Both change under the device's lock. An object goes
// when both reach 0 (back buffers and the automatic depth surface belong to the device and go with
// it or with a reset). Level surfaces count on their texture. The device goes when the caller's
// references to it are gone and no object the caller holds is left.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"
#include "platform/headless/gfx_headless.h"

namespace platform::gfx::hl {

using headless::CallKind;
using headless::CallRecord;
using headless::Config;
using headless::CursorState;
using headless::Failure;
using headless::Stats;

class DeviceImpl;

// ---------------------------------------------------------------------------------------------
// Configuration (gfx_headless.cpp)

[[nodiscard]] Config ConfigSnapshot();
[[nodiscard]] bool Failing(Failure failure);
[[nodiscard]] bool FormatSupported(Format format);
// Colour formats that can be render targets.
[[nodiscard]] bool IsRenderTargetFormat(Format format);
[[nodiscard]] bool IsBackBufferFormat(Format format);
[[nodiscard]] bool IsDisplayFormat(Format format);

// ---------------------------------------------------------------------------------------------
// Pixels (gfx_headless_pixels.cpp)

// Writes the colour as one texel of the format; false for formats that hold no colour.
bool EncodeColor(Format format, std::uint32_t argb, std::uint8_t* texel);
bool DecodeColor(Format format, const std::uint8_t* texel, std::uint32_t* argb);
// Writes depth and / or stencil into one texel of a depth format.
void EncodeDepthStencil(Format format, bool writeDepth, float depth, bool writeStencil, std::uint32_t stencil,
                        std::uint8_t* texel);
[[nodiscard]] float DecodeDepth(Format format, const std::uint8_t* texel);
[[nodiscard]] std::uint32_t DecodeStencil(Format format, const std::uint8_t* texel);

// ---------------------------------------------------------------------------------------------
// Objects

enum class ObjectKind : std::uint8_t { Surface, Texture, CubeTexture, VolumeTexture, VertexBuffer, IndexBuffer, Other };

class ObjectBase {
public:
    ObjectBase(DeviceImpl* device, ObjectKind kind, Pool pool) : device_(device), kind_(kind), pool_(pool) {}
    virtual ~ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    DeviceImpl* device_;
    ObjectBase* owner_ = this;
    std::uint32_t refs_ = 1;
    std::uint32_t holds_ = 0;
    bool deviceOwned_ = false;
    bool lost_ = false;  // a default-pool resource of a lost device
    ObjectKind kind_;
    Pool pool_;
};

std::uint32_t AddRefObject(ObjectBase* object);
std::uint32_t ReleaseObject(ObjectBase* object);

template <typename Interface>
class Object : public Interface, public ObjectBase {
public:
    Object(DeviceImpl* device, ObjectKind kind, Pool pool) : ObjectBase(device, kind, pool) {}
    std::uint32_t AddRef() override { return AddRefObject(this); }
    std::uint32_t Release() override { return ReleaseObject(this); }
};

// One level (or cube face level) of pixel memory.
//
// The memory is made when something first needs the bytes (a lock, a copy, a cursor image, a
// read back); until then every byte is 0. A clear of the whole level is kept as its texel until
// the bytes are needed, so a target that is cleared every frame and never read costs nothing.
struct Level {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 1;
    std::uint32_t pitch = 0;       // bytes per row (of blocks)
    std::uint32_t slicePitch = 0;  // bytes per slice
    std::vector<std::uint8_t> bytes;  // empty, or all the level's bytes
    // A clear of every texel not yet written into bytes: each texel's fillSize bytes become fill
    // (the bytes past the texels of a row keep what they hold).
    bool filled = false;
    std::uint8_t fillSize = 0;
    std::array<std::uint8_t, 16> fill{};
    bool locked = false;
    // Counts the unlocks, so that a back end that keeps the texels elsewhere knows when to copy.
    std::uint32_t revision = 0;

    [[nodiscard]] std::size_t Size() const { return static_cast<std::size_t>(slicePitch) * depth; }
};

// Sets the level's sizes; its memory is made when needed.
void InitLevel(Level* level, Format format, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
               std::uint32_t pitchAlignment);
// Makes the level's memory and writes a pending clear into it; false when memory is refused.
[[nodiscard]] bool MakePixels(Level* level);

class SurfaceImpl final : public Object<Surface> {
public:
    SurfaceImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::Surface, pool) {}

    ResourceType Type() const override { return ResourceType::Surface; }
    Pool GetPool() const override { return owner_->pool_; }
    Device* GetDevice() const override;
    Result GetDesc(SurfaceDesc* desc) const override;
    Result LockRect(LockedRect* locked, const Rect* rect, std::uint32_t flags) override;
    Result UnlockRect() override;
    BaseTexture* Container() const override { return container_; }

    Format format_ = Format::Unknown;
    std::uint32_t usage_ = 0;
    MultisampleType multisample_ = MultisampleType::None;
    std::uint32_t quality_ = 0;
    bool lockable_ = false;
    Level own_;                   // standalone surfaces
    Level* level_ = &own_;        // the memory: own_ or the container's level
    BaseTexture* container_ = nullptr;
};

class TextureImpl final : public Object<Texture> {
public:
    TextureImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::Texture, pool) {}

    ResourceType Type() const override { return ResourceType::Texture; }
    Pool GetPool() const override { return pool_; }
    Device* GetDevice() const override;
    std::uint32_t LevelCount() const override { return static_cast<std::uint32_t>(levels_.size()); }
    std::uint32_t Usage() const override { return usage_; }
    Format GetFormat() const override { return format_; }
    Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const override;
    Surface* GetSurfaceLevel(std::uint32_t level) override;
    Result LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags) override;
    Result UnlockRect(std::uint32_t level) override;

    Format format_ = Format::Unknown;
    std::uint32_t usage_ = 0;
    std::vector<Level> levels_;
    std::vector<std::unique_ptr<SurfaceImpl>> surfaces_;
};

class CubeTextureImpl final : public Object<CubeTexture> {
public:
    CubeTextureImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::CubeTexture, pool) {}

    ResourceType Type() const override { return ResourceType::CubeTexture; }
    Pool GetPool() const override { return pool_; }
    Device* GetDevice() const override;
    std::uint32_t LevelCount() const override { return levelCount_; }
    std::uint32_t Usage() const override { return usage_; }
    Format GetFormat() const override { return format_; }
    Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const override;
    Surface* GetCubeMapSurface(CubeFace face, std::uint32_t level) override;
    Result LockRect(CubeFace face, std::uint32_t level, LockedRect* locked, const Rect* rect,
                    std::uint32_t flags) override;
    Result UnlockRect(CubeFace face, std::uint32_t level) override;

    Format format_ = Format::Unknown;
    std::uint32_t usage_ = 0;
    std::uint32_t levelCount_ = 0;
    std::vector<Level> levels_;  // face * levelCount_ + level
    std::vector<std::unique_ptr<SurfaceImpl>> surfaces_;
};

class VolumeTextureImpl final : public Object<VolumeTexture> {
public:
    VolumeTextureImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::VolumeTexture, pool) {}

    ResourceType Type() const override { return ResourceType::VolumeTexture; }
    Pool GetPool() const override { return pool_; }
    Device* GetDevice() const override;
    std::uint32_t LevelCount() const override { return static_cast<std::uint32_t>(levels_.size()); }
    std::uint32_t Usage() const override { return usage_; }
    Format GetFormat() const override { return format_; }
    Result GetLevelDesc(std::uint32_t level, VolumeDesc* desc) const override;
    Result LockBox(std::uint32_t level, LockedBox* locked, const Box* box, std::uint32_t flags) override;
    Result UnlockBox(std::uint32_t level) override;

    Format format_ = Format::Unknown;
    std::uint32_t usage_ = 0;
    std::vector<Level> levels_;
};

class VertexBufferImpl final : public Object<VertexBuffer> {
public:
    VertexBufferImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::VertexBuffer, pool) {}

    ResourceType Type() const override { return ResourceType::VertexBuffer; }
    Pool GetPool() const override { return pool_; }
    Device* GetDevice() const override;
    Result GetDesc(VertexBufferDesc* desc) const override;
    Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
    Result Unlock() override;

    std::uint32_t usage_ = 0;
    std::uint32_t fvf_ = 0;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
    std::uint32_t revision_ = 0;  // counts the unlocks
};

class IndexBufferImpl final : public Object<IndexBuffer> {
public:
    IndexBufferImpl(DeviceImpl* device, Pool pool) : Object(device, ObjectKind::IndexBuffer, pool) {}

    ResourceType Type() const override { return ResourceType::IndexBuffer; }
    Pool GetPool() const override { return pool_; }
    Device* GetDevice() const override;
    Result GetDesc(IndexBufferDesc* desc) const override;
    Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
    Result Unlock() override;

    IndexFormat format_ = IndexFormat::Index16;
    std::uint32_t usage_ = 0;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
    std::uint32_t revision_ = 0;  // counts the unlocks
    // The smallest and the largest index of the range the last indexed draw read, while the
    // bytes are those of that revision: a range drawn again (every frame) is not read again.
    struct IndexRange {
        bool known = false;
        std::uint32_t revision = 0;
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        std::uint32_t lowest = 0;
        std::uint32_t highest = 0;
    };
    IndexRange lastRange_;
    // The smallest and the largest index of each whole block of kIndexBlock indices, read when a
    // draw first spans the block after the bytes last changed: a draw reads only its range's ends.
    static constexpr std::uint32_t kIndexBlock = 256;
    struct IndexBlock {
        std::uint32_t readAt = 0;  // the revision + 1 the block was read at; 0 while never read
        std::uint32_t lowest = 0;
        std::uint32_t highest = 0;
    };
    std::vector<IndexBlock> blocks_;
};

class DeclarationImpl final : public Object<VertexDeclaration> {
public:
    explicit DeclarationImpl(DeviceImpl* device) : Object(device, ObjectKind::Other, Pool::Managed) {}
    std::uint32_t ElementCount() const override { return static_cast<std::uint32_t>(elements_.size()); }
    std::uint32_t GetElements(VertexElement* elements, std::uint32_t capacity) const override;

    std::vector<VertexElement> elements_;
    std::uint32_t streamMask_ = 0;  // bit n: the declaration reads stream n
};

class VertexShaderImpl final : public Object<VertexShader> {
public:
    explicit VertexShaderImpl(DeviceImpl* device) : Object(device, ObjectKind::Other, Pool::Managed) {}
    Device* GetDevice() const override;
    ShaderProgram program_;
};

class PixelShaderImpl final : public Object<PixelShader> {
public:
    explicit PixelShaderImpl(DeviceImpl* device) : Object(device, ObjectKind::Other, Pool::Managed) {}
    Device* GetDevice() const override;
    ShaderProgram program_;
};

// The lock rules of a level, under the device's lock. lockable: the pool and usage allow locks.
Result LockLevelLocked(DeviceImpl* device, ObjectBase* resource, Level* level, Format format, bool dynamic,
                       bool lockable, const Rect* rect, std::uint32_t flags, LockedRect* locked);

// ---------------------------------------------------------------------------------------------
// The device

enum class LossState : std::uint8_t { Ok, Lost, NotReset };

struct StreamBinding {
    VertexBufferImpl* buffer = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    std::uint32_t frequency = 1;
};

// A draw that passed its checks.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    bool indexed = false;
    std::uint32_t startVertex = 0;  // DrawPrimitive
    std::int32_t baseVertex = 0;    // DrawIndexedPrimitive, with the four below
    std::uint32_t minIndex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t startIndex = 0;
    std::uint32_t primitiveCount = 0;
    std::uint32_t elements = 0;   // the vertices (or indices) the primitives take
    std::uint32_t instances = 1;  // indexed draws with instanced streams
};

// Everything Reset brings back to its start.
struct DeviceState {
    std::array<std::uint32_t, kRenderStateIdCount> renderStates{};
    std::array<std::array<std::uint32_t, kSamplerStateIdCount>, kMaxSamplers> samplerStates{};
    std::array<std::array<std::uint32_t, kStageStateIdCount>, kMaxTextureStages> stageStates{};
    Matrix4 view = IdentityMatrix();
    Matrix4 projection = IdentityMatrix();
    std::array<Matrix4, 8> textureTransforms{};
    std::vector<Matrix4> world = std::vector<Matrix4>(kWorldTransformCount, IdentityMatrix());
    Viewport viewport;
    Rect scissor;
    std::array<std::array<float, 4>, kMaxClipPlanes> clipPlanes{};
    bool softwareVertexProcessing = false;
    std::vector<float> vsFloat;
    std::vector<std::int32_t> vsInt;
    std::vector<std::int32_t> vsBool;
    std::vector<float> psFloat;
    std::vector<std::int32_t> psInt;
    std::vector<std::int32_t> psBool;
};

// Not final: the windowed back end's device is this one with the system's drawing on top.
class DeviceImpl : public Device {
public:
    DeviceImpl(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const Config& config,
               const PresentParameters& params);
    ~DeviceImpl() override;

    // Builds the back buffers and the start state; false when memory is refused.
    [[nodiscard]] bool Init();

    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters* params) override;
    Result Present(const Rect* source, const Rect* dest, Window* destWindow) override;
    Result GetDisplayMode(DisplayMode* mode) const override;
    Result GetDeviceCaps(Caps* caps) const override;
    Result GetPresentParameters(PresentParameters* params) const override;
    Surface* GetBackBuffer(std::uint32_t index) override;
    std::uint32_t CreationFlags() const override { return behaviour_; }

    Texture* CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                           Format format, Pool pool) override;
    CubeTexture* CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, Format format,
                                   Pool pool) override;
    VolumeTexture* CreateVolumeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                       std::uint32_t levels, std::uint32_t usage, Format format, Pool pool) override;
    VertexBuffer* CreateVertexBuffer(std::uint32_t size, std::uint32_t usage, std::uint32_t fvf, Pool pool) override;
    IndexBuffer* CreateIndexBuffer(std::uint32_t size, std::uint32_t usage, IndexFormat format, Pool pool) override;
    Surface* CreateRenderTarget(std::uint32_t width, std::uint32_t height, Format format, MultisampleType multisample,
                                std::uint32_t quality, bool lockable) override;
    Surface* CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                       MultisampleType multisample, std::uint32_t quality, bool discard) override;
    Surface* CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format format, Pool pool) override;
    VertexDeclaration* CreateVertexDeclaration(const VertexElement* elements, std::uint32_t count) override;
    VertexShader* CreateVertexShader(const void* program, std::size_t size) override;
    PixelShader* CreatePixelShader(const void* program, std::size_t size) override;

    Result SetRenderState(RenderState state, std::uint32_t value) override;
    Result GetRenderState(RenderState state, std::uint32_t* value) const override;
    Result SetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t value) override;
    Result GetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t* value) const override;
    Result SetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) override;
    Result GetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t* value) const override;
    Result SetTransform(TransformKind kind, const Matrix4& matrix) override;
    Result GetTransform(TransformKind kind, Matrix4* matrix) const override;
    Result SetViewport(const Viewport& viewport) override;
    Result GetViewport(Viewport* viewport) const override;
    Result SetScissorRect(const Rect& rect) override;
    Result GetScissorRect(Rect* rect) const override;
    Result SetClipPlane(std::uint32_t index, const float plane[4]) override;
    Result GetClipPlane(std::uint32_t index, float plane[4]) const override;
    Result SetSoftwareVertexProcessing(bool software) override;
    bool GetSoftwareVertexProcessing() const override;

    Result SetRenderTarget(std::uint32_t index, Surface* surface) override;
    Surface* GetRenderTarget(std::uint32_t index) override;
    Result SetDepthStencilSurface(Surface* surface) override;
    Surface* GetDepthStencilSurface() override;

    Result SetTexture(std::uint32_t sampler, BaseTexture* texture) override;
    BaseTexture* GetTexture(std::uint32_t sampler) override;
    Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                           std::uint32_t stride) override;
    VertexBuffer* GetStreamSource(std::uint32_t stream, std::uint32_t* offset, std::uint32_t* stride) override;
    Result SetStreamSourceFreq(std::uint32_t stream, std::uint32_t setting) override;
    Result GetStreamSourceFreq(std::uint32_t stream, std::uint32_t* setting) const override;
    Result SetIndices(IndexBuffer* buffer) override;
    IndexBuffer* GetIndices() override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    VertexDeclaration* GetVertexDeclaration() override;
    Result SetVertexShader(VertexShader* shader) override;
    VertexShader* GetVertexShader() override;
    Result SetPixelShader(PixelShader* shader) override;
    PixelShader* GetPixelShader() override;

    Result SetVertexShaderConstantF(std::uint32_t first, const float* values, std::uint32_t registers) override;
    Result GetVertexShaderConstantF(std::uint32_t first, float* values, std::uint32_t registers) const override;
    Result SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) override;
    Result GetVertexShaderConstantI(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const override;
    Result SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) override;
    Result GetVertexShaderConstantB(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const override;
    Result SetPixelShaderConstantF(std::uint32_t first, const float* values, std::uint32_t registers) override;
    Result GetPixelShaderConstantF(std::uint32_t first, float* values, std::uint32_t registers) const override;
    Result SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) override;
    Result GetPixelShaderConstantI(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const override;
    Result SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) override;
    Result GetPixelShaderConstantB(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const override;

    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float depth,
                 std::uint32_t stencil) override;
    Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex, std::uint32_t minIndex,
                                std::uint32_t vertexCount, std::uint32_t startIndex,
                                std::uint32_t primitiveCount) override;
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                       TextureFilter filter) override;
    Result GetRenderTargetData(Surface* renderTarget, Surface* dest) override;
    void SetFrameOnlyDraws(bool on) override;

    Result SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, Surface* image) override;
    void SetCursorPosition(std::int32_t x, std::int32_t y) override;
    bool ShowCursor(bool show) override;

    // ---- for the objects and the headless API (all *Locked need mutex_ held)
    mutable std::mutex mutex_;
    std::uint32_t refs_ = 1;
    std::unordered_set<ObjectBase*> objects_;  // every top-level object made

    void Register(ObjectBase* object) { objects_.insert(object); }
    void HoldLocked(ObjectBase* object);
    void UnholdLocked(ObjectBase* object);
    // Deletes the object when nothing counts it any more.
    void CollectLocked(ObjectBase* object);
    // True when the device should be deleted now (after the lock is left).
    [[nodiscard]] bool ShouldDieLocked() const;
    [[nodiscard]] bool IsLostLocked() const { return loss_ != LossState::Ok; }
    [[nodiscard]] std::uint32_t PitchAlignment() const { return pitchAlignment_; }
    [[nodiscard]] bool DeviceAliveLocked() const { return refs_ > 0; }

    void LogLocked(CallKind kind, Result result, const void* object, std::uint32_t a0 = 0, std::uint32_t a1 = 0,
                   std::uint32_t a2 = 0, std::uint32_t a3 = 0, std::uint32_t a4 = 0, std::uint32_t a5 = 0);

    void LoseLocked();
    void MakeResettableLocked();

    std::vector<CallRecord> calls_;
    bool logEnabled_ = false;
    // See SetFrameOnlyDraws: the headless device draws them all the same.
    bool frameOnlyDraws_ = false;
    Stats stats_;
    CursorState cursor_;

protected:
    // ---- where the pixels go (under mutex_). The headless device keeps them in its levels; a back
    // end that draws elsewhere puts its own drawing here and keeps the checks and states above.
    // One area of a clear that passed its checks, cut to the viewport (and the scissor rectangle).
    virtual void ClearAreaLocked(const Rect& area, std::uint32_t flags, std::uint32_t color, float depth,
                                 std::uint32_t stencil);
    // A present that passed its checks, on a device that is not lost.
    virtual void PresentLocked(const Rect* source, const Rect* dest) {
        (void)source;
        (void)dest;
    }
    // A draw that passed its checks, on a device that is not lost.
    virtual void DrawLocked(const DrawCall& call) { (void)call; }
    // An object of the device (a top-level one: a standalone surface, a texture, a buffer, ...)
    // just before it is deleted, while the device lives.
    virtual void ForgetLocked(ObjectBase* object) { (void)object; }
    // Program registers just written: the call that wrote them and the first and count.
    virtual void ConstantsWrittenLocked(CallKind kind, std::uint32_t first, std::uint32_t registers) {
        (void)kind;
        (void)first;
        (void)registers;
    }
    // A stretch that passed its checks, on a device that is not lost: true when the back end
    // copied the pixels itself, false to copy the levels here.
    virtual bool StretchLocked(SurfaceImpl* source, const Rect& from, SurfaceImpl* dest, const Rect& to,
                               TextureFilter filter) {
        (void)source;
        (void)from;
        (void)dest;
        (void)to;
        (void)filter;
        return false;
    }
    // A target's pixels asked into a system-memory surface of its size and format: true when the
    // back end wrote the destination's level itself.
    virtual bool ReadTargetLocked(SurfaceImpl* target, SurfaceImpl* dest) {
        (void)target;
        (void)dest;
        return false;
    }

private:
    friend std::uint32_t ReleaseObject(ObjectBase* object);

    [[nodiscard]] bool BuildBackBuffersLocked();
    void DestroyBackBuffersLocked();
    void ResetStateLocked();
    void DropBindingsLocked();
    [[nodiscard]] bool CanCreateLocked(Pool pool) const;
    // Counts a texture just made and the storage of its levels in the stats.
    void CountTexture(const std::vector<Level>& levels);
    [[nodiscard]] bool CheckTextureSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                        std::uint32_t levels, std::uint32_t pow2Bit, std::uint32_t* levelCount) const;
    [[nodiscard]] bool CheckTextureUsage(std::uint32_t usage, Format format, Pool pool, bool volume) const;
    [[nodiscard]] SurfaceImpl* NewStandaloneSurfaceLocked(std::uint32_t width, std::uint32_t height, Format format,
                                                          std::uint32_t usage, Pool pool, MultisampleType multisample,
                                                          std::uint32_t quality, bool lockable);
    [[nodiscard]] Result CheckDrawLocked(PrimitiveType type, std::uint32_t primitiveCount,
                                         std::uint32_t* vertexCount) const;
    [[nodiscard]] Result SetConstantsLocked(CallKind kind, std::vector<float>* floats, std::vector<std::int32_t>* ints,
                                            std::uint32_t width, std::uint32_t first, const void* values,
                                            std::uint32_t registers);
    [[nodiscard]] Result GetConstantsLocked(const std::vector<float>* floats, const std::vector<std::int32_t>* ints,
                                            std::uint32_t width, std::uint32_t first, void* values,
                                            std::uint32_t registers) const;
    void ClearSurfaceLocked(SurfaceImpl* surface, const Rect& area, bool color, std::uint32_t argb, bool depth,
                            float z, bool stencil, std::uint32_t s);
    template <typename T>
    [[nodiscard]] T* Checked(RefCounted* object) const;

protected:
    std::uint32_t adapter_;
    DeviceType type_;
    std::uint32_t behaviour_;
    Caps caps_;
    DisplayMode displayMode_;
    std::uint32_t pitchAlignment_;
    std::uint32_t windowWidth_;
    std::uint32_t windowHeight_;
    PresentParameters params_;
    LossState loss_ = LossState::Ok;
    bool inScene_ = false;

    std::vector<SurfaceImpl*> backBuffers_;
    SurfaceImpl* autoDepth_ = nullptr;

    DeviceState state_;
    std::array<SurfaceImpl*, kMaxRenderTargets> renderTargets_{};
    SurfaceImpl* depthSurface_ = nullptr;
    std::array<ObjectBase*, kMaxSamplers> textures_{};
    std::array<BaseTexture*, kMaxSamplers> textureInterfaces_{};
    std::array<StreamBinding, kMaxStreams> streams_{};
    IndexBufferImpl* indices_ = nullptr;
    DeclarationImpl* declaration_ = nullptr;
    VertexShaderImpl* vertexShader_ = nullptr;
    PixelShaderImpl* pixelShader_ = nullptr;
};

// Makes the device a system object hands out after its checks; null when it cannot be made.
// The windowed back end makes its own kind of device this way.
using DeviceMaker = DeviceImpl* (*)(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour,
                                    const Config& config, const PresentParameters& params, Window* focusWindow);
// A system object like the headless one whose devices come from the maker.
[[nodiscard]] System* NewSystem(DeviceMaker maker);
// What DeviceCreateFailure reports next (a device maker says why it made none).
void SetDeviceCreateFailure(std::string why);

}  // namespace platform::gfx::hl
