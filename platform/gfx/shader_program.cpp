// Reading our shader container, and the constant table that turns named writes into register
// writes on a device.
#include "platform/gfx/shader_program.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace platform::gfx {
namespace {

// The array holds exactly four characters with no terminator, so it must be compared with memcmp
// over 4 bytes and not with string functions.
constexpr char kMagic[4] = {'Z', 'S', 'H', 'P'};
// This is the only flag bit the reader accepts; ReadShaderProgram refuses a program with any other
// bit set.
constexpr std::uint8_t kFlagConstantTable = 0x01;

// Building the number byte by byte works at any alignment and on any host byte order. Each byte is
// widened to unsigned before its shift, since a top byte of 0x80 or more would not fit a signed
// int. The bytes 01 02 00 00 give 0x0201, or 513.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// True when [offset, offset + size) lies inside [header end, total); an empty area may sit anywhere.
bool AreaFits(std::uint32_t offset, std::uint64_t size, std::uint32_t total) {
    // Even an empty area may not start beyond the end, so that adding its offset to the start of
    // the program still gives a valid pointer, at most one past the last byte.
    if (size == 0) return offset <= total;
    // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with size 0x20
    // would become 0x10 and seem to fit.
    return offset >= kShaderProgramHeaderSize && static_cast<std::uint64_t>(offset) + size <= total;
}

// Decodes one fixed-size record and resolves its offsets into the string and default areas.
// Everything is checked before out is touched, so a refused record leaves it unchanged. The
// setters of the constant table rely on these checks and do not repeat them.
bool ReadConstant(const std::uint8_t* record, const std::uint8_t* strings, std::uint32_t stringSize,
                  const std::uint8_t* defaults, std::uint32_t defaultSize, ShaderConstant* out) {
    const std::uint32_t nameOffset = Le32(record);
    if (nameOffset >= stringSize) return false;
    // The search is limited to what is left of the string area, so a name without a terminator is
    // refused rather than read on into the bytes after it.
    const void* end = std::memchr(strings + nameOffset, '\0', stringSize - nameOffset);
    if (end == nullptr) return false;
    const std::size_t nameLength = static_cast<const std::uint8_t*>(end) - (strings + nameOffset);
    if (nameLength == 0) return false;

    const std::uint8_t set = record[4];
    const std::uint8_t cls = record[5];
    const std::uint8_t type = record[6];
    const std::uint8_t rows = record[7];
    const std::uint8_t columns = record[8];
    const std::uint16_t elements = Le16(record + 10);
    const std::uint16_t registerIndex = Le16(record + 12);
    const std::uint16_t registerCount = Le16(record + 14);
    const std::uint32_t defaultOffset = Le32(record + 16);
    const std::uint32_t defaultBytes = Le32(record + 20);

    // These three bounds must hold before the casts to the enumerations further down.
    if (set > static_cast<std::uint8_t>(RegisterSet::Sampler)) return false;
    if (cls > static_cast<std::uint8_t>(ConstantClass::Struct)) return false;
    if (type > static_cast<std::uint8_t>(ConstantType::SamplerCube)) return false;
    // Rows and columns of at least 1 keep the divisions in Write away from zero, and at most 4
    // keeps a component index within a four-component register. Byte 9 of the record has to be
    // zero.
    if (rows < 1 || rows > 4 || columns < 1 || columns > 4 || record[9] != 0) return false;
    if (elements < 1 || registerCount < 1) return false;
    // Adding in 32 bits avoids wrapping of the 16-bit fields. A constant at register 65000 may
    // have up to 535 registers.
    if (static_cast<std::uint32_t>(registerIndex) + registerCount > 0xFFFFu) return false;
    const bool sampler = set == static_cast<std::uint8_t>(RegisterSet::Sampler);
    // The sampler register set and the object class must appear together; a record with just one
    // of them is contradictory and refused.
    if (sampler != (cls == static_cast<std::uint8_t>(ConstantClass::Object))) return false;
    if (cls == static_cast<std::uint8_t>(ConstantClass::Struct)) return false;  // no members in our table
    if (defaultBytes != 0) {
        // Defaults are made of 4-byte values, and a sampler has none.
        if (sampler || defaultBytes % 4 != 0) return false;
        if (static_cast<std::uint64_t>(defaultOffset) + defaultBytes > defaultSize) return false;
        // A default may be shorter than the constant but not longer. A 4x4 constant with 2
        // elements allows at most 4 * 4 * 2 * 4 = 128 bytes.
        if (defaultBytes > static_cast<std::uint32_t>(rows) * columns * elements * 4) return false;
    }

    out->name.assign(reinterpret_cast<const char*>(strings + nameOffset), nameLength);
    out->registerSet = static_cast<RegisterSet>(set);
    out->constantClass = static_cast<ConstantClass>(cls);
    out->type = static_cast<ConstantType>(type);
    out->rows = rows;
    out->columns = columns;
    out->elements = elements;
    out->registerIndex = registerIndex;
    out->registerCount = registerCount;
    // Without a default the stored offset has not been checked, so it is not used: both ends
    // become the start of the area and the value stays empty.
    out->defaultValue.assign(defaults + (defaultBytes != 0 ? defaultOffset : 0),
                             defaults + (defaultBytes != 0 ? defaultOffset + defaultBytes : 0));
    return true;
}

}  // namespace

// Lets a caller find the length of a program inside a larger buffer. Only the magic is compared,
// and the total is returned as the header states it; ReadShaderProgram is what checks the version
// and holds the total against the available bytes. 0 means there is no program here.
std::size_t ShaderProgramSize(const void* bytes, std::size_t available) {
    if (bytes == nullptr || available < kShaderProgramHeaderSize) return 0;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (std::memcmp(p, kMagic, 4) != 0) return 0;
    return Le32(p + 44);
}

// Checks the whole container before handing anything over. The target is cleared first and the
// result is built in a local, so after a failure program is empty rather than half filled. Bytes
// after the stated total are ignored.
bool ReadShaderProgram(const void* bytes, std::size_t size, ShaderProgram* program) {
    if (program == nullptr) return false;
    *program = ShaderProgram{};
    if (bytes == nullptr || size < kShaderProgramHeaderSize) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (std::memcmp(p, kMagic, 4) != 0 || Le32(p + 4) != kShaderProgramVersion) return false;

    const std::uint8_t stage = p[8];
    const std::uint8_t flags = p[11];
    const std::uint32_t count = Le32(p + 12);
    const std::uint32_t constantsOffset = Le32(p + 16);
    const std::uint32_t stringsOffset = Le32(p + 20);
    const std::uint32_t stringsSize = Le32(p + 24);
    const std::uint32_t defaultsOffset = Le32(p + 28);
    const std::uint32_t defaultsSize = Le32(p + 32);
    const std::uint32_t textOffset = Le32(p + 36);
    const std::uint32_t textSize = Le32(p + 40);
    const std::uint32_t total = Le32(p + 44);

    if (stage > static_cast<std::uint8_t>(ShaderStage::Pixel)) return false;
    if ((flags & ~kFlagConstantTable) != 0) return false;
    // Every area below is checked against total, so this bound by size is what keeps all of them
    // within the caller's buffer.
    if (total < kShaderProgramHeaderSize || total > size) return false;
    const bool hasTable = (flags & kFlagConstantTable) != 0;
    // Constants without the table flag are refused, but the flag with a count of 0 is valid and
    // means an empty table.
    if (!hasTable && count != 0) return false;
    // The product is taken in 64 bits, as a large count times the record size could wrap and pass
    // for a small area.
    if (!AreaFits(constantsOffset, static_cast<std::uint64_t>(count) * kShaderConstantRecordSize, total)) return false;
    if (!AreaFits(stringsOffset, stringsSize, total)) return false;
    if (!AreaFits(defaultsOffset, defaultsSize, total) || defaultsSize % 4 != 0) return false;
    if (!AreaFits(textOffset, textSize, total)) return false;
    const std::uint8_t* text = p + textOffset;
    // The text may not contain a zero byte, so code that treats it as a C string sees the same
    // length as textSize.
    if (textSize != 0 && std::memchr(text, '\0', textSize) != nullptr) return false;

    ShaderProgram read;
    read.stage = static_cast<ShaderStage>(stage);
    read.modelMajor = p[9];
    read.modelMinor = p[10];
    read.hasConstantTable = hasTable;
    // The count has already been shown to fit in the buffer as records, which limits how much a
    // damaged header can make this allocate.
    read.constants.resize(count);
    std::unordered_set<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = p + constantsOffset + static_cast<std::size_t>(i) * kShaderConstantRecordSize;
        if (!ReadConstant(record, p + stringsOffset, stringsSize, p + defaultsOffset, defaultsSize,
                          &read.constants[i])) {
            return false;
        }
        // Names must be unique, because GetConstantByName stops at the first match and a second
        // constant of that name could not be reached by it.
        if (!names.insert(read.constants[i].name).second) return false;
    }
    read.text.assign(reinterpret_cast<const char*>(text), textSize);
    *program = std::move(read);
    return true;
}

// The stage selects which encoding is used for the same major and minor numbers. ReadShaderProgram
// admits no stage above Pixel, so the second branch means a pixel program.
std::uint32_t ProgramVersionWord(const ShaderProgram& program) {
    return program.stage == ShaderStage::Vertex ? VertexProgramVersion(program.modelMajor, program.modelMinor)
                                                : PixelProgramVersion(program.modelMajor, program.modelMinor);
}

// ---------------------------------------------------------------------------------------------
// The constant table

namespace {

// One value on its way to a register: float and int forms of the same number.
struct Scalar {
    float f = 0.0f;
    std::int32_t i = 0;
    static Scalar FromFloat(float v) {
        Scalar s;
        s.f = v;
        // NaN and infinities become 0, since they have no integer form. The upper limit is the
        // largest float below 2 to the power 31, so the rounded result fits 32 bits, also where
        // long is that small. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        s.i = std::isfinite(v) ? static_cast<std::int32_t>(std::lround(std::clamp(v, -2147483648.0f, 2147483520.0f))) : 0;
        return s;
    }
    static Scalar FromInt(std::int32_t v) {
        Scalar s;
        // The float form is exact only up to 16777216 in magnitude; 16777217 becomes 16777216. The
        // integer form is kept beside it, so integer registers lose nothing.
        s.f = static_cast<float>(v);
        s.i = v;
        return s;
    }
};

// Owns a parsed program and translates writes by handle into register writes. The setters end in
// Write or WriteFloat4, which clip the values to the constant's shape and registers. They are
// const because the table does not remember the values; they go to the device only.
class ConstantTableImpl final : public ConstantTable {
public:
    explicit ConstantTableImpl(ShaderProgram program) : program_(std::move(program)) {}

    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --refs_;
        // The count left is kept in a local because no member may be read once the object has
        // deleted itself. The atomic decrement lets only one caller see 0.
        if (left == 0) delete this;
        return left;
    }

    ShaderStage Stage() const override { return program_.stage; }
    std::uint32_t ConstantCount() const override { return static_cast<std::uint32_t>(program_.constants.size()); }

    // A handle is the index plus one, which leaves 0 free to mean no constant. Find reverses this.
    ConstantHandle GetConstant(std::uint32_t index) const override {
        return index < program_.constants.size() ? index + 1 : 0;
    }

    // The match is exact and case-sensitive, by a linear search, so callers that write often do
    // better to keep the handle. The table has no nested constants, so any parent other than 0
    // finds nothing.
    ConstantHandle GetConstantByName(ConstantHandle parent, const char* name) const override {
        if (parent != 0 || name == nullptr) return 0;
        for (std::size_t i = 0; i < program_.constants.size(); ++i) {
            if (program_.constants[i].name == name) return static_cast<ConstantHandle>(i + 1);
        }
        return 0;
    }

    // count works both ways: it brings in the room at desc and takes back the number of
    // descriptions, which is 1. With a null desc or no room, only that number is reported and the
    // call still succeeds.
    bool GetConstantDesc(ConstantHandle handle, ConstantDesc* desc, std::uint32_t* count) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || count == nullptr) return false;
        if (desc == nullptr || *count == 0) {
            *count = 1;
            return true;
        }
        // The name and default pointers lead into this table's own storage, so they are valid only
        // while the table lives.
        desc->name = c->name.c_str();
        desc->registerSet = c->registerSet;
        desc->registerIndex = c->registerIndex;
        desc->registerCount = c->registerCount;
        desc->constantClass = c->constantClass;
        desc->type = c->type;
        desc->rows = c->rows;
        desc->columns = c->columns;
        desc->elements = c->elements;
        // This is the size of the logical values, not of the registers. A 3x3 constant has 36
        // bytes here although its three float registers hold 48.
        desc->bytes = static_cast<std::uint32_t>(c->rows) * c->columns * c->elements * 4;
        desc->defaultValue = c->defaultValue.empty() ? nullptr : c->defaultValue.data();
        *count = 1;
        return true;
    }

    std::uint32_t GetSamplerIndex(ConstantHandle handle) const override {
        const ShaderConstant* c = Find(handle);
        // The failure value is all ones because 0 is a valid sampler register.
        if (c == nullptr || c->registerSet != RegisterSet::Sampler) return 0xFFFFFFFFu;
        return c->registerIndex;
    }

    bool SetDefaults(Device* device) const override {
        if (device == nullptr) return false;
        bool ok = true;
        for (std::size_t i = 0; i < program_.constants.size(); ++i) {
            const ShaderConstant& c = program_.constants[i];
            if (c.defaultValue.empty()) continue;
            // SetValue stands on the left of the && so that it runs even after an earlier failure.
            // The remaining constants still get their defaults, and the result is false if any
            // write failed.
            ok = SetValue(device, static_cast<ConstantHandle>(i + 1), c.defaultValue.data(),
                          static_cast<std::uint32_t>(c.defaultValue.size())) && ok;
        }
        return ok;
    }

    // The constant's type, not its register set, decides how the raw bytes are read: as floats for
    // Float, otherwise as 32-bit integers, bools included. Values beyond the constant's size are
    // ignored by Write, and fewer values set only the leading part.
    bool SetValue(Device* device, ConstantHandle handle, const void* data, std::uint32_t bytes) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || !IsValue(*c) || data == nullptr || bytes % 4 != 0) return false;
        const std::uint32_t n = bytes / 4;
        std::vector<Scalar> values(n);
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t k = 0; k < n; ++k) {
            if (c->type == ConstantType::Float) {
                float v;
                // Copying avoids any alignment demand on the caller's pointer.
                std::memcpy(&v, p + 4 * k, 4);
                values[k] = Scalar::FromFloat(v);
            } else {
                std::int32_t v;
                std::memcpy(&v, p + 4 * k, 4);
                values[k] = Scalar::FromInt(v);
            }
        }
        return Write(device, *c, values);
    }

    bool SetBool(Device* device, ConstantHandle handle, bool value) const override {
        const std::int32_t v = value ? 1 : 0;
        return SetIntArray(device, handle, &v, 1);
    }
    bool SetBoolArray(Device* device, ConstantHandle handle, const std::int32_t* values,
                      std::uint32_t count) const override {
        if (values == nullptr) return false;
        std::vector<std::int32_t> bools(values, values + count);
        // Any non-zero input becomes 1, which matters when the constant lives in float registers:
        // an input of 7 must arrive there as 1.0, not 7.0.
        for (std::int32_t& b : bools) b = b != 0 ? 1 : 0;
        return SetIntArray(device, handle, bools.data(), count);
    }
    bool SetInt(Device* device, ConstantHandle handle, std::int32_t value) const override {
        return SetIntArray(device, handle, &value, 1);
    }
    bool SetIntArray(Device* device, ConstantHandle handle, const std::int32_t* values,
                     std::uint32_t count) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || !IsValue(*c) || values == nullptr) return false;
        std::vector<Scalar> scalars(count);
        for (std::uint32_t k = 0; k < count; ++k) scalars[k] = Scalar::FromInt(values[k]);
        return Write(device, *c, scalars);
    }
    bool SetFloat(Device* device, ConstantHandle handle, float value) const override {
        return SetFloatArray(device, handle, &value, 1);
    }
    bool SetFloatArray(Device* device, ConstantHandle handle, const float* values,
                       std::uint32_t count) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || !IsValue(*c) || values == nullptr) return false;
        // Float registers take the direct path without a temporary list. Integer and bool
        // registers go through Scalar below, where the floats are rounded.
        if (c->registerSet == RegisterSet::Float4) {
            const std::uint32_t perElement = static_cast<std::uint32_t>(c->rows) * c->columns;
            return WriteFloat4(device, *c, count, [values, perElement, columns = std::uint32_t{c->columns}](
                                                      std::uint32_t e, std::uint32_t r, std::uint32_t col) {
                // The input is tightly packed, element by element and row by row. In a 3x4
                // constant, element 1, row 2, column 3 reads value 12 + 8 + 3 = 23.
                return values[e * perElement + r * columns + col];
            });
        }
        std::vector<Scalar> scalars(count);
        for (std::uint32_t k = 0; k < count; ++k) scalars[k] = Scalar::FromFloat(values[k]);
        return Write(device, *c, scalars);
    }

    bool SetVector(Device* device, ConstantHandle handle, const Vector4& value) const override {
        return SetVectorArray(device, handle, &value, 1);
    }
    // Each element consumes one whole Vector4 whatever its width, unlike SetFloatArray with its
    // packed input. A 1x3 constant takes x, y and z and skips w. Matrix constants are refused.
    bool SetVectorArray(Device* device, ConstantHandle handle, const Vector4* values,
                        std::uint32_t count) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || !IsValue(*c) || values == nullptr) return false;
        if (c->constantClass != ConstantClass::Scalar && c->constantClass != ConstantClass::Vector) return false;
        const std::uint32_t perElement = static_cast<std::uint32_t>(c->rows) * c->columns;
        // Limiting the count here keeps the product with perElement small, and vectors beyond the
        // last element are not read.
        const std::uint32_t elements = std::min<std::uint32_t>(count, c->elements);
        if (c->registerSet == RegisterSet::Float4) {
            return WriteFloat4(device, *c, elements * perElement, [values, columns = std::uint32_t{c->columns}](
                                                                      std::uint32_t e, std::uint32_t r, std::uint32_t col) {
                const Vector4& v = values[e];
                switch ((r * columns + col) % 4) {
                    case 0: return v.x;
                    case 1: return v.y;
                    case 2: return v.z;
                    default: return v.w;
                }
            });
        }
        std::vector<Scalar> scalars;
        scalars.reserve(static_cast<std::size_t>(elements) * perElement);
        for (std::uint32_t e = 0; e < elements; ++e) {
            const float v[4] = {values[e].x, values[e].y, values[e].z, values[e].w};
            for (std::uint32_t k = 0; k < perElement; ++k) scalars.push_back(Scalar::FromFloat(v[k % 4]));
        }
        return Write(device, *c, scalars);
    }

    bool SetMatrix(Device* device, ConstantHandle handle, const Matrix4& value) const override {
        return SetMatrixArray(device, handle, &value, 1);
    }
    // Takes the upper left part of each matrix: a 4x3 constant uses the first three columns of all
    // four rows. Values are passed by row in both matrix classes; RegisterPlace alone decides
    // whether rows or columns fill the registers.
    bool SetMatrixArray(Device* device, ConstantHandle handle, const Matrix4* values,
                        std::uint32_t count) const override {
        const ShaderConstant* c = Find(handle);
        if (c == nullptr || !IsValue(*c) || values == nullptr) return false;
        if (c->constantClass != ConstantClass::MatrixRows && c->constantClass != ConstantClass::MatrixColumns) {
            return false;
        }
        const std::uint32_t elements = std::min<std::uint32_t>(count, c->elements);
        if (c->registerSet == RegisterSet::Float4) {
            return WriteFloat4(device, *c, elements * c->rows * c->columns,
                               [values](std::uint32_t e, std::uint32_t r, std::uint32_t col) { return values[e].m[r][col]; });
        }
        std::vector<Scalar> scalars;
        scalars.reserve(static_cast<std::size_t>(elements) * c->rows * c->columns);
        for (std::uint32_t e = 0; e < elements; ++e) {
            for (std::uint32_t r = 0; r < c->rows; ++r) {
                for (std::uint32_t col = 0; col < c->columns; ++col) {
                    scalars.push_back(Scalar::FromFloat(values[e].m[r][col]));
                }
            }
        }
        return Write(device, *c, scalars);
    }
    // Swaps rows and columns in a local copy and then follows the normal path, so it has the same
    // checks and register layout as SetMatrix.
    bool SetMatrixTranspose(Device* device, ConstantHandle handle, const Matrix4& value) const override {
        Matrix4 t;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) t.m[r][col] = value.m[col][r];
        }
        return SetMatrix(device, handle, t);
    }

private:
    const ShaderConstant* Find(ConstantHandle handle) const {
        if (handle == 0 || handle > program_.constants.size()) return nullptr;
        return &program_.constants[handle - 1];
    }

    // The value setters ask this before writing. Samplers are bound by index through
    // GetSamplerIndex and have no registers that could be filled with numbers.
    static bool IsValue(const ShaderConstant& c) {
        return c.registerSet != RegisterSet::Sampler && c.constantClass != ConstantClass::Object &&
               c.constantClass != ConstantClass::Struct;
    }

    // Where value (element, row, column) of a float or int constant goes: its register, counted
    // from the constant's first, and the component in it.
    static std::pair<std::uint32_t, std::uint32_t> RegisterPlace(const ShaderConstant& c, std::uint32_t e, std::uint32_t r,
                                                                 std::uint32_t col) {
        // Take a 4x3 constant, element 1, row 3, column 2. Stored by column it lands in register 1
        // * 3 + 2 = 5, component 3; stored by row, in register 1 * 4 + 3 = 7, component 2.
        if (c.constantClass == ConstantClass::MatrixColumns) return {e * c.columns + col, r};
        return {e * c.rows + r, col};
    }

    // Write's float-register case without the int forms, the divisions per value or the lists on
    // the heap (the draws write their palettes and vectors many times a frame): the first count
    // values in logical order, valueAt(element, row, column), into the constant's registers; the
    // registers touched in one device call.
    template <typename ValueAt>
    bool WriteFloat4(Device* device, const ShaderConstant& c, std::uint32_t count, ValueAt valueAt) const {
        if (device == nullptr) return false;
        const std::uint32_t rows = c.rows;
        const std::uint32_t columns = c.columns;
        const std::uint32_t perElement = rows * columns;
        const std::uint32_t n = std::min<std::uint32_t>(count, perElement * c.elements);
        // Having nothing to write counts as success, but only after the device was checked.
        if (n == 0) return true;
        const bool byColumn = c.constantClass == ConstantClass::MatrixColumns;
        // Only the registers the values can reach are cleared: a palette of many registers is
        // often written a few bones at a time.
        const std::uint32_t reached = ((n + perElement - 1) / perElement) * (byColumn ? columns : rows);
        // The buffer keeps its capacity between calls, and each thread has its own, so threads do
        // not share it.
        thread_local std::vector<float> regs;
        // Assigning zeros removes what the previous call left behind and gives 0 to components
        // that no value reaches, such as the fourth one of a 1x3 constant. For a 3x4 row matrix
        // and 24 values, 2 elements reach 6 registers, or 24 floats.
        regs.assign(static_cast<std::size_t>(std::min<std::uint32_t>(reached, c.registerCount)) * 4, 0.0f);
        std::uint32_t touched = 0;
        std::uint32_t k = 0;
        for (std::uint32_t e = 0; k < n; ++e) {
            for (std::uint32_t r = 0; r < rows && k < n; ++r) {
                for (std::uint32_t col = 0; col < columns && k < n; ++col, ++k) {
                    const auto [reg, component] = RegisterPlace(c, e, r, col);
                    // A constant may have fewer registers than its shape needs. The loop has to go
                    // on rather than stop: in a 4x4 column matrix with 3 registers, column 3 is
                    // dropped in every row, but the next row starts again at register 0.
                    if (reg >= c.registerCount) continue;
                    regs[static_cast<std::size_t>(reg) * 4 + component] = valueAt(e, r, col);
                    // This is the highest register written plus one, as the device call covers one
                    // unbroken range from the constant's first register.
                    touched = std::max(touched, reg + 1);
                }
            }
        }
        if (touched == 0) return true;
        const Result result = program_.stage == ShaderStage::Vertex
                                  ? device->SetVertexShaderConstantF(c.registerIndex, regs.data(), touched)
                                  : device->SetPixelShaderConstantF(c.registerIndex, regs.data(), touched);
        return Succeeded(result);
    }

    // Places the values (logical order) into the constant's registers and writes the registers
    // touched with one device call.
    bool Write(Device* device, const ShaderConstant& c, const std::vector<Scalar>& values) const {
        if (device == nullptr) return false;
        const std::uint32_t rows = c.rows;
        const std::uint32_t columns = c.columns;
        const std::uint32_t perElement = rows * columns;
        const std::uint32_t total = perElement * c.elements;
        const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(values.size()), total);
        if (n == 0) return true;
        const bool boolSet = c.registerSet == RegisterSet::Bool;
        // A bool register holds a single value, while float and integer registers hold four
        // components.
        const std::uint32_t width = boolSet ? 1 : 4;
        std::vector<Scalar> regs(static_cast<std::size_t>(c.registerCount) * width);
        std::uint32_t touched = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            // These lines split the running number into its place. For a 3x4 constant, value 17 is
            // element 1, row (17 % 12) / 4 = 1 and column 17 % 4 = 1.
            const std::uint32_t e = k / perElement;
            const std::uint32_t r = (k % perElement) / columns;
            const std::uint32_t col = k % columns;
            // Bools ignore the row and column layout: value k goes to register k.
            const auto [reg, component] = boolSet ? std::pair<std::uint32_t, std::uint32_t>{k, 0} : RegisterPlace(c, e, r, col);
            if (reg >= c.registerCount) continue;
            regs[static_cast<std::size_t>(reg) * width + component] = values[k];
            touched = std::max(touched, reg + 1);
        }
        if (touched == 0) return true;
        const bool vertex = program_.stage == ShaderStage::Vertex;
        Result result = Result::Ok;
        if (c.registerSet == RegisterSet::Float4) {
            // Only the registers up to the last one touched are sent, so a partial write leaves
            // the later registers on the device as they were.
            std::vector<float> data(static_cast<std::size_t>(touched) * 4);
            for (std::size_t k = 0; k < data.size(); ++k) data[k] = regs[k].f;
            result = vertex ? device->SetVertexShaderConstantF(c.registerIndex, data.data(), touched)
                            : device->SetPixelShaderConstantF(c.registerIndex, data.data(), touched);
        } else {
            std::vector<std::int32_t> data(static_cast<std::size_t>(touched) * width);
            // Bools are sent as 32-bit integers and reduced to 0 or 1 here too, since SetIntArray
            // and SetValue can bring in other numbers.
            for (std::size_t k = 0; k < data.size(); ++k) data[k] = boolSet ? (regs[k].i != 0 ? 1 : 0) : regs[k].i;
            if (boolSet) {
                result = vertex ? device->SetVertexShaderConstantB(c.registerIndex, data.data(), touched)
                                : device->SetPixelShaderConstantB(c.registerIndex, data.data(), touched);
            } else {
                result = vertex ? device->SetVertexShaderConstantI(c.registerIndex, data.data(), touched)
                                : device->SetPixelShaderConstantI(c.registerIndex, data.data(), touched);
            }
        }
        return Succeeded(result);
    }

    // Not changed after construction, which is what keeps handles and the pointers given out by
    // GetConstantDesc valid.
    ShaderProgram program_;
    // Starts at 1 for the reference that Create hands to its caller.
    std::atomic<std::uint32_t> refs_{1};
};

}  // namespace

// Gives null both for a program that cannot be read and for one without a constant table; an empty
// table still gives an object. The caller owns one reference and ends it with Release.
ConstantTable* ConstantTable::Create(const void* program, std::size_t size) {
    ShaderProgram read;
    if (!ReadShaderProgram(program, size, &read) || !read.hasConstantTable) return nullptr;
    return new ConstantTableImpl(std::move(read));
}

}  // namespace platform::gfx
