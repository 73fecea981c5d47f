// The effect meshes: every mesh that mesh particles draw comes from one G1EM file, read once into
// a mesh container. The container owns, per mesh, a vertex declaration and a vertex and an index
// stream on the graphics device, and a table of records (one indexed draw of one mesh each) that
// effect data name by index.
//
// G1EM file, little-endian: "ME1G", version 0, a word not read, mesh count M (u16), record count R
// (u16); then M meshes: element count n (at most 11), n vertex elements of 8 bytes (the stream
// field is replaced by 0), vertex count and stride, index count and format (1 16-bit, 2 32-bit,
// any other value one byte per index), the vertex bytes, the index bytes; then R records of 16
// bytes: mesh index (below M), primitive type, minimum vertex index, vertex count, first index and
// index count (u16 each).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class IInputStream;
class IMemoryAllocator;
class ICreateEffectMeshContainerCallBack;

inline constexpr std::uint32_t kEffectMeshMagic = 0x4731454D;  // "ME1G"
inline constexpr std::uint32_t kEffectMeshHeaderBytes = 16;
inline constexpr std::uint32_t kEffectMeshMaxElements = 11;
inline constexpr std::uint32_t kEffectMeshRecordBytes = 16;
// The instance elements on stream 1 that come before a mesh's own in its declaration.
inline constexpr std::uint32_t kEffectMeshInstanceElements = 5;

struct S_EFFECT_MESH {
    CDX9VertexDeclaration* declaration;
    CDX9VertexStream* vertexStream;
    CDX9IndexStream* indexStream;
    std::uint32_t stride;
    std::uint32_t offsets[2];  // of the vertex and the index stream: 0
};

struct S_EFFECT_MESH_RECORD {
    const S_EFFECT_MESH* mesh;
    std::uint32_t primitiveType;  // points, lines, line strip, triangles, triangle strip, triangle fan
    std::uint16_t minVertex;
    std::uint16_t vertexCount;
    std::uint16_t firstIndex;
    std::uint16_t indexCount;
};

class CEffectMeshContainer final : public CSafeResource {
public:
    // Releases every mesh's declaration and streams.
    ~CEffectMeshContainer() override;
    // The destructor, then the memory back to the allocator.
    void OnLastRelease() override;

    [[nodiscard]] const S_EFFECT_MESH_RECORD* Record(std::uint32_t i) const {
        return i < recordCount ? &records[i] : nullptr;
    }

    std::uint32_t meshCount = 0;
    std::uint32_t recordCount = 0;
    IMemoryAllocator* allocator = nullptr;
    S_EFFECT_MESH* meshes = nullptr;
    S_EFFECT_MESH_RECORD* records = nullptr;

private:
    friend CEffectMeshContainer* ReadEffectMeshFile(CDX9GraphicsDevice*, IInputStream*, IMemoryAllocator*,
                                                    ICreateEffectMeshContainerCallBack*);
    CEffectMeshContainer() = default;
};

// The bytes of a container of `meshes` and `records`: the object, the meshes, then the records on
// a 16-byte boundary, all in 16-byte units.
[[nodiscard]] constexpr std::size_t EffectMeshContainerSize(std::uint32_t meshes, std::uint32_t records) {
    return 16 * ((sizeof(CEffectMeshContainer) + meshes * sizeof(S_EFFECT_MESH) + 15) >> 4) +
           records * sizeof(S_EFFECT_MESH_RECORD);
}

// What one stream of a mesh is made from.
struct S_EFFECT_MESH_VERTICES {
    std::uint32_t count;
    std::uint32_t stride;
};
struct S_EFFECT_MESH_INDICES {
    std::uint32_t count;
    std::uint32_t format;  // 1 16-bit, 2 32-bit, else one byte per index
};
template <typename Stream>
struct S_EFFECT_MESH_STREAM {
    Stream* stream;
    std::uint32_t offset;
};

// Makes a mesh's streams from the bytes that follow in the input. Each fills the stream record
// and the byte count it takes from the input.
class ICreateEffectMeshContainerCallBack {
public:
    virtual ~ICreateEffectMeshContainerCallBack();
    [[nodiscard]] virtual bool CreateVertexStream(S_EFFECT_MESH_STREAM<CDX9VertexStream>* out, std::uint64_t* bytes,
                                                  const S_EFFECT_MESH_VERTICES& vertices, IInputStream* input,
                                                  CDX9GraphicsDevice* device) = 0;
    [[nodiscard]] virtual bool CreateIndexStream(S_EFFECT_MESH_STREAM<CDX9IndexStream>* out, std::uint64_t* bytes,
                                                 const S_EFFECT_MESH_INDICES& indices, IInputStream* input,
                                                 CDX9GraphicsDevice* device) = 0;
};

// The hook used when none is given: a static stream of the bytes needed on the device, filled
// straight from the input; false when the bytes are not all there (or pass what a 32-bit stream
// holds).
[[nodiscard]] ICreateEffectMeshContainerCallBack* DefaultEffectMeshHook();

// Null for a null stream, a bad header, a mesh or record that does not read or build; whatever was
// built is released then. A null allocator is the system's default one, a null hook the default.
[[nodiscard]] CEffectMeshContainer* ReadEffectMeshFile(CDX9GraphicsDevice* device, IInputStream* stream,
                                                       IMemoryAllocator* allocator,
                                                       ICreateEffectMeshContainerCallBack* hook);

}  // namespace vhgl
