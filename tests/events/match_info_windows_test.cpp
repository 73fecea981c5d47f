// The match information windows: the design fitted to screens of other shapes, the parameter
// window's box and text places with and without a skill, the officer window's fade, the
// highlight of the abler side and the parameter windows' delayed growth.
#include "events/match/match_info_windows.h"

#include <gtest/gtest.h>

#include "tests/events/match_world.h"

namespace {

using W = zorel::test::World;
using event_match::CInfoWindow;
using event_match::SMatchFit;

class MatchInfoTest : public zorel::test::MatchWorldTest {};

TEST_F(MatchInfoTest, TheDesignFillsScreensOfEveryShape) {
    struct Case {
        int w;
        int h;
        float k;
        float dx;
        float dy;
    };
    // The scale is the larger of w/1280 and h/720, so the design covers the screen and the longer
    // axis overflows evenly at both ends. At 1920 x 720 the scale is 1.5, the design becomes 1080
    // high, and dy is (720 - 1080) / 2 = -180.
    for (const Case c : {Case{1280, 720, 1.0f, 0.0f, 0.0f}, Case{1920, 1080, 1.5f, 0.0f, 0.0f},
                         Case{1280, 1024, 1024.0f / 720.0f, (1280.0f - 1280.0f * 1024.0f / 720.0f) / 2.0f, 0.0f},
                         Case{1920, 720, 1.5f, 0.0f, -180.0f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const SMatchFit fit = event_match::FitMatchDesign(c.w, c.h);
        EXPECT_FLOAT_EQ(fit.k, c.k);
        EXPECT_NEAR(fit.dx, c.dx, 0.01f);
        EXPECT_NEAR(fit.dy, c.dy, 0.01f);
    }
    // On 1280 x 1024 the picture shifts left by about 270 pixels and the left portrait runs off.
    const SMatchFit tall = event_match::FitMatchDesign(1280, 1024);
    EXPECT_NEAR(tall.dx, -270.2f, 0.1f);
    // Design x 169 lands at 169 * 1.4222 - 270.2, about -30, which is left of the screen's edge.
    EXPECT_LT(169.0f * tall.k + tall.dx, 0.0f);
}

TEST_F(MatchInfoTest, WithoutASkillTheParameterWindowIsNarrowAndItsTextsMove) {
    struct Case {
        bool left;
        bool skill;
        SViewRect box;
        int label;
        int value;
    };
    // The left side keeps its texts at 32 and 176 with or without a skill. On the right side the
    // box stays at x 858, but without a skill both texts move right by 66, the width lost between
    // 290 and 224. Label and value stay 144 apart in all four cases.
    for (const Case c : {Case{true, false, {132, 482, 224, 48}, 32, 176}, Case{true, true, {132, 482, 290, 48}, 32, 176},
                         Case{false, false, {858, 482, 224, 48}, 114, 258}, Case{false, true, {858, 482, 290, 48}, 48, 192}}) {
        SCOPED_TRACE(testing::Message() << c.left << c.skill);
        // At 1280 x 720 the design is neither scaled nor shifted, so the expected numbers are
        // plain design pixels.
        const SViewRect r = event_match::InfoParamRect(c.left, c.skill, 1280, 720);
        EXPECT_EQ(r.x, c.box.x);
        EXPECT_EQ(r.y, c.box.y);
        EXPECT_EQ(r.width, c.box.width);
        EXPECT_EQ(r.height, c.box.height);
        EXPECT_EQ(event_match::InfoParamLabelX(c.left, c.skill), c.label);
        EXPECT_EQ(event_match::InfoParamValueX(c.left, c.skill), c.value);
        // Both texts stand on the plate: the value, right-aligned, ends inside it.
        const int plate = event_match::InfoParamPlateX(c.left, c.skill);
        EXPECT_GE(c.label, plate);
        // The plate's own offset has to be counted: on the right without a skill the value ends at
        // 258, beyond the bare width of 224.
        EXPECT_LE(c.value, plate + c.box.width);
    }
}

TEST_F(MatchInfoTest, TheOfficerWindowFadesInOverElevenUpdates) {
    event_match::ui::CInfoBushouWinBase w;
    // Ten updates average 24 each. Another such step would give 264, so the eleventh also shows
    // that the alpha stops at 255.
    for (int i = 0; i < 10; ++i) w.Update();
    EXPECT_EQ(w.Alpha(), 240);
    w.Update();
    EXPECT_EQ(w.Alpha(), 255);
}

TEST_F(MatchInfoTest, OnlyTheStrictlyAblerSideIsHighlighted) {
    struct Case {
        int a;
        int b;
        bool first;
        bool second;
    };
    for (const Case c : {Case{70, 70, false, false}, Case{80, 70, true, false}, Case{60, 70, false, true}}) {
        // The abilities are written before Setup because the highlights are checked straight after
        // it, with no Update in between.
        world.Officer(W::kCao).ability[1] = static_cast<std::uint8_t>(c.a);
        world.Officer(W::kXun).ability[1] = static_cast<std::uint8_t>(c.b);
        CInfoWindow info;
        info.Setup(W::kCao, W::kXun, true, false);
        EXPECT_EQ(info.params[0].highlight, c.first) << c.a << " " << c.b;
        EXPECT_EQ(info.params[1].highlight, c.second) << c.a << " " << c.b;
        EXPECT_TRUE(info.officers[0].left);
        EXPECT_FALSE(info.officers[1].left);
    }
}

TEST_F(MatchInfoTest, TheParameterWindowsGrowInFromTickSixty) {
    CInfoWindow info;
    // Hidden by hand first, so that the visibility checked below can come from Update alone.
    for (auto& w : info.params) w.SetVisible(false);
    for (int i = 0; i < 30; ++i) info.Update();
    EXPECT_FALSE(info.params[0].IsVisible());
    EXPECT_EQ(info.setTransform.kind, CCmnSetVSTrans2D::kNone);
    // At two ticks an update, the thirty calls above cover ticks 0 to 58 and this one falls on 60.
    info.Update();
    EXPECT_TRUE(info.params[0].IsVisible());
    EXPECT_TRUE(info.params[1].IsVisible());
    EXPECT_EQ(info.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_EQ(info.setTransform.duration, 20);
    // The windows become visible on the same update that starts their growth, so they must begin
    // at scale 0 or they would flash up at full size.
    EXPECT_FLOAT_EQ(info.setTransform.scale, 0.0f);
}

}  // namespace

namespace {

// The versus picture's arrival: the portraits grow in from tick 20 and flash at 40, the emblem
// lands from five times its size; PlayWinner fades the loser's portrait and flares the winner's.
TEST(VersusLookTest, ThePortraitsAndTheEmblemArriveAndTheWinnerIsMarked) {
    using event_match::ui::GetVersusLook;
    struct Case {
        int tick;
        float portraitAlpha;
        float portraitScale;
        float flashAlpha;
        float emblemAlpha;
        float emblemScale;
        float glowScale;
    };
    // Each stage starts after its tick, so 20 still shows the resting values. From there the
    // portrait scale is (tick - 20) / 20. The emblem shrinks from 5 by 0.2625 a tick, undershoots
    // to 0.8 at 36 and recovers to 1 at 40. Its glow then grows by 0.0175 a tick, giving 1.2625 at
    // 55, and holds at 1.7 from tick 80.
    const Case cases[] = {
        {0, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f},     {20, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {22, 1.0f, 0.1f, 0.0f, 0.1f, 4.475f, 1.0f},  {30, 1.0f, 0.5f, 0.0f, 0.5f, 2.375f, 1.0f},
        {36, 1.0f, 0.8f, 0.0f, 0.8f, 0.8f, 1.0f},    {38, 1.0f, 0.9f, 0.0f, 0.9f, 0.9f, 1.0f},
        {40, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},    {55, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.2625f},
        {70, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.525f},  {90, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        // With -1 for both the elapsed ticks and the side, no winner is marked, and the two sides
        // must look alike.
        const event_match::ui::SVersusLook look = GetVersusLook(c.tick, -1, -1);
        for (std::size_t s = 0; s < 2; ++s) {
            EXPECT_FLOAT_EQ(look.portraitAlpha[s], c.portraitAlpha);
            EXPECT_FLOAT_EQ(look.portraitScale[s], c.portraitScale);
            EXPECT_FLOAT_EQ(look.flashAlpha[s], c.flashAlpha);
        }
        EXPECT_FLOAT_EQ(look.emblemAlpha, c.emblemAlpha);
        EXPECT_FLOAT_EQ(look.emblemScale, c.emblemScale);
        EXPECT_FLOAT_EQ(look.emblemGlowScale, c.glowScale);
    }
    // The left side marked 10 ticks ago: the right portrait half gone, the left flash flaring.
    const event_match::ui::SVersusLook marked = GetVersusLook(120, 10, 0);
    EXPECT_FLOAT_EQ(marked.portraitAlpha[0], 1.0f);
    // The loser fades over 20 ticks, so 10 ticks leave 1 - 10/20.
    EXPECT_FLOAT_EQ(marked.portraitAlpha[1], 0.5f);
    // The winner's flash runs for 60 ticks, its alpha falling from 1 while its scale grows from 1
    // to 1.5.
    EXPECT_FLOAT_EQ(marked.flashAlpha[0], 50.0f / 60.0f);
    EXPECT_FLOAT_EQ(marked.flashScale[0], 1.0f + 0.5f * 10.0f / 60.0f);
    EXPECT_FLOAT_EQ(marked.flashAlpha[1], 0.0f);
    // The other side wins here, and 90 ticks lie past both the fade and the flare: the loser's
    // alpha stops at 0 instead of going negative, and the flash scale stays at 1.5.
    const event_match::ui::SVersusLook gone = GetVersusLook(200, 90, 1);
    EXPECT_FLOAT_EQ(gone.portraitAlpha[0], 0.0f);
    EXPECT_FLOAT_EQ(gone.portraitAlpha[1], 1.0f);
    EXPECT_FLOAT_EQ(gone.flashScale[1], 1.5f);
}

}  // namespace
