// The demo figure with its textures on the OpenGL device through the submesh drawer and the demo
// material library: in a walk pose it covers the pixels of a projection of its skinned vertices
// worked out here, and 100 instanced figures draw in one call per draw call.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/model_object.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/g2a_writer.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;
using vhgl::S_MATRIX;

// The figure (about 1.8 high, its feet at y = 0) seen straight down -z: x and y - 0.9 fill clip
// space from -1 to 1, depth z / 100 + 0.5.
S_MATRIX ViewProjection() {
    // Vectors multiply from the left, so row 3 holds the translation: a head at y = 1.8 lands at
    // clip y 1.8 - 0.9 = 0.9 and the feet at -0.9. Clip w stays 1, which is why ProjectedCoverage
    // does without a divide by w.
    S_MATRIX m{};
    m.m[0][0] = 1.0f;
    m.m[1][1] = 1.0f;
    m.m[2][2] = 0.01f;
    m.m[3][1] = -0.9f;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.0f;
    return m;
}

// Holds one figure, one shader and one pass environment for each test. A test calls Pose first, as
// it fills nodes_, which both the drawn object and ProjectedCoverage read; Draw then works with
// whichever object and draw state it is given.
class ModelGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would go on with a device that was not set up.
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        file_ = OpenDemoLibrary(databuild::BuildDemoMaterialLibrary);
        ASSERT_NE(file_, nullptr);
        shader_ = PlaceShader<vhgl::CShader>();
        vhgl::IMemoryAllocator* allocator = shader_->allocator;
        // The extra element keeps each vector non-empty, so data() points at real storage even
        // where the library's count is 0. Create gets raw pointers into these members, and they
        // outlive the shader, which TearDown releases.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        if (!shader_->Create(device_, allocator, file_, own_, sizeof own_, nullptr, 0, nullptr, vs_.data(), ps_.data(),
                             blocks_.data(), nullptr)) {
            // Cleared after the release so that the assertion below reports the failure and
            // TearDown does not release the shader a second time.
            shader_->Release();
            shader_ = nullptr;
        }
        ASSERT_NE(shader_, nullptr);
        // Unlit: the colour is the material's times the ambient light, white on the grey clear.
        environment_.ambient[0] = environment_.ambient[1] = environment_.ambient[2] = 1.0f;
        camera_.eye = {0.0f, 0.9f, 10.0f, 1.0f};
        camera_.farClip = 100.0f;
        camera_.viewProjection = ViewProjection();
        environment_.camera = &camera_;
        // The manager is given the address of a fixture member that itself points at camera_, so
        // TearDown has to take it back before the fixture goes away.
        manager_->SetPassEnvironment(&environment_);

        std::string error;
        ASSERT_TRUE(databuild::LoadDemoFigure(zorel::test::DemoFolder(), &demo_, &error)) << error;
        // Written to bytes and read back, so the test draws what the model reader makes of the
        // format and not the source figure itself. The stream opened on these bytes gets only a
        // pointer and a size.
        figureBytes_ = databuild::WriteG1m(demo_.figure);
        vhgl::CByteArrayInputStream model;
        ASSERT_TRUE(model.Open(figureBytes_.data(), 0, static_cast<std::uint32_t>(figureBytes_.size())));
        figure_ = vhgl::ReadModelDataChunks(&model, device_, nullptr, nullptr);
        ASSERT_NE(figure_, nullptr);
        vhgl::CByteArrayInputStream textures;
        ASSERT_TRUE(textures.Open(demo_.textures.data(), 0, static_cast<std::uint32_t>(demo_.textures.size())));
        textures_ = device_->LoadTexture(&textures, 0, 12);
        ASSERT_NE(textures_, nullptr);
    }

    // Runs after a failed SetUp too, so each pointer is tested before use. The object goes first,
    // before the textures and the model attached to it, and the base fixture with its device goes
    // last.
    void TearDown() override {
        object_.ReleaseResources();
        if (textures_ != nullptr) (void)textures_->Release();
        if (figure_ != nullptr) (void)figure_->Release();
        if (shader_ != nullptr) shader_->Release();
        if (file_ != nullptr) file_->Release();
        if (manager_ != nullptr) {
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    // The figure's node matrices at a time of its walk.
    void Pose(float time) {
        // Slot 0 lies in front of node 0: node n is nodes_[n + 1], and the object gets
        // nodes_.data() + 1, so index -1 is still inside the vector. Assigning again may move the
        // storage, so an object that points into nodes_ must be given the new address afterwards.
        const vhgl::S_MODEL_SKELETON_SET& skeleton = figure_->skeletonSets[0];
        nodes_.assign(skeleton.nodeCount + 1, vhgl::MatrixIdentity());
        const std::string walkBytes = databuild::WriteG2a(demo_.motions[1].motion);
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(walkBytes.data(), 0, static_cast<std::uint32_t>(walkBytes.size())));
        vhgl::CMotionData2* walk = vhgl::ReadMotionData2(&stream, nullptr);
        ASSERT_NE(walk, nullptr);
        // A copy, so that sampling leaves the model's own bind pose alone and a later Pose starts
        // from the same values.
        std::vector<vhgl::S_BIND_POSE_RECORD> pose(skeleton.bindPose, skeleton.bindPose + skeleton.nodeCount);
        vhgl::SampleToQuaternionTransforms(skeleton, pose.data(), *walk, time);
        (void)walk->Release();
        object_.Attach(figure_, textures_, nullptr, nullptr);
        // Set before the two calls below, which are given no output array and reach nodes_ through
        // the object.
        object_.attach.first.nodeMatrices = nodes_.data() + 1;
        object_.TransformsToMatrices(pose.data());
        // Seen from the side, so that the legs and arms swing across the picture.
        const S_MATRIX root = vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{0.0f, 1.0f, 0.0f}, 1.5707964f);
        // The quarter turn about y carries the figure's z axis onto the screen's x axis and leaves
        // heights alone, so ViewProjection still frames it.
        object_.UpdateSkeleton(&root);
    }

    // Draws the list-0 binding through pass 0 of the shader.
    void Draw(vhgl::CModelObject& object, const vhgl::S_SUBMESH_DRAW_STATE& state, vhgl::CSubmeshDrawer& drawer) {
        // The binding is read from figure_ even when the object holds a clone, so the clone has to
        // number its submeshes the same way.
        const vhgl::S_MATERIAL_BINDING& binding = figure_->meshGroups->groups[0].bindings[0];
        const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount), binding.submeshes};
        ASSERT_TRUE(shader_->Activate());
        ASSERT_TRUE(shader_->BeginPass(0));
        gfx::Device* d = device_->GetPlatformDevice();
        // Set after BeginPass, so it holds for the draw whatever the pass chose. ProjectedCoverage
        // accepts triangles of either winding, so the device must not drop one of them.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        // Without a depth test no triangle hides another, and the picture is the plain union of
        // triangles that ProjectedCoverage collects.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        drawer.DrawSubmeshes(shader_, object, item, state);
        shader_->EndPass();
        shader_->Deactivate();
    }

    // The pixels the skinned triangles of the drawn binding cover, by pixel centre.
    std::vector<bool> ProjectedCoverage() {
        std::vector<bool> covered(kSize * kSize, false);
        const vhgl::S_MODEL_VERTEX_BUFFER& vb = figure_->vertexBuffers->records[0];
        const vhgl::S_MODEL_INDEX_BUFFER& ib = figure_->indexBuffers->records[0];
        // Both streams stay locked while pixelOf and the loops read through these raw pointers,
        // and are unlocked before the device draws from them.
        const auto* vertices = static_cast<const std::uint8_t*>(vb.stream->Lock(0, 0, 0));
        const auto* indices = static_cast<const std::uint16_t*>(ib.stream->Lock(0, 0, 0));
        EXPECT_NE(vertices, nullptr);
        EXPECT_NE(indices, nullptr);
        if (vertices == nullptr || indices == nullptr) return covered;
        const S_MATRIX vp = ViewProjection();
        // Repeats the skinning on the CPU, from a vertex number to a position in pixels. The
        // submesh is needed as well, because the same entry number can mean another bone in
        // another submesh's bone map.
        auto pixelOf = [&](std::uint32_t v, std::uint32_t submesh) {
            float p[3];
            std::memcpy(p, vertices + std::size_t{vb.stride} * v, 12);
            // Byte 20 of the vertex is an index into the bone map, not a node number. One entry
            // moves the whole vertex here; no weights are blended.
            const std::uint8_t entry = vertices[std::size_t{vb.stride} * v + 20];
            const vhgl::S_BONE_MAP_ENTRY& e =
                figure_->boneMaps->records[figure_->submeshes->records[submesh].boneMap].entries[entry];
            // The left matrix applies first: out of the bind pose, then into the posed node. The +
            // 1 skips the slot in front of node 0.
            const S_MATRIX palette =
                vhgl::MatrixMultiply(figure_->inverseBindMatrices->records[e.inverseBind], nodes_[e.paletteNodeB + 1]);
            const S_MATRIX m = vhgl::MatrixMultiply(palette, vp);
            const float x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
            const float y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
            // Clip x from -1 to 1 becomes 0 to kSize; y is flipped, so clip y = 1 is row 0 at the
            // top.
            return std::array<float, 2>{(x + 1.0f) * 0.5f * kSize, (1.0f - y) * 0.5f * kSize};
        };
        const vhgl::S_MATERIAL_BINDING& binding = figure_->meshGroups->groups[0].bindings[0];
        for (std::uint32_t s = 0; s < binding.submeshCount; ++s) {
            const std::uint32_t submesh = binding.submeshes[s];
            const vhgl::S_MODEL_SUBMESH& sm = figure_->submeshes->records[submesh];
            for (std::uint32_t d = 0; d < sm.drawCallCount; ++d) {
                const vhgl::S_MODEL_DRAW_CALL& call = sm.drawCalls[d];
                // Adding 2 on the left avoids the wrap that indexCount - 2 would give for a count
                // below 2. A count of 7 gives triangles at t = 0 and 3, and the leftover index is
                // ignored.
                for (std::uint32_t t = 0; t + 2 < call.indexCount; t += 3) {
                    std::array<float, 2> c[3];
                    for (int k = 0; k < 3; ++k) c[k] = pixelOf(indices[call.startIndex + t + static_cast<std::uint32_t>(k)], submesh);
                    const float area = (c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) - (c[2][0] - c[0][0]) * (c[1][1] - c[0][1]);
                    // A triangle shrunk to a point has edge values of 0 everywhere and would pass
                    // the test below for every pixel, marking the whole window as covered.
                    if (std::fabs(area) < 1e-6f) continue;
                    for (std::uint32_t py = 0; py < kSize; ++py) {
                        for (std::uint32_t px = 0; px < kSize; ++px) {
                            // The device keeps the pixel centres of the original's devices: on whole
                            // coordinates, half a pixel up and left of the window grid's.
                            const auto x = static_cast<float>(px);
                            const auto y = static_cast<float>(py);
                            bool inside = true;
                            for (int k = 0; k < 3 && inside; ++k) {
                                const auto& a = c[k];
                                const auto& b = c[(k + 1) % 3];
                                const float edge = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
                                // A pixel is inside when all three edge values have the sign of
                                // the area. For (0,0), (4,0), (0,4) the area value is 16; pixel
                                // (1,1) gives 4, 8 and 4 and is inside, while (3,3) gives -8 on
                                // the second edge and is outside. Pixels right on an edge count as
                                // inside.
                                inside = area > 0 ? edge >= 0.0f : edge <= 0.0f;
                            }
                            if (inside) covered[py * kSize + px] = true;
                        }
                    }
                }
            }
        }
        (void)vb.stream->Unlock();
        (void)ib.stream->Unlock();
        return covered;
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CShader* shader_ = nullptr;
    // Handed to Create together with its size; as a member it lasts until after TearDown has
    // released the shader.
    alignas(16) std::uint8_t own_[4096] = {};
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::S_CAMERA camera_{};
    databuild::DemoFigure demo_;
    std::string figureBytes_;
    vhgl::CModelData* figure_ = nullptr;
    vhgl::CDX9TexContext* textures_ = nullptr;  // the figure's G1T
    vhgl::CModelObject object_;
    std::vector<S_MATRIX> nodes_;
};

TEST_F(ModelGlTest, AWalkPoseCoversItsProjectedVertices) {
    Pose(0.1f);  // frame 3: the thighs 0.32 from upright
    // Needs the nodes_ that Pose filled, so it comes after it.
    const std::vector<bool> expected = ProjectedCoverage();
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    Draw(object_, vhgl::S_SUBMESH_DRAW_STATE{}, drawer);
    Show();
    std::uint32_t want = 0, got = 0, both = 0;
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const bool drawn = Pixel(x, y) != kGrey;
            const bool projected = expected[y * kSize + x];
            want += projected ? 1 : 0;
            got += drawn ? 1 : 0;
            both += drawn && projected ? 1 : 0;
        }
    }
    // Also keeps the divisions below away from zero.
    ASSERT_GT(want, 150u) << "the figure fills a good part of the window";
    const double covered = static_cast<double>(both) / want;
    // Measured against the projection, not against what was drawn: want 200, got 205 and both 198
    // give covered 0.99 and extra 7 / 200 = 0.035, which passes. The slack is for pixels along the
    // outline.
    const double extra = static_cast<double>(got - both) / want;
    std::printf("walk pose: %u pixels projected, %u drawn, %.4f of the projection covered, %.4f drawn beyond it\n",
                want, got, covered, extra);
    EXPECT_GE(covered, 0.98);
    EXPECT_LE(extra, 0.05);
    EXPECT_EQ(drawer.stats.draws, 2u);
}

TEST_F(ModelGlTest, AHundredInstancedFiguresDrawInOneCallPerDrawCall) {
    Pose(0.0f);
    // Instancing is set up on a clone, so figure_ stays as it was loaded.
    vhgl::CModelData* clone = vhgl::CloneModelData(figure_);
    ASSERT_NE(clone, nullptr);
    vhgl::S_DX9_VERTEX_ELEMENT elements[3];
    const std::uint32_t n = vhgl::MakeInstanceElements3(elements, 1, vhgl::kUsageTexCoord, 4, vhgl::kUsageTexCoord, 5,
                                                        vhgl::kUsageTexCoord, 6);
    ASSERT_TRUE(vhgl::SetupInstancing(clone, device_, elements, n, 100));
    vhgl::CModelInstanceContext* instances = vhgl::CreateModelInstanceContext(clone, device_, 0, 1, nullptr, 0);
    ASSERT_NE(instances, nullptr);
    vhgl::CModelObject crowd;
    crowd.Attach(clone, nullptr, nullptr, instances);
    // Shares the pose already worked out in nodes_; the crowd is not posed again.
    crowd.attach.first.nodeMatrices = nodes_.data() + 1;
    vhgl::S_SUBMESH_DRAW_STATE many;
    // Equal to the 100 instances that SetupInstancing was asked for above.
    many.instanceCount[0] = 100;
    // The device's counter runs on, so only the difference belongs to this draw. It is read again
    // after Show, so the check below also needs Show to add no draws.
    const std::uint32_t before = device_->GetDrawCalls();
    vhgl::CSubmeshDrawer drawer(device_, manager_);
    Draw(crowd, many, drawer);
    Show();
    const std::uint32_t calls = device_->GetDrawCalls() - before;
    std::printf("100 instanced figures: %u device draws for %u draw calls\n", calls, drawer.stats.instancedDraws);
    EXPECT_EQ(drawer.stats.instancedDraws, 2u);
    // One device draw for each figure would make this 200.
    EXPECT_EQ(calls, 2u) << "one draw per draw call for all 100";
    EXPECT_NE(Pixel(32, 32), kGrey) << "the figures are drawn";
    crowd.ReleaseResources();
    // The crowd and the device's stream 1 let go first; the two releases below must then be the
    // last ones, and a reference still held elsewhere would make them return more than 0.
    device_->SetVertexStream(1, nullptr, 0, 0);
    EXPECT_EQ(instances->Release(), 0);
    EXPECT_EQ(clone->Release(), 0);
}

}  // namespace
