/*
 * Builds small shader programs, serializes them and hands the bytes to device_ to create vertex
 * and pixel shaders. The two success tests set a constant through the shader's table and read the
 * registers back from the platform device, so the value is followed over the whole path. They also
 * compare the platform device's reference count before creation, while the shader lives and after
 * its release. The last test feeds in unusable bytes and expects a null result with memory and
 * references unchanged.
 */
#include "engine/device/shader_object.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/shader_program_writer.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using vhgl::CDX9GraphicsDevice;
using vhgl::CDX9HLPixelShader;
using vhgl::CDX9HLVertexShader;

class ShaderObjectTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
    }

    // The stand-in device's reference count.
    [[nodiscard]] std::uint32_t PlatformDeviceRefs() const {
        // Release returns the count that is left, so the pair reads the count and leaves it as it
        // was.
        PlatformDevice()->AddRef();
        return PlatformDevice()->Release();
    }
};

// Both stages get the same layout: the four rows of g_world fill registers 0 to 3 and g_color
// follows in register 4. The register reads in the tests depend on these numbers.
gfx::ShaderProgram Program(gfx::ShaderStage stage) {
    gfx::ShaderProgram program;
    program.stage = stage;
    program.constants.push_back(databuild::MatrixConstant("g_world", 0, gfx::ConstantClass::MatrixRows));
    program.constants.push_back(databuild::FloatVectorConstant("g_color", 4));
    program.text = "void main() {}";
    return program;
}

std::string Written(const gfx::ShaderProgram& program) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    return bytes;
}

TEST_F(ShaderObjectTest, VertexShaderWritesItsConstantsToTheDevice) {
    const std::uint32_t refs = PlatformDeviceRefs();
    const std::string bytes = Written(Program(gfx::ShaderStage::Vertex));
    CDX9HLVertexShader* shader = device_->CreateVertexShader(bytes.data(), bytes.size());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetRefCount(), 1);
    ASSERT_NE(shader->platformShader, nullptr);
    EXPECT_EQ(shader->GetPlatformDevice(), device_->GetPlatformDevice());
    // A living shader holds one reference on the platform device and gives it back when its own
    // last reference goes.
    EXPECT_EQ(PlatformDeviceRefs(), refs + 1);

    const gfx::ConstantTable* table = shader->GetConstantTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Stage(), gfx::ShaderStage::Vertex);
    EXPECT_EQ(table->ConstantCount(), 2u);
    const gfx::ConstantHandle color = table->GetConstantByName(0, "g_color");
    ASSERT_NE(color, 0u);
    ASSERT_TRUE(table->SetVector(shader->GetPlatformDevice(), color, {1.0f, 2.0f, 3.0f, 4.0f}));
    float registers[4] = {};
    // Reading register 4 from the device, not from the table, shows that SetVector reached the
    // device.
    ASSERT_TRUE(gfx::Succeeded(device_->GetPlatformDevice()->GetVertexShaderConstantF(4, registers, 1)));
    EXPECT_EQ(registers[0], 1.0f);
    EXPECT_EQ(registers[3], 4.0f);

    shader->Release();
    EXPECT_EQ(PlatformDeviceRefs(), refs);
}

TEST_F(ShaderObjectTest, PixelShaderWritesItsConstantsToTheDevice) {
    const std::uint32_t refs = PlatformDeviceRefs();
    const std::string bytes = Written(Program(gfx::ShaderStage::Pixel));
    CDX9HLPixelShader* shader = device_->CreatePixelShader(bytes.data(), bytes.size());
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->platformShader, nullptr);
    EXPECT_EQ(PlatformDeviceRefs(), refs + 1);
    const gfx::ConstantTable* table = shader->GetConstantTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Stage(), gfx::ShaderStage::Pixel);
    gfx::Matrix4 world = gfx::IdentityMatrix();
    // With MatrixRows, row r lands in register r, so this value arrives as component 0 of register
    // 3, next to the identity's 1 in component 3. A transposed upload would put the 7 in register
    // 0 and leave row[0] at 0.
    world.m[3][0] = 7.0f;
    ASSERT_TRUE(table->SetMatrix(shader->GetPlatformDevice(), table->GetConstantByName(0, "g_world"), world));
    float row[4] = {};
    ASSERT_TRUE(gfx::Succeeded(device_->GetPlatformDevice()->GetPixelShaderConstantF(3, row, 1)));
    EXPECT_EQ(row[0], 7.0f);
    EXPECT_EQ(row[3], 1.0f);
    shader->Release();
    EXPECT_EQ(PlatformDeviceRefs(), refs);
}

TEST_F(ShaderObjectTest, ContainersThatAreNotUsableShadersAreRefused) {
    gfx::ShaderProgram bare = Program(gfx::ShaderStage::Pixel);
    bare.constants.clear();
    bare.hasConstantTable = false;
    gfx::ShaderProgram tooNew = Program(gfx::ShaderStage::Vertex);
    tooNew.modelMajor = 4;

    const std::string vertex = Written(Program(gfx::ShaderStage::Vertex));
    const std::string pixel = Written(Program(gfx::ShaderStage::Pixel));
    const std::string noTable = Written(bare);
    const std::string newer = Written(tooNew);
    struct Case {
        const char* name;
        bool vertexStage;
        std::string bytes;
    };
    const Case cases[] = {
        {"pixel program as vertex shader", true, pixel},
        {"vertex program as pixel shader", false, vertex},
        {"pixel program without constant table", false, noTable},
        {"a model the device lacks", true, newer},
        {"cut short", true, vertex.substr(0, vertex.size() - 1)},
        {"not a container", false, std::string(64, 'x')},
    };
    // Taken once before the loop and compared after each case, so whatever a refused creation
    // keeps is reported under the case that caused it.
    const std::int32_t memory = DeviceMemory();
    const std::uint32_t refs = PlatformDeviceRefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.vertexStage) {
            EXPECT_EQ(device_->CreateVertexShader(c.bytes.data(), c.bytes.size()), nullptr);
        } else {
            EXPECT_EQ(device_->CreatePixelShader(c.bytes.data(), c.bytes.size()), nullptr);
        }
        EXPECT_EQ(DeviceMemory(), memory);
        EXPECT_EQ(PlatformDeviceRefs(), refs);
    }
    // The null pointer stands outside the table because data() of a std::string is never null,
    // even when the string is empty.
    EXPECT_EQ(device_->CreatePixelShader(nullptr, 0), nullptr);
}

}  // namespace
