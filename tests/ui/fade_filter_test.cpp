// The screen fade of every frame and its two waits, the dimming filter by its levels, and the
// screen copy behind the filters.
#include "ui/system/fade_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "tests/app/frame_test_support.h"
#include "tests/ui/prim_fixture.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim_modifiers.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {
namespace {

// A frame that counts its passes.
class CountingFrame : public CPlainFrame {
public:
    // Runs once per pumped frame, so passes tells how many frames a wait took.
    void Update() override { ++passes; }
    int passes = 0;
};

// The draw list of one test, in place of the game's.
class ScopedContext {
public:
    // The initializer saves the old pointer before the body replaces it. Scopes must therefore end
    // in the reverse order of their creation.
    ScopedContext() : previous_(g_Prim2DContext) { g_Prim2DContext = &context; }
    ~ScopedContext() { g_Prim2DContext = previous_; }
    // A copy would restore the global a second time and point it at the wrong context.
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    Prim2DContext context;

private:
    Prim2DContext* previous_;
};

// Gives each test one pushed frame with its own fade, on which the screen fade functions work.
class FadeTest : public ::testing::Test {
protected:
    // The frames a case plays take no wall-clock time.
    ScopedFrameClock frameClock_;
    void SetUp() override {
        // Clears leftovers of earlier tests before the push, so that frame_ is the only frame on
        // the stack.
        ResetFrameState();
        ResetScreenSettings();
        ASSERT_EQ(PushFrame(&frame_), 0);
    }
    void TearDown() override {
        // The frame was pushed by pointer and dies with the fixture, so it has to leave the stack
        // first.
        PopFrame(&frame_);
        ResetFrameState();
    }
    CountingFrame frame_;
};

TEST_F(FadeTest, StartRestartsOnlyOnAChangeOfDirection) {
    struct Case {
        const char* what;
        std::int32_t direction;
        std::uint32_t counter;
        std::int32_t toDirection;
        std::uint32_t n;
        std::uint32_t counterAfter;
        std::uint32_t durationAfter;
    };
    // The duration is 20 before each call, so a 20 afterwards means that Start left the running
    // fade alone. A length of 0 acts even without a change of direction and stores a duration of
    // 1, never 0.
    const Case cases[] = {
        {"out from clear", CFade::kFadeIn, 0, CFade::kFadeOut, 30, 30, 30},
        {"out while fading out goes on", CFade::kFadeOut, 12, CFade::kFadeOut, 30, 12, 20},
        {"in during a fade out restarts from black", CFade::kFadeOut, 12, CFade::kFadeIn, 30, 30, 30},
        {"out over 0 is black at once", CFade::kFadeIn, 0, CFade::kFadeOut, 0, 0, 1},
        {"out over 0 while fading out ends it", CFade::kFadeOut, 12, CFade::kFadeOut, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFade fade;
        fade.direction = c.direction;
        fade.counter = c.counter;
        fade.duration = 20;
        // Start returns the length asked for even when it ignores it: the second case returns 30
        // while the counter stays at 12.
        EXPECT_EQ(fade.Start(c.toDirection, c.n), c.n);
        EXPECT_EQ(fade.direction, c.toDirection);
        EXPECT_EQ(fade.counter, c.counterAfter);
        EXPECT_EQ(fade.duration, c.durationAfter);
    }
}

TEST_F(FadeTest, ANewFadeIsClearOnLayer17OfItsFrameAndDrawsEveryFrame) {
    CFade fade;
    EXPECT_EQ(fade.direction, CFade::kFadeIn);
    EXPECT_EQ(fade.counter, 0u);
    EXPECT_EQ(fade.duration, 1u);
    EXPECT_EQ(fade.layer, 17);
    EXPECT_EQ(fade.width, GetScreenWidth());
    EXPECT_EQ(fade.height, GetScreenHeight());
    // The local fade is not in this list: constructing one puts it on no layer, only the frame's
    // own fade is there.
    EXPECT_EQ(GetWindowLayers().Layer(17), std::vector<CCmnControl*>{&frame_.fade}) << "entered with its frame";

    ScopedContext list;
    fade.Draw();
    ASSERT_EQ(list.context.RangeCount(), 1) << "drawn also at alpha 0";
    EXPECT_EQ(fade.box.colour, 0x00000000u);
    EXPECT_FLOAT_EQ(fade.box.width, static_cast<float>(GetScreenWidth()));
    EXPECT_FLOAT_EQ(fade.box.height, static_cast<float>(GetScreenHeight()));
}

TEST_F(FadeTest, AFadeOutDarkensOverHalfItsUnitsInFramesAndStaysBlack) {
    CFade fade;
    (void)fade.Start(CFade::kFadeOut, 10);
    std::vector<int> alphas;
    // Each update takes 2 off the counter: 10, 8, 6, 4, 2, 0. The alpha is 255 * (10 - counter) /
    // 10, so 8 gives 51. The seventh reading checks that the counter rests at 0.
    for (int i = 0; i < 7; ++i) {
        alphas.push_back(fade.Alpha());
        fade.Update();
    }
    EXPECT_EQ(alphas, (std::vector<int>{0, 51, 102, 153, 204, 255, 255}));
    EXPECT_TRUE(fade.IsBlack());

    (void)fade.Start(CFade::kFadeIn, 3);  // an odd count: 3, 1, then 0
    alphas.clear();
    // Fading in, the alpha is 255 * counter / 3, so counters 3, 1 and 0 give 255, 85 and 0. The
    // step from 1 must stop at 0, as the unsigned counter would wrap below it.
    for (int i = 0; i < 3; ++i) {
        alphas.push_back(fade.Alpha());
        fade.Update();
    }
    EXPECT_EQ(alphas, (std::vector<int>{255, 85, 0}));
}

TEST_F(FadeTest, TheWaitsPumpFramesUntilTheFadeHasRunOut) {
    FadeOutScreenAndWait(30);
    // 30 units at 2 a frame make 15 frames.
    EXPECT_EQ(frame_.passes, 15);
    EXPECT_TRUE(IsScreenFadedOut());

    frame_.passes = 0;
    FadeOutScreenAndWait(30);
    EXPECT_EQ(frame_.passes, 0) << "already black";
    FadeOutScreenAndWait(0);
    EXPECT_EQ(frame_.passes, 0);

    // A change of direction restarts the counter at 30, so the way back from black takes 15 frames
    // as well.
    FadeInScreenAndWait(30);
    EXPECT_EQ(frame_.passes, 15);
    EXPECT_FALSE(IsScreenFadedOut());
    EXPECT_EQ(frame_.fade.Alpha(), 0);

    frame_.passes = 0;
    FadeOutScreenAndWait(0);
    EXPECT_EQ(frame_.passes, 0) << "black at once, without a frame";
    EXPECT_TRUE(IsScreenFadedOut());
}

TEST_F(FadeTest, AFrameThatEndsEndsTheWait) {
    // Ends itself in the middle of a wait by setting its state to 2 on the fourth pass.
    class EndingFrame : public CountingFrame {
    public:
        void Update() override {
            if (++passes == 4) state = 2;
        }
    } ending;
    ASSERT_EQ(PushFrame(&ending), 0);
    // The wait works on the fade of the frame pushed last, so it is the counter of ending that
    // runs, not that of frame_.
    FadeOutScreenAndWait(30);
    EXPECT_EQ(ending.passes, 4);
    // Four passes at 2 units each leave 30 - 8 = 22: the fade stops part way and is not forced to
    // black.
    EXPECT_EQ(ending.fade.counter, 22u);
    // ending is a local object, so it must leave the stack before the function returns.
    PopFrame(&ending);
}

TEST_F(FadeTest, UnderQuitFadeOutIsBlackAtOnceAndFadeInDoesNothing) {
    frame_services::RequestQuit();
    // The fade is already clear here, so this only shows that nothing is started. The call after
    // the fade out below shows that a running fade is not turned round either.
    FadeInScreenAndWait(30);
    EXPECT_EQ(frame_.fade.direction, CFade::kFadeIn);
    EXPECT_EQ(frame_.fade.counter, 0u);

    (void)frame_.fade.Start(CFade::kFadeOut, 40);
    FadeInScreenAndWait(30);
    EXPECT_EQ(frame_.fade.direction, CFade::kFadeOut) << "left as it was";
    EXPECT_EQ(frame_.fade.counter, 40u);

    // The fade out has 40 units left, yet it ends without a frame. The duration of 1 below is what
    // Start leaves for a length of 0.
    FadeOutScreenAndWait(30);
    EXPECT_EQ(frame_.passes, 0);
    EXPECT_TRUE(IsScreenFadedOut());
    EXPECT_EQ(frame_.fade.duration, 1u);
}

TEST_F(FadeTest, AFadeOnNoLayerEndsAtOnceInsteadOfWaitingForEver) {
    // Off its layer the fade gets no updates from the frames, so its counter would never reach 0
    // and a wait on it could not end.
    GetWindowLayers().RemoveView(&frame_.fade);
    FadeOutScreenAndWait(30);
    EXPECT_EQ(frame_.passes, 0);
    EXPECT_TRUE(IsScreenFadedOut());
}

// The filter.
class FadeFilterLevelTest : public FadeTest {};

TEST_F(FadeFilterLevelTest, EachLevelGivesItsModeAndItsPrims) {
    struct Case {
        int level;
        std::uint8_t mode;
        int ranges;  // without a screen copy: the backdrop stops the whole draw
        std::uint32_t boxColour;
    };
    // The modes are flags, and levels 2 and 4 join the backdrop to a colour. Levels outside 0 to 4
    // give mode 0, which queues nothing.
    const Case cases[] = {
        {0, kFilterBackdrop, 0, 0},
        {1, kFilterBlack, 1, 0xCC000000u},
        {2, kFilterBackdrop | kFilterBlack, 0, 0},
        {3, kFilterDarkRed, 1, 0xF500001Eu},
        {4, kFilterBackdrop | kFilterDarkRed, 0, 0},
        {5, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CFilter filter;
        filter.Show(c.level, 13);
        EXPECT_EQ(filter.mode, c.mode);
        // A fresh list for each level, so the count holds only what this filter queues.
        ScopedContext list;
        filter.Draw();
        ASSERT_EQ(list.context.RangeCount(), c.ranges);
        if (c.ranges == 1) {
            // The list points at the filter's own box, so a filter has to live until the list is
            // flushed or emptied.
            EXPECT_EQ(list.context.Entry(0).first, &filter.box);
            EXPECT_EQ(filter.box.colour, c.boxColour) << "full strength";
        }
    }
}

TEST_F(FadeFilterLevelTest, ShowPlacesItOverTheScreenInactiveAndHideTakesItOff) {
    CFilter filter;
    // Set by hand so that the refused layer 19 has a known layer to fall back on, and the counter
    // likewise so that its reset by Show can be seen.
    filter.layer = 6;
    filter.counter = 9;
    filter.Show(1, 19);
    EXPECT_EQ(filter.layer, 6) << "layer 19 is no layer: the filter keeps its own";
    EXPECT_EQ(GetWindowLayers().Layer(6), std::vector<CCmnControl*>{&filter});
    EXPECT_FALSE(filter.IsActive());
    EXPECT_EQ(filter.counter, 0u);
    EXPECT_EQ(filter.width, GetScreenWidth());
    EXPECT_EQ(filter.height, GetScreenHeight());

    filter.Show(1, 18);
    EXPECT_EQ(filter.layer, 18);
    // Takes the filter off behind its back; Show must be able to enter it again on the layer it
    // already names.
    GetWindowLayers().RemoveView(&filter);
    filter.Show(1, 18);
    // Hide has to clear both pointers, or the layers would go on treating a hidden filter as the
    // control in use.
    GetWindowLayers().hovered = &filter;
    GetWindowLayers().activated = &filter;
    filter.Hide();
    EXPECT_TRUE(GetWindowLayers().Layer(18).empty());
    EXPECT_EQ(GetWindowLayers().hovered, nullptr);
    EXPECT_EQ(GetWindowLayers().activated, nullptr);

    // A hidden filter draws nothing; its counter runs down by 2 a frame.
    filter.mode = kFilterBlack;
    filter.counter = 3;
    filter.duration = 10;
    // In integers 3 * 204 / 10 is 61, so the alpha is 143. The dimming grows to its full 204 as
    // the counter runs down to 0.
    EXPECT_EQ(filter.DimAlpha(), 204 - 3 * 204 / 10);
    filter.Update();
    EXPECT_EQ(filter.counter, 1u);
    filter.Update();
    EXPECT_EQ(filter.counter, 0u);
    // With black mode and the counter at 0 the box would be queued at full strength, so only the
    // visibility holds it back.
    filter.SetVisible(false);
    ScopedContext list;
    filter.Draw();
    EXPECT_EQ(list.context.RangeCount(), 0);
}

TEST_F(FadeFilterLevelTest, AFilterDestroyedOnItsLayerLeavesIt) {
    {
        CFilter filter;
        filter.Show(2, 17);
    }
    // The layer keeps plain pointers, so the destructor must remove its own or the next walk over
    // the layer would use a dead object. The frame's fade on the same layer stays.
    EXPECT_EQ(GetWindowLayers().Layer(17), std::vector<CCmnControl*>{&frame_.fade});
}

// With a device: the screen copy behind the backdrop.
class FadeBackdropTest : public PrimTest {
protected:
    void SetUp() override {
        // The base fixture goes first because context_ belongs to it and is read below.
        PrimTest::SetUp();
        ResetScreenSettings();
        previous_ = g_Prim2DContext;
        g_Prim2DContext = context_.get();
    }
    void TearDown() override {
        // The global is restored and the filter's resources released before the base fixture is
        // torn down, the reverse of the set-up.
        g_Prim2DContext = previous_;
        ReleaseFadeFilter();
        PrimTest::TearDown();
    }
    Prim2DContext* previous_ = nullptr;
};

TEST_F(FadeBackdropTest, TheBackdropCopiesTheScreenThenDrawsItStretchedUnderTheDimming) {
    EXPECT_EQ(BackdropPrim::Texture(), nullptr);
    ASSERT_TRUE(BackdropPrim::MakeTexture(device_));
    const PrimTexture texture = BackdropPrim::Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(BackdropPrim::MakeTexture(device_)) << "a second call makes nothing";
    EXPECT_EQ(BackdropPrim::Texture(), texture);
    EXPECT_EQ(texture->width, 512);
    EXPECT_EQ(texture->sampler.mipFilter, 0) << "no mip filtering";
    EXPECT_EQ(GetCapturedScreenTexture(), nullptr) << "nothing copied yet";

    CFilter filter;
    // The mode is set without Show, so the filter is on no layer and only the direct Draw call
    // queues anything.
    filter.mode = FilterModeOfLevel(2);
    filter.Draw();
    // Three ranges but two quads after the flush: the range before the sprite and the box draws no
    // quad. The order puts the copy first, then its picture, then the dimming.
    ASSERT_EQ(context_->RangeCount(), 3);
    EXPECT_EQ(context_->Entry(1).first, &filter.sprite);
    EXPECT_EQ(context_->Entry(2).first, &filter.box);
    EXPECT_EQ(filter.sprite.texture, texture);
    EXPECT_FLOAT_EQ(filter.sprite.right, static_cast<float>(GetScreenWidth()));

    hl::ClearCalls(PlatformDevice());
    // The copy is made during the flush, not by Draw, which is why the captured texture is set
    // only from here on.
    context_->FlushDrawList(kDrawKeyDefault, 0);
    EXPECT_EQ(CallCount(hl::CallKind::StretchRect), 1u);
    EXPECT_EQ(GetCapturedScreenTexture(), texture);
    const std::vector<DrawnQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].colour >> 24, 204u) << "the black dimming over the copy";
}

TEST_F(FadeBackdropTest, AFadeDrawsItsBoxOnlyWhileItHidesSomething) {
    struct Case {
        const char* what;
        std::int32_t direction;
        std::uint32_t counter;
        std::size_t quads;
        std::uint32_t alpha;
    };
    // Half way out, 255 * 5 / 10 is 127.5 and the vertex colour holds 128, so the alpha is
    // rounded, not cut off.
    const Case cases[] = {
        {"clear: queued, nothing drawn", CFade::kFadeIn, 0, 0, 0},
        {"half way out", CFade::kFadeOut, 5, 1, 128},
        {"black", CFade::kFadeOut, 0, 1, 255},
    };
    CFade fade;
    fade.duration = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fade.direction = c.direction;
        fade.counter = c.counter;
        fade.Draw();
        ASSERT_EQ(context_->RangeCount(), 1) << "queued on every frame";
        // Leaves only the calls of this flush, so the quads read below belong to this case.
        hl::ClearCalls(PlatformDevice());
        context_->FlushDrawList(kDrawKeyDefault, 0);
        const std::vector<DrawnQuad> quads = Quads();
        ASSERT_EQ(quads.size(), c.quads);
        if (!quads.empty()) {
            EXPECT_EQ(quads[0].colour >> 24, c.alpha);
            EXPECT_FLOAT_EQ(quads[0].right, static_cast<float>(GetScreenWidth()));
        }
        context_->EmptyDrawList();
    }
}

}  // namespace
}  // namespace zorel::test
