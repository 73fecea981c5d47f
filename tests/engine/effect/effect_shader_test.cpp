// The programmable effect shader over a small library of 98 passes without programs, on the
// headless device: the command table, Begin's refusals and constants, the light arrays, the
// stencil-aware draw (also through the fixed-function shader) and instanced culling.
#include <cstring>
#include <vector>

#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_fixed_shader.h"
#include "engine/effect/effect_shader.h"
#include "engine/effect/effect_system.h"
#include "engine/shader/shader_state_tables.h"
#include "tests/engine/shader_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::test {
namespace {

using databuild::ShaderLibrarySource;
using vhgl::EEffectDraw;

TEST(EffectShaderTable, CommandTypesPickTheirDrawFunctions) {
    struct Case {
        std::uint32_t type;
        EEffectDraw draw;
        std::uint8_t sceneCopy;
        std::uint8_t secondHalf;
    };
    // The list samples the ends and the changes of kind in the table rather than every type. Type
    // 62 lies inside the table yet draws nothing; 98 is the first type past it and 127 lies
    // further out, and both must give Nothing instead of reading beyond the end.
    const Case cases[] = {
        {0, EEffectDraw::Plain, 0, 0},          {9, EEffectDraw::TwoFirstHalf, 0, 0},
        {16, EEffectDraw::TwoSecondHalf, 0, 1}, {29, EEffectDraw::OneNoState, 1, 0},
        {31, EEffectDraw::TwoNoState, 1, 0},    {32, EEffectDraw::Plain, 0, 0},
        {33, EEffectDraw::TwoPass, 1, 0},       {44, EEffectDraw::TwoNoStateFurther, 1, 0},
        {51, EEffectDraw::Plain, 0, 0},         {55, EEffectDraw::Three, 0, 0},
        {61, EEffectDraw::InstancedOne, 0, 0},  {62, EEffectDraw::Nothing, 0, 0},
        {70, EEffectDraw::InstancedOne, 0, 1},  {73, EEffectDraw::InstancedTwo, 0, 1},
        {77, EEffectDraw::InstancedOne, 1, 0},  {86, EEffectDraw::InstancedThree, 0, 0},
        {93, EEffectDraw::InstancedTwo, 1, 0},  {97, EEffectDraw::InstancedTwoFurther, 1, 0},
        {98, EEffectDraw::Nothing, 0, 0},       {127, EEffectDraw::Nothing, 0, 0},
    };
    for (const Case& c : cases) {
        const vhgl::S_EFFECT_COMMAND command = vhgl::EffectCommand(c.type);
        EXPECT_EQ(command.draw, c.draw) << c.type;
        EXPECT_EQ(command.sceneCopy, c.sceneCopy) << c.type;
        EXPECT_EQ(command.secondHalf, c.secondHalf) << c.type;
    }
}

TEST(EffectShaderTable, DepthConstantsAndStencilReferences) {
    float out[4];
    // The planes are at 1 and 100. Read as (1 + out[0] * d) * out[3], a stored depth d of 0 gives
    // 1 and d = 1 gives 0.01, the reciprocals of the two planes.
    vhgl::EffectDepthConstants(3, 1.0f, 100.0f, false, 0.0f, 1.0f, out);
    EXPECT_FLOAT_EQ(out[0], -0.99f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    // Mode 7 turns the direction round: d = 0 gives 0.01 and d = 1 gives (1 + 99) * 0.01 = 1.
    vhgl::EffectDepthConstants(7, 1.0f, 100.0f, false, 0.0f, 1.0f, out);
    EXPECT_FLOAT_EQ(out[0], 99.0f);
    EXPECT_FLOAT_EQ(out[3], 0.01f);
    vhgl::EffectDepthConstants(9, 1.0f, 100.0f, false, 0.0f, 1.0f, out);
    EXPECT_EQ(out[0], 0.0f);
    // With the remap flag, a viewport depth range of [0.25, 0.75] scales L and K by 2 and moves I
    // to (1 + zmin L H) I; an empty range leaves them alone.
    struct DepthCase {
        std::uint32_t mode;
        float minZ;
        float maxZ;
        float expected[4];
    };
    // In mode 3 the factor -0.99 doubles to -1.98 and the last constant becomes 1 + 0.25 * 1.98 =
    // 1.495. Modes 1 and 5 spread the same factor over three channels; the shares 255/256,
    // 255/65536 and 1/65536 add up to 1. The last row has an empty range, whose scale would be a
    // division by zero.
    const DepthCase remapped[] = {
        {3, 0.25f, 0.75f, {-1.98f, 0.0f, 0.0f, 1.495f}},
        {1, 0.25f, 0.75f, {-1.98f * 255.0f / 256.0f, -1.98f * 255.0f / 65536.0f, -1.98f / 65536.0f, 1.495f}},
        {7, 0.25f, 0.75f, {198.0f, 0.0f, 0.0f, 0.01f}},
        {5, 0.25f, 0.75f, {198.0f * 255.0f / 256.0f, 198.0f * 255.0f / 65536.0f, 198.0f / 65536.0f, 0.01f}},
        {3, 0.5f, 0.5f, {-0.99f, 0.0f, 0.0f, 1.0f}},
    };
    for (const DepthCase& c : remapped) {
        vhgl::EffectDepthConstants(c.mode, 1.0f, 100.0f, true, c.minZ, c.maxZ, out);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5f) << "mode " << c.mode << " [" << c.minZ << ", " << c.maxZ << "] " << i;
    }
    // The reference runs through the non-zero values inside the mask.
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> sequence;
    };
    // The mode is the mask itself. Mask 12 steps by its lowest bit through 4, 8 and 12, then skips
    // 0 and starts again at 4. Mask 1 has one non-zero value, so the reference stays at 1.
    for (const Case& c : {Case{3, {1, 2, 3, 1, 2}}, Case{12, {4, 8, 12, 4}}, Case{1, {1, 1}}}) {
        std::uint32_t r = vhgl::FirstStencilReference(c.mode);
        for (const std::uint32_t expected : c.sequence) {
            EXPECT_EQ(r, expected) << c.mode;
            r = vhgl::NextStencilReference(r, c.mode);
        }
    }
}

TEST(EffectShaderLights, ArraysArePaddedToTheCapacities) {
    // One directional light (direction, colour) and one spot light of six vectors.
    float directional[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    float spot[6][4];
    for (int v = 0; v < 6; ++v) {
        // The value tells its origin: 110 is the first component of vector 1, 140 that of vector
        // 4.
        for (int c = 0; c < 4; ++c) spot[v][c] = static_cast<float>(100 + 10 * v + c);
    }
    vhgl::S_PASS_ENVIRONMENT lights{};
    lights.lightCounts[0] = 1;
    lights.lights[0] = directional;
    lights.lightCounts[2] = 3;  // more than the capacity: one is taken
    lights.lights[2] = spot;
    // Room for two directional lights, one point light, one spot light and one hemisphere light,
    // in that order.
    const std::uint32_t capacities[4] = {2, 1, 1, 1};
    const float eye[4] = {9, 9, 9, 1};
    float out[32][4];
    std::uint32_t counts[6];
    const std::uint32_t written = vhgl::AssembleEffectLights(lights, capacities, eye, out, 32, counts);
    // The arrays lie packed one after the other, 17 vectors in all, so their starts are 0, 4, 6,
    // 11, 14 and 16. The checks below index `out` by these starts.
    EXPECT_EQ(written, 4u + 2u + 5u + 3u + 2u + 1u);
    EXPECT_EQ(std::vector<std::uint32_t>(counts, counts + 6), (std::vector<std::uint32_t>{4, 2, 5, 3, 2, 1}));
    // litDir: the light's direction, a pad, the spot's direction, the hemisphere pad.
    EXPECT_EQ(out[0][0], 1.0f);
    EXPECT_EQ(out[1][1], 1.0f);
    EXPECT_EQ(out[2][0], 110.0f);
    EXPECT_EQ(out[3][1], 1.0f);
    // litPos: the point pad is the eye, then the spot's position.
    EXPECT_EQ(out[4][0], 9.0f);
    EXPECT_EQ(out[5][0], 100.0f);
    // litAtt pads with (1, 0, 0, 0); litCos is the spot's sixth vector.
    EXPECT_EQ(out[14][0], 1.0f);
    // litAtt starts at 14 with the point light's pad, so the spot's vector 4 follows at 15.
    EXPECT_EQ(out[15][0], 140.0f);
    EXPECT_EQ(out[16][0], 150.0f);
}

class EffectShaderTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
        effects_ = vhgl::CreateEffectSystem(device_, &settings, nullptr);
        ASSERT_NE(effects_, nullptr);
        context_ = effects_->DrawContext();
        vhgl::CCamera camera;
        // The planes 1 and 100 are the ones the depth constants are computed from;
        // BeginWritesTheDepthConstantsAndTheLightArrays depends on them.
        camera.SetLookAt({0, 0, -10, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 100.0f, 1.0f, 1.0f);
        camera_ = camera;
        for (std::uint32_t i = 0; i < 14; ++i) blends_[i] = 0x100 + i;
        // The context keeps a pointer to this array, so the array is a member and lives as long as
        // the fixture.
        context_->blendTable = blends_;
        device_->SetVertexDeclaration(context_->declarationB);  // as the draw pass binds it
    }
    // The pointers may still be null, when SetUp stopped at an assertion or the test made no
    // shader. Both objects go before the base class takes the device down.
    void TearDown() override {
        if (shader_ != nullptr) shader_->Release();
        if (effects_ != nullptr) effects_->Release();
        ShaderTest::TearDown();
    }

    static ShaderLibrarySource Library(const char* version = "5300") {
        ShaderLibrarySource s;
        s.toolVersion = version;
        vhgl::S_SHADER_ENVIRONMENT environment{};
        environment.lights[0] = 2;
        // These capacities decide the array lengths that Begin sets: 2 + 1 + 1 = 4 directions and
        // a single cosine vector.
        environment.lights[1] = environment.lights[2] = environment.lights[3] = 1;
        s.environments = {environment};
        s.passCount = vhgl::kEffectCommandTypes;
        databuild::ShaderSamplerTableSource samplers;
        samplers.samplers = {{1, 0, 0, -1, "sTex0"}, {2, 0, 1, -1, "sTex1"}, {3, 0, 3, -1, "sDepth"}};
        s.samplerTables = {samplers};
        // -1 stands for no program. Such passes can be selected and drawn on the headless device,
        // so the tests see the state changes and calls alone.
        s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, 0});
        return s;
    }

    // Returns null when the library or the shader is refused. TearDown releases what shader_
    // holds, so a test should make one shader at most this way; the demo library's shader below is
    // kept and released by its own test.
    vhgl::CVHGLEffectShader* Make(const char* version = "5300") {
        vhgl::CShaderFile* file = LoadLibrary(Library(version));
        if (file == nullptr) return nullptr;
        shader_ = vhgl::CreateEffectShader(device_, file, system_->GetCurrentAllocator());
        return shader_;
    }

    // Counts unindexed draws only. Instanced meshes go through indexed draws and are counted
    // apart.
    std::size_t Draws() const { return CallCount(hl::CallKind::DrawPrimitive); }

    vhgl::CEffectSystem* effects_ = nullptr;
    // Belongs to effects_ and is not released separately.
    vhgl::S_EFFECT_DRAW_CONTEXT* context_ = nullptr;
    vhgl::CShaderDecorator<vhgl::CVHGLEffectShader>* shader_ = nullptr;
    vhgl::S_CAMERA camera_{};
    std::uint32_t blends_[14] = {};
};

TEST_F(EffectShaderTest, OldLibrariesAndMissingTargetsAreRefused) {
    // The tool version alone makes the difference: the same library with 5300 is taken below.
    EXPECT_EQ(Make("5200"), nullptr);
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    // Begin puts its own light record in the manager's place, so the pointer is kept to see
    // whether a failed call restores it.
    const vhgl::S_PASS_ENVIRONMENT* before = manager_->GetPassEnvironment();
    EXPECT_FALSE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0)) << "no render target";
    EXPECT_EQ(manager_->GetPassEnvironment(), before) << "a refused Begin hands the light record back";
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    EXPECT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    EXPECT_EQ(device_->States().alphaFunc, 6u) << "greater-or-equal";
    shader->End(context_);
    device_->EndScene();
}

TEST_F(EffectShaderTest, BeginWritesTheDepthConstantsAndTheLightArrays) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    vhgl::CDX9Texture* depth = device_->CreateTexture(64, 32, 1, 0, 0);
    ASSERT_NE(depth, nullptr);
    shader->SetDepthTexture(depth, 3, nullptr, false, false);
    // The test gives up its own reference here, before Begin, so the rest relies on the reference
    // that the shader holds.
    depth->Release();
    EXPECT_EQ(shader->depthRect[2], 64u);
    EXPECT_EQ(shader->depthRect[3], 32u);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    // The same numbers as for mode 3 in the table test, now from the camera's planes 1 and 100.
    const float* d = shader->GetOwnBlock()->parameters[vhgl::kEffectDepthDecode].value;
    EXPECT_FLOAT_EQ(d[0], -0.99f);
    EXPECT_EQ(d[1], 0.0f);
    EXPECT_EQ(d[2], 0.0f);
    EXPECT_FLOAT_EQ(d[3], 1.0f);
    // The light arrays refer to the shader's scratch area, one full capacity each.
    const vhgl::S_SHADER_PARAMETER& dir = manager_->Lighting().parameters[vhgl::klitDir];
    EXPECT_EQ(dir.data, static_cast<void*>(shader->lightScratch[0]));
    // Two directional slots, one spot and one hemisphere.
    EXPECT_EQ(dir.elements, 4u);
    EXPECT_EQ(manager_->Lighting().parameters[vhgl::klitCos].elements, 1u);
    shader->End(context_);
    // End has to undo the redirection. Otherwise the shared lighting block would keep pointing
    // into this shader's scratch area, which goes away with the shader.
    EXPECT_EQ(manager_->Lighting().parameters[vhgl::klitDir].elements, 24u);
    EXPECT_EQ(manager_->Lighting().parameters[vhgl::klitDir].storage, vhgl::kParameterOutside);
    // The depth texture is taken out again before the scene ends, so the shader does not hold it
    // until TearDown.
    shader->SetDepthTexture(nullptr, 1, nullptr, false, false);
    device_->EndScene();
}

TEST_F(EffectShaderTest, TypesWithoutAPassOrADrawDrawNothing) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    vhgl::S_EFFECT_DRAW_RECORD record{};
    // The vertex count sits from bit 20 up, here 4, and the stencil code from bit 6, here 0 for a
    // plain record.
    record.word0 = 4u | 4u << 20;
    record.alphaRef = 3;
    // Type 0 comes last on purpose: the alpha states checked after the loop are those of a record
    // that really was drawn.
    for (const std::uint32_t type : {62u, 98u, 0u}) {
        hl::ClearCalls(PlatformDevice());
        shader->SetCommandType(context_, type);
        // SetCommandType chooses this function pointer, so it has to run first. As a plain
        // function it needs the shader passed to it explicitly.
        shader->drawRecord(shader, context_, &record);
        shader->EndCommandType(context_, 0);
        EXPECT_EQ(Draws(), type == 0 ? 1u : 0u) << type;
    }
    // The reference comes from the record, not from the command type.
    EXPECT_EQ(device_->States().alphaRef, 3u);
    EXPECT_EQ(device_->States().alphaTestEnable, 1u);
    // A distortion type sets the library's not-equal code with the alpha test off.
    shader->SetCommandType(context_, 30);
    EXPECT_EQ(device_->States().alphaFunc, 5u);
    EXPECT_EQ(device_->States().alphaTestEnable, 0u);
    EXPECT_EQ(device_->States().blendWord, 0x554400u);
    shader->EndCommandType(context_, 0);
    shader->End(context_);
    device_->EndScene();
}

TEST_F(EffectShaderTest, StencilRecordsMarkThenDrawQuadByQuad) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // The last argument is the stencil mask; 3 lets the references run 1, 2, 3 and then 1 again.
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 3));
    shader->SetCommandType(context_, 0);
    vhgl::S_EFFECT_DRAW_RECORD mark{};
    // Stencil code 1 in bits 6 and up marks the stencil buffer.
    mark.word0 = 4u | 1u << 6 | 4u << 20;
    // The same record is drawn four times, and each draw takes the next reference. Without the
    // change, overlapping marks could not be told apart.
    for (const std::uint32_t expected : {1u, 2u, 3u, 1u}) {
        shader->drawRecord(shader, context_, &mark);
        EXPECT_EQ(device_->States().stencilRef, expected);
        EXPECT_EQ(device_->States().stencilFunc, 5u) << "not equal";
        EXPECT_EQ(device_->States().stencilPass, 2u) << "replace";
    }
    // The states above hold the library's own codes; this checks the value that reached the
    // platform device, where code 5 must arrive as NotEqual.
    EXPECT_EQ(StateWrites(gfx::RenderState::StencilFunc).back(),
              static_cast<std::uint32_t>(gfx::CompareFunc::NotEqual));
    // An eight-vertex strip: three quads, each drawn twice.
    hl::ClearCalls(PlatformDevice());
    vhgl::S_EFFECT_DRAW_RECORD strip{};
    // Stencil code 2 draws against the marks. Neighbouring quads share an edge of two vertices, so
    // 8 vertices give (8 - 2) / 2 = 3 quads.
    strip.word0 = 4u | 2u << 6 | 8u << 20;
    shader->drawRecord(shader, context_, &strip);
    EXPECT_EQ(Draws(), 6u);
    EXPECT_EQ(device_->States().stencilFunc, 2u);
    EXPECT_EQ(device_->States().stencilEnable, 1u);
    // Ending the type must switch the stencil off, or the next type's plain records would be
    // tested against old marks.
    shader->EndCommandType(context_, 0);
    EXPECT_EQ(device_->States().stencilEnable, 0u);
    EXPECT_EQ(device_->States().stencilPass, 0u);
    shader->End(context_);
    device_->EndScene();

    // The fixed-function shader draws stencil records the same way.
    vhgl::CDX9FixedFuncEffectShader fixed;
    // Mask 12 gives references in steps of 4, which shows that this shader uses the shared
    // sequence and not a plain counter.
    ASSERT_TRUE(fixed.Begin(context_, &camera_, nullptr, nullptr, 0, 12));
    fixed.SetCommandType(context_, 0);
    for (const std::uint32_t expected : {4u, 8u, 12u, 4u}) {
        fixed.drawRecord(&fixed, context_, &mark);
        EXPECT_EQ(device_->States().stencilRef, expected);
    }
    fixed.EndCommandType(context_, 0);
    fixed.End(context_);
}

TEST_F(EffectShaderTest, InstancedCullCodeTwoDrawsTwice) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    // The mesh has no streams. That is enough here, since the headless device is only asked how
    // many indexed draws it received.
    const vhgl::S_EFFECT_MESH mesh{context_->declarationB, nullptr, nullptr, 32, {0, 0}};
    const vhgl::S_EFFECT_MESH_RECORD meshRecord{&mesh, 3, 0, 4, 0, 6};
    shader->SetCommandType(context_, 60);
    struct Case {
        std::uint32_t cull;
        const void* mesh;
        std::size_t draws;
    };
    // Code 2 needs two draws and the other codes one. A record whose mesh is null must be skipped
    // without a call, whatever its cull code.
    for (const Case c : {Case{2, &meshRecord, 2}, Case{1, &meshRecord, 1}, Case{0, &meshRecord, 1},
                         Case{2, nullptr, 0}}) {
        hl::ClearCalls(PlatformDevice());
        vhgl::S_EFFECT_DRAW_RECORD record{};
        vhgl::S_EFFECT_RECORD_LIST records{};
        records.records = &record;
        records.capacity = 1;
        record.word1 = c.cull;
        // The mesh is stored through the list and not in the record alone, so the draw function
        // can find it only if the context's list is the one used here.
        vhgl::SetRecordMesh(&records, &record, c.mesh);
        vhgl::S_EFFECT_RECORD_LIST* held = context_->list;
        // The draw function reads the list from the context, so the local one is lent to it for a
        // single call. It is put back at once because `records` ends with this loop pass.
        context_->list = &records;
        shader->drawRecord(shader, context_, &record);
        context_->list = held;
        EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), c.draws) << c.cull;
    }
    shader->EndCommandType(context_, 0);
    shader->End(context_);
    device_->EndScene();
}

TEST_F(EffectShaderTest, PassesThatReadNoParameterUploadOncePerBegin) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // The block keeps one changed bit per parameter; an upload clears it. That makes the bit a way
    // to see whether a selection uploaded.
    const std::uint64_t scaleBit = std::uint64_t{1} << vhgl::kEffectColorScale;
    // Marks the colour scale as changed. The values passed in this test all differ from the one
    // before, so an update that compares old and new would still mark it.
    const auto touch = [&](float r) {
        const float scale[4] = {r, 1, 1, 1};
        ASSERT_TRUE(vhgl::UpdateShaderVectorParameter(*shader->GetOwnBlock(), vhgl::kEffectColorScale, scale));
    };
    // Passes without programs read nothing: each uploads at its first selection only.
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    // One bit per pass in 64-bit words, so 98 passes need two of them. Bit 0 of the second word
    // belongs to pass 64. A set bit means that the pass reads no parameter.
    EXPECT_EQ(shader->vertexPassMask[0] & shader->pixelPassMask[1] & 1u, 1u);
    struct Step {
        std::uint32_t type;
        bool uploads;
    };
    // Types 0 and 1 upload when first chosen. On their second turn the changed bit must stay set,
    // since the upload was skipped.
    for (const Step step : {Step{0, true}, Step{1, true}, Step{0, false}, Step{1, false}}) {
        touch(static_cast<float>(step.type) + (step.uploads ? 2.0f : 4.0f));
        shader->SetCommandType(context_, step.type);
        EXPECT_EQ((shader->GetOwnBlock()->changed & scaleBit) == 0, step.uploads) << step.type;
        shader->EndCommandType(context_, 0);
    }
    shader->End(context_);
    // A new Begin uploads again.
    ASSERT_TRUE(shader->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    // A new value sets the bit again, so that the check below sees this Begin's upload and not a
    // bit that was clear anyway.
    touch(9.0f);
    shader->SetCommandType(context_, 0);
    EXPECT_EQ(shader->GetOwnBlock()->changed & scaleBit, 0u);
    shader->EndCommandType(context_, 0);
    shader->End(context_);
    // The demo library's passes read the camera: they upload at every selection.
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoEffectLibrary(DemoFolder(), &bytes, &error)) << error;
    vhgl::CShaderFile* demo = LoadLibrary(bytes);
    ASSERT_NE(demo, nullptr);
    // This shader is kept out of shader_, which still holds the first one, and so is released by
    // hand below.
    auto* programmed = vhgl::CreateEffectShader(device_, demo, system_->GetCurrentAllocator());
    ASSERT_NE(programmed, nullptr);
    ASSERT_TRUE(programmed->Begin(context_, &camera_, nullptr, nullptr, 0, 0));
    // No vertex bit is set, so no pass of this word may skip its upload; skipping would leave a
    // stale camera.
    EXPECT_EQ(programmed->vertexPassMask[0], 0u);
    EXPECT_EQ(programmed->pixelPassMask[0], ~std::uint64_t{0}) << "the pixel program reads a sampler only";
    programmed->End(context_);
    programmed->Release();
    device_->EndScene();
}

TEST_F(EffectShaderTest, TheDrawPassDrawsABufferThroughIt) {
    vhgl::CVHGLEffectShader* shader = Make();
    ASSERT_NE(shader, nullptr);
    vhgl::CDX9EffectDisplayList* list = effects_->CreateDisplayList(8, 10, 1, nullptr, 0, 0);
    ASSERT_NE(list, nullptr);
    // Beginning and ending the list once gives it a current buffer, which the test then fills by
    // hand in place of recorded effects.
    ASSERT_TRUE(effects_->BeginDisplayList(list, &camera_, nullptr, nullptr));
    effects_->EndDisplayList();
    vhgl::S_EFFECT_RECORD_LIST& records = list->CurrentBuffer()->records;
    for (std::uint32_t i = 0; i < 3; ++i) {
        records.records[i] = {};
        records.records[i].word0 = 4u | 4u << 20;
        records.records[i].word1 = 4 * i;
        // The third record has a type inside the table that draws nothing, so the pass must step
        // over it and still succeed.
        records.records[i].commandType = static_cast<std::uint16_t>(i == 2 ? 62 : 0);
    }
    // The counts are set by hand too, as the records were written directly; with 0 here the pass
    // would find nothing to draw.
    records.front = records.total = 3;
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    hl::ClearCalls(PlatformDevice());
    // The shader is not begun or given a type by the test: DrawBuffer has to make those calls
    // itself, in the order the other tests use.
    EXPECT_TRUE(list->DrawBuffer(context_, shader, nullptr, 0, nullptr, true, true, 0));
    EXPECT_EQ(Draws(), 2u) << "type 62 draws nothing";
    EXPECT_EQ(device_->GetBoundVertexDeclaration(), context_->declarationB);
    device_->EndScene();
    list->Release();
}

}  // namespace
}  // namespace zorel::test
