// 2-D drawing: 2-D mode, the immediate primitive batch (lines, rectangles, quads and triangles
// written straight into one dynamic vertex and one dynamic index buffer and drawn with one indexed
// draw per flush) and the 2-D stream sets.
#include "engine/device/draw2d.h"

#include <cassert>
#include <cstring>
#include <new>

#include "engine/device/device_internal.h"
#include "platform/gfx/device.h"

namespace vhgl {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::StageState;

namespace {

constexpr std::uint32_t kLineList = gfx::StateValue(gfx::PrimitiveType::LineList);
constexpr std::uint32_t kTriangleList = gfx::StateValue(gfx::PrimitiveType::TriangleList);

// A batch whose first vertex lies in 1-959 appends without overwriting; otherwise it restarts.
constexpr std::uint32_t kAppendLimit = 960;
// Open-batch limits (first vertex + vertex count) above which a primitive starts a new batch.
constexpr std::uint32_t kLineLimit = 1022;
// The check runs before a primitive's vertices are added, so the highest end is the limit plus
// that primitive's size: 1022 + 2 = 1024 for a line, 1018 + 4 = 1022 for a rectangle, 1021 + 3 =
// 1024 for a triangle. A larger primitive needs a lower limit to keep the same end.
constexpr std::uint32_t kRectLimit = 1018;
constexpr std::uint32_t kTriangleLimit = 1021;

struct S_STAGE_OPS {
    gfx::TextureOp color;
    gfx::TextureOp alpha;
};
// Indexed by texture stage mode. Entry 0 turns both operations off and also serves lines and
// unknown modes. Entries 1 and 2 combine texture and diffuse for colour alone, 3 and 4 for alpha
// as well; the even ones double the product.
constexpr S_STAGE_OPS kStageOps[5] = {
    {gfx::TextureOp::Disable, gfx::TextureOp::Disable},
    {gfx::TextureOp::Modulate, gfx::TextureOp::Disable},
    {gfx::TextureOp::Modulate2x, gfx::TextureOp::Disable},
    {gfx::TextureOp::Modulate, gfx::TextureOp::Modulate},
    {gfx::TextureOp::Modulate2x, gfx::TextureOp::Modulate2x},
};

// The vertex is built on the stack and copied whole, so the locked buffer is written but not read
// back. The fourth coordinate is fixed at 1, which a pre-transformed position needs to be used as
// it stands.
void WriteVertex(std::uint8_t* at, float x, float y, float z, std::uint32_t argb, float u, float v) {
    const S_DX9_2D_VERTEX vertex{x, y, z, 1.0f, argb, u, v};
    std::memcpy(at, &vertex, sizeof vertex);
}

// Lines keep whatever texture coordinates the buffer holds.
void WriteLineVertex(std::uint8_t* at, float x, float y, float z, std::uint32_t argb) {
    const S_DX9_2D_VERTEX vertex{x, y, z, 1.0f, argb, 0.0f, 0.0f};
    // The copy stops at the offset of u. Stale coordinates do no harm, because FlushPrimitiveBatch
    // draws line lists with stage mode 0, which disables the texture operations.
    std::memcpy(at, &vertex, offsetof(S_DX9_2D_VERTEX, u));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2-D mode

bool CDX9GraphicsDevice::Begin2D() {
    // Fails without a bound target set, without a platform device, or when 2-D mode is already on,
    // so calls do not nest. A caller that gets false has had no state changed.
    if (currentSet_ == nullptr || batch_.mode2D != 0 || platformDevice_ == nullptr) return false;
    // A batch opened outside 2-D mode is drawn before the positions restart.
    FlushIfLocked();
    batch_.mode2D = 1;
    batch_.rebind = 1;
    // A first vertex of 0 makes the next ReserveBatch take the discard path, so the mode starts
    // with fresh buffer contents.
    batch_.firstVertex = 0;
    batch_.firstIndex = 0;
    if (pixelShader_ != nullptr) BindPixelShader(nullptr);
    batch_.stagePixelShader = nullptr;

    S_DX9_STATE_CACHE& s = states_;
    // Depth states are switched off only if they were on, and each one gets its own flag. End2D
    // turns back on just what was turned off here, so a depth test that was already off stays off.
    if (CurrentDepth() != nullptr) {
        if (s.depthTest != 0) {
            SetRS(RenderState::DepthEnable, 0);
            s.depthTest = 0;
            s.depthTestApplied = 0;
            s.depthTestOffBy2D = 1;
        }
        if (s.depthWrite != 0) {
            SetRS(RenderState::DepthWriteEnable, 0);
            s.depthWrite = 0;
            s.depthWriteApplied = 0;
            s.depthWriteOffBy2D = 1;
        }
    }
    // Unlike the depth states, the cached cull mode and clip plane mask keep their values while
    // the device is set to none. End2D reads them back from the cache to restore the device.
    if (s.cullMode != gfx::StateValue(gfx::CullMode::None)) {
        SetRS(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    }
    if (s.clipPlaneEnable != 0) SetRS(RenderState::ClipPlaneEnable, 0);
    SetTSS(0, StageState::ColorArg1, gfx::kStageArgTexture);
    SetTSS(0, StageState::ColorArg2, gfx::kStageArgDiffuse);
    SetTSS(0, StageState::AlphaArg1, gfx::kStageArgTexture);
    SetTSS(0, StageState::AlphaArg2, gfx::kStageArgDiffuse);

    // With a 2-D vertex shader the declaration can be bound at once and no transform is needed.
    // Without one, transform2D asks the next flush to choose the declaration from the viewport in
    // Apply2DTransform.
    BindVertexShader(vertexShader2D_);
    if (vertexShader2D_ != nullptr) {
        (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
        bindingOwner_ = kBindings2D;
        batch_.transform2D = 0;
    } else {
        batch_.transform2D = 1;
    }
    // The device is told to leave software processing only when it was created with mixed vertex
    // processing, since other devices cannot switch. The flag is cleared in both cases.
    if (softwareProcessing_ != 0) {
        if ((platformDevice_->CreationFlags() & gfx::kCreateMixedVertexProcessing) != 0) {
            (void)platformDevice_->SetSoftwareVertexProcessing(false);
        }
        softwareProcessing_ = 0;
    }
    return true;
}

void CDX9GraphicsDevice::End2D() {
    if (batch_.mode2D == 0) return;
    // The open batch has to be drawn before the states below are restored; otherwise its
    // primitives would be drawn with the 3-D depth, cull and clip settings.
    FlushIfLocked();
    S_DX9_STATE_CACHE& s = states_;
    if (s.clipPlaneEnable != 0) SetRS(RenderState::ClipPlaneEnable, s.clipPlaneEnable);
    if (s.depthTestOffBy2D != 0) {
        s.depthTestOffBy2D = 0;
        s.depthTest = 1;
        // With a target set that has no depth surface, the device state is left alone: the cache
        // says the test is wanted, while depthTestApplied still says it is off.
        if (currentSet_ == nullptr || CurrentDepth() != nullptr) {
            SetRS(RenderState::DepthEnable, 1);
            s.depthTestApplied = 1;
        }
    }
    if (s.depthWriteOffBy2D != 0) {
        s.depthWriteOffBy2D = 0;
        SetDepthWrite(1);
    }
    if (s.cullMode != gfx::StateValue(gfx::CullMode::None)) SetRS(RenderState::CullMode, s.cullMode);
    // Set even if nothing was drawn in 2-D, so that the owner always reads as 2-D when
    // Restore3DBindings runs.
    bindingOwner_ = kBindings2D;
    Restore3DBindings();
    batch_.mode2D = 0;
    SetDeviceVertexShader(nullptr);
    SetDevicePixelShader(nullptr);
}

// Lets the immediate batch draw in scene space between this call and End3DPrimitives. The world
// transform is the identity, so positions passed to the draw methods are taken as world
// coordinates and go through the given view and projection.
void CDX9GraphicsDevice::Begin3DPrimitives(const S_MATRIX& view, const S_MATRIX& projection) {
    if (platformDevice_ == nullptr) return;
    FlushIfLocked();
    const auto toPlatform = [](const S_MATRIX& in) {
        gfx::Matrix4 out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) out.m[r][c] = in.m[r][c];
        return out;
    };
    // The 2-D vertex shader places pixels: the fixed transform places the scene instead.
    SetDeviceVertexShader(nullptr);
    (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
    (void)platformDevice_->SetTransform(gfx::TransformKind::View, toPlatform(view));
    (void)platformDevice_->SetTransform(gfx::TransformKind::Projection, toPlatform(projection));
    (void)platformDevice_->SetTransform(gfx::TransformKind::World, gfx::IdentityMatrix());
    SetRS(RenderState::VertexBlend, 0);
    SetRS(RenderState::Lighting, 0);
    SetRS(RenderState::ColorVertex, 1);
    bindingOwner_ = kBindings2D;
    // Cleared so that the next flush does not call Apply2DTransform, which would replace the view,
    // projection and world matrices set above.
    batch_.transform2D = 0;
    batch_.rebind = 1;
    // While this is 0, End2D returns at once without restoring anything, so End3DPrimitives must
    // come before End2D.
    batch_.mode2D = 0;
}

// Draws what was batched in scene space while its matrices are still in place, then sets up pixel
// placement again as Begin2D does. It turns 2-D mode on without checking that it was on before, so
// it belongs after a Begin3DPrimitives made inside 2-D mode.
void CDX9GraphicsDevice::End3DPrimitives() {
    if (platformDevice_ == nullptr) return;
    FlushIfLocked();
    batch_.mode2D = 1;
    batch_.rebind = 1;
    if (vertexShader2D_ != nullptr) {
        SetDeviceVertexShader(vertexShader2D_);
        (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
        bindingOwner_ = kBindings2D;
        batch_.transform2D = 0;
    } else {
        batch_.transform2D = 1;
    }
}

// ---------------------------------------------------------------------------------------------
// The batch

bool CDX9GraphicsDevice::ReserveBatch() {
    // A non-null vertexWrite is the mark of an open batch: both buffers are locked and the write
    // pointers stand behind the last primitive. Further primitives then need no new lock.
    if (batch_.vertexWrite != nullptr) return true;
    if (batchVertexBuffer_ == nullptr || batchIndexBuffer_ == nullptr) return false;
    std::uint32_t flags;
    if (batch_.firstVertex >= 1 && batch_.firstVertex < kAppendLimit) {
        // No-overwrite promises the driver that vertices and indices of earlier draws stay
        // untouched, so it need not wait for them. This holds because both locks start at the
        // first unused element. Discard instead gives new memory, which is why both positions go
        // back to 0 with it.
        flags = gfx::kLockNoOverwrite;
    } else {
        batch_.firstVertex = 0;
        batch_.firstIndex = 0;
        flags = gfx::kLockDiscard;
    }
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!gfx::Succeeded(batchVertexBuffer_->Lock(batch_.firstVertex * k2DVertexStride, 0, &vertices, flags)) ||
        vertices == nullptr) {
        return false;
    }
    // Both buffers are locked or neither is. The write pointers are stored only after both locks
    // succeed, so a failure leaves the batch closed and the next primitive tries again.
    if (!gfx::Succeeded(batchIndexBuffer_->Lock(batch_.firstIndex * 2, 0, &indices, flags)) || indices == nullptr) {
        (void)batchVertexBuffer_->Unlock();
        return false;
    }
    batch_.vertexWrite = static_cast<std::uint8_t*>(vertices);
    batch_.indexWrite = static_cast<std::uint16_t*>(indices);
    return true;
}

// Called before ReserveBatch by each primitive. One draw has one primitive type, so a change from
// lines to triangles closes the batch as a full buffer does. After a flush for lack of room the
// first vertex is past 960, and ReserveBatch restarts at 0.
void CDX9GraphicsDevice::Open2DBatch(std::uint32_t primitiveType, std::uint32_t limit) {
    if (batch_.firstVertex + batch_.vertexCount > limit || batch_.primitiveType != primitiveType) {
        FlushIfLocked();
        batch_.primitiveType = primitiveType;
    }
}

void CDX9GraphicsDevice::DrawLine2D(float startX, float startY, float endX, float endY, std::uint32_t color,
                                    float z) {
    Open2DBatch(kLineList, kLineLimit);
    if (!ReserveBatch()) return;
    const std::uint32_t argb = ColorToArgb(color);
    WriteLineVertex(batch_.vertexWrite, startX, startY, z, argb);
    WriteLineVertex(batch_.vertexWrite + k2DVertexStride, endX, endY, z, argb);
    batch_.vertexWrite += 2 * k2DVertexStride;
    // Indices are absolute positions in the vertex buffer, because the flush draws with base
    // vertex 0. With first vertex 96 and 8 vertices batched, the line uses 104 and 105. The batch
    // limits keep the values well within 16 bits.
    const auto i = static_cast<std::uint16_t>(batch_.firstVertex + batch_.vertexCount);
    const std::uint16_t indices[2] = {i, static_cast<std::uint16_t>(i + 1)};
    std::memcpy(batch_.indexWrite, indices, sizeof indices);
    batch_.indexWrite += 2;
    batch_.vertexCount += 2;
    batch_.indexCount += 2;
    batch_.primitiveCount += 1;
}

// Corners come in rows, not around the edge: top left, top right, bottom left, bottom right for a
// rectangle. With i = 104 the two triangles are 104, 106, 107 and 104, 107, 105, sharing the
// diagonal from the first to the last corner.
void CDX9GraphicsDevice::AddQuad(const float positions[8], const float texCoords[8], const std::uint32_t colors[4],
                                 float z) {
    Open2DBatch(kTriangleList, kRectLimit);
    if (!ReserveBatch()) return;
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
        // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels
        // up with pixels. A rectangle from 0 to 64 is written as -0.5 to 63.5 and covers pixels 0
        // to 63. Lines are written without the shift.
        WriteVertex(batch_.vertexWrite + corner * k2DVertexStride, positions[corner * 2] - 0.5f,
                    positions[corner * 2 + 1] - 0.5f, z, ColorToArgb(colors[corner]), texCoords[corner * 2],
                    texCoords[corner * 2 + 1]);
    }
    batch_.vertexWrite += 4 * k2DVertexStride;
    const auto i = static_cast<std::uint16_t>(batch_.firstVertex + batch_.vertexCount);
    const std::uint16_t indices[6] = {i,
                                      static_cast<std::uint16_t>(i + 2),
                                      static_cast<std::uint16_t>(i + 3),
                                      i,
                                      static_cast<std::uint16_t>(i + 3),
                                      static_cast<std::uint16_t>(i + 1)};
    std::memcpy(batch_.indexWrite, indices, sizeof indices);
    batch_.indexWrite += 6;
    batch_.vertexCount += 4;
    batch_.indexCount += 6;
    batch_.primitiveCount += 2;
}

void CDX9GraphicsDevice::DrawRect2D(const S_DX9_RECT2D& rect, const S_DX9_RECT2D& texture, std::uint32_t color,
                                    float z) {
    const float positions[8] = {rect.left, rect.top, rect.right, rect.top, rect.left, rect.bottom, rect.right, rect.bottom};
    const float texCoords[8] = {texture.left,  texture.top,    texture.right, texture.top,
                                texture.left, texture.bottom, texture.right, texture.bottom};
    const std::uint32_t colors[4] = {color, color, color, color};
    AddQuad(positions, texCoords, colors, z);
}

void CDX9GraphicsDevice::DrawRect2DInt(const S_DX9_RECT2D_INT& rect, const S_DX9_RECT2D& texture,
                                       std::uint32_t color, float z) {
    const S_DX9_RECT2D r{static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                         static_cast<float>(rect.bottom)};
    DrawRect2D(r, texture, color, z);
}

void CDX9GraphicsDevice::DrawQuad2D(const float positions[8], const float texCoords[8], const std::uint32_t colors[4],
                                    float z) {
    AddQuad(positions, texCoords, colors, z);
}

void CDX9GraphicsDevice::DrawTriangle2D(const float positions[6], const float texCoords[6],
                                        const std::uint32_t colors[3], float z) {
    Open2DBatch(kTriangleList, kTriangleLimit);
    if (!ReserveBatch()) return;
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        WriteVertex(batch_.vertexWrite + corner * k2DVertexStride, positions[corner * 2] - 0.5f,
                    positions[corner * 2 + 1] - 0.5f, z, ColorToArgb(colors[corner]), texCoords[corner * 2],
                    texCoords[corner * 2 + 1]);
    }
    batch_.vertexWrite += 3 * k2DVertexStride;
    const auto i = static_cast<std::uint16_t>(batch_.firstVertex + batch_.vertexCount);
    const std::uint16_t indices[3] = {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 2)};
    std::memcpy(batch_.indexWrite, indices, sizeof indices);
    batch_.indexWrite += 3;
    batch_.vertexCount += 3;
    batch_.indexCount += 3;
    batch_.primitiveCount += 1;
}

void CDX9GraphicsDevice::ApplyTextureStageMode(std::uint32_t mode) {
    // The shader bound here is remembered in stagePixelShader, so that a later change of mode can
    // tell it from a shader someone else bound.
    if (mode == kStageModePixelShader) {
        if (pixelShader_ != pixelShader2D_) BindPixelShader(pixelShader2D_);
        batch_.stagePixelShader = pixelShader2D_;
        return;
    }
    if (batch_.stagePixelShader != nullptr) {
        // Unbinds only if the remembered shader is still the current one; a different shader bound
        // in the meantime stays.
        if (pixelShader_ == batch_.stagePixelShader) BindPixelShader(nullptr);
        batch_.stagePixelShader = nullptr;
    }
    const S_STAGE_OPS& ops = kStageOps[mode < 5 ? mode : 0];
    SetTSS(0, StageState::ColorOp, gfx::StateValue(ops.color));
    SetTSS(0, StageState::AlphaOp, gfx::StateValue(ops.alpha));
}

void CDX9GraphicsDevice::Apply2DTransform() {
    const CDX9Surface* source = viewportSource_;
    // Pre-transformed positions count from the corner of the target and ignore the viewport's
    // offset. They fit only a viewport that starts at 0, 0; any other one goes through the fixed
    // transform below.
    if (source == nullptr || (source->viewport.x == 0 && source->viewport.y == 0)) {
        (void)platformDevice_->SetVertexDeclaration(decl2DTransformed_);
    } else {
        (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
        // A width or height of 0 is replaced by 1 so that the divisions below stay finite.
        const float width = source->viewport.width > 0 ? static_cast<float>(source->viewport.width) : 1.0f;
        const float height = source->viewport.height > 0 ? static_cast<float>(source->viewport.height) : 1.0f;
        (void)platformDevice_->SetTransform(gfx::TransformKind::View, gfx::IdentityMatrix());
        (void)platformDevice_->SetTransform(gfx::TransformKind::Projection, gfx::IdentityMatrix());
        gfx::Matrix4 world;
        // Maps pixels relative to the viewport's corner to clip space, with y pointing down. For a
        // 640 x 480 viewport, x = 320 gives 320 x 2 / 640 - 1 = 0, and y = 120 gives 1 - 120 x 2 /
        // 480 = 0.5.
        world.m[0][0] = 2.0f / width;
        world.m[1][1] = -2.0f / height;
        world.m[2][2] = 1.0f;
        world.m[3][0] = -1.0f;
        world.m[3][1] = 1.0f;
        world.m[3][3] = 1.0f;
        (void)platformDevice_->SetTransform(gfx::TransformKind::World, world);
        SetRS(RenderState::VertexBlend, 0);
        SetRS(RenderState::Lighting, 0);
        SetRS(RenderState::ColorVertex, 1);
    }
    bindingOwner_ = kBindings2D;
    batch_.transform2D = 0;
}

// The declaration the 2-D draw needs, when 3-D drawing bound its own meanwhile.
void CDX9GraphicsDevice::Take2DBindings() {
    if (bindingOwner_ == kBindings2D) return;
    if (vertexShader2D_ != nullptr && batch_.mode2D != 0) {
        (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
    } else {
        // Without the shader the right declaration depends on the viewport, so the choice is left
        // to Apply2DTransform, which both callers run straight after this when the flag is set.
        batch_.transform2D = 1;
    }
    batch_.rebind = 1;
    bindingOwner_ = kBindings2D;
}

void CDX9GraphicsDevice::FlushPrimitiveBatch() {
    if (batch_.vertexWrite == nullptr || platformDevice_ == nullptr) return;
    // Marked unlocked first, so that nothing below flushes again.
    batch_.vertexWrite = nullptr;
    batch_.indexWrite = nullptr;
    // Targets, stage mode, declaration and transform are settled before the draw, and both buffers
    // are unlocked before they are used. Take2DBindings must precede the two checks after it,
    // because it may set transform2D and rebind.
    ApplyPendingTargets();
    ApplyTextureStageMode(batch_.primitiveType == kLineList ? 0 : states_.textureStageMode);
    (void)batchVertexBuffer_->Unlock();
    (void)batchIndexBuffer_->Unlock();
    Take2DBindings();
    if (batch_.transform2D != 0) Apply2DTransform();
    if (batch_.rebind != 0) {
        (void)platformDevice_->SetIndices(batchIndexBuffer_);
        (void)platformDevice_->SetStreamSource(0, batchVertexBuffer_, 0, k2DVertexStride);
        batch_.rebind = 0;
    }
    if (batch_.primitiveCount > 0) {
        (void)platformDevice_->DrawIndexedPrimitive(static_cast<gfx::PrimitiveType>(batch_.primitiveType), 0,
                                               batch_.firstVertex, batch_.vertexCount, batch_.firstIndex,
                                               batch_.primitiveCount);
        ++draws2D_;
    }
    // The next batch starts behind this one. Three rectangles from an empty buffer make 12
    // vertices, 18 indices and 6 triangles, so the next lock begins at vertex 12 and index 18,
    // which is byte 36 of the index buffer.
    batch_.firstIndex += batch_.indexCount;
    batch_.firstVertex += batch_.vertexCount;
    batch_.vertexCount = 0;
    batch_.indexCount = 0;
    batch_.primitiveCount = 0;
}

// ---------------------------------------------------------------------------------------------
// Stream sets

std::uint32_t StreamsetPrimitiveCount(std::uint32_t type, std::uint32_t count) {
    if (type <= 5) return PrimitiveCountOf(type, count);
    // Counts triangles, since quads are drawn as pairs of them, and drops incomplete quads. A list
    // of 10 vertices gives 2 quads, so 4 triangles; a strip of 7 gives (7 - 2) rounded down to
    // even, also 4.
    if (type == k2DQuadList) return (count / 4) * 2;
    if (type == k2DQuadStrip) return count >= 2 ? ((count - 2) & ~1u) : 0;
    return 0;
}

CDX92DStreamset::~CDX92DStreamset() = default;

CDX92DStreamset* CDX9GraphicsDevice::Create2DStreamset(std::uint32_t primitiveType, std::uint32_t capacity,
                                                       std::uint32_t kind) {
    if (kind > 1 || platformDevice_ == nullptr) return nullptr;
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(sizeof(CDX92DStreamset)), kDeviceTag);
    if (memory == nullptr) return nullptr;
    auto* set = new (memory) CDX92DStreamset();
    // The half-pixel shift that AddQuad applies to batched quads, kept per set here and subtracted
    // in PushVertex. Types outside 3 to 7 get none.
    const float offset = primitiveType >= 3 && primitiveType <= 7 ? 0.5f : 0.0f;
    set->offsetX_ = offset;
    set->offsetY_ = offset;
    set->capacity_ = capacity;
    set->primitiveType_ = primitiveType;
    set->kind_ = kind;
    const S_DX9_HOOK_2D_VERTEX_BUFFER params{platformDevice_, 0, capacity, kind};
    void* out = nullptr;
    if (CallCreationHook(kCreate2DVertexBufferHook, &out, &params) < 0 || out == nullptr) {
        // The set was built in place in allocator memory, so it is destroyed and freed by hand. It
        // is not yet in the device's list and holds no buffer, so nothing else has to be undone.
        set->~CDX92DStreamset();
        allocator_->Free(memory);
        return nullptr;
    }
    set->buffer_ = static_cast<gfx::VertexBuffer*>(out);
    set->AddRef();
    // Sets of kind 1 are linked into the device's list under the device lock; OnLastRelease takes
    // them out again under the same lock.
    if (kind == 1) {
        DeviceLockGuard lock(*this);
        set->next_ = dynamic2DStreamsets_;
        dynamic2DStreamsets_ = set;
    }
    return set;
}

// Opens the buffer for PushVertex from vertex first up to the capacity. With a capacity of 100 and
// first = 40, end_ lies 60 vertices past write_. Fails if the set is already locked or first is
// out of range.
bool CDX92DStreamset::Lock(std::uint32_t first) {
    if (buffer_ == nullptr || write_ != nullptr || first >= capacity_) return false;
    void* data = nullptr;
    if (!gfx::Succeeded(buffer_->Lock(first * k2DVertexStride, 0, &data, 0)) || data == nullptr) return false;
    write_ = static_cast<S_DX9_2D_VERTEX*>(data);
    end_ = write_ + (capacity_ - first);
    return true;
}

void CDX92DStreamset::Unlock() {
    if (write_ == nullptr) return;
    if (buffer_ != nullptr) (void)buffer_->Unlock();
    // Cleared pointers make a second Unlock, and any PushVertex before the next Lock, do nothing.
    write_ = nullptr;
    end_ = nullptr;
}

void CDX92DStreamset::PushVertex(float x, float y, float u, float v, std::uint32_t color, float z) {
    // Nothing is written past the locked range.
    if (buffer_ == nullptr || write_ == nullptr || write_ == end_) return;
    const S_DX9_2D_VERTEX vertex{x - offsetX_, y - offsetY_, z, 1.0f, ColorToArgb(color), u, v};
    std::memcpy(static_cast<void*>(write_), &vertex, sizeof vertex);
    ++write_;
}

void CDX92DStreamset::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "the device outlives its stream sets");
    if (device == nullptr) return;
    if (kind_ == 1) {
        DeviceLockGuard lock(*device);
        // Walks the links rather than the sets, so removing the first set needs no special case:
        // link then points at the device's list head itself.
        CDX92DStreamset** link = &device->Dynamic2DStreamsets();
        while (*link != nullptr && *link != this) link = &(*link)->next_;
        if (*link == this) *link = next_;
    }
    Unlock();
    if (buffer_ != nullptr) buffer_->Release();
    buffer_ = nullptr;
    // Fetched before the destructor runs, because no member may be used after it. The memory goes
    // back to the device's allocator, from which Create2DStreamset took it.
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX92DStreamset();
    allocator->Free(this);
}

void CDX9GraphicsDevice::Draw2DStreamset(CDX92DStreamset* set, std::uint32_t firstVertex, std::uint32_t vertexCount) {
    if (set == nullptr || set->buffer_ == nullptr || platformDevice_ == nullptr) return;
    // Primitives batched earlier are drawn first, which keeps the drawing order the same as the
    // order of calls.
    FlushIfLocked();
    ApplyPendingTargets();
    ApplyTextureStageMode(states_.textureStageMode);
    Take2DBindings();
    if (batch_.transform2D != 0) Apply2DTransform();
    (void)platformDevice_->SetStreamSource(0, set->buffer_, 0, k2DVertexStride);
    const std::uint32_t type = set->primitiveType_;
    // Quads have no primitive type of their own on the device, so the shared quad indices turn
    // them into triangles. With firstVertex 8 and 8 vertices, indices 0 to 7 reach vertices 8 to
    // 15 and 4 triangles are drawn.
    if (type == k2DQuadList) {
        if (quadIndexBuffer_ == nullptr) return;
        (void)platformDevice_->SetIndices(quadIndexBuffer_);
        // The quad indices count from 0, so the set's first vertex is the base vertex.
        const std::uint32_t primitives = StreamsetPrimitiveCount(type, vertexCount);
        if (primitives > 0) {
            (void)platformDevice_->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList,
                                                   static_cast<std::int32_t>(firstVertex), 0, vertexCount, 0,
                                                   primitives);
        }
    } else {
        const std::uint32_t primitives = StreamsetPrimitiveCount(type, vertexCount);
        // A quad strip has the same vertex order as a triangle strip, so it is drawn as one
        // without indices. A type code that maps to 0 draws nothing.
        const std::uint32_t platformType = type == k2DQuadStrip ? gfx::StateValue(gfx::PrimitiveType::TriangleStrip)
                                                           : PrimitiveTypeOfCode(type);
        if (primitives > 0 && platformType != 0) {
            (void)platformDevice_->DrawPrimitive(static_cast<gfx::PrimitiveType>(platformType), firstVertex, primitives);
        }
    }
    ++draws2D_;
    // Stream 0, and for quads the index buffer, now belong to the set. Without this mark the next
    // batch flush would draw from the set's buffer instead of its own.
    batch_.rebind = 1;
}

}  // namespace vhgl
