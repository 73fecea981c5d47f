// Textures sampled by the OpenGL device: every texel format expanded as the device expands it,
// the address modes, the most detailed level and the level bias.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl_draw_fixture.h"
#include "gl_format_cases.h"
#include "platform/sdl/gfx_sdl.h"

namespace platform::gltest {
namespace {

// Fixture that draws textured rectangles through the fixed texture stages, without a shader.
// Filled makes a texture whose content is set once, and Rewrite changes one level of a texture
// later, even between draws.
class GlTextureTest : public GlDrawTest {
protected:
    void SetUp() override {
        GlDrawTest::SetUp();
        if (HasFatalFailure()) return;
        // The texture's colour and alpha alone, into a target that keeps the alpha.
        UseAlphaTarget();
        if (HasFatalFailure()) return;
        ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::SelectArg1)),
                  Result::Ok);
        // Rectangles are drawn whichever way their corners run.
        Set(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    }

    // A managed texture whose every level is filled with its own texel bytes (a block for block
    // formats).
    Ref<gfx::Texture> Filled(std::uint32_t size, gfx::Format format, const std::vector<std::vector<std::uint8_t>>& levels) {
        // The number of texel entries decides the number of levels: three entries for size 4 make
        // levels with edges 4, 2 and 1.
        Ref<gfx::Texture> texture = Ref<gfx::Texture>::Adopt(device_->CreateTexture(
            size, size, static_cast<std::uint32_t>(levels.size()), 0, format, gfx::Pool::Managed));
        EXPECT_TRUE(texture);
        // ASSERT can't be used in a function that returns a value, so a failed creation is
        // recorded and the empty reference handed back. Callers have to test it before use.
        if (!texture) return texture;
        for (std::uint32_t l = 0; l < levels.size(); ++l) {
            gfx::LockedRect locked;
            EXPECT_EQ(texture->LockRect(l, &locked, nullptr, 0), Result::Ok);
            // The edge halves with each level and never falls below 1, which the shift alone would
            // let it do.
            const std::uint32_t edge = std::max(size >> l, 1u);
            const bool blocks = gfx::IsBlockCompressed(format);
            // A level smaller than a block still takes a whole one: edges 4, 2 and 1 all give one
            // block.
            const std::uint32_t rows = blocks ? (edge + 3) / 4 : edge;
            const std::uint32_t across = blocks ? (edge + 3) / 4 : edge;
            for (std::uint32_t y = 0; y < rows; ++y) {
                // Each row is found through the pitch, as it may be longer than its texels need.
                auto* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
                for (std::uint32_t x = 0; x < across; ++x) {
                    std::memcpy(row + x * levels[l].size(), levels[l].data(), levels[l].size());
                }
            }
            EXPECT_EQ(texture->UnlockRect(l), Result::Ok);
        }
        return texture;
    }

    // Every texel of the level becomes the four bytes (blue, green, red, alpha).
    static void Rewrite(gfx::Texture* texture, std::uint32_t level, std::uint32_t edge,
                        const std::vector<std::uint8_t>& texel) {
        // Works only for formats of four bytes per texel, and edge must be the edge of the level
        // itself, such as 2 for level 1 of a 4 x 4 texture. A failure in here ends this helper,
        // not the test.
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), Result::Ok);
        for (std::uint32_t y = 0; y < edge; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
            for (std::uint32_t x = 0; x < edge; ++x) std::memcpy(row + x * 4, texel.data(), 4);
        }
        ASSERT_EQ(texture->UnlockRect(level), Result::Ok);
    }
};

TEST_F(GlTextureTest, EveryFormatSamplesAsItsExpansion) {
    const std::vector<FormatCase> cases = FormatCases();
    std::vector<Ref<gfx::Texture>> textures;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        // One level of 4 x 4, which is exactly one block in the block formats, so the same size
        // serves every case. The vector keeps each texture until the results are read.
        textures.push_back(Filled(4, cases[n].format, {cases[n].texel}));
        ASSERT_TRUE(textures.back());
        ASSERT_EQ(device_->SetTexture(0, textures.back().Get()), Result::Ok);
        // Cells start 8 pixels apart with eight to a row, so format 10 is drawn at (16, 8) and
        // read back at (17, 10). The list can hold 64 formats.
        const float x = static_cast<float>(n % 8) * 8;
        const float y = static_cast<float>(n / 8) * 8;
        DrawRect(x, y, x + 4, y + 4, 0xFFFFFFFFu);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const std::uint32_t actual = TargetPixel(static_cast<std::uint32_t>(n % 8) * 8 + 1,
                                                 static_cast<std::uint32_t>(n / 8) * 8 + 2);
        EXPECT_TRUE(Near(actual, cases[n].expected)) << "format " << static_cast<int>(cases[n].format) << std::hex
                                                     << ": expected 0x" << cases[n].expected << ", got 0x" << actual;
    }
}

// A red and a green texel across eight pixels whose coordinates run from -1 to 3.
TEST_F(GlTextureTest, AddressModes) {
    constexpr std::uint32_t R = 0xFFFF0000u;
    constexpr std::uint32_t G = 0xFF00FF00u;
    constexpr std::uint32_t B = 0xFF0000FFu;
    Ref<gfx::Texture> texture =
        Ref<gfx::Texture>::Adopt(device_->CreateTexture(2, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    static_cast<std::uint32_t*>(locked.bits)[0] = R;
    static_cast<std::uint32_t*>(locked.bits)[1] = G;
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    // Blue is in neither texel, so a border sample can't be taken for a wrapped or clamped one.
    ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::BorderColor, B), Result::Ok);
    struct Case {
        gfx::TextureAddress mode;
        std::uint32_t expected[8];
    };
    // Pixel x samples at x / 2 - 0.75, that is -0.75, -0.25, 0.25 and so on to 2.75. At -0.75 Wrap
    // goes to 0.25, the red texel, Mirror to 0.75, the green one, Clamp to the red edge, and
    // Border gives blue.
    const Case cases[] = {
        {gfx::TextureAddress::Wrap, {R, G, R, G, R, G, R, G}},
        {gfx::TextureAddress::Mirror, {G, R, R, G, G, R, R, G}},
        {gfx::TextureAddress::Clamp, {R, R, R, G, G, G, G, G}},
        {gfx::TextureAddress::Border, {B, B, R, G, B, B, B, B}},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::StateValue(cases[n].mode)),
                  Result::Ok);
        // Each mode gets a strip one pixel high on rows 0, 2, 4 and 6. Only the U mode changes,
        // since the coordinates leave the range from 0 to 1 only along the strip.
        std::vector<ScreenVertex> rect = Rect(0, static_cast<float>(n) * 2, 8, static_cast<float>(n) * 2 + 1, 0xFFFFFFFFu);
        for (ScreenVertex& v : rect) v.u = v.u * 4.0f - 1.0f;
        Draw(gfx::PrimitiveType::TriangleList, rect, 2);
    }
    Show();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(TargetPixel(x, static_cast<std::uint32_t>(n) * 2), cases[n].expected[x])
                << "mode " << static_cast<int>(cases[n].mode) << ", pixel " << x;
        }
    }
}

// Level 0 red, 1 green, 2 blue: the most detailed level sampled and the level bias choose.
TEST_F(GlTextureTest, MostDetailedLevelAndLevelBias) {
    // Texel bytes run blue, green, red, alpha, so 00 00 FF FF is red.
    Ref<gfx::Texture> texture = Filled(
        4, gfx::Format::A8R8G8B8, {{0x00, 0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0x00, 0xFF}, {0xFF, 0x00, 0x00, 0xFF}});
    ASSERT_TRUE(texture);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    // Point takes a single level and never blends two, so each case must return one pure colour.
    ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MipFilter, gfx::StateValue(gfx::TextureFilter::Point)),
              Result::Ok);
    struct Case {
        std::uint32_t maxMipLevel;
        float bias;
        float size;  // of the rectangle the whole texture covers
        std::uint32_t expected;
    };
    // A rectangle of 4 pixels shows one texel per pixel and picks level 0; one of 2 pixels shows
    // two texels per pixel and picks level 1. The bias is added to that, so size 2 with -1 is back
    // at level 0. maxMipLevel is the most detailed level allowed: 1 rules out red, and 2 leaves
    // only blue.
    const Case cases[] = {
        {0, 0.0f, 4, 0xFFFF0000u}, {1, 0.0f, 4, 0xFF00FF00u}, {2, 0.0f, 4, 0xFF0000FFu},
        {0, 1.0f, 4, 0xFF00FF00u}, {0, 0.0f, 2, 0xFF00FF00u}, {0, -1.0f, 2, 0xFFFF0000u},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MaxMipLevel, cases[n].maxMipLevel), Result::Ok);
        // Sampler states are 32-bit integers, so the bias travels as the bits of the float: 1.0 is
        // passed as 0x3F800000, not as 1.
        ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MipMapLodBias, gfx::FloatBits(cases[n].bias)),
                  Result::Ok);
        const float x = static_cast<float>(n) * 8;
        DrawRect(x, 0, x + cases[n].size, cases[n].size, 0xFFFFFFFFu);
        // Each draw samples with the states it was drawn with.
        ASSERT_EQ(device_->EndScene(), Result::Ok);
        ASSERT_EQ(device_->BeginScene(), Result::Ok);
    }
    Show();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        EXPECT_EQ(TargetPixel(static_cast<std::uint32_t>(n) * 8, 0), cases[n].expected) << "case " << n;
    }
}

}  // namespace
}  // namespace platform::gltest

namespace platform::gltest {
namespace {

// A texture drawn from and then written twice, with a draw after each write: every draw shows the
// texels the texture held when it was drawn, whichever level is written and sampled, also when
// the levels that are not written keep no copy of their own (a dynamic texture in video memory).
TEST_F(GlTextureTest, EachDrawShowsTheTexelsTheTextureHeldWhenItWasDrawn) {
    const std::vector<std::uint8_t> red{0x00, 0x00, 0xFF, 0xFF};
    const std::vector<std::uint8_t> green{0x00, 0xFF, 0x00, 0xFF};
    const std::vector<std::uint8_t> yellow{0x00, 0xFF, 0xFF, 0xFF};
    const std::vector<std::uint8_t> white{0xFF, 0xFF, 0xFF, 0xFF};
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    constexpr std::uint32_t kYellow = 0xFFFFFF00u;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    struct Case {
        const char* what;
        gfx::Pool pool;
        std::uint32_t usage;
        std::uint32_t levels;
        std::uint32_t sampled;  // the most detailed level sampled; level 0 is the one written
        std::uint32_t expected[3];
    };
    // Only level 0 is rewritten between the draws. Cases that sample it must show red, yellow and
    // white in turn, while those that sample level 1 must stay green through all three, which
    // fails if a write to level 0 disturbs or loses level 1.
    const Case cases[] = {
        {"managed, one level", gfx::Pool::Managed, 0, 1, 0, {kRed, kYellow, kWhite}},
        {"managed, level 0 of two", gfx::Pool::Managed, 0, 2, 0, {kRed, kYellow, kWhite}},
        {"managed, level 1 of two", gfx::Pool::Managed, 0, 2, 1, {kGreen, kGreen, kGreen}},
        {"dynamic, level 0 of two", gfx::Pool::Default, gfx::kUsageDynamic, 2, 0, {kRed, kYellow, kWhite}},
        {"dynamic, level 1 of two", gfx::Pool::Default, gfx::kUsageDynamic, 2, 1, {kGreen, kGreen, kGreen}},
    };
    ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MipFilter, gfx::StateValue(gfx::TextureFilter::Point)),
              Result::Ok);
    std::vector<Ref<gfx::Texture>> textures;
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        Ref<gfx::Texture> texture =
            Ref<gfx::Texture>::Adopt(device_->CreateTexture(4, 4, c.levels, c.usage, gfx::Format::A8R8G8B8, c.pool));
        ASSERT_TRUE(texture) << c.what;
        Rewrite(texture.Get(), 0, 4, red);
        // Level 1 of a 4 x 4 texture has an edge of 2. It is written once, before the first draw,
        // and never again.
        if (c.levels > 1) Rewrite(texture.Get(), 1, 2, green);
        ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
        ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MaxMipLevel, c.sampled), Result::Ok);
        const float y = static_cast<float>(n) * 8;
        // Level 1 is drawn 2 pixels wide so that its texels still map one to one onto pixels, as
        // those of level 0 do at 4.
        const float size = c.sampled == 0 ? 4.0f : 2.0f;
        DrawRect(0, y, size, y + size, 0xFFFFFFFFu);
        // The texture stays bound while it is written, and SetTexture isn't called again. The next
        // draw has to notice the new texels, and the one before must keep the old: if a write
        // reached draws already made, all three squares would end up white.
        Rewrite(texture.Get(), 0, 4, yellow);
        DrawRect(8, y, 8 + size, y + size, 0xFFFFFFFFu);
        Rewrite(texture.Get(), 0, 4, white);
        DrawRect(16, y, 16 + size, y + size, 0xFFFFFFFFu);
        // Holds the texture until the target has been read, while later cases bind their own.
        textures.push_back(texture);
        ASSERT_EQ(device_->EndScene(), Result::Ok);
        ASSERT_EQ(device_->BeginScene(), Result::Ok);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        for (std::uint32_t d = 0; d < 3; ++d) {
            // Each case has a row of its own, 8 pixels apart, with its three draws at x 0, 8 and
            // 16.
            EXPECT_EQ(TargetPixel(d * 8, static_cast<std::uint32_t>(n) * 8), cases[n].expected[d])
                << cases[n].what << ", draw " << d;
        }
    }
}

}  // namespace
}  // namespace platform::gltest
