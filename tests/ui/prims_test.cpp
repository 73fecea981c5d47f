// The prims: hidden prims in a range, the effect copies, the shapes, the stretch slices, the font
// prim's alpha and single draw, the transform and fade prims, the effect prims and the blur's
// constants.
#include <gtest/gtest.h>

#include <vector>

#include "prim_fixture.h"
#include "render/render_manager.h"
#include "text/font_draw_list.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"

namespace {

using namespace zorel::test;

using PrimsTest = PrimTest;

// An interval along one axis. StretchSlices uses it for screen pixels in x or y and also for
// texture u, so the unit depends on which helper filled it.
struct Span {
    float from, to;
};

// The prims lie back to back in one struct, and the queue gets the address of the first with the
// byte size of the whole. A hidden prim must therefore still move the walk on by its own size, or
// the fill behind it would be missed or read from the wrong address.
TEST_F(PrimsTest, AHiddenPrimInARangeIsSteppedOver) {
    struct {
        CPrimSprt a;
        CPrimQuad hidden;
        CPrimBoxFill c;
    } range;
    range.a.SetBox({0, 0}, {4, 4});
    range.hidden.SetBox({10, 0}, {4, 4});
    range.hidden.SetHidden(true);
    range.c.SetBox({20, 0}, {4, 4});
    hl::ClearCalls(PlatformDevice());
    context_->QueuePrims(&range.a, sizeof range, kDrawKeyDefault);
    context_->FlushDrawList(kDrawKeyDefault, 0);
    const std::vector<DrawnQuad> quads = Quads();
    // Two quads, the second at x 20, show that the walk skipped the prim at x 10 and still landed
    // exactly on the fill after it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].left, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].left, 20.0f);
}

TEST_F(PrimsTest, EffectCopies) {
    CPrimSprt outline;
    outline.SetEffect(kPrimEffectOutline);
    outline.effectColour = 0xFF0000FFu;
    outline.colour = 0xFFFFFFFFu;
    outline.SetBox({100, 40}, {24, 24});
    // Copied once colours and box are set, so it differs from the outline sprite by its effect
    // alone. The glow includes the outline pass: 13 + 8 + 1 = 22 quads.
    CPrimSprt glow = outline;
    glow.SetEffect(kPrimEffectGlow);
    CPrimQuad quad;
    quad.SetEffect(kPrimEffectGlow);
    quad.SetBox({0, 0}, {8, 8});
    struct Case {
        const char* name;
        CPrim* prim;
        std::size_t size;
        std::size_t quads;
    } cases[] = {
        {"outline: eight copies, then the sprite", &outline, sizeof outline, 9},
        {"glow: thirteen copies at alpha 40, the outline, then the sprite", &glow, sizeof glow, 22},
        {"a quad draws no glow", &quad, sizeof quad, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearCalls(PlatformDevice());
        context_->QueuePrims(c.prim, c.size, kDrawKeyDefault);
        context_->FlushDrawList(kDrawKeyDefault, 0);
        EXPECT_EQ(Quads().size(), c.quads);
    }
    hl::ClearCalls(PlatformDevice());
    const std::vector<DrawnQuad> q = DrawRange(glow);
    ASSERT_EQ(q.size(), 22u);
    // Draw order is back to front: quads 0 to 12 are the glow, 13 to 20 the outline, 21 the
    // sprite. Glow copies keep the effect colour's low three bytes and take 0x28, which is 40, as
    // alpha.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(q[static_cast<std::size_t>(i)].colour, 0x280000FFu) << i;
    EXPECT_FLOAT_EQ(q[0].top, 35.0f) << "the first glow copy is 5 above";
    for (int i = 13; i < 21; ++i) EXPECT_EQ(q[static_cast<std::size_t>(i)].colour, 0xFF0000FFu) << i;
    // The first outline copy sits 1.5 pixels left of the sprite's 100. The sprite comes last, at
    // its own place and in its own colour, so the copies cannot cover it.
    EXPECT_FLOAT_EQ(q[13].left, 98.5f);
    EXPECT_FLOAT_EQ(q[21].left, 100.0f);
    EXPECT_EQ(q[21].colour, 0xFFFFFFFFu);
}

TEST_F(PrimsTest, Shapes) {
    CPrimBoxLine outline;
    outline.SetBox({50, 30}, {10, 6});
    outline.thickness = 2;
    std::vector<DrawnQuad> q = DrawRange(outline);
    ASSERT_EQ(q.size(), 4u);
    // Top and bottom run the full width, and the sides fill only what is left between them. With
    // the box from y 30 to 36 and a thickness of 2, the sides span 32 to 34, so no corner is
    // covered twice, which would show with a translucent colour.
    const float want[4][4] = {{50, 30, 60, 32}, {50, 34, 60, 36}, {50, 32, 52, 34}, {58, 32, 60, 34}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q[static_cast<std::size_t>(i)].left, want[i][0]) << i;
        EXPECT_FLOAT_EQ(q[static_cast<std::size_t>(i)].top, want[i][1]) << i;
        EXPECT_FLOAT_EQ(q[static_cast<std::size_t>(i)].right, want[i][2]) << i;
        EXPECT_FLOAT_EQ(q[static_cast<std::size_t>(i)].bottom, want[i][3]) << i;
    }
    // A fill needs both sides to reach a pixel, and an outline needs its thickness to do so as
    // well. The 10 x 10 box at thickness 0.5 thus gives one fill quad and no outline, while
    // exactly 1 passes everywhere.
    struct Case {
        const char* name;
        float width, height, thickness;
        std::size_t boxQuads, outlineQuads;
    } cases[] = {
        {"a box 0.5 wide", 0.5f, 10, 1, 0, 0},
        {"a box 10 x 0.9", 10, 0.9f, 1, 0, 0},
        {"an outline thinner than a pixel", 10, 10, 0.5f, 1, 0},
        {"a whole pixel", 1, 1, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrimBoxFill box;
        box.SetBox({0, 0}, {c.width, c.height});
        CPrimBoxLine line;
        line.SetBox({0, 0}, {c.width, c.height});
        line.thickness = c.thickness;
        EXPECT_EQ(DrawRange(box).size(), c.boxQuads);
        EXPECT_EQ(DrawRange(line).size(), c.outlineQuads);
    }
    CPrimBoxFill depthBox;
    depthBox.SetBox({0, 0}, {2, 2});
    // Far out of range on purpose: the clamped result stays just under 1.0, the value the fixture
    // clears the scene's depth to.
    depthBox.depth = 3.0f;
    q = DrawRange(depthBox);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].z, 0.9999f) << "depths are clamped";
}

TEST_F(PrimsTest, StretchSlices) {
    // Reduces each quad to its extent along the stretched axis, in draw order, so one table of
    // expected spans serves both directions.
    const auto spans = [](const std::vector<DrawnQuad>& q, bool x) {
        std::vector<Span> s;
        for (const DrawnQuad& d : q) s.push_back(x ? Span{d.left, d.right} : Span{d.top, d.bottom});
        return s;
    };
    const auto uSpans = [](const std::vector<DrawnQuad>& q) {
        std::vector<Span> s;
        for (const DrawnQuad& d : q) s.push_back(Span{d.u0, d.u1});
        return s;
    };
    // The caps ask for 10 pixels each. At length 100 the middle gets the 80 left over. At 15 they
    // no longer fit and take 7.5 each, and the middle is still drawn with no width, so three quads
    // come out. At length 36 the middle is 16 pixels for 16 texels, hence unscaled and sampled
    // without the inset.
    struct Case {
        const char* name;
        float length;
        bool horizontal;
        std::vector<Span> screen;
        Span middleU;  // the middle's U span as drawn
    } cases[] = {
        // A stretched middle is sampled half a texel (1 / 512) in from either end.
        {"caps 10 and 10 over 100", 100, true, {{0, 10}, {10, 90}, {90, 100}}, {0.533203125f, 0.591796875f}},
        {"caps shrink over 15", 15, true, {{0, 7.5f}, {7.5f, 7.5f}, {7.5f, 15}}, {0.533203125f, 0.591796875f}},
        {"a middle at its own size", 36, true, {{0, 10}, {10, 26}, {26, 36}}, {0.53125f, 0.59375f}},
        {"along y", 40, false, {{0, 10}, {10, 30}, {30, 40}}, {}},
        {"nothing for length 0", 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrimStretch3 s;
        s.texture = Texture(0);
        s.horizontal = c.horizontal ? 1 : 0;
        s.SetBox({0, 0}, c.horizontal ? SPrimPoint{c.length, 8} : SPrimPoint{8, c.length});
        // Cap sizes on screen are separate from their size in the texture: here 8 texels are
        // spread over 10 pixels.
        s.firstCap = s.lastCap = 10;
        s.uvLeft = s.uvTop = 0.5f;
        // The u values follow these fields and not the real texture, which the fixture makes 16 x
        // 16. From 0.5, a first cap of 8 / 256 ends at 0.53125, a middle of 16 / 256 at 0.59375
        // and the last cap at 0.625.
        s.textureWidth = s.textureHeight = 256;
        s.firstTexels = 8;
        s.middleTexels = 16;
        s.lastTexels = 8;
        const std::vector<DrawnQuad> q = DrawRange(s);
        const std::vector<Span> got = spans(q, c.horizontal);
        // Has to stop the test on a mismatch, since the loops below index both lists by the same
        // count.
        ASSERT_EQ(got.size(), c.screen.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].from, c.screen[i].from) << i;
            EXPECT_FLOAT_EQ(got[i].to, c.screen[i].to) << i;
        }
        // Length 0 draws nothing, so it has no u spans to compare. The vertical case is checked by
        // its screen spans alone.
        if (c.horizontal && !q.empty()) {
            const std::vector<Span> u = uSpans(q);
            const Span want[3] = {{0.5f, 0.53125f}, c.middleU, {0.59375f, 0.625f}};
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(u[static_cast<std::size_t>(i)].from, want[i].from) << i;
                EXPECT_FLOAT_EQ(u[static_cast<std::size_t>(i)].to, want[i].to) << i;
            }
        }
    }
    CPrimStretch3 bare;
    bare.SetBox({0, 0}, {100, 8});
    bare.horizontal = 1;
    EXPECT_TRUE(DrawRange(bare).empty()) << "no texture and not untextured: nothing";

    // Unlike the three-slice prim, this one does not shrink its caps: 16 + 16 exceeds the box's
    // 20, so the drawing grows to 32 and ends at 132. Slices come row by row, so 4 is the centre,
    // 2 the top right, 6 the bottom left and 8 the bottom right. Half a texel of 64 is 0.0078125,
    // which moves the middle column's 0.25 to 0.2578125.
    CPrimStretch9 nine;
    nine.texture = Texture(0);
    nine.SetBox({100, 100}, {20, 20});
    nine.leftCap = nine.rightCap = nine.topCap = nine.bottomCap = 16;
    nine.textureWidth = nine.textureHeight = 64;
    nine.leftTexels = nine.rightTexels = nine.topTexels = nine.bottomTexels = 16;
    nine.middleColumnTexels = nine.middleRowTexels = 32;
    const std::vector<DrawnQuad> q = DrawRange(nine);
    ASSERT_EQ(q.size(), 9u);
    EXPECT_FLOAT_EQ(q[4].right - q[4].left, 0.0f) << "no centre";
    EXPECT_FLOAT_EQ(q[4].bottom - q[4].top, 0.0f);
    EXPECT_FLOAT_EQ(q[8].right, 132.0f) << "the caps keep their size: 32 x 32";
    EXPECT_FLOAT_EQ(q[8].bottom, 132.0f);
    EXPECT_FLOAT_EQ(q[0].u1, 0.25f);
    EXPECT_FLOAT_EQ(q[1].u0, 0.2578125f) << "the middle column half a texel in from the caps";
    EXPECT_FLOAT_EQ(q[1].u1, 0.7421875f);
    EXPECT_FLOAT_EQ(q[2].u0, 0.75f);
    EXPECT_FLOAT_EQ(q[6].v0, 0.75f);
}

TEST_F(PrimsTest, AFontPrimDrawsItsFillOnceAtItsAlpha) {
    ASSERT_TRUE(CreateTextDrawList());
    ResetGlyphDrawLists();
    CPrimFont font;
    font.SetText("abc");
    ASSERT_NE(font.text, nullptr);
    SGlyphRecord* records = AllocGlyphRecords(3);
    ASSERT_NE(records, nullptr);
    // The glyphs start out opaque, at alpha zero and at about half, so the prim's alpha is checked
    // against three different starting values.
    const std::uint32_t colours[3] = {0xFF102030u, 0x00102030u, 0x80FFFFFFu};
    for (int i = 0; i < 3; ++i) {
        records[i] = SGlyphRecord{10.0f * i, 0, 10.0f * i + 8, 8, 0, 0, 1, 1, Texture(0), colours[i], 0xFF000000u, 0};
    }
    font.records = records;
    font.count = 3;
    font.alpha = 128;
    hl::ClearCalls(PlatformDevice());
    // Drawing uses the prim up: its count goes to 0 and its text to null. Queued twice, it
    // therefore gives three quads and not six, and must be filled again before it can be drawn
    // once more.
    context_->QueuePrims(&font, sizeof font, kDrawKeyDefault);
    context_->QueuePrims(&font, sizeof font, kDrawKeyDefault);
    context_->FlushDrawList(kDrawKeyDefault, 0);
    const std::vector<DrawnQuad> q = Quads();
    ASSERT_EQ(q.size(), 3u) << "the second time the prim is empty";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q[static_cast<std::size_t>(i)].colour, WithAlpha(colours[i], 128)) << i;
    EXPECT_EQ(font.count, 0u);
    EXPECT_EQ(font.text, nullptr);

    // With an outline the edge colour takes the prim's alpha as well.
    ResetGlyphDrawLists();
    records = AllocGlyphRecords(1);
    records[0] = SGlyphRecord{0, 0, 8, 8, 0, 0, 1, 1, Texture(0), 0xFFFFFFFFu, 0xFF0000FFu, 0};
    // Text, records and count are set anew because the flush emptied them. The alpha of 128 from
    // above still holds, which is why edge and fill both come out with 0x80.
    font.SetText("a");
    font.records = records;
    font.count = 1;
    font.SetEffect(kPrimEffectOutline);
    const std::vector<DrawnQuad> outlined = DrawRange(font);
    ASSERT_EQ(outlined.size(), 9u);
    EXPECT_EQ(outlined[0].colour, 0x800000FFu);
    EXPECT_EQ(outlined[8].colour, 0x80FFFFFFu);
    // A skipped prim is emptied too.
    font.SetText("a");
    font.records = records;
    font.count = 1;
    // Skip returns the address just past the prim, as Draw does, so a walk can go on from there.
    EXPECT_EQ(font.Skip(), reinterpret_cast<CPrim*>(&font + 1));
    EXPECT_EQ(font.records, nullptr);
}

TEST_F(PrimsTest, TransformIdentityToleranceAndCloseSteps) {
    // The values are off the identity by about 0.000005 in alpha and 0.00001 in x, which is within
    // the tolerance. Draw then switches the prim off and unbinds whatever transform was set.
    CPrimVSTrans2D t;
    t.active = 1;
    t.alpha = 1.000005f;
    t.offsetX = 0.00001f;
    ASSERT_TRUE(device_->Begin2D());
    // Binds a real transform first; without it the check that none is bound afterwards would pass
    // even if Draw did nothing.
    context_->ApplyTransform(device_, 5, 5, 0.5f, 1);
    (void)t.Draw(device_, context_.get());
    EXPECT_EQ(t.active, 0) << "counts as the identity";
    EXPECT_FALSE(context_->IsTransformBound());
    t.alpha = 0.9f;
    // The draw above cleared this flag, so it has to be set again for the second try.
    t.active = 1;
    (void)t.Draw(device_, context_.get());
    EXPECT_TRUE(context_->IsTransformBound());
    device_->End2D();

    // Counter 0 gives the starting state and counter 20 of 20 the final one. A duration of 0 goes
    // straight to the final state whatever the counter, so no division by zero can arise.
    struct Case {
        int counter, duration;
        float alpha, scale, x, y;
    } cases[] = {
        {0, 20, 1, 1, 0, 0},
        {20, 20, 0.25f, 0.5f, 40, -20},
        {7, 0, 0.25f, 0.5f, 40, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        CPrimVSTrans2D s;
        s.SetCloseStep(c.counter, c.duration, 0.5f, {40, -20}, 1.0f, 0.25f);
        EXPECT_EQ(s.active, 1);
        EXPECT_NEAR(s.alpha, c.alpha, 1e-6);
        EXPECT_NEAR(s.scale, c.scale, 1e-6);
        EXPECT_NEAR(s.offsetX, c.x, 1e-5);
        EXPECT_NEAR(s.offsetY, c.y, 1e-5);
    }
}

// A range that leaves its transform on (a fade whose reset was not queued) ends with its flush:
// the device keeps its 2-D vertex program between flushes, the context's cache does not.
TEST_F(PrimsTest, ATransformLeftOnEndsWithItsFlush) {
    CPrimTransparencyAnime fade;
    fade.alpha = 0.0f;
    (void)DrawRange(fade);
    EXPECT_FALSE(context_->IsTransformBound());
    EXPECT_EQ(device_->Get2DVertexShader(), nullptr);
    // Here alpha and scale are both clearly off the identity, so the transform really is bound
    // during the flush.
    CPrimVSTrans2D open;
    open.active = 1;
    open.alpha = 0.5f;
    open.scale = 0.5f;
    (void)DrawRange(open);
    EXPECT_EQ(device_->Get2DVertexShader(), nullptr);
}

TEST_F(PrimsTest, FadeSteps) {
    CPrimTransparencyAnime in;
    in.state = CPrimTransparencyAnime::kFadingIn;
    in.alpha = 0.9f;
    in.speed = 0.1f;
    in.Step();
    EXPECT_FLOAT_EQ(in.alpha, 1.0f);
    EXPECT_EQ(in.state, CPrimTransparencyAnime::kIdle);
    CPrimTransparencyAnime out;
    out.state = CPrimTransparencyAnime::kFadingOut;
    out.alpha = 0.05f;
    out.speed = 0.1f;
    out.Step();
    EXPECT_FLOAT_EQ(out.alpha, 0.0f);
    EXPECT_EQ(out.state, CPrimTransparencyAnime::kIdle);
    // A fade-out step takes away twice the speed: 0.5 - 2 * 0.1 = 0.3. The state stays as it was
    // until the alpha reaches its end, where it is clamped and the prim goes idle, as 0.05 does
    // above.
    CPrimTransparencyAnime half;
    half.state = CPrimTransparencyAnime::kFadingOut;
    half.alpha = 0.5f;
    half.speed = 0.1f;
    half.Step();
    EXPECT_FLOAT_EQ(half.alpha, 0.3f);
    EXPECT_EQ(half.state, CPrimTransparencyAnime::kFadingOut);
}

TEST_F(PrimsTest, TwoEffectPrimsOfOneMaskDrawTheLayersOnce) {
    // This mask is a global that outlives a flush. A bit left by earlier drawing would make the
    // first prim find its layers already drawn, so it is cleared here and again at the end.
    g_EffectLayersDrawn = 0;
    struct {
        CPrimEffectAfterUI first;
        CPrimSprt between;
        CPrimEffectCutInAfterUI second;
        CPrimSprt after;
    } range;
    range.first.SetMask(0x100);
    range.second.SetMask(0x100);
    hl::ClearCalls(PlatformDevice());
    context_->QueuePrims(&range.first, sizeof range, kDrawKeyDefault);
    context_->FlushDrawList(kDrawKeyDefault, 0);
    EXPECT_EQ(g_EffectLayersDrawn, 0x100u) << "the first prim draws the layers and marks them";
    // The two quads are the sprites between and after the effect prims; the effect prims
    // themselves add none.
    EXPECT_EQ(Quads().size(), 2u) << "2-D drawing goes on after the layers";
    g_EffectLayersDrawn = 0;
}

TEST_F(PrimsTest, TheBlurSpriteSetsItsDirectionsAndCoefficient) {
    CPrimSprtGaussBlur blur;
    blur.texture = Texture(0);
    blur.SetBox({0, 0}, {16, 16});
    // The direction is a bit mask, one bit for each boolean shader constant: 5 is binary 101, so
    // constants 0 and 2 are on and 1 and 3 off.
    blur.direction = 5;
    blur.coefficient = 7.5f;
    blur.SetPixelIndex(0);
    // Draw is called directly and not through a flush, so the test must open and close the 2-D
    // pass itself.
    ASSERT_TRUE(device_->Begin2D());
    EXPECT_EQ(blur.Draw(device_, context_.get()), reinterpret_cast<CPrim*>(&blur + 1));
    EXPECT_EQ(context_->CachedPixelIndex(), kPixelIndexGaussBlur) << "whatever its own pixel byte";
    ASSERT_EQ(device_->Get2DPixelShader(), context_->PixelShader(6));
    device_->End2D();
    EXPECT_EQ(QuadCount(), 1u);
    // Starts at -1, which is neither expected value, so a read that filled nothing in would be
    // noticed.
    std::int32_t flags[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetPixelShaderConstantB(0, flags, 4)));
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[3], 0);
    float coefficient[4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetPixelShaderConstantF(0, coefficient, 1)));
    EXPECT_FLOAT_EQ(coefficient[0], 7.5f);
}

TEST_F(PrimsTest, TheAlphaMaskSetsItsParametersAndStages) {
    CPrimSprtAlphaMask mask;
    mask.SetPixelIndex(kPixelIndexAlphaMask);
    mask.textures[0] = Texture(1);
    mask.textures[1] = Texture(2);
    mask.textures[2] = Texture(3);
    mask.SetBox({0, 0}, {16, 16});
    // The first two parameters reach the shader swapped: 0.25 and 0.75 here are read back as 0.75
    // and 0.25, while the last two keep their places.
    mask.params[0] = 0.25f;
    mask.params[1] = 0.75f;
    mask.params[2] = 0.5f;
    mask.params[3] = 1.0f;
    const std::vector<DrawnQuad> q = DrawRange(mask);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].colour, 0xFFFFFFFFu);
    float param[4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetPixelShaderConstantF(0, param, 1)));
    EXPECT_FLOAT_EQ(param[0], 0.75f);
    EXPECT_FLOAT_EQ(param[1], 0.25f);
    EXPECT_FLOAT_EQ(param[2], 0.5f);
    EXPECT_FLOAT_EQ(param[3], 1.0f);
    // The third texture, index 2, is bound to stage 3. Its sRGB flag lives in the texture's own
    // record, which other draws share, so a value changed for this draw must not stay behind.
    EXPECT_EQ(device_->Sampler(3).entry, Texture(3));
    EXPECT_EQ(Texture(3)->sampler.srgb, 1) << "set again after the draw";
}

TEST_F(PrimsTest, TheScissorClipsTheRestOfTheFlush) {
    CPrimScissor scissor;
    scissor.enabled = 1;
    scissor.x = 10;
    scissor.y = 20;
    scissor.width = 30;
    scissor.height = 40;
    ASSERT_TRUE(device_->Begin2D());
    EXPECT_EQ(scissor.Draw(device_, context_.get()), reinterpret_cast<CPrim*>(&scissor + 1))
        << "the carried sprite is stepped over";
    EXPECT_EQ(device_->States().scissorTest, 1);
    gfx::Rect rect;
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetScissorRect(&rect)));
    // The prim holds a position and a size, the device a rectangle of edges: 10 + 30 = 40 on the
    // right and 20 + 40 = 60 at the bottom.
    EXPECT_EQ(rect, (gfx::Rect{10, 20, 40, 60}));
    scissor.enabled = 0;
    (void)scissor.Draw(device_, context_.get());
    // Clipping stays on after the prim that set it, until one with enabled at 0 is drawn.
    EXPECT_EQ(device_->States().scissorTest, 0);
    device_->End2D();
}

}  // namespace
