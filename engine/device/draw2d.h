// 2-D stream sets: vertex buffers of the 28-byte 2-D vertex that a caller fills once and draws by
// primitive type with CDX9GraphicsDevice::Draw2DStreamset. The immediate 2-D batch itself lives in
// the device (graphics_device.h, draw2d.cpp).
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace platform::gfx {
class VertexBuffer;
}

namespace vhgl {

class CDX9GraphicsDevice;

// One 2-D vertex as the batch and the stream sets store it.
struct S_DX9_2D_VERTEX {
    float x, y, z;
    float w;              // always 1.0
    std::uint32_t color;  // A8R8G8B8
    float u, v;
};
static_assert(sizeof(S_DX9_2D_VERTEX) == 28);

// Stream-set primitive types: 0-5 the device's primitive types, 6 quad list, 7 quad strip.
inline constexpr std::uint32_t k2DQuadList = 6;
inline constexpr std::uint32_t k2DQuadStrip = 7;

class CDX92DStreamset final : public CResource {
public:
    // Locks from the vertex `first` to the end; false without a buffer, when already locked, or
    // when first is not below the capacity.
    [[nodiscard]] bool Lock(std::uint32_t first);
    void Unlock();
    // Writes one vertex at the write pointer and advances it (positions minus the set's offsets).
    // Nothing without a buffer or lock.
    void PushVertex(float x, float y, float u, float v, std::uint32_t color, float z);

    // A dynamic set leaves the device list under the device lock; the buffer is released and the
    // memory given back.
    void OnLastRelease() override;

    [[nodiscard]] platform::gfx::VertexBuffer* GetBuffer() const { return buffer_; }
    [[nodiscard]] std::uint32_t GetCapacity() const { return capacity_; }
    [[nodiscard]] std::uint32_t GetPrimitiveType() const { return primitiveType_; }
    [[nodiscard]] std::uint32_t GetKind() const { return kind_; }
    [[nodiscard]] float GetOffsetX() const { return offsetX_; }
    [[nodiscard]] float GetOffsetY() const { return offsetY_; }
    [[nodiscard]] bool IsLocked() const { return write_ != nullptr; }
    [[nodiscard]] CDX92DStreamset* GetNext() const { return next_; }

private:
    friend class CDX9GraphicsDevice;
    CDX92DStreamset() = default;
    ~CDX92DStreamset() override;

    CDX92DStreamset* next_ = nullptr;
    platform::gfx::VertexBuffer* buffer_ = nullptr;
    S_DX9_2D_VERTEX* write_ = nullptr;
    S_DX9_2D_VERTEX* end_ = nullptr;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    std::uint32_t capacity_ = 0;
    std::uint32_t primitiveType_ = 0;
    std::uint32_t kind_ = 0;
};

// The primitives a stream set of that type draws from n vertices (quad lists two per whole
// quad, quad strips (n - 2) rounded down to even, 0 above type 7).
[[nodiscard]] std::uint32_t StreamsetPrimitiveCount(std::uint32_t type, std::uint32_t count);

}  // namespace vhgl
