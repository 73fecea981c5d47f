// Shadows on the OpenGL device: the demo figure standing on a ground plane under a sun casts its
// shadow into a shadow map (a depth texture, or a float colour map with a depth surface) through
// the shadow mapper, its focus and the shadow-map shader, and the ground, drawn with the demo
// static-illumination library, is dark where a ray from it towards the sun meets one of the
// figure's skinned triangles.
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
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_object.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/scene.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shadow_map_shader.h"
#include "engine/shader/shadow_mapper.h"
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
using vhgl::S_VECTOR3;

// Renders a shadow in two passes and checks it against a ray test done on the CPU. SetUp builds
// the shaders and poses the figure once, and FigureTriangles works out the posed triangles and
// their bounds from the node matrices the draw uses, so picture and expectation share one pose.
// ShadowPass fits the mapper's focus to a receiver box and draws the figure into the map;
// ReceiveOnGround then draws the ground with that mapper as listener and compares pixels. A test
// sets the map's surfaces on the mapper before either pass runs, and the receiving draw needs the
// map of a finished shadow pass.
struct GroundVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float weights[4];
    float bones[4];
};

constexpr S_VECTOR3 kSun{0.5f, -1.0f, 0.3f};  // the direction the light travels (normalised below)

S_VECTOR3 Sub(const S_VECTOR3& a, const S_VECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
S_VECTOR3 Cross(const S_VECTOR3& a, const S_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const S_VECTOR3& a, const S_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class ShadowGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that method alone, so without this check
        // the lines below would go on with a device that may not exist.
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        mapper_ = vhgl::CreateShadowMapper(nullptr, nullptr);
        ASSERT_NE(mapper_, nullptr);
        // The game's set-up of a mapper.
        vhgl::SetDepthBias(*mapper_, 1.0f, 0.0015f);
        mapper_->focus1.fitToFrustum = 1;

        std::string bytes;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoShadowMapLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
        casterFile_ = Load(bytes);
        ASSERT_TRUE(databuild::BuildDemoStaticLightLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
        groundFile_ = Load(bytes);
        ASSERT_NE(casterFile_, nullptr);
        ASSERT_NE(groundFile_, nullptr);
        // The caster takes the mapper's parameter block as its one extra block, so the mapper has
        // to be created first, and TearDown releases it after the caster.
        caster_ = Make<vhgl::CShadowMapShader>(casterFile_, nullptr, &mapper_->shadowParams, 1);
        ASSERT_NE(caster_, nullptr);
        caster_->SetShadowMapper(mapper_);
        ground_ = Make<vhgl::CStaticIlluminationShader>(groundFile_, &vhgl::kStaticIlluminationDeclaration, nullptr, 0);
        ASSERT_NE(ground_, nullptr);

        // The viewer looks straight down on the figure's feet.
        camera_.SetLookAt({0.3f, 4.0f, 0.2f, 1}, {0.3f, 0.0f, 0.2f, 1}, {0, 0, -1, 0}, 0.0f, 0.6f, 1.0f, 20.0f, 1.0f,
                          1.0f);
        environment_.camera = &camera_;
        // The length is sqrt(0.25 + 1 + 0.09), about 1.158, which makes sun_ about (0.432, -0.864,
        // 0.259). InShadow relies on the unit length to read its ray parameter as a distance.
        const float length = std::sqrt(Dot(kSun, kSun));
        sun_ = {kSun.x / length, kSun.y / length, kSun.z / length};

        ASSERT_TRUE(databuild::LoadDemoFigure(zorel::test::DemoFolder(), &demo_, &error)) << error;
        // The model's bytes go into a member and so last as long as the fixture. The walk's bytes
        // further down are local, and the motion read from them is released before SetUp ends.
        figureBytes_ = databuild::WriteG1m(demo_.figure);
        vhgl::CByteArrayInputStream model;
        ASSERT_TRUE(model.Open(figureBytes_.data(), 0, static_cast<std::uint32_t>(figureBytes_.size())));
        figure_ = vhgl::ReadModelDataChunks(&model, device_, nullptr, nullptr);
        ASSERT_NE(figure_, nullptr);
        const vhgl::S_MODEL_SKELETON_SET& skeleton = figure_->skeletonSets[0];
        // One matrix more than there are nodes: element 0 is an identity in front of the first
        // node, and node n lives at element n + 1. The object gets a raw pointer to element 1
        // below, so this vector must not be resized afterwards.
        nodes_.assign(skeleton.nodeCount + 1, vhgl::MatrixIdentity());
        const std::string walkBytes = databuild::WriteG2a(demo_.motions[1].motion);
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(walkBytes.data(), 0, static_cast<std::uint32_t>(walkBytes.size())));
        vhgl::CMotionData2* walk = vhgl::ReadMotionData2(&stream, nullptr);
        ASSERT_NE(walk, nullptr);
        // The walk is sampled into a copy of the bind pose, which leaves the model's own bind pose
        // unchanged.
        std::vector<vhgl::S_BIND_POSE_RECORD> pose(skeleton.bindPose, skeleton.bindPose + skeleton.nodeCount);
        vhgl::SampleToQuaternionTransforms(skeleton, pose.data(), *walk, 0.1f);
        (void)walk->Release();
        object_.Attach(figure_, nullptr, nullptr, nullptr);
        object_.attach.first.nodeMatrices = nodes_.data() + 1;
        object_.TransformsToMatrices(pose.data());
        // With an identity root the figure stays at its model origin, so the node matrices lead
        // straight to world space, where the sun, the camera and the ground are given.
        const S_MATRIX root = vhgl::MatrixIdentity();
        object_.UpdateSkeleton(&root);
        FigureTriangles();
    }

    void TearDown() override {
        // A test that stops between attaching and detaching the pass target can leave the mapper
        // as the current target. The cell is cleared first so that it doesn't point at a mapper
        // released a few lines later.
        vhgl::ShadowPassCell().currentTarget = nullptr;
        object_.ReleaseResources();
        if (figure_ != nullptr) (void)figure_->Release();
        if (caster_ != nullptr) caster_->Release();
        if (ground_ != nullptr) ground_->Release();
        if (casterFile_ != nullptr) casterFile_->Release();
        if (groundFile_ != nullptr) groundFile_->Release();
        if (mapper_ != nullptr) mapper_->Release();
        for (vhgl::CDX9Texture* t : textures_) t->Release();
        for (vhgl::CDX9Surface* s : surfaces_) s->Release();
        // These two references would otherwise let go only in the fixture's destructor, which runs
        // after the base TearDown.
        buffer_.Reset();
        declaration_.Reset();
        if (manager_ != nullptr) {
            // The manager was given the address of environment_, a member of this fixture, so that
            // link is cut before the fixture goes away.
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    vhgl::CShaderFile* Load(const std::string& bytes) {
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return nullptr;
        return vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    }

    // Builds a shader in memory from the engine's allocator by placement new, then creates it over
    // the file's programs. The allocator is stored on the shader before Create, so it is already
    // in place when a failed Create ends in Release. The caller gets null on failure and otherwise
    // owns one reference, which TearDown gives back.
    template <class T>
    T* Make(vhgl::CShaderFile* file, const vhgl::S_PARAMETER_RANGE* declarations,
            vhgl::S_SHADER_PARAMETER_BLOCK* const* extras, std::uint32_t extraCount) {
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(T)), vhgl::S_ALLOC_TAG{7, 0});
        T* shader = new (memory) T();
        shader->allocator = allocator;
        // The shader receives raw pointers into this storage. Each Parts sits behind its own
        // unique_ptr, so its address holds when parts_ grows for the next shader, and it is freed
        // only with the fixture, after TearDown has released the shaders.
        auto& parts = parts_.emplace_back(std::make_unique<Parts>());
        // The extra element keeps the vector from being empty, so data() points at a real element
        // even for a file with no vertex programs; the two lines below do the same for their
        // counts.
        parts->vs.assign(file->VsCount() + 1, nullptr);
        parts->ps.assign(file->PsCount() + 1, nullptr);
        parts->blocks.assign(2 * file->TechniqueBlockSize() + 1, 0);
        if (!shader->Create(device_, allocator, file, parts->own, sizeof parts->own, declarations, extraCount, extras,
                            parts->vs.data(), parts->ps.data(), parts->blocks.data(), nullptr)) {
            shader->Release();
            return nullptr;
        }
        return shader;
    }

    // The skinned triangles of the figure's list-0 binding, in world space.
    void FigureTriangles() {
        // The layout is taken as fixed: three position floats at the start of a vertex, a bone
        // entry index in byte 20, and 16-bit indices. Both buffers stay locked while the triangles
        // are read and are unlocked at the end.
        const vhgl::S_MODEL_VERTEX_BUFFER& vb = figure_->vertexBuffers->records[0];
        const vhgl::S_MODEL_INDEX_BUFFER& ib = figure_->indexBuffers->records[0];
        const auto* vertices = static_cast<const std::uint8_t*>(vb.stream->Lock(0, 0, 0));
        const auto* indices = static_cast<const std::uint16_t*>(ib.stream->Lock(0, 0, 0));
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        // Bone entries are numbered within the bone map of a submesh, so the same byte can mean
        // different bones in two submeshes, and the submesh has to be passed along with the
        // vertex. Each vertex follows this single entry; no blend weights enter the result.
        auto world = [&](std::uint32_t v, std::uint32_t submesh) {
            float p[3];
            std::memcpy(p, vertices + std::size_t{vb.stride} * v, 12);
            const std::uint8_t entry = vertices[std::size_t{vb.stride} * v + 20];
            const vhgl::S_BONE_MAP_ENTRY& e =
                figure_->boneMaps->records[figure_->submeshes->records[submesh].boneMap].entries[entry];
            // The point is taken from bind space into the bone's space first and then out through
            // the posed node, in that order. The + 1 steps over the identity in front of the first
            // node.
            const S_MATRIX m =
                vhgl::MatrixMultiply(figure_->inverseBindMatrices->records[e.inverseBind], nodes_[e.paletteNodeB + 1]);
            return vhgl::TransformPoint(S_VECTOR3{p[0], p[1], p[2]}, m);
        };
        // This is the binding that ShadowPass draws. If one of the two places changes, the other
        // must follow, or the rays would test a different mesh from the one in the map.
        const vhgl::S_MATERIAL_BINDING& binding = figure_->meshGroups->groups[0].bindings[0];
        for (std::uint32_t s = 0; s < binding.submeshCount; ++s) {
            const std::uint32_t submesh = binding.submeshes[s];
            const vhgl::S_MODEL_SUBMESH& sm = figure_->submeshes->records[submesh];
            for (std::uint32_t d = 0; d < sm.drawCallCount; ++d) {
                const vhgl::S_MODEL_DRAW_CALL& call = sm.drawCalls[d];
                // The indices are read as a plain triangle list, and a remainder of one or two is
                // dropped: with 7 indices, t takes the values 0 and 3, and 6 fails because 8 is
                // not below 7.
                for (std::uint32_t t = 0; t + 2 < call.indexCount; t += 3) {
                    std::array<S_VECTOR3, 3> tri;
                    for (int k = 0; k < 3; ++k) tri[k] = world(indices[call.startIndex + t + static_cast<std::uint32_t>(k)], submesh);
                    triangles_.push_back(tri);
                    for (const S_VECTOR3& p : tri) {
                        // The bounds start inverted, at +1e30 and -1e30, so the first point sets
                        // both ends. ShadowPass builds its boxes from them.
                        low_ = {std::fmin(low_.x, p.x), std::fmin(low_.y, p.y), std::fmin(low_.z, p.z)};
                        high_ = {std::fmax(high_.x, p.x), std::fmax(high_.y, p.y), std::fmax(high_.z, p.z)};
                    }
                }
            }
        }
        (void)vb.stream->Unlock();
        (void)ib.stream->Unlock();
    }

    // Whether a ray from the ground point towards the sun meets the figure.
    [[nodiscard]] bool InShadow(const S_VECTOR3& g) const {
        // sun_ is the way the light travels, so the ray towards the sun runs the opposite way.
        const S_VECTOR3 dir{-sun_.x, -sun_.y, -sun_.z};
        for (const auto& t : triangles_) {
            const S_VECTOR3 e1 = Sub(t[1], t[0]);
            const S_VECTOR3 e2 = Sub(t[2], t[0]);
            const S_VECTOR3 p = Cross(dir, e2);
            const float det = Dot(e1, p);
            // A determinant near zero means the ray is parallel to the triangle, or the triangle
            // has no area; dividing by it would give meaningless coordinates. Testing the absolute
            // value keeps triangles facing either way, in line with the shadow pass, which draws
            // without culling.
            if (std::fabs(det) < 1e-9f) continue;
            const S_VECTOR3 s = Sub(g, t[0]);
            const float u = Dot(s, p) / det;
            // u and v are the hit's weights on the second and third corner. The hit lies inside
            // when neither is negative and their sum is at most 1, so u = 0.7 with v = 0.4 is a
            // miss.
            if (u < 0.0f || u > 1.0f) continue;
            const S_VECTOR3 q = Cross(s, e1);
            const float v = Dot(dir, q) / det;
            if (v < 0.0f || u + v > 1.0f) continue;
            // This is the distance along the ray. Hits behind the ground point are negative and
            // don't count, and the small margin also leaves out a triangle that merely touches the
            // ground at that point.
            if (Dot(e2, q) / det > 1e-4f) return true;
        }
        return false;
    }

    // The ground point under a pixel centre.
    [[nodiscard]] S_VECTOR3 GroundAt(std::uint32_t px, std::uint32_t py) const {
        S_MATRIX inverse;
        // EXPECT is used because ASSERT can't return from a function that has a value to give
        // back.
        EXPECT_TRUE(vhgl::MatrixInverse(inverse, camera_.viewProjection));
        // Maps the pixel to the range from -1 to 1: column 0 gives -1 and column kSize / 2 gives
        // 0. Rows count downwards while y points up, so row 0 gives +1.
        const float x = 2.0f * static_cast<float>(px) / kSize - 1.0f;
        const float y = 1.0f - 2.0f * static_cast<float>(py) / kSize;
        // The pixel is taken back to world space at depth 0 and at depth 1, which gives two points
        // on its line of sight.
        const S_VECTOR3 a = vhgl::TransformPoint({x, y, 0.0f}, inverse);
        const S_VECTOR3 b = vhgl::TransformPoint({x, y, 1.0f}, inverse);
        // The share of the way from a to b at which the height reaches zero. With a at height 3
        // and b at height -16, t is 3 / 19, about 0.158. The line must not be level, which holds
        // for a camera looking down.
        const float t = a.y / (a.y - b.y);
        return {a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t};
    }

    // The focus (the worker's part, played here), the shadow pass with the figure, then the
    // ground seen by the viewer. Returns the share of ground pixels away from shadow edges where
    // the picture agrees with the ray test, and the shadowed pixels expected.
    void Run(const char* name, std::uint32_t technique, double* agreement, std::uint32_t* shadowed) {
        // A box is a matrix with the half sizes on its diagonal and the centre in its last row.
        // This one reaches from -2.7 to 3.3 in x and from -2.8 to 3.2 in z, and is almost flat
        // around y = 0.
        const S_MATRIX groundBox{{{3, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 3, 0}, {0.3f, 0, 0.2f, 1}}};
        ShadowPass(name, groundBox);
        // An ASSERT in ShadowPass leaves only that method; without the check the ground would be
        // compared against a map that was never finished.
        if (HasFatalFailure()) return;
        ReceiveOnGround(name, technique, agreement, shadowed);
    }

    // The focus on the receiver box (the worker's part, played here) and the shadow pass with the
    // figure as its caster.
    void ShadowPass(const char* name, const S_MATRIX& receiverBox) {
        mapper_->setup.viewerCamera = camera_;
        mapper_->setup.lightKind = vhgl::kShadowLightDirectional;
        std::memcpy(mapper_->setup.light, &sun_, 12);
        // Only the first three floats are copied from sun_; the fourth is set to 0 because the
        // light is a direction and not a position.
        mapper_->setup.light[3] = 0.0f;
        // Half the extent goes on the diagonal and the middle into the last row: a figure from y =
        // 0 to y = 1.8 would give 0.9 in both places.
        const S_MATRIX figureBox{{{(high_.x - low_.x) * 0.5f, 0, 0, 0},
                                  {0, (high_.y - low_.y) * 0.5f, 0, 0},
                                  {0, 0, (high_.z - low_.z) * 0.5f, 0},
                                  {(high_.x + low_.x) * 0.5f, (high_.y + low_.y) * 0.5f, (high_.z + low_.z) * 0.5f, 1}}};
        ASSERT_TRUE(mapper_->ResetFocusSlot());
        // The mapper is given the address of the box, so the caller's matrix has to stay alive
        // while the focus is worked out.
        mapper_->receiverBoxes = &receiverBox;
        mapper_->setup.receiverBoxCount = 1;
        ASSERT_TRUE(mapper_->ComputeFocusSlot());
        vhgl::ShadowBoxTest test = mapper_->GetCasterTestSlot(vhgl::kShadowLightDirectional);
        ASSERT_NE(test, nullptr);
        // The caster test runs after the focus is computed and before the light matrix is built,
        // and it has to accept the figure's box. A refusal stops the test here, where the cause is
        // plainer than in a map without a figure.
        ASSERT_TRUE(test(*mapper_, figureBox));
        mapper_->BuildLightMatrixSlot();
        mapper_->SetLightBasis(1.0f);
        // Bit 0 and no other bit may be set in the draw mask before the pass goes ahead.
        ASSERT_EQ(mapper_->drawMask, 1u);

        // The shadow pass, as a scene runs it.
        vhgl::CScene* scene = vhgl::CreateScene(device_, nullptr);
        ASSERT_NE(scene, nullptr);
        // The scene's depth states for opaque drawing.
        device_->SetDepthTest(1);
        device_->SetDepthWrite(1);
        // Attaching makes the mapper the current pass target, which the next line confirms before
        // the caster is activated.
        ASSERT_TRUE(scene->AttachPassTarget(mapper_, nullptr, 0, 0)) << name;
        ASSERT_EQ(vhgl::ShadowPassCell().currentTarget, mapper_);
        ASSERT_TRUE(caster_->Activate()) << std::hex << caster_->state;
        (void)caster_->GetPassCount();
        ASSERT_TRUE(caster_->BeginPass(0));
        gfx::Device* d = device_->GetPlatformDevice();
        // Set after BeginPass, so a cull mode chosen by the pass can't override it. Both sides of
        // a triangle then reach the map, as both sides block a ray in InShadow.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        vhgl::CSubmeshDrawer drawer(device_, manager_);
        const vhgl::S_MATERIAL_BINDING& binding = figure_->meshGroups->groups[0].bindings[0];
        // The item covers the binding's whole submesh list, the same list that FigureTriangles
        // walked.
        const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount), binding.submeshes};
        drawer.DrawSubmeshes(caster_, object_, item, vhgl::S_SUBMESH_DRAW_STATE{});
        // The steps are undone in reverse: pass, shader, pass target, scene. The target has to be
        // detached before the ground is drawn, since that draw belongs in the viewer's picture and
        // not in the map.
        caster_->EndPass();
        caster_->Deactivate();
        scene->DetachPassTarget();
        scene->Release();
    }

    // The ground, receiving the shadow of the last pass and seen by the viewer.
    void ReceiveOnGround(const char* name, std::uint32_t technique, double* agreement, std::uint32_t* shadowed) {
        // The ground shader was made without extra parameter blocks, so the mapper reaches it
        // through the environment's listener instead.
        environment_.listener = mapper_;
        manager_->SetPassEnvironment(&environment_);
        // The ground's vertices are already in world space, so the world matrix is the identity.
        manager_->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
        ASSERT_TRUE(ground_->SetTechnique(technique));
        ASSERT_TRUE(ground_->Activate());
        ASSERT_TRUE(ground_->BeginPass(0));
        ASSERT_TRUE(ground_->Commit());
        // The ground goes to the platform device itself, past the engine's pending targets.
        device_->ApplyRenderTargets();
        DrawGround();
        ground_->EndPass();
        ground_->Deactivate();
        Show();

        // The ray test fills the whole grid first, because the edge check below looks at the
        // neighbours of a pixel as well as the pixel itself.
        std::vector<int> expected(kSize * kSize);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) expected[y * kSize + x] = InShadow(GroundAt(x, y)) ? 1 : 0;
        }
        std::uint32_t counted = 0;
        std::uint32_t agreed = 0;
        *shadowed = 0;
        // The outermost rows and columns are left out so that the 3 by 3 neighbourhood stays
        // inside the grid.
        for (std::uint32_t y = 1; y + 1 < kSize; ++y) {
            for (std::uint32_t x = 1; x + 1 < kSize; ++x) {
                const int e = expected[y * kSize + x];
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) edge = edge || expected[(y + dy) * kSize + x + dx] != e;
                }
                // A pixel with a neighbour of the other kind lies on the shadow's outline, where
                // map resolution and depth bias can move the edge by a little. Leaving it out
                // keeps the comparison to pixels with a clear answer.
                if (edge) continue;
                // The shift binds tighter than the mask, so this isolates bits 16 to 23, the red
                // channel. A pixel of 0xFF505050 has red 80 and counts as dark; 160 and above
                // counts as lit.
                const bool dark = (Pixel(x, y) >> 16 & 0xFF) < 160;
                ++counted;
                agreed += dark == (e == 1) ? 1 : 0;
                *shadowed += static_cast<std::uint32_t>(e);
            }
        }
        *agreement = counted != 0 ? static_cast<double>(agreed) / counted : 0.0;
        std::printf("%s: %u ground pixels away from shadow edges, %u of them in the figure's shadow, %.4f agree\n",
                    name, counted, *shadowed, *agreement);
    }

    // The ground is a square from -3 to 3 at y = 0, made of two triangles. The byte offsets below
    // must match GroundVertex: 12, 24, 32 and 48 follow from its field sizes, and a vertex takes
    // 64 bytes in all.
    void DrawGround() {
        gfx::Device* d = device_->GetPlatformDevice();
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0},
            {0, 12, gfx::ElementType::Float3, 0, gfx::ElementUsage::Normal, 0},
            {0, 24, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0},
            {0, 32, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendWeight, 0},
            {0, 48, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendIndices, 0},
        };
        declaration_ = gfx::Ref<gfx::VertexDeclaration>::Adopt(d->CreateVertexDeclaration(elements, 5));
        ASSERT_TRUE(declaration_);
        const float corners[6][2] = {{-3, -3}, {3, -3}, {-3, 3}, {3, -3}, {3, 3}, {-3, 3}};
        std::vector<GroundVertex> vertices;
        // The full weight is on bone 0 and the other three weights are zero, so the skinning
        // inputs leave the square to one matrix.
        for (const auto& c : corners) vertices.push_back({{c[0], 0, c[1]}, {0, 1, 0}, {0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
        const auto size = static_cast<std::uint32_t>(vertices.size() * sizeof(GroundVertex));
        buffer_ = gfx::Ref<gfx::VertexBuffer>::Adopt(d->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
        ASSERT_TRUE(buffer_);
        void* bits = nullptr;
        ASSERT_EQ(buffer_->Lock(0, 0, &bits, 0), gfx::Result::Ok);
        std::memcpy(bits, vertices.data(), size);
        ASSERT_EQ(buffer_->Unlock(), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        // The ground is the only thing drawn into this picture, so it needs no depth test, and
        // depth values already in the target can't hide it.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetVertexDeclaration(declaration_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetStreamSource(0, buffer_.Get(), 0, sizeof(GroundVertex)), gfx::Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), gfx::Result::Ok);
    }

    // The fixture keeps the reference and releases it in TearDown, so callers must not release the
    // texture. On failure null comes back with the failure recorded, and nothing is stored.
    vhgl::CDX9Texture* Texture(std::uint32_t size, std::uint32_t format) {
        vhgl::CDX9Texture* t = device_->CreateTextureWithSurfaces(size, size, 1, format, 0, 0);
        EXPECT_NE(t, nullptr);
        if (t != nullptr) textures_.push_back(t);
        return t;
    }

    // Storage that Make lends to one shader: its own parameter block, the binding tables of its
    // vertex and pixel programs, and the technique blocks. It has to outlive the shader.
    struct Parts {
        alignas(16) std::uint8_t own[4096];
        std::vector<vhgl::S_BINDING_TABLE*> vs;
        std::vector<vhgl::S_BINDING_TABLE*> ps;
        std::vector<std::uint8_t> blocks;
    };
    std::vector<std::unique_ptr<Parts>> parts_;
    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CShadowMapper* mapper_ = nullptr;
    vhgl::CShaderFile* casterFile_ = nullptr;
    vhgl::CShaderFile* groundFile_ = nullptr;
    vhgl::CShadowMapShader* caster_ = nullptr;
    vhgl::CStaticIlluminationShader* ground_ = nullptr;
    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    S_VECTOR3 sun_{};
    databuild::DemoFigure demo_;
    std::string figureBytes_;
    vhgl::CModelData* figure_ = nullptr;
    vhgl::CModelObject object_;
    std::vector<S_MATRIX> nodes_;
    std::vector<std::array<S_VECTOR3, 3>> triangles_;
    S_VECTOR3 low_{1e30f, 1e30f, 1e30f};
    S_VECTOR3 high_{-1e30f, -1e30f, -1e30f};
    std::vector<vhgl::CDX9Texture*> textures_;
    std::vector<vhgl::CDX9Surface*> surfaces_;
    gfx::Ref<gfx::VertexDeclaration> declaration_;
    gfx::Ref<gfx::VertexBuffer> buffer_;
};

TEST_F(ShadowGlTest, TheFiguresShadowInADepthTextureMap) {
    // The colour surface of the pass (never written) sets the targets' size.
    vhgl::CDX9Texture* colour = Texture(256, vhgl::kFormatCodeA8R8G8B8);
    ASSERT_NE(colour, nullptr);
    // The first argument is the map that the ground samples and the second is the pass's other
    // surface. Here the map holds depth and the partner is a colour surface; the float map test
    // swaps these roles.
    ASSERT_TRUE(mapper_->SetTargets(Texture(256, vhgl::kFormatCodeD24S8), colour->GetSurface(0)));
    double agreement = 0.0;
    std::uint32_t shadowed = 0;
    Run("depth-texture map", 0, &agreement, &shadowed);
    // Without this lower bound, a scene with no shadow in either the picture or the ray test would
    // agree everywhere and pass.
    EXPECT_GT(shadowed, 20u) << "the shadow shows";
    EXPECT_GE(agreement, 0.97);
}

TEST_F(ShadowGlTest, TheFiguresShadowInAFloatColourMap) {
    gfx::Surface* native = device_->CreateD3DSurface(256, 256, vhgl::kFormatCodeD24S8, 0, 0);
    ASSERT_NE(native, nullptr);
    // The platform surface is wrapped in an engine surface, which is the type SetTargets takes.
    // The wrapper goes into surfaces_ so that TearDown releases it.
    vhgl::CDX9Surface* depth = device_->CreateSurfaceObject(256, 256, vhgl::kFormatCodeD24S8, 0, 0, native,
                                                            device_->RenderTargetSurfaces(), true);
    ASSERT_NE(depth, nullptr);
    surfaces_.push_back(depth);
    ASSERT_TRUE(mapper_->SetTargets(Texture(256, vhgl::kFormatCodeR32F), depth));
    double agreement = 0.0;
    std::uint32_t shadowed = 0;
    // The ground's technique has to suit the kind of map: 0 goes with the depth texture and 1 with
    // the float colour map.
    Run("R32F colour map", 1, &agreement, &shadowed);
    EXPECT_GT(shadowed, 20u) << "the shadow shows";
    EXPECT_GE(agreement, 0.97);
}

// The map's outer ring of texels is never drawn: with the focus on a small box inside the
// figure's body, the figure covers the whole map, and every texel of the ring keeps the cleared
// value (depth 1, or 1 in red) while the texels just inside it hold the figure.
TEST_F(ShadowGlTest, TheMapsBorderRingKeepsItsClearedValue) {
    constexpr std::uint32_t kMap = 64;
    // Both kinds of map run on one fixture, so the second round replaces the mapper's targets and
    // computes its focus afresh.
    for (const bool depthTexture : {true, false}) {
        SCOPED_TRACE(depthTexture ? "depth-texture map" : "R32F colour map");
        vhgl::CDX9Texture* map = nullptr;
        if (depthTexture) {
            vhgl::CDX9Texture* colour = Texture(kMap, vhgl::kFormatCodeA8R8G8B8);
            ASSERT_NE(colour, nullptr);
            map = Texture(kMap, vhgl::kFormatCodeD24S8);
            ASSERT_TRUE(mapper_->SetTargets(map, colour->GetSurface(0)));
        } else {
            gfx::Surface* native = device_->CreateD3DSurface(kMap, kMap, vhgl::kFormatCodeD24S8, 0, 0);
            ASSERT_NE(native, nullptr);
            vhgl::CDX9Surface* depth = device_->CreateSurfaceObject(kMap, kMap, vhgl::kFormatCodeD24S8, 0, 0, native,
                                                                    device_->RenderTargetSurfaces(), true);
            ASSERT_NE(depth, nullptr);
            surfaces_.push_back(depth);
            map = Texture(kMap, vhgl::kFormatCodeR32F);
            ASSERT_TRUE(mapper_->SetTargets(map, depth));
        }
        ASSERT_NE(map, nullptr);
        // A cube 0.02 wide in the middle of the figure's bounds. Such a narrow focus makes the
        // figure larger than the map, so texels left undrawn at the rim don't come from the figure
        // being too small.
        const S_MATRIX inside{{{0.01f, 0, 0, 0},
                               {0, 0.01f, 0, 0},
                               {0, 0, 0.01f, 0},
                               {(high_.x + low_.x) * 0.5f, (high_.y + low_.y) * 0.5f, (high_.z + low_.z) * 0.5f, 1}}};
        ShadowPass(depthTexture ? "depth-texture map" : "R32F colour map", inside);
        ASSERT_FALSE(HasFatalFailure());
        // The reads below go straight to the platform surface, so draws still held in a batch have
        // to be sent to it first.
        device_->FlushPrimitiveBatch();
        gfx::Surface* surface = map->GetSurface(0)->platformSurface;
        // Whether a texel still holds the cleared value.
        const auto cleared = [&](std::uint32_t x, std::uint32_t y) {
            if (depthTexture) {
                float z = 0.0f;
                EXPECT_TRUE(gfx::sdl::ReadSurfaceDepth(surface, x, y, &z)) << x << ", " << y;
                // The tolerance allows for rounding of a stored depth of 1.
                return z >= 0.9999f;
            }
            std::uint32_t argb = 0;
            EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(surface, x, y, &argb)) << x << ", " << y;
            // Red comes back as eight bits, so a depth very close to 1 can't be told from the
            // cleared value.
            return (argb >> 16 & 0xFF) == 0xFF;
        };
        std::uint32_t ringDrawn = 0;
        std::uint32_t innerDrawn = 0;
        for (std::uint32_t i = 0; i < kMap; ++i) {
            // One step visits a texel on each of the four sides. The corners are visited twice,
            // which does no harm because the count has to be zero.
            for (const auto& [x, y] : {std::pair{i, 0u}, {i, kMap - 1}, {0u, i}, {kMap - 1, i}}) {
                ringDrawn += cleared(x, y) ? 0 : 1;
            }
            // The inner ring runs from 1 to 62 on a 64 texel map, so i = 0 and i = 63 are skipped.
            // That makes 4 * 62 = 248 visits, with its corners counted twice.
            if (i >= 1 && i + 1 < kMap) {
                for (const auto& [x, y] : {std::pair{i, 1u}, {i, kMap - 2}, {1u, i}, {kMap - 2, i}}) {
                    innerDrawn += cleared(x, y) ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(ringDrawn, 0u);
        // More than 124 of the 248 visits must find the figure. Otherwise a map with nothing drawn
        // in it would pass the ring check too.
        EXPECT_GT(innerDrawn, 2 * (kMap - 2)) << "the figure reaches the ring";
        std::printf("border ring: %u of %u texels just inside it drawn, none on it\n", innerDrawn, 4 * (kMap - 2));
    }
}

}  // namespace
