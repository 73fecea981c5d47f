// The map screen's per-frame update (the clock at the whole-map level, the target windows) and
// its info hold.
#include <gtest/gtest.h>

#include <array>

#include "app/screen_settings.h"
#include "render/picking.h"
#include "render/view_set.h"
#include "screens/map_target_selection.h"
#include "screens/strategy_screen.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/support/map_camera.h"
#include "tests/ui/popup_harness.h"
#include "ui/toolkit/buttons.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::PopupHarness;
using zorel::test::PutMapCameraAtZoomLevel;

class MapScreenUpdate : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        ResetMapScreen();
        zorel::test::ResetMapCamera();
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.Init();
        screen.Open();
    }
    void TearDown() override {
        GetStrategyWinMgr().Close();
        GetStrategyWinMgr().Clear();
        ResetMapScreen();
        zorel::test::ResetMapCamera();
        PopupHarness::TearDown();
    }
    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }
    static CTimeControl& Clock() { return GetStrategyWinMgr().m_HeaderWin.timeControl; }
    static void UpdateAtZoom(int level) {
        PutMapCameraAtZoomLevel(level);
        Screen().Update();
    }
};

TEST_F(MapScreenUpdate, TheWholeMapHoldsARunningClockAndZoomingInRestoresIt) {
    Screen().SetClockSpeed(93);
    UpdateAtZoom(5);
    EXPECT_EQ(Screen().m_SavedClockCode, 93);
    EXPECT_EQ(Clock().button.stopped, 1);
    EXPECT_FALSE(Clock().IsEnabled());
    EXPECT_FALSE(Clock().button.IsEnabled());
    EXPECT_FALSE(Clock().speedButtons[0].IsEnabled());
    UpdateAtZoom(5);
    EXPECT_EQ(Screen().m_SavedClockCode, 93) << "saved once";
    UpdateAtZoom(3);
    EXPECT_EQ(Screen().m_SavedClockCode, -1);
    EXPECT_EQ(Clock().speedCode, 93);
    EXPECT_EQ(Clock().button.stopped, 0);
    EXPECT_TRUE(Clock().IsEnabled());
    EXPECT_TRUE(Clock().button.IsEnabled());
}

TEST_F(MapScreenUpdate, AHeldClockSavesTheHoldAndRestoresNothing) {
    Screen().SetClockSpeed(92);
    Screen().SetClockSpeed(94);
    UpdateAtZoom(5);
    EXPECT_EQ(Screen().m_SavedClockCode, 94);
    UpdateAtZoom(4);
    EXPECT_EQ(Screen().m_SavedClockCode, -1);
    EXPECT_EQ(Clock().button.stopped, 1) << "still held";
    EXPECT_EQ(Clock().speedCode, 92);
    EXPECT_TRUE(Clock().IsEnabled()) << "the controls come back all the same";
}

// While a selection from a city runs (click mode 2, the pointer marker on), the stage's marked
// target becomes the screen's pointer target whenever the balloons point at something else: a
// target of another kind, or of the same kind with another index.
TEST_F(MapScreenUpdate, ThePointerTargetBecomesTheStagesMarkOnlyWhenThePointedTargetDiffers) {
    CStrategyWinMgr& screen = Screen();
    const STargetRef pointer(TargetKind::Place, 7);
    const STargetRef samePlace(TargetKind::Place, 7);
    const STargetRef otherPlace(TargetKind::Place, 8);
    const STargetRef army(TargetKind::Army, 7);
    const struct {
        const char* name;
        int clickMode;
        bool markerOn;
        STargetRef pointed;
        bool marked;
    } cases[] = {
        {"another kind", 2, true, army, true},
        {"another place", 2, true, otherPlace, true},
        {"nothing pointed", 2, true, STargetRef(), true},
        {"the same place", 2, true, samePlace, false},
        {"the marker off", 2, false, army, false},
        {"no selection click mode", 1, true, army, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetStage().markedTarget.Clear();
        screen.m_ClickMode = c.clickMode;
        screen.m_PointerMarkerOn = c.markerOn;
        screen.m_PointerTarget = pointer;
        GetBalloonManager().current = c.pointed;
        screen.Update();
        EXPECT_EQ(GetStage().markedTarget == pointer, c.marked);
    }
    GetBalloonManager().current.Clear();
    GetStage().markedTarget.Clear();
    screen.m_PointerTarget.Clear();
    screen.m_PointerMarkerOn = false;
}

// A target window follows its figure only for a slot of the figure table (0-15659).
TEST_F(MapScreenUpdate, ATargetWindowMovesOnlyForAFigureOfTheTable) {
    CStrategyWinMgr& screen = Screen();
    (void)screen.m_MusterTargetWin.Init();
    screen.m_MusterTargetWin.SetIdAndRect(-1, SViewRect{11, 22, 90, 60});
    screen.m_MusterTargetWin.SetVisible(true);
    screen.m_ClickMode = 2;
    PutMapCameraAtZoomLevel(2);
    for (const int figure : {-1, 15660, 20000}) {
        screen.m_MusterFigure = figure;
        screen.Update();
        EXPECT_EQ(screen.m_MusterTargetWin.x, 11) << figure;
        EXPECT_EQ(screen.m_MusterTargetWin.y, 22) << figure;
    }
    screen.m_MusterFigure = 15659;
    screen.Update();
    EXPECT_TRUE(screen.m_MusterTargetWin.x != 11 || screen.m_MusterTargetWin.y != 22) << "the last slot is followed";
}

// A target window stands over its figure's point (70 pixels up) by the zoom level: centred above
// it below level 4, a third and two thirds of its size (the sortie's one third) at level 4, a
// quarter and three quarters at level 5, in truncating integer divisions.
TEST_F(MapScreenUpdate, ATargetWindowStandsByTheZoomLevel) {
    CCmnView window;
    window.width = 91;
    window.height = 62;
    window.SetVisible(true);
    const std::array<float, 3> point{32000.0f, 0.0f, 32000.0f};
    const struct {
        int level;
        bool muster;
        int dx, dy;
    } cases[] = {{2, true, -45, -62}, {3, false, -45, -62}, {4, true, -30, 40},
                 {4, false, -30, 20}, {5, true, -22, 45},   {5, false, -22, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.muster ? " muster" : " sortie"));
        PutMapCameraAtZoomLevel(c.level);
        ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), c.level);
        const SScreenRect rect{0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
        vhgl::S_VECTOR4 projected{0.0f, 0.0f, 0.0f, 1.0f};
        (void)ProjectToScreen(GetMainView().worldToPixel, vhgl::S_VECTOR4{point[0], point[1], point[2], 1.0f}, rect,
                              projected);
        const int sx = static_cast<int>(projected.x);
        const int sy = static_cast<int>(projected.y) - 70;
        PlaceMarkerWindow(window, 100, point, c.muster);
        EXPECT_EQ(window.x, sx + c.dx);
        EXPECT_EQ(window.y, sy + c.dy);
    }
}

// A command window opened from another one keeps the hold through its controls 311 and 1514;
// any other hold ends at the first control pressed outside the city window's command row.
TEST_F(MapScreenUpdate, ControlThreeElevenKeepsTheHoldOnlyForASubWindow) {
    for (const bool subWindow : {false, true}) {
        CStrategyWinMgr& screen = Screen();
        CCmnButton keep;
        keep.id = 311;
        keep.x = 100;
        keep.y = 100;
        keep.width = 80;
        keep.height = 40;
        keep.layer = 16;
        CCmnButton other;
        other.id = 500;
        other.x = 300;
        other.y = 100;
        other.width = 80;
        other.height = 40;
        other.layer = 16;
        Layers().AddView(&keep);
        Layers().AddView(&other);
        int otherClicks = 0;
        struct Counter {
            int* clicks;
            void Clicked() { ++*clicks; }
        } counter{&otherClicks};
        other.SetClickHandler(&counter, &Counter::Clicked);
        screen.m_GunzeiCmdWin.Open();
        screen.m_InfoPending = true;
        screen.m_SubWinOpen = subWindow;
        Script(Then(LeftClick(140, 120), LeftClick(340, 120)));
        screen.RunInfoHold();
        EXPECT_FALSE(screen.m_InfoPending);
        EXPECT_EQ(otherClicks, subWindow ? 1 : 0) << (subWindow ? "the hold went on past 311" : "311 ended the hold");
        EXPECT_FALSE(screen.m_GunzeiCmdWin.IsVisible()) << "no city focused: the windows close";
        EXPECT_FALSE(screen.m_SubWinOpen);
        Layers().RemoveView(&keep);
        Layers().RemoveView(&other);
        Script({});
    }
}

// The map windows' blink phase steps by 2 every frame of the open screen and wraps after 58, so
// that each phase comes back every 30 frames.
TEST_F(MapScreenUpdate, TheBlinkPhaseStepsByTwoAndWrapsAfterFiftyEight) {
    CStrategyWinMgr& screen = Screen();
    ASSERT_EQ(screen.m_BlinkCounter, 0);
    for (int frame = 1; frame <= 30; ++frame) {
        screen.Update();
        EXPECT_EQ(screen.m_BlinkCounter, (2 * frame) % 60) << "frame " << frame;
    }
    EXPECT_EQ(screen.m_BlinkCounter, 0);
    screen.SetVisible(false);
    screen.Update();
    EXPECT_EQ(screen.m_BlinkCounter, 0) << "a hidden screen does not step";
    screen.SetVisible(true);
}

}  // namespace
