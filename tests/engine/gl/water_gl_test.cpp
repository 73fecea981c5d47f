// Water on the OpenGL device: a square of flat water seen from straight above, drawn by the demo
// water library with every technique of the stream and the calm water shader. With no light
// under the surface the picture is the water texture weighted by the reflection at normal
// incidence, F0 from the refractive index: (n - 1)^2 / (n + 1)^2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/water_shader.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/accessory_textures.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;

// Draws a small square of water with two shaders that share one library and compares the centre
// pixel with a reflection worked out by hand. SetUp prepares the light, the textures and both
// shaders; the stream shader comes first because the calm one borrows its water block. DrawWater
// sets the words and parameters of one shader, draws the square and shows the picture. The test
// runs it for both shaders and both values of two of the words, opening a new scene when the last
// picture has closed the old one. TearDown releases the shaders before the textures and the
// library they were given.
constexpr float kIndex = 2.0f;  // F0 = 1/9
constexpr float kSkyAlpha = 0.5f;

class WaterGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        // The camera looks along the y axis, so the up vector has to be another axis, here -z.
        camera_.SetLookAt({0, 5, 0, 1}, {0, 0, 0, 1}, {0, 0, -1, 0}, 0.0f, 0.8f, 1.0f, 20.0f, 1.0f, 1.0f);
        environment_.camera = &camera_;
        // A white sun straight down, and a water colour of zero: nothing is scattered back.
        sun_[1] = -1.0f;
        for (int k = 4; k < 8; ++k) sun_[k] = 1.0f;
        environment_.lightCounts[0] = 1;
        environment_.lights[0] = sun_;
        manager_->SetPassEnvironment(&environment_);
        const float none[4] = {0, 0, 0, 0};
        (void)vhgl::UpdateShaderVectorParameter(manager_->Material(), vhgl::kcDiff, none);

        file_ = OpenDemoLibrary(databuild::BuildDemoWaterLibrary);
        ASSERT_NE(file_, nullptr);
        std::string pack;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoWaterTextures(zorel::test::DemoFolder(), &pack, &error)) << error;
        vhgl::CByteArrayInputStream packStream;
        ASSERT_TRUE(packStream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
        pack_ = device_->LoadTexture(&packStream, 0, 12);
        ASSERT_NE(pack_, nullptr);
        // The water texture: white, alpha one half.
        sky_ = device_->CreateTexture(4, 4, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        ASSERT_NE(sky_, nullptr);
        void* bits = nullptr;
        const std::int32_t pitch = sky_->LockRect(&bits, 0, vhgl::kTextureLockPlain);
        ASSERT_NE(bits, nullptr);
        // The shift is done before the OR. An alpha of 0.5 gives 127.5, which rounds to 128, so
        // the texel is 0x80FFFFFF.
        const std::uint32_t argb = 0x00FFFFFFu | static_cast<std::uint32_t>(std::lround(kSkyAlpha * 255.0f)) << 24;
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                // Rows are stepped by the pitch that LockRect returned, which may be larger than
                // the 16 bytes of four texels.
                std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(pitch) * y + 4 * x, &argb, 4);
            }
        }
        sky_->UnlockRect(0);

        // Both shaders come from one file and share these two tables. They must not be resized
        // once the first shader exists, since Make hands out pointers to their elements.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        stream_ = Make<vhgl::CStreamWaterShader>(&vhgl::kStreamWaterDeclaration, streamParts_, 0, nullptr);
        ASSERT_NE(stream_, nullptr);
        // The calm shader takes the stream shader's water block as its extra block, so the stream
        // shader must already exist here.
        vhgl::S_SHADER_PARAMETER_BLOCK* shared = stream_->waterBlock;
        calm_ = Make<vhgl::CCalmWaterShader2>(&vhgl::kCalmWaterDeclaration, calmParts_, 1, &shared);
        ASSERT_NE(calm_, nullptr);
        vhgl::SetWaterPackTextures(*stream_, stream_->pack, pack_);
        vhgl::SetWaterPackTextures(*calm_, calm_->pack, pack_);
    }

    void TearDown() override {
        if (stream_ != nullptr) stream_->Release();
        if (calm_ != nullptr) calm_->Release();
        if (pack_ != nullptr) (void)pack_->Release();
        if (sky_ != nullptr) sky_->Release();
        if (file_ != nullptr) file_->Release();
        if (manager_ != nullptr) {
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    struct Parts {
        alignas(16) std::uint8_t own[4096];
        std::vector<std::uint8_t> blocks;
    };

    // Places the shader in memory from the engine's allocator and creates it over the library with
    // the storage in parts, which has to outlive it. A failed Create releases the shader and
    // returns null.
    template <class T>
    T* Make(const vhgl::S_PARAMETER_RANGE* declaration, Parts& parts, std::uint32_t extraCount,
            vhgl::S_SHADER_PARAMETER_BLOCK* const* extras) {
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(T)), vhgl::S_ALLOC_TAG{7, 0});
        T* shader = new (memory) T();
        shader->allocator = allocator;
        parts.blocks.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        if (!shader->Create(device_, allocator, file_, parts.own, sizeof parts.own, declaration, extraCount, extras,
                            vs_.data(), ps_.data(), parts.blocks.data(), nullptr)) {
            shader->Release();
            return nullptr;
        }
        return shader;
    }

    // The square from (-1, -1) to (1, 1) on the ground, under the camera.
    void DrawWater(vhgl::CWaterShaderBase* water, std::int32_t word1, std::int32_t word3) {
        water->SetWord(0, 3);
        water->SetWord(1, word1);
        // Word 2 is 1 for the calm shader and 0 for the stream shader, while the caller varies
        // words 1 and 3. The words are all set before the shader is activated.
        water->SetWord(2, water == calm_ ? 1 : 0);
        water->SetWord(3, word3);
        water->waterContext = &sky_->entry;
        // The world to eye rows as the programs read them: one row per eye axis.
        const vhgl::S_MATRIX& v = camera_.rolledView;
        for (int r = 0; r < 4; ++r) {
            // The upper three rows are the view matrix transposed, so its translation moves from
            // the last row to the last column: v.m[3][2] ends up in m[2][3]. The fourth row is 0,
            // 0, 0, 1.
            for (int c = 0; c < 4; ++c) water->worldToEye.m[r][c] = r < 3 ? v.m[c][r] : (c == 3 ? 1.0f : 0.0f);
        }
        water->worldToTexture = vhgl::MatrixIdentity();
        // The two matrices are written straight into the shader's members, so their changed bits
        // are set by hand; without them the block would not show that the values are new. 1ull
        // keeps the shift in 64 bits.
        water->GetOwnBlock()->changed |= 1ull << vhgl::CWaterShaderBase::kW2E | 1ull << vhgl::CWaterShaderBase::kW2T;
        (void)vhgl::StoreX(*water->GetOwnBlock(), vhgl::CWaterShaderBase::kAmp, 0.0f);  // flat
        (void)vhgl::StoreXYZW(*water->GetOwnBlock(), vhgl::CWaterShaderBase::kRfIdx, kIndex, kIndex, kIndex, 1.0f);
        manager_->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
        ASSERT_TRUE(water->Activate());
        // A single pass is drawn below, so a technique with more passes would be shown incomplete;
        // the count is checked first.
        ASSERT_EQ(water->GetPassCount(), 1u);
        ASSERT_TRUE(water->BeginPass(0));
        ASSERT_TRUE(water->Commit());
        device_->ApplyRenderTargets();
        const float vertices[6][3] = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        DrawPositions(vertices, 6);
        ASSERT_FALSE(HasFatalFailure());
        water->EndPass();
        water->EndPasses();
        water->Deactivate();
        Show();
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CCamera camera_;
    float sun_[8] = {};
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CDX9TexContext* pack_ = nullptr;
    vhgl::CDX9Texture* sky_ = nullptr;
    vhgl::CStreamWaterShader* stream_ = nullptr;
    vhgl::CCalmWaterShader2* calm_ = nullptr;
    // Both shaders are alive at the same time, so each has its own parameter storage.
    Parts streamParts_;
    Parts calmParts_;
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
};

TEST_F(WaterGlTest, FlatWaterFromAboveReflectsItsTextureByF0) {
    // With an index of 2 this is 1 / 3, and its square, 1 / 9, is the share of light reflected
    // straight back.
    const float q = (kIndex - 1.0f) / (kIndex + 1.0f);
    const float f0 = q * q;
    for (vhgl::CWaterShaderBase* water : {static_cast<vhgl::CWaterShaderBase*>(stream_), static_cast<vhgl::CWaterShaderBase*>(calm_)}) {
        // Word 1 doesn't enter the expected value, so both of its settings have to give the same
        // centre colour.
        for (const std::int32_t word1 : {0, 1}) {
            for (const std::int32_t word3 : {0, 1}) {
                SCOPED_TRACE(testing::Message() << (water == calm_ ? "calm" : "stream") << ", word 1 " << word1
                                                << ", word 3 " << word3);
                // A new scene is begun only if none is open, and its clear removes the previous
                // round's water.
                if (!device_->IsInScene()) {
                    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
                }
                DrawWater(water, word1, word3);
                ASSERT_FALSE(HasFatalFailure());
                // RGBS: the texture's colour times its alpha times the scale (1 here).
                const float sky = word3 != 0 ? kSkyAlpha : 1.0f;
                // The full texture gives 255 / 9, about 28.3, so 28; with its alpha of one half it
                // gives 14. The tolerance of 2 still tells the two apart.
                const auto expected = static_cast<int>(std::lround(f0 * sky * 255.0f));
                const std::uint32_t centre = Pixel(32, 32);
                for (const int shift : {16, 8, 0}) {
                    EXPECT_NEAR(static_cast<int>(centre >> shift & 0xFF), expected, 2) << std::hex << centre;
                }
                // This pixel lies outside the square and must keep the clear colour, which shows
                // that the water didn't fill the whole picture. The mask leaves alpha out of the
                // comparison.
                EXPECT_EQ(Pixel(1, 1) & 0x00FFFFFFu, kGrey & 0x00FFFFFFu) << "outside the water";
                std::printf("%s word 1 %d word 3 %d: %08X at the centre (%d expected)\n",
                            water == calm_ ? "calm" : "stream", word1, word3, centre, expected);
            }
        }
    }
}

}  // namespace
