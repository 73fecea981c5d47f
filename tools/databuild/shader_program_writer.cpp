/*
 * Checks a shader program and turns it into one contiguous little-endian container.
 * WriteShaderProgram rejects bad input before building anything, then collects names and default
 * values in side buffers, because the records hold offsets into those areas. It works out each
 * section's offset and appends the sections in the same order, so a change to a field's width or
 * to the append order must be matched in the offset arithmetic. The constant builders at the end
 * only fill in a ShaderConstant; their arguments are checked when the program that holds them is
 * written.
 */
#include "tools/databuild/shader_program_writer.h"

#include <cstring>
#include <unordered_set>

namespace databuild {
namespace {

using platform::gfx::ConstantClass;
using platform::gfx::ConstantType;
using platform::gfx::RegisterSet;
using platform::gfx::ShaderConstant;
using platform::gfx::ShaderProgram;

// Overwrites four bytes that must already exist, lowest byte first whatever the host's byte order:
// 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Append8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }
void Append16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// The string grows by four bytes first, since Put32 only overwrites.
void Append32(std::string& out, std::uint32_t v) {
    out.append(4, '\0');
    Put32(out, out.size() - 4, v);
}

// Judges one constant on its own; names repeated between constants are caught by the caller's set.
bool Storable(const ShaderConstant& c) {
    // Names are stored NUL-terminated, so a NUL inside one would cut it short for whoever reads it
    // back.
    if (c.name.empty() || c.name.find('\0') != std::string::npos) return false;
    if (c.rows < 1 || c.rows > 4 || c.columns < 1 || c.columns > 4 || c.elements < 1 || c.registerCount < 1) return false;
    // The sum is taken in 32 bits so it cannot wrap: index 65534 with one register gives 65535 and
    // passes, index 65535 with one gives 65536 and is refused.
    if (static_cast<std::uint32_t>(c.registerIndex) + c.registerCount > 0xFFFFu) return false;
    // The enums are compared by their numeric value, so an enumerator placed after Sampler, or
    // after SamplerCube for the type, is refused until these bounds are moved.
    if (static_cast<std::uint8_t>(c.registerSet) > static_cast<std::uint8_t>(RegisterSet::Sampler)) return false;
    if (static_cast<std::uint8_t>(c.type) > static_cast<std::uint8_t>(ConstantType::SamplerCube)) return false;
    const bool sampler = c.registerSet == RegisterSet::Sampler;
    // Comparing the two booleans refuses either one without the other: a sampler register needs
    // the object class, and the object class needs a sampler register.
    if (sampler != (c.constantClass == ConstantClass::Object)) return false;
    if (c.constantClass == ConstantClass::Struct ||
        static_cast<std::uint8_t>(c.constantClass) > static_cast<std::uint8_t>(ConstantClass::Struct)) {
        return false;
    }
    if (!c.defaultValue.empty()) {
        if (sampler || c.defaultValue.size() % 4 != 0) return false;
        // A default may cover only part of the constant. A 4 x 4 matrix with one element allows up
        // to 4 * 4 * 1 * 4 = 64 bytes, so 16 bytes pass and 68 do not.
        if (c.defaultValue.size() > static_cast<std::size_t>(c.rows) * c.columns * c.elements * 4) return false;
    }
    return true;
}

}  // namespace

// The container is built in a local string and moved to *out as the last step, so each false
// return leaves the caller's string as it was.
bool WriteShaderProgram(const ShaderProgram& program, std::string* out) {
    if (out == nullptr) return false;
    if (!program.hasConstantTable && !program.constants.empty()) return false;
    if (program.text.find('\0') != std::string::npos) return false;
    std::unordered_set<std::string> names;
    for (const ShaderConstant& c : program.constants) {
        // insert reports false in its second member when the name is already in the set, which is
        // how a duplicate is found.
        if (!Storable(c) || !names.insert(c.name).second) return false;
    }

    // Strings and defaults first, so the records can point into them.
    std::string strings;
    std::string defaults;
    std::vector<std::uint32_t> nameOffsets;
    std::vector<std::uint32_t> defaultOffsets;
    for (const ShaderConstant& c : program.constants) {
        // Offsets count from the start of the string area, not of the file: the names "a" and "bc"
        // get 0 and 2, the terminator included.
        nameOffsets.push_back(static_cast<std::uint32_t>(strings.size()));
        strings.append(c.name);
        strings.push_back('\0');
        defaultOffsets.push_back(static_cast<std::uint32_t>(defaults.size()));
        defaults.append(reinterpret_cast<const char*>(c.defaultValue.data()), c.defaultValue.size());
    }

    const std::size_t count = program.constants.size();
    const std::size_t recordsOffset = platform::gfx::kShaderProgramHeaderSize;
    const std::size_t stringsOffset = recordsOffset + count * platform::gfx::kShaderConstantRecordSize;
    // Pads the strings so the defaults start a multiple of four bytes after them: 5 bytes of names
    // take 3 of padding. The outer % 4 turns a padding of 4 into 0 when the length is already a
    // multiple.
    const std::size_t defaultsOffset = stringsOffset + strings.size() + (4 - strings.size() % 4) % 4;
    const std::size_t textOffset = defaultsOffset + defaults.size();
    const std::size_t total = textOffset + program.text.size();
    // Every offset and size is stored in 32 bits and none is larger than the total, so this one
    // test covers them all.
    if (total > 0xFFFFFFFFu) return false;

    std::string bytes;
    bytes.reserve(total);
    bytes.append("ZSHP", 4);
    Append32(bytes, platform::gfx::kShaderProgramVersion);
    Append8(bytes, static_cast<std::uint8_t>(program.stage));
    Append8(bytes, program.modelMajor);
    Append8(bytes, program.modelMinor);
    Append8(bytes, program.hasConstantTable ? 1 : 0);
    // With the tag, the version, four single bytes and these nine words the header is 48 bytes;
    // kShaderProgramHeaderSize has to agree, as recordsOffset is taken from it.
    Append32(bytes, static_cast<std::uint32_t>(count));
    Append32(bytes, static_cast<std::uint32_t>(recordsOffset));
    Append32(bytes, static_cast<std::uint32_t>(stringsOffset));
    Append32(bytes, static_cast<std::uint32_t>(strings.size()));
    Append32(bytes, static_cast<std::uint32_t>(defaultsOffset));
    Append32(bytes, static_cast<std::uint32_t>(defaults.size()));
    Append32(bytes, static_cast<std::uint32_t>(textOffset));
    Append32(bytes, static_cast<std::uint32_t>(program.text.size()));
    Append32(bytes, static_cast<std::uint32_t>(total));
    for (std::size_t i = 0; i < count; ++i) {
        const ShaderConstant& c = program.constants[i];
        // A record is 24 bytes as appended here, and kShaderConstantRecordSize has to agree or
        // each later section is found at the wrong place.
        Append32(bytes, nameOffsets[i]);
        Append8(bytes, static_cast<std::uint8_t>(c.registerSet));
        Append8(bytes, static_cast<std::uint8_t>(c.constantClass));
        Append8(bytes, static_cast<std::uint8_t>(c.type));
        Append8(bytes, c.rows);
        Append8(bytes, c.columns);
        // A filler byte that puts the 16-bit fields behind it at an even offset, 10, within the
        // record.
        Append8(bytes, 0);
        Append16(bytes, c.elements);
        Append16(bytes, c.registerIndex);
        Append16(bytes, c.registerCount);
        // Offset 0 is also where the first real default lies, so the size that follows, not the
        // offset, tells whether there is a default.
        Append32(bytes, c.defaultValue.empty() ? 0 : defaultOffsets[i]);
        Append32(bytes, static_cast<std::uint32_t>(c.defaultValue.size()));
    }
    bytes.append(strings);
    // Fills the gap between the last name and defaultsOffset with the zero bytes counted above.
    bytes.resize(defaultsOffset, '\0');
    bytes.append(defaults);
    bytes.append(program.text);
    *out = std::move(bytes);
    return true;
}

// Each element takes one register whatever its column count, so 3 elements starting at register 10
// take 10 to 12. A single column makes it a scalar, not a vector.
ShaderConstant FloatVectorConstant(const std::string& name, std::uint16_t registerIndex, std::uint8_t columns,
                                   std::uint16_t elements) {
    ShaderConstant c;
    c.name = name;
    c.registerSet = RegisterSet::Float4;
    c.registerIndex = registerIndex;
    c.registerCount = elements;
    c.constantClass = columns == 1 ? ConstantClass::Scalar : ConstantClass::Vector;
    c.type = ConstantType::Float;
    c.rows = 1;
    c.columns = columns;
    c.elements = elements;
    return c;
}

ShaderConstant MatrixConstant(const std::string& name, std::uint16_t registerIndex, ConstantClass layout,
                              std::uint8_t rows, std::uint8_t columns, std::uint16_t elements) {
    ShaderConstant c;
    c.name = name;
    c.registerSet = RegisterSet::Float4;
    c.registerIndex = registerIndex;
    c.constantClass = layout;
    c.type = ConstantType::Float;
    c.rows = rows;
    c.columns = columns;
    c.elements = elements;
    // Two elements of 4 rows by 3 columns take 3 * 2 = 6 registers as MatrixColumns and 4 * 2 = 8
    // otherwise; each layout other than MatrixColumns is counted by rows.
    const std::uint32_t perElement = layout == ConstantClass::MatrixColumns ? columns : rows;
    c.registerCount = static_cast<std::uint16_t>(perElement * elements);
    return c;
}

// The sampler register set and the object class are set together because Storable refuses one
// without the other.
ShaderConstant SamplerConstant(const std::string& name, std::uint16_t samplerIndex) {
    ShaderConstant c;
    c.name = name;
    c.registerSet = RegisterSet::Sampler;
    c.registerIndex = samplerIndex;
    c.registerCount = 1;
    c.constantClass = ConstantClass::Object;
    c.type = ConstantType::Sampler2D;
    c.rows = 1;
    c.columns = 1;
    return c;
}

}  // namespace databuild
