/*
 * Turns vertex layouts into shared device declarations. A lookup hashes the requested elements,
 * searches the device's chain by hash and then by content, and on a miss translates the codes
 * through two tables, creates the platform declaration and links the new object at the head. The
 * chain holds no reference of its own: a declaration stays in it until its last release unlinks
 * it. A successful lookup hands the caller one reference. The chain is read and changed under the
 * device lock, while memory is taken and given back with that lock released.
 */
#include "engine/device/vertex_decl.h"

#include <cassert>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"

namespace vhgl {
namespace {

using platform::gfx::ElementType;
using platform::gfx::ElementUsage;
using platform::gfx::VertexElement;

// The device type of each library type code; Unused where a code has none.
constexpr ElementType kElementTypes[kElementTypeCodeCount] = {
    ElementType::Float1,     ElementType::Float2, ElementType::Float3,    ElementType::Float4,
    ElementType::Unused,     ElementType::UByte4, ElementType::Short2,    ElementType::Short4,
    ElementType::Unused,     ElementType::Unused, ElementType::Half2,     ElementType::Half4,
    ElementType::Unused,     ElementType::UByte4Norm, ElementType::ColorArgb, ElementType::Unused,
    ElementType::Unused,     ElementType::Unused, ElementType::Unused,    ElementType::Unused,
    ElementType::Unused,     ElementType::Unused, ElementType::Unused,    ElementType::Unused,
    ElementType::Unused,     ElementType::Unused, ElementType::Unused,    ElementType::Unused,
    ElementType::Unused,     ElementType::Unused, ElementType::Unused,
};

// The device usage of each library usage code.
constexpr ElementUsage kElementUsages[kElementUsageCodeCount] = {
    ElementUsage::Position,  ElementUsage::BlendWeight, ElementUsage::BlendIndices,
    ElementUsage::Normal,    ElementUsage::PointSize,   ElementUsage::TexCoord,
    ElementUsage::Tangent,   ElementUsage::Binormal,    ElementUsage::TessFactor,
    ElementUsage::PositionTransformed, ElementUsage::Color, ElementUsage::Fog,
    ElementUsage::Depth,     ElementUsage::Sample,
};

// Inverts kElementTypes by linear search. Unused is ruled out because it fills the table's gaps
// and would otherwise come back as code 4.
std::uint8_t TypeCodeOf(ElementType type) {
    for (std::uint8_t code = 0; code < kElementTypeCodeCount; ++code) {
        if (kElementTypes[code] == type && type != ElementType::Unused) return code;
    }
    return kNoElementCode;
}

std::uint8_t UsageCodeOf(ElementUsage usage) {
    for (std::uint8_t code = 0; code < kElementUsageCodeCount; ++code) {
        if (kElementUsages[code] == usage) return code;
    }
    return kNoElementCode;
}

// The blend count that an element of blend indices of that type asks for (0: it asks none).
std::uint32_t BlendCountOfIndices(std::uint8_t typeCode) {
    // UByte4 and the other non-float types give 0, so such indices never lead to software streams.
    switch (typeCode) {
        case kElementFloat1: return 2;
        case kElementFloat2: return 3;
        case kElementFloat3:
        case kElementFloat4: return 4;
        default: return 0;
    }
}

// A bytewise compare works because the 8-byte element has no padding. It covers the method byte
// too, so layouts that differ only there get separate declarations. The zero-count test keeps null
// pointers away from memcmp.
bool SameElements(const CDX9VertexDeclaration& declaration, const S_DX9_VERTEX_ELEMENT* elements,
                  std::uint32_t count) {
    return declaration.GetRequestedCount() == count &&
           (count == 0 || std::memcmp(declaration.GetRequestedElements(), elements, count * sizeof(*elements)) == 0);
}

}  // namespace

// One power of 31 runs on across all elements, so the same element weighs differently at another
// position. The very first byte counts twice, with weights 1 and 31: a single element whose first
// byte is 1 and the rest 0 hashes to 32.
std::uint32_t HashVertexElements(const S_DX9_VERTEX_ELEMENT* elements, std::uint32_t count) {
    if (elements == nullptr || count == 0) return 0;
    unsigned char bytes[kMaxDeclarationElements * sizeof(S_DX9_VERTEX_ELEMENT)];
    std::uint32_t hash = 0;
    std::uint32_t power = 1;
    for (std::uint32_t e = 0; e < count; ++e) {
        std::memcpy(bytes, &elements[e], sizeof(S_DX9_VERTEX_ELEMENT));
        for (std::size_t j = 0; j < sizeof(S_DX9_VERTEX_ELEMENT); ++j) {
            power *= 31u;
            // The sign extension is part of the hash: byte 0xFF counts as -1, not as 255.
            const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(bytes[j])));
            if (e == 0 && j == 0) hash += value;
            hash += value * power;
        }
    }
    return hash;
}

// ---------------------------------------------------------------------------------------------
// The declaration object

CDX9VertexDeclaration::~CDX9VertexDeclaration() = default;

void CDX9VertexDeclaration::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a vertex declaration outlived its device");
    device->LockDevice();
    // Walking the links rather than the objects lets the head and a middle declaration be taken
    // out by the same assignment. This must come before the memory goes, or a later lookup would
    // follow a dangling link.
    for (CDX9VertexDeclaration** link = &device->DeclarationCache(); *link != nullptr; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
    device->UnlockDevice();
    next = nullptr;
    if (platformDeclaration != nullptr) platformDeclaration->Release();
    platformDeclaration = nullptr;
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9VertexDeclaration();
    allocator->Free(this);
}

// Reads the layout back from the platform declaration, not from requested_, so the method byte
// comes out as 0 whatever was asked for. A null output pointer gives 0.
std::uint32_t CDX9VertexDeclaration::GetElements(S_DX9_VERTEX_ELEMENT* elements) const {
    if (platformDeclaration == nullptr || elements == nullptr) return 0;
    VertexElement read[kMaxDeclarationElements];
    const std::uint32_t count = platformDeclaration->GetElements(read, kMaxDeclarationElements);
    for (std::uint32_t i = 0; i < count; ++i) {
        S_DX9_VERTEX_ELEMENT& out = elements[i];
        out.stream = read[i].stream;
        out.offset = read[i].offset;
        out.type = TypeCodeOf(read[i].type);
        out.method = 0;
        out.usage = UsageCodeOf(read[i].usage);
        out.usageIndex = read[i].usageIndex;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// The device's declaration cache

CDX9VertexDeclaration* CDX9GraphicsDevice::GetVertexDeclaration(const S_DX9_VERTEX_ELEMENT* elements,
                                                                std::uint32_t count) {
    // Zero elements with a null pointer pass as an empty layout; the count limit keeps the fixed
    // arrays below from overflowing.
    if (count > kMaxDeclarationElements || (elements == nullptr && count != 0)) return nullptr;
    const std::uint32_t hash = HashVertexElements(elements, count);

    // Equal hashes are not enough: two different layouts can share one.
    const auto findCached = [&]() -> CDX9VertexDeclaration* {
        // Runs with the device lock held, so that a declaration found here is already counted for
        // the caller when the lock goes. An all-zero element hashes to 0 just as the empty layout
        // does; SameElements tells them apart.
        for (CDX9VertexDeclaration* cached = declarationCache_; cached != nullptr; cached = cached->next) {
            if (cached->hash == hash && SameElements(*cached, elements, count)) {
                cached->AddRef();
                return cached;
            }
        }
        return nullptr;
    };
    LockDevice();
    if (CDX9VertexDeclaration* cached = findCached()) {
        UnlockDevice();
        return cached;
    }
    UnlockDevice();
    // The memory of a new one is taken outside the device's lock: the allocator has a lock of its
    // own, which the makers of device resources take before the device's.
    void* memory = platformDevice_ != nullptr
                       ? allocator_->Alloc(static_cast<std::int32_t>(sizeof(CDX9VertexDeclaration)), kDeviceTag)
                       : nullptr;
    if (memory == nullptr) return nullptr;
    LockDevice();
    // Another thread may have added the same layout while the lock was free, so the search is
    // repeated; a hit gives the new memory back.
    if (CDX9VertexDeclaration* cached = findCached()) {
        UnlockDevice();
        allocator_->Free(memory);
        return cached;
    }

    VertexElement translated[kMaxDeclarationElements];
    std::uint32_t blendCount = 0;
    std::uint32_t usedStreams = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_DX9_VERTEX_ELEMENT& e = elements[i];
        const bool typeKnown = e.type < kElementTypeCodeCount && kElementTypes[e.type] != ElementType::Unused;
        // A stream of 16 or more is refused because the streams array and the masks built below
        // cover streams 0 to 15.
        if (!typeKnown || e.usage >= kElementUsageCodeCount || e.stream >= kMaxDeclarationElements) {
            UnlockDevice();
            allocator_->Free(memory);
            return nullptr;
        }
        translated[i].stream = e.stream;
        translated[i].offset = e.offset;
        translated[i].type = kElementTypes[e.type];
        translated[i].method = 0;
        translated[i].usage = kElementUsages[e.usage];
        translated[i].usageIndex = e.usageIndex;
        usedStreams |= 1u << e.stream;
        // With several blend-index elements, the last one that asks for a count decides.
        if (e.usage == kUsageBlendIndices && BlendCountOfIndices(e.type) != 0) blendCount = BlendCountOfIndices(e.type);
    }

    auto* declaration = new (memory) CDX9VertexDeclaration();
    declaration->hash = hash;
    declaration->platformDeclaration = platformDevice_->CreateVertexDeclaration(translated, count);
    if (declaration->platformDeclaration == nullptr) {
        // The object was neither linked nor counted yet, so it is destroyed directly instead of
        // through OnLastRelease.
        declaration->~CDX9VertexDeclaration();
        UnlockDevice();
        allocator_->Free(memory);
        return nullptr;
    }
    if (count != 0) std::memcpy(declaration->requested_, elements, count * sizeof(*elements));
    declaration->requestedCount_ = count;

    // Walking the bits sorts the streams and drops repeats: elements on streams 2, 0 and 2 give 0,
    // 2, 255 and so on. With all 16 in use there is no end mark.
    std::uint32_t listed = 0;
    for (std::uint32_t stream = 0; stream < kMaxDeclarationElements; ++stream) {
        if ((usedStreams & (1u << stream)) != 0) declaration->streams[listed++] = static_cast<std::uint8_t>(stream);
    }
    for (std::uint32_t i = listed; i < kMaxDeclarationElements; ++i) declaration->streams[i] = kStreamListEnd;
    // Every used stream is flagged, not just the one with the indices. Float2 indices ask for 3:
    // with a device limit of 2 and streams 0 and 2 in use the mask is 5, with a limit of 4 it is
    // 0.
    declaration->softwareStreams = maxVertexBlendMatrices_ < blendCount ? usedStreams : 0;

    declaration->SetRefCount(1);
    declaration->next = declarationCache_;
    declarationCache_ = declaration;
    UnlockDevice();
    return declaration;
}

// Leaves the given declaration and its count alone; the combined layout goes through the cache
// like any other, and the caller gets a reference to the result.
CDX9VertexDeclaration* CDX9GraphicsDevice::ExtendVertexDeclaration(CDX9VertexDeclaration* declaration,
                                                                   const S_DX9_VERTEX_ELEMENT* extra,
                                                                   std::uint32_t count) {
    if (declaration == nullptr || (extra == nullptr && count != 0)) return nullptr;
    S_DX9_VERTEX_ELEMENT elements[kMaxDeclarationElements];
    const std::uint32_t base = declaration->GetElements(elements);
    // Comparing with the room left avoids a wrap in base + count: 14 elements leave room for 2
    // more.
    if (count > kMaxDeclarationElements - base) return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) elements[base + i] = extra[i];
    return GetVertexDeclaration(elements, base + count);
}

}  // namespace vhgl
