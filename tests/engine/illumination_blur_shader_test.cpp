// Static illumination (the derived range), motion blur (its bindings, the previous bones and the
// blend state around its passes), the G-buffer options table and the "GBuffer" accessory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device/texture.h"
#include "engine/scene/camera.h"
#include "engine/shader/gbuffer_accessory.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/system/matrix.h"
#include "tests/engine/accessory_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::test {
namespace {

using databuild::ShaderLibrarySource;

// The tests build small shader libraries in memory, load them through the accessory fixture and
// drive the resulting shaders and accessories by writing parameter blocks. Changes travel as bits
// in a block's changed mask, so a test clears the mask, takes one step and then looks at the mask
// or at the values. Shaders derive and bind their values in Commit, while the G-buffer accessory
// writes its matrix in UpdateParameters. G-buffer options are kept in a shared table that outlives
// a test, and the fixture therefore resets it.
ShaderLibrarySource Tables(std::uint32_t blockSize = 0) {
    ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    // With size 0 the library has no technique block. The motion-blur test asks for 4 bytes, the
    // one word by which that shader compares techniques.
    if (blockSize != 0) {
        s.techniqueBlockSize = blockSize;
        s.techniqueBlocks = {std::vector<std::uint8_t>(blockSize, 0)};
    }
    // The number of pass entries is computed from the source itself, so this comes after the other
    // fields are filled in.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    return s;
}

class IlluminationBlurShaderTest : public AccessoryTest {
protected:
    void TearDown() override {
        // Records added by one test, or storage released by it, would otherwise change what the
        // next test finds in the table.
        vhgl::ResetGBufferAccOptions();
        AccessoryTest::TearDown();
    }
};

TEST_F(IlluminationBlurShaderTest, TheStaticIlluminationRangeIsDerivedOnlyAfterItsSourcesChange) {
    auto* shader = MakeShader<vhgl::CStaticIlluminationShader>(LoadLibrary(Tables()),
                                                               &vhgl::kStaticIlluminationDeclaration);
    ASSERT_NE(shader, nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK& block = *shader->GetOwnBlock();
    using S = vhgl::CStaticIlluminationShader;
    // This points into the block, so the result of each later Commit can be read through it
    // without fetching it again.
    const float* ran = block.parameters[S::kRan].value;
    ASSERT_TRUE(shader->Commit());
    // The scale is 1, the emission 0 and the ambient 0.15, so the range is 1 / 0.85 = 1.17647.
    EXPECT_FLOAT_EQ(ran[0], 1.1764706f) << "1 / (1 x 1 + 0 - 0.15)";
    EXPECT_FLOAT_EQ(ran[2], 1.1764706f);

    struct Case {
        const char* name;
        std::uint32_t index;
        float value[3];
        // The expected result, 1 / (scale + emission - ambient), with 0 where the divisor is 0.
        float range;
    } const cases[] = {
        {"an ambient of 1: an empty range stays 0", S::kAm, {1, 1, 1}, 0.0f},
        {"emission 0.5", S::kEm, {0.5f, 0.5f, 0.5f}, 1.0f / (1.0f + 0.5f - 1.0f)},
        {"scale 3", S::kSc, {3, 3, 3}, 1.0f / (3.0f + 0.5f - 1.0f)},
    };
    // The rows build on each other because the block keeps earlier values. The ambient of 1 gives
    // 1 + 0 - 1 = 0 and no division, emission 0.5 then gives 1 / 0.5 = 2, and scale 3 gives 1 /
    // 2.5 = 0.4. Changing their order changes the expected numbers.
    for (const Case& c : cases) {
        (void)vhgl::StoreComponents(block, c.index, c.value, 3);
        ASSERT_TRUE(shader->Commit());
        EXPECT_FLOAT_EQ(ran[1], c.range) << c.name;
    }
    // Only cstRan changed: nothing is recomputed.
    block.changed = 0;
    const float written[3] = {7, 7, 7};
    (void)vhgl::StoreComponents(block, S::kRan, written, 3);
    ASSERT_TRUE(shader->Commit());
    // A recomputation would have put 0.4 back over the 7.
    EXPECT_FLOAT_EQ(ran[0], 7.0f);
}

TEST_F(IlluminationBlurShaderTest, MotionBlurBindingsPreviousBonesAndTheBlendAroundItsPasses) {
    auto* shader = MakeShader<vhgl::CMotionBlurShader>(LoadLibrary(Tables(4)), &vhgl::kMotionBlurDeclaration);
    ASSERT_NE(shader, nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK& block = *shader->GetOwnBlock();
    using M = vhgl::CMotionBlurShader;
    // Before a caller supplies bones, the parameter points at the shader's own storage.
    EXPECT_EQ(block.parameters[M::kPrevL2W].data, shader->previousPalette);
    EXPECT_EQ(block.parameters[M::kPrevW2P].data, &shader->previousViewProjection);
    EXPECT_EQ(block.parameters[M::kPrevW2V].data, &shader->previousView);

    // The previous bones: the pending range grows to cover 3 x the bone count.
    static float palette[300][4];
    struct Case {
        std::uint32_t bones;
        // The range already waiting to be sent before the call, which must not shrink.
        std::uint16_t pendingFirst, pendingCount;
        std::uint16_t first, count;
    } const cases[] = {{40, 0, 200, 0, 200}, {100, 0, 0, 0, 300}};
    for (const Case& c : cases) {
        block.parameters[M::kPrevL2W].pendingFirst = c.pendingFirst;
        block.parameters[M::kPrevL2W].pendingCount = c.pendingCount;
        block.changed = 0;
        // A bone takes three rows of four floats. For 40 bones that is 120 rows, fewer than the
        // 200 pending, so 200 stays. For 100 bones it is 300, and the empty range grows to that.
        shader->SetPreviousBones(palette, c.bones);
        // The caller's array is referred to and not copied, so it must stay alive while the shader
        // uses it.
        EXPECT_EQ(block.parameters[M::kPrevL2W].data, palette);
        EXPECT_EQ(block.parameters[M::kPrevL2W].pendingFirst, c.first) << c.bones;
        EXPECT_EQ(block.parameters[M::kPrevL2W].pendingCount, c.count) << c.bones;
        // The mark is set even when the range did not grow, as in the first case, because the data
        // behind it is new.
        EXPECT_NE(block.changed & 1u, 0u);
    }

    // Blending off before: switched on for the passes and off again after.
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    device_->SetAlphaBlendEnable(0, 0);
    device_->SetBlendMode(vhgl::kDefaultBlendWord);
    // GetPassCount is more than a query here: it remembers the blend state and sets the one for
    // the blur. Each call needs an EndPasses to put the old state back.
    EXPECT_EQ(shader->GetPassCount(), 1u);
    EXPECT_EQ(device_->States().alphaBlend[0], 1);
    EXPECT_EQ(device_->States().blendWord, 0x551100u);
    shader->EndPasses();
    EXPECT_EQ(device_->States().alphaBlend[0], 0);
    EXPECT_EQ(device_->States().blendWord, vhgl::kDefaultBlendWord);
    // Blending already on: its byte and render state are left alone, only the word restored.
    device_->SetAlphaBlendEnable(0, 1);
    // Cleared after blending was switched on, so the log holds just what the two pass calls write.
    hl::ClearCalls(PlatformDevice());
    (void)shader->GetPassCount();
    shader->EndPasses();
    EXPECT_TRUE(StateWrites(gfx::RenderState::AlphaBlendEnable).empty());
    EXPECT_EQ(device_->States().blendWord, vhgl::kDefaultBlendWord);

    // The commit binds the blur texture straight to stage 0, and nothing without one.
    ASSERT_TRUE(shader->Commit());
    EXPECT_EQ(device_->Sampler(0).entry, nullptr);
    vhgl::CDX9Texture* blur = device_->CreateTextureWithSurfaces(64, 64, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    ASSERT_NE(blur, nullptr);
    shader->blurTexture = blur;
    ASSERT_TRUE(shader->Commit());
    // The sampler refers to the entry inside the texture object, so the addresses can be compared.
    EXPECT_EQ(device_->Sampler(0).entry, &blur->entry);
    device_->EndScene();

    // The technique: the base's and an equal word 0.
    std::uint8_t a[4] = {3, 0, 0, 0};
    std::uint8_t b[4] = {3, 0, 0, 0};
    EXPECT_TRUE(shader->AcceptTechniqueBlock(a, b));
    // Changing one byte makes word 0 read 1 against 3, which is enough for a refusal.
    b[0] = 1;
    EXPECT_FALSE(shader->AcceptTechniqueBlock(a, b));
}

// The demo motion-blur library: word 0 of the owner's technique block picks the technique, and
// both the rigid and the skinned programs are made for it.
TEST_F(IlluminationBlurShaderTest, TheDemoMotionBlurLibraryPicksItsTechniqueByWordZero) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoMotionBlurLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    auto* shader = MakeShader<vhgl::CMotionBlurShader>(LoadLibrary(bytes), &vhgl::kMotionBlurDeclaration);
    ASSERT_NE(shader, nullptr);
    // Key 1 comes first, so the round with key 0 must replace an earlier choice and cannot pass on
    // a value left at zero.
    for (const std::int32_t key : {1, 0}) {
        std::memcpy(shader->appliedBlock, &key, 4);
        // The block was overwritten directly, which the shader cannot notice. The flag makes it
        // choose its technique again.
        shader->state |= vhgl::kShaderResolveTechnique;
        for (const std::uint32_t bones : {0u, 20u}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", " << bones << " bones");
            ASSERT_TRUE(shader->SetSkinning(bones != 0 ? 3 : 0, bones, 32, 0));  // four weights when skinned
            // The order matters: skinning is set before Activate, the commit happens inside an
            // open pass, and the closing calls mirror the opening ones.
            ASSERT_TRUE(shader->Activate());
            ASSERT_EQ(shader->GetPassCount(), 1u);
            ASSERT_TRUE(shader->BeginPass(0));
            ASSERT_TRUE(shader->Commit());
            EXPECT_EQ(shader->chosen[6], static_cast<std::uint32_t>(key));
            shader->EndPass();
            shader->EndPasses();
            shader->Deactivate();
        }
    }
}

TEST_F(IlluminationBlurShaderTest, TheOptionsTableAddsFindsAndTakesFreeRecords) {
    vhgl::CGBufferAccOptions empty;
    EXPECT_EQ(empty.AddOptions(3), nullptr) << "capacity 0";

    vhgl::CGBufferAccOptions& table = vhgl::GetGBufferAccOptions();
    EXPECT_EQ(table.capacity, vhgl::kGBufferOptionRecords) << "given its records at start-up";
    vhgl::S_GBUFFER_OPTIONS* zero = table.AddOptions(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(table.FindOptions(0), zero);
    EXPECT_EQ(table.AddOptions(0), nullptr) << "a type already present";
    // A record of type 0 counts as free: the next type takes the same record.
    EXPECT_EQ(table.AddOptions(5), zero);
    EXPECT_EQ(table.FindOptions(5), zero);
    // The count is 2 with one record in use, since the second addition took over the record of
    // type 0.
    EXPECT_EQ(table.count, 2u);
    // The bound is one above the number of records because that reuse put the count one ahead. A
    // refused addition ends the loop as well.
    for (std::int32_t t = 6; table.count < vhgl::kGBufferOptionRecords + 1; ++t) {
        if (table.AddOptions(t) == nullptr) break;
    }
    EXPECT_EQ(table.AddOptions(1000), nullptr) << "full";
    // This empties the shared table itself, and the fixture's TearDown sets it up again.
    table.ReleaseStorage();
    EXPECT_EQ(table.capacity, 0u);
    EXPECT_EQ(table.AddOptions(1001), nullptr);
}

TEST_F(IlluminationBlurShaderTest, TheFirstGBufferRecordOfATypeWinsAndANegativeTypeFails) {
    EXPECT_EQ(Make("GBuffer", {{"ShaderType", -1}}), nullptr);
    ASSERT_NE(Make("GBuffer", {{"ShaderType", 4}, {"DepthInMRT", 1}, {"MRTNum", 3}}), nullptr);
    // A type that is already present does not make the accessory fail. It is built, but its values
    // 0 and 2 are not stored.
    ASSERT_NE(Make("GBuffer", {{"ShaderType", 4}, {"DepthInMRT", 0}, {"MRTNum", 2}}), nullptr);
    const vhgl::S_GBUFFER_OPTIONS* options = vhgl::GetGBufferAccOptions().FindOptions(4);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->depthInMRT, 1);
    EXPECT_EQ(options->mrtNum, 3);
}

TEST_F(IlluminationBlurShaderTest, TheGBufferMatrixOfARigidView) {
    Rig* rig = Make("GBuffer");
    ASSERT_NE(rig, nullptr);
    auto* accessory = static_cast<vhgl::CGBufferAccessory*>(rig->accessory);
    vhgl::CCamera camera;
    // The eye is at (3, 4, 5), and these numbers must turn up again in the matrix below.
    camera.SetLookAt({3, 4, 5, 1}, {0, 1, 0, 1}, {0, 1, 0, 0}, 0.3f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.camera = &camera;
    manager_->SetPassEnvironment(&environment);
    // Without bound storage nothing is written.
    accessory->UpdateParameters(rig->shader);
    EXPECT_FALSE(rig->Changed(vhgl::CGBufferAccessory::kITW2V));
    vhgl::S_MATRIX storage{};
    // This binds the storage by address, so the accessory's results appear directly in it. The 64
    // bytes are 4 x 4 floats.
    ASSERT_TRUE(vhgl::WriteShaderConstants(*rig->block, rig->first, &storage, 64));
    // Cleared so that a mark seen next can come from the update alone.
    rig->block->changed = 0;
    accessory->UpdateParameters(rig->shader);
    EXPECT_TRUE(rig->Changed(vhgl::CGBufferAccessory::kITW2V));
    const vhgl::S_MATRIX& v = camera.rolledView;
    for (int r = 0; r < 3; ++r) {
        // The inverse of a rigid view has the transposed rotation, and the matrix is stored
        // transposed once more for the shader. The upper 3 x 3 part therefore equals that of the
        // view.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(storage.m[r][c], v.m[r][c], 1e-5f) << r << c;
        EXPECT_NEAR(storage.m[3][r], 0.0f, 1e-6f) << "last row (0, 0, 0, 1)";
    }
    EXPECT_NEAR(storage.m[0][3], 3.0f, 1e-4f) << "the fourth column holds the eye";
    EXPECT_NEAR(storage.m[1][3], 4.0f, 1e-4f);
    EXPECT_NEAR(storage.m[2][3], 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(storage.m[3][3], 1.0f);
    // Unchanged: no mark; unused by the technique: nothing computed; singular: skipped.
    rig->block->changed = 0;
    accessory->UpdateParameters(rig->shader);
    EXPECT_FALSE(rig->Changed(vhgl::CGBufferAccessory::kITW2V));
    // An all-zero matrix has no inverse, so the update must leave the storage as it is.
    camera.rolledView = vhgl::S_MATRIX{};
    accessory->UpdateParameters(rig->shader);
    EXPECT_NEAR(storage.m[0][3], 3.0f, 1e-4f) << "a singular view leaves the last matrix";
    // The environment and the camera are locals, so the manager is detached from them before they
    // end.
    manager_->SetPassEnvironment(nullptr);
}

TEST_F(IlluminationBlurShaderTest, AGBufferShaderIsBuilt) {
    ShaderLibrarySource s = Tables();
    // The accessory is declared in the library this time, so it is made as part of building the
    // shader and not by a direct call.
    s.accessories = {{"GBuffer", vhgl::kAccessoryRequired, {{"ShaderType", 2}, {"MRTNum", 4}}}};
    vhgl::CShaderFile* file = LoadLibrary(s);
    ASSERT_NE(file, nullptr);
    auto* shader = MakeDecorated(file);
    ASSERT_NE(shader, nullptr) << "the table has room, so the accessory and its shader are made";
    ASSERT_NE(shader->accessories, nullptr);
    EXPECT_NE(vhgl::GetGBufferAccOptions().FindOptions(2), nullptr);
    // The value 4 from the library record must arrive in the shared table, where it is found by
    // shader type 2.
    EXPECT_EQ(vhgl::GetGBufferAccOptions().FindOptions(2)->mrtNum, 4);
}

}  // namespace
}  // namespace zorel::test
