// The OpenGL device's draws through the fixed path: the pixel rules, textures, blending, the
// alpha, depth and stencil tests, culling, fill and shade modes, and buffer locks.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "gl_draw_fixture.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/test_events.h"

namespace platform::gltest {
namespace {

// Both squares are given by their corners, and the right and bottom edges are exclusive: 4 to 12
// covers pixels 4 to 11. The loop scans 2 to 13, a margin of two pixels around the square, so a
// rectangle shifted or grown by one pixel fails on some side.
TEST_F(GlDrawTest, IntegerCornerRectanglesCoverExactlyTheirPixels) {
    // With culling off the coverage does not hang on the order in which DrawRect gives its
    // corners.
    Set(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    DrawRect(4, 4, 12, 12, 0xFFFF0000u);
    DrawRect(20, 5, 21, 6, 0xFF00FF00u);  // one pixel
    Show();
    for (std::uint32_t y = 2; y < 14; ++y) {
        for (std::uint32_t x = 2; x < 14; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            EXPECT_EQ(BackPixel(x, y), inside ? 0xFFFF0000u : kGrey) << x << ", " << y;
        }
    }
    EXPECT_EQ(BackPixel(20, 5), 0xFF00FF00u);
    // The neighbours to the right, below and to the left of the single pixel must keep the
    // background; a half-pixel error in the position would move or lose the green.
    EXPECT_EQ(BackPixel(21, 5), kGrey);
    EXPECT_EQ(BackPixel(20, 6), kGrey);
    EXPECT_EQ(BackPixel(19, 5), kGrey);
}

// Also drawn into a target texture that a StretchRect copies to the back buffer.
TEST_F(GlDrawTest, AFourByFourTextureDrawnFourByFourGivesItsTexels) {
    // Red grows with y and blue with x, so the sixteen texels all differ and a flip, a transpose
    // or a swap of red and blue shows. The sums stay within a byte: texel(3, 3) has red 0xC0 +
    // 0x20 = 0xE0 and blue 0xC0 + 0x10 = 0xD0, which gives 0xFFE000D0.
    const auto texel = [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (y * 0x40u + 0x20u) << 16 | (x * 0x40u + 0x10u);
    };
    enum class Way { Managed, Dynamic, ThroughATarget };
    for (Way way : {Way::Managed, Way::Dynamic, Way::ThroughATarget}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Dynamic usage goes with the default pool. The other two ways share a managed texture
        // without usage flags and differ only in where it is drawn.
        const gfx::Pool pool = way == Way::Dynamic ? gfx::Pool::Default : gfx::Pool::Managed;
        const std::uint32_t usage = way == Way::Dynamic ? gfx::kUsageDynamic : 0;
        Ref<gfx::Texture> texture =
            Ref<gfx::Texture>::Adopt(device_->CreateTexture(4, 4, 1, usage, gfx::Format::A8R8G8B8, pool));
        ASSERT_TRUE(texture);
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
        for (std::uint32_t y = 0; y < 4; ++y) {
            // The pitch counts bytes and may be more than the 16 bytes of four texels, so the row
            // is found through a byte pointer before the cast to 32-bit texels.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
            for (std::uint32_t x = 0; x < 4; ++x) row[x] = texel(x, y);
        }
        ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
        Ref<gfx::Texture> target;
        Ref<gfx::Surface> level;
        // Taken before the target changes, because the same surface is later the one to set again
        // and the destination of the copy.
        Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
        if (way == Way::ThroughATarget) {
            // At 16 by 16 the target holds the rectangle at the same coordinates, 8 to 12, that it
            // has in the back buffer, so one DrawRect call serves all three ways.
            target = Ref<gfx::Texture>::Adopt(
                device_->CreateTexture(16, 16, 1, gfx::kUsageRenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default));
            ASSERT_TRUE(target);
            level = Ref<gfx::Surface>::Adopt(target->GetSurfaceLevel(0));
            ASSERT_EQ(device_->SetRenderTarget(0, level.Get()), Result::Ok);
        }
        ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
        DrawRect(8, 8, 12, 12, 0xFFFFFFFFu);
        ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
        if (way == Way::ThroughATarget) {
            ASSERT_EQ(device_->SetRenderTarget(0, back.Get()), Result::Ok);
            // Source and destination are both 4 by 4, so the copy scales nothing and point
            // filtering must hand each texel over unchanged. An upside-down target would show
            // here, as the texels of each row differ in red.
            const gfx::Rect from{8, 8, 12, 12};
            const gfx::Rect to{8, 8, 12, 12};
            ASSERT_EQ(device_->StretchRect(level.Get(), &from, back.Get(), &to, gfx::TextureFilter::Point), Result::Ok);
        }
        Show();
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(BackPixel(8 + x, 8 + y), texel(x, y)) << x << ", " << y;
        }
        if (way == Way::Dynamic) {
            // Checked while the texture is still alive: after a dynamic texture has been filled
            // and drawn, no pixel bytes may be left counted on the host side for the default pool.
            EXPECT_EQ(gfx::headless::HostPixelBytes(device_.Get(), gfx::Pool::Default), 0u);
        }
        // Each round calls Show before it reads and Begin after it, so the Show after the loop
        // pairs with the last Begin. The other looping tests here that end with a lone Show follow
        // the same order.
        Begin();
    }
    Show();
}

// CULL_CCW, the default, culls only what is counter-clockwise on the screen.
TEST_F(GlDrawTest, CullingFollowsTheWindingOnTheScreen) {
    // With y growing downwards, (4, 4), (20, 4), (4, 20) goes right and then down to the left,
    // which is clockwise. (40, 4), (40, 20), (56, 4) goes down first, which is counter-clockwise.
    // One draw carries both, so a single mode is judged on both windings at once.
    const auto triangles = [](std::uint32_t color) {
        // Left: clockwise on the screen; right: counter-clockwise.
        return std::vector<ScreenVertex>{{4, 4, 0.5f, 1, color, 0, 0},  {20, 4, 0.5f, 1, color, 0, 0},
                                         {4, 20, 0.5f, 1, color, 0, 0}, {40, 4, 0.5f, 1, color, 0, 0},
                                         {40, 20, 0.5f, 1, color, 0, 0}, {56, 4, 0.5f, 1, color, 0, 0}};
    };
    struct Case {
        gfx::CullMode mode;
        bool clockwiseDrawn;
        bool counterDrawn;
    };
    // The mode names the winding that is thrown away, so CounterClockwise keeps the left triangle
    // and Clockwise the right one. The second round expects grey at (8, 8), where the first left
    // blue, so it counts on each round starting from a grey frame.
    for (const Case c : {Case{gfx::CullMode::CounterClockwise, true, false}, Case{gfx::CullMode::Clockwise, false, true},
                         Case{gfx::CullMode::None, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Set(RenderState::CullMode, gfx::StateValue(c.mode));
        Draw(gfx::PrimitiveType::TriangleList, triangles(0xFF0000FFu), 2);
        Show();
        // (8, 8) lies in the left triangle, as its offsets from the corner add up to 8 of 16, and
        // (44, 6) lies in the right one, with 4 + 2 = 6 of 16. Both stay well clear of the slanted
        // edges.
        EXPECT_EQ(BackPixel(8, 8), c.clockwiseDrawn ? 0xFF0000FFu : kGrey);
        EXPECT_EQ(BackPixel(44, 6), c.counterDrawn ? 0xFF0000FFu : kGrey);
        Begin();
    }
    Show();
}

// The 2-D path without pre-transformed positions: the world matrix maps pixels to clip space.
TEST_F(GlDrawTest, UntransformedRectanglesLandOnTheSamePixels) {
    // With this declaration the positions go through the transforms, so the world matrix has to do
    // the mapping that the other tests get without one.
    ASSERT_EQ(device_->SetVertexDeclaration(plainDecl_.Get()), Result::Ok);
    gfx::Matrix4 world = gfx::IdentityMatrix();
    // Vectors multiply from the left, so the offsets sit in row 3: x becomes 2x / kSize - 1 and y
    // becomes 1 - 2y / kSize. Pixel 0 lands on -1 in x and +1 in y, and kSize on +1 and -1. The
    // minus sign on y turns the downward pixel axis into the upward one of clip space.
    world.m[0][0] = 2.0f / kSize;
    world.m[1][1] = -2.0f / kSize;
    world.m[3][0] = -1.0f;
    world.m[3][1] = 1.0f;
    ASSERT_EQ(device_->SetTransform(gfx::TransformKind::World, world), Result::Ok);
    // Unlit, so that the vertex colour reaches the pixels as it was given.
    Set(RenderState::Lighting, 0);
    DrawRect(10, 20, 30, 26, 0xFFFFFF00u);
    Show();
    // The first and last covered pixels, (10, 20) and (29, 25), and then one pixel beyond each of
    // the four edges. These are the same exclusive right and bottom edges as for pre-transformed
    // rectangles.
    EXPECT_EQ(BackPixel(10, 20), 0xFFFFFF00u);
    EXPECT_EQ(BackPixel(29, 25), 0xFFFFFF00u);
    EXPECT_EQ(BackPixel(9, 20), kGrey);
    EXPECT_EQ(BackPixel(10, 19), kGrey);
    EXPECT_EQ(BackPixel(30, 25), kGrey);
    EXPECT_EQ(BackPixel(29, 26), kGrey);
}

// One square of the blend test. The same record first sets the device's states and later feeds the
// formula, so the index of a case ties its square to its expected colour.
struct BlendCase {
    gfx::BlendFactor src;
    gfx::BlendFactor dst;
    gfx::BlendOp op;
};

// Every factor and operation over a known target, against the blend worked out here.
TEST_F(GlDrawTest, BlendsMatchTheirFormula) {
    // The three colour channels differ within each of these constants, so a factor taken from the
    // wrong one shows. Because the target's alpha is 0xFF, DestAlpha acts as One here,
    // InvDestAlpha as Zero, and SrcAlphaSaturate as Zero for the colours.
    constexpr std::uint32_t kSrc = 0x80C06020u;
    constexpr std::uint32_t kDst = 0xFF4080C0u;  // written first, alpha kept by the A8R8G8B8 target
    constexpr std::uint32_t kFactor = 0x40208040u;
    // Channel i sits at bit 8 * i and is scaled to 0..1: channel(kSrc, 2) is 0xC0 / 255, about
    // 0.753.
    const auto channel = [](std::uint32_t c, int i) { return static_cast<double>((c >> (8 * i)) & 0xFF) / 255.0; };
    // The factor of channel i (0 blue .. 3 alpha).
    const auto factor = [&](gfx::BlendFactor f, int i) -> double {
        const double sa = channel(kSrc, 3);
        const double da = channel(kDst, 3);
        switch (f) {
            case gfx::BlendFactor::Zero: return 0;
            case gfx::BlendFactor::One: return 1;
            case gfx::BlendFactor::SrcColor: return channel(kSrc, i);
            case gfx::BlendFactor::InvSrcColor: return 1 - channel(kSrc, i);
            case gfx::BlendFactor::SrcAlpha: return sa;
            case gfx::BlendFactor::InvSrcAlpha: return 1 - sa;
            case gfx::BlendFactor::DestAlpha: return da;
            case gfx::BlendFactor::InvDestAlpha: return 1 - da;
            case gfx::BlendFactor::DestColor: return channel(kDst, i);
            case gfx::BlendFactor::InvDestColor: return 1 - channel(kDst, i);
            // For the colours this is the smaller of the source alpha and what the target's alpha
            // leaves free, here min(0.502, 0) = 0. The alpha channel takes 1 instead, so the two
            // parts of the pixel must come out differently.
            case gfx::BlendFactor::SrcAlphaSaturate: return i == 3 ? 1 : std::min(sa, 1 - da);
            case gfx::BlendFactor::BlendFactor: return channel(kFactor, i);
            case gfx::BlendFactor::InvBlendFactor: return 1 - channel(kFactor, i);
        }
        return 0;
    };
    const gfx::BlendFactor factors[] = {
        gfx::BlendFactor::Zero,        gfx::BlendFactor::One,          gfx::BlendFactor::SrcColor,
        gfx::BlendFactor::InvSrcColor, gfx::BlendFactor::SrcAlpha,     gfx::BlendFactor::InvSrcAlpha,
        gfx::BlendFactor::DestAlpha,   gfx::BlendFactor::InvDestAlpha, gfx::BlendFactor::DestColor,
        gfx::BlendFactor::InvDestColor, gfx::BlendFactor::SrcAlphaSaturate, gfx::BlendFactor::BlendFactor,
        gfx::BlendFactor::InvBlendFactor};
    // Thirteen factors give 26 cases. Each is tried on the source with the target dropped, and
    // then on the target with the source added whole, so an error can be laid to one side. Four
    // more cases cover the other operations, 30 in all.
    std::vector<BlendCase> cases;
    for (gfx::BlendFactor f : factors) {
        cases.push_back({f, gfx::BlendFactor::Zero, gfx::BlendOp::Add});
        cases.push_back({gfx::BlendFactor::One, f, gfx::BlendOp::Add});
    }
    for (gfx::BlendOp op : {gfx::BlendOp::Subtract, gfx::BlendOp::ReverseSubtract, gfx::BlendOp::Min,
                            gfx::BlendOp::Max}) {
        // Factors other than One are set on purpose: Subtract and ReverseSubtract must apply them,
        // while Min and Max must ignore them, as the formula below does by comparing the bare
        // channels.
        cases.push_back({gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::InvSrcAlpha, op});
    }

    // An A8R8G8B8 target of its own is used because the alpha channel is compared as well, and the
    // DestAlpha factors read it back.
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(target);
    ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
    // Clear works on the current target, so it has to follow SetRenderTarget. It lays down the
    // kDst that each square then blends over.
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kDst, 1.0f, 0), Result::Ok);
    DiffuseOnly();
    Set(RenderState::BlendFactor, kFactor);
    Set(RenderState::AlphaBlendEnable, 1);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const BlendCase& c = cases[n];
        Set(RenderState::SrcBlend, gfx::StateValue(c.src));
        Set(RenderState::DestBlend, gfx::StateValue(c.dst));
        Set(RenderState::BlendOp, gfx::StateValue(c.op));
        // Squares of two pixels stand four apart, sixteen to a row, so none overlaps another and
        // each blends with an untouched kDst. Case 17 goes to (4, 4) and is read back at (5, 5).
        const float x = static_cast<float>(n % 16) * 4;
        const float y = static_cast<float>(n / 16) * 4;
        DrawRect(x, y, x + 2, y + 2, kSrc);
    }
    // Separate alpha: the colour adds, the alpha takes the source's alone.
    Set(RenderState::SrcBlend, gfx::StateValue(gfx::BlendFactor::One));
    Set(RenderState::DestBlend, gfx::StateValue(gfx::BlendFactor::One));
    Set(RenderState::BlendOp, gfx::StateValue(gfx::BlendOp::Add));
    // From here the alpha has factors of its own. The square goes to row 60, far below the two
    // rows that the 30 cases fill.
    Set(RenderState::SeparateAlphaBlendEnable, 1);
    Set(RenderState::SrcBlendAlpha, gfx::StateValue(gfx::BlendFactor::One));
    Set(RenderState::DestBlendAlpha, gfx::StateValue(gfx::BlendFactor::Zero));
    DrawRect(0, 60, 2, 62, kSrc);
    Show();

    for (std::size_t n = 0; n < cases.size(); ++n) {
        const BlendCase& c = cases[n];
        std::uint32_t expected = 0;
        for (int i = 0; i < 4; ++i) {
            // Works out one channel at a time. For One and One with Add, red is 0xC0 + 0x40 =
            // 0x100, which clamps to 0xFF, while green, 0x60 + 0x80, and blue, 0x20 + 0xC0, both
            // give 0xE0.
            const double s = channel(kSrc, i) * factor(c.src, i);
            const double d = channel(kDst, i) * factor(c.dst, i);
            double r = s + d;
            if (c.op == gfx::BlendOp::Subtract) r = s - d;
            if (c.op == gfx::BlendOp::ReverseSubtract) r = d - s;
            if (c.op == gfx::BlendOp::Min) r = std::min(channel(kSrc, i), channel(kDst, i));
            if (c.op == gfx::BlendOp::Max) r = std::max(channel(kSrc, i), channel(kDst, i));
            // Needed at both ends. Sums can pass 1, and differences can fall below 0: for
            // Subtract, blue is about 16 - 96, which is stored as 0. Without the clamp the
            // conversion to unsigned would spill into the other channels.
            r = std::clamp(r, 0.0, 1.0);
            expected |= static_cast<std::uint32_t>(std::lround(r * 255.0)) << (8 * i);
        }
        std::uint32_t actual = 0;
        ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(target.Get(), static_cast<std::uint32_t>(n % 16) * 4 + 1,
                                               static_cast<std::uint32_t>(n / 16) * 4 + 1, &actual));
        // Near rather than equality, because the formula works in doubles and rounds once at the
        // end, while the device may round differently.
        EXPECT_TRUE(Near(actual, expected)) << "case " << n << ": src " << static_cast<int>(c.src) << " dst "
                                            << static_cast<int>(c.dst) << " op " << static_cast<int>(c.op)
                                            << std::hex << ": expected 0x" << expected << ", got 0x" << actual;
    }
    std::uint32_t separate = 0;
    ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(target.Get(), 1, 61, &separate));
    // Alpha is 0x80 * 1 + 0xFF * 0 = 0x80. With the colour's factors it would have been 0x17F,
    // clamped to 0xFF, so this value shows that the separate factors were used.
    EXPECT_TRUE(Near(separate, 0x80FFE0E0u)) << std::hex << separate;
}

// Eight functions meet three alphas in a single row, with the function changed between draws of
// one frame. The reference is 0x80 and the alphas lie one step to either side of it, so a
// comparison that is off by one byte step gives the wrong square.
TEST_F(GlDrawTest, AlphaTestComparesTheByteAlpha) {
    struct Case {
        gfx::CompareFunc func;
        bool below, equal, above;  // alpha 0x7F, 0x80, 0x81 against 0x80
    };
    const Case cases[] = {
        {gfx::CompareFunc::Never, false, false, false},   {gfx::CompareFunc::Less, true, false, false},
        {gfx::CompareFunc::Equal, false, true, false},    {gfx::CompareFunc::LessEqual, true, true, false},
        {gfx::CompareFunc::Greater, false, false, true},  {gfx::CompareFunc::NotEqual, true, false, true},
        {gfx::CompareFunc::GreaterEqual, false, true, true}, {gfx::CompareFunc::Always, true, true, true}};
    DiffuseOnly();
    Set(RenderState::AlphaTestEnable, 1);
    Set(RenderState::AlphaRef, 0x80);
    const std::uint32_t alphas[] = {0x7F000000u, 0x80000000u, 0x81000000u};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        Set(RenderState::AlphaFunc, gfx::StateValue(cases[n].func));
        for (std::uint32_t a = 0; a < 3; ++a) {
            // Each function takes six pixels, two for each alpha. Greater is entry 4, so its
            // square for alpha 0x81 starts at 4 * 6 + 2 * 2 = 28.
            const float x = static_cast<float>(n) * 6 + static_cast<float>(a) * 2;
            DrawRect(x, 10, x + 2, 12, alphas[a] | 0x00FFFFFFu);
        }
    }
    Show();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const bool drawn[] = {cases[n].below, cases[n].equal, cases[n].above};
        for (std::uint32_t a = 0; a < 3; ++a) {
            const auto x = static_cast<std::uint32_t>(n * 6 + a * 2);
            // Asks only whether the pixel changed. The squares are white with differing alpha, so
            // a comparison with one fixed colour would bring the stored alpha into it.
            EXPECT_EQ(BackPixel(x, 10) != kGrey, drawn[a]) << "function " << static_cast<int>(cases[n].func)
                                                           << ", alpha " << std::hex << alphas[a];
        }
    }
}

// The first row checks the eight comparisons against a stored 0.5 with writes off. The pair of
// quads below it then checks a write and the bias, and at the end the stored depth is read back to
// tell tested from written.
TEST_F(GlDrawTest, DepthTestsWritesAndBiases) {
    Ref<gfx::Surface> depth = Ref<gfx::Surface>::Adopt(
        device_->CreateDepthStencilSurface(kSize, kSize, gfx::Format::D24S8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(depth);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth, 0, 0.5f, 0), Result::Ok);
    Set(RenderState::DepthEnable, 1);
    // With writes off, the squares that pass must leave 0.5 behind, which the read at (30, 4)
    // confirms later.
    Set(RenderState::DepthWriteEnable, 0);
    const gfx::CompareFunc funcs[] = {gfx::CompareFunc::Never,   gfx::CompareFunc::Less,     gfx::CompareFunc::Equal,
                                      gfx::CompareFunc::LessEqual, gfx::CompareFunc::Greater, gfx::CompareFunc::NotEqual,
                                      gfx::CompareFunc::GreaterEqual, gfx::CompareFunc::Always};
    const float depths[] = {0.25f, 0.75f};
    for (std::size_t n = 0; n < std::size(funcs); ++n) {
        Set(RenderState::DepthFunc, gfx::StateValue(funcs[n]));
        for (std::uint32_t d = 0; d < 2; ++d) {
            const float x = static_cast<float>(n) * 6 + static_cast<float>(d) * 2;
            DrawRect(x, 4, x + 2, 6, 0xFF00FF00u, depths[d]);
        }
    }
    // A write, and a bias that pushes a quad at the stored depth behind it.
    Set(RenderState::DepthFunc, gfx::StateValue(gfx::CompareFunc::Less));
    Set(RenderState::DepthWriteEnable, 1);
    DrawRect(0, 20, 8, 28, 0xFFFF0000u, 0.25f);
    Set(RenderState::DepthFunc, gfx::StateValue(gfx::CompareFunc::LessEqual));
    // Render states hold integers, so the float is passed as its bit pattern. The left quad is
    // tested at about 0.26, which fails LessEqual against 0.25, so the red stays.
    Set(RenderState::DepthBias, gfx::FloatBits(0.01f));
    DrawRect(0, 20, 4, 28, 0xFF0000FFu, 0.25f);
    // Back to no bias: the right half is tested at exactly 0.25 and passes LessEqual, so the bias
    // alone makes the difference between the two halves.
    Set(RenderState::DepthBias, gfx::FloatBits(0.0f));
    DrawRect(4, 20, 8, 28, 0xFF0000FFu, 0.25f);
    Show();

    // Rows follow funcs and columns follow depths: 0.25 and 0.75 against the stored 0.5. Equal
    // draws neither, since no quad lies at 0.5 itself, and LessEqual therefore gives the same as
    // Less.
    const bool drawn[][2] = {{false, false}, {true, false}, {false, false}, {true, false},
                             {false, true},  {true, true},  {false, true},  {true, true}};
    for (std::size_t n = 0; n < std::size(funcs); ++n) {
        for (std::uint32_t d = 0; d < 2; ++d) {
            EXPECT_EQ(BackPixel(static_cast<std::uint32_t>(n * 6 + d * 2), 4) == 0xFF00FF00u, drawn[n][d])
                << "function " << static_cast<int>(funcs[n]) << ", depth " << depths[d];
        }
    }
    float stored = 0.0f;
    // Pixel 30 is 5 * 6 + 0 * 2, the NotEqual square at 0.25. That draw did pass its test, so an
    // unchanged 0.5 really speaks for the write switch and not for a rejected pixel.
    ASSERT_TRUE(gfx::sdl::ReadSurfaceDepth(depth.Get(), 30, 4, &stored));
    EXPECT_NEAR(stored, 0.5f, 1e-4f);  // no writes while writes were off
    ASSERT_TRUE(gfx::sdl::ReadSurfaceDepth(depth.Get(), 1, 21, &stored));
    EXPECT_NEAR(stored, 0.25f, 1e-4f);
    EXPECT_EQ(BackPixel(1, 21), 0xFFFF0000u);  // the biased quad lies behind
    EXPECT_EQ(BackPixel(5, 21), 0xFF0000FFu);  // the unbiased one passes LessEqual
}

// A clear of the depth alone waits for the first draw or read of that depth: whatever comes
// between, the draw meets the cleared depth, the stencil and the colour cleared with it stay as
// cleared, and a later clear is put in after it. The same clear again after whatever changed the
// depth (a draw, another clear, another image's clear) still clears it.
TEST_F(GlDrawTest, AHeldDepthClearShowsInTheDrawsAndReadsAfterIt) {
    // A new image for each call, so no case can inherit a remembered clear or an old depth from
    // the case before it.
    const auto depthImage = [this] {
        return Ref<gfx::Surface>::Adopt(device_->CreateDepthStencilSurface(kSize, kSize, gfx::Format::D24S8,
                                                                           gfx::MultisampleType::None, 0, false));
    };
    const gfx::Rect corner{0, 0, 16, 16};
    // A null area means the whole image, which Clear takes as a count of 0. The stencil argument
    // is 0 but its flag is not set, so the stencil must stay as it was.
    const auto clearDepth = [this](const gfx::Rect* area, float value) {
        ASSERT_EQ(device_->Clear(area != nullptr ? 1 : 0, area, gfx::kClearDepth, 0, value, 0), Result::Ok);
    };
    // Red over the top left quarter where it lies in front of the stored depth.
    const auto drawInFront = [this] {
        Set(RenderState::DepthEnable, 1);
        Set(RenderState::DepthWriteEnable, 0);
        Set(RenderState::DepthFunc, gfx::StateValue(gfx::CompareFunc::Less));
        DrawRect(0, 0, 32, 32, 0xFFFF0000u, 0.5f);
        Set(RenderState::DepthEnable, 0);
    };
    struct Case {
        const char* name;
        // Runs with the first image set, its depth 1 and its stencil 3.
        std::function<void(gfx::Surface* first, gfx::Surface* other)> script;
        float cornerDepth;         // the first image's at (4, 4)
        float restDepth;           // at (40, 40)
        std::uint32_t stencil;     // at (40, 40)
        std::uint32_t drawnColour; // the back buffer at (8, 8)
        std::uint32_t restColour;  // at (40, 40)
    };
    const Case cases[] = {
        {"a draw meets it",
         [&](gfx::Surface*, gfx::Surface*) {
             // Had the draw gone ahead of the held clear, it would have met the starting depth of
             // 1 and (8, 8) would be red.
             clearDepth(nullptr, 0.25f);
             drawInFront();
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"a draw meets it where it is cleared",
         [&](gfx::Surface*, gfx::Surface*) {
             // Only the corner, pixels 0 to 15, is cleared. Both (4, 4) and (8, 8) lie in it,
             // while (40, 40) keeps the 1 from the setup.
             clearDepth(&corner, 0.25f);
             drawInFront();
         },
         0.25f, 1.0f, 3, kGrey, kGrey},
        {"a clear of a part comes after it",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 0.25f);
             // The order counts: the corner must end at 0.75, which lets the red through, and the
             // rest at 0.25. Done the other way round, the whole clear would cover the corner and
             // hide the quad.
             clearDepth(&corner, 0.75f);
             drawInFront();
         },
         0.75f, 0.25f, 3, 0xFFFF0000u, kGrey},
        {"a clear of the whole writes over a part",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(&corner, 0.75f);
             clearDepth(nullptr, 0.25f);
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"a clear of the depth and the stencil writes over it",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 0.25f);
             // The later clear names the stencil too and must win in both: depth 0.75, which shows
             // the red, and stencil 5 in place of the setup's 3.
             ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 0.75f, 5), Result::Ok);
             drawInFront();
         },
         0.75f, 0.75f, 5, 0xFFFF0000u, kGrey},
        {"cleared with the colour",
         [&](gfx::Surface*, gfx::Surface*) {
             // The blue has to appear although the depth half of this clear may wait. The 0 for
             // the stencil goes with no stencil flag, so the 3 must survive.
             ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearDepth, 0xFF0000FFu, 0.25f, 0),
                       Result::Ok);
             drawInFront();
         },
         0.25f, 0.25f, 3, 0xFF0000FFu, 0xFF0000FFu},
        {"another image's clear between",
         [&](gfx::Surface* first, gfx::Surface* other) {
             clearDepth(nullptr, 0.25f);
             ASSERT_EQ(device_->SetDepthStencilSurface(other), Result::Ok);
             // Two images now have a clear outstanding, with different values. Each must get its
             // own: 0.25 for the first, which hides the quad, and 0.75 for the other.
             clearDepth(nullptr, 0.75f);
             ASSERT_EQ(device_->SetDepthStencilSurface(first), Result::Ok);
             drawInFront();
             // Read inside the script because the checks after it look only at the first image.
             float stored = 0.0f;
             ASSERT_TRUE(gfx::sdl::ReadSurfaceDepth(other, 40, 40, &stored));
             EXPECT_NEAR(stored, 0.75f, 1e-4f);
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"a draw into other targets between",
         [&](gfx::Surface* first, gfx::Surface* other) {
             clearDepth(nullptr, 0.25f);
             ASSERT_EQ(device_->SetDepthStencilSurface(other), Result::Ok);
             Set(RenderState::DepthEnable, 1);
             Set(RenderState::DepthWriteEnable, 1);
             // Both green quads lie outside the top left quarter, so (8, 8) still answers for
             // drawInFront alone. One is drawn with another depth image and one with none, and
             // neither may use up or lose the first image's clear.
             DrawRect(32, 32, kSize, kSize, 0xFF00FF00u, 0.75f);
             ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
             DrawRect(32, 32, kSize, kSize, 0xFF00FF00u, 0.75f);
             ASSERT_EQ(device_->SetDepthStencilSurface(first), Result::Ok);
             drawInFront();
         },
         0.25f, 0.25f, 3, kGrey, 0xFF00FF00u},
        {"the same clear after a draw that writes the depth",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 1.0f);
             Set(RenderState::DepthEnable, 1);
             Set(RenderState::DepthWriteEnable, 1);
             DrawRect(0, 0, kSize, kSize, 0xFFFF0000u, 0.25f);
             Set(RenderState::DepthEnable, 0);
             // The value equals that of the previous clear, but the draw has since written 0.25,
             // so the clear must not be skipped as a repeat. Skipped, it would leave 0.25 at both
             // points.
             clearDepth(nullptr, 1.0f);
         },
         1.0f, 1.0f, 3, 0xFFFF0000u, 0xFFFF0000u},
        {"the same clear after a clear of the depth and the stencil",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 1.0f);
             // This clear goes by another path, with the stencil, and changes the depth to 0.25
             // and the stencil to 0. The repeat of 1 after it is a real change again, and the 0 in
             // the stencil must stay.
             ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 0.25f, 0), Result::Ok);
             clearDepth(nullptr, 1.0f);
         },
         1.0f, 1.0f, 0, kGrey, kGrey},
        {"another value",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 1.0f);
             clearDepth(nullptr, 0.25f);
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"a corner to the last value between",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 1.0f);
             // The last value cleared is now 0.25, but only for the corner. The whole clear to
             // 0.25 that follows must still be done, or (40, 40) would keep 1.
             clearDepth(&corner, 0.25f);
             clearDepth(nullptr, 0.25f);
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"the same clear of another image between",
         [&](gfx::Surface* first, gfx::Surface* other) {
             clearDepth(nullptr, 1.0f);
             ASSERT_EQ(device_->SetDepthStencilSurface(other), Result::Ok);
             // The other image gets 0.25 last, and then the first is asked for the same value.
             // Remembering the value without the image it belongs to would skip the first image's
             // clear and leave it at 1.
             clearDepth(nullptr, 0.25f);
             ASSERT_EQ(device_->SetDepthStencilSurface(first), Result::Ok);
             clearDepth(nullptr, 0.25f);
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
        {"a copy and a present between",
         [&](gfx::Surface*, gfx::Surface*) {
             clearDepth(nullptr, 0.25f);
             // Neither the copy of a colour surface nor the end of the frame touches the depth, so
             // the clear may stay held through both. The draw in the next frame must still meet
             // 0.25.
             Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
             Ref<gfx::Surface> copy = Ref<gfx::Surface>::Adopt(device_->CreateRenderTarget(
                 kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
             ASSERT_TRUE(copy);
             ASSERT_EQ(device_->StretchRect(back.Get(), nullptr, copy.Get(), nullptr, gfx::TextureFilter::Point),
                       Result::Ok);
             Show();
             Begin();
             drawInFront();
         },
         0.25f, 0.25f, 3, kGrey, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<gfx::Surface> first = depthImage();
        Ref<gfx::Surface> other = depthImage();
        ASSERT_TRUE(first && other);
        ASSERT_EQ(device_->SetDepthStencilSurface(first.Get()), Result::Ok);
        // Gives every point a known start, depth 1 and stencil 3, so that an expected value that
        // differs can only come from the script.
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 1.0f, 3), Result::Ok);
        c.script(first.Get(), other.Get());
        Show();
        EXPECT_EQ(BackPixel(8, 8), c.drawnColour);
        EXPECT_EQ(BackPixel(40, 40), c.restColour);
        // Reading the depth is itself one of the events that must bring a held clear in. For the
        // cases without a draw after their last clear, this is where it shows.
        float stored = 0.0f;
        ASSERT_TRUE(gfx::sdl::ReadSurfaceDepth(first.Get(), 4, 4, &stored));
        EXPECT_NEAR(stored, c.cornerDepth, 1e-4f);
        ASSERT_TRUE(gfx::sdl::ReadSurfaceDepth(first.Get(), 40, 40, &stored));
        EXPECT_NEAR(stored, c.restDepth, 1e-4f);
        std::uint32_t s = 0;
        ASSERT_TRUE(gfx::sdl::ReadSurfaceStencil(first.Get(), 40, 40, &s));
        EXPECT_EQ(s, c.stencil);
        // Taken off the device before first and other are released at the end of the round.
        ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
        Begin();
    }
    Show();
}

// Draws into other targets leave a clear of the depth alone held: the frame's clear of the whole
// depth and stencil after them writes over it, so that the held clear is never done and the
// frame counts no pass of the depth alone.
TEST_F(GlDrawTest, DrawsElsewhereLeaveTheHeldClearForTheWholeClear) {
    Ref<gfx::Surface> depth = Ref<gfx::Surface>::Adopt(
        device_->CreateDepthStencilSurface(kSize, kSize, gfx::Format::D24S8, gfx::MultisampleType::None, 0, false));
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(16, 16, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(depth && target);
    Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
    // Switched on before the first clear so that its pass, if it were made, would be counted.
    ASSERT_TRUE(gfx::sdl::CountPasses(device_.Get(), true));
    ASSERT_EQ(device_->SetDepthStencilSurface(depth.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth, 0, 0.25f, 0), Result::Ok);
    // The depth image comes off before the smaller target is set, so the draw in between has no
    // tie to the image whose clear is held.
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
    ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
    DrawRect(0, 0, 16, 16, 0xFF00FF00u);
    ASSERT_EQ(device_->SetRenderTarget(0, back.Get()), Result::Ok);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 0.5f, 0), Result::Ok);
    Set(RenderState::DepthEnable, 1);
    Set(RenderState::DepthWriteEnable, 0);
    Set(RenderState::DepthFunc, gfx::StateValue(gfx::CompareFunc::Less));
    // 0.375 passes Less against 0.5 but would fail against 0.25, so a red pixel shows that the
    // second clear's value is the one in place.
    DrawRect(0, 0, kSize, kSize, 0xFFFF0000u, 0.375f);
    Set(RenderState::DepthEnable, 0);
    Show();
    // Fetched after Show has ended the frame and before the counting is switched off.
    const std::vector<gfx::sdl::PassCounts> passes = gfx::sdl::LastFramePasses(device_.Get());
    ASSERT_TRUE(gfx::sdl::CountPasses(device_.Get(), false));
    EXPECT_EQ(BackPixel(8, 8), 0xFFFF0000u);  // 0.375 in front of the 0.5 the whole clear wrote
    Begin();
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        // A held clear that had to be carried out by itself would appear as a pass with a depth
        // image and no colour target.
        EXPECT_FALSE(passes[i].depth && passes[i].colourTargets == 0) << "a pass of the depth alone";
        // Each rectangle hands the driver its two triangles, and its corners are shaded.
        if (passes[i].fragmentsKnown) {
            // The counters are compared only where the pass says they are known. DrawRect makes
            // two triangles, so a pass with one draw must report 2 primitives, and an empty pass 0
            // primitives and no shaded vertices.
            EXPECT_EQ(passes[i].primitivesSubmitted, 2u * passes[i].draws);
            EXPECT_EQ(passes[i].verticesShaded > 0, passes[i].draws > 0);
        }
    }
    std::uint32_t clears = 0;
    for (const gfx::sdl::PassCounts& p : passes) clears += p.clears;
    // Carrying out the held clear as well would make this 2.
    EXPECT_EQ(clears, 1u);  // the whole depth and stencil alone
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
}

// Two overlapping squares mark the stencil and a third draw tests it. The squares span 10 to 20
// and 15 to 25, which leaves four regions with the values 5, 6, 1 and 0, and one pixel is sampled
// in each.
TEST_F(GlDrawTest, StencilMarksAndTests) {
    Ref<gfx::Surface> depth = Ref<gfx::Surface>::Adopt(
        device_->CreateDepthStencilSurface(kSize, kSize, gfx::Format::D24S8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(depth);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearStencil, 0, 1.0f, 0), Result::Ok);
    Set(RenderState::StencilEnable, 1);
    Set(RenderState::StencilFunc, gfx::StateValue(gfx::CompareFunc::Always));
    Set(RenderState::StencilRef, 5);
    Set(RenderState::StencilPass, gfx::StateValue(gfx::StencilOp::Replace));
    DrawRect(10, 10, 20, 20, 0xFFFF0000u);
    // Increment adds to what is stored and takes no account of the reference 5: the overlap goes
    // from 5 to 6, and the rest of the second square from 0 to 1.
    Set(RenderState::StencilPass, gfx::StateValue(gfx::StencilOp::Increment));
    DrawRect(15, 15, 25, 25, 0xFF00FF00u);
    // Keep makes the last draw a pure test, so the values read back below are still those of the
    // two marking draws.
    Set(RenderState::StencilPass, gfx::StateValue(gfx::StencilOp::Keep));
    Set(RenderState::StencilFunc, gfx::StateValue(gfx::CompareFunc::Equal));
    // Only the overlap holds 6, so the large blue rectangle may colour nothing else. (30, 30) lies
    // inside it with a stencil of 0 and stays grey.
    Set(RenderState::StencilRef, 6);
    DrawRect(0, 0, 40, 40, 0xFF0000FFu);
    Show();
    std::uint32_t s = 0;
    ASSERT_TRUE(gfx::sdl::ReadSurfaceStencil(depth.Get(), 12, 12, &s));
    EXPECT_EQ(s, 5u);
    ASSERT_TRUE(gfx::sdl::ReadSurfaceStencil(depth.Get(), 17, 17, &s));
    EXPECT_EQ(s, 6u);
    ASSERT_TRUE(gfx::sdl::ReadSurfaceStencil(depth.Get(), 22, 22, &s));
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(BackPixel(12, 12), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(17, 17), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(22, 22), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(30, 30), kGrey);
}

// The filled triangle comes after the wireframe rectangle in the same frame, so the fill mode also
// has to change back between two draws.
TEST_F(GlDrawTest, WireframeAndFlatShading) {
    Set(RenderState::FillMode, gfx::StateValue(gfx::FillMode::Wireframe));
    DrawRect(4, 4, 20, 20, 0xFFFFFFFFu);
    Set(RenderState::FillMode, gfx::StateValue(gfx::FillMode::Solid));
    Set(RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    // Three different corner colours, so any blending between them shows. The flat colour must be
    // the first vertex's red; OpenGL's own default takes the last vertex, which would give blue.
    std::vector<ScreenVertex> triangle{{30, 4, 0.5f, 1, 0xFFFF0000u, 0, 0},
                                       {60, 4, 0.5f, 1, 0xFF00FF00u, 0, 0},
                                       {30, 34, 0.5f, 1, 0xFF0000FFu, 0, 0}};
    Draw(gfx::PrimitiveType::TriangleList, triangle, 1);
    Show();
    EXPECT_EQ(BackPixel(12, 12), kGrey);       // inside the wire rectangle
    // The edge at y = 4 runs along the border between pixel rows 3 and 4, so either row may carry
    // the line.
    EXPECT_TRUE(BackPixel(12, 3) != kGrey || BackPixel(12, 4) != kGrey);  // on its top edge
    EXPECT_EQ(BackPixel(40, 10), 0xFFFF0000u);  // the first vertex's colour all over
    EXPECT_EQ(BackPixel(34, 25), 0xFFFF0000u);
}

// Dynamic buffers locked with discard and without overwriting, and a read-only lock of what was
// written, drawn from one buffer.
TEST_F(GlDrawTest, BufferLocksDrawWhatWasWritten) {
    const auto size = static_cast<std::uint32_t>(6 * sizeof(ScreenVertex));
    // Room for two rectangles of six vertices: the first half for the discards, the second for the
    // write that goes on without overwriting.
    Ref<gfx::VertexBuffer> buffer = Ref<gfx::VertexBuffer>::Adopt(device_->CreateVertexBuffer(
        size * 2, gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default));
    ASSERT_TRUE(buffer);
    // Set once for all three dynamic draws, so a lock with discard must not break the binding to
    // the buffer.
    ASSERT_EQ(device_->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, size, &data, gfx::kLockDiscard), Result::Ok);
    // The vector from Rect is a temporary that lives to the end of this statement, long enough for
    // the copy.
    std::memcpy(data, Rect(0, 0, 8, 8, 0xFFFF0000u).data(), size);
    ASSERT_EQ(buffer->Unlock(), Result::Ok);
    ASSERT_EQ(device_->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), Result::Ok);
    // Starts at the byte offset size, right behind the six vertices already drawn, so the promise
    // not to overwrite holds. The draw after it starts at vertex 6 to match.
    ASSERT_EQ(buffer->Lock(size, size, &data, gfx::kLockNoOverwrite), Result::Ok);
    std::memcpy(data, Rect(10, 0, 18, 8, 0xFF00FF00u).data(), size);
    ASSERT_EQ(buffer->Unlock(), Result::Ok);
    ASSERT_EQ(device_->DrawPrimitive(gfx::PrimitiveType::TriangleList, 6, 2), Result::Ok);
    // Goes over the bytes of the red rectangle after it was drawn. The red at (4, 4) must still
    // appear, so the discard may not disturb the earlier draw.
    ASSERT_EQ(buffer->Lock(0, size, &data, gfx::kLockDiscard), Result::Ok);
    std::memcpy(data, Rect(20, 0, 28, 8, 0xFF0000FFu).data(), size);
    ASSERT_EQ(buffer->Unlock(), Result::Ok);
    ASSERT_EQ(device_->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), Result::Ok);

    Ref<gfx::VertexBuffer> readable = FilledBuffer(device_.Get(), Rect(30, 0, 38, 8, 0xFFFFFF00u));
    ASSERT_TRUE(readable);
    // Offset 0 and size 0 stand for the whole buffer. The read-only lock must give back what was
    // written, and the draw after it shows that reading left the buffer usable.
    ASSERT_EQ(readable->Lock(0, 0, &data, gfx::kLockReadOnly), Result::Ok);
    EXPECT_EQ(static_cast<const ScreenVertex*>(data)[0].color, 0xFFFFFF00u);
    ASSERT_EQ(readable->Unlock(), Result::Ok);
    ASSERT_EQ(device_->SetStreamSource(0, readable.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
    ASSERT_EQ(device_->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), Result::Ok);
    Show();
    EXPECT_EQ(BackPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(14, 4), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(24, 4), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(34, 4), 0xFFFFFF00u);
}

// Indexed draws with a base vertex, in both index sizes.
TEST_F(GlDrawTest, IndexedDrawsWithABaseVertex) {
    std::vector<ScreenVertex> vertices = Rect(0, 0, 1, 1, 0);  // two unused vertices in front
    vertices.resize(2);
    const std::vector<ScreenVertex> quad = Rect(8, 8, 16, 16, 0xFF00FFFFu);
    // Rect gives six vertices for two triangles; 0, 1, 2 and 5 are the four distinct corners,
    // which the indices 0, 1, 2 and 2, 1, 3 then share.
    vertices.insert(vertices.end(), {quad[0], quad[1], quad[2], quad[5]});
    Ref<gfx::VertexBuffer> buffer = FilledBuffer(device_.Get(), vertices);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(device_->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
    void* data = nullptr;
    for (gfx::IndexFormat format : {gfx::IndexFormat::Index16, gfx::IndexFormat::Index32}) {
        SCOPED_TRACE(static_cast<int>(format));
        const bool wide = format == gfx::IndexFormat::Index32;
        // Eight indices: 16 bytes at two bytes each, or 32 at four.
        Ref<gfx::IndexBuffer> indices =
            Ref<gfx::IndexBuffer>::Adopt(device_->CreateIndexBuffer(wide ? 32 : 16, 0, format, gfx::Pool::Managed));
        ASSERT_TRUE(indices);
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), Result::Ok);
        // The two 9s would reach vertex 11, past the six there are, so a start index that was
        // ignored would not draw the quad properly.
        const std::uint32_t order[] = {9, 9, 0, 1, 2, 2, 1, 3};  // two unused indices in front
        for (std::size_t i = 0; i < std::size(order); ++i) {
            if (wide) {
                static_cast<std::uint32_t*>(data)[i] = order[i];
            } else {
                static_cast<std::uint16_t*>(data)[i] = static_cast<std::uint16_t>(order[i]);
            }
        }
        ASSERT_EQ(indices->Unlock(), Result::Ok);
        ASSERT_EQ(device_->SetIndices(indices.Get()), Result::Ok);
        // After the type come the base vertex 2, the lowest index 0 and the vertex count 4, both
        // counted from the base, then the start index 2 and two triangles.
        ASSERT_EQ(device_->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 2, 0, 4, 2, 2), Result::Ok);
        Show();
        EXPECT_EQ(BackPixel(8, 8), 0xFF00FFFFu);
        EXPECT_EQ(BackPixel(15, 15), 0xFF00FFFFu);
        EXPECT_EQ(BackPixel(16, 16), kGrey);
        Begin();
    }
    Show();
}

// An index buffer written again between two draws from the same buffers: the second draw takes
// the new indices.
TEST_F(GlDrawTest, AnIndexBufferWrittenBetweenDrawsDrawsItsNewIndices) {
    const std::vector<ScreenVertex> left = Rect(0, 0, 8, 8, 0xFFFF0000u);
    const std::vector<ScreenVertex> right = Rect(10, 0, 18, 8, 0xFF00FF00u);
    std::vector<ScreenVertex> vertices = left;
    vertices.insert(vertices.end(), right.begin(), right.end());
    Ref<gfx::VertexBuffer> buffer = FilledBuffer(device_.Get(), vertices);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(device_->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
    // 12 bytes hold one rectangle's six 16-bit indices, so the second round has to replace all of
    // the first.
    Ref<gfx::IndexBuffer> indices = Ref<gfx::IndexBuffer>::Adopt(
        device_->CreateIndexBuffer(12, gfx::kUsageDynamic, gfx::IndexFormat::Index16, gfx::Pool::Default));
    ASSERT_TRUE(indices);
    ASSERT_EQ(device_->SetIndices(indices.Get()), Result::Ok);
    // The indices run from 0 to 5 for the red rectangle and from 6 to 11 for the green. Both must
    // show at the end: red missing means the first draw took the later indices, and green missing
    // means the second kept the old ones.
    for (std::uint16_t first : {0, 6}) {
        void* data = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, &data, gfx::kLockDiscard), Result::Ok);
        for (std::uint16_t i = 0; i < 6; ++i) static_cast<std::uint16_t*>(data)[i] = static_cast<std::uint16_t>(first + i);
        ASSERT_EQ(indices->Unlock(), Result::Ok);
        ASSERT_EQ(device_->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 12, 0, 2), Result::Ok);
    }
    Show();
    EXPECT_EQ(BackPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(14, 4), 0xFF00FF00u);
}

// An indexed strip of pieces joined by repeated indices, as the ground and the roads draw
// theirs: two squares, each corner its own colour, each square's corners in the order (left,
// top), (right, top), (left, bottom), (right, bottom) drawn as 0, 2, 1, 3, the second joined by
// 3, 4. Flat shading gives each triangle the colour of the strip's corner it starts at, and the
// culling shows the facing of every triangle.
TEST_F(GlDrawTest, AnIndexedStripDrawsItsPiecesWholeAndNothingOfItsJoins) {
    constexpr std::uint32_t kTopLeft = 0xFFFF0000u;
    constexpr std::uint32_t kTopRight = 0xFF00FF00u;
    constexpr std::uint32_t kBottomLeft = 0xFF0000FFu;
    constexpr std::uint32_t kBottomRight = 0xFFFFFF00u;
    std::vector<ScreenVertex> vertices;
    // The squares span 4 to 16 and 24 to 36, with eight columns between them in which a stray
    // triangle of the join would show.
    for (const float left : {4.0f, 24.0f}) {
        const float right = left + 12.0f;
        vertices.insert(vertices.end(), {{left, 4, 0.5f, 1, kTopLeft, 0, 0},
                                         {right, 4, 0.5f, 1, kTopRight, 0, 0},
                                         {left, 16, 0.5f, 1, kBottomLeft, 0, 0},
                                         {right, 16, 0.5f, 1, kBottomRight, 0, 0}});
    }
    Ref<gfx::VertexBuffer> buffer = FilledBuffer(device_.Get(), vertices);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(device_->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
    Ref<gfx::IndexBuffer> indices =
        Ref<gfx::IndexBuffer>::Adopt(device_->CreateIndexBuffer(20, 0, gfx::IndexFormat::Index16, gfx::Pool::Managed));
    ASSERT_TRUE(indices);
    const auto fill = [&indices](std::initializer_list<std::uint16_t> order) {
        void* data = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), Result::Ok);
        std::memcpy(data, std::data(order), order.size() * sizeof(std::uint16_t));
        ASSERT_EQ(indices->Unlock(), Result::Ok);
    };
    // A fatal assertion inside the lambda only returns from the lambda, so this wrapper is what
    // stops the test when filling fails.
    ASSERT_NO_FATAL_FAILURE(fill({0, 2, 1, 3, 3, 4, 4, 6, 5, 7}));
    ASSERT_EQ(device_->SetIndices(indices.Get()), Result::Ok);
    Set(RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));

    struct Case {
        const char* what;
        // The triangle 0, 2, 1 goes top left, bottom left, top right, which is counter-clockwise
        // on the screen. Culling Clockwise therefore keeps the squares and culling
        // CounterClockwise removes them.
        gfx::CullMode cull;
        std::uint32_t startIndex;
        std::uint32_t triangles;
        std::initializer_list<std::uint16_t> refill;  // written before the draw when not empty
        bool first;
        bool second;
    };
    const Case cases[] = {
        {"the whole strip", gfx::CullMode::Clockwise, 0, 8, {}, true, true},
        {"the whole strip, its faces culled", gfx::CullMode::CounterClockwise, 0, 8, {}, false, false},
        {"from the second square's first index", gfx::CullMode::Clockwise, 6, 2, {}, false, true},
        {"the first square alone", gfx::CullMode::Clockwise, 0, 2, {}, true, false},
        {"the strip written again with its squares swapped", gfx::CullMode::Clockwise, 0, 2, {4, 6, 5, 7, 7, 0, 0, 2, 1, 3},
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refill.size() != 0) {
            // The new order stays in the buffer for later rounds, so the case that refills stands
            // last. Its two triangles come from 4, 6, 5, 7 and draw the second square; with the
            // old indices the first one would appear.
            ASSERT_NO_FATAL_FAILURE(fill(c.refill));
        }
        Set(RenderState::CullMode, gfx::StateValue(c.cull));
        // The base vertex is 0 and all eight vertices stay in range, whichever part of the strip
        // the case picks by its start index and triangle count.
        ASSERT_EQ(device_->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 0, 8, c.startIndex, c.triangles),
                  Result::Ok);
        Show();
        for (const auto& [left, drawn] : {std::pair{4u, c.first}, std::pair{24u, c.second}}) {
            // Above the diagonal the first triangle (its top-left corner's colour), below it the
            // second, which starts at the strip's second corner, the bottom-left one.
            EXPECT_EQ(BackPixel(left + 2, 6), drawn ? kTopLeft : kGrey) << left;
            // The offsets here add up to 9 + 9 = 18, past the 12 of the diagonal, so the pixel is
            // in the second triangle. The column left + 11 used below is the last one a square of
            // width 12 covers, which checks its right-hand corners.
            EXPECT_EQ(BackPixel(left + 9, 13), drawn ? kBottomLeft : kGrey) << left;
            EXPECT_EQ(BackPixel(left + 11, 4), drawn ? kTopLeft : kGrey) << left;
            EXPECT_EQ(BackPixel(left + 11, 15), drawn ? kBottomLeft : kGrey) << left;
        }
        // Nothing between the squares, where the join's empty triangles lie.
        EXPECT_EQ(BackPixel(20, 10), kGrey);
        Begin();
    }
    Show();
}

// What the stage-0 modes of the 2-D drawing do with a texture and the vertex colour.
TEST_F(GlDrawTest, StageZeroModes) {
    Ref<gfx::Texture> texture =
        Ref<gfx::Texture>::Adopt(device_->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    *static_cast<std::uint32_t*>(locked.bits) = 0x80FF8040u;
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    struct Mode {
        gfx::TextureOp color;
        gfx::TextureOp alpha;
        std::uint32_t expected;
    };
    // Half intensity in all four channels: Modulate about halves the texel, and Modulate2x about
    // restores it.
    constexpr std::uint32_t kDiffuse = 0x80808080u;
    // Modulate turns the texel's FF, 80, 40 into 80, 40, 20, and 2x gives FF, 80, 40, with red
    // clamped from 0x100. With the alpha operation disabled the diffuse 0x80 passes through, while
    // Modulate gives 0x80 * 0x80 / 0xFF, about 0x40.
    const Mode modes[] = {
        {gfx::TextureOp::Disable, gfx::TextureOp::Disable, kDiffuse},
        {gfx::TextureOp::Modulate, gfx::TextureOp::Disable, 0x80804020u},
        {gfx::TextureOp::Modulate2x, gfx::TextureOp::Disable, 0x80FF8040u},
        {gfx::TextureOp::Modulate, gfx::TextureOp::Modulate, 0x40804020u},
        {gfx::TextureOp::Modulate2x, gfx::TextureOp::Modulate2x, 0x80FF8040u},
    };
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(target);
    ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0, 1.0f, 0), Result::Ok);
    // Only the second argument is set here; the expected values take the first to be the texture.
    ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::kStageArgDiffuse), Result::Ok);
    ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::kStageArgDiffuse), Result::Ok);
    for (std::size_t n = 0; n < std::size(modes); ++n) {
        ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(modes[n].color)),
                  Result::Ok);
        ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::AlphaOp, gfx::StateValue(modes[n].alpha)),
                  Result::Ok);
        const float x = static_cast<float>(n) * 4;
        DrawRect(x, 0, x + 2, 2, kDiffuse);
    }
    Show();
    for (std::size_t n = 0; n < std::size(modes); ++n) {
        std::uint32_t actual = 0;
        ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(target.Get(), static_cast<std::uint32_t>(n) * 4, 0, &actual));
        EXPECT_TRUE(Near(actual, modes[n].expected)) << "mode " << n << std::hex << ": expected 0x"
                                                     << modes[n].expected << ", got 0x" << actual;
    }
}

// Textures and vertex buffers made and filled on a loader thread while frames go on stay in their
// host copies until the drawing thread first uses them, and then draw right.
TEST_F(GlDrawTest, ResourcesMadeOnALoaderThreadDrawRight) {
    constexpr std::uint32_t kPairs = 25;
    // Red rises and blue falls by 10 for each i, so each pair has its own colour. The largest i,
    // 24, gives 240 and 15, or 0xFFF0000F, still within a byte.
    const auto colorOf = [](std::uint32_t i) { return 0xFF000000u | (i * 10u) << 16 | (255u - i * 10u); };
    const auto placeOf = [](std::uint32_t i) { return static_cast<float>(i % 8) * 8; };
    std::vector<Ref<gfx::Texture>> textures(kPairs);
    std::vector<Ref<gfx::VertexBuffer>> buffers(kPairs);
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::thread loader([&] {
        for (std::uint32_t i = 0; i < kPairs && !failed; ++i) {
            textures[i] = Ref<gfx::Texture>::Adopt(
                device_->CreateTexture(2, 2, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
            gfx::LockedRect locked;
            if (!textures[i] || textures[i]->LockRect(0, &locked, nullptr, 0) != Result::Ok) {
                failed = true;
                // Leaves the loop but still reaches the store to done, without which the frame
                // loop below would never end.
                break;
            }
            for (std::uint32_t y = 0; y < 2; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
                row[0] = row[1] = colorOf(i);
            }
            failed = failed || textures[i]->UnlockRect(0) != Result::Ok;
            const float x = placeOf(i);
            const float y = static_cast<float>(i / 8) * 8;
            // White vertices, so that the colour on the screen is the texture's own.
            buffers[i] = FilledBuffer(device_.Get(), Rect(x, y, x + 4, y + 4, 0xFFFFFFFFu));
            failed = failed || !buffers[i];
        }
        done = true;
    });
    // Keeps frames going for as long as the loader works, so that creation, locks and draws'
    // frames run side by side.
    while (!done) {
        Show();
        Begin();
    }
    // Comes before the assertion: a fatal assertion returns from the test, and destroying a thread
    // that has not been joined ends the program.
    loader.join();
    ASSERT_FALSE(failed);
    for (std::uint32_t i = 0; i < kPairs; ++i) {
        ASSERT_EQ(device_->SetTexture(0, textures[i].Get()), Result::Ok);
        ASSERT_EQ(device_->SetStreamSource(0, buffers[i].Get(), 0, sizeof(ScreenVertex)), Result::Ok);
        // The first use of each texture and buffer on this thread, where their contents must
        // arrive complete.
        ASSERT_EQ(device_->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), Result::Ok);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    for (std::uint32_t i = 0; i < kPairs; ++i) {
        const auto x = static_cast<std::uint32_t>(placeOf(i));
        const std::uint32_t y = i / 8 * 8;
        EXPECT_EQ(BackPixel(x + 1, y + 1), colorOf(i)) << i;
        // Each square is 4 wide and the next starts 8 further on, so x + 5 lies in the gap and
        // must still be grey.
        EXPECT_EQ(BackPixel(x + 5, y + 1), kGrey) << i;
    }
}

// A frame a test never looks at: what it draws into the screen and into targets of the screen's
// size is dropped, the clears still clear, and a smaller target (one the game keeps from frame to
// frame) is drawn as ever; once the frames are looked at again, every draw shows.
TEST_F(GlDrawTest, DroppedScreenDrawsLeaveTheScreenAndItsSizeUnshadedAndDrawTheSmallerTargets) {
    // Ties the switch, which is not part of this device object, to a scope: it goes off at the end
    // of the block and also when a fatal assertion returns early.
    struct Dropped {
        Dropped() { platform::sdl::SetScreenDrawsDropped(true); }
        ~Dropped() { platform::sdl::SetScreenDrawsDropped(false); }
    };
    Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
    Ref<gfx::Surface> screenSized = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    Ref<gfx::Surface> smaller = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(kSize / 2, kSize / 2, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(back && screenSized && smaller);
    Set(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    DiffuseOnly();
    // Uses EXPECT_TRUE because a fatal assertion cannot stand in a function that returns a value.
    // (4, 4) lies inside the 8 by 8 rectangle that is drawn into each target.
    const auto pixel = [](gfx::Surface* surface) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(surface, 4, 4, &argb));
        return argb;
    };
    {
        Dropped dropped;
        // The back buffer comes last so that it is still the target when the first draw after the
        // block is made.
        for (gfx::Surface* target : {screenSized.Get(), smaller.Get(), back.Get()}) {
            ASSERT_EQ(device_->SetRenderTarget(0, target), Result::Ok);
            ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
            DrawRect(0, 0, 8, 8, 0xFFFF0000u);
        }
        // Blue means the clear was done and the draw dropped, and red means the draw went through.
        // The smaller target alone may be red.
        EXPECT_EQ(pixel(screenSized.Get()), 0xFF0000FFu);
        EXPECT_EQ(pixel(smaller.Get()), 0xFFFF0000u);
        EXPECT_EQ(BackPixel(4, 4), 0xFF0000FFu);
    }
    // Green has not been used before, so seeing it in the back buffer and then in the target of
    // the same size shows that drawing is back and that neither holds an older result.
    DrawRect(0, 0, 8, 8, 0xFF00FF00u);
    ASSERT_EQ(device_->SetRenderTarget(0, screenSized.Get()), Result::Ok);
    DrawRect(0, 0, 8, 8, 0xFF00FF00u);
    Show();
    EXPECT_EQ(BackPixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(pixel(screenSized.Get()), 0xFF00FF00u);
}

// The scene's own passes, marked as this frame's alone: in a frame nobody looks at their clears,
// draws and copies go unrasterised, whatever the target's size, so a smaller target keeps what it
// held; unmarked, or in a frame that is looked at, they are done as ever.
TEST_F(GlDrawTest, FrameOnlyDrawsOfAFrameNobodyLooksAtLeaveEveryTargetAsItWas) {
    struct Case {
        const char* name;
        bool dropped;
        bool marked;
        std::uint32_t target;  // what the smaller target holds after the clear, draw and copy
        std::uint32_t copy;    // what the copy's destination holds
    };
    constexpr std::uint32_t kBefore = 0xFF00FF00u;
    constexpr std::uint32_t kDrawn = 0xFFFF0000u;
    const Case cases[] = {
        {"looked at, unmarked", false, false, kDrawn, kDrawn},
        {"looked at, marked", false, true, kDrawn, kDrawn},
        {"unseen, unmarked", true, false, kDrawn, kDrawn},
        {"unseen, marked", true, true, kBefore, kBefore},
    };
    const auto pixel = [](gfx::Surface* surface) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(surface, 4, 4, &argb));
        return argb;
    };
    Set(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    DiffuseOnly();
    for (const Case& c : cases) {
        Ref<gfx::Surface> smaller = Ref<gfx::Surface>::Adopt(device_->CreateRenderTarget(
            kSize / 2, kSize / 2, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
        Ref<gfx::Surface> copy = Ref<gfx::Surface>::Adopt(device_->CreateRenderTarget(
            kSize / 2, kSize / 2, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
        ASSERT_TRUE(smaller && copy);
        // Both surfaces get the starting green while the two switches are off, so this clear is
        // certain to be done. The copy then tells a skipped StretchRect from one that was carried
        // out.
        for (gfx::Surface* target : {smaller.Get(), copy.Get()}) {
            ASSERT_EQ(device_->SetRenderTarget(0, target), Result::Ok);
            ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kBefore, 1.0f, 0), Result::Ok);
        }
        ASSERT_EQ(device_->SetRenderTarget(0, smaller.Get()), Result::Ok);
        platform::sdl::SetScreenDrawsDropped(c.dropped);
        device_->SetFrameOnlyDraws(c.marked);
        // Blue is neither the starting colour nor the drawn one, so a blue pixel would mean that
        // the clear was done and the draw was not.
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
        DrawRect(0, 0, 8, 8, kDrawn);
        ASSERT_EQ(device_->StretchRect(smaller.Get(), nullptr, copy.Get(), nullptr, gfx::TextureFilter::Point),
                  Result::Ok);
        // Both switches go off before the surfaces are read, so the reads and the next case's
        // setup run as in an ordinary frame.
        device_->SetFrameOnlyDraws(false);
        platform::sdl::SetScreenDrawsDropped(false);
        EXPECT_EQ(pixel(smaller.Get()), c.target) << c.name;
        EXPECT_EQ(pixel(copy.Get()), c.copy) << c.name;
        // Makes the back buffer the target again before smaller and copy are released at the end
        // of the round.
        Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
        ASSERT_EQ(device_->SetRenderTarget(0, back.Get()), Result::Ok);
    }
}

}  // namespace
}  // namespace platform::gltest
