/*
 * Checks the shader container from three sides: writing and reading give back the same program,
 * damaged bytes are refused, and the constant table made from the bytes puts values into the right
 * device registers. One sample program feeds nearly all of this through Container, and several
 * tests address its constants by position, so a change to their order or registers reaches far
 * down the file. The table tests share a fixture whose headless device logs calls and lets
 * registers be read back. The last two tests compose OpenGL source text and search it, with no
 * device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/shader_program.h"
#include "platform/gfx/shader_program_gl.h"
#include "platform/headless/gfx_headless.h"
#include "tests/platform/gfx_test_support.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

using namespace platform::gfx;
namespace hl = platform::gfx::headless;

// Copies the floats in the host's byte order, four bytes each, so eight floats make 32 bytes.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

// A vertex program with one constant of each kind the library writes.
ShaderProgram SampleProgram() {
    // The order of the constants matters: tests below pick them by index, 0 for g_mRows, 5 for
    // g_vOffsets and 8 for the sampler. A constant added in the middle would shift those indexes
    // and the record offsets patched in the damaged containers.
    ShaderProgram p;
    p.stage = ShaderStage::Vertex;
    p.modelMajor = 3;
    p.modelMinor = 0;
    p.text = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    p.constants.push_back(databuild::MatrixConstant("g_mRows", 4, ConstantClass::MatrixRows));
    p.constants.push_back(databuild::MatrixConstant("g_mColumns", 8, ConstantClass::MatrixColumns));
    // Four rows, three columns and two elements stored by column: three registers an element, so
    // registers 12 to 17.
    p.constants.push_back(databuild::MatrixConstant("g_mPalette", 12, ConstantClass::MatrixColumns, 4, 3, 2));
    p.constants.push_back(databuild::FloatVectorConstant("g_vColour", 20, 3));
    p.constants.push_back(databuild::FloatVectorConstant("g_fWeights", 21, 1, 3));
    ShaderConstant offsets = databuild::FloatVectorConstant("g_vOffsets", 24, 4, 4);
    // The default covers 32 of the constant's 64 bytes, two of its four elements. A default
    // shorter than its constant is allowed, and the SetDefaults check relies on the rest staying
    // zero.
    offsets.defaultValue = FloatBytes({1, 2, 3, 4, 5, 6, 7, 8});
    p.constants.push_back(offsets);
    ShaderConstant flags;
    flags.name = "g_bFlags";
    // A bool register holds one value, so three elements take registers 2, 3 and 4.
    flags.registerSet = RegisterSet::Bool;
    flags.registerIndex = 2;
    flags.registerCount = 3;
    flags.constantClass = ConstantClass::Scalar;
    flags.type = ConstantType::Bool;
    flags.rows = 1;
    flags.columns = 1;
    flags.elements = 3;
    p.constants.push_back(flags);
    ShaderConstant loops;
    loops.name = "g_iLoop";
    // The integer register has four components and the loop uses three of them. Rows and elements
    // stay at the defaults ShaderConstant gives them.
    loops.registerSet = RegisterSet::Int4;
    loops.registerIndex = 1;
    loops.registerCount = 1;
    loops.constantClass = ConstantClass::Vector;
    loops.type = ConstantType::Int;
    loops.columns = 3;
    p.constants.push_back(loops);
    // Has to stay last: a writer test edits it as constants.back(), and a damaged container
    // patches the class byte of record 8.
    p.constants.push_back(databuild::SamplerConstant("sDiffuse", 5));
    return p;
}

// EXPECT is used because a gtest ASSERT can't stand in a function that returns a value. After a
// refused write the string comes back empty, since the writer leaves its output alone on failure.
std::string Container(const ShaderProgram& program) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    return bytes;
}

TEST(ShaderProgramTest, RoundTripThroughWriterAndReader) {
    const ShaderProgram written = SampleProgram();
    const std::string bytes = Container(written);
    // With nothing after the container, the size found from its bytes is the whole length.
    EXPECT_EQ(ShaderProgramSize(bytes.data(), bytes.size()), bytes.size());
    ShaderProgram read;
    ASSERT_TRUE(ReadShaderProgram(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.stage, written.stage);
    EXPECT_EQ(read.modelMajor, 3);
    EXPECT_TRUE(read.hasConstantTable);
    EXPECT_EQ(read.text, written.text);
    EXPECT_EQ(ProgramVersionWord(read), VertexProgramVersion(3, 0));
    // Stops here on a different count, as the loop indexes both vectors with the same i.
    ASSERT_EQ(read.constants.size(), written.constants.size());
    for (std::size_t i = 0; i < read.constants.size(); ++i) {
        const ShaderConstant& a = read.constants[i];
        const ShaderConstant& b = written.constants[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.registerSet, b.registerSet) << a.name;
        EXPECT_EQ(a.registerIndex, b.registerIndex) << a.name;
        EXPECT_EQ(a.registerCount, b.registerCount) << a.name;
        EXPECT_EQ(a.constantClass, b.constantClass) << a.name;
        EXPECT_EQ(a.type, b.type) << a.name;
        EXPECT_EQ(a.rows, b.rows) << a.name;
        EXPECT_EQ(a.columns, b.columns) << a.name;
        EXPECT_EQ(a.elements, b.elements) << a.name;
        EXPECT_EQ(a.defaultValue, b.defaultValue) << a.name;
    }

    // Trailing bytes after the container are not part of it.
    ASSERT_TRUE(ReadShaderProgram((bytes + "tail").data(), bytes.size() + 4, &read));
    // A program without a table.
    ShaderProgram bare;
    // No constants are added: a program that has some while its table flag is off is refused by
    // the writer, as the next test shows.
    bare.stage = ShaderStage::Pixel;
    bare.hasConstantTable = false;
    const std::string bareBytes = Container(bare);
    ASSERT_TRUE(ReadShaderProgram(bareBytes.data(), bareBytes.size(), &read));
    // The previous read left a program with a table in this variable, so the check also shows that
    // a new read replaces the old flag.
    EXPECT_FALSE(read.hasConstantTable);
    // The reader takes such a container, but there is nothing to make a table from, so Create
    // returns null.
    EXPECT_EQ(ConstantTable::Create(bareBytes.data(), bareBytes.size()), nullptr);
}

// Breaks one rule of a valid sample at a time, so a refusal can be put down to that edit alone.
TEST(ShaderProgramTest, WriterRefusesWhatTheReaderWouldNot) {
    // Index 0xFFFF with the four registers of g_mRows would end at 0x10002, past what 16 bits can
    // number. The default edit adds one byte to 32, and 33 is not a whole number of floats.
    // Clearing hasConstantTable contradicts the nine constants still in the list.
    const std::vector<std::function<void(ShaderProgram&)>> edits = {
        [](ShaderProgram& p) { p.constants[0].name.clear(); },
        [](ShaderProgram& p) { p.constants[1].name = p.constants[0].name; },
        [](ShaderProgram& p) { p.constants[0].rows = 5; },
        [](ShaderProgram& p) { p.constants[0].registerCount = 0; },
        [](ShaderProgram& p) { p.constants[0].registerIndex = 0xFFFF; },
        [](ShaderProgram& p) { p.constants.back().constantClass = ConstantClass::Scalar; },  // a sampler
        [](ShaderProgram& p) { p.constants[5].defaultValue.push_back(0); },
        [](ShaderProgram& p) { p.hasConstantTable = false; },
        [](ShaderProgram& p) { p.text.push_back('\0'); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        ShaderProgram p = SampleProgram();
        edits[i](p);
        // The marker text shows that a refused write leaves the caller's string as it was, with no
        // partial container in it.
        std::string bytes = "untouched";
        EXPECT_FALSE(databuild::WriteShaderProgram(p, &bytes)) << "edit " << i;
        EXPECT_EQ(bytes, "untouched");
    }
}

// Offsets of the sample container's parts, as the writer lays them out.
constexpr std::size_t kFirstRecord = kShaderProgramHeaderSize;

// Writes the least significant byte first, so 2 at offset 4 becomes the bytes 02 00 00 00. It
// overwrites in place and never grows the string: at + 3 must lie inside it.
void PatchU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Reads what PatchU32 writes, from the highest byte down. The cast to an unsigned byte matters:
// where char is signed, a byte of 0xFF would widen to all ones and spoil the bits already
// gathered.
std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

// Damages a good container in one way per case and expects three entry points to refuse it: the
// reader, ConstantTable::Create and the device's CreateVertexShader.
TEST(ShaderProgramTest, LyingContainersAreRefused) {
    const std::string good = Container(SampleProgram());
    // Taken from the container itself, as it depends on the sample's names; two cases need a value
    // at or past it.
    const std::uint32_t stringsSize = GetU32(good, 24);
    struct Case {
        const char* what;
        std::function<void(std::string&)> lie;
    };
    // Offsets up to 44 are header fields; the others are kFirstRecord plus a record number times
    // the record size plus a field. Record 3 is g_vColour: its three floats take 12 bytes, so a
    // default of 16 is too large. Record 5 is g_vOffsets: moving its 32-byte default on by 4 runs
    // it past the end of the defaults, which hold nothing else. A string area of 3 bytes cuts
    // g_mRows off before its terminating zero.
    const Case cases[] = {
        {"magic", [](std::string& b) { b[0] = 'X'; }},
        {"version", [](std::string& b) { PatchU32(b, 4, 2); }},
        {"stage", [](std::string& b) { b[8] = 2; }},
        {"unknown flag", [](std::string& b) { b[11] = 3; }},
        {"total larger than the bytes", [](std::string& b) { PatchU32(b, 44, static_cast<std::uint32_t>(b.size() + 1)); }},
        {"total smaller than a header", [](std::string& b) { PatchU32(b, 44, 20); }},
        {"more constants than the container holds", [](std::string& b) { PatchU32(b, 12, 0x10000000u); }},
        {"constants without a table", [](std::string& b) { b[11] = 0; }},
        {"records inside the header", [](std::string& b) { PatchU32(b, 16, 8); }},
        {"strings past the end", [&](std::string& b) { PatchU32(b, 24, stringsSize + 4096); }},
        {"name outside the strings", [&](std::string& b) { PatchU32(b, kFirstRecord, stringsSize); }},
        {"name without its end", [&](std::string& b) { PatchU32(b, 24, 3); }},
        {"empty name", [](std::string& b) { PatchU32(b, kFirstRecord + kShaderConstantRecordSize, 7); }},  // "g_mRows" ends at 7
        {"register set", [](std::string& b) { b[kFirstRecord + 4] = 4; }},
        {"class of a sampler", [](std::string& b) { b[kFirstRecord + 8 * kShaderConstantRecordSize + 5] = 1; }},
        {"rows", [](std::string& b) { b[kFirstRecord + 7] = 0; }},
        {"columns", [](std::string& b) { b[kFirstRecord + 8] = 5; }},
        {"padding byte", [](std::string& b) { b[kFirstRecord + 9] = 1; }},
        {"no elements", [](std::string& b) { b[kFirstRecord + 10] = 0; }},
        {"register range past the last", [](std::string& b) { b[kFirstRecord + 12] = '\xFF'; b[kFirstRecord + 13] = '\xFF'; }},
        {"default past its area", [](std::string& b) { PatchU32(b, kFirstRecord + 5 * kShaderConstantRecordSize + 16, 4); }},
        {"default larger than the constant", [](std::string& b) { PatchU32(b, kFirstRecord + 3 * kShaderConstantRecordSize + 20, 16); }},
        {"text with a NUL", [](std::string& b) { b[GetU32(b, 36)] = '\0'; }},
        {"text past the end", [](std::string& b) { PatchU32(b, 40, GetU32(b, 40) + 1); }},
    };
    // A plain TEST has no fixture to do this, so the headless configuration is reset here, before
    // the system is made.
    hl::ResetConfig();
    hl::SetCallLogForNewDevices(true);
    Ref<System> system = Ref<System>::Adopt(CreateHeadlessSystem());
    PresentParameters params;
    Ref<Device> device = Ref<Device>::Adopt(
        system->CreateDevice(0, DeviceType::Hardware, nullptr, kCreateHardwareVertexProcessing, &params));
    ASSERT_TRUE(device);
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        std::string bytes = good;
        c.lie(bytes);
        ShaderProgram read;
        // Old text in the output shows whether a failed read empties the program instead of
        // leaving stale contents for its caller.
        read.text = "stale";
        EXPECT_FALSE(ReadShaderProgram(bytes.data(), bytes.size(), &read)) << c.what;
        EXPECT_TRUE(read.text.empty() && read.constants.empty()) << c.what;
        EXPECT_EQ(ConstantTable::Create(bytes.data(), bytes.size()), nullptr) << c.what;
        EXPECT_EQ(device->CreateVertexShader(bytes.data(), bytes.size()), nullptr) << c.what;
    }
    // Two cases that no patch can express: a length one byte short of a header, and a null pointer
    // with a length that looks right.
    ShaderProgram read;
    EXPECT_FALSE(ReadShaderProgram(good.data(), kShaderProgramHeaderSize - 1, &read));
    EXPECT_FALSE(ReadShaderProgram(nullptr, good.size(), &read));
}

// ---------------------------------------------------------------------------------------------
// The constant table

class ConstantTableTest : public zorel::test::GfxTest {
protected:
    // The base class has to run first, as MakeDevice needs the system it creates. The log is
    // cleared last, so tests count calls from zero whatever the setup logged. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        GfxTest::SetUp();
        ASSERT_NE(MakeDevice(), nullptr);
        bytes_ = Container(SampleProgram());
        table_ = Ref<ConstantTable>::Adopt(ConstantTable::Create(bytes_.data(), bytes_.size()));
        ASSERT_TRUE(table_);
        hl::ClearCalls(Dev());
    }
    // The table goes before the base class drops the device and the system.
    void TearDown() override {
        table_.Reset();
        GfxTest::TearDown();
    }
    // Parent 0 means the top-level constants. An unknown name also gives 0, a handle the setters
    // refuse.
    ConstantHandle H(const char* name) { return table_->GetConstantByName(0, name); }
    // Reads the vertex registers back, four floats each: Floats(12, 6) gives 24 values, with
    // register 15 starting at index 12.
    std::vector<float> Floats(std::uint32_t first, std::uint32_t registers) {
        std::vector<float> v(registers * 4);
        EXPECT_EQ(Dev()->GetVertexShaderConstantF(first, v.data(), registers), Result::Ok);
        return v;
    }
    // Each value spells its place as ten times the row plus the column: 23 sits in row 2, column
    // 3. A swap of rows and columns therefore shows up in the numbers.
    static Matrix4 Counting() {
        Matrix4 m;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(10 * r + c);
        }
        return m;
    }

    // Held as long as the table, so the table never outlives the bytes it was made from.
    std::string bytes_;
    Ref<ConstantTable> table_;
};

TEST_F(ConstantTableTest, RowMatrixTakesARegisterPerRowInOneWrite) {
    ASSERT_TRUE(table_->SetMatrix(Dev(), H("g_mRows"), Counting()));
    EXPECT_EQ(Floats(4, 4), (std::vector<float>{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}));
    // The log holds the table to a single device call for the whole matrix, with first register 4
    // and count 4, where a call for each row would leave the same values.
    const std::vector<hl::CallRecord> calls = hl::Calls(Dev());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, hl::CallKind::SetVertexShaderConstantF);
    EXPECT_EQ(calls[0].args[0], 4u);
    EXPECT_EQ(calls[0].args[1], 4u);
}

// Register 8 gets column 0 of the matrix: 0, 10, 20, 30. If the constant's class were ignored, it
// would read 0, 1, 2, 3.
TEST_F(ConstantTableTest, ColumnMatrixTakesARegisterPerColumn) {
    ASSERT_TRUE(table_->SetMatrix(Dev(), H("g_mColumns"), Counting()));
    EXPECT_EQ(Floats(8, 4), (std::vector<float>{0, 10, 20, 30, 1, 11, 21, 31, 2, 12, 22, 32, 3, 13, 23, 33}));
    // The transposed setter gives the row layout in the same registers.
    ASSERT_TRUE(table_->SetMatrixTranspose(Dev(), H("g_mColumns"), Counting()));
    EXPECT_EQ(Floats(8, 1), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(ConstantTableTest, MatrixArraysPackTheirElements) {
    // Two 4 x 3 column matrices: three registers each, all four rows in every register.
    Matrix4 second = Counting();
    // Adding 100 tells the second matrix from the first in the registers.
    for (auto& row : second.m) {
        for (float& v : row) v += 100.0f;
    }
    const Matrix4 both[2] = {Counting(), second};
    ASSERT_TRUE(table_->SetMatrixArray(Dev(), H("g_mPalette"), both, 2));
    // Index 8 is the third register, column 2 of the first matrix; index 12 is the fourth, where
    // the second matrix starts. The fourth column, 3, 13, 23, 33, has no register and is dropped.
    const std::vector<float> regs = Floats(12, 6);
    EXPECT_EQ(std::vector<float>(regs.begin(), regs.begin() + 4), (std::vector<float>{0, 10, 20, 30}));
    EXPECT_EQ(std::vector<float>(regs.begin() + 8, regs.begin() + 12), (std::vector<float>{2, 12, 22, 32}));
    EXPECT_EQ(std::vector<float>(regs.begin() + 12, regs.begin() + 16), (std::vector<float>{100, 110, 120, 130}));
    // One element only touches its own registers.
    hl::ClearCalls(Dev());
    ASSERT_TRUE(table_->SetMatrixArray(Dev(), H("g_mPalette"), both, 1));
    const std::vector<hl::CallRecord> calls = hl::Calls(Dev());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[1], 3u);
    // More elements than the constant has are cut to it.
    const Matrix4 three[3] = {Counting(), second, second};
    // The call succeeds although it is given three matrices: two elements of three registers make
    // the six in the log. The call before it is still logged, so back() picks this one.
    EXPECT_TRUE(table_->SetMatrixArray(Dev(), H("g_mPalette"), three, 3));
    EXPECT_EQ(hl::Calls(Dev()).back().args[1], 6u);
}

TEST_F(ConstantTableTest, VectorsScalarsBoolsAndInts) {
    ASSERT_TRUE(table_->SetVector(Dev(), H("g_vColour"), {0.5f, 0.25f, 0.125f, 9.0f}));
    EXPECT_EQ(Floats(20, 1), (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0f}));  // three columns: w stays 0

    const float weights[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(table_->SetFloatArray(Dev(), H("g_fWeights"), weights, 3));
    // A scalar fills x and leaves y, z and w at zero, so the three weights are not packed into one
    // register.
    EXPECT_EQ(Floats(21, 3), (std::vector<float>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

    // Two of the constant's four elements: a shorter array is accepted and fills registers 24 and
    // 25.
    const Vector4 offsets[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_TRUE(table_->SetVectorArray(Dev(), H("g_vOffsets"), offsets, 2));
    EXPECT_EQ(Floats(24, 2), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The 7 comes back as 1: a bool register keeps the truth of a value, not its number.
    const std::int32_t flags[3] = {0, 7, 1};
    ASSERT_TRUE(table_->SetBoolArray(Dev(), H("g_bFlags"), flags, 3));
    // The nines can't be mistaken for results, so a read that wrote nothing would fail the
    // comparison.
    std::int32_t bools[3] = {9, 9, 9};
    ASSERT_EQ(Dev()->GetVertexShaderConstantB(2, bools, 3), Result::Ok);
    EXPECT_EQ(std::vector<std::int32_t>(bools, bools + 3), (std::vector<std::int32_t>{0, 1, 1}));

    ASSERT_TRUE(table_->SetFloatArray(Dev(), H("g_iLoop"), weights, 3));  // floats into int registers
    std::int32_t ints[4] = {9, 9, 9, 9};
    ASSERT_EQ(Dev()->GetVertexShaderConstantI(1, ints, 1), Result::Ok);
    // The constant has three columns, and the fourth component reads zero, not the 9 put in the
    // buffer.
    EXPECT_EQ(std::vector<std::int32_t>(ints, ints + 4), (std::vector<std::int32_t>{1, 2, 3, 0}));
}

// Covers a mismatched class, a sampler given a float, the null handle, a handle no constant has,
// no device, and three bytes where a float needs four. The empty log matters as much as the return
// values: none of these calls may reach the device.
TEST_F(ConstantTableTest, WrongKindsFailAndWriteNothing) {
    EXPECT_FALSE(table_->SetMatrix(Dev(), H("g_vColour"), Counting()));
    EXPECT_FALSE(table_->SetVector(Dev(), H("g_mRows"), {1, 2, 3, 4}));
    EXPECT_FALSE(table_->SetFloat(Dev(), H("sDiffuse"), 1.0f));
    EXPECT_FALSE(table_->SetFloat(Dev(), 0, 1.0f));
    EXPECT_FALSE(table_->SetFloat(Dev(), 100, 1.0f));
    EXPECT_FALSE(table_->SetFloat(nullptr, H("g_vColour"), 1.0f));
    EXPECT_FALSE(table_->SetValue(Dev(), H("g_vColour"), "abc", 3));
    EXPECT_TRUE(hl::Calls(Dev()).empty());
}

TEST_F(ConstantTableTest, NamesDescriptionsSamplersAndDefaults) {
    EXPECT_EQ(table_->ConstantCount(), 9u);
    EXPECT_EQ(H("g_mRows"), table_->GetConstant(0));
    // A prefix of a real name does not match.
    EXPECT_EQ(H("g_mRow"), 0u);
    // With g_mRows as the parent the search is among its members, and a matrix has none.
    EXPECT_EQ(table_->GetConstantByName(H("g_mRows"), "g_mRows"), 0u);
    EXPECT_EQ(table_->GetSamplerIndex(H("sDiffuse")), 5u);
    // Sampler 0 is a valid index, so "no sampler" needs this value instead of 0.
    EXPECT_EQ(table_->GetSamplerIndex(H("g_mRows")), 0xFFFFFFFFu);

    ConstantDesc desc;
    std::uint32_t count = 1;
    ASSERT_TRUE(table_->GetConstantDesc(H("g_mPalette"), &desc, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(desc.name, "g_mPalette");
    EXPECT_EQ(desc.registerSet, RegisterSet::Float4);
    EXPECT_EQ(desc.registerIndex, 12u);
    EXPECT_EQ(desc.registerCount, 6u);
    EXPECT_EQ(desc.constantClass, ConstantClass::MatrixColumns);
    EXPECT_EQ(desc.elements, 2u);
    EXPECT_EQ(desc.bytes, 4u * 3u * 2u * 4u);
    EXPECT_FALSE(table_->GetConstantDesc(0, &desc, &count));

    // g_vOffsets is the one constant with a default. Its 32 bytes fill registers 24 and 25, and
    // register 26 keeps zero.
    ASSERT_TRUE(table_->SetDefaults(Dev()));
    EXPECT_EQ(Floats(24, 3), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
}

// The table picks the register file from its program's stage; the setter calls look the same as
// for a vertex program. Pixel register 5 holds row 1, which starts with 10, and vertex register 5
// stays zero.
TEST_F(ConstantTableTest, PixelProgramsWritePixelRegisters) {
    ShaderProgram program = SampleProgram();
    program.stage = ShaderStage::Pixel;
    const std::string bytes = Container(program);
    Ref<ConstantTable> table = Ref<ConstantTable>::Adopt(ConstantTable::Create(bytes.data(), bytes.size()));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Stage(), ShaderStage::Pixel);
    ASSERT_TRUE(table->SetMatrix(Dev(), table->GetConstantByName(0, "g_mRows"), Counting()));
    float regs[4] = {};
    ASSERT_EQ(Dev()->GetPixelShaderConstantF(5, regs, 1), Result::Ok);
    EXPECT_EQ(regs[0], 10.0f);
    EXPECT_EQ(Floats(5, 1), (std::vector<float>{0, 0, 0, 0}));
}

// A pixel side composed for a draw's switches leaves out the work of those that are off: with the
// alpha test off no discard is left, so the depth test can run before the program.
TEST(GlPixelSwitchesTest, ASwitchOffLeavesItsWorkOut) {
    ShaderProgram program;
    program.stage = ShaderStage::Pixel;
    // The text has none of the searched strings, so a hit comes from what the composer adds.
    program.text = "void main() { o_color0 = vec4(v_texcoord0.xy, 0.0, 1.0); }\n";
    struct Case {
        const char* name;
        GlPixelSwitches on;
        const char* text;  // what the switch adds to the pixel side
        bool present;
    };
    // A default GlPixelSwitches has these three on, as the first cases show; each copy here turns
    // one off.
    GlPixelSwitches noAlpha;
    noAlpha.alphaTest = false;
    GlPixelSwitches noSrgb;
    noSrgb.srgb = false;
    GlPixelSwitches noPoint;
    noPoint.pointSprite = false;
    const Case cases[] = {
        {"every switch on: the alpha test", {}, "discard", true},
        {"every switch on: the sRGB write", {}, "zEncodeSrgb(o_color0.rgb)", true},
        {"every switch on: point sprites", {}, "gl_PointCoord", true},
        {"alpha test off", noAlpha, "discard", false},
        {"alpha test off keeps the sRGB write", noAlpha, "zEncodeSrgb(o_color0.rgb)", true},
        {"sRGB write off", noSrgb, "zEncodeSrgb(o_color0.rgb)", false},
        {"point sprites off", noPoint, "gl_PointCoord", false},
    };
    for (const Case& c : cases) {
        std::string source;
        std::string error;
        // Stops at a failed composition, since an empty source would let the cases that expect an
        // absence pass for the wrong reason.
        ASSERT_TRUE(ComposeGlProgram(program, false, &source, &error, true, c.on)) << c.name << ": " << error;
        EXPECT_EQ(source.find(c.text) != std::string::npos, c.present) << c.name;
    }
}

// The constant switches are the whole words after ZSET_, once each in the order they first appear;
// a composition defines those its bits turn on, and every name past the eighth.
TEST(GlPixelSwitchesTest, ConstantSwitchesAreNamedByTheirMarksAndDefinedByTheirBits) {
    ShaderProgram program;
    program.stage = ShaderStage::Pixel;
    // ZSET_power appears twice but has to be listed once, and XZSET_inside has the mark in the
    // middle of a word, so it is no switch.
    std::string text = "#ifdef ZSET_power\n#endif\n#ifdef ZSET_weight\n#endif\n#ifdef ZSET_power\n#endif\n"
                       "#ifdef XZSET_inside\n#endif\n";
    // Seven more names after power and weight make nine, one more than the eight that have a bit.
    for (int i = 0; i < 7; ++i) text += "#ifdef ZSET_n" + std::to_string(i) + "\n#endif\n";
    program.text = text + "void main() { o_color0 = vec4(1.0); }\n";
    const std::vector<std::string> names = GlConstantSwitchNames(program);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "power");
    EXPECT_EQ(names[1], "weight");
    EXPECT_EQ(names[2], "n0");
    EXPECT_EQ(names[8], "n6");
    struct Case {
        std::uint32_t bits;
        const char* define;
        bool present;
    };
    // Bit 0 is power and bit 1 is weight. n5 is the eighth name, the last with a bit, while n6 is
    // the ninth and is defined even with the bits at 0. The search is for #define because the
    // program's own text already has #ifdef lines with these names.
    const Case cases[] = {
        {0u, "#define ZSET_power\n", false},         {0u, "#define ZSET_n6\n", true},
        {1u, "#define ZSET_power\n", true},          {1u, "#define ZSET_weight\n", false},
        {2u, "#define ZSET_weight\n", true},         {~0u, "#define ZSET_n5\n", true},
        {~0u, "#define ZSET_inside\n", false},
    };
    for (const Case& c : cases) {
        std::string source;
        std::string error;
        ASSERT_TRUE(ComposeGlProgram(program, false, &source, &error, true, {}, c.bits)) << error;
        EXPECT_EQ(source.find(c.define) != std::string::npos, c.present) << c.bits << " " << c.define;
    }
}

}  // namespace
