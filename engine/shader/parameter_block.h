// Shader parameters by name: the declaration tables that name them, the chains that collect the
// tables of a shader and its accessories, and the parameter block that keeps their values and
// remembers which changed since the last upload.
//
// This is the part of the block that the accessories write through: building a block over a
// chain, finding a parameter by name, and the compare-and-store of its value. The binding to the
// programs' constants and the upload come with the shaders themselves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

// Parameter kinds.
inline constexpr std::uint8_t kParameterFloat = 1;
inline constexpr std::uint8_t kParameterFloat2 = 2;
inline constexpr std::uint8_t kParameterFloat3 = 3;
inline constexpr std::uint8_t kParameterFloat4 = 4;
inline constexpr std::uint8_t kParameterInt = 5;
inline constexpr std::uint8_t kParameterBool = 6;
inline constexpr std::uint8_t kParameterMatrix = 7;

// Stage bits of a declaration.
inline constexpr std::uint8_t kParameterVertexStage = 0x1;
inline constexpr std::uint8_t kParameterPixelStage = 0x2;

// Where a parameter's value lives.
inline constexpr std::uint16_t kParameterNoValue = 0;
inline constexpr std::uint16_t kParameterInline = 1;

// One declared parameter: its name as the programs declare it, the stages that read it, its kind
// and its element count (0 for a single value).
struct S_PARAMETER_DESC {
    const char* name;
    std::uint8_t stages;
    std::uint8_t kind;
    std::uint16_t count;
};

// A run of declarations: the chain is walked from the newest node back through `previous`; each
// node starts where the one before it ends.
struct S_PARAMETER_RANGE {
    const S_PARAMETER_RANGE* previous = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    const S_PARAMETER_DESC* descs = nullptr;
};

// Parameters in the chain whose newest node is `head`.
[[nodiscard]] std::uint32_t ChainParameterCount(const S_PARAMETER_RANGE* head);
// The index of the first declaration named `name`, walking from the head; -1 when none.
[[nodiscard]] int FindParameter(const S_PARAMETER_RANGE* head, const char* name);

struct S_SHADER_PARAMETER {
    std::uint16_t kind = 0;
    std::uint16_t storage = kParameterNoValue;
    std::uint16_t elements = 0;
    float value[4] = {};
};

// A block of parameters in memory of its owner. Only the first 64 parameters have change bits.
struct S_SHADER_PARAMETER_BLOCK {
    std::uint64_t changed = 0;
    std::uint64_t active = 0;
    const S_PARAMETER_RANGE* declarations = nullptr;
    std::uint32_t count = 0;
    S_SHADER_PARAMETER* parameters = nullptr;
};

// Bytes a block of `count` parameters needs.
[[nodiscard]] std::size_t ParameterBlockBytes(std::uint32_t count);
// Builds a block in `memory` (`size` bytes, 8-byte aligned) for the chain: every single value of
// kinds 1 to 4 and every int or bool array of at most four elements is held inline, zero. Null
// when the memory is too small or misaligned.
[[nodiscard]] S_SHADER_PARAMETER_BLOCK* InitParameterBlock(void* memory, std::size_t size,
                                                          const S_PARAMETER_RANGE* head);

// Marks parameter `index` changed (no bit above 63).
void MarkParameterChanged(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);

// Compare-and-store of x, y and z: when the parameter is not held inline or one of the three
// differs (unordered comparisons count as different), the three are stored, the parameter is
// held inline and it is marked changed; otherwise nothing changes. False for an index outside
// the block.
bool SetShaderVector3(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z);

}  // namespace vhgl
