// Vertex declarations: vertex layouts in library form, and the declaration objects the device
// keeps in its cache so that everything describing the same layout shares one declaration.
// Declarations are asked of the device (CDX9GraphicsDevice::GetVertexDeclaration,
// ExtendVertexDeclaration); their counts change under the device lock (AddRefDeviceResource,
// ReleaseDeviceResource).
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace platform::gfx {
class VertexDeclaration;
}

namespace vhgl {

// A declaration holds at most this many elements.
inline constexpr std::uint32_t kMaxDeclarationElements = 16;
// Ends the stream list of a declaration that uses fewer than 16 streams.
inline constexpr std::uint8_t kStreamListEnd = 255;
// The byte of a type or usage that has no library code (GetElements).
inline constexpr std::uint8_t kNoElementCode = 0xFF;

// Element type codes (the codes without an entry have no device type and are refused).
inline constexpr std::uint8_t kElementFloat1 = 0;
inline constexpr std::uint8_t kElementFloat2 = 1;
inline constexpr std::uint8_t kElementFloat3 = 2;
inline constexpr std::uint8_t kElementFloat4 = 3;
inline constexpr std::uint8_t kElementUByte4 = 5;
inline constexpr std::uint8_t kElementShort2 = 6;
inline constexpr std::uint8_t kElementShort4 = 7;
inline constexpr std::uint8_t kElementHalf2 = 10;
inline constexpr std::uint8_t kElementHalf4 = 11;
inline constexpr std::uint8_t kElementUByte4Norm = 13;
inline constexpr std::uint8_t kElementColor = 14;  // an A8R8G8B8 word
inline constexpr std::uint8_t kElementTypeCodeCount = 31;  // codes 0-30

// Element usage codes 0-13.
inline constexpr std::uint8_t kUsagePosition = 0;
inline constexpr std::uint8_t kUsageBlendWeight = 1;
inline constexpr std::uint8_t kUsageBlendIndices = 2;
inline constexpr std::uint8_t kUsageNormal = 3;
inline constexpr std::uint8_t kUsagePointSize = 4;
inline constexpr std::uint8_t kUsageTexCoord = 5;
inline constexpr std::uint8_t kUsageTangent = 6;
inline constexpr std::uint8_t kUsageBinormal = 7;
inline constexpr std::uint8_t kUsageTessFactor = 8;
inline constexpr std::uint8_t kUsagePositionTransformed = 9;
inline constexpr std::uint8_t kUsageColor = 10;
inline constexpr std::uint8_t kUsageFog = 11;
inline constexpr std::uint8_t kUsageDepth = 12;
inline constexpr std::uint8_t kUsageSample = 13;
inline constexpr std::uint8_t kElementUsageCodeCount = 14;

// One element in library form, 8 bytes.
struct S_DX9_VERTEX_ELEMENT {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = kElementFloat1;
    std::uint8_t method = 0;  // ignored: the device's method is always 0
    std::uint8_t usage = kUsagePosition;
    std::uint8_t usageIndex = 0;
    friend bool operator==(const S_DX9_VERTEX_ELEMENT&, const S_DX9_VERTEX_ELEMENT&) = default;
};
static_assert(sizeof(S_DX9_VERTEX_ELEMENT) == 8);

// The hash of an element array: over its count x 8 bytes b[j], each taken as a signed byte,
// b[0] + the sum of b[j] x 31^(j + 1), in 32-bit wrap-around arithmetic. 0 for no elements.
[[nodiscard]] std::uint32_t HashVertexElements(const S_DX9_VERTEX_ELEMENT* elements, std::uint32_t count);

class CDX9VertexDeclaration final : public CResource {
public:
    // Reached through CDX9GraphicsDevice::ReleaseDeviceResource: unlinks the declaration from the
    // device's cache under the device lock, releases the device declaration, destroys the object
    // and gives its memory back.
    void OnLastRelease() override;

    // Writes the declaration's elements in library form (room for kMaxDeclarationElements) and
    // returns their count. A type or usage without a library code reads as kNoElementCode.
    std::uint32_t GetElements(S_DX9_VERTEX_ELEMENT* elements) const;
    // The elements as they were asked for (what the cache compares).
    [[nodiscard]] const S_DX9_VERTEX_ELEMENT* GetRequestedElements() const { return requested_; }
    [[nodiscard]] std::uint32_t GetRequestedCount() const { return requestedCount_; }

    // The fields the device reads.
    platform::gfx::VertexDeclaration* platformDeclaration = nullptr;
    std::uint8_t streams[kMaxDeclarationElements] = {};  // used streams, ascending, ended by 255
    std::uint32_t hash = 0;
    std::uint32_t softwareStreams = 0;  // bit j: stream j carries blend data the device cannot blend
    CDX9VertexDeclaration* next = nullptr;  // in the device's declaration cache

private:
    friend class CDX9GraphicsDevice;
    CDX9VertexDeclaration() = default;
    ~CDX9VertexDeclaration() override;

    S_DX9_VERTEX_ELEMENT requested_[kMaxDeclarationElements] = {};
    std::uint32_t requestedCount_ = 0;
};

}  // namespace vhgl
