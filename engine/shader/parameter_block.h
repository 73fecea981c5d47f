// Shader parameters by name: the declaration tables that name them, the chains that collect the
// tables of a shader and its accessories, and the parameter block that keeps their values,
// remembers which changed since the last upload and which the current programs read, and uploads
// exactly those through the programs' constant tables or straight into device registers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9ShaderConstTable;
class IMemoryAllocator;
struct S_BINDING_TABLE;
struct S_REGISTER_MAP;
struct S_MATRIX;

// Parameter kinds.
inline constexpr std::uint8_t kParameterFloat = 1;
inline constexpr std::uint8_t kParameterFloat2 = 2;
inline constexpr std::uint8_t kParameterFloat3 = 3;
inline constexpr std::uint8_t kParameterFloat4 = 4;
inline constexpr std::uint8_t kParameterInt = 5;
inline constexpr std::uint8_t kParameterBool = 6;
inline constexpr std::uint8_t kParameterMatrix = 7;

// Stage bits of a declaration (bits 2 to 5 are carried by the built-in tables, read by nothing).
inline constexpr std::uint8_t kParameterVertexStage = 0x1;
inline constexpr std::uint8_t kParameterPixelStage = 0x2;

// Where a parameter's value lives.
inline constexpr std::uint16_t kParameterNoValue = 0;
inline constexpr std::uint16_t kParameterInline = 1;
inline constexpr std::uint16_t kParameterBoundData = 2;     // BindParameterData
inline constexpr std::uint16_t kParameterBoundConstants = 4;  // WriteShaderConstants
inline constexpr std::uint16_t kParameterOutside = 5;       // written straight to the device by its owner

inline constexpr std::int32_t kNoRegister = -1;

// Bytes of one element of a kind (0 for an unknown kind) and float4 registers per element.
[[nodiscard]] std::uint32_t ParameterElementBytes(std::uint32_t kind);
[[nodiscard]] std::uint32_t ParameterElementRegisters(std::uint32_t kind);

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
// The same search giving index OR (position in its node << 8); -1 when none.
[[nodiscard]] int FindParameterHandle(const S_PARAMETER_RANGE* head, const char* name);
// The declaration of parameter `index`, or null.
[[nodiscard]] const S_PARAMETER_DESC* FindParameterDesc(const S_PARAMETER_RANGE* head, std::uint32_t index);

struct S_SHADER_PARAMETER {
    std::uint32_t vertexHandle = 0;  // constant handles in the current programs' tables, 0 none
    std::uint32_t pixelHandle = 0;
    std::int32_t vertexRegister = kNoRegister;  // register codes: bits 12-15 the set, 0-11 the number
    std::int32_t pixelRegister = kNoRegister;
    std::uint16_t kind = 0;
    std::uint16_t storage = kParameterNoValue;
    std::uint16_t elements = 0;  // declared count, or what fits the bound memory
    std::uint16_t pendingFirst = 0;
    std::uint16_t pendingCount = 0;
    std::uint16_t vertexElements = 0;  // the constant's element count in the current programs
    std::uint16_t pixelElements = 0;
    std::int16_t vertexSlot = -1;  // position among the block's vertex-visible parameters
    std::int16_t pixelSlot = -1;
    float value[4] = {};       // the value when held inline
    void* data = nullptr;      // bound memory otherwise
    std::uint32_t dataBytes = 0;
};

// A block of parameters. Only the first 64 parameters have change bits.
struct S_SHADER_PARAMETER_BLOCK {
    std::uint64_t changed = 0;
    std::uint64_t active = 0;
    const CDX9ShaderConstTable* vertexProgram = nullptr;
    const CDX9ShaderConstTable* pixelProgram = nullptr;
    const S_PARAMETER_RANGE* declarations = nullptr;
    IMemoryAllocator* allocator = nullptr;  // null for a block in its owner's memory
    std::int32_t refCount = 1;
    std::uint32_t count = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t pixelCount = 0;
    // The state manager's common block binds and uploads only its enabled parameters, and counts
    // their slots over those alone.
    bool common = false;
    std::uint64_t enabled = ~std::uint64_t{0};
    S_SHADER_PARAMETER* parameters = nullptr;
};

// Bytes a block of `count` parameters needs.
[[nodiscard]] constexpr std::size_t ParameterBlockBytes(std::uint32_t count) {
    return sizeof(S_SHADER_PARAMETER_BLOCK) + std::size_t{count} * sizeof(S_SHADER_PARAMETER);
}
// Builds a block in `memory` (`size` bytes, 8-byte aligned) for the chain. Null when the memory
// is too small or misaligned.
[[nodiscard]] S_SHADER_PARAMETER_BLOCK* InitParameterBlock(void* memory, std::size_t size,
                                                          const S_PARAMETER_RANGE* head);
// A block with `extraBytes` more bytes behind it, from the allocator (null: the system's current
// one); null on failure.
[[nodiscard]] S_SHADER_PARAMETER_BLOCK* CreateParameterBlock(IMemoryAllocator* allocator,
                                                            const S_PARAMETER_RANGE* head, std::size_t extraBytes);
void AddRefParameterBlock(S_SHADER_PARAMETER_BLOCK& block);
// Drops one reference; at 0 a block with an allocator goes back to it. The new count.
std::int32_t ReleaseParameterBlock(S_SHADER_PARAMETER_BLOCK* block);
// Makes a block the common block with that enabled mask: the slots are counted again.
void SetEnabledMask(S_SHADER_PARAMETER_BLOCK& block, std::uint64_t enabled);
// Whether parameter i takes part in binding and upload (always, outside the common block).
[[nodiscard]] bool IsParameterEnabled(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);

// The parameter the hint names when its name matches, else the full search; a handle or -1.
[[nodiscard]] int FindParameterWithHint(const S_SHADER_PARAMETER_BLOCK& block, int hint, const char* name);
// The index of the parameter a handle names, confirmed by name; -1 when none.
[[nodiscard]] int FindParameterByHandle(const S_SHADER_PARAMETER_BLOCK& block, int handle, const char* name);

// Marks parameter `index` changed (no bit above 63).
void MarkParameterChanged(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);
// Widens the pending range of a parameter with bound memory to cover [first, first + count) and
// marks it changed; nothing without bound memory.
void MarkShaderConstantsDirty(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first,
                              std::uint32_t count);
// Every parameter with a value: changed over the elements the programs read.
void MarkAllChanged(S_SHADER_PARAMETER_BLOCK& block);

// Single values. These store and mark changed; SetShaderVector3 and UpdateShaderVectorParameter
// only when the value differs (unordered comparisons count as different). False for an index
// outside the block.
bool SetFloatParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float value);
bool SetFloat2Parameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y);
bool SetFloat3Parameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z);
bool SetShaderVector3(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z);
bool UpdateShaderVectorParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const float value[4]);
bool SetIntParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t value);
bool SetBoolParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t value);
// Into the bound memory of a matrix; false without room for it.
bool SetMatrixParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const S_MATRIX& matrix);

// Arrays (elements first .. first + count - 1). Writes past the bound memory are cut to it.
void SetParameterValues(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t kind,
                        std::uint32_t count, const void* data);
void WriteParameterRange(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first,
                         std::uint32_t count, const std::int32_t* data);
void WriteFloat2Range(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const float* data);
void WriteFloat4Range(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const float* data);
void WriteMatrixRange(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const S_MATRIX* data);

// Binds (or with null data or 0 bytes unbinds) owner memory as the parameter's value. False for
// small int and bool arrays and for single values other than matrices.
bool WriteShaderConstants(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, void* data, std::uint32_t bytes);
bool BindParameterData(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, void* data, std::uint32_t bytes);

// Takes the handles and registers of a program's binding table from firstSlot on.
void BindToVertexProgram(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                         bool force);
void BindToPixelProgram(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                        bool force);

// Uploads what changed and is active: both sides (constant table, else registers), or one side
// through the constant table only. Clears the pending ranges and `changed`.
void UploadBoth(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device);
void UploadVertex(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device);
void UploadPixel(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device);

// Gives every vertex- (pixel-) visible parameter the register its binding slot names, checked
// against the map and the block's own ranges. -1 when all got theirs, else the first that failed.
[[nodiscard]] int ReserveVertexRegisters(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding,
                                         std::uint32_t firstSlot, S_REGISTER_MAP& map);
[[nodiscard]] int ReservePixelRegisters(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding,
                                        std::uint32_t firstSlot, S_REGISTER_MAP& map);

}  // namespace vhgl
