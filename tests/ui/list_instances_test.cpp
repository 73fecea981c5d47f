// The list-side window instances: the upward slide of the sliding wrapper, the army strip's
// bar (none for fifteen armies, a page of fifteen from sixteen on) and its refill when the bar
// moves, the entry past the end, and the encyclopaedia detail window's whole-pixel rectangles.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "tests/ui/toolkit_harness.h"
#include "ui/instances/army_strip.h"
#include "ui/instances/meikan_layout.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kLayer = 5;

class ListInstancesTest : public zorel::test::ToolkitHarness {
protected:
    static CArmyStrip::EntryList Armies(int count) {
        CArmyStrip::EntryList armies;
        for (int i = 0; i < count; ++i) armies.push_back(CGunzeiListButton::Entry{200 + i, 1});
        return armies;
    }
};

TEST_F(ListInstancesTest, AnUpperWrapperSlidesDownFromFiftyPixelsAboveInFifteenSteps) {
    CCmnAnimeWindowUpper<CCmnWindow> w;
    w.layer = kLayer;
    w.SetVisible(true);
    EXPECT_FLOAT_EQ(w.startOffsetY, -50.0f);
    EXPECT_FLOAT_EQ(w.startOffsetX, 0.0f);
    EXPECT_EQ(w.openDuration, 15);
    EXPECT_EQ(w.closeDuration, 15);
    // The transform's offset frame by frame: from near 50 px above down to the window's place.
    std::vector<float> offsets;
    Layers().SetLayerState(kLayer, kLayerOnAnimated);
    w.setTransform.Update();
    w.Update();
    Layers().SetLayerState(kLayer, kLayerSteady);
    // The set control ahead of the window steps the transform and draws it.
    const auto step = [&w, &offsets] {
        w.setTransform.Update();
        w.setTransform.Draw();
        offsets.push_back(w.setTransform.prim.offsetY);
        w.Update();
    };
    step();
    while (w.IsBusy() && offsets.size() < 20) step();
    ASSERT_GE(offsets.size(), 2u);
    // It starts from 50 px above; the first drawn step is 2 of 15 along the quarter sine.
    EXPECT_FLOAT_EQ(w.setTransform.offsetY, -50.0f);
    EXPECT_NEAR(offsets.front(), -39.6f, 0.1f);
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_GE(offsets[i], offsets[i - 1]) << i;
    EXPECT_NEAR(offsets.back(), 0.0f, 0.01f);
    EXPECT_EQ(w.setTransform.counter, 15);
    EXPECT_FLOAT_EQ(w.setTransform.prim.offsetX, 0.0f);
}

// A window class of the list side with an operation of its own in each place the templates call.
class FakeListWin : public CCmnWindow {
public:
    void Open() override {
        CCmnWindow::Open();
        ++opens;
    }
    bool RunLoop() { return true; }
    bool RunPick() { return true; }
    int opens = 0;
};

TEST_F(ListInstancesTest, EveryLayerStackKeepsTheTemplateDefaults) {
    // The stacks the list views, encyclopaedias, relationship screen and coalition window use.
    CCmnAnimeWindowWithFilter<FakeListWin> filtered;
    CCmnAnimeWindowSelectStage<FakeListWin> selectStage;
    CCmnAnimeWindowLeft<FakeListWin> left;
    CCmnAnimeWindowRight<FakeListWin> right;
    CCmnAnimeWindowLower<FakeListWin> lower;
    struct Case {
        const char* what;
        CAnimeWindowState* state;
        float x;
        float y;
    };
    for (const Case& c : {Case{"with filter", &filtered, 0, 0}, Case{"select stage", &selectStage, 0, 0},
                          Case{"left", &left, -50, 0}, Case{"right", &right, 50, 0}, Case{"lower", &lower, 0, 50}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.state->openDuration, 15);
        EXPECT_EQ(c.state->closeDuration, 15);
        EXPECT_FLOAT_EQ(c.state->startAlpha, 0.0f);
        EXPECT_FLOAT_EQ(c.state->startScale, 1.0f);
        EXPECT_FLOAT_EQ(c.state->startOffsetX, c.x);
        EXPECT_FLOAT_EQ(c.state->startOffsetY, c.y);
    }
    // The window's own open runs inside the template's, between its transform controls.
    left.layer = kLayer;
    left.Open();
    EXPECT_EQ(left.opens, 1);
    const auto& list = Layers().Layer(kLayer);
    const std::vector<CCmnControl*> expected = {&left.setTransform, &left, &left.resetTransform};
    EXPECT_EQ(std::vector<CCmnControl*>(list.begin(), list.end()), expected);
    left.Close();
}

TEST_F(ListInstancesTest, TheArmyStripShowsItsBarOnlyBeyondFifteenArmies) {
    struct Case {
        int armies;
        bool bar;
    };
    for (const Case& c : {Case{3, false}, Case{15, false}, Case{16, true}, Case{40, true}}) {
        SCOPED_TRACE(c.armies);
        CCmnWindow owner;
        owner.layer = kLayer;
        CArmyStrip strip;
        strip.Setup(kArmyStripId, &owner, Armies(c.armies), 0, 10, 20, 648, 40);
        strip.AddToFrame();
        EXPECT_EQ(strip.scrolls, c.bar);
        EXPECT_EQ(strip.bar.visible != 0, c.bar);
        if (c.bar) {
            EXPECT_EQ(strip.bar.visibleCount, 15u);
            EXPECT_EQ(strip.bar.total, static_cast<std::uint32_t>(c.armies));
        }
        const SViewRect bar = CArmyStripLayout::GetBarRect();
        EXPECT_EQ((std::vector<int>{bar.x, bar.y, bar.width, bar.height}), (std::vector<int>{2, 12, 644, 16}));
        const SViewRect last = CArmyStripLayout::GetButtonRect(14);
        EXPECT_EQ((std::vector<int>{last.x, last.y, last.width, last.height}), (std::vector<int>{584, 0, 40, 40}));
        EXPECT_EQ(strip.buttons[0].GetId(), kArmyStripId);
        strip.RemoveFromFrame();
    }
}

TEST_F(ListInstancesTest, MovingTheBarRefillsTheStripFromTheBarsRow) {
    CCmnWindow owner;
    owner.layer = kLayer;
    CArmyStrip strip;
    strip.Setup(kArmyStripId, &owner, Armies(20), 0, 10, 20, 648, 40);
    strip.AddToFrame();
    strip.SetVisible(true);
    EXPECT_EQ(strip.buttons[0].entry.key, 200);
    strip.bar.position = 4;
    strip.Update();
    EXPECT_EQ(strip.buttons[0].entry.key, 204);
    EXPECT_EQ(strip.buttons[14].entry.key, 218);
    // Past the end: no army, and the entry may be chosen.
    const CGunzeiListButton::Entry none = strip.GetEntry(20);
    EXPECT_EQ(none.key, -1);
    EXPECT_EQ(none.enabled, 1);
    strip.RemoveFromFrame();
}

TEST_F(ListInstancesTest, TheEncyclopaediaRectanglesAreWholePixels) {
    const SViewRect window = GetMeikanLayoutRectI(0);
    EXPECT_EQ((std::vector<int>{window.x, window.y, window.width, window.height}), (std::vector<int>{0, 0, 1000, 542}));
    const SViewRect outside = GetMeikanLayoutRectI(-1);
    EXPECT_EQ(outside.width, 0);
    const SViewRect fixed = GetMeikanFixedRectI();
    EXPECT_EQ((std::vector<int>{fixed.x, fixed.y, fixed.width, fixed.height}), (std::vector<int>{399, 96, 500, 20}));
    // The layout tool's values are cut toward zero.
    const SViewRect cut = TruncateLayoutRect(SLayoutRectF{46.9f, 12.5f, 100.99f, 0.4f});
    EXPECT_EQ((std::vector<int>{cut.x, cut.y, cut.width, cut.height}), (std::vector<int>{46, 12, 100, 0}));
}

}  // namespace
