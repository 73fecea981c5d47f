// Scenes and light contexts: the pass gates, fog, group capacities, switching contexts in and out
// of a pass, and binding a model's shader names to the scene's table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader_hash.h"
#include "tests/engine/shader_fixture.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using namespace databuild;

class SceneTest : public zorel::test::ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        scene_ = vhgl::CreateScene(device_, nullptr);
        ASSERT_NE(scene_, nullptr);
        // The first two numbers are the capacities of light groups 0 and 1, and the last argument
        // gives the context room for an ambient light. Without that flag the SetAmbientLight call
        // below would have no effect.
        base_ = vhgl::CreateSceneContext(vhgl::ContextCapacityWord(2, 1, 0, 1, true), nullptr);
        ASSERT_NE(base_, nullptr);
        const float ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        base_->SetAmbientLight(ambient);
    }
    void TearDown() override {
        // A test that releases the scene itself must set scene_ to null, or it would be released a
        // second time here.
        if (scene_ != nullptr) (void)scene_->Release();
        if (base_ != nullptr) (void)base_->Release();
        ShaderTest::TearDown();
    }
    vhgl::CScene* scene_ = nullptr;
    vhgl::CSceneContext* base_ = nullptr;
    vhgl::S_CAMERA camera_ = {};
};

TEST_F(SceneTest, ContextCapacities) {
    float records[20][8] = {};
    records[1][0] = 7.0f;
    // Twenty records are offered to a group with room for two. The count is cut to the capacity,
    // so the rest must not be written past the group's storage.
    base_->SetLightGroup0(20, records);
    EXPECT_EQ(base_->GroupCount(0), 2u);
    float copied[8];
    // Group returns a byte address and a record is 8 floats, or 32 bytes, so offset 32 is the
    // second record, the one whose first float was set to 7.
    std::memcpy(copied, base_->Group(0) + 32, 32);
    EXPECT_EQ(copied[0], 7.0f);
    vhgl::CSceneContext* plain = vhgl::CreateSceneContext(vhgl::ContextCapacityWord(1, 0, 0, 0, false), nullptr);
    ASSERT_NE(plain, nullptr);
    const float color[4] = {1, 1, 1, 1};
    plain->SetAmbientLight(color);
    // With no room for an ambient light the set call is ignored, and GetLights reports 0 instead
    // of the 1 that was passed in.
    EXPECT_FALSE(plain->HasAmbient());
    vhgl::S_PASS_ENVIRONMENT out;
    plain->GetLights(out);
    EXPECT_EQ(out.ambient[0], 0.0f);
    EXPECT_EQ(plain->Release(), 0);
}

TEST_F(SceneTest, PassGatesAndFog) {
    vhgl::S_FOG_PARAM fog = {};
    fog.mode = 2;
    fog.color[0] = 0.5f;
    fog.end = 100.0f;
    ASSERT_TRUE(scene_->BeginPass(camera_, &fog, base_));
    // The manager is given the address of the scene's own lights, not a copy, so later changes to
    // them during the pass are seen through the same pointer.
    EXPECT_EQ(manager_->GetPassEnvironment(), &scene_->lights);
    EXPECT_FALSE(scene_->BeginPass(camera_, nullptr, base_)) << "a pass is open";
    // The second call passed a null fog, which would have set the mode to 0. The mode is still 2,
    // so the open-pass check comes before the environment is written.
    EXPECT_EQ(scene_->lights.fog.mode, 2) << "the refused pass changed nothing";
    scene_->EndPass();
    EXPECT_EQ(scene_->passContext, nullptr);
    ASSERT_TRUE(scene_->BeginPass(camera_, nullptr, base_));
    // A null fog resets just the mode. The colour and end distance from the pass before stay in
    // place, as the next checks show.
    EXPECT_EQ(scene_->lights.fog.mode, 0);
    EXPECT_EQ(scene_->lights.fog.color[0], 0.5f) << "a null fog keeps the colours";
    EXPECT_EQ(scene_->lights.fog.end, 100.0f);
    scene_->EndPass();
    // Bit 25 of `counts` marks a context as additive. Such a context is laid over a pass that
    // another context has opened.
    base_->counts |= 1u << 25;  // an additive context cannot open a pass
    EXPECT_FALSE(scene_->BeginPass(camera_, nullptr, base_));
    EXPECT_FALSE(scene_->BeginPass(camera_, nullptr, nullptr));
}

// A pass target that counts what the scene asks of it.
struct CountingTarget final : vhgl::IScenePassTarget {
    CountingTarget() { SetRefCount(1); }
    // The test objects live on the stack, so reaching a count of zero must not delete them. The
    // constructor's count of 1 stands for the test's own hold.
    void OnLastRelease() override {}
    void OnPassBegin(vhgl::CScene&) override { ++begins; }
    void OnPassEnd(vhgl::CScene&) override { ++ends; }
    // The attempt is counted even when `willBegin` is false, so a test can tell a refused begin
    // from one that was never asked for.
    bool BeginTarget(vhgl::CDX9GraphicsDevice*, std::uint32_t argument) override {
        lastArgument = argument;
        ++targetBegins;
        return willBegin;
    }
    void EndTarget(vhgl::CDX9GraphicsDevice*) override { ++targetEnds; }
    [[nodiscard]] const vhgl::S_CAMERA& TargetCamera() const override { return view; }
    int begins = 0, ends = 0, targetBegins = 0, targetEnds = 0;
    std::uint32_t lastArgument = 0;
    bool willBegin = true;
    vhgl::S_CAMERA view = {};
};
struct Plain final : vhgl::CResource {
    Plain() { SetRefCount(1); }
    void OnLastRelease() override {}
};

// A target begins with its first scene and ends with its last; a pass object sends every
// primitive to the override entry; one target at a time; the listener hears every pass.
TEST_F(SceneTest, PassTargetsAndListener) {
    CountingTarget target;
    vhgl::S_PASS_TARGET_OWNER owner;
    target.owner = &owner;
    target.view.farClip = 77.0f;
    vhgl::CScene* second = vhgl::CreateScene(device_, nullptr);
    ASSERT_NE(second, nullptr);
    // The 9 is handed on to BeginTarget and the 3 becomes the shader bias. With no pass object the
    // stride stays 1.
    ASSERT_TRUE(scene_->AttachPassTarget(&target, nullptr, 9, 3));
    EXPECT_EQ(target.lastArgument, 9u);
    EXPECT_EQ(owner.currentTarget, &target);
    EXPECT_EQ(scene_->shaderStride, 1u);
    EXPECT_EQ(scene_->shaderBias, 3u);
    EXPECT_EQ(scene_->targetMark, 0xFFFFFFFFu);
    EXPECT_EQ(scene_->camera.farClip, 77.0f) << "no pass lit the shaders: the target's camera";
    EXPECT_EQ(manager_->GetPassEnvironment(), &scene_->lights);
    EXPECT_FALSE(scene_->AttachPassTarget(&target, nullptr, 0, 0)) << "one target at a time";
    Plain object;
    // A different scene may share a target already in use. Because a pass object is given, the 5
    // is not used: the stride becomes 0 and the bias 256.
    ASSERT_TRUE(second->AttachPassTarget(&target, &object, 0, 5));
    EXPECT_EQ(target.targetBegins, 1) << "begun once for both scenes";
    EXPECT_EQ(second->shaderStride, 0u);
    EXPECT_EQ(second->shaderBias, 256u);
    EXPECT_EQ(object.GetRefCount(), 2);
    // One reference is the test's own and each of the two attached scenes holds one.
    EXPECT_EQ(target.GetRefCount(), 3);
    // The second scene still uses the target, so this detach must not end it. EndTarget waits for
    // the last user.
    scene_->DetachPassTarget();
    EXPECT_EQ(target.targetEnds, 0);
    EXPECT_EQ(scene_->targetMark, 0u);
    second->DetachPassTarget();
    EXPECT_EQ(target.targetEnds, 1);
    EXPECT_EQ(owner.currentTarget, nullptr);
    EXPECT_EQ(object.GetRefCount(), 1);
    EXPECT_EQ(target.GetRefCount(), 1);
    EXPECT_EQ(second->shaderStride, 1u);
    EXPECT_EQ(second->shaderBias, 0u);
    target.willBegin = false;
    EXPECT_FALSE(scene_->AttachPassTarget(&target, nullptr, 0, 0));
    // A begin that fails must leave the use count at 0. A leftover count would make the next
    // attach believe the target had already begun.
    EXPECT_EQ(target.useCount, 0u);

    scene_->SetPassListener(&target);
    ASSERT_TRUE(scene_->BeginPass(camera_, nullptr, base_));
    // Set by hand so that the check after EndPass shows it being cleared.
    scene_->passMark = 1;
    scene_->EndPass();
    EXPECT_EQ(scene_->passMark, 0u) << "the pass's mark ends with it";
    EXPECT_EQ(target.begins, 1);
    EXPECT_EQ(target.ends, 1);
    // The listener is held by reference too, and it stays held after the pass ends: one for the
    // test and one for the scene.
    EXPECT_EQ(target.GetRefCount(), 2);
    (void)second->Release();
    (void)scene_->Release();
    // The scene has just been released, so the pointer is cleared to keep TearDown from releasing
    // it again.
    scene_ = nullptr;
    EXPECT_EQ(target.GetRefCount(), 1) << "the scene gives its listener back";
}

TEST_F(SceneTest, AdditiveContextAndBack) {
    vhgl::CSceneContext* extra = vhgl::CreateSceneContext(vhgl::ContextCapacityWord(0, 2, 0, 0, true), nullptr);
    ASSERT_NE(extra, nullptr);
    const float more[4] = {0.5f, 0.0f, 0.0f, 0.0f};
    extra->SetAmbientLight(more);
    float points[2][16] = {};
    extra->SetLightGroup1(2, points);
    // This turns `extra` into an additive context, so switching to it adds its lights to those of
    // the pass instead of replacing them.
    extra->counts |= 1u << 25;
    ASSERT_TRUE(scene_->BeginPass(camera_, nullptr, base_));
    scene_->SwitchSceneContext(base_);
    EXPECT_EQ(scene_->currentContext, base_) << "the context in force: nothing happens";
    scene_->SwitchSceneContext(extra);
    EXPECT_EQ(scene_->currentContext, extra);
    // The pass ambient of 0.25 and the extra 0.5 add up to 0.75.
    EXPECT_FLOAT_EQ(scene_->lights.ambient[0], 0.75f);
    scene_->SwitchSceneContext(base_);
    // Going back gives the ambient the pass began with. If the extra light were left in, repeated
    // switches would make the scene brighter each time.
    EXPECT_FLOAT_EQ(scene_->lights.ambient[0], 0.25f) << "the pass ambient restored";
    EXPECT_EQ(scene_->currentContext, base_);
    // The pass is ended while the additive context is in force. The Release below returning 0
    // shows that the scene keeps no reference to it afterwards.
    scene_->SwitchSceneContext(extra);
    scene_->EndPass();
    EXPECT_EQ(extra->Release(), 0);
}

// A model with a list-0 group of three bindings ("known", "missing", "empty") and a list-1 group
// naming "known".
std::string ShaderModel() {
    G1mSkeleton s;
    s.idMap = {0};
    s.bones.resize(1);
    G1mGeometry g;
    g.version = "4400";
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{}};
    g.parameterSets = {{G1mParameter{"fBW", 0, 1, 1, std::string(4, '\0')}}};
    // At 12 bytes a vertex, the 36 zero bytes make three vertices, which matches the indices 0, 1,
    // 2 and the single draw call.
    g.vertexBuffers = {G1mVertexBuffer{12, 0, std::string(36, '\0')}};
    g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, 2, 0, 0, 0}}}};
    g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2}}};
    G1mSubmesh sub;
    sub.flags = 3;
    sub.drawCalls = {G1mDrawCall{3, 0, 3, 0, 3}};
    g.submeshes = {sub};
    G1mGroup a;
    a.bindingCountA = 3;
    a.bindings = {G1mBinding{"known", 0, 0, 0, 0, {0}}, G1mBinding{"missing", 0, 0, 0, 0, {0}},
                  G1mBinding{"empty", 0, 0, 0, 0, {0}}};
    G1mGroup b;
    // Group `a` leaves this word at its default and so falls in list 0. Setting it to 1 puts `b`
    // in the other list, which lets the test see that binding covers both.
    b.listWord = 1;
    b.bindingCountA = 1;
    b.bindings = {G1mBinding{"known", 0, 0, 0, 0, {0}}};
    g.groups = {a, b};
    G1mFile file;
    file.chunks = {SkeletonChunk(s), GeometryChunk(g)};
    return WriteG1m(file);
}

// The callback below is a lambda without captures, so it cannot reach local variables and counts
// its calls here.
int g_missingCalls = 0;

TEST_F(SceneTest, BindModelShaders) {
    const std::string bytes = ShaderModel();
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CModelData* model = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    ASSERT_NE(model, nullptr);
    vhgl::CShader* shader = MakeShader(DemoLibrary());
    ASSERT_NE(shader, nullptr);
    scene_->SetShaderId(3, "known");
    scene_->SetPassShader(3, shader);
    // The name "empty" gets an id but no shader. It therefore differs from "missing", which has no
    // id at all: the first resolves to 4, the second to -1.
    scene_->SetShaderId(4, "empty");
    // The result is false when a name stays unresolved or its slot has no shader. Binding carries
    // on all the same, so the indices below are filled in.
    EXPECT_FALSE(scene_->BindModelShaders(model, true));
    // Binding writes the indices into the model in place, so this pointer also shows the results
    // of the second call.
    const vhgl::S_MESH_GROUP* groups = model->meshGroups->groups;
    EXPECT_EQ(groups[0].bindings[0].shaderIndex, 3);
    EXPECT_EQ(groups[0].bindings[1].shaderIndex, -1);
    EXPECT_EQ(groups[0].bindings[2].shaderIndex, 4);
    EXPECT_EQ(groups[1].bindings[0].shaderIndex, 3) << "the other names still bind";

    // The callback is asked for the missing name only, and may register it.
    g_missingCalls = 0;
    scene_->missingShaderCallback = [](std::uint32_t hash, std::uint32_t group, std::uintptr_t user) {
        ++g_missingCalls;
        EXPECT_EQ(group, 0u);
        EXPECT_EQ(hash, vhgl::HashName("missing", 33));
        // The scene arrives through the user word. The id registered here is looked up again
        // within the same bind, which is how "missing" ends up with index 5.
        reinterpret_cast<vhgl::CScene*>(user)->SetShaderId(5, "missing");
    };
    scene_->missingShaderUserWord = reinterpret_cast<std::uintptr_t>(scene_);
    EXPECT_FALSE(scene_->BindModelShaders(model, false)) << "slot 4 is still empty";
    EXPECT_EQ(g_missingCalls, 1);
    EXPECT_EQ(groups[0].bindings[1].shaderIndex, 5);
    scene_->SetPassShader(3, nullptr);
    EXPECT_EQ(model->Release(), 0);
}

}  // namespace
