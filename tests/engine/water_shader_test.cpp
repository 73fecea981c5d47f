// The water shaders: the Fresnel terms, the light model's sun transmission and alpha clamp, the
// texture's RGB scale reselecting the technique, the shared depth-range block, and the stream and
// calm water animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/water_shader.h"
#include "tests/engine/shader_fixture.h"
#include "tools/databuild/accessory_textures.h"

namespace zorel::test {
namespace {

using databuild::ShaderLibrarySource;

// Techniques over four words: word 1 is 0 or 1, word 3 (the RGB scale) 0 or 1.
ShaderLibrarySource WaterLibrary() {
    // Each block is four 32-bit words, so word 1 starts at byte 4 and word 3 at byte 12. The loops
    // push the blocks in the order (0,0), (0,1), (1,0), (1,1) of words 1 and 3, which makes the
    // technique index 2 * word 1 + word 3.
    ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    s.techniqueBlockSize = 16;
    for (std::uint8_t w1 = 0; w1 < 2; ++w1) {
        for (std::uint8_t w3 = 0; w3 < 2; ++w3) {
            std::vector<std::uint8_t> block(16, 0);
            block[4] = w1;
            block[12] = w3;
            s.techniqueBlocks.push_back(block);
        }
    }
    // The number of entries is worked out from the source itself, so the environments and
    // technique blocks are filled in first.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    return s;
}

// Fixture with one sun, a camera and a pass environment that tests may edit in place between
// commits. The shaders a test makes through Make come from one small library, loaded on first use.
class WaterShaderTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // One sun straight down, white; no ambient.
        sun_[1] = -1.0f;
        // Elements 4 to 7 of the sun are its colour; elements 0 to 3 are its direction, of which
        // only y is set.
        for (int k = 4; k < 8; ++k) sun_[k] = 1.0f;
        environment_.lightCounts[0] = 1;
        // The environment refers to sun_ instead of holding a copy, so a test can move or darken
        // the sun by writing to the array.
        environment_.lights[0] = sun_;
        camera_.SetLookAt({0, 10, -10, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0f, 1.0f, 1000.0f, 1.0f, 1.0f);
        environment_.camera = &camera_;
        // The manager is given the address of a fixture member, which is why TearDown has to take
        // it back.
        manager_->SetPassEnvironment(&environment_);
    }
    void TearDown() override {
        // Cleared before the base class tears down, so that the manager does not keep a pointer to
        // an environment that ends with this fixture.
        manager_->SetPassEnvironment(nullptr);
        ShaderTest::TearDown();
    }
    template <class T = vhgl::CWaterShaderBase>
    T* Make(const vhgl::S_PARAMETER_RANGE* declaration = &vhgl::kWaterDeclaration) {
        // Loaded once per test and kept, so that further shaders share it; the depth-range test
        // also passes library_ on directly after its first Make.
        if (library_ == nullptr) library_ = LoadLibrary(WaterLibrary());
        return MakeShader<T>(library_, declaration);
    }
    void SetDiffuse(float r, float g, float b, float a) {
        // The colour goes into the manager's material block, not the shader's own, so it applies
        // to whichever shader commits next.
        const float v[4] = {r, g, b, a};
        (void)vhgl::UpdateShaderVectorParameter(manager_->Material(), vhgl::kcDiff, v);
    }
    [[nodiscard]] static const float* Value(vhgl::CShader* s, std::uint32_t i) {
        // Points into the shader's own block, so the values are those of the latest Commit and
        // change with the next one.
        return s->GetOwnBlock()->parameters[i].value;
    }

    float sun_[8] = {};
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::CCamera camera_;
    vhgl::CShaderFile* library_ = nullptr;
};

using W = vhgl::CWaterShaderBase;

TEST_F(WaterShaderTest, TheFresnelTermsOfWater) {
    W* water = Make();
    ASSERT_NE(water, nullptr);
    struct Case {
        std::int32_t word1;
        // The last two columns add up to 1. With word 1 set, 0.750193 is 1 / 1.33299 and 0.249807
        // is the remainder; with word 1 clear the split is simply 1 and 0.
        float w0, w1;
    } const cases[] = {{0, 1.0f, 0.0f}, {1, 0.750193f, 0.249807f}};
    for (const Case& c : cases) {
        water->SetWord(1, c.word1);
        (void)vhgl::StoreXYZW(*water->GetOwnBlock(), W::kRfIdx, 1.33299f, 1.33299f, 1.33299f, 2.0f);
        ASSERT_TRUE(water->Commit());
        for (int k = 0; k < 3; ++k) {
            // The reflectance at normal incidence is ((n - 1) / (n + 1)) squared: 0.33299 /
            // 2.33299 = 0.14273, and its square is 0.020372. F1 holds what is left to 1.
            EXPECT_NEAR(Value(water, W::kF0)[k], 0.020372f, 1e-6f) << "F0 of index 1.33299";
            EXPECT_NEAR(Value(water, W::kF1)[k], 1.0f - 0.020372f, 1e-6f);
        }
        EXPECT_NEAR(Value(water, W::kF0)[3], c.w0, 1e-6f) << c.word1;
        EXPECT_NEAR(Value(water, W::kF1)[3], c.w1, 1e-6f) << c.word1;
    }
}

TEST_F(WaterShaderTest, ASunOverheadAndAnOpaqueColourInTheLightModel) {
    W* water = Make();
    ASSERT_NE(water, nullptr);
    water->SetWord(1, 1);  // branch A
    SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(water->Commit());
    // The test stores no index or depth before this commit, so the expected numbers rest on the
    // shader's own starting values, an index of 1.33299 and a depth of 1.
    const float g = 1.33299f;
    // The share of light that passes the surface: 1 - 0.020372 = 0.979628.
    const float h = 1.0f - ((g - 1.0f) / (g + 1.0f)) * ((g - 1.0f) / (g + 1.0f));  // normal incidence
    // Without the clamp an alpha of 1 would take the logarithm of 0. With it the result is -0.5 *
    // ln(0.0001), about 4.605.
    const float c = -0.5f * std::log(1.0f - 0.9999f);  // alpha 1 clamped to 0.9999, depth 1
    const float sigma = c + 0.001842068f;
    // The factor 1.442695 is 1 / ln 2, which turns an exponent of base e into one of base 2. With
    // sigma at about 4.607 the expected value is near -6.6465.
    EXPECT_NEAR(Value(water, W::kFad)[0], -sigma * 1.442695f, 1e-4f);
    EXPECT_NEAR(Value(water, W::kFad)[3], 1.0f, 1e-6f) << "1 / sun elevation";
    EXPECT_NEAR(Value(water, W::kCol0)[0], h * c / sigma, 1e-5f);
    // Also in base 2: log2(0.979628) is about -0.0297. Only techniques with word 1 set read this
    // value, as the demo library test shows.
    EXPECT_NEAR(Value(water, W::kFDif)[0], std::log2(h), 1e-4f);

    // Branch B, and a sun at the horizon: no direct light, elevation 0.0001.
    water->SetWord(1, 0);
    // Only the direction changes; the sun stays white. Its elevation is now 0 and is raised to
    // 0.0001, so the reciprocal is 10000 and not infinite.
    sun_[1] = 0.0f;
    manager_->SetPassEnvironment(&environment_);
    ASSERT_TRUE(water->Commit());
    EXPECT_FLOAT_EQ(Value(water, W::kCol0)[0], 0.0f);
    EXPECT_FLOAT_EQ(Value(water, W::kFad)[3], 1.0f / 0.0001f);
    EXPECT_FLOAT_EQ(Value(water, W::kCol1)[3], 1.0f);
    // Negating a zero sum gives -0.0, which EXPECT_FLOAT_EQ accepts as equal to 0.0.
    EXPECT_FLOAT_EQ(Value(water, W::kCol2)[3], 0.0f) << "-(0 + 0) / 1";
    // With the sun black as well and no ambient light there is no brightness left to divide by,
    // and w takes the fixed value -1 instead.
    for (int k = 4; k < 8; ++k) sun_[k] = 0.0f;
    SetDiffuse(1.0f, 1.0f, 1.0f, 0.5f);
    ASSERT_TRUE(water->Commit());
    EXPECT_FLOAT_EQ(Value(water, W::kCol2)[3], -1.0f) << "no ambient or sun: w = -1";
    // A zero depth: no extinction from the opacity.
    (void)vhgl::StoreX(*water->GetOwnBlock(), W::kDep, 0.0f);
    ASSERT_TRUE(water->Commit());
    // Word 1 is still 0 here. The result is exactly 0, so the constant 0.001842068 that branch A
    // adds to its extinction plays no part.
    EXPECT_FLOAT_EQ(Value(water, W::kFad)[0], 0.0f);
}

TEST_F(WaterShaderTest, AnRgbScaleOfTwoReselectsTheTechnique) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoAccessoryTextures(DemoFolder(), &pack, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
    vhgl::CDX9TexContext* textures = device_->LoadTexture(&stream, 0, 12);
    ASSERT_NE(textures, nullptr);
    EXPECT_FLOAT_EQ(vhgl::GetTextureRgbScale(device_, textures), 2.0f) << "the sky's tagged block 0";

    W* water = Make();
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(water->Commit());
    // The flag is cleared by hand after the first Commit, so that finding it set below proves that
    // the texture change raised it.
    water->state &= ~vhgl::kShaderResolveTechnique;
    water->SetTextureParameter(vhgl::kWaterTextureKind, textures, nullptr);
    // The shader takes entry 0 of the texture pack as its water texture, and the scale of 2 found
    // there switches word 3 to 1.
    EXPECT_EQ(water->waterContext, textures->GetEntry(0));
    EXPECT_FLOAT_EQ(water->rgbScale, 2.0f);
    EXPECT_EQ(water->Word(3), 1);
    EXPECT_NE(water->state & vhgl::kShaderResolveTechnique, 0u);
    ASSERT_TRUE(water->Commit());
    // Word 1 is 0, so the index in the test library is 2 * 0 + 1 = 1.
    EXPECT_EQ(water->chosen[6], 1u) << "the technique with word 3 set";
    // The shader lets go of the entry before the pack that owns it is released.
    vhgl::SetWaterTexture(*water, nullptr);
    EXPECT_EQ(water->waterContext, nullptr);
    textures->Release();
}

TEST_F(WaterShaderTest, WaterShadersShareOneDepthRangeBlock) {
    W* first = Make();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->waterBlock, nullptr);
    // The first shader was given no shared block, so it made one itself and offers it as its extra
    // block 0.
    EXPECT_EQ(first->GetExtraBlock(0), first->waterBlock);
    vhgl::S_SHADER_PARAMETER_BLOCK* shared = first->waterBlock;
    // Make has no argument for shared blocks, so MakeShader is called directly with a list of one.
    // The library_ it uses was loaded by the first Make.
    auto* second = MakeShader<vhgl::CWaterShaderBase>(library_, &vhgl::kWaterDeclaration, 1, &shared);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->waterBlock, shared) << "joined, not made again";
    EXPECT_FLOAT_EQ(Value(first, W::kAmp)[0], 0.1f);
    EXPECT_FLOAT_EQ(Value(first, W::kRfIdx)[3], 1.0f);
    // The matrix parameter refers to the shader's own member by address, so whatever is written to
    // worldToTexture is what the parameter reads.
    EXPECT_EQ(first->GetOwnBlock()->parameters[W::kW2T].data, &first->worldToTexture);
}

TEST_F(WaterShaderTest, StreamScrollAndCalmCycle) {
    auto* stream = Make<vhgl::CStreamWaterShader>(&vhgl::kStreamWaterDeclaration);
    ASSERT_NE(stream, nullptr);
    (void)vhgl::StoreXYZW(*stream->GetOwnBlock(), vhgl::CStreamWaterShader::kSpd, 1, 2, 0.25f, -0.5f);
    // Only the first value, a time of 3, enters the results checked here. It stays in the common
    // block and drives the calm water cases further down too.
    const float timer[4] = {3.0f, 0.0f, 3600.0f, 0.016666668f};
    (void)vhgl::UpdateShaderVectorParameter(manager_->Common(), vhgl::kvTimer, timer);
    ASSERT_TRUE(stream->Commit());
    const float* trs = Value(stream, vhgl::CStreamWaterShader::kTrs);
    // The first two speed values pass through unchanged; only the last two are multiplied by the
    // time and reduced to their fraction.
    EXPECT_FLOAT_EQ(trs[0], 1.0f);
    EXPECT_FLOAT_EQ(trs[1], 2.0f);
    EXPECT_FLOAT_EQ(trs[2], 0.75f) << "frac(3 x 0.25)";
    // The fraction is cut towards zero: 3 x -0.5 = -1.5 leaves -0.5, where rounding down would
    // leave 0.5.
    EXPECT_FLOAT_EQ(trs[3], -0.5f) << "frac(-1.5), with the sign";

    auto* calm = Make<vhgl::CCalmWaterShader2>(&vhgl::kCalmWaterDeclaration);
    ASSERT_NE(calm, nullptr);
    struct Case {
        float x, y;
        float scale, phase;
    } const cases[] = {{100, 0, 0.01f, 0.0f}, {0, 0, 0.001f, 0.0f}, {4, 8, 0.25f, 0.375f}};
    for (const Case& c : cases) {
        (void)vhgl::StoreXY(*calm->GetOwnBlock(), vhgl::CCalmWaterShader2::kCyc, c.x, c.y);
        // The bit of the cycle parameter is raised explicitly, so each case reaches Commit as a
        // change. The 64-bit constant keeps the shift valid for indexes above 31.
        calm->GetOwnBlock()->changed |= 1ull << vhgl::CCalmWaterShader2::kCyc;
        ASSERT_TRUE(calm->Commit());
        const float* v = Value(calm, vhgl::CCalmWaterShader2::kTrs);
        EXPECT_FLOAT_EQ(v[0], c.scale) << c.x << " " << c.y;
        EXPECT_FLOAT_EQ(v[1], c.phase);
        EXPECT_FLOAT_EQ(v[2], -c.phase);
    }
}

// The demo water pack through the device's texture loading: entry 0 a tiling normal map of
// ripples (unit normals facing up, not flat), entry 1 the depth ramp, handed to a stream water
// shader as its two pack entries.
TEST_F(WaterShaderTest, TheDemoWaterPackHoldsTheRipplesAndTheRamp) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoWaterTextures(DemoFolder(), &pack, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
    vhgl::CDX9TexContext* textures = device_->LoadTexture(&stream, 0, 12);
    ASSERT_NE(textures, nullptr);
    // Checked with an assertion, since entries 0 and 1 are dereferenced right after.
    ASSERT_EQ(textures->GetCount(), 2u);
    const vhgl::S_DX9_GD_TEX_CTX* ripples = textures->GetEntry(0);
    const vhgl::S_DX9_GD_TEX_CTX* ramp = textures->GetEntry(1);
    EXPECT_EQ(ripples->width, 64u);
    EXPECT_EQ(ripples->height, 64u);
    EXPECT_EQ(ramp->width, 64u);
    EXPECT_EQ(ramp->height, 4u);

    auto* texture = dynamic_cast<platform::gfx::Texture*>(ripples->platformTexture);
    ASSERT_NE(texture, nullptr);
    platform::gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, platform::gfx::kLockReadOnly), platform::gfx::Result::Ok);
    // The starting values lose to the first texel: no axis decodes above 1, and the red byte lies
    // between the two limits.
    double lowest = 1.0;
    std::uint32_t least = 0xFFFFFFFFu;
    std::uint32_t most = 0;
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            std::uint32_t argb = 0;
            // Rows are found through the pitch, which may be larger than 64 * 4 bytes. Copying the
            // four bytes avoids reading them through a pointer of another type.
            std::memcpy(&argb, static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(locked.pitch) * y + 4 * x, 4);
            // Maps a byte from 0 to 255 onto -1 to 1; 255 gives 1 and 128 gives about 0.004. The
            // normal's x is in the red byte, y in the green and z in the blue.
            const auto axis = [&](int shift) { return ((argb >> shift & 0xFF) - 127.5) / 127.5; };
            const double nx = axis(16);
            const double ny = axis(8);
            const double nz = axis(0);
            // Rounding to bytes moves an axis by at most 1 / 255, about 0.004, so a unit normal
            // stays well inside the tolerance of 0.02.
            EXPECT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0, 0.02) << x << ", " << y;
            lowest = std::min(lowest, nz);
            least = std::min(least, argb >> 16 & 0xFF);
            most = std::max(most, argb >> 16 & 0xFF);
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), platform::gfx::Result::Ok);
    // A z above 0.5 keeps a unit normal within 60 degrees of straight up.
    EXPECT_GT(lowest, 0.5) << "gentle slopes, facing up";
    // A flat map would pass both checks above with a spread of 0. More than 40 byte steps means
    // that x varies by over 0.31.
    EXPECT_GT(most - least, 40u) << "the surface ripples";

    auto* water = Make<vhgl::CStreamWaterShader>(&vhgl::kStreamWaterDeclaration);
    ASSERT_NE(water, nullptr);
    vhgl::SetWaterPackTextures(*water, water->pack, textures);
    EXPECT_EQ(water->pack.extraContext0, ripples);
    EXPECT_EQ(water->pack.extraContext1, ramp);
    (void)textures->Release();
}

// The demo water library: the stream and the calm water shader each take it, pick their
// technique by words 1 to 3 (word 2: 0 stream, 1 calm) and bind the pack's ripples and depth ramp
// to the stages after the water texture's two.
TEST_F(WaterShaderTest, TheStreamAndCalmWaterShadersTakeTheDemoLibrary) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoWaterLibrary(DemoFolder(), &bytes, &error)) << error;
    vhgl::CShaderFile* file = LoadLibrary(bytes);
    ASSERT_NE(file, nullptr);
    std::string pack;
    ASSERT_TRUE(databuild::BuildDemoWaterTextures(DemoFolder(), &pack, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
    vhgl::CDX9TexContext* textures = device_->LoadTexture(&stream, 0, 12);
    ASSERT_NE(textures, nullptr);

    auto* streamWater = MakeShader<vhgl::CStreamWaterShader>(file, &vhgl::kStreamWaterDeclaration);
    ASSERT_NE(streamWater, nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK* shared = streamWater->waterBlock;
    // The calm shader joins the stream shader's depth-range block, so the two commit in turn
    // against the same shared one.
    auto* calmWater = MakeShader<vhgl::CCalmWaterShader2>(file, &vhgl::kCalmWaterDeclaration, 1, &shared);
    ASSERT_NE(calmWater, nullptr);
    vhgl::SetWaterPackTextures(*streamWater, streamWater->pack, textures);
    vhgl::SetWaterPackTextures(*calmWater, calmWater->pack, textures);
    struct Case {
        W* shader;
        // Goes into word 2 and also places the shader's techniques in the second half of the
        // library.
        std::int32_t calm;
    } const shaders[] = {{streamWater, 0}, {calmWater, 1}};
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    for (const Case& c : shaders) {
        for (std::int32_t word3 = 0; word3 < 2; ++word3) {
            for (std::int32_t word1 = 0; word1 < 2; ++word1) {
                SCOPED_TRACE(testing::Message() << "calm " << c.calm << ", word 1 " << word1 << ", word 3 " << word3);
                // The words are set before Activate, so the technique is chosen from this
                // combination and not from the one before it.
                c.shader->SetWord(0, 3);
                c.shader->SetWord(1, word1);
                c.shader->SetWord(2, c.calm);
                c.shader->SetWord(3, word3);
                ASSERT_TRUE(c.shader->Activate());
                ASSERT_EQ(c.shader->GetPassCount(), 1u);
                ASSERT_TRUE(c.shader->BeginPass(0));
                ASSERT_TRUE(c.shader->Commit());
                // The library's techniques run stream before calm, the RGBS ones after the plain.
                EXPECT_EQ(c.shader->chosen[6], static_cast<std::uint32_t>(4 * c.calm + 2 * word3 + word1));
                EXPECT_EQ(device_->Sampler(3).entry, textures->GetEntry(0)) << "the ripples";
                EXPECT_EQ(device_->Sampler(4).entry, textures->GetEntry(1)) << "the depth ramp";
                // The programs read the animation and light model, the scale and log fractions only
                // in the techniques that need them.
                const std::uint64_t active = c.shader->GetOwnBlock()->active;
                // Bit i of the mask stands for parameter i of the shader's own block.
                const auto reads = [active](std::uint32_t i) { return (active >> i & 1) != 0; };
                // A plain index, because the loop holds both shaders by their base class and each
                // has its own animation parameter at this position.
                EXPECT_TRUE(reads(15)) << "swTrs or cwTrs";
                EXPECT_TRUE(reads(W::kCol0) && reads(W::kF0) && reads(W::kW2T) && reads(W::kW2E));
                EXPECT_EQ(reads(W::kRGBS), word3 != 0);
                EXPECT_EQ(reads(W::kFDif), word1 != 0);
                // Undone in the reverse order of the setup, so the next combination starts from an
                // inactive shader.
                c.shader->EndPass();
                c.shader->EndPasses();
                c.shader->Deactivate();
            }
        }
    }
    device_->EndScene();
    (void)textures->Release();
}

}  // namespace
}  // namespace zorel::test
