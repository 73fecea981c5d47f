// The shader system core on the OpenGL device: the demo material library draws a lit quad and a
// skinned two-bone strip, read back after Present against the library's formulas worked out here
// (ambient plus cosine-weighted directional light times the material colour, linear fog by eye
// distance), and a change of fog kind picks the fogged environment entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;

// A vertex of the demo library's programs: position, normal, texture coordinates, four blend
// weights and four bone numbers.
struct ShaderVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float weights[4];
    float bones[4];
};

// The world is seen straight down -z through an orthographic projection of 0.02 world units
// across the window, depth z / 100; the eye sits at z = 110.
constexpr float kScale = 100.0f;
constexpr float kEyeZ = 110.0f;

struct Colour {
    float r, g, b;
};

class ShaderGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        file_ = OpenDemoLibrary(databuild::BuildDemoMaterialLibrary);
        ASSERT_NE(file_, nullptr);
        shader_ = PlaceShader<vhgl::CShader>();
        vhgl::IMemoryAllocator* allocator = shader_->allocator;
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        if (!shader_->Create(device_, allocator, file_, own_, sizeof own_, nullptr, 0, nullptr, vs_.data(), ps_.data(),
                             blocks_.data(), nullptr)) {
            shader_->Release();
            shader_ = nullptr;
        }
        ASSERT_NE(shader_, nullptr);

        // A directional light shining down and to the right: n . -l = 0.8 on a face turned to the eye.
        sun_[0] = 0.6f;
        sun_[2] = -0.8f;
        sun_[4] = sun_[5] = sun_[6] = 0.5f;
        environment_.lightCounts[0] = 1;
        environment_.lights[0] = sun_;
        environment_.ambient[0] = 0.2f;
        environment_.ambient[1] = 0.1f;
        environment_.ambient[2] = 0.05f;
        environment_.fog.mode = 1;
        environment_.fog.start = 10.0f;
        environment_.fog.end = 110.0f;
        environment_.fog.color[2] = 1.0f;
        environment_.fog.color[3] = 1.0f;
        camera_.eye = {0.0f, 0.0f, kEyeZ, 1.0f};
        camera_.nearClip = 0.0f;
        camera_.farClip = 100.0f;
        camera_.viewProjection.m[0][0] = kScale;
        camera_.viewProjection.m[1][1] = kScale;
        camera_.viewProjection.m[2][2] = 0.01f;
        camera_.viewProjection.m[3][3] = 1.0f;
        environment_.camera = &camera_;
        // The sun is the main light: the pass environment counts it as set up for that group.
        manager_->SetMainLightGroup(1);
        manager_->SetPassEnvironment(&environment_);
        const float diffuse[4] = {0.9f, 0.6f, 0.3f, 1.0f};
        (void)vhgl::UpdateShaderVectorParameter(manager_->Material(), vhgl::kcDiff, diffuse);

        gfx::Device* d = device_->GetPlatformDevice();
        white_ = gfx::Ref<gfx::Texture>::Adopt(d->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
        ASSERT_TRUE(white_);
        gfx::LockedRect locked;
        ASSERT_EQ(white_->LockRect(0, &locked, nullptr, 0), gfx::Result::Ok);
        const std::uint32_t texel = 0xFFFFFFFFu;
        std::memcpy(locked.bits, &texel, 4);
        ASSERT_EQ(white_->UnlockRect(0), gfx::Result::Ok);
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0},
            {0, 12, gfx::ElementType::Float3, 0, gfx::ElementUsage::Normal, 0},
            {0, 24, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0},
            {0, 32, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendWeight, 0},
            {0, 48, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendIndices, 0},
        };
        declaration_ = gfx::Ref<gfx::VertexDeclaration>::Adopt(d->CreateVertexDeclaration(elements, 5));
        ASSERT_TRUE(declaration_);
    }

    void TearDown() override {
        buffers_.clear();
        declaration_.Reset();
        white_.Reset();
        if (shader_ != nullptr) shader_->Release();
        if (file_ != nullptr) file_->Release();
        if (manager_ != nullptr) {
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    // Picks the environment entry of the sun with or without linear fog.
    void SelectSun(std::uint32_t fogKind) {
        vhgl::S_SHADER_ENVIRONMENT key{};
        key.lights[0] = 1;
        key.mainLightGroup = 1;
        key.fogKind = fogKind;
        EXPECT_TRUE(shader_->SelectEnvironment(key));
    }

    // Draws the vertices through the shader's pass 0.
    void Draw(gfx::PrimitiveType type, const std::vector<ShaderVertex>& vertices, std::uint32_t primitives) {
        ASSERT_TRUE(shader_->Activate());
        ASSERT_TRUE(shader_->BeginPass(0));
        ASSERT_TRUE(shader_->Commit());
        gfx::Device* d = device_->GetPlatformDevice();
        const auto size = static_cast<std::uint32_t>(vertices.size() * sizeof(ShaderVertex));
        auto buffer = gfx::Ref<gfx::VertexBuffer>::Adopt(d->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
        ASSERT_TRUE(buffer);
        void* bits = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &bits, 0), gfx::Result::Ok);
        std::memcpy(bits, vertices.data(), size);
        ASSERT_EQ(buffer->Unlock(), gfx::Result::Ok);
        ASSERT_EQ(d->SetTexture(0, white_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetVertexDeclaration(declaration_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetStreamSource(0, buffer.Get(), 0, sizeof(ShaderVertex)), gfx::Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(type, 0, primitives), gfx::Result::Ok);
        shader_->EndPass();
        shader_->Deactivate();
        buffers_.push_back(buffer);
    }

    // A rectangle facing the eye at depth z, bound to bone 0.
    static void AddRect(std::vector<ShaderVertex>* out, float x0, float y0, float x1, float y1, float z) {
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners) out->push_back({{c[0], c[1], z}, {0, 0, 1}, {0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    }

    // The library's colour of a face turned to the eye under the environment above.
    [[nodiscard]] static Colour Lit() {
        const float diffuse[3] = {0.9f, 0.6f, 0.3f};
        const float ambient[3] = {0.2f, 0.1f, 0.05f};
        const float cosine = 0.8f;  // n . -l
        return {diffuse[0] * (ambient[0] + cosine * 0.5f), diffuse[1] * (ambient[1] + cosine * 0.5f),
                diffuse[2] * (ambient[2] + cosine * 0.5f)};
    }

    // Linear fog: the visibility (end - d) / (end - start) at eye distance d, blue fog over the rest.
    [[nodiscard]] Colour Fogged(Colour c, float distance) const {
        const float s = environment_.fog.start;
        const float e = environment_.fog.end;
        const float v = std::fmin(1.0f, std::fmax(0.0f, (e - distance) / (e - s)));
        const float* f = environment_.fog.color;
        return {f[0] + (c.r - f[0]) * v, f[1] + (c.g - f[1]) * v, f[2] + (c.b - f[2]) * v};
    }

    void ExpectNear(std::uint32_t x, std::uint32_t y, Colour c, const char* what) {
        const std::uint32_t got = Pixel(x, y);
        const float want[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            const int channel = static_cast<int>(got >> (16 - 8 * k) & 0xFF);
            const int expected = static_cast<int>(std::lround(want[k] * 255.0f));
            EXPECT_LE(std::abs(channel - expected), 2)
                << what << " at " << x << ", " << y << " channel " << k << ": got " << channel << ", expected "
                << expected;
        }
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CShader* shader_ = nullptr;
    alignas(16) std::uint8_t own_[4096] = {};
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
    float sun_[8] = {};
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::S_CAMERA camera_{};
    gfx::Ref<gfx::Texture> white_;
    gfx::Ref<gfx::VertexDeclaration> declaration_;
    std::vector<gfx::Ref<gfx::VertexBuffer>> buffers_;
};

// Two halves at eye distances 100 and 50: unfogged both show the lit colour; after the fog kind
// changes to linear the fogged entry is chosen and each half shows its own visibility.
TEST_F(ShaderGlTest, ALitQuadAndLinearFogAtTwoDepths) {
    std::vector<ShaderVertex> quads;
    AddRect(&quads, -0.01f, -0.01f, 0.0f, 0.01f, kEyeZ - 100.0f);
    AddRect(&quads, 0.0f, -0.01f, 0.01f, 0.01f, kEyeZ - 50.0f);

    SelectSun(0);
    const std::uint32_t plain = shader_->chosen[0];
    Draw(gfx::PrimitiveType::TriangleList, quads, 4);
    Show();
    ExpectNear(16, 32, Lit(), "unfogged, far half");
    ExpectNear(48, 32, Lit(), "unfogged, near half");

    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    SelectSun(1);
    EXPECT_NE(shader_->chosen[0], plain) << "the fog kind picks another environment entry";
    Draw(gfx::PrimitiveType::TriangleList, quads, 4);
    Show();
    EXPECT_EQ(manager_->GetFogKind(), 1u);
    ExpectNear(16, 32, Fogged(Lit(), 100.0f), "fogged, far half");
    ExpectNear(48, 32, Fogged(Lit(), 50.0f), "fogged, near half");

    // And back: the plain entry, the plain picture.
    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    SelectSun(0);
    EXPECT_EQ(shader_->chosen[0], plain);
    Draw(gfx::PrimitiveType::TriangleList, quads, 4);
    Show();
    ExpectNear(16, 32, Lit(), "unfogged again");
}

// A strip from x = -0.008 to 0: its left end on bone 0, which stays, its right end on bone 1,
// moved 0.006 to the right, so the strip reaches x = 0.006 (pixel 51) lit as the quad.
TEST_F(ShaderGlTest, ASkinnedTwoBoneStrip) {
    SelectSun(0);
    (void)shader_->SetSkinning(3, 2, 0, 0);  // two bones, four weights: the palette entry
    EXPECT_EQ(shader_->chosen[2], 1u);
    vhgl::S_MATRIX bone{};
    for (int i = 0; i < 4; ++i) bone.m[i][i] = 1.0f;
    manager_->SetShaderMatrixParameter(0, bone);
    bone.m[3][0] = 0.006f;
    manager_->SetShaderMatrixParameter(1, bone);
    const float z = kEyeZ - 100.0f;
    const std::vector<ShaderVertex> strip = {
        {{-0.008f, -0.004f, z}, {0, 0, 1}, {0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {{-0.008f, 0.004f, z}, {0, 0, 1}, {0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {{0.0f, -0.004f, z}, {0, 0, 1}, {0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        {{0.0f, 0.004f, z}, {0, 0, 1}, {0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}},
    };
    Draw(gfx::PrimitiveType::TriangleStrip, strip, 2);
    Show();
    ExpectNear(8, 32, Lit(), "the fixed end");
    ExpectNear(32, 32, Lit(), "the middle");
    ExpectNear(49, 32, Lit(), "the moved end");
    EXPECT_EQ(Pixel(54, 32), kGrey);
    EXPECT_EQ(Pixel(4, 32), kGrey);
    EXPECT_EQ(Pixel(32, 16), kGrey);
}

}  // namespace
