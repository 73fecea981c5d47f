// The G1M reader's state, shared by the container, geometry and simulation-chunk readers: the
// stream with the bytes left in the innermost chunk or section, the block's two cursors and the
// skeletons read so far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_data.h"

namespace vhgl {

class CModelReader {
public:
    CModelReader(IInputStream* stream, CDX9GraphicsDevice* device, ICreateModelDataCallBack* callback)
        : stream_(stream), device_(device), callback_(callback) {}

    // The block: the object at its start, the upward cursor after it, the downward at its end.
    void Begin(CModelData* model, std::uint8_t* block, std::size_t size);

    // Reads exactly n bytes of the current scope; false on a short read or past the scope's end.
    [[nodiscard]] bool Read(void* out, std::uint64_t n);
    [[nodiscard]] bool ReadU32(std::uint32_t* out) { return Read(out, 4); }
    [[nodiscard]] bool Skip(std::uint64_t n);
    // Opens a scope of n bytes inside the current one; Leave skips what it left unread.
    [[nodiscard]] bool Enter(std::uint64_t n, std::uint64_t* saved);
    [[nodiscard]] bool Leave(std::uint64_t saved);
    [[nodiscard]] std::uint64_t Left() const { return left_; }
    // Whether count records of at least recordBytes each fit in what the scope has left.
    [[nodiscard]] bool Fits(std::uint64_t count, std::uint64_t recordBytes) const {
        return recordBytes == 0 || count <= left_ / recordBytes;
    }
    // The bytes the stream itself may still deliver (beyond any scope).
    void SetLimit(std::uint64_t n) { left_ = n; }

    // Room at the upward cursor (aligned to 8) or below the downward cursor (aligned to 16),
    // zeroed; null when the block is exhausted.
    [[nodiscard]] void* Up(std::uint64_t bytes);
    [[nodiscard]] void* Down(std::uint64_t bytes);
    template <typename T>
    [[nodiscard]] T* UpArray(std::uint64_t count) {
        return count > (UINT64_MAX / sizeof(T)) ? nullptr : static_cast<T*>(Up(count * sizeof(T)));
    }
    template <typename T>
    [[nodiscard]] T* DownArray(std::uint64_t count) {
        return count > (UINT64_MAX / sizeof(T)) ? nullptr : static_cast<T*>(Down(count * sizeof(T)));
    }
    // Reads bytes of the stream into room at one end; null on failure.
    [[nodiscard]] void* ReadUp(std::uint64_t bytes);
    [[nodiscard]] void* ReadDown(std::uint64_t bytes);

    // Chunk readers (chunk head already read; the scope is the chunk's body).
    [[nodiscard]] bool ReadSkeleton(std::uint32_t chunkSize);
    [[nodiscard]] bool ReadInverseBindMatrices();
    [[nodiscard]] bool ReadGeometry(std::uint32_t version, std::uint32_t valueAreaSize);
    [[nodiscard]] bool ReadCloth(std::uint32_t version);         // NUNO
    [[nodiscard]] bool ReadClothVertices(std::uint32_t version); // NUNV
    [[nodiscard]] bool ReadSoftBodies(std::uint32_t version);    // NUNS
    [[nodiscard]] bool ReadHair(std::uint32_t version);
    [[nodiscard]] bool ReadExtras(std::uint32_t version);
    [[nodiscard]] bool ReadCollision();
    // After the whole file: palette sizes and offsets of the mesh groups.
    [[nodiscard]] bool FinalizeMeshGroups(std::uint32_t version);
    // Checks every index a submesh, layout or group names against its table.
    [[nodiscard]] bool CheckIndexes() const;

    [[nodiscard]] CModelData* Model() const { return model_; }
    [[nodiscard]] std::uint32_t GeometryVersion() const { return geometryVersion_; }

private:
    // Section readers of G1MG (the scope is the section's body).
    bool ReadMeshStates();
    bool ReadMaterials();
    bool ReadParameterSets(std::uint32_t valueAreaSize);
    bool ReadVertexBuffers(std::uint32_t version);
    bool ReadVertexLayouts();
    bool ReadBoneMaps();
    bool ReadIndexBuffers(std::uint32_t version);
    bool ReadSubmeshes();
    bool ReadMeshGroups(std::uint32_t version);
    // Wrapped chunks: the sub-chunk loop, calling read(kind) for each sub-chunk.
    template <typename Fn>
    bool ReadWrapped(Fn&& read);

    friend class CModelReaderAccess;
    IInputStream* stream_;
    CDX9GraphicsDevice* device_;
    ICreateModelDataCallBack* callback_;
    CModelData* model_ = nullptr;
    std::uint8_t* up_ = nullptr;
    std::uint8_t* down_ = nullptr;
    std::uint64_t left_ = UINT64_MAX;
    std::uint32_t geometryVersion_ = 0;
    std::uint32_t skeletonCount_ = 0;
    S_MODEL_SKELETON_SET* skeletons_ = nullptr;
};

// Four ASCII digits as the number they spell ("0400" is 400); 0 for anything else.
[[nodiscard]] std::uint32_t VersionNumber(std::uint32_t version);

}  // namespace vhgl
