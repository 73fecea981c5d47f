// Portrait drawing: the small portrait's UV fitted to the box, the cached sizes' slots, UVs and
// defaults, the speaking portrait's layers, pulse and listener shade, the face motion table and
// its defaults, and face ids beyond 1399.
#include <gtest/gtest.h>

#include "app/ui_colors.h"
#include "tests/ui/picture_fixture.h"

namespace zorel::test {
namespace {

using Portrait = PictureFixture;

TEST_F(Portrait, TheSmallPortraitFitsItsUvToTheBox) {
    OpenPortraits(2);
    struct Case {
        SPrimPoint size;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        {{200.0f, 100.0f}, 0.0f, 0.1875f, 0.75f, 0.5625f},
        {{100.0f, 200.0f}, 0.1875f, 0.0f, 0.5625f, 0.75f},
        {{96.0f, 96.0f}, 0.0f, 0.0f, 0.75f, 0.75f},
    };
    CPrimSprt prim;
    for (const Case& c : cases) {
        ASSERT_TRUE(DrawBushouFace(&prim, 1, {5.0f, 6.0f}, c.size)) << c.size.x;
        EXPECT_FLOAT_EQ(prim.uvLeft, c.left) << c.size.x;
        EXPECT_FLOAT_EQ(prim.uvTop, c.top) << c.size.x;
        EXPECT_FLOAT_EQ(prim.uvRight, c.right) << c.size.x;
        EXPECT_FLOAT_EQ(prim.uvBottom, c.bottom) << c.size.x;
        EXPECT_FLOAT_EQ(prim.right - prim.left, c.size.x);
    }
    // A face beyond the small pack shows face 0; nothing is ever requested.
    ASSERT_TRUE(DrawBushouFace(&prim, 0, {}, {96.0f, 96.0f}));
    const PrimTexture face0 = prim.texture;
    ASSERT_TRUE(DrawBushouFace(&prim, 1299, {}, {96.0f, 96.0f}));
    EXPECT_EQ(prim.texture, face0);
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

TEST_F(Portrait, Face1400FailsEveryDrawWithoutARequest) {
    OpenPortraits(2);
    CPrimSprt prim;
    CPrimSprt layers[3];
    EXPECT_FALSE(DrawBushouFace(&prim, kPortraitCount, {}, {96.0f, 96.0f}));
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, kPortraitCount, {}, {72.0f, 72.0f}, 14, false));
    EXPECT_FALSE(DrawBushouFaceLarge(&prim, kPortraitCount, nullptr, nullptr));
    EXPECT_FALSE(DrawBushouFaceFull(&prim, kPortraitCount, nullptr, nullptr, 3));
    EXPECT_FALSE(DrawBushouFaceMedium(&prim, kPortraitCount, nullptr, nullptr, 8));
    EXPECT_FALSE(DrawBushouFaceEx(layers, kPortraitCount, 0, false, false, true, 0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_TRUE(layers[0].IsHidden() && layers[1].IsHidden() && layers[2].IsHidden());
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

TEST_F(Portrait, TheCachedSizesUseTheirDefaultsAndUvs) {
    OpenPortraits(2);
    CPrimSprt prim;
    ASSERT_TRUE(DrawsWithin([&] { return DrawBushouFaceMedium(&prim, 1, nullptr, nullptr, 8); }));
    EXPECT_FLOAT_EQ(prim.right - prim.left, 186.0f);
    EXPECT_FLOAT_EQ(prim.bottom - prim.top, 90.0f);
    EXPECT_FLOAT_EQ(prim.uvRight, 0.7265625f);
    EXPECT_FLOAT_EQ(prim.uvBottom, 0.703125f);
    // The mode is the pixel byte; the blend stays the caller's.
    EXPECT_EQ(prim.PixelIndex(), 2u);
    EXPECT_EQ(prim.BlendIndex(), 0u);
    ASSERT_TRUE(DrawsWithin([&] { return DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 20, true); }));
    EXPECT_FLOAT_EQ(prim.uvRight, 0.5625f);
    EXPECT_EQ(prim.PixelIndex(), 2u);
    ASSERT_TRUE(DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 20, false));
    EXPECT_EQ(prim.PixelIndex(), 0u);
    // The large portrait is slot 0's third layer.
    ASSERT_TRUE(DrawsWithin([&] { return DrawBushouFaceLarge(&prim, 1, nullptr, nullptr); }));
    EXPECT_EQ(PortraitSlotFace(0), 1);
    EXPECT_FLOAT_EQ(prim.right - prim.left, 633.0f);
    EXPECT_FLOAT_EQ(prim.bottom - prim.top, 900.0f);
    EXPECT_FLOAT_EQ(prim.uvRight, 0.6181640625f);
    EXPECT_NE(prim.texture, nullptr);
}

TEST(PortraitPulse, RisesToTheAmplitudeAtHalfThePeriod) {
    EXPECT_FLOAT_EQ(FacePulseScale(240, 1.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(FacePulseScale(240, 1.5f, 120), 1.5f);
    EXPECT_FLOAT_EQ(FacePulseScale(240, 1.5f, 60), 1.25f);
    EXPECT_FLOAT_EQ(FacePulseScale(240, 1.5f, 180), 1.25f);
    EXPECT_FLOAT_EQ(FacePulseScale(240, 1.5f, 240), 1.0f);
    EXPECT_FLOAT_EQ(FacePulseScale(0, 1.5f, 120), 1.0f);
}

TEST_F(Portrait, ASpeakerPulsesAndAListenerIsGreyAndStill) {
    OpenPortraits(2);
    CPrimSprt layers[3];
    ASSERT_TRUE(DrawsWithin([&] { return DrawBushouFaceEx(layers, 1, 0, false, false, true, 100.0f, 200.0f, 300.0f, 400.0f); }));
    // Face 1's row: layer order swapped, period 220, amplitude 1.02.
    const SFaceMotion& row = GetFaceMotion(1);
    ASSERT_EQ(row.layerOrder, 1);
    ASSERT_EQ(row.period, 220);
    // Advance the counter to the middle of the period (slot 0: no offset).
    while (GetFaceMotionCounter() % 220 != 110) PollPortraitCache();
    ASSERT_TRUE(DrawBushouFaceEx(layers, 1, 0, false, false, true, 100.0f, 200.0f, 300.0f, 400.0f));
    const float s = FacePulseScale(220, row.amplitude, GetFaceMotionCounter());
    EXPECT_FLOAT_EQ(s, row.amplitude);
    // Layer A went into the second prim; it grows about its bottom centre.
    EXPECT_FLOAT_EQ(layers[1].right - layers[1].left, 300.0f * s);
    EXPECT_FLOAT_EQ(layers[1].bottom, 600.0f);
    EXPECT_FLOAT_EQ(layers[2].right - layers[2].left, 300.0f) << "layer C only moves";
    EXPECT_EQ(layers[0].PixelIndex(), 11u);
    EXPECT_EQ(layers[0].BlendIndex(), 0u) << "the blend stays the caller's";
    EXPECT_FALSE(layers[2].IsHidden());
    UiColor white;
    MakeLinearColor(white, 255, 255, 255, 255);
    EXPECT_EQ(layers[0].colour & 0xFFu, white.r);

    // A listener's time stands at 0: layers A and C unscaled, layer B fixed at its phase, and
    // nothing moves from frame to frame.
    ASSERT_TRUE(DrawBushouFaceEx(layers, 1, 0, true, true, true, 100.0f, 200.0f, 300.0f, 400.0f));
    const float secondWidth = layers[0].right - layers[0].left;
    EXPECT_FLOAT_EQ(secondWidth, 300.0f * FacePulseScale(row.period2, row.amplitude2, row.phase2));
    for (int frame = 0; frame < 30; ++frame) PollPortraitCache();
    ASSERT_TRUE(DrawBushouFaceEx(layers, 1, 0, true, true, true, 100.0f, 200.0f, 300.0f, 400.0f));
    EXPECT_FLOAT_EQ(layers[0].right - layers[0].left, secondWidth);
    for (int i : {1, 2}) {
        EXPECT_FLOAT_EQ(layers[i].right - layers[i].left, 300.0f) << i;
        EXPECT_FLOAT_EQ(layers[i].left, 100.0f) << i;
        EXPECT_FLOAT_EQ(layers[i].top, 200.0f) << i;
    }
    for (const CPrimSprt& layer : layers) EXPECT_EQ(layer.PixelIndex(), 0u) << "plain";
    UiColor grey;
    MakeLinearColor(grey, 153, 153, 153, 255);
    EXPECT_EQ(layers[0].colour & 0xFFu, grey.r);
}

TEST_F(Portrait, AMotionTableWithoutExactly1400RowsGivesEveryRowTheDefaults) {
    OpenPortraits(2, {}, {}, kFaceMotionRows - 1);
    const SFaceMotion& row = GetFaceMotion(1);
    const SFaceMotion defaults;
    EXPECT_EQ(row.layerOrder, defaults.layerOrder);
    EXPECT_EQ(row.period, 240);
    EXPECT_FLOAT_EQ(row.amplitude, 1.0f);
    EXPECT_EQ(row.period2, 0);
    EXPECT_FLOAT_EQ(row.amplitude2, 1.0f);
}

}  // namespace
}  // namespace zorel::test
