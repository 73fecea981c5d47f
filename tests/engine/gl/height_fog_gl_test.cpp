// Height fog on the OpenGL device: the demo height-fog library fogs a row of quads, each at its
// own distance, given as a depth image and a scene image, and every probe of the picture equals
// the fog's formula worked on the CPU from the same camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/shader/height_fog_shader.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;
using vhgl::S_MATRIX;
using vhgl::S_VECTOR3;

// Fills a scene texture and a depth texture on the CPU, lets the fog shader combine them over a
// full-screen quad, and compares 64 pixels a pass with what Expected works out. SetUp loads the
// library, creates the shader and fills the images; each pass of the test then activates the
// shader, sets its inputs, commits, draws, ends the pass and presents before it reads. The
// constants for the camera, the fog range and the layers feed both the shader and Expected, so a
// change to one reaches both sides.
struct QuadVertex {
    float position[3];
    float uv[2];
};

constexpr float kNear = 1.0f;
constexpr float kFar = 50.0f;
constexpr float kFogFieldOfView = 0.8f;
constexpr std::uint32_t kBands = 8;  // the row of quads: one band of columns each
constexpr float kScene[3] = {0.1f, 0.3f, 0.6f};
// The bands stand at 4, 8.5 and so on up to 35.5, so this range leaves band 0 without distance
// fog, gives the last two its full strength and puts the rest in between.
constexpr float kFogStart = 6.0f;
constexpr float kFogEnd = 30.0f;
struct Layer {
    float bottom;
    float top;
    float colour[4];
};
// The last colour component is the layer's strength at its bottom. The ranges overlap between
// heights 0 and 1.5, where the second layer is blended over the result of the first, so their
// order shows.
constexpr Layer kLayers[2] = {{-3.0f, 2.0f, {0.85f, 0.85f, 0.9f, 0.8f}}, {0.0f, 1.5f, {0.9f, 0.55f, 0.2f, 0.6f}}};

// The distance of a band's quad.
float BandDistance(std::uint32_t band) { return 4.0f + 4.5f * static_cast<float>(band); }

class HeightFogGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        // A fatal failure in the base SetUp returns only from that call; without this check the
        // code below could run on a null device.
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        camera_.SetLookAt({0.0f, 1.0f, 0.0f, 1}, {0.0f, 0.0f, -10.0f, 1}, {0, 1, 0, 0}, 0.0f, kFogFieldOfView, kNear,
                          kFar, 1.0f, 1.0f);
        environment_.camera = &camera_;
        // The manager is given the address of a member, so TearDown replaces it with nullptr
        // before the fixture goes.
        manager_->SetPassEnvironment(&environment_);

        file_ = OpenDemoLibrary(databuild::BuildDemoHeightFogLibrary);
        ASSERT_NE(file_, nullptr);
        fog_ = PlaceShader<vhgl::CHeightFogShader>();
        vhgl::IMemoryAllocator* allocator = fog_->allocator;
        // The extra element keeps data() a usable pointer even when the file counts none. The
        // arrays are handed to Create, so they are members and are not resized afterwards.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        ASSERT_TRUE(fog_->Create(device_, allocator, file_, own_, sizeof own_, &vhgl::kHeightFogDeclaration, 0, nullptr,
                                 vs_.data(), ps_.data(), blocks_.data(), nullptr));

        // The scene image: one colour; the depth image: each band's quad at its distance.
        scene_ = device_->CreateTexture(kSize, kSize, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        depth_ = device_->CreateTexture(kSize, kSize, 1, vhgl::kFormatCodeR32F, 0);
        ASSERT_NE(scene_, nullptr);
        ASSERT_NE(depth_, nullptr);
        const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
        const std::uint32_t argb = 0xFF000000u | byte(kScene[0]) << 16 | byte(kScene[1]) << 8 | byte(kScene[2]);
        Fill(scene_, [&](std::uint8_t* row, std::uint32_t x) { std::memcpy(row + 4 * x, &argb, 4); });
        Fill(depth_, [&](std::uint8_t* row, std::uint32_t x) {
            // Integer division turns a column into its band: with 64 columns and 8 bands, x = 9
            // gives 72 / 64 = 1, at distance 8.5.
            const float d = DepthOf(BandDistance(x * kBands / kSize));
            std::memcpy(row + 4 * x, &d, 4);
        });
    }

    // The null checks cover a SetUp that stopped halfway. The base TearDown must come last, as it
    // releases the device and the system whose allocator holds the shader.
    void TearDown() override {
        if (fog_ != nullptr) fog_->Release();
        if (file_ != nullptr) file_->Release();
        if (scene_ != nullptr) scene_->Release();
        if (depth_ != nullptr) depth_->Release();
        buffer_.Reset();
        declaration_.Reset();
        if (manager_ != nullptr) {
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    template <class F>
    void Fill(vhgl::CDX9Texture* texture, F texel) {
        void* bits = nullptr;
        const std::int32_t pitch = texture->LockRect(&bits, 0, vhgl::kTextureLockPlain);
        ASSERT_NE(bits, nullptr);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            auto* row = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(pitch) * y;
            for (std::uint32_t x = 0; x < kSize; ++x) texel(row, x);
        }
        texture->UnlockRect(0);
    }

    // The depth-image value of a camera-space distance, as the camera's projection gives it.
    [[nodiscard]] float DepthOf(float distance) const {
        // The camera looks along -z, so a point at this distance has z = -distance; the quotient
        // is its projected z over w.
        const S_MATRIX& p = camera_.projection;
        return (p.m[2][2] * -distance + p.m[3][2]) / (p.m[2][3] * -distance + p.m[3][3]);
    }

    // The fogged colour of a pixel centre, worked as the library's program does.
    void Expected(std::uint32_t px, std::uint32_t py, bool distanceFog, double out[3]) const {
        const double x = 2.0 * px / kSize - 1.0;
        const double y = 1.0 - 2.0 * py / kSize;
        const double n = kNear;
        const double f = kFar;
        const double z = DepthOf(BandDistance(px * kBands / kSize));
        // Undoes the projection's depth: with near 1 and far 50, z = 0 gives 1.0204 / 1.0204 = 1
        // and z = 1 gives 1.0204 / 0.0204 = 50.
        const double d = -(f * n / (f - n)) / (z + f / (n - f));
        const double t = std::tan(kFogFieldOfView * 0.5);
        S_MATRIX inverse;
        EXPECT_TRUE(vhgl::MatrixInverse(inverse, camera_.rolledView));
        // x and y grow with the distance by the tangent of half the field of view, the same for
        // both as the picture is square. The inverse view then gives the world height that the
        // layers depend on.
        const S_VECTOR3 world = vhgl::TransformPoint(
            S_VECTOR3{static_cast<float>(x * t * d), static_cast<float>(y * t * d), static_cast<float>(-d)}, inverse);
        const double scale = distanceFog ? std::clamp((d - kFogStart) / (kFogEnd - kFogStart), 0.0, 1.0) : 1.0;
        for (int c = 0; c < 3; ++c) out[c] = kScene[c];
        for (const Layer& layer : kLayers) {
            // h is 0 at or below the layer's bottom and 1 from its top upwards, so the fog is
            // densest low down. At height 1 the first layer gives (1 + 3) / 5 = 0.8, which leaves
            // 0.2 * 0.8 = 0.16 of its colour before the distance factor.
            const double h = std::clamp((static_cast<double>(world.y) - layer.bottom) / (layer.top - layer.bottom), 0.0, 1.0);
            const double amount = (1.0 - h) * layer.colour[3] * scale;
            for (int c = 0; c < 3; ++c) out[c] += (layer.colour[c] - out[c]) * amount;
        }
    }

    void DrawScreenQuad() {
        gfx::Device* d = device_->GetPlatformDevice();
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0},
            {0, 12, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0},
        };
        declaration_ = gfx::Ref<gfx::VertexDeclaration>::Adopt(d->CreateVertexDeclaration(elements, 2));
        ASSERT_TRUE(declaration_);
        // Positions are already in clip space, and v runs downwards, so row 0 of the images lands
        // at the top.
        const QuadVertex vertices[6] = {{{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{-1, -1, 0}, {0, 1}},
                                        {{1, 1, 0}, {1, 0}},  {{1, -1, 0}, {1, 1}}, {{-1, -1, 0}, {0, 1}}};
        buffer_ = gfx::Ref<gfx::VertexBuffer>::Adopt(d->CreateVertexBuffer(sizeof vertices, 0, 0, gfx::Pool::Managed));
        ASSERT_TRUE(buffer_);
        void* bits = nullptr;
        ASSERT_EQ(buffer_->Lock(0, 0, &bits, 0), gfx::Result::Ok);
        std::memcpy(bits, vertices, sizeof vertices);
        ASSERT_EQ(buffer_->Unlock(), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        // Blending is off so that the target takes the shader's colour as it is, not mixed with
        // the grey clear.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetVertexDeclaration(declaration_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetStreamSource(0, buffer_.Get(), 0, sizeof(QuadVertex)), gfx::Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), gfx::Result::Ok);
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CHeightFogShader* fog_ = nullptr;
    alignas(16) std::uint8_t own_[4096];
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
    vhgl::CDX9Texture* scene_ = nullptr;
    vhgl::CDX9Texture* depth_ = nullptr;
    gfx::Ref<gfx::VertexDeclaration> declaration_;
    gfx::Ref<gfx::VertexBuffer> buffer_;
};

// Two layers with and without the distance fog; a probe at the middle of each band, every
// eighth row.
TEST_F(HeightFogGlTest, TheFogOverARowOfQuadsEqualsItsFormula) {
    for (const bool distanceFog : {true, false}) {
        SCOPED_TRACE(distanceFog ? "distance and height fog" : "height fog alone");
        ASSERT_TRUE(fog_->Activate());
        (void)fog_->GetPassCount();
        ASSERT_TRUE(fog_->BeginPass(0));
        fog_->SetTextures(scene_, depth_);
        (void)fog_->SetDistanceFog(distanceFog, kFogStart, kFogEnd);
        for (std::uint32_t i = 0; i < 2; ++i) fog_->SetHeightLayer(i, true, kLayers[i].bottom, kLayers[i].top, kLayers[i].colour);
        ASSERT_TRUE(fog_->Commit());
        ASSERT_EQ(fog_->Word(vhgl::CHeightFogShader::kWordDistance), distanceFog ? 1 : 0);
        ASSERT_EQ(fog_->Word(vhgl::CHeightFogShader::kWordTexture0), 1);
        device_->ApplyRenderTargets();
        DrawScreenQuad();
        // An ASSERT inside DrawScreenQuad returns only from that helper, so the test has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        fog_->EndPass();
        fog_->Deactivate();
        Show();

        int worst = 0;
        std::uint32_t probes = 0;
        for (std::uint32_t band = 0; band < kBands; ++band) {
            const std::uint32_t px = band * (kSize / kBands) + kSize / kBands / 2;
            for (std::uint32_t py = 4; py < kSize; py += 8) {
                double expected[3];
                Expected(px, py, distanceFog, expected);
                const std::uint32_t argb = Pixel(px, py);
                for (int c = 0; c < 3; ++c) {
                    const int got = static_cast<int>(argb >> (16 - 8 * c) & 0xFF);
                    const int want = static_cast<int>(std::lround(expected[c] * 255.0));
                    worst = std::max(worst, std::abs(got - want));
                    // Two steps of 255 are allowed, as the scene colour is itself rounded: 0.1 is
                    // stored as 26, while Expected starts from 25.5.
                    EXPECT_LE(std::abs(got - want), 2) << "pixel " << px << ", " << py << " channel " << c << " got " << got << " want " << want;
                }
                ++probes;
            }
        }
        std::printf("%s: %u probes, largest difference %d/255\n", distanceFog ? "distance and height fog" : "height fog",
                    probes, worst);
        // Show closed the scene, so the next pass needs a new one; the one left open after the
        // last pass is ended by TearDown.
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    }
}

}  // namespace
