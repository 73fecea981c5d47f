// Handing a shader the description of its vertex data: which new descriptions count as a change
// of variant, the offsets moved along, the texture set's references, and the re-choice of the
// programs that a shader following its input makes.
#include "stage/core/shader_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/device/texture_context.h"
#include "engine/shader/shader.h"
#include "engine/shader/vertex_input.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/terrain/terrain_blend_mesh.h"
#include "stage/terrain/terrain_far_mesh.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

using vhgl::S_VERTEX_INPUT;

// Both bits must be set for the programs to count as chosen again, so the test masks the state
// with this and compares with the whole value.
constexpr std::uint32_t kProgramsChosenAgain = vhgl::kShaderApplyPrograms | vhgl::kShaderPassEntries;

TEST(ShaderInput, OnlyADescriptionThatSelectsDifferentlyMarksAChange) {
    const S_VERTEX_INPUT& base = BlendBaseInput();
    const struct {
        const char* name;
        // Edits a copy of the base description, which is then handed over as the second one;
        // changed tells whether the shader must notice.
        std::function<void(S_VERTEX_INPUT&)> change;
        bool changed;
    } cases[] = {
        {"the same", [](S_VERTEX_INPUT&) {}, false},
        {"every element shifted along the vertex",
         [](S_VERTEX_INPUT& d) {
             // field[0] is the element's offset. Moving each by the same 32 leaves the layout
             // relative to itself as it was, so no other variant is called for. The cast is needed
             // because the sum is an int.
             for (auto& e : d.elements) e.field[0] = static_cast<std::uint16_t>(e.field[0] + 32);
         },
         false},
        {"an element of another type", [](S_VERTEX_INPUT& d) { d.elements[3].field[2] = 129; }, true},
        {"one element fewer", [](S_VERTEX_INPUT& d) { d.header[0] = 7; }, true},
        {"the overlay layers' description", [](S_VERTEX_INPUT& d) { d = BlendLayerInput(); }, true},
    };
    for (const auto& c : cases) {
        // A new shader for each row, so that the first call meets no earlier description.
        vhgl::CShader shader;
        shader.inputFlags = vhgl::kShaderInputSelectsVariant;
        SetShaderInput(&shader, base, nullptr, 0);
        EXPECT_TRUE(shader.inputChanged) << "the first description differs from none";
        // Cleared by hand, so that the flag read below is the second call's verdict and not the
        // first one's.
        shader.inputChanged = false;
        S_VERTEX_INPUT next = base;
        c.change(next);
        SetShaderInput(&shader, next, nullptr, 0);
        EXPECT_EQ(shader.inputChanged, c.changed) << c.name;
        EXPECT_EQ(shader.vertexInput.header[0], next.header[0]) << c.name << ": the description is kept";
    }
    // A shader whose variant does not follow its input is never marked.
    vhgl::CShader plain;
    SetShaderInput(&plain, base, nullptr, 0);
    SetShaderInput(&plain, FarMeshInput(), nullptr, 0);
    EXPECT_FALSE(plain.inputChanged);
}

TEST(ShaderInput, TheOffsetMovesEveryElementAndTheTexturesAreBoundAgain) {
    vhgl::CShader shader;
    // Starting from no bits shows that those checked below were set by the call.
    shader.state = 0;
    SetShaderInput(&shader, FarMeshInput(), nullptr, 16);
    const S_VERTEX_INPUT& far = FarMeshInput();
    // header[0] is the number of elements in use. Only those take the offset of 16; the type in
    // field[2] stays, and the entry after the last one keeps its 0.
    for (std::uint32_t i = 0; i < far.header[0]; ++i) {
        EXPECT_EQ(shader.vertexInput.elements[i].field[0], far.elements[i].field[0] + 16) << i;
        EXPECT_EQ(shader.vertexInput.elements[i].field[2], far.elements[i].field[2]) << i;
    }
    EXPECT_EQ(shader.vertexInput.elements[far.header[0]].field[0], 0u) << "past the count nothing moves";
    EXPECT_EQ(shader.state & (vhgl::kShaderAssignTextures | vhgl::kShaderSamplerRegisters),
              vhgl::kShaderAssignTextures | vhgl::kShaderSamplerRegisters);
    // No texture set was given, yet the stages are reset to unchanged, so the next draw does not
    // rely on what was bound earlier.
    for (std::uint32_t stage = 0; stage < 16; ++stage) EXPECT_EQ(shader.textures[stage], vhgl::kTextureUnchanged) << stage;
}

TEST(ShaderInput, AShaderFollowingItsInputChoosesItsProgramsAgainUnlessLocked) {
    const struct {
        const char* name;
        std::uint32_t flags;
        bool locked;
        bool chosenAgain;
    } cases[] = {
        {"compares and re-chooses", vhgl::kShaderInputSelectsVariant | vhgl::kShaderInputReselects, false, true},
        {"locked", vhgl::kShaderInputSelectsVariant | vhgl::kShaderInputReselects, true, false},
        {"compares only", vhgl::kShaderInputSelectsVariant, false, false},
    };
    for (const auto& c : cases) {
        vhgl::CShader shader;
        shader.inputFlags = c.flags;
        shader.variantLocked = c.locked;
        SetShaderInput(&shader, BlendBaseInput(), nullptr, 0);
        // The first description counts as a change as well and may set the same bits, so state and
        // mark are both cleared before the call that is being tested.
        shader.state = 0;
        shader.inputChanged = false;
        SetShaderInput(&shader, BlendLayerInput(), nullptr, 0);
        EXPECT_EQ((shader.state & kProgramsChosenAgain) == kProgramsChosenAgain, c.chosenAgain) << c.name;
        // Choosing the programs again uses the mark up. A shader that is locked, or that only
        // compares, keeps it set until something acts on it.
        EXPECT_EQ(shader.inputChanged, !c.chosenAgain) << c.name << ": the change waits";
    }
}

// A shader that counts its pre-draws and drop-states.
class SwitchedShader final : public vhgl::CShader {
public:
    // Does not call the base class, so no real programs are needed; Deactivate does call it, so
    // the shader's own state is still dropped.
    bool Activate() override {
        ++activations;
        return true;
    }
    void Deactivate() override {
        ++deactivations;
        vhgl::CShader::Deactivate();
    }
    int activations = 0;
    int deactivations = 0;
};

class SceneShaderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
    }
    // The tests' shaders are locals and already gone by now, so the view's pointer to the last one
    // is forgotten before the fixture is taken down.
    void TearDown() override {
        ForgetViewShader();
        StageFixture::TearDown();
    }
    static vhgl::CScene& scene() { return *GetViewSet().scene; }
};

TEST_F(SceneShaderTest, SwitchingDropsTheOneBeforeAndPreparesTheNewOne) {
    SwitchedShader a;
    SwitchedShader b;
    SelectShader(scene(), &a);
    // Selecting the active shader again runs its Activate once more but not its Deactivate.
    SelectShader(scene(), &a);
    EXPECT_EQ(a.activations, 2) << "prepared again for the next draw";
    EXPECT_EQ(a.deactivations, 0) << "the same shader keeps its state";
    SelectShader(scene(), &b);
    EXPECT_EQ(a.deactivations, 1);
    EXPECT_EQ(b.activations, 1);
    EXPECT_EQ(scene().activeShader, &b);
    // Selecting null is the way to end the last shader without starting another: b is dropped and
    // none is left active.
    SelectShader(scene(), nullptr);
    EXPECT_EQ(b.deactivations, 1);
    EXPECT_EQ(scene().activeShader, nullptr);
}

// The ground's shader, selected by the stage's draw, is the scene's own: the terrain pass's end
// drops its state, so the figures' pass starts with no shader active and its first shader does
// not end the ground's a second time.
TEST_F(SceneShaderTest, TheStagesShaderIsTheScenesAndThePassEndDropsIt) {
    SwitchedShader ground;
    SwitchedShader figure;
    ASSERT_TRUE(BeginViewPass("terrain", GetMainView(), nullptr, EPassTarget::Terrain));
    UseGroundShader(&ground);
    EXPECT_EQ(scene().activeShader, &ground);
    EXPECT_EQ(ground.activations, 1);
    // The pass's end both deactivates the shader and clears the scene's pointer. If the pointer
    // stayed, selecting the figure shader in the next pass would deactivate the ground a second
    // time.
    EndViewPass();
    EXPECT_EQ(ground.deactivations, 1) << "the pass's end drops the ground's state";
    EXPECT_EQ(scene().activeShader, nullptr);

    ASSERT_TRUE(BeginViewPass("figures", GetMainView(), nullptr, EPassTarget::Figure));
    EXPECT_EQ(scene().activeShader, nullptr) << "the next pass starts with no shader active";
    SelectViewShader(&figure);
    EXPECT_EQ(figure.activations, 1);
    EXPECT_EQ(ground.deactivations, 1) << "the ground's state is not dropped twice";
    EndViewPass();
    EXPECT_EQ(figure.deactivations, 1);
}

class ShaderInputTextures : public StageFixture {};

TEST_F(ShaderInputTextures, TheShaderHoldsOneReferenceOnTheSetItWasLastGiven) {
    MakeDevice();
    // Each set starts with one reference, held by the test, so a count of 2 below means that the
    // shader holds exactly one more.
    vhgl::CDX9TexContext* first = device_->CreateTexContextList(2, 0, 0);
    vhgl::CDX9TexContext* second = device_->CreateTexContextList(2, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        // The inner block ends the shader before the test releases the sets.
        vhgl::CShader shader;
        SetShaderInput(&shader, BlendBaseInput(), first, 0);
        EXPECT_EQ(shader.textureList, first);
        EXPECT_EQ(first->GetRefCount(), 2);
        // Giving the same set again must leave the count level: a reference added each time
        // without one dropped would keep the set alive for good.
        SetShaderInput(&shader, BlendBaseInput(), first, 0);
        EXPECT_EQ(first->GetRefCount(), 2) << "the same set again";
        EXPECT_EQ(shader.material.stageCount, 2u) << "the set's entries are the stage textures";
        EXPECT_EQ(shader.material.textures[1].textureIndex, 1u);
        // Changing sets moves the shader's reference over: the first falls from 2 to 1 and the
        // second rises from 1 to 2. A null set gives the reference up without taking another.
        SetShaderInput(&shader, BlendBaseInput(), second, 0);
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(second->GetRefCount(), 2);
        SetShaderInput(&shader, BlendBaseInput(), nullptr, 0);
        EXPECT_EQ(shader.textureList, nullptr);
        EXPECT_EQ(second->GetRefCount(), 1);
    }
    first->Release();
    second->Release();
}

}  // namespace
}  // namespace zorel::test
