// Drawing a figure's submeshes on the headless device: one skinning call per submesh, one palette
// upload per change of bone map, one indexed draw per draw call, and with instances one
// instanced draw per call with the instance streams bound once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/model_object.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "tests/engine/shader_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using namespace databuild;

// Four submeshes: bone maps 0, 0, 1 and one drawn without a palette; the third has two draw calls.
std::string Figure() {
    // Builds the smallest model the tests need and returns it as the bytes of a G1M file, so that
    // it reaches the drawer through the real reader. Five draw calls come out of the four
    // submeshes: 1 + 1 + 2 + 1.
    G1mSkeleton s;
    s.idMap = {0, 1, 2};
    s.groupTable = {2};
    s.bones.resize(3);
    // The bones form a chain, 0 to 1 to 2.
    s.bones[1].parent = 0;
    s.bones[2].parent = 1;
    G1mGeometry g;
    g.version = "4400";
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{1, -1, {G1mTextureEntry{}}}};
    g.parameterSets = {{G1mParameter{"fBW", 0, 1, 1, std::string(4, '\0')}}};
    // Eight vertices of 12 bytes, the size of the one float3 position in the layout. All are zero,
    // which is enough because the tests count calls and look at palettes, not at pixels.
    g.vertexBuffers = {G1mVertexBuffer{12, 0, std::string(12 * 8, '\0')}};
    g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}}}};
    // The first map has two entries and the second has one. The previous-palette test computes its
    // expected entries from these sizes, so changing them changes its numbers.
    g.boneMaps = {{G1mBoneMapEntry{0, 0, 0}, G1mBoneMapEntry{1, 1, 1}}, {G1mBoneMapEntry{2, 2, 2}}};
    g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}}};
    G1mSubmesh a;
    a.drawCalls = {G1mDrawCall{3, 0, 8, 0, 6}};
    // Copied from a, so b already has the draw call over the first six indices. The one pushed
    // below covers the other six of the twelve.
    G1mSubmesh b = a;
    b.boneMap = 1;
    b.drawCalls.push_back(G1mDrawCall{3, 0, 8, 6, 6});
    G1mSubmesh rigid = a;
    // These flags are all that sets this submesh apart from a. It still names bone map 0, yet it
    // must cause no palette upload.
    rigid.flags = 3;
    g.submeshes = {a, a, b, rigid};
    G1mGroup group;
    group.bindingCountA = 1;
    group.bindings = {G1mBinding{"plain", 0, 0, 0, 0, {0, 1, 2, 3}}};
    g.groups = {group};
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    G1mFile file;
    // One identity matrix for each of the three bones.
    file.chunks = {SkeletonChunk(s), MatrixChunk({identity, identity, identity}), GeometryChunk(g)};
    return WriteG1m(file);
}

// Holds the small model, a shader and an object for each test to attach. Tests that use another
// model attach that one to the same object_ and release it themselves.
class SubmeshDrawerTest : public zorel::test::ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // Filled before the stream is opened on it; the stream reads from this string's memory, so
        // it must not change while the model is being read.
        bytes_ = Figure();
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes_.data()), 0, static_cast<std::uint32_t>(bytes_.size())));
        model_ = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
        ASSERT_NE(model_, nullptr);
        shader_ = MakeShader(DemoLibrary());
        ASSERT_NE(shader_, nullptr);
    }
    void TearDown() override {
        // The object is released before the model it was attached to, and both before the base
        // tears the fixture down. Tests that have already released object_ come through here
        // again, so a repeated release has to be harmless.
        object_.ReleaseResources();
        // A failed assertion in SetUp skips the test body but not TearDown, so the model can still
        // be null here.
        if (model_ != nullptr) (void)model_->Release();
        ShaderTest::TearDown();
    }
    std::size_t Draws() const { return CallCount(zorel::test::hl::CallKind::DrawIndexedPrimitive); }
    // The demo figure through the writer and the reader, or null.
    vhgl::CModelData* ReadDemoFigure() {
        DemoFigure demo;
        std::string error;
        // An expectation rather than an assertion, because a fatal assertion cannot be used in a
        // function that returns a value. A failed load is reported, and the function then carries
        // on.
        EXPECT_TRUE(LoadDemoFigure(zorel::test::DemoFolder(), &demo, &error)) << error;
        const std::string bytes = WriteG1m(demo.figure);
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size()))) {
            return nullptr;
        }
        // The caller owns the returned model; the tests check that their own Release brings its
        // count to 0.
        return vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    }

    std::string bytes_;
    vhgl::CModelData* model_ = nullptr;
    vhgl::CShader* shader_ = nullptr;
    vhgl::CModelObject object_;
    // One matrix more than the three bones. The tests pass the address of the second element, so
    // that index -1 still lands inside the vector.
    std::vector<vhgl::S_MATRIX> nodes_ = std::vector<vhgl::S_MATRIX>(4, vhgl::MatrixIdentity());
    // Draw items point at such a list, so it has to live as long as the item; as a member it
    // outlasts the test body.
    const std::uint32_t submeshes_[4] = {0, 1, 2, 3};
};

TEST_F(SubmeshDrawerTest, CallLog) {
    zorel::test::hl::SetCallLogEnabled(PlatformDevice(), true);
    object_.Attach(model_, nullptr, nullptr, nullptr);
    object_.attach.first.nodeMatrices = nodes_.data() + 1;
    // Takes all four submeshes in order. The order matters for the upload count, since neighbours
    // with the same bone map share an upload.
    const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, 4, submeshes_};
    const vhgl::S_SUBMESH_DRAW_STATE state;
    // Cleared after the attach, so that the count below starts from the draw itself.
    zorel::test::hl::ClearCalls(PlatformDevice());
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    drawer.DrawSubmeshes(shader_, object_, item, state, nullptr, nullptr);
    EXPECT_EQ(drawer.stats.skinningCalls, 4u) << "one per submesh";
    // Submesh 0 uploads map 0, submesh 1 reuses it, submesh 2 uploads map 1, and submesh 3 needs
    // none.
    EXPECT_EQ(drawer.stats.paletteUploads, 2u) << "one per bone map; none without a palette";
    EXPECT_EQ(drawer.stats.draws, 5u);
    // The drawer's own counter is checked against what the device received, so a draw that was
    // counted but not issued would be noticed.
    EXPECT_EQ(Draws(), 5u) << "one indexed draw per draw call";
}

TEST_F(SubmeshDrawerTest, Instanced) {
    // Instancing is set up on a clone, so the fixture's model stays as the other kind of draw
    // needs it and is released separately.
    vhgl::CModelData* clone = vhgl::CloneModelData(model_);
    ASSERT_NE(clone, nullptr);
    vhgl::S_DX9_VERTEX_ELEMENT elements[3];
    // Puts three elements on stream 1, as texture coordinates 4 to 6. Stream 1 is therefore the
    // one to unbind at the end.
    const std::uint32_t n = vhgl::MakeInstanceElements3(elements, 1, vhgl::kUsageTexCoord, 4, vhgl::kUsageTexCoord, 5,
                                                        vhgl::kUsageTexCoord, 6);
    ASSERT_TRUE(vhgl::SetupInstancing(clone, device_, elements, n, 100));
    vhgl::CModelInstanceContext* instances = vhgl::CreateModelInstanceContext(clone, device_, 0, 1, nullptr, 0);
    ASSERT_NE(instances, nullptr);
    object_.Attach(clone, nullptr, nullptr, nullptr);
    object_.attach.first.nodeMatrices = nodes_.data() + 1;
    const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, 4, submeshes_};
    vhgl::S_SUBMESH_DRAW_STATE state;
    // The counts are indexed by pass. The entry for pass 1 keeps its default, which the end of the
    // test relies on.
    state.instanceCount[0] = 100;
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    drawer.DrawSubmeshes(shader_, object_, item, state, nullptr, instances);
    // The same drawer draws again, so its counters add up: 5 + 5 instanced draws, but still one
    // stream bind, because it remembers what it has bound.
    drawer.DrawSubmeshes(shader_, object_, item, state, nullptr, instances);
    EXPECT_EQ(drawer.stats.instancedDraws, 10u) << "one instanced draw per draw call";
    EXPECT_EQ(drawer.stats.draws, 0u);
    EXPECT_EQ(drawer.stats.streamBinds, 1u) << "the stream already bound at that offset is not bound again";
    drawer.pass = 1;
    drawer.DrawSubmeshes(shader_, object_, item, state, nullptr, instances);
    // The count is still 10 from the two calls before, which means that this call added nothing.
    EXPECT_EQ(drawer.stats.instancedDraws, 10u) << "no instances in pass 1";
    object_.ReleaseResources();
    // The device still has the instance stream bound to slot 1. It is unbound before the context
    // goes, so that the slot does not refer to a stream that is being given up.
    device_->SetVertexStream(1, nullptr, 0, 0);
    // A result of 0 shows that nothing else still holds the context; the same is asked of the
    // clone after it.
    EXPECT_EQ(instances->Release(), 0);
    EXPECT_EQ(clone->Release(), 0);
}

// The demo figure: two submeshes on two bone maps, one draw call each; then 100 instanced
// figures in one draw per draw call.
TEST_F(SubmeshDrawerTest, DemoFigure) {
    vhgl::CModelData* figure = ReadDemoFigure();
    ASSERT_NE(figure, nullptr);
    // One matrix more than the nodes, for the same reason as in the fixture: the object gets a
    // pointer to the second element.
    std::vector<vhgl::S_MATRIX> nodes(figure->skeletonSets[0].nodeCount + 1, vhgl::MatrixIdentity());
    object_.Attach(figure, nullptr, nullptr, nullptr);
    object_.attach.first.nodeMatrices = nodes.data() + 1;
    const vhgl::S_MATERIAL_BINDING& binding = figure->meshGroups->groups[0].bindings[0];
    // The submeshes come from the figure's first binding, so this item is valid only while the
    // figure lives. It is used again for the clone below.
    const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount), binding.submeshes};
    const vhgl::S_SUBMESH_DRAW_STATE state;
    zorel::test::hl::ClearCalls(PlatformDevice());
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    drawer.DrawSubmeshes(shader_, object_, item, state, nullptr, nullptr);
    EXPECT_EQ(drawer.stats.skinningCalls, 2u);
    EXPECT_EQ(drawer.stats.paletteUploads, 2u);
    EXPECT_EQ(Draws(), 2u);

    vhgl::CModelData* clone = vhgl::CloneModelData(figure);
    ASSERT_NE(clone, nullptr);
    vhgl::S_DX9_VERTEX_ELEMENT elements[3];
    const std::uint32_t n = vhgl::MakeInstanceElements3(elements, 1, vhgl::kUsageTexCoord, 4, vhgl::kUsageTexCoord, 5,
                                                        vhgl::kUsageTexCoord, 6);
    ASSERT_TRUE(vhgl::SetupInstancing(clone, device_, elements, n, 100));
    vhgl::CModelInstanceContext* instances = vhgl::CreateModelInstanceContext(clone, device_, 0, 1, nullptr, 0);
    ASSERT_NE(instances, nullptr);
    // A second object, so that the clone can be attached while object_ stays attached to the
    // figure. Both use the same node matrices.
    vhgl::CModelObject crowd;
    crowd.Attach(clone, nullptr, nullptr, nullptr);
    crowd.attach.first.nodeMatrices = nodes.data() + 1;
    vhgl::S_SUBMESH_DRAW_STATE many;
    many.instanceCount[0] = 100;
    // A new drawer starts its counters at zero, so the 2 expected below comes from the instanced
    // call alone.
    vhgl::CSubmeshDrawer instanced(device_, manager_);
    instanced.DrawSubmeshes(shader_, crowd, item, many, nullptr, instances);
    EXPECT_EQ(instanced.stats.instancedDraws, 2u) << "100 figures in one draw per draw call";
    crowd.ReleaseResources();
    device_->SetVertexStream(1, nullptr, 0, 0);
    EXPECT_EQ(instances->Release(), 0);
    EXPECT_EQ(clone->Release(), 0);
    // object_ is a fixture member and outlives the local matrices it points to, so it is released
    // before they go. Only then is the figure's count expected to reach 0.
    object_.ReleaseResources();
    EXPECT_EQ(figure->Release(), 0);
}

// A shader that notes the extra-matrix count of every skinning choice it is asked to make.
struct RecordingShader : vhgl::CShader {
    // Notes the count before passing the key on, so a choice the base refuses is recorded too. The
    // base still does the real selection, and the draw goes on as usual.
    bool SelectSkinning(const vhgl::S_SHADER_SKINNING& key) override {
        extras.push_back(key.extra);
        return CShader::SelectSkinning(key);
    }
    std::vector<std::uint32_t> extras;
};

// Items that carry cloth hand the named cloth's point count to the skinning choice: the demo
// figure's sheet (12 points) and its Verlet cloth (9, reference 10000); the object's own
// contexts are used by the short form.
TEST_F(SubmeshDrawerTest, ClothItemsNameTheirPointCount) {
    vhgl::CModelData* figure = ReadDemoFigure();
    ASSERT_NE(figure, nullptr);
    auto* shader = MakeShader<RecordingShader>(DemoLibrary());
    ASSERT_NE(shader, nullptr);
    std::vector<vhgl::S_MATRIX> nodes(figure->skeletonSets[0].nodeCount + 1, vhgl::MatrixIdentity());
    object_.Attach(figure, nullptr, nullptr, nullptr);
    object_.attach.first.nodeMatrices = nodes.data() + 1;
    const vhgl::S_MATERIAL_BINDING& binding = figure->meshGroups->groups[0].bindings[0];
    const vhgl::S_SUBMESH_DRAW_STATE state;
    // References 1 and 0x8000 are expected to give a point count of 0. Their submeshes are still
    // drawn, as the draw count of 2 holds for every row.
    struct Row {
        std::uint16_t reference;
        std::uint32_t points;
    } const rows[] = {{0, 12}, {10000, 9}, {1, 0}, {0x8000, 0}};
    for (const Row& row : rows) {
        // One shader serves all rows, so the notes of the row before must go first.
        shader->extras.clear();
        const vhgl::S_SUBMESH_DRAW_ITEM item{row.reference, 0, static_cast<std::uint16_t>(binding.submeshCount),
                                             binding.submeshes};
        vhgl::CSubmeshDrawer drawer(device_, manager_);
        drawer.DrawClothSubmeshes(shader, object_, item, state);
        EXPECT_EQ(drawer.stats.draws, 2u);
        for (std::uint32_t extra : shader->extras) EXPECT_EQ(extra, row.points) << "cloth reference " << row.reference;
        // The loop above passes without checking anything when no choice was recorded. For a cloth
        // that has points, the list must therefore not be empty.
        if (row.points != 0) {
            EXPECT_FALSE(shader->extras.empty()) << "cloth reference " << row.reference;
        }
    }
    object_.ReleaseResources();
    EXPECT_EQ(figure->Release(), 0);
}

// The previous frame's palette in the draw state's palette memory reaches the shader: the
// motion-blur shader's mPrevL2W (bound to that memory), or mL2WPrev (a copy in the shader
// state) for a shader that asks for it. Every entry of the
// memory holds its own index. The item (block index 4) draws bone map 0 (2 entries), then map 1
// (1 entry); what is bound afterwards is map 1's previous block.
TEST_F(SubmeshDrawerTest, ThePreviousFramePaletteReachesTheShader) {
    object_.Attach(model_, nullptr, nullptr, nullptr);
    object_.attach.first.nodeMatrices = nodes_.data() + 1;
    const std::uint32_t paletteSize = model_->meshGroups->groups[0].paletteSize;
    // Beside the current palette, the previous copy starts paletteSize entries further on. The
    // item uses entries 4 to 6, so the farthest one read is 6 + paletteSize, which has to stay
    // below the 64 entries of the memory.
    ASSERT_GT(paletteSize, 3u);
    std::vector<float> memory(12 * std::size_t{64});
    // An entry is 12 floats, three registers of four. Floats 156 to 167 all hold 13, so a single
    // value read back tells which entry it came from.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<float>(i / 12);
    // One submesh from each bone map, so that two blocks are laid out and the second one's
    // position depends on the size of the first.
    const std::uint32_t two[2] = {0, 2};
    const vhgl::S_SUBMESH_DRAW_ITEM item{0, 4, 2, two};
    auto* blur = MakeShader<vhgl::CMotionBlurShader>(DemoLibrary(), &vhgl::kMotionBlurDeclaration);
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(blur->Validate());
    auto* asks = MakeShader(DemoLibrary());
    ASSERT_NE(asks, nullptr);
    // This flag is what makes an ordinary shader ask for the previous palette. It is cleared near
    // the end to show the opposite case.
    asks->state |= vhgl::kShaderPreviousBones;
    // Both references are taken once, but the data pointer inside them is read after each draw,
    // since a draw may point it at another block.
    const vhgl::S_SHADER_PARAMETER& own = blur->GetOwnBlock()->parameters[vhgl::CMotionBlurShader::kPrevL2W];
    const vhgl::S_SHADER_PARAMETER& shared = manager_->Transform().parameters[vhgl::kmL2WPrev];
    // In mode 2 everything before a block counts twice: the index 4 gives 8, map 0's two entries
    // and their copies give 4, so map 1 starts at 12 and its copy at 13. In mode 1 the blocks are
    // packed, so map 1 starts at 4 + 2 = 6 and its copy lies paletteSize further on.
    struct Row {
        std::uint8_t mode;
        std::uint8_t offset;
        std::uint32_t current;   // entry of map 1's block
        std::uint32_t previous;  // entry of its previous copy
        const char* what;
    } const rows[] = {
        {2, 1, 2 * 4 + 4, 2 * 4 + 5, "doubled: each block followed by its copy"},
        {1, 1, 4 + 2, 4 + 2 + paletteSize, "beside: a whole palette further on"},
        {2, 0, 2 * 4 + 4, 2 * 4 + 4, "no earlier pose: the current block"},
        {1, 0, 4 + 2, 4 + 2, "no earlier pose: the current block"},
    };
    for (const Row& row : rows) {
        // The cast gives both elements the same pointer type, without which the list in the loop
        // has no single type to deduce.
        for (vhgl::CShader* shader : {static_cast<vhgl::CShader*>(blur), asks}) {
            SCOPED_TRACE(std::string(row.what) + (shader == blur ? ", motion blur" : ", mL2WPrev"));
            vhgl::S_SUBMESH_DRAW_STATE state;
            state.paletteMemory = memory.data();
            state.previousMode = row.mode;
            state.previousOffset = row.offset;
            // A new drawer for each draw, so that both uploads are counted from zero and nothing
            // carries over from the row before.
            vhgl::CSubmeshDrawer drawer(device_, manager_);
            drawer.DrawSubmeshes(shader, object_, item, state, nullptr, nullptr);
            EXPECT_EQ(drawer.stats.paletteUploads, 2u);
            EXPECT_EQ(manager_->Palette()[0][0], static_cast<float>(row.current)) << "the current block";
            // The motion-blur shader has a parameter of its own, while the other shader reads the
            // one in the shared transform block.
            const vhgl::S_SHADER_PARAMETER& p = shader == blur ? own : shared;
            ASSERT_NE(p.data, nullptr);
            EXPECT_EQ(static_cast<const float*>(p.data)[0], static_cast<float>(row.previous));
            // Float 11 is the last of the entry. Together with float 0 it shows that the whole
            // block comes from one entry and does not straddle two.
            EXPECT_EQ(static_cast<const float*>(p.data)[11], static_cast<float>(row.previous));
            // One entry is 12 floats of 4 bytes, which is the size of map 1's single bone.
            EXPECT_EQ(p.dataBytes, 48u) << "one bone";
            // The changed range must reach at least to the third register, or part of the matrix
            // would keep old values on the device.
            EXPECT_GE(p.pendingFirst + p.pendingCount, 3) << "its three registers changed";
        }
    }

    // Without a previous palette (mode 0, whatever the flag), or for a shader that does not ask
    // for it, mL2WPrev keeps what the last row left: the current block, entry 6.
    auto previousValue = [&] { return static_cast<const float*>(shared.data)[0]; };
    // The last row drew in mode 1 with offset 0, so the value left is 4 + 2 = 6. The checks below
    // mean something only if they start from it.
    ASSERT_EQ(previousValue(), 6.0f);
    vhgl::S_SUBMESH_DRAW_STATE none;
    none.paletteMemory = memory.data();
    none.previousOffset = 1;
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    drawer.DrawSubmeshes(asks, object_, item, none, nullptr, nullptr);
    // Mode 0 packs the current blocks as mode 1 does, so map 1 is again found at entry 6.
    EXPECT_EQ(manager_->Palette()[0][0], 6.0f);
    EXPECT_EQ(previousValue(), 6.0f);
    asks->state &= ~vhgl::kShaderPreviousBones;
    vhgl::S_SUBMESH_DRAW_STATE doubled;
    doubled.paletteMemory = memory.data();
    doubled.previousMode = 2;
    doubled.previousOffset = 1;
    vhgl::CSubmeshDrawer plain(device_, manager_);
    plain.DrawSubmeshes(asks, object_, item, doubled, nullptr, nullptr);
    // The layout follows the mode even when the shader does not ask for the previous palette: map
    // 1 is at 2 * 4 + 4 = 12.
    EXPECT_EQ(manager_->Palette()[0][0], 12.0f);
    // Had the previous block been copied, this would be 13.
    EXPECT_EQ(previousValue(), 6.0f);
}

}  // namespace
