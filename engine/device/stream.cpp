/*
 * Makes, fills, locks, scans and destroys the device's vertex and index buffers. Creation checks
 * the usage word, allocates the object, lets a creation hook make the platform buffer, copies any
 * initial data and links a dynamic stream into the device's list last. The last release takes the
 * stream off that list before its buffer goes. The lists belong to the device and are changed here
 * under its lock; the objects' memory comes from the device's allocator and returns there.
 */
#include "engine/device/stream.h"

#include <cassert>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"

namespace vhgl {
namespace {

// The lock flags of the first fill: dynamic buffers drop their old contents.
std::uint32_t FillLockFlags(std::uint32_t usage) {
    return IsDynamicStreamUsage(usage) ? platform::gfx::kLockDiscard : 0u;
}

// The usage word with the software bit set exactly when the device cannot blend that many
// matrices itself.
std::uint32_t WithSoftwareBit(std::uint32_t usage, std::uint32_t maxBlendMatrices) {
    // Usage 0x0301 (dynamic, blend count 3) becomes 0x0381 on a device limited to 2 matrices. With
    // a limit of 4 it stays 0x0301, and a software bit passed in by the caller is cleared.
    if (maxBlendMatrices < StreamBlendCount(usage)) return usage | kStreamSoftwareBit;
    return usage & ~kStreamSoftwareBit;
}

// Copies size bytes into the whole buffer; false when the lock or the unlock fails.
template <class Buffer>
bool FillBuffer(Buffer* buffer, const void* data, std::uint32_t size, std::uint32_t flags) {
    void* target = nullptr;
    // Offset 0 with length 0 locks the whole buffer, so size must not exceed the size the buffer
    // was created with; both creators pass the same value to the hook and to this copy.
    if (!platform::gfx::Succeeded(buffer->Lock(0, 0, &target, flags)) || target == nullptr) return false;
    std::memcpy(target, data, size);
    return platform::gfx::Succeeded(buffer->Unlock());
}

// Walks the links rather than the nodes, so the head and a middle node are removed by the same
// assignment: taking B out of A, B, C points A's next at C. A stream that is not in the list
// leaves it unchanged. The caller must hold the device lock.
template <class Stream>
void Unlink(Stream*& head, Stream* stream) {
    for (Stream** link = &head; *link != nullptr; link = &(*link)->next) {
        if (*link == stream) {
            *link = stream->next;
            stream->next = nullptr;
            return;
        }
    }
}

template <class Buffer>
void* LockBuffer(Buffer* buffer, std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags) {
    if (buffer == nullptr) return nullptr;
    void* data = nullptr;
    if (!platform::gfx::Succeeded(buffer->Lock(offset, bytes, &data, flags))) return nullptr;
    return data;
}

}  // namespace

std::uint32_t MaxVertexCountForStride(std::uint32_t stride) {
    // 524280 is 65535 * 8, so the last two cases agree at stride 8. Stride 32 gives 16383, the
    // fraction being dropped, and stride 65535 gives 8. Stride 0 returns 65535 and never reaches
    // the division.
    if (stride > 65535) return 0;
    if (stride <= 8) return 65535;
    return 524280 / stride;
}

// ---------------------------------------------------------------------------------------------
// Vertex streams

CDX9VertexStream::~CDX9VertexStream() = default;

void* CDX9VertexStream::Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags) {
    return LockBuffer(buffer, offset, bytes, flags);
}

bool CDX9VertexStream::Unlock() { return buffer != nullptr && platform::gfx::Succeeded(buffer->Unlock()); }

void CDX9VertexStream::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a vertex stream outlived its device");
    // Unlinking precedes the release, so code that walks the list under the lock cannot meet a
    // stream whose buffer is already gone.
    if (IsDynamic()) {
        device->LockDevice();
        Unlink(device->DynamicVertexStreams(), this);
        device->UnlockDevice();
    }
    if (buffer != nullptr) buffer->Release();
    buffer = nullptr;
    // Fetched before the explicit destructor call, after which the members must not be touched and
    // only the object's address is still used.
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9VertexStream();
    allocator->Free(this);
}

// The caller receives the stream with one reference, or null on failure, with whatever was made up
// to then given back. Null data leaves the new buffer unfilled.
CDX9VertexStream* CDX9GraphicsDevice::CreateVertexStream(const void* data, std::uint32_t size, std::uint32_t usage) {
    if (!IsValidBlendCount(StreamBlendCount(usage)) || platformDevice_ == nullptr) return nullptr;
    // Done before the usage is stored and handed to the hook, so that both carry the same software
    // bit.
    usage = WithSoftwareBit(usage, maxVertexBlendMatrices_);

    void* memory = allocator_->Alloc(static_cast<std::int32_t>(sizeof(CDX9VertexStream)), kDeviceTag);
    if (memory == nullptr) return nullptr;
    auto* stream = new (memory) CDX9VertexStream();
    stream->SetRefCount(1);
    stream->size = size;
    stream->usage = usage;
    stream->frequencyKind = kStreamGeometryData;

    const S_DX9_HOOK_VERTEX_BUFFER params{platformDevice_, size, usage};
    void* out = nullptr;
    // A negative result or a missing object counts as failure. The stream has no buffer and is in
    // no list yet, so destroying it and freeing its memory is enough.
    if (CallCreationHook(kCreateVertexBufferHook, &out, &params) < 0 || out == nullptr) {
        stream->~CDX9VertexStream();
        allocator_->Free(memory);
        return nullptr;
    }
    stream->buffer = static_cast<platform::gfx::VertexBuffer*>(out);

    if (data != nullptr && !FillBuffer(stream->buffer, data, size, FillLockFlags(usage))) {
        stream->buffer->Release();
        stream->~CDX9VertexStream();
        allocator_->Free(memory);
        return nullptr;
    }

    // Linking comes after the last step that can fail, so no error path has to unlink, and the
    // list receives a stream that already has its buffer.
    if (stream->IsDynamic()) {
        LockDevice();
        stream->next = dynamicVertexStreams_;
        dynamicVertexStreams_ = stream;
        UnlockDevice();
    }
    return stream;
}

// ---------------------------------------------------------------------------------------------
// Index streams

CDX9IndexStream::~CDX9IndexStream() = default;

void* CDX9IndexStream::Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags) {
    return LockBuffer(buffer, offset, bytes, flags);
}

bool CDX9IndexStream::Unlock() { return buffer != nullptr && platform::gfx::Succeeded(buffer->Unlock()); }

void CDX9IndexStream::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "an index stream outlived its device");
    if (IsDynamic()) {
        device->LockDevice();
        Unlink(device->DynamicIndexStreams(), this);
        device->UnlockDevice();
    }
    if (buffer != nullptr) buffer->Release();
    buffer = nullptr;
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9IndexStream();
    allocator->Free(this);
}

bool CDX9IndexStream::ComputeIndexRange(std::uint16_t stamp, std::uint32_t /*unused*/) {
    if (indexSize != 2 && indexSize != 4) return false;
    // A buffer that cannot be read leaves the range as it was (the scan would read nothing).
    const void* data = Lock(0, 0, platform::gfx::kLockReadOnly);
    if (data == nullptr) return false;
    std::uint32_t largest = 0;
    if (indexSize == 2) {
        const auto* indices = static_cast<const std::uint16_t*>(data);
        for (std::uint32_t i = 0; i < indexCount; ++i) largest = indices[i] > largest ? indices[i] : largest;
    } else {
        const auto* indices = static_cast<const std::uint32_t*>(data);
        for (std::uint32_t i = 0; i < indexCount; ++i) largest = indices[i] > largest ? indices[i] : largest;
    }
    // The range fields are written only once the unlock has succeeded, which keeps the old range
    // on every failure.
    if (!Unlock()) return false;
    // The range starts at 0 even when the smallest index is higher: indices 100 to 103 give
    // minIndex 0 and vertexRange 104. With no indices the range is 1.
    minIndex = 0;
    vertexRange = largest + 1;
    rangeStamp = stamp;
    return true;
}

CDX9IndexStream* CDX9GraphicsDevice::CreateIndexStream(const void* data, std::uint32_t size,
                                                       std::uint32_t indexFormatCode, std::uint32_t usage) {
    if (!IsValidBlendCount(StreamBlendCount(usage)) || platformDevice_ == nullptr) return nullptr;
    // Refusing other codes, kIndexFormatNone included, lets the code below treat everything that
    // is not 32-bit as 16-bit.
    if (indexFormatCode != kIndexFormat16 && indexFormatCode != kIndexFormat32) return nullptr;
    usage = WithSoftwareBit(usage, maxVertexBlendMatrices_);

    void* memory = allocator_->Alloc(static_cast<std::int32_t>(sizeof(CDX9IndexStream)), kDeviceTag);
    if (memory == nullptr) return nullptr;
    auto* stream = new (memory) CDX9IndexStream();
    stream->SetRefCount(1);
    const bool wide = indexFormatCode == kIndexFormat32;
    stream->indexFormat = wide ? platform::gfx::IndexFormat::Index32 : platform::gfx::IndexFormat::Index16;
    stream->indexSize = wide ? 4 : 2;
    stream->rangeStamp = 1;
    // Trailing bytes that make no whole index are not counted: 7 bytes of 16-bit indices give 3.
    stream->indexCount = size / stream->indexSize;
    stream->usage = usage;
    stream->instanceCapacity = maxInstanceCount_;

    const S_DX9_HOOK_INDEX_BUFFER params{platformDevice_, size, indexFormatCode, usage};
    void* out = nullptr;
    if (CallCreationHook(kCreateIndexBufferHook, &out, &params) < 0 || out == nullptr) {
        stream->~CDX9IndexStream();
        allocator_->Free(memory);
        return nullptr;
    }
    stream->buffer = static_cast<platform::gfx::IndexBuffer*>(out);

    // The stream is not linked yet, so a failed fill only has to release the buffer and give back
    // the object.
    if (data != nullptr && !FillBuffer(stream->buffer, data, size, FillLockFlags(usage))) {
        stream->buffer->Release();
        stream->~CDX9IndexStream();
        allocator_->Free(memory);
        return nullptr;
    }

    if (stream->IsDynamic()) {
        LockDevice();
        stream->next = dynamicIndexStreams_;
        dynamicIndexStreams_ = stream;
        UnlockDevice();
    }
    return stream;
}

}  // namespace vhgl
