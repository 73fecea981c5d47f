// Binding tables (one per compiled program of a shader: per parameter slot the constant's handle
// in the program's constant table, its register code and element count), the register map that
// register reservation fills, and the check of the program profiles a shader library names.
#pragma once

#include <cstdint>

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9ShaderConstTable;
class IMemoryAllocator;
struct S_SHADER_PARAMETER_BLOCK;

// A slot: the handle (0 none) and a word with the register code in its low half (0xFFFF none)
// and the element count in its high half.
struct S_BINDING_SLOT {
    std::uint32_t handle;
    std::uint32_t code;
};

struct S_BINDING_TABLE {
    CDX9ShaderConstTable* program;  // one reference held
    std::uint32_t slotCount;
    S_BINDING_SLOT* slots;  // right behind the table
    IMemoryAllocator* allocator;
};

inline constexpr std::uint32_t kNoRegisterCode = 0xFFFF;

// A table of zero slots holding one reference to the program; null when the memory is refused
// (the program is not referenced then). A null allocator takes the system's current one.
[[nodiscard]] S_BINDING_TABLE* CreateBindingTable(std::uint32_t slotCount, CDX9ShaderConstTable* program,
                                                  IMemoryAllocator* allocator);
// Drops the program reference and frees the table.
void DestroyBindingTable(S_BINDING_TABLE* table);

// Fills the slots from firstSlot on with the block's vertex- (pixel-) visible parameters that the
// mask admits (bit i admits parameter i; none above 63). False when the slots run out.
bool BindVertexConstants(S_BINDING_TABLE& table, const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t firstSlot,
                         std::uint64_t mask);
bool BindPixelConstants(S_BINDING_TABLE& table, const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t firstSlot,
                        std::uint64_t mask);

// Registers given out: bool and int registers 0-31, float registers 0-1023.
struct S_REGISTER_MAP {
    std::uint32_t boolRegisters;
    std::uint32_t intRegisters;
    std::uint64_t floatRegisters[16];
};

void ClearRegisterMap(S_REGISTER_MAP& map);
// Whether any register of the range is used; false for sampler and unknown sets. A float range
// that reaches past register 1023 counts as used.
[[nodiscard]] bool IsRegisterRangeUsed(const S_REGISTER_MAP& map, std::uint32_t code, std::uint32_t count);
// Marks the range; the part of a float range past register 1023 is not kept.
void MarkRegisterRange(S_REGISTER_MAP& map, std::uint32_t code, std::uint32_t count);

// Whether the device runs programs of both profile codes (0: none needed).
[[nodiscard]] bool SupportsProfiles(CDX9GraphicsDevice* device, std::uint32_t vertexCode, std::uint32_t pixelCode);

}  // namespace vhgl
