// The headless device's states, bindings, program registers, scenes, clears, draws, copies and
// cursor: each call is checked as a real device checks it, kept, and logged.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/headless/gfx_headless_internal.h"

namespace platform::gfx::hl {
namespace {

// The log's argument words are 32-bit integers, so a float goes in as its bit pattern: 1.0f is
// logged as 0x3F800000 and no precision is lost.
std::uint32_t F(float v) { return FloatBits(v); }

// The pointer serves the log as an identity and is not followed here, so the setters can also pass
// the pointer of a call they have just refused.
const void* Id(const void* object) { return object; }

// Rectangles that do not meet give an empty one, never a negative size: {0,0,10,10} with
// {20,0,30,10} first gives left 20 and right 10, then right is raised to 20. Callers can therefore
// test for emptiness by comparing edges.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Comparing an area with this rectangle is how the clears recognise that every texel of the level
// is covered and that the bytes need not be written yet.
Rect WholeOf(const Level& level) {
    return Rect{0, 0, static_cast<std::int32_t>(level.width), static_cast<std::int32_t>(level.height)};
}

// An empty rectangle counts as outside. The signed tests come first: with left >= 0 and left <
// right, right is positive, so its cast to unsigned cannot turn a negative edge into a huge one.
bool InsideOf(const Rect& r, const Level& level) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           static_cast<std::uint32_t>(r.right) <= level.width && static_cast<std::uint32_t>(r.bottom) <= level.height;
}

// The bytes that x texels take in a row are also the offset of column x. The level's bytes must
// exist before the call, so both clearing functions run MakePixels first.
std::uint8_t* TexelAt(Level& level, Format format, std::uint32_t x, std::uint32_t y) {
    return level.bytes.data() + static_cast<std::size_t>(y) * level.pitch + FormatRowBytes(format, x);
}

// Writes one texel of the given bytes into every texel of the area (inside the level). A level
// that is not locked keeps it as its clear when the area is all of it, and a level whose clear is
// that texel already is left alone: someone who needs the bytes makes them.
void FillAreaLocked(Level& level, Format format, const Rect& r, const std::uint8_t* texel, std::uint32_t bytes) {
    // A pending clear that covers the whole level simply replaces an earlier one. Whatever
    // level.bytes holds is out of date from here on, so readers go through MakePixels or look at
    // the fill first.
    if (!level.locked && r == WholeOf(level)) {
        level.filled = true;
        level.fillSize = static_cast<std::uint8_t>(bytes);
        std::memcpy(level.fill.data(), texel, bytes);
        return;
    }
    // Reached when only part of the level is written, or when it is locked: painting a part with
    // the texel that is already pending everywhere changes nothing, so the level can stay one
    // clear.
    if (level.filled && level.fillSize == bytes && std::memcmp(level.fill.data(), texel, bytes) == 0) return;
    // Only part of the level may be overwritten below, so what surrounds that part has to exist as
    // real bytes first.
    if (!MakePixels(&level)) return;
    const auto left = static_cast<std::uint32_t>(r.left);
    const auto top = static_cast<std::uint32_t>(r.top);
    // The first row is written without testing the height, so the area must not be empty;
    // ClearSurfaceLocked returns early on an empty one and StretchRect refuses it through
    // InsideOf. With 4-byte texels and 10 columns, span is 40: ten small copies make the first
    // row, then one 40-byte copy makes each further row. Padding between the rows is not touched.
    std::uint8_t* first = TexelAt(level, format, left, top);
    const std::size_t span = std::size_t{bytes} * static_cast<std::uint32_t>(r.right - r.left);
    for (std::size_t at = 0; at < span; at += bytes) std::memcpy(first + at, texel, bytes);
    for (auto y = top + 1; y < static_cast<std::uint32_t>(r.bottom); ++y) {
        std::memcpy(TexelAt(level, format, left, y), first, span);
    }
}

// The accepted numbers are the ones TransformSlot can turn into a matrix: 2, 3, 16 to 23, and
// kWorldTransformCount values from 256 on. The two functions must be changed together, because
// TransformSlot does no checking of its own.
bool ValidTransform(TransformKind kind) {
    const auto k = static_cast<std::uint32_t>(kind);
    return k == 2 || k == 3 || (k >= 16 && k <= 23) || (k >= 256 && k < 256 + kWorldTransformCount);
}

// Lists use separate vertices for each primitive, while strips and fans share them: 4 triangles
// need 12 vertices as a list and 6 as a strip. For an indexed draw the same number is the count of
// indices. The 0 at the end is for a type outside the enumeration, which CheckDrawLocked has
// already refused.
std::uint32_t VerticesFor(PrimitiveType type, std::uint32_t primitives) {
    switch (type) {
        case PrimitiveType::PointList:
            return primitives;
        case PrimitiveType::LineList:
            return primitives * 2;
        case PrimitiveType::LineStrip:
            return primitives + 1;
        case PrimitiveType::TriangleList:
            return primitives * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return primitives + 2;
    }
    return 0;
}

}  // namespace

template <typename T>
T* DeviceImpl::Checked(RefCounted* object) const {
    // The cast also gives null for a null object, so a null result alone does not tell "nothing
    // passed" from "wrong object". Setters that accept null to unbind therefore test the caller's
    // own pointer as well. An object made by another device is treated like one of the wrong type.
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr || typed->device_ != this) return nullptr;
    return typed;
}

// ---------------------------------------------------------------------------------------------
// States

Result DeviceImpl::SetRenderState(RenderState state, std::uint32_t value) {
    // The lock is held over both the change and its log entry, so the order of the log is the
    // order in which the state changed, even with several threads calling.
    std::lock_guard lock(mutex_);
    const auto id = static_cast<std::uint32_t>(state);
    Result result = Result::Ok;
    // This test is what keeps id inside the renderStates array. The value is not judged: whatever
    // the caller passes for a known state is stored and can be read back.
    if (!IsKnownRenderState(id)) {
        result = Result::InvalidCall;
    } else {
        state_.renderStates[id] = value;
    }
    // A refused call is logged too, with its result and its arguments, while the stored state
    // stays as it was.
    LogLocked(CallKind::SetRenderState, result, nullptr, id, value);
    return result;
}

// The arguments are checked before the lock is taken since that reads nothing shared. On failure
// the caller's variable is left untouched, and unlike the setter the call leaves no log entry.
Result DeviceImpl::GetRenderState(RenderState state, std::uint32_t* value) const {
    const auto id = static_cast<std::uint32_t>(state);
    if (value == nullptr || !IsKnownRenderState(id)) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *value = state_.renderStates[id];
    return Result::Ok;
}

Result DeviceImpl::SetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t value) {
    std::lock_guard lock(mutex_);
    const auto id = static_cast<std::uint32_t>(state);
    Result result = Result::Ok;
    // Identifier 0 is refused although the array has a slot for it, so the accepted range is 1 to
    // kSamplerStateIdCount - 1.
    if (sampler >= kMaxSamplers || id == 0 || id >= kSamplerStateIdCount) {
        result = Result::InvalidCall;
    } else {
        state_.samplerStates[sampler][id] = value;
    }
    LogLocked(CallKind::SetSamplerState, result, nullptr, sampler, id, value);
    return result;
}

Result DeviceImpl::GetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t* value) const {
    const auto id = static_cast<std::uint32_t>(state);
    if (value == nullptr || sampler >= kMaxSamplers || id == 0 || id >= kSamplerStateIdCount) {
        return Result::InvalidCall;
    }
    std::lock_guard lock(mutex_);
    *value = state_.samplerStates[sampler][id];
    return Result::Ok;
}

Result DeviceImpl::SetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    std::lock_guard lock(mutex_);
    const auto id = static_cast<std::uint32_t>(state);
    Result result = Result::Ok;
    // There are two limits on the stage: kMaxTextureStages is the size of the array, and the
    // capability is what this device offers. The getter checks only the first, so a stage beyond
    // the capability can be read but not set.
    if (stage >= kMaxTextureStages || stage >= caps_.maxTextureBlendStages || !IsKnownStageState(id)) {
        result = Result::InvalidCall;
    } else {
        state_.stageStates[stage][id] = value;
    }
    LogLocked(CallKind::SetTextureStageState, result, nullptr, stage, id, value);
    return result;
}

Result DeviceImpl::GetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t* value) const {
    const auto id = static_cast<std::uint32_t>(state);
    if (value == nullptr || stage >= kMaxTextureStages || !IsKnownStageState(id)) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *value = state_.stageStates[stage][id];
    return Result::Ok;
}

namespace {

// The kind must have passed ValidTransform. 17 gives textureTransforms[1] and 258 gives world[2],
// but the last line takes everything else for a world matrix, so an unchecked 5 would wrap around
// to an index far outside the array.
Matrix4* TransformSlot(DeviceState& state, TransformKind kind) {
    const auto k = static_cast<std::uint32_t>(kind);
    if (k == 2) return &state.view;
    if (k == 3) return &state.projection;
    if (k >= 16 && k <= 23) return &state.textureTransforms[k - 16];
    return &state.world[k - 256];
}

}  // namespace

// The matrix itself is not logged, only its kind, so the log shows that a transform changed but
// not to what.
Result DeviceImpl::SetTransform(TransformKind kind, const Matrix4& matrix) {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    if (!ValidTransform(kind)) {
        result = Result::InvalidCall;
    } else {
        *TransformSlot(state_, kind) = matrix;
    }
    LogLocked(CallKind::SetTransform, result, nullptr, static_cast<std::uint32_t>(kind));
    return result;
}

// The constness is cast away only to share TransformSlot with the setter; the matrix is copied out
// and the state is not written.
Result DeviceImpl::GetTransform(TransformKind kind, Matrix4* matrix) const {
    if (matrix == nullptr || !ValidTransform(kind)) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *matrix = *TransformSlot(const_cast<DeviceState&>(state_), kind);
    return Result::Ok;
}

Result DeviceImpl::SetViewport(const Viewport& v) {
    std::lock_guard lock(mutex_);
    // Target 0 is followed without a null test. This relies on one being bound from the device's
    // setup on, and SetRenderTarget refuses to unbind slot 0.
    const Level& target = *renderTargets_[0]->level_;
    Result result = Result::Ok;
    // A NaN fails these comparisons and so is refused. The two depths are not compared with each
    // other, so minZ may be above maxZ.
    const bool depthsOk = v.minZ >= 0.0f && v.minZ <= 1.0f && v.maxZ >= 0.0f && v.maxZ <= 1.0f;
    // The sums are made in 64 bits because 32 would wrap: x = 0xFFFFFFFF with width 2 would come
    // out as 1 and seem to fit. Clear relies on this result when it adds the same numbers in 32
    // bits.
    if (v.width == 0 || v.height == 0 || static_cast<std::uint64_t>(v.x) + v.width > target.width ||
        static_cast<std::uint64_t>(v.y) + v.height > target.height || !depthsOk) {
        result = Result::InvalidCall;
    } else {
        state_.viewport = v;
    }
    LogLocked(CallKind::SetViewport, result, nullptr, v.x, v.y, v.width, v.height, F(v.minZ), F(v.maxZ));
    return result;
}

Result DeviceImpl::GetViewport(Viewport* viewport) const {
    if (viewport == nullptr) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *viewport = state_.viewport;
    return Result::Ok;
}

Result DeviceImpl::SetScissorRect(const Rect& r) {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    // An empty rectangle such as {5,5,5,5} is accepted; with the scissor test on, a clear then
    // touches nothing. The rectangle may also reach beyond the target, since clears cut it to the
    // viewport and to each surface.
    if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom) {
        result = Result::InvalidCall;
    } else {
        state_.scissor = r;
    }
    LogLocked(CallKind::SetScissorRect, result, nullptr, static_cast<std::uint32_t>(r.left),
              static_cast<std::uint32_t>(r.top), static_cast<std::uint32_t>(r.right),
              static_cast<std::uint32_t>(r.bottom));
    return result;
}

Result DeviceImpl::GetScissorRect(Rect* rect) const {
    if (rect == nullptr) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *rect = state_.scissor;
    return Result::Ok;
}

Result DeviceImpl::SetClipPlane(std::uint32_t index, const float plane[4]) {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    // This case logs and returns by itself because the ordinary log entry below reads the four
    // floats, which a null plane does not have.
    if (plane == nullptr || index >= kMaxClipPlanes || index >= caps_.maxUserClipPlanes) {
        result = Result::InvalidCall;
        LogLocked(CallKind::SetClipPlane, result, nullptr, index);
        return result;
    }
    std::copy_n(plane, 4, state_.clipPlanes[index].begin());
    LogLocked(CallKind::SetClipPlane, result, nullptr, index, F(plane[0]), F(plane[1]), F(plane[2]), F(plane[3]));
    return result;
}

// Only the array bound is checked here, not the device's own limit, so a plane that SetClipPlane
// would refuse can still be read.
Result DeviceImpl::GetClipPlane(std::uint32_t index, float plane[4]) const {
    if (plane == nullptr || index >= kMaxClipPlanes) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    std::copy_n(state_.clipPlanes[index].begin(), 4, plane);
    return Result::Ok;
}

Result DeviceImpl::SetSoftwareVertexProcessing(bool software) {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    // Only a device created with mixed vertex processing can switch. On others the call fails even
    // if it asks for the mode already in use.
    if ((behaviour_ & kCreateMixedVertexProcessing) == 0) {
        result = Result::InvalidCall;
    } else {
        state_.softwareVertexProcessing = software;
    }
    LogLocked(CallKind::SetSoftwareVertexProcessing, result, nullptr, software ? 1 : 0);
    return result;
}

bool DeviceImpl::GetSoftwareVertexProcessing() const {
    std::lock_guard lock(mutex_);
    return state_.softwareVertexProcessing;
}

// ---------------------------------------------------------------------------------------------
// Targets and bindings

Result DeviceImpl::SetRenderTarget(std::uint32_t index, Surface* surface) {
    std::lock_guard lock(mutex_);
    // The number of usable slots is the smaller of what the device offers and what the array
    // holds, so a large capability cannot lead outside renderTargets_.
    const std::uint32_t slots = std::min<std::uint32_t>(caps_.numSimultaneousRenderTargets, kMaxRenderTargets);
    SurfaceImpl* s = surface != nullptr ? Checked<SurfaceImpl>(surface) : nullptr;
    Result result = Result::Ok;
    // Null unbinds a slot other than 0. A non-null surface must belong to this device and must
    // have been made as a render target.
    if (index >= slots || (surface == nullptr && index == 0) || (surface != nullptr && s == nullptr) ||
        (s != nullptr && (s->usage_ & kUsageRenderTarget) == 0)) {
        result = Result::InvalidCall;
    } else {
        // The new surface is held before the old one is let go. If both are the same surface and
        // the binding is its last hold, the other order would drop it to nothing before it is held
        // again. The other binding setters keep the same order.
        if (s != nullptr) HoldLocked(s);
        if (renderTargets_[index] != nullptr) UnholdLocked(renderTargets_[index]);
        renderTargets_[index] = s;
        // Changing target 0 discards the caller's viewport and scissor and sets both to the whole
        // new surface, so a caller that wants its own must set them afterwards. s cannot be null
        // here, since null was refused for this slot.
        if (index == 0) {
            state_.viewport = Viewport{0, 0, s->level_->width, s->level_->height, 0.0f, 1.0f};
            state_.scissor = WholeOf(*s->level_);
        }
    }
    LogLocked(CallKind::SetRenderTarget, result, Id(surface), index);
    return result;
}

// The caller receives a reference that it has to release. The count is taken on owner_, not on the
// surface itself, so a surface keeps the object it belongs to alive.
Surface* DeviceImpl::GetRenderTarget(std::uint32_t index) {
    std::lock_guard lock(mutex_);
    if (index >= kMaxRenderTargets || renderTargets_[index] == nullptr) return nullptr;
    ++renderTargets_[index]->owner_->refs_;
    return renderTargets_[index];
}

// Unlike target 0, this binding may be emptied; Clear then refuses the depth and stencil flags.
// The size is not compared with the render targets, because clears are cut to each surface
// separately.
Result DeviceImpl::SetDepthStencilSurface(Surface* surface) {
    std::lock_guard lock(mutex_);
    SurfaceImpl* s = surface != nullptr ? Checked<SurfaceImpl>(surface) : nullptr;
    Result result = Result::Ok;
    if ((surface != nullptr && s == nullptr) || (s != nullptr && (s->usage_ & kUsageDepthStencil) == 0)) {
        result = Result::InvalidCall;
    } else {
        if (s != nullptr) HoldLocked(s);
        if (depthSurface_ != nullptr) UnholdLocked(depthSurface_);
        depthSurface_ = s;
    }
    LogLocked(CallKind::SetDepthStencilSurface, result, Id(surface));
    return result;
}

Surface* DeviceImpl::GetDepthStencilSurface() {
    std::lock_guard lock(mutex_);
    if (depthSurface_ == nullptr) return nullptr;
    ++depthSurface_->owner_->refs_;
    return depthSurface_;
}

Result DeviceImpl::SetTexture(std::uint32_t sampler, BaseTexture* texture) {
    std::lock_guard lock(mutex_);
    ObjectBase* t = texture != nullptr ? Checked<ObjectBase>(texture) : nullptr;
    Result result = Result::Ok;
    // Textures in the system memory and scratch pools can be created and filled but not bound for
    // sampling, so they are refused here rather than at the draw.
    if (sampler >= kMaxSamplers || (texture != nullptr && t == nullptr) ||
        (t != nullptr && (t->pool_ == Pool::SystemMemory || t->pool_ == Pool::Scratch))) {
        result = Result::InvalidCall;
    } else {
        // Two arrays describe one binding: textures_ has the implementation object, on which holds
        // and references are counted, and textureInterfaces_ has the pointer the caller passed,
        // which GetTexture hands back. They must change together.
        if (t != nullptr) HoldLocked(t);
        if (textures_[sampler] != nullptr) UnholdLocked(textures_[sampler]);
        textures_[sampler] = t;
        textureInterfaces_[sampler] = t != nullptr ? texture : nullptr;
    }
    LogLocked(CallKind::SetTexture, result, Id(texture), sampler);
    return result;
}

BaseTexture* DeviceImpl::GetTexture(std::uint32_t sampler) {
    std::lock_guard lock(mutex_);
    if (sampler >= kMaxSamplers || textures_[sampler] == nullptr) return nullptr;
    ++textures_[sampler]->refs_;
    return textureInterfaces_[sampler];
}

Result DeviceImpl::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                   std::uint32_t stride) {
    std::lock_guard lock(mutex_);
    VertexBufferImpl* b = buffer != nullptr ? Checked<VertexBufferImpl>(buffer) : nullptr;
    Result result = Result::Ok;
    // The offset must lie inside the buffer: a 256-byte buffer takes 255 and refuses 256. Whether
    // whole vertices fit is left to the draw, which knows the declaration and the vertex count.
    if (stream >= kMaxStreams || stream >= caps_.maxStreams || stride > caps_.maxStreamStride ||
        (buffer != nullptr && b == nullptr) || (b != nullptr && offset >= b->bytes_.size())) {
        result = Result::InvalidCall;
    } else {
        StreamBinding& binding = streams_[stream];
        if (b != nullptr) HoldLocked(b);
        if (binding.buffer != nullptr) UnholdLocked(binding.buffer);
        // The offset and stride are stored even when the buffer is null, and GetStreamSource
        // reports them although it then returns null.
        binding.buffer = b;
        binding.offset = offset;
        binding.stride = stride;
    }
    LogLocked(CallKind::SetStreamSource, result, Id(buffer), stream, offset, stride);
    return result;
}

// The offset and stride are written before the buffer is tested, so a caller gets them for an
// empty stream too; for a stream number out of range they are left untouched.
VertexBuffer* DeviceImpl::GetStreamSource(std::uint32_t stream, std::uint32_t* offset, std::uint32_t* stride) {
    std::lock_guard lock(mutex_);
    if (stream >= kMaxStreams) return nullptr;
    const StreamBinding& binding = streams_[stream];
    if (offset != nullptr) *offset = binding.offset;
    if (stride != nullptr) *stride = binding.stride;
    if (binding.buffer == nullptr) return nullptr;
    ++binding.buffer->refs_;
    return binding.buffer;
}

Result DeviceImpl::SetStreamSourceFreq(std::uint32_t stream, std::uint32_t setting) {
    std::lock_guard lock(mutex_);
    // One word carries a count and up to two flags: kStreamIndexedData | 3 splits into that flag
    // and the count 3. A plain 1 has no flags and is also valid.
    const std::uint32_t kinds = setting & (kStreamIndexedData | kStreamInstanceData);
    const std::uint32_t count = setting & ~(kStreamIndexedData | kStreamInstanceData);
    Result result = Result::Ok;
    // A count of 0 and both flags together are refused. Stream 0 cannot be per-instance because
    // DrawIndexedPrimitive takes the number of instances from that stream's setting.
    if (stream >= kMaxStreams || stream >= caps_.maxStreams || count == 0 ||
        kinds == (kStreamIndexedData | kStreamInstanceData) || (stream == 0 && kinds == kStreamInstanceData)) {
        result = Result::InvalidCall;
    } else {
        // The setting is stored whole, flags included, so the getter returns exactly what was set;
        // the indexed draw takes it apart again.
        streams_[stream].frequency = setting;
    }
    LogLocked(CallKind::SetStreamSourceFreq, result, nullptr, stream, setting);
    return result;
}

Result DeviceImpl::GetStreamSourceFreq(std::uint32_t stream, std::uint32_t* setting) const {
    if (setting == nullptr || stream >= kMaxStreams) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *setting = streams_[stream].frequency;
    return Result::Ok;
}

namespace {

// Swaps a binding, holding the new object before letting the old one go.
template <typename T>
Result Rebind(DeviceImpl* device, T*& slot, T* object, bool bad) {
    // The caller works out "bad" because by now a foreign object and a deliberate null are both a
    // null object. Null with bad false unbinds the slot. The slot is a member of the device, so
    // the device's mutex must already be held.
    if (bad) return Result::InvalidCall;
    if (object != nullptr) device->HoldLocked(object);
    if (slot != nullptr) device->UnholdLocked(slot);
    slot = object;
    return Result::Ok;
}

}  // namespace

Result DeviceImpl::SetIndices(IndexBuffer* buffer) {
    std::lock_guard lock(mutex_);
    IndexBufferImpl* b = buffer != nullptr ? Checked<IndexBufferImpl>(buffer) : nullptr;
    const Result result = Rebind(this, indices_, b, buffer != nullptr && b == nullptr);
    LogLocked(CallKind::SetIndices, result, Id(buffer));
    return result;
}

// The reference is added while the lock is still held. Otherwise another thread could replace the
// binding between reading the pointer and counting it, and the object might be gone. The getters
// below work the same way.
IndexBuffer* DeviceImpl::GetIndices() {
    std::lock_guard lock(mutex_);
    if (indices_ == nullptr) return nullptr;
    ++indices_->refs_;
    return indices_;
}

// A null declaration is accepted here and succeeds, but the draws then fail in CheckDrawLocked
// until one is set.
Result DeviceImpl::SetVertexDeclaration(VertexDeclaration* declaration) {
    std::lock_guard lock(mutex_);
    DeclarationImpl* d = declaration != nullptr ? Checked<DeclarationImpl>(declaration) : nullptr;
    const Result result = Rebind(this, declaration_, d, declaration != nullptr && d == nullptr);
    LogLocked(CallKind::SetVertexDeclaration, result, Id(declaration));
    return result;
}

VertexDeclaration* DeviceImpl::GetVertexDeclaration() {
    std::lock_guard lock(mutex_);
    if (declaration_ == nullptr) return nullptr;
    ++declaration_->refs_;
    return declaration_;
}

// Null is a valid value that removes the shader; the checks before a draw ask for a declaration
// but not for a vertex or pixel shader.
Result DeviceImpl::SetVertexShader(VertexShader* shader) {
    std::lock_guard lock(mutex_);
    VertexShaderImpl* s = shader != nullptr ? Checked<VertexShaderImpl>(shader) : nullptr;
    const Result result = Rebind(this, vertexShader_, s, shader != nullptr && s == nullptr);
    LogLocked(CallKind::SetVertexShader, result, Id(shader));
    return result;
}

VertexShader* DeviceImpl::GetVertexShader() {
    std::lock_guard lock(mutex_);
    if (vertexShader_ == nullptr) return nullptr;
    ++vertexShader_->refs_;
    return vertexShader_;
}

Result DeviceImpl::SetPixelShader(PixelShader* shader) {
    std::lock_guard lock(mutex_);
    PixelShaderImpl* s = shader != nullptr ? Checked<PixelShaderImpl>(shader) : nullptr;
    const Result result = Rebind(this, pixelShader_, s, shader != nullptr && s == nullptr);
    LogLocked(CallKind::SetPixelShader, result, Id(shader));
    return result;
}

PixelShader* DeviceImpl::GetPixelShader() {
    std::lock_guard lock(mutex_);
    if (pixelShader_ == nullptr) return nullptr;
    ++pixelShader_->refs_;
    return pixelShader_;
}

// ---------------------------------------------------------------------------------------------
// Program registers

Result DeviceImpl::SetConstantsLocked(CallKind kind, std::vector<float>* floats, std::vector<std::int32_t>* ints,
                                      std::uint32_t width, std::uint32_t first, const void* values,
                                      std::uint32_t registers) {
    // Exactly one of floats and ints is given. Width is the number of values in a register, 4 for
    // float and integer registers and 1 for booleans: 1024 floats of width 4 are 256 registers.
    const std::size_t available = (floats != nullptr ? floats->size() : ints->size()) / width;
    std::uint32_t shown[4] = {};
    Result result = Result::Ok;
    // The range is accepted whole or not at all. With 256 registers, 6 from register 250 fit and 7
    // do not, and then nothing is copied. The 64-bit sum keeps a huge first from wrapping back
    // into range. A count of 0 with a non-null pointer succeeds and copies nothing.
    if (values == nullptr || static_cast<std::uint64_t>(first) + registers > available) {
        result = Result::InvalidCall;
    } else {
        const std::size_t n = static_cast<std::size_t>(registers) * width;
        if (floats != nullptr) {
            std::memcpy(floats->data() + static_cast<std::size_t>(first) * width, values, n * sizeof(float));
        } else {
            std::memcpy(ints->data() + static_cast<std::size_t>(first) * width, values, n * sizeof(std::int32_t));
        }
        // At most the first four values go to the log as raw 32-bit words, the same for floats and
        // integers. A write of two booleans shows those two and then two zeros.
        std::memcpy(shown, values, std::min<std::size_t>(n, 4) * 4);
        // This comes after the copy, so the registers already hold the new values when it runs,
        // and a refused write does not reach it.
        ConstantsWrittenLocked(kind, first, registers);
    }
    LogLocked(kind, result, nullptr, first, registers, shown[0], shown[1], shown[2], shown[3]);
    return result;
}

// The mirror of SetConstantsLocked with the same range rule: on failure nothing is written to the
// caller's memory. Reads are not logged.
Result DeviceImpl::GetConstantsLocked(const std::vector<float>* floats, const std::vector<std::int32_t>* ints,
                                      std::uint32_t width, std::uint32_t first, void* values,
                                      std::uint32_t registers) const {
    const std::size_t available = (floats != nullptr ? floats->size() : ints->size()) / width;
    if (values == nullptr || static_cast<std::uint64_t>(first) + registers > available) return Result::InvalidCall;
    const std::size_t n = static_cast<std::size_t>(registers) * width;
    if (floats != nullptr) {
        std::memcpy(values, floats->data() + static_cast<std::size_t>(first) * width, n * sizeof(float));
    } else {
        std::memcpy(values, ints->data() + static_cast<std::size_t>(first) * width, n * sizeof(std::int32_t));
    }
    return Result::Ok;
}

// The twelve functions from here on only take the lock and choose the register array, the width
// and, for the setters, the log's call kind; the range check and the copy are in the two functions
// above.
Result DeviceImpl::SetVertexShaderConstantF(std::uint32_t first, const float* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetVertexShaderConstantF, &state_.vsFloat, nullptr, 4, first, values, registers);
}
Result DeviceImpl::GetVertexShaderConstantF(std::uint32_t first, float* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(&state_.vsFloat, nullptr, 4, first, values, registers);
}
Result DeviceImpl::SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetVertexShaderConstantI, nullptr, &state_.vsInt, 4, first, values, registers);
}
Result DeviceImpl::GetVertexShaderConstantI(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(nullptr, &state_.vsInt, 4, first, values, registers);
}
// A boolean register is one 32-bit integer and is copied as it is: a 5 is read back as 5, not as
// 1.
Result DeviceImpl::SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetVertexShaderConstantB, nullptr, &state_.vsBool, 1, first, values, registers);
}
Result DeviceImpl::GetVertexShaderConstantB(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(nullptr, &state_.vsBool, 1, first, values, registers);
}
// Pixel registers live in arrays of their own, so writing register 0 here does not disturb
// register 0 of the vertex shader.
Result DeviceImpl::SetPixelShaderConstantF(std::uint32_t first, const float* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetPixelShaderConstantF, &state_.psFloat, nullptr, 4, first, values, registers);
}
Result DeviceImpl::GetPixelShaderConstantF(std::uint32_t first, float* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(&state_.psFloat, nullptr, 4, first, values, registers);
}
Result DeviceImpl::SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetPixelShaderConstantI, nullptr, &state_.psInt, 4, first, values, registers);
}
Result DeviceImpl::GetPixelShaderConstantI(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(nullptr, &state_.psInt, 4, first, values, registers);
}
Result DeviceImpl::SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* values, std::uint32_t registers) {
    std::lock_guard lock(mutex_);
    return SetConstantsLocked(CallKind::SetPixelShaderConstantB, nullptr, &state_.psBool, 1, first, values, registers);
}
Result DeviceImpl::GetPixelShaderConstantB(std::uint32_t first, std::int32_t* values, std::uint32_t registers) const {
    std::lock_guard lock(mutex_);
    return GetConstantsLocked(nullptr, &state_.psBool, 1, first, values, registers);
}

// ---------------------------------------------------------------------------------------------
// Scenes, clears, draws

Result DeviceImpl::BeginScene() {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    // Scenes do not nest. This test comes before the simulated failure, so a second BeginScene
    // gives InvalidCall whether or not a failure is set up.
    if (inScene_) {
        result = Result::InvalidCall;
    } else if (Failing(Failure::BeginScene)) {
        // The scene stays closed after a simulated failure, so draws and EndScene that follow give
        // InvalidCall.
        result = Result::Failed;
    } else {
        inScene_ = true;
    }
    LogLocked(CallKind::BeginScene, result, nullptr);
    return result;
}

Result DeviceImpl::EndScene() {
    std::lock_guard lock(mutex_);
    Result result = Result::Ok;
    if (!inScene_) {
        result = Result::InvalidCall;
    } else {
        inScene_ = false;
        // A scene is counted when it ends, so one still open is not in the statistics yet.
        ++stats_.scenes;
    }
    LogLocked(CallKind::EndScene, result, nullptr);
    return result;
}

void DeviceImpl::ClearSurfaceLocked(SurfaceImpl* surface, const Rect& area, bool color, std::uint32_t argb,
                                    bool depth, float z, bool stencil, std::uint32_t s) {
    // The area is cut to this surface's own level because the bound targets and the depth surface
    // may differ in size. ClearAreaLocked asks either for colour or for depth and stencil, never
    // for both in one call.
    Level& level = *surface->level_;
    const Rect r = Intersect(area, WholeOf(level));
    const std::uint32_t bytes = FormatBitsPerTexel(surface->format_) / 8;
    std::uint8_t texel[16] = {};
    // A format that EncodeColor cannot encode leaves the surface as it is, without an error for
    // the caller.
    if (color && !EncodeColor(surface->format_, argb, texel)) return;
    if (r.right <= r.left || r.bottom <= r.top) return;
    // A clear that writes every bit of a texel writes the same bytes everywhere: the first row is
    // made texel by texel and copied to the others. A clear of part of a texel (depth without the
    // stencil beside it, or the reverse) keeps each texel's other bits.
    const Format format = surface->format_;
    // Colour covers the whole texel. Depth does so only when the stencil beside it is cleared too,
    // or when the format has no other bits; D24X8 has eight bits that depth does not cover, so it
    // takes the masked path. Depth alone on a format with stencil is therefore a partial clear.
    const bool whole = color || (depth && (HasStencil(format) ? stencil : format != Format::D24X8));
    // For colour the texel was already encoded above, so only depth and stencil still need it.
    if (whole && !color) EncodeDepthStencil(format, depth, z, stencil, s, texel);
    // A clear of every texel is kept as the texel until someone needs the bytes (a locked level
    // shows its bytes to the caller, so it is written at once).
    if (whole) {
        FillAreaLocked(level, format, r, texel, bytes);
        return;
    }
    // The bits the clear writes are the same in every texel: encoded once over a texel of zeros
    // and once over a texel of ones, the bits that differ are those it keeps.
    std::uint8_t zeros[16] = {};
    std::uint8_t ones[16];
    std::memset(ones, 0xFF, sizeof(ones));
    EncodeDepthStencil(format, depth, z, stencil, s, zeros);
    EncodeDepthStencil(format, depth, z, stencil, s, ones);
    std::uint8_t keep[16];
    // In one byte, a clear that sets the low half to 3 gives 0x03 over zeros and 0xF3 over ones;
    // they differ in 0xF0, the bits to keep. An old byte 0xA7 then becomes (0xA7 & 0xF0) | 0x03 =
    // 0xA3. The kept bits are 0 in zeros, which is why a plain OR can put the new ones in.
    for (std::uint32_t i = 0; i < bytes; ++i) keep[i] = static_cast<std::uint8_t>(zeros[i] ^ ones[i]);
    // A level still holding one pending clear, cleared in part over all of it, stays one clear; a
    // level whose bytes were never made holds zeros, and so becomes the clear over zeros.
    if (r == WholeOf(level) && !level.locked) {
        // The pending texel itself is mixed with the new bits, so clearing depth and then stencil
        // over a whole surface in two calls still leaves one pending clear and writes no rows.
        if (level.filled && level.fillSize == bytes) {
            for (std::uint32_t i = 0; i < bytes; ++i) {
                level.fill[i] = static_cast<std::uint8_t>((level.fill[i] & keep[i]) | zeros[i]);
            }
            return;
        }
        // If the level does have bytes and no pending clear, its texels may differ from each
        // other, so no single texel can stand for them and the loops below are needed.
        if (!level.filled && level.bytes.empty()) {
            level.filled = true;
            level.fillSize = static_cast<std::uint8_t>(bytes);
            std::memcpy(level.fill.data(), zeros, bytes);
            return;
        }
    }
    // A pending clear is turned into bytes here, since the loops below read each old texel to keep
    // part of it.
    if (!MakePixels(&level)) return;
    const auto left = static_cast<std::uint32_t>(r.left);
    const auto top = static_cast<std::uint32_t>(r.top);
    const auto width = static_cast<std::uint32_t>(r.right) - left;
    // The same masking as the byte loop at the end, done a word at a time for 4-byte texels. Mask,
    // value and texel are all loaded in the same way, so the machine's byte order does not matter,
    // and memcpy does not need the row to be aligned.
    if (bytes == 4) {
        std::uint32_t keep32 = 0;
        std::uint32_t value32 = 0;
        std::memcpy(&keep32, keep, 4);
        std::memcpy(&value32, zeros, 4);
        for (auto y = top; y < static_cast<std::uint32_t>(r.bottom); ++y) {
            std::uint8_t* row = TexelAt(level, format, left, y);
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint32_t t = 0;
                std::memcpy(&t, row + std::size_t{x} * 4, 4);
                t = (t & keep32) | value32;
                std::memcpy(row + std::size_t{x} * 4, &t, 4);
            }
        }
        return;
    }
    // The general path, for texels of other sizes: t steps on by one texel and each of its bytes
    // is masked separately.
    for (auto y = top; y < static_cast<std::uint32_t>(r.bottom); ++y) {
        std::uint8_t* t = TexelAt(level, format, left, y);
        for (std::uint32_t x = 0; x < width; ++x, t += bytes) {
            for (std::uint32_t i = 0; i < bytes; ++i) t[i] = static_cast<std::uint8_t>((t[i] & keep[i]) | zeros[i]);
        }
    }
}

Result DeviceImpl::Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float depth,
                         std::uint32_t stencil) {
    std::lock_guard lock(mutex_);
    // Each way out of the function goes through this helper, so every call leaves exactly one
    // entry with its final result. The draws and copies below use the same pattern.
    const auto log = [&](Result result) {
        LogLocked(CallKind::Clear, result, nullptr, count, flags, color, F(depth), stencil);
        return result;
    };
    const bool clearDepth = (flags & kClearDepth) != 0;
    const bool clearStencil = (flags & kClearStencil) != 0;
    // At least one flag must be set, and a bit outside the three known ones makes the whole call
    // fail instead of being ignored.
    if (flags == 0 || (flags & ~(kClearTarget | kClearDepth | kClearStencil)) != 0) return log(Result::InvalidCall);
    // The count and the pointer must agree: rectangles with a count of 0 are refused, and so is a
    // count of 2 with a null pointer.
    if ((count != 0) != (rects != nullptr)) return log(Result::InvalidCall);
    // This has to come before the stencil test on the next line, which follows depthSurface_.
    if ((clearDepth || clearStencil) && depthSurface_ == nullptr) return log(Result::InvalidCall);
    if (clearStencil && !HasStencil(depthSurface_->format_)) return log(Result::InvalidCall);
    // Written as a negated range so that a NaN is refused as well. The depth value is only judged
    // when depth is being cleared.
    if (clearDepth && !(depth >= 0.0f && depth <= 1.0f)) return log(Result::InvalidCall);
    // A lost device accepts the call and writes nothing. The argument tests stand above this, so a
    // wrong call fails in the same way whether the device is lost or not.
    if (IsLostLocked()) return log(Result::Ok);

    const Viewport& v = state_.viewport;
    // The viewport limits a clear even when rectangles are given. They are in the target's
    // coordinates and are cut to the viewport, not moved by it: with a viewport from 100 to 200, a
    // rectangle from 50 to 150 clears 100 to 150.
    Rect base{static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y), static_cast<std::int32_t>(v.x + v.width),
              static_cast<std::int32_t>(v.y + v.height)};
    if (state_.renderStates[static_cast<std::uint32_t>(RenderState::ScissorTestEnable)] != 0) {
        base = Intersect(base, state_.scissor);
    }
    // Without rectangles the loop runs once, over the viewport cut by the scissor.
    const std::uint32_t areas = count == 0 ? 1 : count;
    for (std::uint32_t i = 0; i < areas; ++i) {
        const Rect area = rects != nullptr ? Intersect(base, rects[i]) : base;
        // A rectangle that lies wholly outside is skipped and the call still succeeds.
        if (area.right > area.left && area.bottom > area.top) ClearAreaLocked(area, flags, color, depth, stencil);
    }
    return log(Result::Ok);
}

void DeviceImpl::ClearAreaLocked(const Rect& area, std::uint32_t flags, std::uint32_t color, float depth,
                                 std::uint32_t stencil) {
    if ((flags & kClearTarget) != 0) {
        // Every bound target gets the same colour, encoded for its own format; empty slots are
        // passed over.
        for (SurfaceImpl* rt : renderTargets_) {
            if (rt != nullptr) ClearSurfaceLocked(rt, area, true, color, false, 0.0f, false, 0);
        }
    }
    const bool clearDepth = (flags & kClearDepth) != 0;
    const bool clearStencil = (flags & kClearStencil) != 0;
    if (clearDepth || clearStencil) {
        // Depth and stencil go down together in one call, so that clearing both counts as writing
        // whole texels and can be kept as a pending clear. Clear has already made sure that a
        // depth surface is bound.
        ClearSurfaceLocked(depthSurface_, area, false, 0, clearDepth, depth, clearStencil, stencil);
    }
}

Result DeviceImpl::CheckDrawLocked(PrimitiveType type, std::uint32_t primitiveCount, std::uint32_t* vertexCount) const {
    const auto t = static_cast<std::uint32_t>(type);
    // Draws are valid only between BeginScene and EndScene. The type is range-checked as a number
    // because a caller can cast anything to the enumeration.
    if (!inScene_ || t < 1 || t > 6 || primitiveCount == 0 || primitiveCount > caps_.maxPrimitiveCount) {
        return Result::InvalidCall;
    }
    // The draw functions follow declaration_ without another test once this check has passed.
    if (declaration_ == nullptr) return Result::InvalidCall;
    for (std::uint32_t s = 0; s < kMaxStreams; ++s) {
        // Bit s of the mask stands for stream s: a mask of 5 asks for streams 0 and 2, and the
        // others may stay empty. A needed stream must have a buffer, and one that is locked at the
        // moment stops the draw.
        if ((declaration_->streamMask_ & (1u << s)) == 0) continue;
        const StreamBinding& binding = streams_[s];
        if (binding.buffer == nullptr || binding.buffer->locked_) return Result::InvalidCall;
    }
    *vertexCount = VerticesFor(type, primitiveCount);
    return Result::Ok;
}

namespace {

// The bytes one vertex of a stream needs: the end of the declaration's furthest element in it.
std::uint32_t VertexExtent(const DeclarationImpl& declaration, std::uint32_t stream) {
    // An element of 12 bytes at offset 0 and one of 8 bytes at offset 12 give 20. The order of the
    // elements does not matter, and the stride, which may be larger, plays no part.
    std::uint32_t extent = 0;
    for (const VertexElement& e : declaration.elements_) {
        if (e.stream == stream) extent = std::max(extent, e.offset + ElementTypeSize(e.type));
    }
    return extent;
}

// Whether vertices [first, first + count) of the stream lie inside its buffer.
bool StreamHolds(const StreamBinding& binding, std::uint32_t extent, std::uint64_t first, std::uint64_t count) {
    // Answering here keeps count - 1 below from wrapping around.
    if (count == 0) return true;
    // The last vertex needs only its extent, not a full stride: 10 vertices with stride 32 and
    // extent 20 from offset 0 end at 9 * 32 + 20 = 308, so a 308-byte buffer holds them although
    // 10 strides are 320. With stride 0 every vertex is read from the same place.
    const std::uint64_t end = binding.offset + (first + count - 1) * binding.stride + extent;
    return end <= binding.buffer->bytes_.size();
}

// Widens [lowest, highest] by the indices [first, first + count) of the bytes, words of the type.
template <class Word>
void ScanIndices(const std::uint8_t* bytes, std::uint32_t first, std::uint32_t count, std::uint32_t* lowest,
                 std::uint32_t* highest) {
    // The search starts from the reversed range, the largest word and 0, so the first index
    // replaces both.
    Word low = static_cast<Word>(~Word{0});
    Word high = 0;
    const std::uint8_t* p = bytes + static_cast<std::size_t>(first) * sizeof(Word);
    for (std::uint32_t i = 0; i < count; ++i) {
        Word index = 0;
        // The copy reads the word without requiring the bytes to be aligned for its type.
        std::memcpy(&index, p + sizeof(Word) * static_cast<std::size_t>(i), sizeof(Word));
        low = std::min(low, index);
        high = std::max(high, index);
    }
    // With nothing scanned, low is still the largest word. For 16-bit indices that is 0xFFFF,
    // which would wrongly lower a caller's starting value of 0xFFFFFFFF.
    if (count == 0) return;
    *lowest = std::min<std::uint32_t>(*lowest, low);
    *highest = std::max<std::uint32_t>(*highest, high);
}

// The smallest and the largest of the buffer's indices [start, start + count) (inside it): the
// ends of the range read word by word, the whole blocks between them from the buffer's record of
// each block, read once after each change of the bytes.
template <class Word>
void IndexRangeOf(IndexBufferImpl& buffer, std::uint32_t start, std::uint32_t count, std::uint32_t* lowest,
                  std::uint32_t* highest) {
    constexpr std::uint32_t kBlock = IndexBufferImpl::kIndexBlock;
    const std::uint8_t* bytes = buffer.bytes_.data();
    const std::uint32_t end = start + count;
    // The start is rounded up to a block boundary but not past the end. If a block were 256 words,
    // start 100 and count 1000 would scan 100 to 255, take the blocks at 256, 512 and 768 from the
    // records, and scan 1024 to 1099. A short range inside one block is covered by the first scan
    // alone.
    std::uint32_t at = std::min(end, (start + kBlock - 1) / kBlock * kBlock);
    ScanIndices<Word>(bytes, start, at - start, lowest, highest);
    // The mark is the revision plus one, so at revision 0 it is 1 and a record marked 0 does not
    // pass for one already read.
    const std::uint32_t readAt = buffer.revision_ + 1;
    for (; end - at >= kBlock; at += kBlock) {
        const std::size_t b = at / kBlock;
        // There is a record for each full block of the buffer. A shorter remainder at its end has
        // none and needs none, as it can only fall into the word-by-word scans.
        if (b >= buffer.blocks_.size()) buffer.blocks_.resize(buffer.bytes_.size() / sizeof(Word) / kBlock);
        IndexBufferImpl::IndexBlock& block = buffer.blocks_[b];
        // A record with an older mark was made before the bytes last changed. It is reset to the
        // reversed range before scanning, since ScanIndices only widens what it is given.
        if (block.readAt != readAt) {
            block = {readAt, 0xFFFFFFFFu, 0};
            ScanIndices<Word>(bytes, at, kBlock, &block.lowest, &block.highest);
        }
        *lowest = std::min(*lowest, block.lowest);
        *highest = std::max(*highest, block.highest);
    }
    // What is left is shorter than a block and may be empty, which ScanIndices allows.
    ScanIndices<Word>(bytes, at, end - at, lowest, highest);
}

}  // namespace

Result DeviceImpl::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::DrawPrimitive, result, nullptr, static_cast<std::uint32_t>(type), startVertex,
                  primitiveCount);
        return result;
    };
    std::uint32_t vertices = 0;
    // On success this also guarantees a declaration and a bound, unlocked buffer for each stream
    // it uses, which the loop below relies on.
    if (const Result r = CheckDrawLocked(type, primitiveCount, &vertices); !Succeeded(r)) return log(r);
    for (std::uint32_t s = 0; s < kMaxStreams; ++s) {
        if ((declaration_->streamMask_ & (1u << s)) == 0) continue;
        // Each stream must hold the vertices from startVertex on: start 10 with 2 triangles of a
        // list asks for vertices 10 to 15.
        if (!StreamHolds(streams_[s], VertexExtent(*declaration_, s), startVertex, vertices)) {
            return log(Result::InvalidCall);
        }
    }
    // A lost device only skips the drawing itself. The call is still checked, counted in the
    // statistics and logged as successful.
    if (!IsLostLocked()) {
        DrawCall call;
        call.type = type;
        call.startVertex = startVertex;
        call.primitiveCount = primitiveCount;
        call.elements = vertices;
        DrawLocked(call);
    }
    ++stats_.draws;
    stats_.primitives += primitiveCount;
    return log(Result::Ok);
}

Result DeviceImpl::DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex, std::uint32_t minIndex,
                                        std::uint32_t vertexCount, std::uint32_t startIndex,
                                        std::uint32_t primitiveCount) {
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::DrawIndexedPrimitive, result, nullptr, static_cast<std::uint32_t>(type),
                  static_cast<std::uint32_t>(baseVertex), minIndex, vertexCount, startIndex, primitiveCount);
        return result;
    };
    std::uint32_t indexCount = 0;
    if (const Result r = CheckDrawLocked(type, primitiveCount, &indexCount); !Succeeded(r)) return log(r);
    // The index buffer must be bound and unlocked before its bytes are read below, and a
    // vertexCount of 0 is refused even though the real range is found from the indices.
    if (indices_ == nullptr || indices_->locked_ || vertexCount == 0) return log(Result::InvalidCall);
    const std::uint32_t indexSize = indices_->format_ == IndexFormat::Index32 ? 4 : 2;
    const std::uint64_t available = indices_->bytes_.size() / indexSize;
    // This has to come before the scan, which reads the words from startIndex on without bounds
    // tests of its own. The sum is made in 64 bits so that a large startIndex cannot wrap.
    if (static_cast<std::uint64_t>(startIndex) + indexCount > available) return log(Result::InvalidCall);

    // The smallest and the largest index (little-endian words, as this machine's), then the
    // largest vertex they reach; none may lie below vertex 0. The buffer keeps the two for the
    // range it was last drawn with until its bytes change.
    static_assert(std::endian::native == std::endian::little, "index words are read as little-endian");
    // A reference into the buffer, not a copy: the assignment below refreshes the stored range,
    // and the two values are then read back through it. A repeated draw of the same range with an
    // unchanged revision scans nothing.
    IndexBufferImpl::IndexRange& range = indices_->lastRange_;
    if (!range.known || range.revision != indices_->revision_ || range.start != startIndex || range.count != indexCount) {
        std::uint32_t lowest = 0xFFFFFFFFu;
        std::uint32_t highest = 0;
        if (indexSize == 2) {
            IndexRangeOf<std::uint16_t>(*indices_, startIndex, indexCount, &lowest, &highest);
        } else {
            IndexRangeOf<std::uint32_t>(*indices_, startIndex, indexCount, &lowest, &highest);
        }
        range = {true, indices_->revision_, startIndex, indexCount, lowest, highest};
    }
    const std::uint32_t lowest = range.lowest;
    const std::uint32_t highest = range.highest;
    // Signed 64-bit arithmetic allows a negative baseVertex: with base -5, a lowest index of 8
    // reaches vertex 3 and passes, while 3 would reach -2 and is refused.
    if (indexCount > 0 && static_cast<std::int64_t>(lowest) + baseVertex < 0) return log(Result::InvalidCall);
    // The -1 for no indices becomes a count of 0 when 1 is added below, which StreamHolds accepts.
    const std::int64_t largest = indexCount > 0 ? static_cast<std::int64_t>(highest) + baseVertex : -1;
    // The mask removes the two flag bits at the top and leaves the count, so kStreamIndexedData |
    // 5 on stream 0 draws 5 instances. Without that flag there is one.
    const std::uint32_t instances =
        (streams_[0].frequency & kStreamIndexedData) != 0 ? (streams_[0].frequency & 0x3FFFFFFF) : 1;
    for (std::uint32_t s = 0; s < kMaxStreams; ++s) {
        if ((declaration_->streamMask_ & (1u << s)) == 0) continue;
        const StreamBinding& binding = streams_[s];
        const std::uint32_t extent = VertexExtent(*declaration_, s);
        const bool perInstance = (binding.frequency & kStreamInstanceData) != 0;
        // A per-instance stream needs one element for each instance, counted from its start, and
        // baseVertex does not move it. The others must hold everything up to the largest vertex
        // really reached: a highest index of 9 with base 100 asks for 110 vertices. The caller's
        // minIndex and vertexCount are not used for this.
        const bool ok = perInstance ? StreamHolds(binding, extent, 0, instances)
                                    : StreamHolds(binding, extent, 0, static_cast<std::uint64_t>(largest) + 1);
        if (!ok) return log(Result::InvalidCall);
    }
    if (!IsLostLocked()) {
        DrawCall call;
        call.type = type;
        call.indexed = true;
        call.baseVertex = baseVertex;
        call.minIndex = minIndex;
        call.vertexCount = vertexCount;
        call.startIndex = startIndex;
        call.primitiveCount = primitiveCount;
        call.elements = indexCount;
        call.instances = instances;
        DrawLocked(call);
    }
    ++stats_.draws;
    // The primitives are counted once, however many instances are drawn.
    stats_.primitives += primitiveCount;
    return log(Result::Ok);
}

Result DeviceImpl::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                               TextureFilter filter) {
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::StretchRect, result, Id(dest), static_cast<std::uint32_t>(filter));
        return result;
    };
    SurfaceImpl* src = Checked<SurfaceImpl>(source);
    SurfaceImpl* dst = Checked<SurfaceImpl>(dest);
    // Checked gives null for a null surface, so a missing one ends here as well. A surface cannot
    // be stretched onto itself.
    if (src == nullptr || dst == nullptr || src == dst) return log(Result::InvalidCall);
    if (src->GetPool() != Pool::Default || dst->GetPool() != Pool::Default) return log(Result::InvalidCall);
    if ((dst->usage_ & kUsageRenderTarget) == 0) return log(Result::InvalidCall);
    // A source that belongs to a container must be a render target; a surface that stands alone
    // need not be one.
    if (src->container_ != nullptr && (src->usage_ & kUsageRenderTarget) == 0) return log(Result::InvalidCall);
    // The copy below works on single colour texels, so depth formats and formats stored in blocks
    // are refused.
    if (IsDepthFormat(src->format_) || IsDepthFormat(dst->format_) || IsBlockCompressed(src->format_) ||
        IsBlockCompressed(dst->format_)) {
        return log(Result::InvalidCall);
    }
    // The filter is passed on to StretchLocked; the byte copy further down takes one source texel
    // for each destination texel whatever the filter is.
    if (filter == TextureFilter::Anisotropic || static_cast<std::uint32_t>(filter) > 3) return log(Result::InvalidCall);
    Level& from = *src->level_;
    Level& to = *dst->level_;
    const Rect s = sourceRect != nullptr ? *sourceRect : WholeOf(from);
    const Rect d = destRect != nullptr ? *destRect : WholeOf(to);
    // InsideOf refuses empty rectangles, so the widths and heights that divide below are never 0.
    if (!InsideOf(s, from) || !InsideOf(d, to)) return log(Result::InvalidCall);
    if (from.locked || to.locked) return log(Result::InvalidCall);
    if (IsLostLocked()) return log(Result::Ok);
    // StretchLocked is asked first. Only when it returns false is the copy done here on the
    // levels' bytes.
    if (StretchLocked(src, s, dst, d, filter)) return log(Result::Ok);
    const std::uint32_t srcBytes = FormatBitsPerTexel(src->format_) / 8;
    const std::uint32_t dstBytes = FormatBitsPerTexel(dst->format_) / 8;
    const bool sameFormat = src->format_ == dst->format_;

    // A source that holds one clear throughout (a target that nothing drew into since) gives its
    // texel to the whole rectangle: no bytes of either level are needed for it.
    if (from.filled) {
        std::uint8_t texel[16] = {};
        std::uint32_t argb = 0;
        // The same format takes the texel's bytes as they are, keeping every bit. A different one
        // goes through an ARGB colour with 8 bits a channel.
        if (sameFormat) {
            std::memcpy(texel, from.fill.data(), srcBytes);
        } else if (!DecodeColor(src->format_, from.fill.data(), &argb) || !EncodeColor(dst->format_, argb, texel)) {
            return log(Result::Ok);  // no colour to give: the destination keeps its texels
        }
        FillAreaLocked(to, dst->format_, d, texel, dstBytes);
        return log(Result::Ok);
    }
    // The destination needs its bytes too, even if it is only a pending clear: the texels outside
    // the rectangle have to keep their values.
    if (!MakePixels(&from) || !MakePixels(&to)) return log(Result::OutOfVideoMemory);

    // Each destination texel takes the source texel at the same fraction of the rectangles.
    const auto sw = static_cast<std::uint64_t>(s.right - s.left);
    const auto sh = static_cast<std::uint64_t>(s.bottom - s.top);
    const auto dw = static_cast<std::uint64_t>(d.right - d.left);
    const auto dh = static_cast<std::uint64_t>(d.bottom - d.top);
    // The byte offsets in a row of each column, worked out once: the source column of each
    // destination column and the destination column itself.
    std::vector<std::size_t> fromColumn(dw);
    std::vector<std::size_t> toColumn(dw);
    for (std::uint64_t x = 0; x < dw; ++x) {
        // The product is made before the division, in 64 bits: going from 4 columns to 8,
        // destination column 5 takes 5 * 4 / 8 = source column 2. Enlarging repeats columns and
        // shrinking skips some.
        fromColumn[x] = FormatRowBytes(src->format_, static_cast<std::uint32_t>(s.left + static_cast<std::int64_t>((x * sw) / dw)));
        toColumn[x] = FormatRowBytes(dst->format_, static_cast<std::uint32_t>(d.left + static_cast<std::int64_t>(x)));
    }
    // An unstretched row of the same format is one run of bytes.
    const bool wholeRows = sameFormat && sw == dw;
    for (std::uint64_t y = 0; y < dh; ++y) {
        const auto sy = static_cast<std::uint32_t>(s.top + static_cast<std::int64_t>((y * sh) / dh));
        const std::uint8_t* in = from.bytes.data() + static_cast<std::size_t>(sy) * from.pitch;
        std::uint8_t* out = to.bytes.data() + static_cast<std::size_t>(d.top + static_cast<std::int64_t>(y)) * to.pitch;
        // Only the width must match for this, as each row still picks its own source row above; a
        // copy stretched in height alone uses it too.
        if (wholeRows) {
            std::memcpy(out + toColumn[0], in + fromColumn[0], static_cast<std::size_t>(dw) * srcBytes);
            continue;
        }
        for (std::uint64_t x = 0; x < dw; ++x) {
            if (sameFormat) {
                std::memcpy(out + toColumn[x], in + fromColumn[x], srcBytes);
            } else {
                std::uint32_t argb = 0;
                // A texel that cannot be decoded leaves the destination texel as it was.
                if (DecodeColor(src->format_, in + fromColumn[x], &argb)) EncodeColor(dst->format_, argb, out + toColumn[x]);
            }
        }
    }
    return log(Result::Ok);
}

Result DeviceImpl::GetRenderTargetData(Surface* renderTarget, Surface* dest) {
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::GetRenderTargetData, result, Id(dest));
        return result;
    };
    SurfaceImpl* src = Checked<SurfaceImpl>(renderTarget);
    SurfaceImpl* dst = Checked<SurfaceImpl>(dest);
    if (src == nullptr || dst == nullptr || (src->usage_ & kUsageRenderTarget) == 0) return log(Result::InvalidCall);
    // The destination must be in system memory, and a multisampled target cannot be read directly.
    if (src->multisample_ != MultisampleType::None || dst->GetPool() != Pool::SystemMemory) {
        return log(Result::InvalidCall);
    }
    Level& from = *src->level_;
    Level& to = *dst->level_;
    // Nothing is converted or scaled here, so format and size must match exactly.
    if (src->format_ != dst->format_ || from.width != to.width || from.height != to.height) {
        return log(Result::InvalidCall);
    }
    if (from.locked || to.locked) return log(Result::InvalidCall);
    // Unlike Clear and StretchRect, this reports the loss: the caller is about to read the
    // destination, which has received nothing.
    if (IsLostLocked()) return log(Result::DeviceLost);
    // ReadTargetLocked is asked first; the rows are copied here only when it returns false.
    if (ReadTargetLocked(src, dst)) return log(Result::Ok);
    if (!MakePixels(&from) || !MakePixels(&to)) return log(Result::OutOfVideoMemory);
    // The two levels may have different pitches, so each row is copied separately and only its
    // texel bytes are taken, not the padding.
    const std::uint32_t row = FormatRowBytes(src->format_, from.width);
    for (std::uint32_t y = 0; y < from.height; ++y) {
        std::memcpy(to.bytes.data() + static_cast<std::size_t>(y) * to.pitch,
                    from.bytes.data() + static_cast<std::size_t>(y) * from.pitch, row);
    }
    return log(Result::Ok);
}

void DeviceImpl::SetFrameOnlyDraws(bool on) {
    std::lock_guard lock(mutex_);
    frameOnlyDraws_ = on;
}

// ---------------------------------------------------------------------------------------------
// The cursor

Result DeviceImpl::SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, Surface* image) {
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::SetCursorProperties, result, Id(image), hotX, hotY);
        return result;
    };
    SurfaceImpl* s = Checked<SurfaceImpl>(image);
    // The null test must stay first, as the other two follow s. The fixed format is what allows
    // the copy below to count 4 bytes for each texel.
    if (s == nullptr || s->format_ != Format::A8R8G8B8 || s->level_->locked) return log(Result::InvalidCall);
    Level& level = *s->level_;
    // The hot spot must be a texel of the image: a 32 by 32 image takes 31 and refuses 32.
    if (level.width > 256 || level.height > 256 || hotX >= level.width || hotY >= level.height) {
        return log(Result::InvalidCall);
    }
    // The simulated failure comes after the argument checks and before any change, so the previous
    // cursor remains complete. The same holds if the pixels cannot be made.
    if (Failing(Failure::Cursor)) return log(Result::Failed);
    if (!MakePixels(&level)) return log(Result::OutOfVideoMemory);
    cursor_.set = true;
    cursor_.hotX = hotX;
    cursor_.hotY = hotY;
    cursor_.width = level.width;
    cursor_.height = level.height;
    // The cursor keeps its own copy in rows without padding, width texels apart, so later changes
    // to the image surface do not show in it.
    cursor_.pixels.assign(static_cast<std::size_t>(level.width) * level.height, 0);
    for (std::uint32_t y = 0; y < level.height; ++y) {
        std::memcpy(cursor_.pixels.data() + static_cast<std::size_t>(y) * level.width,
                    level.bytes.data() + static_cast<std::size_t>(y) * level.pitch, level.width * 4);
    }
    return log(Result::Ok);
}

// The position is taken without limits and may be negative; the log shows -1 as 0xFFFFFFFF.
void DeviceImpl::SetCursorPosition(std::int32_t x, std::int32_t y) {
    std::lock_guard lock(mutex_);
    cursor_.x = x;
    cursor_.y = y;
    LogLocked(CallKind::SetCursorPosition, Result::Ok, nullptr, static_cast<std::uint32_t>(x),
              static_cast<std::uint32_t>(y));
}

// The return value is the visibility before the call, so a caller can restore it later. It works
// the same whether or not an image has been set.
bool DeviceImpl::ShowCursor(bool show) {
    std::lock_guard lock(mutex_);
    const bool before = cursor_.visible;
    cursor_.visible = show;
    LogLocked(CallKind::ShowCursor, Result::Ok, nullptr, show ? 1 : 0);
    return before;
}

}  // namespace platform::gfx::hl
