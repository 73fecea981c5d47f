/*
 * Reads a G1EM stream into one reference-counted container. ReadEffectMeshFile checks the header,
 * takes a single block for the container, its mesh table and its record table, and then reads
 * meshes before records, because a record is checked against the streams of the mesh it names. For
 * each mesh, ReadMesh gets a declaration from the device and lets the hook consume the vertex
 * bytes and then the index bytes, so the input position is shared state that each step must leave
 * exactly at the next field. The container's counts grow as entries complete, which lets its
 * destructor clean up a half-read file as well as a whole one.
 */
#include "engine/effect/effect_mesh.h"

#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/effect/particle_values.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Offset in the 64-byte instance record, type, usage, usage index.
constexpr S_DX9_VERTEX_ELEMENT kInstanceElements[kEffectMeshInstanceElements] = {
    {1, 0, kElementFloat4, 0, kUsageBlendWeight, 0},  {1, 16, kElementFloat4, 0, kUsageBlendIndices, 0},
    {1, 32, kElementFloat4, 0, kUsageBinormal, 0},    {1, 48, kElementShort4, 0, kUsageColor, 1},
    {1, 56, kElementShort4, 0, kUsageTexCoord, 3},
};

// A short read counts as failure, so callers never go on with a partly filled buffer.
bool ReadExactly(IInputStream* stream, void* to, std::uint32_t bytes) { return stream->Read(to, 0, bytes) == bytes; }

// The bytes a stream takes: refused past what a stream holds or what the input still has.
bool StreamBytes(std::uint64_t bytes, const IInputStream* input) {
    // Takes the size in 64 bits so that a large product is refused instead of wrapping: 0x10000
    // vertices of stride 0x10000 make 0x100000000 bytes, which would be 0 in 32 bits. An input
    // that cannot tell what remains passes here, and a shortage then shows up in Fill.
    const std::uint64_t remaining = input->Remaining();
    return bytes <= 0xFFFFFFFFu && (remaining == IInputStream::kUnknownRemaining || bytes <= remaining);
}

// Fills a locked buffer from the input.
template <typename Stream>
bool Fill(Stream* stream, std::uint32_t bytes, IInputStream* input) {
    // An empty stream counts as filled without being locked.
    if (bytes == 0) return true;
    void* data = stream->Lock(0, bytes, 0);
    if (data == nullptr) return false;
    const bool read = ReadExactly(input, data, bytes);
    // Unlock comes first in the condition so that it runs even after a short read; with the
    // operands swapped, a failed read would leave the buffer locked.
    return stream->Unlock() && read;
}

class CDefaultMeshHook final : public ICreateEffectMeshContainerCallBack {
public:
    bool CreateVertexStream(S_EFFECT_MESH_STREAM<CDX9VertexStream>* out, std::uint64_t* bytes,
                            const S_EFFECT_MESH_VERTICES& vertices, IInputStream* input,
                            CDX9GraphicsDevice* device) override {
        *out = {nullptr, 0};
        *bytes = std::uint64_t{vertices.count} * vertices.stride;
        if (device == nullptr || !StreamBytes(*bytes, input)) return false;
        const auto size = static_cast<std::uint32_t>(*bytes);
        CDX9VertexStream* stream = device->CreateVertexStream(nullptr, size, 0);
        if (stream == nullptr) return false;
        // A stream that could not be filled is released here and `out` still holds null, so the
        // caller has nothing to release after a false result.
        if (!Fill(stream, size, input)) {
            (void)stream->Release();
            return false;
        }
        *out = {stream, 0};
        return true;
    }
    bool CreateIndexStream(S_EFFECT_MESH_STREAM<CDX9IndexStream>* out, std::uint64_t* bytes,
                           const S_EFFECT_MESH_INDICES& indices, IInputStream* input,
                           CDX9GraphicsDevice* device) override {
        *out = {nullptr, 0};
        // The format sets the bytes consumed as well as the index size: 300 indices take 600 bytes
        // for format 1, 1200 for format 2 and 300 for any other value.
        const std::uint32_t width = indices.format == kIndexFormat32 ? 4 : indices.format == kIndexFormat16 ? 2 : 1;
        *bytes = std::uint64_t{indices.count} * width;
        if (device == nullptr || !StreamBytes(*bytes, input)) return false;
        const auto size = static_cast<std::uint32_t>(*bytes);
        CDX9IndexStream* stream = device->CreateIndexStream(nullptr, size, indices.format, 0);
        if (stream == nullptr) return false;
        if (!Fill(stream, size, input)) {
            (void)stream->Release();
            return false;
        }
        *out = {stream, 0};
        return true;
    }
};

// Goes through the global device because the container's destructor has no device at hand. A null
// declaration is accepted.
void ReleaseDeclaration(CDX9VertexDeclaration* declaration) {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    if (declaration != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration);
}

// One mesh entry into `mesh`: its declaration, then its streams through the hook.
bool ReadMesh(CDX9GraphicsDevice* device, IInputStream* stream, ICreateEffectMeshContainerCallBack* hook,
              S_EFFECT_MESH& mesh) {
    std::uint8_t word[4];
    if (!ReadExactly(stream, word, 4)) return false;
    const std::uint32_t n = LoadWord(word);
    // Must come before the read below: the array has room for 5 instance elements and 11 of the
    // mesh's own, 16 in total.
    if (n > kEffectMeshMaxElements) return false;
    S_DX9_VERTEX_ELEMENT elements[kEffectMeshInstanceElements + kEffectMeshMaxElements];
    std::memcpy(elements, kInstanceElements, sizeof kInstanceElements);
    S_DX9_VERTEX_ELEMENT* own = elements + kEffectMeshInstanceElements;
    if (!ReadExactly(stream, own, n * sizeof(S_DX9_VERTEX_ELEMENT))) return false;
    // The mesh's own vertices come from stream 0, while the instance elements in front of them use
    // stream 1, so the file's stream numbers are overwritten.
    for (std::uint32_t i = 0; i < n; ++i) own[i].stream = 0;
    std::uint8_t descriptions[16];
    if (!ReadExactly(stream, descriptions, sizeof descriptions)) return false;
    const S_EFFECT_MESH_VERTICES vertices{LoadWord(descriptions), LoadWord(descriptions + 4)};
    const S_EFFECT_MESH_INDICES indices{LoadWord(descriptions + 8), LoadWord(descriptions + 12)};

    CDX9VertexDeclaration* declaration = device->GetVertexDeclaration(elements, kEffectMeshInstanceElements + n);
    if (declaration == nullptr) return false;
    S_EFFECT_MESH_STREAM<CDX9VertexStream> v{nullptr, 0};
    S_EFFECT_MESH_STREAM<CDX9IndexStream> ix{nullptr, 0};
    std::uint64_t bytes = 0;
    // The vertex bytes precede the index bytes in the file, so the two hook calls cannot change
    // places.
    if (!hook->CreateVertexStream(&v, &bytes, vertices, stream, device)) {
        ReleaseDeclaration(declaration);
        return false;
    }
    if (!hook->CreateIndexStream(&ix, &bytes, indices, stream, device)) {
        // A hook may report success without giving a stream, hence the null check.
        if (v.stream != nullptr) (void)v.stream->Release();
        ReleaseDeclaration(declaration);
        return false;
    }
    // Written only once everything has succeeded; from here the container owns the declaration and
    // both streams.
    mesh = {declaration, v.stream, ix.stream, vertices.stride, {0, 0}};
    return true;
}

// A record's vertex and index ranges lie inside its mesh's streams.
bool InsideMesh(const S_EFFECT_MESH& mesh, const S_EFFECT_MESH_RECORD& r) {
    // Whole vertices that fit in the stream: 3200 bytes at stride 32 give 100, so minVertex 90
    // with vertexCount 10 passes and with 11 fails. A missing stream or a stride of 0 counts as no
    // vertices, which leaves only an empty range at 0 valid.
    const std::uint64_t vertexCount =
        mesh.vertexStream != nullptr && mesh.stride != 0 ? mesh.vertexStream->size / mesh.stride : 0;
    const std::uint64_t indexCount = mesh.indexStream != nullptr ? mesh.indexStream->indexCount : 0;
    return std::uint64_t{r.minVertex} + r.vertexCount <= vertexCount &&
           std::uint64_t{r.firstIndex} + r.indexCount <= indexCount;
}

}  // namespace

ICreateEffectMeshContainerCallBack::~ICreateEffectMeshContainerCallBack() = default;

ICreateEffectMeshContainerCallBack* DefaultEffectMeshHook() {
    // One shared instance for every caller; it has no fields, and callers must not delete it.
    static CDefaultMeshHook hook;
    return &hook;
}

CEffectMeshContainer::~CEffectMeshContainer() {
    for (std::uint32_t i = 0; i < meshCount; ++i) {
        S_EFFECT_MESH& m = meshes[i];
        ReleaseDeclaration(m.declaration);
        if (m.vertexStream != nullptr) (void)m.vertexStream->Release();
        if (m.indexStream != nullptr) (void)m.indexStream->Release();
    }
}

void CEffectMeshContainer::OnLastRelease() {
    // The allocator pointer lies inside the object being destroyed, so it is copied out before the
    // destructor runs.
    IMemoryAllocator* memory = allocator;
    this->~CEffectMeshContainer();
    memory->Free(this);
}

CEffectMeshContainer* ReadEffectMeshFile(CDX9GraphicsDevice* device, IInputStream* stream, IMemoryAllocator* allocator,
                                         ICreateEffectMeshContainerCallBack* hook) {
    if (stream == nullptr || device == nullptr) return nullptr;
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (hook == nullptr) hook = DefaultEffectMeshHook();
    std::uint8_t header[kEffectMeshHeaderBytes];
    if (!ReadExactly(stream, header, sizeof header)) return nullptr;
    if (LoadWord(header) != kEffectMeshMagic || LoadWord(header + 4) != 0) return nullptr;
    std::uint16_t counts[2];
    // Copied rather than read through a cast pointer, since the byte buffer promises no alignment
    // for 16-bit values.
    std::memcpy(counts, header + 12, sizeof counts);
    const std::uint32_t meshCount = counts[0], recordCount = counts[1];

    // Both counts are 16-bit, so the size stays well within the signed 32-bit argument.
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(EffectMeshContainerSize(meshCount, recordCount)),
                                        kEffectTag);
    if (memory == nullptr) return nullptr;
    auto* container = ::new (memory) CEffectMeshContainer();
    // The one reference belongs to the caller on success; on the failure paths below, Release
    // gives it up and so tears down what was built.
    container->SetRefCount(1);
    container->allocator = allocator;
    auto* bytes = static_cast<std::uint8_t*>(memory);
    container->meshes = reinterpret_cast<S_EFFECT_MESH*>(bytes + sizeof(CEffectMeshContainer));
    // Must round the same way as EffectMeshContainerSize, or the records would run past the block.
    // A mesh table ending at byte 200 puts the records at 208.
    const std::size_t recordsAt = (sizeof(CEffectMeshContainer) + meshCount * sizeof(S_EFFECT_MESH) + 15) & ~std::size_t{15};
    container->records = reinterpret_cast<S_EFFECT_MESH_RECORD*>(bytes + recordsAt);

    for (std::uint32_t i = 0; i < meshCount; ++i) {
        if (!ReadMesh(device, stream, hook, container->meshes[i])) {
            (void)container->Release();
            return nullptr;
        }
        // Raised only after the mesh is complete, so the destructor never visits an entry that
        // ReadMesh failed on and already cleaned up.
        container->meshCount = i + 1;
    }
    for (std::uint32_t i = 0; i < recordCount; ++i) {
        std::uint8_t entry[kEffectMeshRecordBytes];
        if (!ReadExactly(stream, entry, sizeof entry)) {
            (void)container->Release();
            return nullptr;
        }
        const std::uint32_t mesh = LoadWord(entry);
        S_EFFECT_MESH_RECORD& r = container->records[i];
        // By now meshCount equals the file's count, so a record may name any mesh of the file.
        if (mesh >= container->meshCount) {
            (void)container->Release();
            return nullptr;
        }
        // Points into the mesh table of the same block, so it stays valid as long as the container
        // lives.
        r.mesh = &container->meshes[mesh];
        r.primitiveType = LoadWord(entry + 4);
        std::memcpy(&r.minVertex, entry + 8, 2);
        std::memcpy(&r.vertexCount, entry + 10, 2);
        std::memcpy(&r.firstIndex, entry + 12, 2);
        std::memcpy(&r.indexCount, entry + 14, 2);
        if (!InsideMesh(*r.mesh, r)) {
            r = {};
            (void)container->Release();
            return nullptr;
        }
        // Record() hands out entries below this count, so a record becomes visible only after its
        // ranges have been checked.
        container->recordCount = i + 1;
    }
    return container;
}

}  // namespace vhgl
