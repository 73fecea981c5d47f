// Parameter blocks over binding tables on the headless device: declaration chains and handles,
// binding owner memory, binding to programs, the upload on both paths, register reservation,
// the register map and the profile check.
#include "engine/shader/parameter_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/shader_object.h"
#include "engine/shader/binding_table.h"
#include "engine/system/math_types.h"
#include "platform/gfx/shader_program.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using vhgl::S_PARAMETER_DESC;
using vhgl::S_PARAMETER_RANGE;
using vhgl::S_SHADER_PARAMETER_BLOCK;

// Two nodes: indices 0-2 and 3-4.
const S_PARAMETER_DESC kFirst[] = {
    {"gColour", 0x3, vhgl::kParameterFloat4, 0},
    {"gPixelOnly", 0x2, vhgl::kParameterFloat, 0},
    {"gBones", 0x1, vhgl::kParameterFloat4, 8},
};
const S_PARAMETER_DESC kSecond[] = {
    {"gWorld", 0x1, vhgl::kParameterMatrix, 0},
    {"gFlag", 0x1, vhgl::kParameterBool, 0},
};
const S_PARAMETER_RANGE kFirstNode{nullptr, 0, 3, kFirst};
const S_PARAMETER_RANGE kChain{&kFirstNode, 3, 2, kSecond};

struct BlockMemory {
    alignas(16) std::uint8_t bytes[4096];
    S_SHADER_PARAMETER_BLOCK* Build(const S_PARAMETER_RANGE* head) {
        return vhgl::InitParameterBlock(bytes, sizeof bytes, head);
    }
};

TEST(ParameterBlockTest, ChainsHandlesAndHints) {
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&kChain);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 5u);
    EXPECT_EQ(block->vertexCount, 4u);
    EXPECT_EQ(block->pixelCount, 2u);
    EXPECT_EQ(vhgl::FindParameterHandle(&kChain, "gWorld"), 3 | (0 << 8));
    EXPECT_EQ(vhgl::FindParameterHandle(&kChain, "gBones"), 2 | (2 << 8));
    EXPECT_EQ(vhgl::FindParameterHandle(&kChain, "none"), -1);
    // The slots count the visible parameters in index order.
    EXPECT_EQ(block->parameters[2].vertexSlot, 1);
    EXPECT_EQ(block->parameters[1].vertexSlot, -1);
    EXPECT_EQ(block->parameters[1].pixelSlot, 1);
    // Storage: inline for single non-matrix values, none for the matrix and the long array.
    EXPECT_EQ(block->parameters[0].storage, vhgl::kParameterInline);
    EXPECT_EQ(block->parameters[2].storage, vhgl::kParameterNoValue);
    EXPECT_EQ(block->parameters[3].storage, vhgl::kParameterNoValue);

    struct HintCase {
        int hint;
        const char* name;
        int handle;
    };
    const HintCase hints[] = {
        {4 | (1 << 8), "gFlag", 4 | (1 << 8)},  // the index itself
        {9 | (1 << 8), "gFlag", 4 | (1 << 8)},  // a wrong index, the right position
        {0, "gFlag", 4 | (1 << 8)},             // neither: the full search
        {-1, "gColour", 0},
        {2, "missing", -1},
    };
    for (const HintCase& c : hints) EXPECT_EQ(vhgl::FindParameterWithHint(*block, c.hint, c.name), c.handle) << c.name;
    EXPECT_EQ(vhgl::FindParameterByHandle(*block, 4 | (1 << 8), "gFlag"), 4);
    EXPECT_EQ(vhgl::FindParameterByHandle(*block, 0, "gFlag"), 4);
}

TEST(ParameterBlockTest, BindingOwnerMemory) {
    const S_PARAMETER_DESC descs[] = {
        {"f", 0x1, vhgl::kParameterFloat, 0},   {"m", 0x1, vhgl::kParameterMatrix, 0},
        {"ma", 0x1, vhgl::kParameterMatrix, 4}, {"ia", 0x1, vhgl::kParameterInt, 3},
        {"v", 0x1, vhgl::kParameterFloat4, 6},
    };
    const S_PARAMETER_RANGE chain{nullptr, 0, 5, descs};
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&chain);
    ASSERT_NE(block, nullptr);
    static vhgl::S_MATRIX matrices[10];
    struct Case {
        std::uint32_t index;
        std::uint32_t bytes;
        bool accepted;
        std::uint16_t elements;
    };
    const Case cases[] = {
        {0, 16, false, 0},       // a single float binds nothing
        {3, 16, false, 3},       // a small int array lives in its record
        {1, 64, true, 0},        // a single matrix keeps its declared count
        {2, 64 * 10, true, 10},  // a matrix array takes what fits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vhgl::WriteShaderConstants(*block, c.index, matrices, c.bytes), c.accepted) << c.index;
        EXPECT_EQ(block->parameters[c.index].elements, c.elements) << c.index;
    }
    EXPECT_EQ(block->parameters[2].storage, vhgl::kParameterBoundConstants);
    // A write past the bound memory is cut to it; unbinding clears the change.
    vhgl::WriteMatrixRange(*block, 2, 8, 5, matrices);
    EXPECT_EQ(block->parameters[2].pendingFirst, 8u);
    EXPECT_EQ(block->parameters[2].pendingCount, 2u);
    EXPECT_NE(block->changed & 0x4, 0u);
    EXPECT_TRUE(vhgl::WriteShaderConstants(*block, 2, nullptr, 0));
    EXPECT_EQ(block->changed & 0x4, 0u);
    EXPECT_EQ(block->parameters[2].elements, 4u);
    EXPECT_EQ(block->parameters[2].storage, vhgl::kParameterNoValue);
    // The binding cuts a pending range to the new element count.
    static float vectors[4 * 6];
    ASSERT_TRUE(vhgl::BindParameterData(*block, 4, vectors, sizeof vectors));
    vhgl::MarkShaderConstantsDirty(*block, 4, 2, 4);
    ASSERT_TRUE(vhgl::BindParameterData(*block, 4, vectors, 16 * 4));
    EXPECT_EQ(block->parameters[4].pendingFirst, 2u);
    EXPECT_EQ(block->parameters[4].pendingCount, 2u);
    // The compare-and-store of a float4.
    block->changed = 0;
    const float one[4] = {1, 2, 3, 4};
    EXPECT_TRUE(vhgl::UpdateShaderVectorParameter(*block, 0, one));
    EXPECT_NE(block->changed, 0u);
    block->changed = 0;
    EXPECT_TRUE(vhgl::UpdateShaderVectorParameter(*block, 0, one));
    EXPECT_EQ(block->changed, 0u);
}

// A block over programs of the headless device.
class ShaderUploadTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
    }

    vhgl::CDX9HLVertexShader* VertexProgram(const std::vector<gfx::ShaderConstant>& constants) {
        gfx::ShaderProgram program;
        program.stage = gfx::ShaderStage::Vertex;
        program.constants = constants;
        program.text = "void main() {}";
        std::string bytes;
        EXPECT_TRUE(databuild::WriteShaderProgram(program, &bytes));
        return device_->CreateVertexShader(bytes.data(), bytes.size());
    }

    // The vertex float-register writes since the log was cleared: (first, count) pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> FloatWrites() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetVertexShaderConstantF) writes.emplace_back(call.args[0], call.args[1]);
        }
        return writes;
    }
};

TEST_F(ShaderUploadTest, BindingTablesSkipHiddenParametersAndStoreRegisterCodes) {
    gfx::ShaderConstant flag;
    flag.name = "gFlag";
    flag.registerSet = gfx::RegisterSet::Bool;
    flag.constantClass = gfx::ConstantClass::Scalar;
    flag.type = gfx::ConstantType::Bool;
    flag.columns = 1;
    flag.registerIndex = 3;
    vhgl::CDX9HLVertexShader* program = VertexProgram({databuild::FloatVectorConstant("gColour", 5),
                                                      databuild::FloatVectorConstant("gBones", 10, 4, 8), flag});
    ASSERT_NE(program, nullptr);
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&kChain);
    vhgl::S_BINDING_TABLE* table = vhgl::CreateBindingTable(6, program, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(program->GetRefCount(), 2);
    ASSERT_TRUE(vhgl::BindVertexConstants(*table, *block, 2, ~std::uint64_t{0}));
    // Parameters 0, 2, 3, 4 are vertex-visible: slots 2 to 5; parameter 1 takes none.
    EXPECT_NE(table->slots[2].handle, 0u);
    EXPECT_EQ(table->slots[2].code, 0x2005u);
    EXPECT_EQ(table->slots[3].code, 0x200Au | (8u << 16));
    EXPECT_EQ(table->slots[4].handle, 0u);  // gWorld is not in the program
    EXPECT_EQ(table->slots[4].code, 0x0000FFFFu);
    EXPECT_EQ(table->slots[5].code & 0xFFFF, 0x0003u);
    EXPECT_EQ(table->slots[0].handle, 0u);
    // Too few slots: the binding stops at the first parameter without one.
    vhgl::S_BINDING_TABLE* small = vhgl::CreateBindingTable(2, program, nullptr);
    EXPECT_FALSE(vhgl::BindVertexConstants(*small, *block, 0, ~std::uint64_t{0}));
    EXPECT_NE(small->slots[1].handle, 0u);
    // The mask skips parameters without taking slots.
    EXPECT_TRUE(vhgl::BindVertexConstants(*small, *block, 0, 0x4));
    EXPECT_EQ(small->slots[0].code, 0x200Au | (8u << 16));
    vhgl::DestroyBindingTable(small);
    vhgl::DestroyBindingTable(table);
    EXPECT_EQ(program->Release(), 0);
}

// An unchanged parameter is not uploaded again; a parameter no program reads is not active, not
// uploaded, and is marked again when a program that reads it is bound.
TEST_F(ShaderUploadTest, OnlyChangedActiveParametersAreUploaded) {
    const S_PARAMETER_DESC descs[] = {
        {"gColour", 0x1, vhgl::kParameterFloat4, 0},
        {"gOther", 0x1, vhgl::kParameterFloat4, 0},
    };
    const S_PARAMETER_RANGE chain{nullptr, 0, 2, descs};
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&chain);
    vhgl::CDX9HLVertexShader* first = VertexProgram({databuild::FloatVectorConstant("gColour", 0)});
    vhgl::CDX9HLVertexShader* second = VertexProgram(
        {databuild::FloatVectorConstant("gColour", 0), databuild::FloatVectorConstant("gOther", 1)});
    vhgl::S_BINDING_TABLE* a = vhgl::CreateBindingTable(2, first, nullptr);
    vhgl::S_BINDING_TABLE* b = vhgl::CreateBindingTable(2, second, nullptr);
    ASSERT_TRUE(vhgl::BindVertexConstants(*a, *block, 0, ~std::uint64_t{0}));
    ASSERT_TRUE(vhgl::BindVertexConstants(*b, *block, 0, ~std::uint64_t{0}));
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    vhgl::UpdateShaderVectorParameter(*block, 0, red);
    vhgl::UpdateShaderVectorParameter(*block, 1, blue);
    vhgl::BindToVertexProgram(*block, a, 0, false);
    EXPECT_EQ(block->active, 0x1u);
    hl::ClearCalls(PlatformDevice());
    vhgl::UploadBoth(*block, device_);
    EXPECT_EQ(FloatWrites(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}}));
    EXPECT_EQ(block->changed, 0u);
    hl::ClearCalls(PlatformDevice());
    vhgl::UploadBoth(*block, device_);
    EXPECT_TRUE(FloatWrites().empty());
    // The second program reads gOther: bound again, it is changed and goes up with gColour kept.
    vhgl::BindToVertexProgram(*block, b, 0, false);
    EXPECT_EQ(block->changed, 0x2u);
    vhgl::UploadBoth(*block, device_);
    EXPECT_EQ(FloatWrites(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}}));
    float registers[4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetVertexShaderConstantF(1, registers, 1)));
    EXPECT_EQ(registers[2], 1.0f);
    vhgl::DestroyBindingTable(a);
    vhgl::DestroyBindingTable(b);
    first->Release();
    second->Release();
}

// A pending range from element 2: the register path writes elements 2 onward to their registers,
// the constant-table path elements 0 to the end of the range.
TEST_F(ShaderUploadTest, PendingRangeFromElementTwoOnBothPaths) {
    const S_PARAMETER_DESC descs[] = {{"gArray", 0x1, vhgl::kParameterFloat4, 8}};
    const S_PARAMETER_RANGE chain{nullptr, 0, 1, descs};
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&chain);
    float data[8][4] = {};
    for (int e = 0; e < 8; ++e) data[e][0] = static_cast<float>(e);
    ASSERT_TRUE(vhgl::BindParameterData(*block, 0, data, sizeof data));
    vhgl::CDX9HLVertexShader* program = VertexProgram({databuild::FloatVectorConstant("gArray", 10, 4, 8)});
    vhgl::S_BINDING_TABLE* table = vhgl::CreateBindingTable(1, program, nullptr);
    ASSERT_TRUE(vhgl::BindVertexConstants(*table, *block, 0, ~std::uint64_t{0}));
    vhgl::BindToVertexProgram(*block, table, 0, false);
    vhgl::UploadBoth(*block, device_);

    struct Path {
        const char* name;
        bool registers;
        std::pair<std::uint32_t, std::uint32_t> write;
    };
    const Path paths[] = {{"constant table", false, {10, 4}}, {"registers", true, {12, 2}}};
    for (const Path& path : paths) {
        if (path.registers) {
            block->parameters[0].vertexHandle = 0;  // as register reservation leaves a block
            block->parameters[0].vertexRegister = 0x200A;
        }
        vhgl::MarkShaderConstantsDirty(*block, 0, 2, 2);
        hl::ClearCalls(PlatformDevice());
        vhgl::UploadBoth(*block, device_);
        EXPECT_EQ(FloatWrites(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{path.write})) << path.name;
        float registers[4] = {};
        ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetVertexShaderConstantF(12, registers, 1)));
        EXPECT_EQ(registers[0], 2.0f) << path.name;
    }
    vhgl::DestroyBindingTable(table);
    program->Release();
}

TEST_F(ShaderUploadTest, RegisterReservationAndTheRegisterMap) {
    vhgl::S_REGISTER_MAP map;
    vhgl::ClearRegisterMap(map);
    vhgl::MarkRegisterRange(map, 0x2030, 40);
    EXPECT_EQ(map.floatRegisters[0], 0xFFFF000000000000u);
    EXPECT_EQ(map.floatRegisters[1], 0x0000000000FFFFFFu);
    EXPECT_TRUE(vhgl::IsRegisterRangeUsed(map, 0x2040, 1));
    EXPECT_FALSE(vhgl::IsRegisterRangeUsed(map, 0x2058, 1));
    // Samplers are never used nor marked; bool and int ranges keep to their words.
    vhgl::MarkRegisterRange(map, 0x3000, 4);
    EXPECT_FALSE(vhgl::IsRegisterRangeUsed(map, 0x3000, 4));
    vhgl::MarkRegisterRange(map, 0x0003, 2);
    EXPECT_EQ(map.boolRegisters, 0x18u);
    EXPECT_TRUE(vhgl::IsRegisterRangeUsed(map, 0x0004, 1));
    EXPECT_FALSE(vhgl::IsRegisterRangeUsed(map, 0x1004, 1));
    // Past float register 1023 a range counts as used and leaves the map alone.
    EXPECT_TRUE(vhgl::IsRegisterRangeUsed(map, 0x23FF, 2));
    EXPECT_TRUE(vhgl::IsRegisterRangeUsed(map, 0x2FFF, 1));
    const vhgl::S_REGISTER_MAP before = map;
    vhgl::MarkRegisterRange(map, 0x2FFF, 64);
    EXPECT_EQ(std::memcmp(&before, &map, sizeof map), 0);

    // Reservation: the first parameter takes its registers; a second program placing another
    // parameter over them fails at that parameter.
    const S_PARAMETER_DESC descs[] = {
        {"gA", 0x1, vhgl::kParameterFloat4, 0},
        {"gB", 0x1, vhgl::kParameterMatrix, 0},
    };
    const S_PARAMETER_RANGE chain{nullptr, 0, 2, descs};
    BlockMemory memory;
    S_SHADER_PARAMETER_BLOCK* block = memory.Build(&chain);
    vhgl::CDX9HLVertexShader* one = VertexProgram(
        {databuild::FloatVectorConstant("gA", 0), databuild::MatrixConstant("gB", 4, gfx::ConstantClass::MatrixRows)});
    vhgl::CDX9HLVertexShader* two = VertexProgram({databuild::FloatVectorConstant("gA", 0),
                                                  databuild::MatrixConstant("gB", 2, gfx::ConstantClass::MatrixRows)});
    vhgl::S_BINDING_TABLE* t1 = vhgl::CreateBindingTable(2, one, nullptr);
    vhgl::S_BINDING_TABLE* t2 = vhgl::CreateBindingTable(2, two, nullptr);
    ASSERT_TRUE(vhgl::BindVertexConstants(*t1, *block, 0, ~std::uint64_t{0}));
    ASSERT_TRUE(vhgl::BindVertexConstants(*t2, *block, 0, ~std::uint64_t{0}));
    vhgl::ClearRegisterMap(map);
    EXPECT_EQ(vhgl::ReserveVertexRegisters(*block, t1, 0, map), -1);
    EXPECT_EQ(block->parameters[1].vertexRegister, 0x2004);
    EXPECT_EQ(map.floatRegisters[0], 0xF1u);
    EXPECT_EQ(vhgl::ReserveVertexRegisters(*block, t2, 0, map), 1);
    vhgl::DestroyBindingTable(t1);
    vhgl::DestroyBindingTable(t2);
    one->Release();
    two->Release();
}

TEST_F(ShaderUploadTest, ProfilesOverTheDeviceCaps) {
    struct Case {
        std::uint32_t vs, ps;          // device versions
        std::uint32_t vsExtra, psExtra;
        std::uint32_t vertexCode, pixelCode;
        bool supported;
    };
    const std::uint32_t v11 = gfx::VertexProgramVersion(1, 1), v20 = gfx::VertexProgramVersion(2, 0),
                        v30 = gfx::VertexProgramVersion(3, 0);
    const std::uint32_t p14 = gfx::PixelProgramVersion(1, 4), p20 = gfx::PixelProgramVersion(2, 0),
                        p30 = gfx::PixelProgramVersion(3, 0);
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, true},               // nothing asked, nothing needed
        {v30, p30, 1, 1, 2, 0, false},           // vertex code 2 is unknown
        {v30, p30, 1, 1, 32, 0x10020, true},     // the demo library's profiles
        {v20, p20, 1, 1, 32, 0, false},
        {v20, p20, 0, 0, 16, 0x10010, true},
        {v20, p20, 0, 0, 17, 0, false},          // 2.0 without the extras
        {v20, p20, 0, 0, 0, 0x10011, false},
        {v20, p20, 1, 1, 19, 0x10014, true},
        {v11, p14, 0, 0, 1, 0x10005, true},
        {v11, p14, 0, 0, 0, 0x10010, false},
        {v30, p30, 1, 1, 47, 0x1002F, true},
        {v30, p30, 1, 1, 0, 0x10021, false},
    };
    for (const Case& c : cases) {
        gfx::Caps caps = hl::DefaultCaps();
        caps.vertexShaderVersion = c.vs;
        caps.pixelShaderVersion = c.ps;
        caps.vertexShader20Caps = c.vsExtra;
        caps.pixelShader20Caps = c.psExtra;
        hl::SetCaps(caps);
        MakeDevice();  // the device reads the caps when it is made
        EXPECT_EQ(vhgl::SupportsProfiles(device_, c.vertexCode, c.pixelCode), c.supported)
            << c.vertexCode << " " << std::hex << c.pixelCode;
    }
}

}  // namespace
