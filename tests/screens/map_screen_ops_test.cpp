// The operations other code calls on the map screen: the clock codes, the focus, the plate
// locks, the command bar's guide and the city-pick modes.
#include <gtest/gtest.h>

#include <array>

#include "screens/strategy_screen.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/map_screen_reset.h"

namespace {

// Calls the screen's operations directly, without running frames, and checks what they leave in
// the screen, its plates, its command bar and the header's clock. The fixture has already run Init
// on the shared screen, but not Open, which only the focus test calls. The tests write members
// such as m_ScreenMode or m_PopupWin by hand to stand for the state an operation would find.
// TearDown clears the screen before its frame is popped, then resets it for the next test.
class MapScreenOps : public ::testing::Test {
protected:
    void SetUp() override {
        zorel::test::ResetFrameState();
        ResetMapScreen();
        ASSERT_EQ(PushFrame(&frame_), 0);
        GetStrategyWinMgr().Init();
    }
    void TearDown() override {
        GetStrategyWinMgr().Clear();
        frame_.layers.Clear();
        PopFrame(&frame_);
        ResetMapScreen();
    }
    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }
    static CTimeControl& Clock() { return GetStrategyWinMgr().m_HeaderWin.timeControl; }
    CPlainFrame frame_;
};

TEST_F(MapScreenOps, ClockCodesSetTheSpeedHoldOrNothing) {
    Screen().SetClockSpeed(92);
    EXPECT_EQ(Clock().speedCode, 92);
    EXPECT_EQ(Clock().button.stopped, 0);
    // A hold zeroes this counter, so the 7 shows that the unknown code 95 did not act as one.
    Clock().button.counter = 7;
    Screen().SetClockSpeed(95);
    EXPECT_EQ(Clock().speedCode, 92) << "95 is no code";
    EXPECT_EQ(Clock().button.stopped, 0);
    EXPECT_EQ(Clock().button.counter, 7);
    // The hold only stops the button and leaves speedCode alone; the next speed code, 93, replaces
    // the speed and ends the hold in one call.
    Screen().SetClockSpeed(94);
    EXPECT_EQ(Clock().speedCode, 92) << "the hold keeps the speed";
    EXPECT_EQ(Clock().button.stopped, 1);
    EXPECT_EQ(Clock().button.counter, 0);
    Screen().SetClockSpeed(93);
    EXPECT_EQ(Clock().speedCode, 93);
    EXPECT_EQ(Clock().button.stopped, 0);
}

TEST_F(MapScreenOps, FocusingACityHidesThePlacesAndLeavingItShowsTheHudAgain) {
    CStrategyWinMgr& screen = Screen();
    screen.Open();
    screen.SetMapHudShown(true);
    screen.SetFocusCity(5);
    EXPECT_TRUE(screen.m_CityFocusOn);
    EXPECT_EQ(g_CityFocusOn, 1);
    EXPECT_FALSE(screen.m_CityInfoWins[5].IsVisible());
    EXPECT_FALSE(screen.m_TownInfoWins[0].IsVisible());
    EXPECT_FALSE(screen.m_GateInfoWins[0].IsVisible());
    EXPECT_TRUE(screen.m_GunzeiInfoWins[0].IsVisible()) << "the army plates stay shown";
    // The general flag stays on while the city, town and gate plates are hidden, so it does not
    // tell whether a given plate is visible during a focus.
    EXPECT_TRUE(screen.m_OnMapInfoShown);
    EXPECT_FALSE(screen.m_HudShownA);

    // Shown by hand, so that the check below proves leaving the focus hides it, whatever the
    // focusing did.
    screen.m_CityInfoWin.SetVisible(true);
    // Cities run from 0 to 59; 60 lies just past them and ends the focus.
    screen.SetFocusCity(60);
    EXPECT_FALSE(screen.m_CityFocusOn);
    EXPECT_EQ(g_CityFocusOn, 0);
    EXPECT_EQ(screen.m_FocusTarget, nullptr);
    EXPECT_FALSE(screen.m_CityInfoWin.IsVisible());
    EXPECT_TRUE(screen.m_HudShownA);
    EXPECT_TRUE(screen.m_CityInfoWins[5].IsVisible());

    screen.SetFocusCity(5);
    // Read when the focus ends: with it set, neither the HUD nor the city plates come back.
    screen.m_KeepHudHidden = true;
    screen.SetFocusCity(60);
    EXPECT_FALSE(screen.m_HudShownA) << "kept hidden";
    EXPECT_FALSE(screen.m_CityInfoWins[5].IsVisible());
}

TEST_F(MapScreenOps, LockingEveryPlateThenUnlockingOneLeavesOnlyItPickable) {
    CStrategyWinMgr& screen = Screen();
    screen.ShowOnMapInfoWins(true);
    screen.SetSelectionLock(1);
    screen.UnlockCityInfoWin(3);
    // 60 is past the last city plate and must change nothing; the loop below would show any plate
    // it unlocked by mistake.
    screen.UnlockCityInfoWin(60);
    for (int city = 0; city < 60; ++city) {
        EXPECT_EQ(IsPlatePickable(screen.m_CityInfoWins[static_cast<std::size_t>(city)]), city == 3) << city;
    }
    EXPECT_EQ(screen.m_CityInfoWins[4].CouncilPaneLock(), 1);
    EXPECT_EQ(screen.m_CityInfoWins[3].CouncilPaneLock(), 0);
    EXPECT_FALSE(IsPlatePickable(screen.m_TownInfoWins[3]));
    EXPECT_FALSE(IsPlatePickable(screen.m_GunzeiInfoWins[999]));
    EXPECT_EQ(screen.m_BushouInfoWins[0].selectionLock, 1);
    screen.UnlockTownInfoWin(3);
    screen.UnlockGateInfoWin(19);
    // Army plates have no unlock call of their own here: the same setter takes the lock value, and
    // 0 frees the plate.
    screen.SetGunzeiInfoWinLock(999, 0);
    EXPECT_TRUE(IsPlatePickable(screen.m_TownInfoWins[3]));
    EXPECT_TRUE(IsPlatePickable(screen.m_GateInfoWins[19]));
    EXPECT_TRUE(IsPlatePickable(screen.m_GunzeiInfoWins[999]));
    screen.SetSelectionLock(0);
    // City 0 was never unlocked singly, so only the general unlock can have freed it.
    EXPECT_TRUE(IsPlatePickable(screen.m_CityInfoWins[0]));
}

TEST_F(MapScreenOps, GuideTypesPickTheCommandBarsButton) {
    // No single offset fits: types 0 to 5 are their own button, 6 adds 4, 7 to 9 add 6 and 10 to
    // 14 add 8. Anything else gives -1, no button.
    constexpr std::array<std::array<int, 2>, 18> kCases = {{{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},  {5, 5},
                                                          {6, 10},  {7, 13},  {8, 14},  {9, 15},  {10, 18}, {11, 19},
                                                          {12, 20}, {13, 21}, {14, 22}, {15, -1}, {-1, -1}, {99, -1}}};
    for (const auto& [type, button] : kCases) {
        // The cases share one command bar, so type 15, coming right after 14, must replace button
        // 22 with -1 and not leave it guided.
        Screen().SetMainCmdGuide(type);
        EXPECT_EQ(Screen().m_MainCmdWin.guidedButton, button) << type;
    }
}

TEST_F(MapScreenOps, CityPickModesAreFifteenToTwentyTwoAndTwentyOnlyWhenAsked) {
    for (int mode = 0; mode <= 34; ++mode) {
        Screen().m_ScreenMode = mode;
        // Mode 20 makes this false, so the plain call expects false and the asking call true; mode
        // 21 expects true from both.
        const bool pick = mode >= 15 && mode <= 22 && mode != 20;
        EXPECT_EQ(Screen().IsCityPickMode(false), pick) << mode;
        EXPECT_EQ(Screen().IsCityPickMode(true), pick || mode == 20) << mode;
    }
}

TEST_F(MapScreenOps, TheEndingFlagReachesOnlyThePlacedPlates) {
    CStrategyWinMgr& screen = Screen();
    // Slot 0 holds the plate of city 7, so slot and city number differ: the flag must land on
    // plate 7 and leave plate 0 alone.
    screen.m_ShownCityWins[0] = &screen.m_CityInfoWins[7];
    screen.m_ShownGunzeiWins[999] = &screen.m_GunzeiInfoWins[2];
    screen.SetEndingFlag(1);
    EXPECT_EQ(screen.m_CityInfoWins[7].ending, 1);
    EXPECT_EQ(screen.m_GunzeiInfoWins[2].ending, 1) << "the last entry counts";
    EXPECT_EQ(screen.m_CityInfoWins[0].ending, 0);
    screen.SetEndingFlag(0);
    EXPECT_EQ(screen.m_CityInfoWins[7].ending, 0);
}

TEST_F(MapScreenOps, ClosingThePopupAndTheOpenCommandWindowsRect) {
    CStrategyWinMgr& screen = Screen();
    // Called before the test has set a popup or a hold, this covers the case with nothing to
    // close.
    screen.ClosePopupAndInfo();
    // A width of 0 is how the rectangle says that no command window is open, so a caller has to
    // look at it before using the position.
    EXPECT_EQ(screen.GetOpenCmdWinRect().width, 0) << "nothing open";
    screen.m_CitySonotaCmdWin.Open();
    screen.m_CitySonotaCmdWin.SetIdAndRect(-1, SViewRect{30, 40, 200, 120});
    const SViewRect rect = screen.GetOpenCmdWinRect();
    EXPECT_EQ(rect.x, 30);
    EXPECT_EQ(rect.y, 40);
    EXPECT_EQ(rect.width, 200);
    EXPECT_EQ(rect.height, 120);
    CCmnWindow popup;
    CCmnControl owner;
    popup.Open();
    owner.SetPressed(true);
    // The screen keeps plain pointers to these two locals, so m_PopupWin must be null again before
    // the test ends.
    screen.m_PopupWin = &popup;
    screen.m_PopupOwner = &owner;
    // The other command window is still open from above; with the hold set, the one call has to
    // close both it and the popup.
    screen.m_InfoPending = true;
    screen.ClosePopupAndInfo();
    EXPECT_EQ(screen.m_PopupWin, nullptr);
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_FALSE(owner.IsPressed());
    EXPECT_FALSE(screen.m_CitySonotaCmdWin.IsVisible()) << "the info hold's windows close too";
}

}  // namespace
