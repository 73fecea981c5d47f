// Vertex and index streams: the library's vertex and index buffers. Both are made by the graphics
// device (CDX9GraphicsDevice::CreateVertexStream, CreateIndexStream); dynamic ones are kept in the
// device's lists so that their buffers can be made again after a reset.
//
// The usage word of both kinds:
//   bits 0-6   kind: 1 dynamic (written every frame), anything else static;
//   bit 7      software processing: set at creation when the device's blend-matrix limit is below
//              the stream's blend count;
//   bits 8-15  blend count: 0, 2, 3 or 4 (1 and values above 4 are refused);
//   bits 16-31 the fixed-function vertex word given to the buffer (vertex streams).
#pragma once

#include <cstdint>

#include "engine/system/resource.h"
#include "platform/gfx/types.h"

namespace platform::gfx {
class IndexBuffer;
class VertexBuffer;
}  // namespace platform::gfx

namespace vhgl {

inline constexpr std::uint32_t kStreamKindMask = 0x7F;
inline constexpr std::uint32_t kStreamKindDynamic = 1;
inline constexpr std::uint32_t kStreamSoftwareBit = 0x80;

[[nodiscard]] constexpr std::uint32_t StreamKind(std::uint32_t usage) { return usage & kStreamKindMask; }
[[nodiscard]] constexpr bool IsDynamicStreamUsage(std::uint32_t usage) {
    return StreamKind(usage) == kStreamKindDynamic;
}
[[nodiscard]] constexpr std::uint32_t StreamBlendCount(std::uint32_t usage) { return (usage >> 8) & 0xFF; }
[[nodiscard]] constexpr std::uint32_t StreamFvf(std::uint32_t usage) { return usage >> 16; }
// A usage word from its parts (the software bit is the device's to set).
[[nodiscard]] constexpr std::uint32_t MakeStreamUsage(std::uint32_t kind, std::uint32_t blendCount,
                                                      std::uint32_t fvf = 0) {
    return (kind & kStreamKindMask) | ((blendCount & 0xFF) << 8) | (fvf << 16);
}
// Blend counts 0, 2, 3 and 4 are accepted.
[[nodiscard]] constexpr bool IsValidBlendCount(std::uint32_t count) { return count != 1 && count <= 4; }

// Frequency kinds of a vertex stream (read by the instanced draw).
inline constexpr std::uint8_t kStreamGeometryData = 1;
inline constexpr std::uint8_t kStreamInstanceData = 0;

// Index format codes.
inline constexpr std::uint32_t kIndexFormatNone = 0;
inline constexpr std::uint32_t kIndexFormat16 = 1;
inline constexpr std::uint32_t kIndexFormat32 = 2;

// The largest vertex count used for a vertex buffer of that stride: 0 above 65535, 65535 up to 8,
// otherwise 524280 / stride.
[[nodiscard]] std::uint32_t MaxVertexCountForStride(std::uint32_t stride);

class CDX9VertexStream final : public CResource {
public:
    // Unlinks a dynamic stream from the device's list (under the device lock), releases the
    // buffer, destroys the object and gives its memory back to the device's allocator.
    void OnLastRelease() override;

    [[nodiscard]] bool IsDynamic() const { return IsDynamicStreamUsage(usage); }
    // Locks bytes [offset, offset + bytes) of the buffer (bytes 0: to the end); null without a
    // buffer or when the lock fails.
    [[nodiscard]] void* Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags);
    [[nodiscard]] bool Unlock();

    // The fields the device reads and writes.
    CDX9VertexStream* next = nullptr;  // in the device's dynamic vertex stream list
    platform::gfx::VertexBuffer* buffer = nullptr;
    std::uint16_t stride = 0;  // stored when the stream is bound
    std::uint8_t frequencyKind = kStreamGeometryData;
    std::uint32_t size = 0;  // bytes
    std::uint32_t usage = 0;

private:
    friend class CDX9GraphicsDevice;
    CDX9VertexStream() = default;
    ~CDX9VertexStream() override;
};

class CDX9IndexStream final : public CResource {
public:
    // As the vertex stream's.
    void OnLastRelease() override;

    [[nodiscard]] bool IsDynamic() const { return IsDynamicStreamUsage(usage); }
    [[nodiscard]] void* Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags);
    [[nodiscard]] bool Unlock();

    // Scans the indices for the largest one: the minimum index becomes 0, the vertex range the
    // largest index + 1, and the stamp is stored. The second word is not used. False (nothing
    // changed) for index sizes other than 2 and 4, and when the buffer cannot be read.
    [[nodiscard]] bool ComputeIndexRange(std::uint16_t stamp, std::uint32_t unused);

    // The fields the device reads and writes.
    CDX9IndexStream* next = nullptr;  // in the device's dynamic index stream list
    platform::gfx::IndexBuffer* buffer = nullptr;
    platform::gfx::IndexFormat indexFormat = platform::gfx::IndexFormat::Index16;
    std::uint8_t indexSize = 2;  // bytes
    std::uint16_t rangeStamp = 1;
    std::uint32_t indexCount = 0;  // size / index size
    std::uint32_t minIndex = 0;
    std::uint32_t vertexRange = 0;
    std::uint32_t usage = 0;
    // How many instances one draw of the stream can make: the device's limit (instanced draws
    // reuse the one copy of the indices).
    std::uint32_t instanceCapacity = 1;

private:
    friend class CDX9GraphicsDevice;
    CDX9IndexStream() = default;
    ~CDX9IndexStream() override;
};

}  // namespace vhgl
