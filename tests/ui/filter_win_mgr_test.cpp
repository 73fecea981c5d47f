// The filter window manager over the frame stack: opened on the first frame, moved to nested
// frames and back with one saved visibility, closed with the last; the caption's button set
// cleared and copied, the caption bar by its guide id, the caption sliding in, and start-up
// without room for the manager.
#include "ui/system/filter_win_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/frame_clock_scope.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

// Pushes and pops plain frames on the frame stack and checks how the filter window manager
// answers: which layers its views stand on, whether it is visible, and how its filter and caption
// windows animate. The first fixture resets the frame state, the screen settings and the manager
// before each test; a test that needs a frame pushes a local one and pops it at its end. The
// second fixture gives the game heap a region of its own, because there the manager's creation and
// release are what is checked. Steps within a test build on each other, so their order counts.
class PlainTestFrame : public CPlainFrame {};

// Looks for the view by address, so another view of the same type on that layer does not count.
// Neither its place in the list nor a second entry is noticed.
bool OnLayer(const CFrame& frame, int layer, const CCmnControl* view) {
    const std::vector<CCmnControl*>& list = frame.layers.Layer(layer);
    return std::find(list.begin(), list.end(), view) != list.end();
}

// The manager outlives a single test, so SetUp resets it and only then fetches the pointer the
// tests use. TearDown resets the frame state again because a failed ASSERT leaves the test body
// before its PopFrame, and the stack would otherwise still refer to a local frame that is gone.
class FilterWinMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrameState();
        ResetScreenSettings();
        ResetFilterWinMgr();
        m_ = GetFilterWinMgr();
    }
    void TearDown() override { ResetFrameState(); }

    // The slides play their frames on the frame clock, not the wall's.
    ScopedFrameClock frames_;

    // Every view of the manager on the frame's layers.
    [[nodiscard]] bool AllOn(const CFrame& frame) const {
        const CFilterWinMgr::CFilterAnimeWindow& f = m_->filterWindow;
        const CFilterWinMgr::CCaptionAnimeWindow& c = m_->captionWindow;
        // Layer 12 carries the filter and layer 15 the caption, its buttons and the manager
        // itself. Button 2 stands in for its set. Only membership is checked here; the order on
        // layer 12 is compared in the first test.
        return OnLayer(frame, 12, &f.setTransform) && OnLayer(frame, 12, &f.filter) && OnLayer(frame, 12, &f) &&
               OnLayer(frame, 12, &f.resetTransform) && OnLayer(frame, 15, &c.setTransform) &&
               OnLayer(frame, 15, &m_->Caption()) && OnLayer(frame, 15, &m_->SystemButtons()) &&
               OnLayer(frame, 15, &m_->SystemButtons().buttons[2]) && OnLayer(frame, 15, &c) &&
               OnLayer(frame, 15, &c.resetTransform) && OnLayer(frame, 15, m_);
    }
    [[nodiscard]] static bool NoneOn(const CFrame& frame) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            if (layer == 17) continue;  // the frame's own fade
            if (!frame.layers.Layer(layer).empty()) return false;
        }
        return true;
    }

    CFilterWinMgr* m_ = nullptr;
};

TEST_F(FilterWinMgrTest, TheFirstFrameSetsBothWindowsUpAndTheManagerOpensHidden) {
    PlainTestFrame a;
    ASSERT_EQ(PushFrame(&a), 0);
    EXPECT_TRUE(AllOn(a));
    // Compared as a whole list, so a wrong order or an extra view fails too, which AllOn would let
    // through. The filter has to lie between setTransform and resetTransform.
    const std::vector<CCmnControl*> filterLayer = {&m_->filterWindow.setTransform, &m_->filterWindow.filter,
                                                   &m_->filterWindow, &m_->filterWindow.resetTransform};
    EXPECT_EQ(a.layers.Layer(12), filterLayer) << "the set-up open in its bracket";
    EXPECT_EQ(m_->filterWindow.filter.mode, kFilterBackdrop);
    EXPECT_EQ(m_->GetId(), 17);
    EXPECT_EQ(m_->width, 0);
    EXPECT_FALSE(m_->visible);
    EXPECT_FALSE(m_->IsActive());
    EXPECT_FALSE(m_->filterWindow.IsActive());
    EXPECT_FALSE(m_->captionWindow.IsActive());
    EXPECT_EQ(m_->Caption().width, 1280);
    EXPECT_EQ(m_->Caption().height, 76);
    EXPECT_EQ(m_->Caption().parent, &m_->captionWindow);
    EXPECT_EQ(m_->SystemButtons().buttons[0].GetId(), kSystemButtonInfo);
    EXPECT_FALSE(m_->SystemButtons().buttons[0].visible) << "the buttons wait hidden";

    PopFrame(&a);
    EXPECT_TRUE(NoneOn(a)) << "closed with the last frame";
    EXPECT_FALSE(m_->visible);
}

TEST_F(FilterWinMgrTest, NestedFramesTakeTheManagerAlongAndGiveOneSavedVisibilityBack) {
    PlainTestFrame a;
    PlainTestFrame b;
    PlainTestFrame c;
    ASSERT_EQ(PushFrame(&a), 0);

    // One nested frame: hidden on it, the visibility from before back after it.
    m_->SetVisible(true);
    ASSERT_EQ(PushFrame(&b), 0);
    EXPECT_TRUE(AllOn(b));
    EXPECT_FALSE(m_->visible) << "hidden after every enter";
    // Set against the saved value on purpose: the true expected after the pop can then only come
    // from the manager restoring it.
    m_->SetVisible(false);
    PopFrame(&b);
    EXPECT_TRUE(NoneOn(b));
    EXPECT_TRUE(m_->visible);
    EXPECT_TRUE(AllOn(a)) << "the first frame keeps them";

    // Two nested frames: both leaves give the visibility of the second enter.
    ASSERT_EQ(PushFrame(&b), 0);  // saves true
    m_->SetVisible(false);
    ASSERT_EQ(PushFrame(&c), 0);  // saves false
    // The visibility is flipped before each pop so that a pop that restores nothing is caught. The
    // second enter replaced the saved true with false, so leaving c gives false, and leaving b
    // gives false again although b was entered with true.
    m_->SetVisible(true);
    PopFrame(&c);
    EXPECT_FALSE(m_->visible);
    m_->SetVisible(true);
    PopFrame(&b);
    EXPECT_FALSE(m_->visible) << "one saved value, not one per frame";

    PopFrame(&a);
    EXPECT_TRUE(NoneOn(a));
    EXPECT_EQ(GetEnteredFrameCount(), 0);
}

TEST_F(FilterWinMgrTest, ClearStateHidesTheButtonsAndCopyStateFollowsTheOtherSet) {
    CCmnSystemButtonSet& caption = m_->SystemButtons();
    caption.Setup();
    caption.ShowButtons(true);
    // Four different values, 10 to 13, none of them the cleared value -1, so an entry that is
    // skipped or copied to the wrong place shows up below.
    for (int i = 0; i < 4; ++i) caption.remembered[i] = 10 + i;
    const CCmnSystemButtonSet saved = caption;

    caption.ClearState();
    for (int v : caption.remembered) EXPECT_EQ(v, -1);
    for (const CImageButton& b : caption.buttons) EXPECT_FALSE(b.visible);

    CCmnSystemButtonSet other = saved;
    // Only this button differs from the saved set. After ClearState has hidden them all, CopyState
    // has to bring back buttons 0 and 2 without showing this one.
    other.buttons[1].SetVisible(false);
    caption.CopyState(other);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(caption.remembered[i], 10 + i);
    EXPECT_TRUE(caption.buttons[0].visible);
    EXPECT_FALSE(caption.buttons[1].visible) << "the second button stays hidden";
    EXPECT_TRUE(caption.buttons[2].visible);
}

TEST_F(FilterWinMgrTest, AGuideIdOf139OrMoreHidesTheCaptionBarAndKeepsTheButtonsHidden) {
    PlainTestFrame a;
    ASSERT_EQ(PushFrame(&a), 0);
    m_->SetVisible(true);
    m_->captionWindow.SetVisible(true);
    struct Case {
        int guide;
        bool drawn;
        bool buttons;
    };
    // 138 and 139 stand on either side of the limit, and -1 shows that a negative id hides the bar
    // as well, so a plain "less than 139" test would not be enough.
    for (const Case& c : {Case{0, true, true}, Case{138, true, true}, Case{139, false, false},
                          Case{500, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.guide);
        SCaptionManagerState state = SaveCaptionManagerState(*m_);
        state.captionImage = c.guide;
        // The saved buttons are shown while the live ones are hidden, so a button visible after
        // the restore was brought back by it, and one still hidden was held back by the guide id.
        for (CImageButton& b : state.systemButtons.buttons) b.SetVisible(true);
        m_->SystemButtons().ShowButtons(false);
        RestoreCaptionManagerState(m_, state);
        EXPECT_EQ(m_->SystemButtons().buttons[0].IsVisible(), c.buttons);

        Prim2DContext context;
        // The bar draws into the global context, so a local one is put in its place for the single
        // Draw. The old pointer has to go back before this round ends, as the local context is
        // destroyed with it. An empty range count means the bar drew nothing.
        Prim2DContext* previous = g_Prim2DContext;
        g_Prim2DContext = &context;
        m_->Caption().Draw();
        g_Prim2DContext = previous;
        EXPECT_EQ(context.RangeCount() > 0, c.drawn);
    }
    PopFrame(&a);
}

TEST_F(FilterWinMgrTest, TheCaptionSlidesDownFrom50AboveAsItOpens) {
    PlainTestFrame a;
    ASSERT_EQ(PushFrame(&a), 0);
    m_->SetVisible(true);
    CFilterWinMgr::CCaptionAnimeWindow& c = m_->captionWindow;
    c.OwnOpen(c);
    std::vector<float> offsets;
    // Each round samples before it runs a frame, so the first offset is the one at opening, -50,
    // and the ninth is read after eight frames. One more frame runs after that last sample, before
    // the animation is checked to have ended.
    for (int frame = 0; frame < 9; ++frame) {
        c.setTransform.Draw();
        offsets.push_back(c.setTransform.prim.offsetY);
        (void)RunFrame();
    }
    EXPECT_FLOAT_EQ(offsets.front(), -50.0f);
    EXPECT_FLOAT_EQ(offsets.back(), 0.0f);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end())) << "downwards all the way";
    EXPECT_FALSE(c.IsAnimationRunning());
    EXPECT_FLOAT_EQ(m_->filterWindow.startOffsetY, 0.0f) << "the filter only fades";
    PopFrame(&a);
}

TEST_F(FilterWinMgrTest, ThePanelsAreTheTwoWindowsSlidingOutAndBackOnlyWhileShown) {
    PlainTestFrame a;
    ASSERT_EQ(PushFrame(&a), 0);
    CFilterWinMgr::CFilterAnimeWindow& f = m_->filterWindow;
    CFilterWinMgr::CCaptionAnimeWindow& c = m_->captionWindow;
    m_->StartPanelsHide();
    EXPECT_FALSE(f.IsAnimationRunning()) << "a hidden manager starts nothing";
    EXPECT_FALSE(c.IsAnimationRunning());

    m_->SetVisible(true);
    m_->StartPanelsHide();
    EXPECT_TRUE(f.IsAnimationRunning());
    EXPECT_TRUE(c.IsAnimationRunning());
    EXPECT_TRUE(IsFilterCaptionSliding(m_));
    // The limit of 30 frames keeps a slide that never ends from hanging the test; the checks after
    // it fail instead.
    for (int frame = 0; frame < 30 && IsFilterCaptionSliding(m_); ++frame) (void)RunFrame();
    (void)RunFrame();  // the step after the slide ends closes the window
    EXPECT_FALSE(f.IsVisible()) << "slid out";
    EXPECT_FALSE(c.IsVisible());
    EXPECT_FALSE(m_->IsFilterShowing());

    m_->StartPanelsShow();
    EXPECT_TRUE(c.IsAnimationRunning());
    for (int frame = 0; frame < 30 && IsFilterCaptionSliding(m_); ++frame) (void)RunFrame();
    EXPECT_TRUE(f.IsVisible()) << "back";
    EXPECT_TRUE(c.IsVisible());
    EXPECT_TRUE(m_->IsFilterShowing());
    PopFrame(&a);
}

TEST_F(FilterWinMgrTest, TheSavedStateIsTheManagersAndTheFiltersOwnVisibilityAndTheBarsText) {
    PlainTestFrame a;
    ASSERT_EQ(PushFrame(&a), 0);
    m_->SetVisible(true);
    m_->SetCaptionText("Lists");
    EXPECT_STREQ(m_->Caption().caption, "Lists") << "the caption text is the bar's own";
    // The state is taken by value before the changes below, so the restore has to undo all three:
    // the manager's visibility, the filter switch and the text.
    const SCaptionManagerState state = SaveCaptionManagerState(*m_);
    EXPECT_TRUE(state.shown);
    EXPECT_TRUE(state.filterShown);

    m_->SetVisible(false);
    m_->SetFilterOn(false);
    m_->SetCaptionText(nullptr);
    EXPECT_STREQ(m_->CaptionText(), "");
    RestoreCaptionManagerState(m_, state);
    EXPECT_TRUE(m_->IsVisible());
    EXPECT_TRUE(m_->IsFilterOn());
    EXPECT_TRUE(m_->IsFilterShowing());
    EXPECT_STREQ(m_->CaptionText(), "Lists");

    // 80 characters do not fit: 63 are kept and the last of the 64 bytes holds the terminator.
    const std::string longText(80, 'x');
    m_->SetCaptionText(longText.c_str());
    EXPECT_EQ(std::string(m_->CaptionText()), std::string(kCaptionTextBytes - 1, 'x')) << "cut to the bar's 64 bytes";
    PopFrame(&a);
}

// Start-up without room for the manager.
class FilterWinMgrHeapTest : public ::testing::Test {
protected:
    // 1 MiB, which is 256 times the 4096-byte alignment; std::aligned_alloc wants the size to be a
    // multiple of the alignment.
    static constexpr std::size_t kRegion = 1u << 20;
    void SetUp() override {
        ResetFrameState();
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
    }
    // The manager lies in the heap's region, so it is released first, then the heap lets go of the
    // region, and only then is the memory freed. The test below has already released and detached
    // by this point, so both calls must bear being repeated.
    void TearDown() override {
        ReleaseFilterWinMgr();
        GetGameHeap().Detach();
        std::free(region_);
        ResetFrameState();
    }
    void* region_ = nullptr;
};

TEST_F(FilterWinMgrHeapTest, TheManagerComesFromTheGameHeapAndStartUpStopsWithoutRoom) {
    // The step is looked up by name, and a negative row means there is none. That is asserted
    // before the cast, which would turn it into a huge index.
    const int row = FindGameStep("CreateFilterWinMgr");
    ASSERT_GE(row, 0);
    const GameStep& step = GetGameSteps()[static_cast<std::size_t>(row)];
    EXPECT_TRUE(step.stops);

    ASSERT_TRUE(step.init());
    CFilterWinMgr* made = GetFilterWinMgr();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(GetGameHeap().FindBlock(made), CWorkArena::kNoBlock);
    EXPECT_TRUE(step.init());
    EXPECT_EQ(GetFilterWinMgr(), made) << "made once";
    ReleaseFilterWinMgr();
    EXPECT_EQ(GetFilterWinMgr(), nullptr);

    // Detaching the heap stands for having no room. The manager was released just before, so the
    // step has to allocate again and cannot succeed by finding the earlier one.
    GetGameHeap().Detach();
    EXPECT_FALSE(step.init()) << "no room: the step fails and start-up ends there";
    EXPECT_EQ(GetFilterWinMgr(), nullptr);
}

}  // namespace
}  // namespace zorel::test
