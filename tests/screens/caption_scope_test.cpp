// The caption scope: it slides the filter and caption only when its guide turns a shown guide
// off or a hidden one on, restores the guide, caption and visibilities when it ends, changes
// nothing without the filter manager, and stops waiting for a slide when a frame asks to quit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app_main.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "screens/system_button_win.h"
#include "tests/app/frame_test_support.h"
#include "ui/system/filter_win_mgr.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {
namespace {

// A frame that counts the frames run on it.
class CountingFrame : public CPlainFrame {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

class CaptionScopeTest : public ::testing::Test {
protected:
    // The frames a case plays take no wall-clock time.
    ScopedFrameClock frameClock_;
    void SetUp() override {
        ResetFrameState();
        ResetScreenSettings();
        ResetFilterWinMgr();
        ASSERT_EQ(PushFrame(&frame_), 0);
        m_ = GetFilterWinMgr();
    }
    void TearDown() override {
        PopFrame(&frame_);
        ResetFrameState();
    }
    // The caption as a dialog found it: a guide (or none) with a caption text, settled.
    void Show(int guide, const char* caption) {
        m_->Caption().captionImage = guide;
        m_->Caption().SetVisible(guide >= 0);
        m_->SetCaptionText(caption);
        m_->SetVisible(guide >= 0);
    }
    [[nodiscard]] std::string Caption() const { return m_->Caption().caption; }
    [[nodiscard]] int Guide() const { return m_->Caption().captionImage; }

    CountingFrame frame_;
    CFilterWinMgr* m_ = nullptr;
};

TEST_F(CaptionScopeTest, WithoutAChangeBetweenGuideAndNoneTheCaptionChangesWithoutAnimation) {
    const struct {
        const char* what;
        int before;
        int inside;
    } cases[] = {{"guide over guide", 10, 20}, {"none over none", -1, -1}, {"none over none (141)", 141, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.before, "old");
        const int frames = frame_.frames;
        {
            CFilterCaptionScope scope(c.inside, "new");
            EXPECT_EQ(Guide(), c.inside);
            EXPECT_EQ(Caption(), "new");
            EXPECT_FALSE(IsFilterCaptionSliding(m_));
        }
        EXPECT_EQ(frame_.frames, frames) << "no frame waited";
        EXPECT_EQ(Guide(), c.before);
        EXPECT_EQ(Caption(), "old");
    }
}

TEST_F(CaptionScopeTest, NoGuideOverAGuideSlidesOutFirstAndBackInAfterRestoring) {
    Show(12, "the guide");
    {
        CFilterCaptionScope scope(-1, nullptr);
        EXPECT_GT(frame_.frames, 0) << "the slides ran out before the caption was cleared";
        EXPECT_FALSE(IsFilterCaptionSliding(m_));
        EXPECT_FALSE(m_->IsVisible());
        EXPECT_EQ(Guide(), -1);
        EXPECT_EQ(Caption(), "");
        frame_.frames = 0;
    }
    EXPECT_GT(frame_.frames, 0) << "and ran in again";
    EXPECT_FALSE(IsFilterCaptionSliding(m_));
    EXPECT_EQ(Guide(), 12);
    EXPECT_EQ(Caption(), "the guide");
    EXPECT_TRUE(m_->IsVisible());
}

TEST_F(CaptionScopeTest, AGuideOverNoneSlidesInWithItsCaptionAndOutAgain) {
    Show(-1, "");
    {
        CFilterCaptionScope scope(30, "a dialog");
        EXPECT_GT(frame_.frames, 0);
        EXPECT_EQ(Guide(), 30);
        EXPECT_EQ(Caption(), "a dialog");
        EXPECT_TRUE(m_->IsVisible());
        frame_.frames = 0;
    }
    EXPECT_GT(frame_.frames, 0);
    EXPECT_EQ(Guide(), -1);
    EXPECT_FALSE(m_->IsVisible());
}

TEST_F(CaptionScopeTest, AQuitStopsTheWaitForTheSlides) {
    // The frame loop ending, and the player asking to quit the game.
    for (const bool quitAsked : {false, true}) {
        SCOPED_TRACE(quitAsked ? "quit asked" : "frame ended");
        Show(-1, "");
        frame_.frames = 0;
        if (quitAsked) {
            RequestQuit();
        } else {
            frame_.state = kFrameQuit;
        }
        {
            CFilterCaptionScope scope(30, "a dialog");
            EXPECT_EQ(frame_.frames, 1) << "one frame, then the quit ends the wait";
            EXPECT_TRUE(IsFilterCaptionSliding(m_));
        }
        EXPECT_LE(frame_.frames, 2);
        frame_services::ClearQuitRequest();
        frame_.state = 0;
    }
}

TEST_F(CaptionScopeTest, WithoutTheManagerNothingChanges) {
    ReleaseFilterWinMgr();
    ASSERT_EQ(GetFilterWinMgr(), nullptr);
    {
        CFilterCaptionScope scope(30, "a dialog");
    }
    EXPECT_EQ(frame_.frames, 0);
    EXPECT_EQ(GetFilterWinMgr(), nullptr);
}

}  // namespace
}  // namespace zorel::test
