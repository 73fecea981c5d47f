// Grass and clouds on the OpenGL device with the demo libraries: grass drawn at two wind phases
// differs at blade pixels and nowhere else, and a calm wind gives equal frames; a cloud layer's
// probe moves by the offset two updates compute.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/nature/cloud_plane.h"
#include "engine/nature/grass_scene.h"
#include "engine/nature/grass_shader.h"
#include "engine/nature/wind.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_attachment.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/nature_textures.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;

// Gives both tests a shader state manager, a camera and one shader placed over a library packed in
// memory. SetUp wires the manager to fixture members, and a test then calls Make and Load and aims
// the camera with LookFrom before it draws. Drawing goes through a lambda that opens a scene if
// needed, runs the shader, shows the result and reads pixels back. Each test draws again after
// changing only wind or cloud state, so a pixel difference can be put down to that state. The
// fixture owns the shader, its file and the textures; scenes, winds and planes are released by the
// tests.
class NatureGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the check is
        // needed to stop here before an unready device is used.
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
        manager_->SetShaderMatrixParameter(0, identity);
        // The manager is given the addresses of fixture members, here and in LookFrom, so TearDown
        // sets both pointers to null before those members go away.
        manager_->SetDrawItem(&item_);
        environment_.camera = &camera_;
    }
    // Also runs when SetUp stopped early, hence the null checks. The manager and the resources
    // made on the device go before the base TearDown.
    void TearDown() override {
        if (shader_ != nullptr) shader_->Release();
        if (file_ != nullptr) file_->Release();
        for (vhgl::CDX9TexContext* t : textures_) t->Release();
        if (manager_ != nullptr) {
            manager_->SetDrawItem(nullptr);
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    // Nothing else in the fixture hands the manager a pass environment, so a test calls this
    // before its first draw. The environment holds a pointer to camera_, which is updated in
    // place.
    void LookFrom(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& target, float farClip) {
        camera_.SetLookAt(eye, target, *vhgl::GetUpVector(), 0.0f, 0.9f, 1.0f, farClip, 1.0f, 1.0f);
        manager_->SetPassEnvironment(&environment_);
    }

    // A decorated shader of class T over a demo library, its own declarations first.
    template <class T>
    vhgl::CShaderDecorator<T>* Make(const std::string& bytes, const vhgl::S_PARAMETER_RANGE* own) {
        using Shader = vhgl::CShaderDecorator<T>;
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        file_ = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
        if (file_ == nullptr) return nullptr;
        // The accessories are measured first so that one allocation can hold the shader object
        // and, behind it, their storage.
        std::uint32_t count = 0;
        std::uint32_t size = 0;
        if (!vhgl::MeasureShaderAccessories(*file_, &count, &size)) return nullptr;
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        // Rounds the object's size up to a multiple of 16 so the accessories start aligned as
        // well: 100 bytes would become 112, while 96 stays 96.
        const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
        auto* memory = static_cast<std::uint8_t*>(
            allocator->AllocAligned(static_cast<std::int32_t>(head + size), 16, vhgl::S_ALLOC_TAG{7, 0}));
        auto* shader = new (memory) Shader();
        shader->allocator = allocator;
        (void)vhgl::CreateShaderAccessories(memory + head, *file_, 0, nullptr, &shader->accessories);
        const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader->accessories, own);
        // These arrays and own_ are handed to Create as working storage, so they are fixture
        // members that outlive this call. The extra element keeps data() usable when a count is
        // zero. Call Make once per test: a second call would reassign the arrays and overwrite
        // file_ and shader_.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        if (!shader->Create(device_, allocator, file_, own_, sizeof own_, chain, 0, nullptr, vs_.data(), ps_.data(),
                            blocks_.data(), nullptr)) {
            // Only the shader is released on failure; file_ stays set and TearDown releases it.
            // The caller sees null and asserts on it.
            shader->Release();
            return nullptr;
        }
        shader_ = shader;
        return shader;
    }

    // The fixture keeps the texture and releases it in TearDown, so callers must not. Null comes
    // back when loading fails, and nothing is recorded then.
    vhgl::CDX9TexContext* Load(const std::string& pack) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
        vhgl::CDX9TexContext* t = device_->LoadTexture(&stream, 0, 12);
        if (t != nullptr) textures_.push_back(t);
        return t;
    }

    // Called after the shader has begun, so these states are the last ones set before the draw.
    // With blending off a drawn pixel replaces the grey clear colour instead of mixing with it.
    void NoCullNoDepth() {
        gfx::Device* d = device_->GetPlatformDevice();
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0), gfx::Result::Ok);
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CShader* shader_ = nullptr;
    alignas(16) std::uint8_t own_[8192] = {};
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
    std::vector<vhgl::CDX9TexContext*> textures_;
    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::S_SHADER_DRAW_ITEM item_;
};

TEST_F(NatureGlTest, GrassSwaysWithTheWindOnly) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoGrassLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    auto* shader = Make<vhgl::CGrassShader>(bytes, vhgl::GrassShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    std::string atlasPack;
    std::string cloudPack;
    ASSERT_TRUE(databuild::BuildDemoNatureTextures(zorel::test::DemoFolder(), &atlasPack, &cloudPack, &error)) << error;
    vhgl::CDX9TexContext* atlas = Load(atlasPack);
    ASSERT_NE(atlas, nullptr);

    // A 4 x 4 field of 100-unit cells, every cell grown, seen from the side.
    vhgl::grass::S_GRASS_SCENE_PARAMS p;
    p.extentX = 400;
    p.extentZ = 400;
    p.unitScale = 0.01f;
    p.rows = 4;
    p.columns = 4;
    p.maxBlocks = 16;
    p.drawDistance = 5000;
    p.memoryBudget = 10485760;
    vhgl::grass::CScene* scene = vhgl::grass::CScene::Create(device_, nullptr, p, 1024);
    ASSERT_NE(scene, nullptr);
    scene->seedBase = 12345;
    const std::uint8_t kind = scene->AddResource(2, 4);
    ASSERT_NE(scene->GetResource(kind)->AddElement({0, 1, 8, 4, 40, 20, 12, 1, 1}), nullptr);
    ASSERT_NE(scene->GetResource(kind)->AddElement({1, 2, 10, 4, 30, 20, 8, 1, 1}), nullptr);
    for (std::uint32_t r = 0; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) ASSERT_TRUE(scene->SetCellKind(r, c, kind));
    }
    const vhgl::S_VECTOR4 eye{200, 160, -260, 1};
    const vhgl::S_VECTOR4 target{200, 20, 200, 1};
    LookFrom(eye, target, 5000);
    ASSERT_TRUE(scene->SetCamera(camera_));
    // Runs once, before any frame: all four frames draw the same blocks and differ only in the
    // wind values.
    scene->Update(device_);
    ASSERT_GT(scene->BlockCount(), 8u);

    vhgl::grass::CWind* wind = vhgl::grass::CWind::Create(nullptr);
    ASSERT_NE(wind, nullptr);
    // Returns the whole picture for one wind state. It uses EXPECT rather than ASSERT because a
    // fatal assertion can't sit in a function that returns a value.
    const auto frame = [&](float phase, float amplitude, float power) {
        wind->attribute = {10.0f, 1.3f, amplitude, 0.5f};
        // A unit vector halfway between x and z: 0.7071 squared twice adds up to 1.
        wind->direction = {0.70710677f, 0, 0.70710677f, 0};
        wind->power = power;
        wind->phase = phase;
        // An open scene is used as it is, without another clear. Otherwise a new one starts from
        // grey, so blades of the previous frame can't show through.
        EXPECT_TRUE(device_->IsInScene() || device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        EXPECT_TRUE(shader->Activate());
        // The values are set after Activate and before the Commit of the first pass.
        shader->SetWind(*wind);
        shader->SetEyePosition(eye.x, eye.y, eye.z, eye.w);
        shader->SetFarClipBegin(5000.0f);
        shader->SetFarClipEnd(9000.0f);
        shader->SetNearClip(125.0f);
        const float g = vhgl::GrassFarScaleFactor(480.0f);
        shader->SetFarScale(1, 1, g, g);
        for (std::uint32_t pass = 0; pass < shader->GetPassCount(); ++pass) {
            EXPECT_TRUE(shader->BeginPass(pass));
            EXPECT_TRUE(shader->Commit());
            NoCullNoDepth();
            device_->SetTexture(0, atlas->GetEntry(0));
            device_->SetVertexDeclaration(scene->declaration);
            device_->SetIndexStream(scene->bladeIndices);
            for (std::uint32_t i = 0; i < scene->BlockCount(); ++i) {
                const vhgl::grass::CBlock* b = scene->GetBlock(i);
                // A block may have no vertex slot or no blades, and then there is nothing to bind
                // or draw.
                if (b->slot == nullptr || b->bladeCount == 0) continue;
                device_->SetVertexStream(0, b->slot->stream, 64, 0);
                // Four vertices and six indices a blade, so 10 blades take 40 and 60. Every block
                // starts at index 0 of the one shared index stream.
                device_->DrawIndexed(3, 0, 4 * b->bladeCount, 0, 6 * b->bladeCount);
            }
            shader->EndPass();
        }
        shader->EndPasses();
        shader->Deactivate();
        Show();
        return Picture();
    };
    const std::vector<std::uint32_t> a = frame(0.0f, 2.0f, 1.5f);
    const std::vector<std::uint32_t> b = frame(1.6f, 2.0f, 1.5f);
    int grass = 0;
    int moved = 0;
    int stayed = 0;
    // Grey in a and green in b adds to moved alone; the same green in both adds to grass and
    // stayed. Two different blade colours add to grass and moved.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool bladeA = a[i] != kGrey;
        const bool bladeB = b[i] != kGrey;
        grass += bladeA;
        stayed += bladeA && a[i] == b[i];
        if (a[i] != b[i]) {
            ++moved;
            EXPECT_TRUE(bladeA || bladeB) << "pixel " << i << " changed without a blade";
        }
    }
    EXPECT_GT(grass, 200) << "the blades cover part of the frame";
    EXPECT_GT(moved, 20) << "the tops swayed";
    EXPECT_GT(stayed, 20) << "the roots stayed";
    // A calm wind: no power, no amplitude, and the phase changes nothing.
    const std::vector<std::uint32_t> c = frame(0.0f, 0.0f, 0.0f);
    // The same phase step as between a and b, so the whole pictures can be compared exactly.
    const std::vector<std::uint32_t> d = frame(1.6f, 0.0f, 0.0f);
    EXPECT_EQ(c, d);
    wind->Release();
    scene->Release();
}

TEST_F(NatureGlTest, ACloudLayerMovesByItsOffset) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoCloudLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    auto* shader = Make<vhgl::CCloudPlaneShader>(bytes, vhgl::CloudShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    // Layer 0: red rising by one a texel across 256 texels, wrapping; layer 1 black.
    databuild::G1tPack pack;
    for (int layer = 0; layer < 2; ++layer) {
        databuild::G1tTexture t;
        t.format = 1;
        t.mipFilter = 0;
        t.addressU = 0;
        t.addressV = 0;
        // Sizes are given as powers of two: 2^8 = 256 texels wide and 2^0 = 1 high.
        t.log2Width = 8;
        t.log2Height = 0;
        for (std::uint32_t x = 0; x < 256; ++x) {
            // The shift binds tighter than the or, so x = 200 gives 0xFFC80000: opaque, red 200,
            // no green or blue.
            const std::uint32_t argb = layer == 0 ? 0xFF000000u | x << 16 : 0xFF000000u;
            t.image.append(reinterpret_cast<const char*>(&argb), 4);
        }
        pack.textures.push_back(std::move(t));
    }
    std::string packBytes;
    ASSERT_TRUE(databuild::WriteG1t(pack, &packBytes));
    vhgl::CDX9TexContext* texture = Load(packBytes);
    ASSERT_NE(texture, nullptr);
    vhgl::CCloudPlane* plane =
        vhgl::CCloudPlane::Create({8, 8, 2, 100.0f, -40.0f, -40.0f, 10.0f, 10.0f}, texture, device_, nullptr);
    ASSERT_NE(plane, nullptr);
    plane->noiseScale = 0.0f;
    plane->layers[0].speedU = 0.1f;
    LookFrom({0, 60, 1, 1}, {0, 10, 0, 1}, 1000);
    // Draws the plane in its current state and returns the centre pixel, where the camera's target
    // point falls.
    const auto probe = [&] {
        EXPECT_TRUE(device_->IsInScene() || device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        EXPECT_TRUE(vhgl::BeginCloudShader(*shader));
        NoCullNoDepth();
        plane->Draw(*shader);
        vhgl::EndCloudShader(*shader);
        Show();
        return Pixel(kSize / 2, kSize / 2);
    };
    const std::uint32_t before = probe();
    // The offsets are read from the plane around the updates, so the expected shift follows what
    // Update really did rather than a speed formula repeated here.
    const float offsetBefore = plane->layers[0].offsetU;
    plane->Update(1.0f);
    plane->Update(1.0f);
    const float offsetAfter = plane->layers[0].offsetU;
    const std::uint32_t after = probe();
    ASSERT_NE(before, kGrey) << "the plane covers the probe";
    // One whole turn of the texture is 256 texels and each texel is one step of red, so an offset
    // change of 0.2 would mean 51.2 steps.
    const float expected = (offsetAfter - offsetBefore) * 256.0f;
    // Both reds become int before the subtraction, since an unsigned difference would wrap when
    // red falls. The difference isn't taken modulo 256, so the probe must start low enough: 100 to
    // 151 reads as 51, but 230 wrapping to 25 would read as -205.
    const float got = static_cast<float>(static_cast<int>(after >> 16 & 0xFF) - static_cast<int>(before >> 16 & 0xFF));
    EXPECT_NEAR(got, expected, 2.0f) << std::hex << before << " then " << after;
    // The low 16 bits are green and blue, which neither layer's texture contains.
    EXPECT_EQ(after & 0xFFFF, before & 0xFFFF) << "only red carries the layer";
    // Released here, ahead of the texture it was created with, which TearDown releases.
    plane->Release();
}

}  // namespace
