// The instance context of an instanced model: up to three sets of the per-instance vertex streams
// (one filled while the device reads another), the fill callback the display lists write through,
// and the instance records that reserve ranges of instance slots per draw.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9VertexStream;
class CModelData;
class CModelInstanceContext;
class IMemoryAllocator;
struct S_DX9_VERTEX_ELEMENT;

inline constexpr std::uint32_t kInstanceSlotColumns = 8;

// An instance record (the caller's memory): the slots' instance counts and first-instance
// indexes, row by row of eight columns.
struct S_INSTANCE_RECORD {
    const void* key = nullptr;
    S_INSTANCE_RECORD* next = nullptr;
    std::uint16_t* nextInstance = nullptr;
    CModelInstanceContext* context = nullptr;
    std::uint16_t* counts = nullptr;
    std::uint16_t* firsts = nullptr;
    std::uint32_t slotCount = 0;
    std::int32_t base = -1;
};

// What a fill callback is asked to write: the slot, the source matrix and an optional colour.
struct S_INSTANCE_FILL_REQUEST {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    const S_MATRIX* source = nullptr;
    const S_VECTOR4* color = nullptr;
    const std::uint16_t* counts = nullptr;
    const std::uint16_t* firsts = nullptr;
};
using InstanceFillCallback = bool (*)(CModelInstanceContext& context, const S_INSTANCE_FILL_REQUEST& request);

// One instance record of the matrix-and-colour layout: the matrix's upper 4x3 as three float4
// columns, then the colour as a float4 (white without one): 64 bytes at `out`.
inline constexpr std::uint32_t kInstanceMatrixColorBytes = 64;
void WriteInstanceMatrixColor(void* out, const S_MATRIX& matrix, const S_VECTOR4* color);

// Writes the matrix's upper 4x3 as three float4 columns (48 bytes) at the slot's next instance.
bool FillInstanceMatrix(CModelInstanceContext& context, const S_INSTANCE_FILL_REQUEST& request);
// The same and a float4 colour (white without one): 64 bytes.
bool FillInstanceMatrixColor(CModelInstanceContext& context, const S_INSTANCE_FILL_REQUEST& request);

class CModelInstanceContext final : public CResource {
public:
    void OnLastRelease() override;

    // Returns the callback now active (see model_instance.cpp).
    InstanceFillCallback SetFillCallback(InstanceFillCallback callback, bool lock);
    void AddInstanceRecord(const void* key, S_INSTANCE_RECORD* record);
    [[nodiscard]] S_INSTANCE_RECORD* FindInstanceRecord(const void* key) const;
    void RemoveInstanceRecord(const void* key);
    void LayoutInstanceRecord(S_INSTANCE_RECORD* record);

    IMemoryAllocator* allocator = nullptr;
    CDX9VertexStream* streams[3][4] = {};
    std::uint16_t unused = 0;
    std::uint16_t instanceCount = 0;
    std::uint8_t streamNumbers[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::uint8_t streamCount = 0;
    std::uint8_t fillSet = 0;
    std::uint8_t drawSet = 0;
    std::uint8_t setCount = 0;
    std::uint16_t nextInstance = 0;
    S_INSTANCE_RECORD* records = nullptr;
    InstanceFillCallback fillCallback = nullptr;
    void* locked[4] = {};

private:
    friend CModelInstanceContext* CreateModelInstanceContext(CModelData*, CDX9GraphicsDevice*, std::uint32_t,
                                                             std::uint32_t, IMemoryAllocator*, std::uint32_t);
    CModelInstanceContext() { SetRefCount(1); }
    ~CModelInstanceContext() override;
};

// The context of an instanced model (SetupInstancing done); null without index buffers or memory.
[[nodiscard]] CModelInstanceContext* CreateModelInstanceContext(CModelData* model, CDX9GraphicsDevice* device,
                                                                std::uint32_t usage, std::uint32_t setCount,
                                                                IMemoryAllocator* allocator, std::uint32_t extraSlots);

// Three or four elements of four floats on one stream at offsets 0, 16, 32 (and 48); the count.
std::uint32_t MakeInstanceElements3(S_DX9_VERTEX_ELEMENT* elements, std::uint16_t stream, std::uint8_t usage0,
                                    std::uint8_t index0, std::uint8_t usage1, std::uint8_t index1,
                                    std::uint8_t usage2, std::uint8_t index2);
std::uint32_t MakeInstanceElements4(S_DX9_VERTEX_ELEMENT* elements, std::uint16_t stream, std::uint8_t usage0,
                                    std::uint8_t index0, std::uint8_t usage1, std::uint8_t index1,
                                    std::uint8_t usage2, std::uint8_t index2, std::uint8_t usage3,
                                    std::uint8_t index3);

}  // namespace vhgl
