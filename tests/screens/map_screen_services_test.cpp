// What the map screen reads of the map and the player: the pointed city among the cities under the
// player officer's authority, the map focus's input flag under the main information windows, the
// city focus by the player's location and scheduled action, and the camera following the player.
#include <gtest/gtest.h>

#include <vector>

#include "app/field_operate.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/screens/map_input_harness.h"

namespace zorel::test {
namespace {

class MapScreenServicesTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        loopMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopPaused;
    }
    void TearDown() override {
        StrategyLoopMode = loopMode_;
        HoldEventRunning(false);
        MapScreenHarness::TearDown();
    }
    static void Point(int place) { GetBalloonManager().current = STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    CBushou& Player() { return map_.world.Officer(Map::kPlayer); }
    int loopMode_ = kLoopRun;
};

// The ruler of Wei leads its main corps (Xuchang, Chenliu); Puyang belongs to its eastern corps.
// In the transfer pick (mode 1) his whole force counts, elsewhere the cities he commands.
TEST_F(MapScreenServicesTest, ThePointedCityIsOneOfHisByTheScreenMode) {
    const struct {
        int mode;
        int place;
        bool his;
    } cases[] = {
        {1, World::kXuchang, true}, {1, World::kPuyang, true},  {1, World::kXinye, false},
        {0, World::kXuchang, true}, {0, World::kPuyang, false}, {0, World::kXinye, false},
        {1, Map::kFriendlyTownPlace, false},
    };
    CStrategyWinMgr& s = Screen();
    for (const auto& c : cases) {
        s.m_ScreenMode = c.mode;
        Point(c.place);
        EXPECT_EQ(s.IsPointedCityInOwnCities(), c.his) << "mode " << c.mode << " place " << c.place;
    }
    GetBalloonManager().current.Clear();
    EXPECT_FALSE(s.IsPointedCityInOwnCities()) << "nothing pointed";
}

// The map takes clicks except through the first shown main information window under the pointer;
// at the start of a fresh game the screen leaves the flag as the loop set it.
TEST_F(MapScreenServicesTest, TheMapTakesNoClicksThroughTheFrontInformationWindow) {
    CStrategyWinMgr& s = Screen();
    s.Open();
    s.m_GunzeiInfoWin.SetVisible(false);
    s.m_CityInfoWin.SetVisible(true);
    const SViewRect r = s.m_CityInfoWin.GetAbsoluteRect();
    const struct {
        const char* what;
        int x;
        bool cityWindow;
        bool intro;
        bool mapInput;
    } cases[] = {
        {"over the window", r.x + 5, true, false, false},
        {"beside it", r.x - 20, true, false, true},
        {"no window shown", r.x + 5, false, false, true},
        {"the start of play", r.x + 5, true, true, false},
    };
    for (const auto& c : cases) {
        s.m_CityInfoWin.SetVisible(c.cityWindow);
        MapIntroPending = c.intro;
        GetMapFocus().mapInputEnabled = !c.intro;
        UpdateInput({c.x, r.y + 5, 0});
        s.Update();
        EXPECT_EQ(GetMapFocus().mapInputEnabled, c.mapInput) << c.what;
    }
    MapIntroPending = false;
    s.Close();
}

// Focusing a city shows the command bar and the city's window unless the player is away on a
// visit; his own business in the city (action kind 21) counts as being there.
TEST_F(MapScreenServicesTest, AVisitingPlayerSeesNeitherTheBarNorTheCitysWindow) {
    CStrategyWinMgr& s = Screen();
    s.Open();
    const struct {
        int location;
        int action;  // -1 none
        bool shown;
    } cases[] = {{0, -1, true}, {2, -1, false}, {2, 22, false}, {2, 21, true}};
    for (const auto& c : cases) {
        Player().SetLocationKind(c.location);
        Player().behaviorId = -1;
        if (c.action >= 0) (void)map_.world.AddAction(3, c.action, 0, 5, {Map::kPlayer});
        s.SetFocusCity(-1);
        s.m_MainCmdWin.Show(false);
        s.SetFocusCity(World::kXuchang);
        EXPECT_EQ(s.m_MainCmdWin.IsVisible(), c.shown) << c.location << " " << c.action;
        EXPECT_EQ(s.m_CityInfoWin.IsVisible(), c.shown) << c.location << " " << c.action;
        map_.world.Game().bushouBehaviors[3].Clear();
    }
    Player().behaviorId = -1;
    Player().SetLocationKind(0);
    s.Close();
}

// The follow flag set: the player in a city brings the camera there and ends the following; the
// flag clear: a resting camera below the whole map forgets the followed army.
TEST_F(MapScreenServicesTest, FollowingThePlayer) {
    CStrategyWinMgr& s = Screen();
    CMapFocus& focus = GetMapFocus();
    std::uint8_t& follow = map_.world.Game().player.cameraFollow;
    Player().SetLocationKind(0);
    Player().presentCityId = World::kChenliu;
    follow = 1;
    s.UpdateFollowPlayer();
    EXPECT_EQ(follow, 0);
    focus.followedArmy = MapFixture::Army(Map::kFriendlyArmyA);
    MapFixture::SetZoom(5);
    s.UpdateFollowPlayer();
    EXPECT_NE(focus.followedArmy, nullptr) << "kept at the whole map";
    MapFixture::SetZoom(3);
    GetStage().cameraCtrl.SnapToCurrent();
    s.UpdateFollowPlayer();
    EXPECT_EQ(focus.followedArmy, nullptr);
}

// Starting to follow the player sets the follow flag and brings the minimap up while he stands
// in a city, or, on his way, only below the whole-map level.
TEST_F(MapScreenServicesTest, StartingToFollowThePlayerShowsTheMinimapInACityOrBelowTheWholeMap) {
    CStrategyWinMgr& s = Screen();
    std::uint8_t& follow = map_.world.Game().player.cameraFollow;
    struct Case {
        const char* what;
        int location;
        int zoom;
        bool minimap;
    };
    for (const Case& c : {Case{"in his city at the whole map", 0, 5, true}, Case{"on his way at level 4", 2, 4, true},
                          Case{"on his way at the whole map", 2, 5, false}}) {
        SCOPED_TRACE(c.what);
        Player().SetLocationKind(static_cast<std::uint8_t>(c.location));
        MapFixture::SetZoom(c.zoom);
        s.m_MinimapWin.SetVisible(false);
        follow = 0;
        s.StartFollowPlayer();
        EXPECT_EQ(follow, 1);
        EXPECT_EQ(s.m_MinimapWin.IsVisible(), c.minimap);
    }
    Player().SetLocationKind(0);
    follow = 0;
}

}  // namespace
}  // namespace zorel::test
