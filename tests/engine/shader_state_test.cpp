// The shader state manager: fog vectors, blend weights, light counts and packing, shadow
// sampling, and the uploads of a demo-library draw on the headless device.
#include "engine/shader/shader_state_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/device/shader_object.h"
#include "engine/shader/shader_state_tables.h"
#include "tests/engine/shader_fixture.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using zorel::test::ShaderTest;

const float* Value(const vhgl::S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    return block.parameters[index].value;
}

std::int32_t Int(const vhgl::S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t element = 0) {
    std::int32_t v = 0;
    std::memcpy(&v, &block.parameters[index].value[element], 4);
    return v;
}

vhgl::S_FOG_PARAM Fog(std::int32_t mode, float start, float end) {
    vhgl::S_FOG_PARAM fog{};
    fog.mode = mode;
    fog.start = start;
    fog.end = end;
    fog.color[0] = 0.5f;
    fog.color[3] = 1.0f;
    return fog;
}

TEST_F(ShaderTest, FogVectors) {
    struct Case {
        std::uint32_t kind, mode;
        vhgl::S_FOG_PARAM fog;
        float x, y, w;
    };
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {
        {1, 0, Fog(1, 10.0f, 110.0f), -0.01f, 1.1f, 0.0f},
        {1, 0, Fog(1, 50.0f, 50.0f), -big, std::numeric_limits<float>::infinity(), 0.0f},  // start = end
        {1, 1, Fog(1, 10.0f, 110.0f), 0.01f, -0.1f, 0.0f},
        {4, 0, Fog(1, 10.0f, 110.0f), 0.01f, -0.1f, 0.0f},
        {1, 0, Fog(0, 10.0f, 110.0f), 0.0f, 1.0f, 0.0f},  // no fog: visibility 1
        {0, 0, Fog(1, 10.0f, 110.0f), 0.0f, 0.0f, 0.0f},
        {5, 0, Fog(1, 10.0f, 110.0f), -0.01f, 1.1f, 1.0f},
    };
    for (const Case& c : cases) {
        manager_->SetFogKindAndMode(c.kind, c.mode);
        manager_->SetShaderContextFog(c.fog);
        const float* fog = Value(manager_->Lighting(), vhgl::kfog);
        EXPECT_FLOAT_EQ(fog[0], c.x) << c.kind << " " << c.mode;
        EXPECT_FLOAT_EQ(fog[1], c.y) << c.kind << " " << c.mode;
        EXPECT_EQ(fog[2], 0.0f);
        EXPECT_EQ(fog[3], c.w);
    }
    EXPECT_EQ(Value(manager_->Lighting(), vhgl::kcFog)[0], 0.5f);
}

// The context's fog switch: off, the pass's fog gives the unfogged vector at once; on again, the
// fog the pass carries is back.
TEST_F(ShaderTest, TheFogSwitchUnfogsAndRestoresThePassFog) {
    manager_->SetFogKindAndMode(1, 0);
    manager_->SetShaderContextFog(Fog(1, 10.0f, 110.0f));
    ASSERT_TRUE(manager_->IsFogAllowed());
    const float* fog = Value(manager_->Lighting(), vhgl::kfog);
    EXPECT_FLOAT_EQ(fog[0], -0.01f);
    manager_->SetFogAllowed(false);
    EXPECT_FALSE(manager_->IsFogAllowed());
    EXPECT_EQ(fog[0], 0.0f);
    EXPECT_EQ(fog[1], 1.0f) << "visibility 1";
    manager_->SetFogAllowed(true);
    EXPECT_FLOAT_EQ(fog[0], -0.01f);
    EXPECT_FLOAT_EQ(fog[1], 1.1f);
}

TEST_F(ShaderTest, BlendWeightsAndShadowSampling) {
    manager_->SetBlendWeightCount(5);
    vhgl::S_SHADER_PARAMETER_BLOCK& common = manager_->Common();
    EXPECT_EQ(Int(common, vhgl::knBLoop), 5);
    EXPECT_EQ(Int(common, vhgl::kbSkin, 0), 0);
    EXPECT_EQ(Int(common, vhgl::kbSkin, 1), 1);
    EXPECT_EQ(Int(common, vhgl::kbSkin, 2), 1);
    const auto* mask = static_cast<const float*>(common.parameters[vhgl::kwmask].data);
    const float expected[8] = {1, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(mask, expected, sizeof expected), 0);

    manager_->RequestShadowSampling(5);
    EXPECT_EQ(Int(common, vhgl::knSSLoop), 12);
    EXPECT_FLOAT_EQ(Value(common, vhgl::kjitter)[2], 1.0f / 32.0f);
    EXPECT_EQ(Int(common, vhgl::kbSM, 0) + Int(common, vhgl::kbSM, 1) + Int(common, vhgl::kbSM, 2), 3);
    manager_->RequestShadowSampling(3);  // a = 2: (1, 0, 1)
    EXPECT_EQ(Int(common, vhgl::kbSM, 1), 0);
    EXPECT_EQ(Int(common, vhgl::kbSM, 2), 1);
}

TEST_F(ShaderTest, LightCountsOfTheMainGroup) {
    float lights[3][8] = {};
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.lights[0] = lights;
    struct Case {
        std::uint32_t group, count;
        std::int32_t nDirLit;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 3, 2}, {0, 3, 3}, {4, 2, 2}};
    for (const Case& c : cases) {
        manager_->SetMainLightGroup(c.group);
        environment.lightCounts[0] = c.count;
        manager_->SetPassEnvironment(&environment);
        EXPECT_EQ(Int(manager_->Common(), vhgl::knDirLit), c.nDirLit) << c.group << " " << c.count;
    }
    // Leaving group 1 gives nDirLit the pass count back.
    manager_->SetMainLightGroup(1);
    manager_->SetPassEnvironment(&environment);
    EXPECT_EQ(Int(manager_->Common(), vhgl::knDirLit), 1);
    manager_->SetMainLightGroup(0);
    EXPECT_EQ(Int(manager_->Common(), vhgl::knDirLit), 2);
    manager_->SetPassEnvironment(nullptr);
}

// Lights are packed group after group up to each capacity, pass lights first, then the second
// set, then fillers.
TEST_F(ShaderTest, LightPackingOrderAndFillers) {
    gfx::ShaderProgram program;
    program.stage = gfx::ShaderStage::Vertex;
    program.constants = {databuild::FloatVectorConstant("litDir", 0, 4, 8), databuild::FloatVectorConstant("litCol", 8, 4, 8),
                         databuild::FloatVectorConstant("litPos", 16, 4, 8)};
    program.text = "void main() {}";
    std::string bytes;
    ASSERT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    vhgl::CDX9HLVertexShader* shader = device_->CreateVertexShader(bytes.data(), bytes.size());
    ASSERT_NE(shader, nullptr);
    vhgl::S_BINDING_TABLE* table = vhgl::CreateBindingTable(manager_->VertexSlotCount(nullptr), shader, nullptr);
    shader->Release();
    ASSERT_TRUE(manager_->BindBlocks(*table, false, nullptr));
    manager_->SetVertexProgram(table);

    // One directional light (direction, colour), one point light and a second point light.
    const float sun[8] = {0, -1, 0, 0, 1, 0.5f, 0.25f, 1};
    const float lamp[16] = {5, 6, 7, 1, 0.1f, 0.2f, 0.3f, 1, 0, 0, 0, 0, 1, 0.5f, 0, 0};
    const float second[16] = {8, 9, 10, 1, 0.4f, 0.5f, 0.6f, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.lightCounts[0] = 1;
    environment.lights[0] = sun;
    environment.lightCounts[1] = 1;
    environment.lights[1] = lamp;
    manager_->SetPassEnvironment(&environment);
    manager_->SetSecondLights(1, 1, second);
    const std::uint32_t capacities[4] = {2, 3, 1, 0};
    manager_->PackLights(capacities);
    EXPECT_EQ(manager_->LightTotals()[0], 1u);
    EXPECT_EQ(manager_->LightTotals()[1], 2u);

    float r[24][4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetVertexShaderConstantF(0, &r[0][0], 24)));
    // litDir: the sun, a directional filler, the spot filler.
    EXPECT_EQ(r[0][1], -1.0f);
    EXPECT_EQ(r[1][1], 1.0f);
    EXPECT_EQ(r[2][1], 1.0f);
    // litCol: the sun, a black filler, the lamp, the second lamp, a black filler, the spot's.
    EXPECT_EQ(r[8][1], 0.5f);
    EXPECT_EQ(r[9][0], 0.0f);
    EXPECT_EQ(r[10][0], 0.1f);
    EXPECT_EQ(r[11][0], 0.4f);
    EXPECT_EQ(r[12][0], 0.0f);
    // litPos: the lamp, the second lamp, the eye as filler, then the spot's eye filler.
    EXPECT_EQ(r[16][0], 5.0f);
    EXPECT_EQ(r[17][0], 8.0f);
    EXPECT_EQ(r[18][3], 1.0f);  // the default camera's eye is (0, 0, 0, 1)
    manager_->SetSecondLights(1, 0, nullptr);
    manager_->SetPassEnvironment(nullptr);
    manager_->SetVertexProgram(nullptr);
    vhgl::DestroyBindingTable(table);
}

// A draw with the demo library: the second of two equal draws uploads nothing, a changed cDiff
// uploads its one register.
TEST_F(ShaderTest, AnUnchangedDrawUploadsNothing) {
    vhgl::CShaderFile* file = DemoLibrary();
    ASSERT_NE(file, nullptr);
    vhgl::CShader* shader = MakeShader(file);
    ASSERT_NE(shader, nullptr);
    vhgl::CCamera camera;
    camera.SetLookAt({0, 0, 5, 1}, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.camera = &camera;
    environment.ambient[0] = 0.25f;
    manager_->SetPassEnvironment(&environment);
    ASSERT_TRUE(shader->Activate());
    ASSERT_TRUE(shader->BeginPass(0));
    ASSERT_TRUE(shader->Commit());
    EXPECT_EQ(device_->GetVertexShader(), static_cast<const void*>(shader->vsBindings[0]->program));
    float ambient[4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetVertexShaderConstantF(9, ambient, 1)));  // ambLit of "rigid"
    EXPECT_EQ(ambient[0], 0.25f);
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(shader->Commit());
    EXPECT_EQ(ConstantWrites(), 0u);
    const float red[4] = {1, 0, 0, 1};
    (void)vhgl::UpdateShaderVectorParameter(manager_->Material(), vhgl::kcDiff, red);
    ASSERT_TRUE(shader->Commit());
    EXPECT_EQ(ConstantWrites(), 1u);
    const std::vector<hl::CallRecord> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().args[0], 8u);  // cDiff of "rigid"
    EXPECT_EQ(calls.back().args[1], 1u);
    shader->EndPass();
    shader->Deactivate();
    manager_->SetPassEnvironment(nullptr);
}

}  // namespace
