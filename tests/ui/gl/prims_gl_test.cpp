// The 2-D prims' masks and depths as pixels on the OpenGL device: overlapping sprites by depth in
// both orders, a blend-6 mask then a blend-3 sprite, a blend-11 box stopping a fill at depth 0.1,
// and the scissor clipping the rest of a flush.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/gl/engine_gl_fixture.h"
#include "tools/databuild/shader_pack_writer.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"

namespace {

using namespace zorel::gltest;

// The background: grey without alpha, so that what a mask writes is all the alpha there is.
constexpr std::uint32_t kClearGrey = 0x00404040u;

class PrimsGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        context_ = std::make_unique<Prim2DContext>();
        context_->Init();
        std::string pack;
        ASSERT_TRUE(databuild::WriteShaderPack(databuild::DemoShaderPrograms(), &pack));
        context_->MakeShaders(pack.data(), pack.size());
        device_->Clear(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kClearGrey), 1.0f, 0);
        // A white texture for every sprite, so that the prims' colours are what is drawn.
        white_ = device_->CreateTexture(4, 4, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        ASSERT_NE(white_, nullptr);
        auto* texture = static_cast<gfx::Texture*>(white_->entry.platformTexture);
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::Result::Ok);
        for (int y = 0; y < 4; ++y) std::memset(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, 0xFF, 16);
        ASSERT_EQ(texture->UnlockRect(0), gfx::Result::Ok);
    }
    void TearDown() override {
        context_.reset();
        if (white_ != nullptr) white_->Release();
        EngineGlTest::TearDown();
    }

    CPrimSprt Sprite(float x, float y, float size, std::uint32_t argb, float depth, std::uint32_t blend) {
        CPrimSprt s;
        s.SetBox({x, y}, {size, size});
        s.texture = &white_->entry;
        s.colour = Abgr(argb);
        s.depth = depth;
        s.SetBlendIndex(blend);
        return s;
    }
    template <class... P>
    void Flush(P&... prims) {
        (context_->QueuePrims(&prims, sizeof(P), kDrawKeyDefault), ...);
        context_->FlushDrawList(kDrawKeyDefault, 0);
    }
    // Colour without alpha: the back buffer's alpha holds what the masks wrote.
    std::uint32_t Rgb(std::uint32_t x, std::uint32_t y) { return Pixel(x, y) & 0x00FFFFFFu; }

    std::unique_ptr<Prim2DContext> context_;
    vhgl::CDX9Texture* white_ = nullptr;
};

TEST_F(PrimsGlTest, OverlappingSpritesShowTheNearerInBothOrders) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        device_->Clear(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kClearGrey), 1.0f, 0);
        CPrimSprt red = Sprite(0, 0, 20, 0xFFFF0000u, nearFirst ? 0.2f : 0.5f, 0);
        CPrimSprt green = Sprite(10, 10, 20, 0xFF00FF00u, nearFirst ? 0.5f : 0.2f, 0);
        Flush(red, green);
        device_->FlushPrimitiveBatch();
        Show();
        EXPECT_EQ(Rgb(5, 5), 0xFF0000u);
        EXPECT_EQ(Rgb(25, 25), 0x00FF00u);
        EXPECT_EQ(Rgb(15, 15), nearFirst ? 0xFF0000u : 0x00FF00u) << "the nearer one, drawn first or second";
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kClearGrey), 1.0f, 0));
    }
}

TEST_F(PrimsGlTest, AMaskThenAMaskedSprite) {
    CPrimSprt mask = Sprite(0, 0, 32, 0xFFFFFFFFu, 0.0f, 6);
    CPrimSprt inside = Sprite(0, 0, 64, 0xFFFF0000u, 0.0f, 3);
    Flush(mask, inside);
    Show();
    EXPECT_EQ(Rgb(16, 16), 0xFF0000u) << "inside the mask the sprite shows";
    EXPECT_EQ(Rgb(48, 48), 0x404040u) << "outside it the background stays";
    EXPECT_EQ(Rgb(48, 16), 0x404040u);
}

TEST_F(PrimsGlTest, ADepthOnlyBoxStopsAFillBehindIt) {
    CPrimBoxFill stop;
    stop.SetBox({0, 0}, {32, 32});
    stop.SetBlendIndex(11);
    stop.colour = Abgr(0xFFFFFFFFu);
    stop.depth = 0.0f;
    CPrimBoxFill fill;
    fill.SetBox({0, 0}, {64, 64});
    fill.colour = Abgr(0xFF0000FFu);
    fill.depth = 0.1f;
    Flush(stop, fill);
    Show();
    EXPECT_EQ(Rgb(16, 16), 0x404040u) << "the box writes no colour and its depth stops the fill";
    EXPECT_EQ(Rgb(48, 48), 0x0000FFu);
    EXPECT_EQ(Rgb(48, 16), 0x0000FFu);
}

TEST_F(PrimsGlTest, TheScissorClipsTheRestOfTheFlush) {
    CPrimScissor scissor;
    scissor.enabled = 1;
    scissor.x = 10;
    scissor.y = 20;
    scissor.width = 30;
    scissor.height = 20;
    CPrimSprt sprite = Sprite(0, 0, 64, 0xFF00FF00u, 0.0f, 0);
    Flush(scissor, sprite);
    Show();
    EXPECT_EQ(Rgb(10, 20), 0x00FF00u);
    EXPECT_EQ(Rgb(39, 39), 0x00FF00u);
    EXPECT_EQ(Rgb(9, 20), 0x404040u);
    EXPECT_EQ(Rgb(40, 30), 0x404040u);
    EXPECT_EQ(Rgb(20, 19), 0x404040u);
    EXPECT_EQ(Rgb(20, 40), 0x404040u);
}

// A frame cell as the atlas draws one, 20 x 20: an outer line, a lit line, the border and an inner
// line, then the face. Sliced as the balloon frame is (columns 8, 4, 8; rows 4, 12, 4) and
// stretched, the face runs up to the border's inner line with none of the line's colour in it,
// and the border's rows keep their own colours.
TEST_F(PrimsGlTest, AStretchedFrameKeepsItsFaceClearOfItsBorderLines) {
    constexpr std::uint32_t kOuter = 0xFF102030u, kLit = 0xFFF0F0F0u, kBorder = 0xFFD8D0B8u, kInner = 0xFFFF0000u,
                            kFace = 0xFF000080u;
    constexpr int kCell = 20;
    vhgl::CDX9Texture* cell = device_->CreateTexture(kCell, kCell, 1, vhgl::kFormatCodeA8R8G8B8, 0);
    ASSERT_NE(cell, nullptr);
    auto* texture = static_cast<gfx::Texture*>(cell->entry.platformTexture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::Result::Ok);
    for (int y = 0; y < kCell; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
        for (int x = 0; x < kCell; ++x) {
            const int in = std::min({x, y, kCell - 1 - x, kCell - 1 - y});
            row[x] = in == 0 ? kOuter : in == 1 ? kLit : in == 2 ? kBorder : in == 3 ? kInner : kFace;
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), gfx::Result::Ok);

    struct Case {
        const char* name;
        float width, height;
    } cases[] = {{"stretched both ways", 40, 60}, {"a middle row of a few pixels", 30, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kClearGrey), 1.0f, 0));
        }
        device_->Clear(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kClearGrey), 1.0f, 0);
        CPrimStretch9 frame;
        frame.texture = &cell->entry;
        frame.colour = Abgr(0xFFFFFFFFu);
        frame.SetBox({2, 2}, {c.width, c.height});
        frame.uvLeft = frame.uvTop = 0.0f;
        frame.uvRight = frame.uvBottom = 1.0f;
        frame.textureWidth = frame.textureHeight = kCell;
        frame.leftCap = frame.rightCap = frame.leftTexels = frame.rightTexels = 8;
        frame.middleColumnTexels = 4;
        frame.topCap = frame.bottomCap = frame.topTexels = frame.bottomTexels = 4;
        frame.middleRowTexels = 12;
        Flush(frame);
        Show();
        const auto bottom = static_cast<std::uint32_t>(2 + c.height);
        const auto right = static_cast<std::uint32_t>(2 + c.width);
        const std::uint32_t middle = 2 + static_cast<std::uint32_t>(c.width) / 2;
        // The border's rows and columns, top to bottom and left to right, at 1:1.
        const std::uint32_t lines[4] = {kOuter, kLit, kBorder, kInner};
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Rgb(middle, 2 + i), lines[i] & 0xFFFFFFu) << "top line " << i;
            EXPECT_EQ(Rgb(middle, bottom - 1 - i), lines[i] & 0xFFFFFFu) << "bottom line " << i;
            EXPECT_EQ(Rgb(2 + i, 2 + static_cast<std::uint32_t>(c.height) / 2), lines[i] & 0xFFFFFFu) << "left " << i;
            EXPECT_EQ(Rgb(right - 1 - i, 2 + static_cast<std::uint32_t>(c.height) / 2), lines[i] & 0xFFFFFFu)
                << "right " << i;
        }
        // Every pixel of the face, the middle row's first and last included.
        int unlike = 0;
        for (std::uint32_t y = 6; y < bottom - 4; ++y) {
            for (std::uint32_t x = 6; x < right - 4; ++x) unlike += Rgb(x, y) != (kFace & 0xFFFFFFu) ? 1 : 0;
        }
        EXPECT_EQ(unlike, 0) << "face pixels of another colour; the first face row reads " << std::hex
                             << Rgb(middle, 6) << ", the last " << Rgb(middle, bottom - 5);
    }
    cell->Release();
}

}  // namespace
