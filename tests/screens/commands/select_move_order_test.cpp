// The map selections of the move order and the redistribution over the small map: the camera
// the move order takes out and gives back exactly, at once; the controls each puts up and takes
// away again; the remaining-supplies pane printing the plan's pools as they stand each frame.
#include "screens/commands/select_move_order_win.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/screen_settings.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "tests/screens/map_input_harness.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Every test starts from zoom level 3 with one camera update already run, so the state it saves
// before opening a window is the one the camera settled on after the zoom change.
class SelectMoveOrderTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        MapFixture::SetZoom(3);
        (void)Camera().Update(GetMainView());
    }

    static CCameraCtrl& Camera() { return GetStage().cameraCtrl; }
    // Only the camera is updated here, not the window, so any motion seen comes from the move that
    // Open handed to the camera.
    static void StepCamera(int frames) {
        for (int i = 0; i < frames; ++i) (void)Camera().Update(GetMainView());
    }
    using Box = std::array<int, 4>;
    [[nodiscard]] static Box BoxOf(const CCmnView& v) { return {v.x, v.y, v.width, v.height}; }
    // Looks through every layer and compares addresses, so a check does not depend on which layer
    // a control was put on, and a removed control is simply not found.
    [[nodiscard]] static bool OnALayer(const CCmnControl& control) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* c : Layers().Layer(layer))
                if (c == &control) return true;
        return false;
    }
    // The mouse over the rectangle and a key tapped: nothing shows a hidden key guide.
    void PointAtAndTap(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        // The pointer comes to rest inside the rectangle first; the key then goes down and up in
        // two further passes at the same pixel, with no mouse button held.
        UpdateInput({r.x + 2, r.y + 2, 0});
        UpdateInput({r.x + 2, r.y + 2, 0, {{0x1C, true}}});
        UpdateInput({r.x + 2, r.y + 2, 0, {{0x1C, false}}});
    }
};

TEST_F(SelectMoveOrderTest, TheMoveOrderTakesTheCameraOutOverFiveHundredStepsAndGivesItBackAtOnce) {
    // Closed before the move has started, on the way out, and when it has arrived (the eased
    // move nearly doubles its step each frame).
    for (const int frames : {0, 4, 20}) {
        // All three rounds share the stage's one camera, so a close that left it displaced would
        // also shift the start of the next round. The snapshot is therefore taken anew each time.
        SCOPED_TRACE(frames);
        CCameraSnapshot before;
        Camera().SaveState(before);
        {
            CCmnSelectStageIdouMeireiWinBase window;
            window.Open();
            ASSERT_TRUE(window.IsSelectionOpen());
            EXPECT_EQ(Screen().m_ScreenMode, 1);
            // Open only sets the move up: its step count and goal can be read before a single
            // camera update has run.
            EXPECT_EQ(Camera().steps, static_cast<std::uint32_t>(kSelectMoveOrderSteps));
            EXPECT_EQ(Camera().moveToDistance, 174000.0);
            EXPECT_EQ(Camera().moveToYaw, 0.0);
            StepCamera(frames);
            // After four updates the camera must be strictly between its start and the goal, which
            // shows that the move out is gradual.
            if (frames == 4) {
                EXPECT_GT(Camera().distance, before.state.distance);
                EXPECT_LT(Camera().distance, kSelectRegionDistance);
            }
            // Twenty updates suffice for five hundred steps because of the easing: doubling from 1
            // passes 500 after about nine updates (2 to the 9th is 512), which leaves a good
            // margin.
            if (frames == 20) {
                EXPECT_EQ(Camera().distance, 174000.0);
            }
            window.Close();
        }
        // No camera update has run since Close, so a matching state can only have been put back by
        // the window itself and not by a glide.
        EXPECT_FALSE(Camera().IsRestoring()) << "no glide back";
        CCameraCtrl& camera = Camera();
        EXPECT_TRUE(SameCameraState(camera, before.state)) << "back at once";
        // A few more updates would bring out a move still pending in the camera, which would carry
        // it away from the restored state.
        StepCamera(3);
        EXPECT_TRUE(SameCameraState(camera, before.state)) << "and it stays";
    }
}

TEST_F(SelectMoveOrderTest, TheMoveOrderPutsUpItsControlsAndTakesThemAway) {
    CFilterWinMgr* filter = GetFilterWinMgr();
    // Hidden beforehand, so that finding the button visible further down proves that Open showed
    // it.
    if (filter != nullptr) filter->SystemButtons().buttons[2].SetVisible(false);
    CCmnSelectStageIdouMeireiWinBase window;
    window.Open();
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const CCmnButtonSet& set = window.buttonSet;
    // The button pair is centred and ends 16 pixels above the bottom edge. On a screen 1280 wide
    // its left edge is (1280 - 272) / 2 = 504.
    EXPECT_EQ(BoxOf(set), (Box{(w - 272) / 2, h - 68, 272, 52}));
    EXPECT_EQ(set.buttons[0].GetId(), 796);
    EXPECT_EQ(set.buttons[1].GetId(), 797);
    const CStringButtonListSys& restore = window.sideSet.button;
    EXPECT_EQ(restore.GetId(), 799);
    EXPECT_EQ(std::string(restore.GetText()), GetSystemText(784));
    // Placed from the middle of the screen, not from its left edge: at a width of 1280 it spans
    // 187 to 299, left of the button pair that starts at 504.
    EXPECT_EQ(BoxOf(window.sideSet), (Box{w / 2 - 453, h - 68, 112, 52}));
    EXPECT_EQ(std::string(window.keyGuide.GetText()), GetMapScreenText(30));
    EXPECT_EQ(window.keyGuide.parent, &window);
    if (filter != nullptr) {
        EXPECT_TRUE(filter->SystemButtons().buttons[2].IsVisible());
    }
    for (const CCmnControl* c : {static_cast<const CCmnControl*>(&set), static_cast<const CCmnControl*>(&set.buttons[0]),
                                 static_cast<const CCmnControl*>(&restore), static_cast<const CCmnControl*>(&window.keyGuide)})
        EXPECT_TRUE(OnALayer(*c));
    // The screen keeps plain pointers to members of the window. They have to be null again after
    // Close, or they would dangle once the window is gone.
    EXPECT_EQ(Screen().m_SelectionButtons, &set);
    EXPECT_EQ(Screen().m_SelectionSecond, &restore);
    EXPECT_EQ(Screen().m_SelectionCaption, &window.keyGuide.label);
    PointAtAndTap(window.keyGuide);
    EXPECT_FALSE(window.keyGuide.IsVisible()) << "the key guide stays hidden";

    window.Close();
    for (const CCmnControl* c : {static_cast<const CCmnControl*>(&set), static_cast<const CCmnControl*>(&set.buttons[1]),
                                 static_cast<const CCmnControl*>(&window.sideSet),
                                 static_cast<const CCmnControl*>(&restore), static_cast<const CCmnControl*>(&window.keyGuide)})
        EXPECT_FALSE(OnALayer(*c));
    EXPECT_EQ(Screen().m_SelectionButtons, nullptr);
    EXPECT_EQ(Screen().m_SelectionSecond, nullptr);
    EXPECT_EQ(Screen().m_SelectionCaption, nullptr);
    EXPECT_EQ(Screen().m_ScreenMode, 0);
}

TEST_F(SelectMoveOrderTest, TheRedistributionPutsUpItsPaneAndTakesItAway) {
    CCmnSelectStageSaibunpaiWinBase window;
    window.Open();
    EXPECT_EQ(Screen().m_ScreenMode, 8);
    const int h = GetScreenHeight();
    EXPECT_EQ(window.buttonSet.buttons[0].GetId(), 829);
    EXPECT_EQ(window.buttonSet.buttons[1].GetId(), 830);
    const CInfoNokoriBusshiButtonSet& pane = window.pane;
    // The pane hangs from the bottom left corner, its lower edge 100 - 72 = 28 pixels above the
    // bottom of the screen.
    EXPECT_EQ(BoxOf(pane), (Box{16, h - 100, 356, 72}));
    // Positions are relative to the pane. Each button is 112 wide with a gap of 10, so the last
    // ends at 244 + 112 = 356, the pane's width, and 44 + 28 = 72 is its height.
    const struct {
        int id;
        int x;
        int text;
    } buttons[] = {{832, 0, 950}, {833, 122, 951}, {834, 244, 952}};
    for (int i = 0; i < 3; ++i) {
        const CStringButtonListSys& b = pane.buttons[i];
        EXPECT_EQ(b.GetId(), buttons[i].id);
        EXPECT_EQ(BoxOf(b), (Box{buttons[i].x, 44, 112, 28}));
        EXPECT_EQ(std::string(b.GetText()), GetSystemText(buttons[i].text));
        EXPECT_EQ(b.parent, &pane);
        EXPECT_TRUE(OnALayer(b));
    }
    // Here the whole pane is registered as the second control, where the move order registers its
    // single restore button.
    EXPECT_EQ(Screen().m_SelectionSecond, &pane);
    EXPECT_EQ(std::string(window.keyGuide.GetText()), GetMapScreenText(35));
    PointAtAndTap(window.keyGuide);
    EXPECT_FALSE(window.keyGuide.IsVisible()) << "the key guide stays hidden";

    window.Close();
    EXPECT_FALSE(OnALayer(pane));
    EXPECT_FALSE(OnALayer(pane.buttons[2]));
    EXPECT_FALSE(OnALayer(window.buttonSet));
    EXPECT_FALSE(OnALayer(window.keyGuide));
    EXPECT_EQ(Screen().m_SelectionButtons, nullptr);
    EXPECT_EQ(Screen().m_SelectionSecond, nullptr);
}

TEST_F(SelectMoveOrderTest, ThePanePrintsThePoolsAsTheyStandEachFrame) {
    CSaibunpaiCityList& plan = Screen().m_SaibunpaiList;
    CCmnSelectStageSaibunpaiWinBase window;
    window.Open();
    CInfoNokoriBusshiButtonSet& pane = window.pane;
    pane.SetVisible(true);
    const struct {
        int gold;
        int food;
        const char* goldText;
        const char* foodText;
    } frames[] = {{0, 0, "0", "0"}, {1200, 34567, "1200", "34567"}, {1000000, 5, "1000000", "5"}, {-3, 0, "-3", "0"}};
    // The pools change between draws without the pane being told, so Draw has to read the plan
    // each time. Numbers are printed without separators, and a negative pool keeps its sign.
    for (const auto& f : frames) {
        plan.poolGold = f.gold;
        plan.poolFood = f.food;
        pane.Draw();
        EXPECT_STREQ(pane.goldText, f.goldText);
        EXPECT_STREQ(pane.foodText, f.foodText);
    }
    // Hidden, the pane draws nothing.
    pane.SetVisible(false);
    // The pool now differs from the last text drawn, so a hidden pane that still printed would
    // show 7 instead of -3.
    plan.poolGold = 7;
    pane.Draw();
    EXPECT_STREQ(pane.goldText, "-3");
    window.Close();
    // The plan belongs to the screen and outlives the window, so the pools written here are
    // cleared by hand.
    plan.poolGold = plan.poolFood = 0;
}

}  // namespace
}  // namespace zorel::test
