// The shadow-map shader (its technique words, the parameter set of the open pass's mapper) and the
// height fog shader (its setters, the start clamps and the reversed-depth camera vector).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/scene/camera.h"
#include "engine/shader/height_fog_shader.h"
#include "engine/shader/shadow_map_shader.h"
#include "engine/shader/shadow_mapper.h"
#include "tests/engine/shader_fixture.h"

namespace zorel::test {
namespace {

using databuild::ShaderLibrarySource;

// A library without programs whose techniques are the given blocks of i32 words.
ShaderLibrarySource Techniques(std::uint32_t words, const std::vector<std::vector<std::int32_t>>& blocks) {
    ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    s.techniqueBlockSize = 4 * words;
    for (const auto& b : blocks) {
        std::vector<std::uint8_t> bytes(4 * words, 0);
        // A block shorter than the technique size keeps its zero padding and a longer one is cut,
        // so the copy stays inside both buffers. With words = 2, {1} would become {1, 0}.
        std::memcpy(bytes.data(), b.data(), 4 * std::min<std::size_t>(b.size(), words));
        s.techniqueBlocks.push_back(bytes);
    }
    // The entry count is taken from the library itself, so this runs after the environments and
    // technique blocks are in place.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    return s;
}

// Two mappers, so that a test can open the pass of one while the shader was made with the
// parameter set of the other. The four techniques are the pairs (word 0, word 1) in the order (0,
// 0), (1, 0), (0, 3), (1, 3), so the index is word 0 plus 2 when word 1 is 3.
class ShadowMapShaderTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        a_ = vhgl::CreateShadowMapper(nullptr, nullptr);
        b_ = vhgl::CreateShadowMapper(nullptr, nullptr);
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
        a_->formatClass = 3;
        b_->formatClass = 3;
        vhgl::CShaderFile* file = LoadLibrary(Techniques(2, {{0, 0}, {1, 0}, {0, 3}, {1, 3}}));
        ASSERT_NE(file, nullptr);
        // A's parameter set is attached as the shader's one extra block. B's set reaches the
        // shader only through the open pass.
        shader_ = MakeShader<vhgl::CShadowMapShader>(file, nullptr, 1, &a_->shadowParams);
        ASSERT_NE(shader_, nullptr);
        shader_->SetShadowMapper(a_);
    }
    void TearDown() override {
        // The pass cell is shared state outside the fixture. It is cleared before the mappers are
        // released, or it would go on pointing at one of them.
        vhgl::ShadowPassCell().currentTarget = nullptr;
        // A test may leave its scene open and rely on this. The null checks are needed because
        // TearDown also runs after an ASSERT has cut SetUp short.
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        if (a_ != nullptr) a_->Release();
        if (b_ != nullptr) b_->Release();
        ShaderTest::TearDown();
    }
    vhgl::CShadowMapper* a_ = nullptr;
    vhgl::CShadowMapper* b_ = nullptr;
    vhgl::CShadowMapShader* shader_ = nullptr;
};

TEST_F(ShadowMapShaderTest, OnlyInsideAShadowPass) {
    EXPECT_FALSE(shader_->Activate());
    vhgl::ShadowPassCell().currentTarget = a_;
    EXPECT_TRUE(shader_->Activate());
    EXPECT_EQ(manager_->GetCurrentShader(), shader_);
    EXPECT_NE(shader_->state & vhgl::kShaderAlternateTextures, 0u);
}

// Each case sets the device's alpha states and the map's class, activates the shader and reads
// back the two words, then commits and checks which technique they selected.
TEST_F(ShadowMapShaderTest, TheTechniqueWordsFollowTheAlphaStatesAndTheMapsClass) {
    vhgl::ShadowPassCell().currentTarget = a_;
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    struct Case {
        const char* name;
        std::uint8_t alphaTest, blend, force;
        std::int32_t cls;
        std::int32_t word0, word1;
        std::uint32_t technique;
    } const cases[] = {
        {"plain caster on class 3", 0, 0, 0, 3, 0, 3, 2},
        {"alpha-tested", 1, 0, 0, 3, 1, 3, 3},
        {"blended: word 0 and blending off", 0, 1, 0, 3, 1, 3, 3},
        {"forced alpha key", 0, 0, 1, 3, 1, 3, 3},
        {"class 0", 0, 0, 0, 0, 0, 0, 0},
        {"a depth map keeps the last colour class", 0, 0, 0, 5, 0, 0, 0},
    };
    // The order of the cases matters. Class 5 leaves word 1 as it was, so the last case expects
    // the 0 left by the class 0 case before it; straight after a class 3 case it would be 3, and
    // the technique 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a_->formatClass = c.cls;
        device_->SetAlphaTestEnable(c.alphaTest);
        device_->SetAlphaBlendEnable(0, c.blend);
        shader_->forceAlphaKey = c.force;
        ASSERT_TRUE(shader_->Activate());
        (void)shader_->GetPassCount();
        EXPECT_EQ(device_->States().alphaBlend[0], 0) << "never blended into the map";
        EXPECT_EQ(shader_->Word(0), c.word0);
        EXPECT_EQ(shader_->Word(1), c.word1);
        // Set by hand so that Commit's effect shows: the flag is gone afterwards if the textures
        // were prepared (word 0 is 1) and still set if that step was skipped.
        shader_->state |= vhgl::kShaderAssignTextures;
        ASSERT_TRUE(shader_->Commit());
        EXPECT_EQ(shader_->chosen[6], c.technique);
        // Casters without alpha skip the texture preparation.
        EXPECT_EQ((shader_->state & vhgl::kShaderAssignTextures) != 0, c.word0 == 0);
        shader_->Deactivate();
    }
}

TEST_F(ShadowMapShaderTest, TheOpenPasssMapperLendsItsParameterSetDuringActivation) {
    vhgl::ShadowPassCell().currentTarget = b_;
    ASSERT_TRUE(shader_->Activate());
    EXPECT_EQ(manager_->Block(7), b_->shadowParams) << "B's bias and alpha reference while B's pass is open";
    EXPECT_EQ(shader_->extraBlocks[0], a_->shadowParams) << "A's set stays attached to the shader";
    // A's pass next, the shader still current: A's own set, not B's left from the last pass.
    vhgl::ShadowPassCell().currentTarget = a_;
    // There is no Deactivate in between, so this covers activating a shader that is already
    // current: block 7 has to be replaced even then.
    ASSERT_TRUE(shader_->Activate());
    EXPECT_EQ(manager_->GetCurrentShader(), shader_);
    EXPECT_EQ(manager_->Block(7), a_->shadowParams);
    vhgl::ShadowPassCell().currentTarget = b_;
    ASSERT_TRUE(shader_->Activate());
    EXPECT_EQ(manager_->Block(7), b_->shadowParams);
    EXPECT_EQ(shader_->extraBlocks[0], a_->shadowParams);
}

class HeightFogTest : public ShaderTest {
protected:
    // One technique with eight zero words is enough, as these tests read parameters and words and
    // not the technique chosen.
    vhgl::CHeightFogShader* Make() {
        return MakeShader<vhgl::CHeightFogShader>(LoadLibrary(Techniques(8, {{0, 0, 0, 0, 0, 0, 0, 0}})),
                                                  &vhgl::kHeightFogDeclaration);
    }
    [[nodiscard]] static const float* Value(vhgl::CHeightFogShader* s, std::uint32_t i) {
        return s->GetOwnBlock()->parameters[i].value;
    }
};

TEST_F(HeightFogTest, TheFogStartIsClampedToTheClipRangeAndProjected) {
    vhgl::CHeightFogShader* fog = Make();
    ASSERT_NE(fog, nullptr);
    vhgl::CCamera camera;
    camera.SetLookAt({0, 10, 0, 1}, {0, 10, 100, 1}, {0, 1, 0, 0}, 0.0f, 1.0f, 1.0f, 1000.0f, 1.5f, 1.0f);
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.camera = &camera;
    manager_->SetPassEnvironment(&environment);
    const vhgl::S_MATRIX& p = camera.projection;
    struct Case {
        float start;
        float expected;
    } const cases[] = {
        {0.5f, 0.0f},     // nearer than the near clip
        {1000.0f, 1.0f},  // at the far clip
        {5000.0f, 1.0f},
        {100.0f, (p.m[2][2] * -100.0f + p.m[3][2]) / (p.m[2][3] * -100.0f + p.m[3][3])},
    };
    // The end lies 50 past the start in each case, so the range is never inverted and only the
    // clamp and the projection decide the result. View space looks down negative z, hence the -100
    // in the last case: with near 1 and far 1000 it projects to about 0.991.
    for (const Case& c : cases) {
        (void)fog->SetDistanceFog(true, c.start, c.start + 50.0f);
        ASSERT_TRUE(fog->Commit());
        EXPECT_FLOAT_EQ(Value(fog, vhgl::CHeightFogShader::kFogStart)[0], c.expected) << c.start;
    }
    // The camera vector, then the same with reversed depth: near and far trade places.
    const float t = std::tan(0.5f);
    // The pointer goes straight into the block, so the values written by the second Commit are
    // read through it too. The first two components turn a depth d into view z as v[1] / (d +
    // v[0]): about 1.001 / -1.001 = -1 at d = 0, and -1000 at d = 1.
    const float* v = Value(fog, vhgl::CHeightFogShader::kP2V);
    EXPECT_FLOAT_EQ(v[0], 1000.0f / (1.0f - 1000.0f));
    EXPECT_FLOAT_EQ(v[1], 1000.0f * 1.0f / (1000.0f - 1.0f));
    // Half the width and height of the view at distance 1, from the field of view 1.0 and the
    // aspect 1.5.
    EXPECT_FLOAT_EQ(v[2], 1.5f * t);
    EXPECT_FLOAT_EQ(v[3], t);
    // The environment holds the camera by pointer, so the changed flag counts at the next Commit
    // without setting the environment again. Now d = 1 gives -1 and d = 0 gives -1000.
    camera.flags |= vhgl::kCameraReversedDepth;
    ASSERT_TRUE(fog->Commit());
    EXPECT_FLOAT_EQ(v[0], 1.0f / (1000.0f - 1.0f));
    EXPECT_FLOAT_EQ(v[1], 1000.0f * 1.0f / (1.0f - 1000.0f));
    // The inverse view: camera to world.
    const auto* inverse = static_cast<const float*>(fog->GetOwnBlock()->parameters[vhgl::CHeightFogShader::kV2W].data);
    // The matrix parameter points at the shader's own member and holds no copy, so the member must
    // stay where it is while the block is in use.
    ASSERT_EQ(inverse, &fog->inverseView.m[0][0]);
    EXPECT_NEAR(fog->inverseView.m[3][1], 10.0f, 1e-4f) << "the eye's height";
    // The environment and the camera are locals, so the manager has to let go of them before they
    // leave scope.
    manager_->SetPassEnvironment(nullptr);
}

TEST_F(HeightFogTest, DistanceFogAndLayerSetters) {
    vhgl::CHeightFogShader* fog = Make();
    ASSERT_NE(fog, nullptr);
    // Cleared first, so that the flag found below can only come from the setter.
    fog->state &= ~vhgl::kShaderResolveTechnique;
    // The result is the on/off state before the call, here off. The ramp is distance * scale +
    // offset: 100 / 200 - 0.5 = 0 at the start and 300 / 200 - 0.5 = 1 at the end.
    EXPECT_FALSE(fog->SetDistanceFog(true, 100.0f, 300.0f));
    EXPECT_FLOAT_EQ(fog->distanceScale, 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(fog->distanceOffset, -0.5f);
    EXPECT_EQ(fog->Word(vhgl::CHeightFogShader::kWordDistance), 1);
    EXPECT_NE(fog->state & vhgl::kShaderResolveTechnique, 0u);
    EXPECT_TRUE(fog->SetDistanceFog(true, 300.0f, 100.0f)) << "start past the end keeps the fog on";
    // An inverted range gives the neutral ramp, scale 1 and offset 0, in place of a negative
    // scale.
    EXPECT_FLOAT_EQ(fog->distanceScale, 1.0f);
    EXPECT_FLOAT_EQ(fog->distanceOffset, 0.0f);
    EXPECT_TRUE(fog->SetDistanceFog(false, 10.0f, 20.0f)) << "the state before";
    EXPECT_FLOAT_EQ(fog->fogStart, 0.0f);
    EXPECT_FLOAT_EQ(fog->distanceScale, 1.0f);
    EXPECT_EQ(fog->Word(vhgl::CHeightFogShader::kWordDistance), 0);

    const float colour[4] = {0.2f, 0.3f, 0.4f, 0.5f};
    fog->state &= ~vhgl::kShaderResolveTechnique;
    fog->SetHeightLayer(2, true, 10.0f, 30.0f, colour);
    EXPECT_EQ(fog->Word(2), 1);
    EXPECT_NE(fog->state & vhgl::kShaderResolveTechnique, 0u) << "resolved again at the next commit";
    EXPECT_FLOAT_EQ(fog->layerRamp[2][0], 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(fog->layerRamp[2][1], -0.5f);
    EXPECT_FLOAT_EQ(fog->layerColor[2][3], 0.5f);
    // The range 0 to 1 and the non-zero colour are passed on purpose: a ramp written here would
    // have scale 1, and a colour taken over would not be 0.
    fog->SetHeightLayer(2, false, 0.0f, 1.0f, colour);
    EXPECT_EQ(fog->Word(2), 0);
    EXPECT_FLOAT_EQ(fog->layerColor[2][0], 0.0f) << "its colour cleared";
    EXPECT_FLOAT_EQ(fog->layerRamp[2][0], 1.0f / 20.0f) << "its ramp kept";
    // Every commit marks the ramps and colours.
    fog->GetOwnBlock()->changed = 0;
    ASSERT_TRUE(fog->Commit());
    EXPECT_NE(fog->GetOwnBlock()->changed & (1u << vhgl::CHeightFogShader::kParams), 0u);
    EXPECT_NE(fog->GetOwnBlock()->changed & (1u << vhgl::CHeightFogShader::kColors), 0u);
}

}  // namespace
}  // namespace zorel::test
