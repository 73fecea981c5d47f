// The caption bar and the system buttons: what the caption draws, the key guide of a hovered
// system button, and the relationships button's run with the layers under it switched off and
// on again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "library/social/social_wnd.h"
#include "tests/support/social_wnd_script.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/toolkit_harness.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/caption_bar.h"

namespace {

using zorel::test::ScopedBareStations;
using zorel::test::ShowsSprite;

// Images 139 and -1 draw nothing, while image 100 brings up the frame and title sprite 724. The
// two halves together show that the image number alone decides, as no other field of the caption
// differs between them.
TEST(CaptionBar, DrawsOnlyForATitleImage) {
    ScopedBareStations stations;
    for (int image : {139, -1}) {
        // A new caption for each image keeps the prims and text count of one pass out of the next.
        CCmnCaptionWin caption;
        caption.captionImage = image;
        // The prims start hidden, so the checks below fail as soon as Draw shows one of them for
        // these images.
        HidePrims(&caption.prims.back.frame, &caption.prims.back.glass, &caption.prims.title);
        caption.Draw();
        EXPECT_TRUE(caption.prims.back.frame.IsHidden()) << image;
        EXPECT_TRUE(caption.prims.title.IsHidden()) << image;
        EXPECT_EQ(caption.prims.text.count, 0u) << image;
    }
    CCmnCaptionWin caption;
    caption.captionImage = 100;
    // Hidden beforehand, so the later check proves that Draw itself brings the frame back.
    caption.prims.back.frame.SetHidden(true);
    caption.Draw();
    EXPECT_FALSE(caption.prims.back.frame.IsHidden());
    EXPECT_TRUE(ShowsSprite(caption.prims.title, 724));
    EXPECT_FLOAT_EQ(caption.prims.title.left, 131.0f);
}

// The same argument 10 gives 700 at a configured width of 1920 and 390 at 1280. The screen
// settings are shared by the whole program, so they are reset before the test and again at its
// end.
TEST(CaptionBar, TheTextStartsByTheScreenWidth) {
    ResetScreenSettings();
    GetScreenSettings().configuredWidth = 1920;
    EXPECT_FLOAT_EQ(CCmnCaptionWin::GetTextX(10.0f), 700.0f);
    GetScreenSettings().configuredWidth = 1280;
    EXPECT_FLOAT_EQ(CCmnCaptionWin::GetTextX(10.0f), 390.0f);
    ResetScreenSettings();
}

// A control on layer 1 that notes the layer's state at each of its updates.
class LayerWatch : public CCmnControl {
public:
    // An entry is added just when the state differs from the last one noted, so a layer that stays
    // in one state for many frames gives one entry and the vector reads as the sequence of
    // changes.
    void Update() override {
        const int now = GetWindowLayers().LayerState(1);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        // With busyFor at 2, the first update lowers it to 1 and the second to 0, which clears the
        // busy flag. A start value of 0 leaves the flag alone.
        if (busyFor > 0 && --busyFor == 0) SetBusy(false);
    }
    std::vector<int> seen;
    int busyFor = 0;
};

// The filter manager outlives a test, so it is reset on both sides of each one. The call log runs
// just between SetUp and TearDown.
class SystemButtonsTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetFilterWinMgr();
        StartCallLog();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the toolkit taken down last.
        StopCallLog();
        ResetFilterWinMgr();
        ToolkitHarness::TearDown();
    }
};

TEST_F(SystemButtonsTest, SetsUpAtTheAnchorAndGuidesTheHoveredButton) {
    CCmnSystemButtonSet set;
    set.Setup();
    EXPECT_EQ(set.x, GetScreenWidth() - 202);
    EXPECT_EQ(set.y, 20);
    EXPECT_EQ(set.width, 186);
    EXPECT_EQ(set.buttons[2].GetId(), kSystemButtonRelations);
    EXPECT_EQ(set.buttons[2].x, 112);
    EXPECT_FALSE(set.buttons[0].IsVisible());

    CFrame* frame = GetCurrentFrame();
    frame->keyGuide = nullptr;
    // Cleared by hand so that the flag can be set by nothing but the Update calls that follow.
    frame->keyGuideSet = false;
    CCmnButton other;
    other.SetId(7);
    // A hovered control that is not one of the set's own buttons must leave the frame's key guide
    // untouched.
    Layers().hovered = &other;
    set.Update();
    EXPECT_FALSE(frame->keyGuideSet);
    Layers().hovered = &set.buttons[2];
    set.Update();
    EXPECT_TRUE(frame->keyGuideSet);
    ASSERT_NE(frame->keyGuide, nullptr);
    const char* eleven = GetSystemText(11);
    // The text table may have no entry 11. The guide is then the empty string and not null, which
    // is why the pointer is asserted first.
    EXPECT_STREQ(frame->keyGuide, eleven != nullptr ? eleven : "");
    // The hovered pointer refers to a local button, so it is dropped before that button goes out
    // of scope.
    Layers().hovered = nullptr;
}

// Known values are planted in the filter manager, the button's handler runs the screen to its end
// inside one call, and the same values are looked for afterwards.
TEST_F(SystemButtonsTest, RelationshipsRunWithTheLayersOffAndRestoreTheCaption) {
    zorel::test::ScopedSocialWndScript screen;
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->Caption().captionImage = 12;
    manager->SetVisible(true);
    // 12, 5 and "Lists" are markers: they differ from one another, so a field restored from the
    // wrong place would show.
    manager->SystemButtons().remembered[0] = 5;
    manager->SetCaptionText("Lists");
    const bool filterOnBefore = manager->IsFilterOn();
    std::vector<int> before;
    // Taken before the run, because the switch off and on must leave every layer's counter where
    // it stood, whatever that was.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) before.push_back(Layers().DisableCounter(layer));

    LayerWatch watch;
    watch.layer = 1;
    watch.SetBusy(true);  // the switch waits for it: the layer's frames run
    watch.busyFor = 2;
    Layers().AddView(&watch);
    CCmnSystemButtonSet set;
    set.Setup();
    set.buttons[2].SetHovered(true);
    set.OnRelationships();
    // The watch is a local object, so it leaves the layer before the function ends.
    Layers().RemoveView(&watch);
    ASSERT_GE(watch.seen.size(), 1u);
    // The off state is searched for anywhere in the sequence, since the watch may note other
    // states before and after it.
    EXPECT_NE(std::find(watch.seen.begin(), watch.seen.end(), kLayerOffAnimated), watch.seen.end());
    EXPECT_EQ(Layers().LayerState(1), kLayerOnAnimated);

    const std::vector<std::string> calls = TakeCallLog();
    const std::vector<std::string> wanted = {"OpenSocialWnd -1", "RunSocialWnd"};
    std::vector<std::string> seen;
    for (const std::string& c : calls) {
        // Other logged calls are dropped, but order and repeats are kept: a second "RunSocialWnd"
        // or a run before the open would still fail the comparison.
        if (std::find(wanted.begin(), wanted.end(), c) != wanted.end()) seen.push_back(c);
    }
    EXPECT_EQ(seen, wanted);
    // The script recorded 1 while the screen ran, and the next line finds the shared state back at
    // 0, so the mark lasts no longer than the run.
    EXPECT_EQ(zorel::test::GetSocialWndScript().fromDialog, std::vector<int>{1}) << "run over a dialog";
    EXPECT_EQ(SocialState().fromDialog, 0);
    EXPECT_FALSE(IsSocialWndShown()) << "the decision's handler closed the screen";
    // It was set by hand before the call, so the handler must have cleared it.
    EXPECT_FALSE(set.buttons[2].IsHovered());

    EXPECT_EQ(manager->Caption().captionImage, 12);
    EXPECT_TRUE(manager->visible != 0);
    EXPECT_EQ(manager->IsFilterOn(), filterOnBefore) << "the filter's own flag comes back";
    EXPECT_TRUE(manager->SystemButtons().IsVisible());
    EXPECT_EQ(manager->SystemButtons().remembered[0], 5);
    EXPECT_STREQ(manager->Caption().caption, "Lists");
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        EXPECT_EQ(Layers().DisableCounter(layer), before[static_cast<std::size_t>(layer)]) << layer;
    }
}

// The information button's run over the map is a map screen's test (the information selection),
// the lists button's a test of the information menu (record_lists_test).

}  // namespace
