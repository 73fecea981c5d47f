// The G-buffer: the process-wide table of G-buffer options per shader type (how a type's
// G-buffer pass is laid out: depth in a render target, number of render targets), and the
// "GBuffer" accessory that records a shader type's options when its shader is built and gives the
// pixel program the transposed inverse of the camera's view before each draw.
#pragma once

#include <cstdint>

#include "engine/shader/shader_accessory.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class IMemoryAllocator;

struct S_GBUFFER_OPTIONS {
    std::int32_t shaderType;  // 0 marks a free record
    std::int32_t reserved;
    std::int32_t depthInMRT;
    std::int32_t mrtNum;
};
static_assert(sizeof(S_GBUFFER_OPTIONS) == 16);

class CGBufferAccOptions final : public CResource {
public:
    CGBufferAccOptions() = default;
    ~CGBufferAccOptions() override = default;
    // Frees allocated storage through its allocator; the table then holds nothing.
    void ReleaseStorage();
    void OnLastRelease() override { ReleaseStorage(); }
    // Gives the table records to fill (the caller keeps them alive); `storage` is what
    // ReleaseStorage frees through `allocator`, or null for records the caller owns.
    void SetStorage(S_GBUFFER_OPTIONS* records, std::uint32_t capacity, IMemoryAllocator* allocator, void* storage);

    [[nodiscard]] S_GBUFFER_OPTIONS* FindOptions(std::int32_t shaderType);
    // A record for a new type, or null: when the type is present, without capacity, or full.
    [[nodiscard]] S_GBUFFER_OPTIONS* AddOptions(std::int32_t shaderType);

    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
    S_GBUFFER_OPTIONS* records = nullptr;
    IMemoryAllocator* allocator = nullptr;
    void* storage = nullptr;
};

// Records the process-wide table is given at start-up.
inline constexpr std::uint32_t kGBufferOptionRecords = 32;
// The process-wide table, made on first use with room for 32 shader types.
[[nodiscard]] CGBufferAccOptions& GetGBufferAccOptions();
// Tests: empties the table and gives it its 32 records again.
void ResetGBufferAccOptions();

// ---- "GBuffer": mITW2V (the transposed inverse of the rolled view), mShdID (the material's).
class CGBufferAccessory final : public CShaderAccessory {
public:
    enum : std::uint32_t { kITW2V = 0, kShdID = 1 };
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    S_MATRIX viewSpace{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

class CGBufferAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CGBufferAccessoryCreator() : CShaderAccessoryCreator("GBuffer") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Null for a negative "ShaderType" or a full options table.
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

}  // namespace vhgl
