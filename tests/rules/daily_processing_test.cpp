// The services after a command: the map given back to the clock and paused again, the envoy sent
// back to his ruler, the city-work result record.
#include "rules/daily_processing.h"

#include <gtest/gtest.h>

#include "app/field_operate.h"
#include "rules/gunzei_rules.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "stage/core/play_services.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/map_camera.h"
#include "tests/support/road_graph_fixture.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using W = World;

// Checks what happens around a command: the clock resumed and paused again, an envoy's journey to
// his ruler, the reset of a work result and the switching of the menu layers. The map cases drive
// the strategy screen through StrategyLoopMode, the camera and the game speed. The envoy cases
// call ConfirmAndMoveBushou and then TakeJourney, which reports the destination and undoes the
// journey so that the next call starts from Xuchang again. Loop mode, office flags, camera and
// road graph outlive a case, so the fixture resets them.
class AfterCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // Five targets in a line, 4800 apart, each joined to the next, so a route exists between
        // any two of them.
        ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 14400 0\ntarget 4 19200 0\n"
                                  "road 0 1\nroad 1 2\nroad 2 3\nroad 3 4\n"));
        StrategyLoopMode = kLoopRun;
        g_OfficeOpen = 0;
        g_OfficeLeaveRequest = 0;
    }
    void TearDown() override {
        StrategyLoopMode = kLoopRun;
        g_OfficeOpen = 0;
        g_OfficeLeaveRequest = 0;
        MapCamera().distance = 24000.0f;
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }
    // The destination of the journey the officer set out on (-1 none); he is put back into
    // Xuchang without it.
    int TakeJourney(int officerId) {
        CBushou& officer = world.Officer(officerId);
        // Location kind 3 means he travels in an army, and only then is gunzeiOrButaiId used here
        // as an index into gunzeis.
        if (officer.GetLocationKind() != 3) return -1;
        CGunzei& army = world.Game().gunzeis[static_cast<std::size_t>(officer.gunzeiOrButaiId)];
        // The destination has to be read before Clear wipes the army that holds it.
        const int place = army.GetPlaceIndex();
        army.Clear();
        officer.SetLocationKind(0);
        officer.SetPresentCityId(W::kXuchang);
        officer.gunzeiOrButaiId = -1;
        return place;
    }
};

TEST_F(AfterCommandTest, RefreshAndRepausePair) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    FocusMapScreenCity(0);
    RefreshMapAfterCommand();  // the clock runs already: nothing, the flag cleared
    RepauseMapAfterCommand();
    EXPECT_EQ(StrategyLoopMode, kLoopRun) << "a repause after a refresh that resumed nothing does nothing";
    struct Case {
        int speed;
        float distance;
        int code;
        bool cityWindow;
    } cases[] = {{0, 3000.0f, 91, true}, {1, 11000.0f, 92, true}, {3, 24000.0f, 93, false}};
    for (const Case& c : cases) {
        world.Game().state.speed = static_cast<std::uint8_t>(c.speed);
        MapCamera().distance = c.distance;
        StrategyLoopMode = kLoopPaused;
        // Each row starts from the same clock code but expects a different one, so the refresh
        // must derive it from the saved speed: 0 gives 91, 1 gives 92, 3 gives 93.
        screen.SetClockSpeed(kClockCodeFirst + 3);
        RefreshMapAfterCommand();
        EXPECT_EQ(StrategyLoopMode, kLoopRun);
        EXPECT_EQ(screen.m_HeaderWin.ClockCode(), c.code) << "speed " << c.speed;
        EXPECT_FALSE(screen.m_HeaderWin.IsClockPaused());
        EXPECT_EQ(screen.m_CityInfoWin.IsVisible(), c.cityWindow) << "zoom " << MapCamera().ZoomLevel();
        // A nonzero counter shows that the repause resets the button; the city window also comes
        // back, even at distance 24000, where the refresh had hidden it.
        screen.m_HeaderWin.timeControl.button.counter = 5;
        RepauseMapAfterCommand();
        EXPECT_EQ(StrategyLoopMode, kLoopPaused);
        EXPECT_TRUE(screen.m_HeaderWin.IsClockPaused());
        EXPECT_EQ(screen.m_HeaderWin.timeControl.button.counter, 0);
        EXPECT_TRUE(screen.m_CityInfoWin.IsVisible());
        // The first repause used up the refresh, so with the clock set running by hand a second
        // one must leave it alone.
        StrategyLoopMode = kLoopRun;
        RepauseMapAfterCommand();
        EXPECT_EQ(StrategyLoopMode, kLoopRun) << "only once";
    }
}

TEST_F(AfterCommandTest, EnvoysGoBackToTheirRuler) {
    CBushou& liu = world.Officer(W::kLiu);
    CBushou& envoy = world.Officer(W::kGuan);
    envoy.SetPresentCityId(W::kXuchang);
    // Case N, the ruler at home: the move to his home city.
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    EXPECT_EQ(TakeJourney(W::kGuan), W::kXinye);
    // The ruler in the field: case N stops, case K goes to his home city, case L follows him.
    liu.SetLocationKind(4);
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    EXPECT_EQ(TakeJourney(W::kGuan), -1) << "case N";
    // Letter kind 30 leads to case K; changing the same letter to 32 below leads to case L. The
    // envoy finds it through ninmujouId.
    world.GiveLetter(650, 30, {W::kGuan});
    envoy.ninmujouId = 650;
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    EXPECT_EQ(TakeJourney(W::kGuan), W::kXinye) << "case K: the home city all the same";
    world.Game().ninmujous[650].letterKind = 32;
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    EXPECT_EQ(TakeJourney(W::kGuan), -1) << "case L: a computer officer stays";
    // The player's officer in case L is asked; no leaves him and the menu as they are.
    CGunzei& army = world.AddArmy(11, W::kLiu);
    (void)army;
    // Case L follows the ruler's army, so he needs one to point at; SetPlayer then makes the envoy
    // the one who is asked.
    liu.gunzeiOrButaiId = 11;
    world.SetPlayer(W::kGuan);
    g_OfficeOpen = 1;
    SetQuestionAnswers({false});
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    EXPECT_NE(envoy.GetLocationKind(), 3) << "no journey";
    EXPECT_EQ(g_OfficeLeaveRequest, 0);
    SetQuestionAnswers({true});
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    ASSERT_EQ(envoy.GetLocationKind(), 3) << "on his way in a journey army of his own";
    const CGunzei& journey = world.Game().gunzeis[static_cast<std::size_t>(envoy.gunzeiOrButaiId)];
    // The destination is the army with id 11, not a city, and the journey flag is set with it.
    EXPECT_EQ(journey.placeWordA, 11) << "after the ruler's army";
    EXPECT_EQ(GetGunzeiJourneyFlag(&journey), 1);
    EXPECT_EQ(g_OfficeLeaveRequest, 1) << "the office is asked to close";
    (void)TakeJourney(W::kGuan);
    // Already where the ruler lives, or bad ids: nothing.
    liu.SetLocationKind(0);
    envoy.SetPresentCityId(W::kXinye);
    ConfirmAndMoveBushou(W::kShu, W::kGuan);
    ConfirmAndMoveBushou(60, W::kGuan);
    ConfirmAndMoveBushou(W::kShu, 1300);
    // One check serves all three calls: had any of them sent him off, he would be at location kind
    // 3 and a place would come back.
    EXPECT_EQ(TakeJourney(W::kGuan), -1);
}

TEST_F(AfterCommandTest, WorkResultReset) {
    SNaiseiWorkResult r;
    // The behavior survives the reset, while the gain goes from 40 to 0, the rate from 3 to 1000
    // and the flag from 0 to 1.
    r.behavior = 7;
    r.gain = 40;
    r.gainRate = 3;
    r.flag = 0;
    ResetNaiseiWorkResult(&r);
    EXPECT_EQ(r.behavior, 7);
    EXPECT_EQ(r.gain, 0);
    EXPECT_EQ(r.gainRate, 1000);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.city, -1);
}

TEST_F(AfterCommandTest, CommandMenuLayersSwitchWithTheMenu) {
    CWindowLayerSet& layers = GetWindowLayers();
    // The layer set is shared, so the counters are brought to a known start here and reset again
    // at the end. Hiding raises each counter to 1 and showing takes it back to 0, so the calls
    // must come in pairs.
    layers.ResetLayerStates();
    CCmnControl menu;
    ShowCommandMenuLayers(&menu, false);
    EXPECT_EQ(menu.visible, 0);
    for (const int layer : {7, 8}) {
        EXPECT_EQ(layers.LayerState(layer), kLayerOffAnimated) << layer;
        EXPECT_EQ(layers.DisableCounter(layer), 1) << layer;
    }
    ShowCommandMenuLayers(&menu, true);
    EXPECT_EQ(menu.visible, 1);
    for (const int layer : {7, 8}) {
        EXPECT_EQ(layers.LayerState(layer), kLayerOnAnimated) << layer;
        EXPECT_EQ(layers.DisableCounter(layer), 0) << layer;
    }
    ShowCommandMenuLayers(nullptr, false);
    ShowCommandMenuLayers(nullptr, true);
    EXPECT_EQ(layers.DisableCounter(7), 0) << "without a window only the layers switch";
    layers.ResetLayerStates();
}

}  // namespace
}  // namespace zorel::test
