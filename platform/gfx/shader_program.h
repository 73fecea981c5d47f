// Our shader container and its constant table.
//
// A shader program is one container: which stage it is for, its program model, a table of the
// constants it reads (name, register set, first register, register count, class, type, rows,
// columns, elements, an optional default value) and the program text of the windowed back end.
// The demo-data builder writes containers (tools/databuild/shader_program_writer.h); devices make
// shaders from them and the constant table object below turns named writes into register writes.
//
// Container, little-endian, offsets from the start of the container:
//     0  4  magic "ZSHP"
//     4  4  version (kShaderProgramVersion)
//     8  1  stage (0 vertex, 1 pixel)
//     9  1  model major
//    10  1  model minor
//    11  1  flags: bit 0 the container has a constant table (else the constant count is 0)
//    12  4  constant count
//    16  4  offset of the constant records (24 bytes each)
//    20  4  offset of the string area;   24  4  its size
//    28  4  offset of the default area;  32  4  its size (a multiple of 4)
//    36  4  offset of the program text;  40  4  its size
//    44  4  total size of the container
// Constant record:
//     0  4  name offset in the string area (a non-empty NUL-terminated text inside the area)
//     4  1  register set (RegisterSet)   5  1  class (ConstantClass)
//     6  1  type (ConstantType)          7  1  rows (1-4)
//     8  1  columns (1-4)                9  1  0
//    10  2  elements (1 for a single value)
//    12  2  first register              14  2  register count (at least 1)
//    16  4  default value offset in the default area; 20  4  its size in bytes (0: none)
//
// Register layouts (how a value lands in float4, int4 or bool registers):
// - scalars and vectors: one register per element, the components in x, y, z, w;
// - row matrices (MatrixRows): one register per row, the row's columns in x, y, z, w;
// - column matrices (MatrixColumns): one register per column, the column's rows in x, y, z, w;
// - array element e starts right after element e - 1's registers;
// - components a register does not use are written as 0; nothing is written past the constant's
//   register count; bool registers take one value each (nonzero is 1).
// Values given to the setters are in the constant's logical order: element by element, each
// matrix row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace platform::gfx {

inline constexpr std::uint32_t kShaderProgramVersion = 1;
inline constexpr std::size_t kShaderProgramHeaderSize = 48;
inline constexpr std::size_t kShaderConstantRecordSize = 24;

enum class ShaderStage : std::uint8_t { Vertex = 0, Pixel = 1 };

enum class RegisterSet : std::uint8_t { Bool = 0, Int4 = 1, Float4 = 2, Sampler = 3 };

enum class ConstantClass : std::uint8_t {
    Scalar = 0,
    Vector = 1,
    MatrixRows = 2,
    MatrixColumns = 3,
    Object = 4,  // samplers and textures
    Struct = 5,
};

enum class ConstantType : std::uint8_t {
    Void = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Texture = 5,
    Texture1D = 6,
    Texture2D = 7,
    Texture3D = 8,
    TextureCube = 9,
    Sampler = 10,
    Sampler1D = 11,
    Sampler2D = 12,
    Sampler3D = 13,
    SamplerCube = 14,
};

struct ShaderConstant {
    std::string name;
    RegisterSet registerSet = RegisterSet::Float4;
    std::uint16_t registerIndex = 0;
    std::uint16_t registerCount = 1;
    ConstantClass constantClass = ConstantClass::Vector;
    ConstantType type = ConstantType::Float;
    std::uint8_t rows = 1;
    std::uint8_t columns = 4;
    std::uint16_t elements = 1;
    std::vector<std::uint8_t> defaultValue;  // empty: none; else 4-byte values in logical order
};

struct ShaderProgram {
    ShaderStage stage = ShaderStage::Vertex;
    std::uint8_t modelMajor = 3;
    std::uint8_t modelMinor = 0;
    bool hasConstantTable = true;
    std::vector<ShaderConstant> constants;
    std::string text;  // the windowed back end's program source
};

// Reads a container of exactly size bytes or fewer (the container's own size decides); false
// when any magic, version, count, offset, size or field is wrong. program is left empty then.
[[nodiscard]] bool ReadShaderProgram(const void* bytes, std::size_t size, ShaderProgram* program);
// The total size a container states, 0 when the header cannot be read.
[[nodiscard]] std::size_t ShaderProgramSize(const void* bytes, std::size_t available);
// The version word of a program (VertexProgramVersion / PixelProgramVersion form).
[[nodiscard]] std::uint32_t ProgramVersionWord(const ShaderProgram& program);

// Handles name constants of one table: index + 1; 0 is none.
using ConstantHandle = std::uint32_t;

struct ConstantDesc {
    const char* name = nullptr;  // lives as long as the table
    RegisterSet registerSet = RegisterSet::Float4;
    std::uint32_t registerIndex = 0;
    std::uint32_t registerCount = 0;
    ConstantClass constantClass = ConstantClass::Scalar;
    ConstantType type = ConstantType::Void;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t elements = 0;
    std::uint32_t bytes = 0;  // rows x columns x elements x 4
    const void* defaultValue = nullptr;  // null when the container has none
};

// The constants of one program and the register writes that set them. Every setter writes to the
// given device's vertex or pixel registers (by the program's stage) with one call for the whole
// register range of the constant, and fails (false, nothing written) for a null device, a handle
// of another table or 0, or a constant of the wrong kind (SetMatrix on a vector, SetVector on a
// matrix, any value setter on a sampler).
class ConstantTable : public RefCounted {
public:
    // From a container; null when it is not valid or carries no constant table.
    [[nodiscard]] static ConstantTable* Create(const void* program, std::size_t size);

    [[nodiscard]] virtual ShaderStage Stage() const = 0;
    [[nodiscard]] virtual std::uint32_t ConstantCount() const = 0;
    // The constant of that index (0-based), or 0.
    [[nodiscard]] virtual ConstantHandle GetConstant(std::uint32_t index) const = 0;
    // parent must be 0 (there are no structure members). The whole name must match.
    [[nodiscard]] virtual ConstantHandle GetConstantByName(ConstantHandle parent, const char* name) const = 0;
    // Writes up to *count descriptions (a constant has one) and sets *count to the number written.
    [[nodiscard]] virtual bool GetConstantDesc(ConstantHandle handle, ConstantDesc* desc, std::uint32_t* count) const = 0;
    // The sampler's register, or 0xFFFFFFFF when the handle is not a sampler.
    [[nodiscard]] virtual std::uint32_t GetSamplerIndex(ConstantHandle handle) const = 0;

    // Writes the default value of every constant that has one.
    [[nodiscard]] virtual bool SetDefaults(Device* device) const = 0;
    // Raw 4-byte values in logical order (floats for float constants, ints for int and bool).
    [[nodiscard]] virtual bool SetValue(Device* device, ConstantHandle handle, const void* data,
                                        std::uint32_t bytes) const = 0;
    [[nodiscard]] virtual bool SetBool(Device* device, ConstantHandle handle, bool value) const = 0;
    [[nodiscard]] virtual bool SetBoolArray(Device* device, ConstantHandle handle, const std::int32_t* values,
                                            std::uint32_t count) const = 0;
    [[nodiscard]] virtual bool SetInt(Device* device, ConstantHandle handle, std::int32_t value) const = 0;
    [[nodiscard]] virtual bool SetIntArray(Device* device, ConstantHandle handle, const std::int32_t* values,
                                           std::uint32_t count) const = 0;
    [[nodiscard]] virtual bool SetFloat(Device* device, ConstantHandle handle, float value) const = 0;
    [[nodiscard]] virtual bool SetFloatArray(Device* device, ConstantHandle handle, const float* values,
                                             std::uint32_t count) const = 0;
    // Scalars and vectors: the first `columns` components.
    [[nodiscard]] virtual bool SetVector(Device* device, ConstantHandle handle, const Vector4& value) const = 0;
    // Array elements of scalars or vectors, one vector each.
    [[nodiscard]] virtual bool SetVectorArray(Device* device, ConstantHandle handle, const Vector4* values,
                                              std::uint32_t count) const = 0;
    // Matrices: the constant's rows x columns of the 4 x 4 matrix, laid out by its class.
    [[nodiscard]] virtual bool SetMatrix(Device* device, ConstantHandle handle, const Matrix4& value) const = 0;
    [[nodiscard]] virtual bool SetMatrixArray(Device* device, ConstantHandle handle, const Matrix4* values,
                                              std::uint32_t count) const = 0;
    // As SetMatrix with the transpose of the matrix.
    [[nodiscard]] virtual bool SetMatrixTranspose(Device* device, ConstantHandle handle,
                                                  const Matrix4& value) const = 0;
};

}  // namespace platform::gfx
