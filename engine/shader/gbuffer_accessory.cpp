/*
 * Keeps a process-wide table of G-buffer options by shader type and implements the accessory that
 * feeds a shader its transposed inverse view. The creator runs first: it enters the type's options
 * in the table and then constructs the accessory in the caller's memory. ReserveParameters then
 * chains the two parameters to the declarations, and UpdateParameters writes the matrix through
 * the shader's own block. The table runs on a static array, so it has no allocator or storage to
 * free.
 */
#include "engine/shader/gbuffer_accessory.h"

#include <new>

#include "engine/shader/accessory_support.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"

namespace vhgl {
namespace {

const S_PARAMETER_DESC kGBufferParameters[2] = {
    {"mITW2V", kParameterPixelStage, kParameterMatrix, 0},
    {"mShdID", kParameterPixelStage, kParameterInt, 0},
};

// The records the process-wide table starts with (the table is never given any otherwise, and
// without records every "GBuffer" accessory, and so every G-buffer shader, would fail).
S_GBUFFER_OPTIONS g_records[kGBufferOptionRecords];

// Compares element by element, with i = 6 meaning row 1, column 2. A NaN equals nothing, so a
// matrix holding one counts as different.
bool SameMatrix(const S_MATRIX& a, const float* b) {
    for (int i = 0; i < 16; ++i) {
        if (!(a.m[i / 4][i % 4] == b[i])) return false;
    }
    return true;
}

}  // namespace

void CGBufferAccOptions::ReleaseStorage() {
    if (storage != nullptr) {
        if (allocator != nullptr) allocator->Free(storage);
        records = nullptr;
        storage = nullptr;
    }
    // Zero counts alone make the table empty: records the caller owns keep their pointer, but both
    // searches are bounded by these numbers.
    count = 0;
    capacity = 0;
}

void CGBufferAccOptions::SetStorage(S_GBUFFER_OPTIONS* recordArray, std::uint32_t size, IMemoryAllocator* owner,
                                    void* memory) {
    // Must run before the members change, since it frees the old storage through the old
    // allocator.
    ReleaseStorage();
    records = recordArray;
    capacity = recordArray != nullptr ? size : 0;
    allocator = owner;
    storage = memory;
    count = 0;
}

S_GBUFFER_OPTIONS* CGBufferAccOptions::FindOptions(std::int32_t shaderType) {
    for (std::uint32_t i = 0; i < count && i < capacity; ++i) {
        if (records[i].shaderType == shaderType) return &records[i];
    }
    return nullptr;
}

S_GBUFFER_OPTIONS* CGBufferAccOptions::AddOptions(std::int32_t shaderType) {
    if (FindOptions(shaderType) != nullptr || capacity == 0) return nullptr;
    // Taking the first free record keeps the used ones at the front, where FindOptions looks.
    for (std::uint32_t i = 0; i < capacity; ++i) {
        if (records[i].shaderType != 0) continue;
        records[i].shaderType = shaderType;
        ++count;
        return &records[i];
    }
    return nullptr;
}

CGBufferAccOptions& GetGBufferAccOptions() {
    // The static initialiser runs once, so later calls return the table with its records kept.
    static CGBufferAccOptions* table = [] {
        static CGBufferAccOptions instance;
        instance.SetStorage(g_records, kGBufferOptionRecords, nullptr, nullptr);
        return &instance;
    }();
    return *table;
}

void ResetGBufferAccOptions() {
    CGBufferAccOptions& table = GetGBufferAccOptions();
    table.ReleaseStorage();
    // The static records outlive ReleaseStorage; left as they are, their old types would still
    // count as taken in AddOptions.
    for (S_GBUFFER_OPTIONS& r : g_records) r = S_GBUFFER_OPTIONS{};
    table.SetStorage(g_records, kGBufferOptionRecords, nullptr, nullptr);
}

const S_PARAMETER_RANGE* CGBufferAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 2, kGBufferParameters);
}

void CGBufferAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    // Parameter indices are relative to the node's place in the block: a node starting at 5 has
    // its matrix at 5 and its shader id at 6.
    const std::uint32_t index = node.first + kITW2V;
    if (block == nullptr || shader.stateManager == nullptr || !ParameterUsed(*block, index)) return;
    S_MATRIX inverse;
    // A singular view has no inverse: the parameter keeps its last value.
    if (!MatrixInverse(inverse, shader.stateManager->CurrentCamera().rolledView)) return;
    viewSpace = MatrixTranspose(inverse);
    S_SHADER_PARAMETER& p = block->parameters[index];
    // The accessory binds no storage of its own; without any there is nothing to write.
    if (p.data == nullptr || p.dataBytes < sizeof viewSpace) return;
    // An unchanged matrix is not marked, which spares it being treated as a new value.
    if (SameMatrix(viewSpace, static_cast<const float*>(p.data))) return;
    MarkParameterChanged(*block, index);
    *static_cast<S_MATRIX*>(p.data) = viewSpace;
}

std::uint32_t CGBufferAccessoryCreator::GetParameterCount(const void*) const { return 2; }

// Has to cover the object that Create constructs, as Create is given only the memory and no size.
std::uint32_t CGBufferAccessoryCreator::GetSize(const void*) const { return sizeof(CGBufferAccessory); }

CShaderAccessory* CGBufferAccessoryCreator::Create(void* memory, const void* record) const {
    if (memory == nullptr) return nullptr;
    std::int32_t type = 0;
    // A record without the option passes with type 0; only a negative value that is present is
    // refused.
    if (FindAccessoryOption(record, "ShaderType", &type) && type < 0) return nullptr;
    std::int32_t depthInMrt = 0;
    std::int32_t mrtNum = 0;
    (void)FindAccessoryOption(record, "DepthInMRT", &depthInMrt);
    (void)FindAccessoryOption(record, "MRTNum", &mrtNum);
    CGBufferAccOptions& table = GetGBufferAccOptions();
    // The first shader of a type settles its options: a later one with other values still gets its
    // accessory, but the table keeps the earlier numbers.
    if (table.FindOptions(type) == nullptr) {
        S_GBUFFER_OPTIONS* added = table.AddOptions(type);
        if (added == nullptr) return nullptr;
        added->depthInMRT = depthInMrt;
        added->mrtNum = mrtNum;
    }
    auto* a = ::new (memory) CGBufferAccessory;
    a->next = nullptr;
    return a;
}

}  // namespace vhgl
