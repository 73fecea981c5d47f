// What a resolved click on the map opens, with its sound and the command bar, and how the command
// windows' handlers walk between the windows; the pick list of a map-target selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The command windows by their place in CommandWindows.
constexpr int kSub = 0;
constexpr int kSonota = 1;
constexpr int kCity = 2;
constexpr int kTown = 3;
constexpr int kArmy = 4;
constexpr int kArmySonota = 5;
constexpr int kGroup = 6;
constexpr int kParty = 7;

// The player's officer carries a mission letter of the town kind naming the town.
void GiveTownLetter(TestWorld& world, int town) {
    constexpr int kLetter = 2200;
    CNinmujou& letter = world.Game().ninmujous[kLetter];
    letter.id = kLetter;
    letter.letterKind = 25;
    letter.SetTargetWord(0, town);
    world.Officer(Map::kPlayer).ninmujouId = kLetter;
}

class ClickActionTest : public MapScreenHarness {
protected:
    static STargetRef PlaceRef(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    static STargetRef ArmyRef(int army) { return STargetRef::Army(MapFixture::Army(army)); }
};

TEST_F(ClickActionTest, AClickOpensTheWindowsOfItsTarget) {
    const struct {
        const char* name;
        STargetRef target;
        bool townLetter;
        std::vector<int> shown;
        bool pending;
        bool barShown;
        std::vector<std::string> sounds;
    } cases[] = {
        {"city", PlaceRef(World::kChenliu), false, {kCity}, true, false, {"Se 0"}},
        {"gate", PlaceRef(Map::kGatePlace), false, {}, false, true, {}},
        {"town of his letter", PlaceRef(Map::kFriendlyTownPlace), true, {kTown}, true, false, {"Se 0"}},
        // Right after a town that offered a command: the refusal still sounds.
        {"town not his", PlaceRef(Map::kHostileTownPlace), false, {}, false, false, {"Se 3"}},
        {"his party", ArmyRef(Map::kTravellingParty), false, {kParty}, true, false, {"Se 0"}},
        {"army", ArmyRef(Map::kHostileArmyA), false, {kArmy}, true, false, {"Se 0"}},
        {"nothing", STargetRef{}, false, {}, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        // The town menu offers the move to an idle officer: here he stands in his city, not in
        // his army's unit.
        CBushou& player = map_.world.Officer(Map::kPlayer);
        const int location = player.GetLocationKind();
        if (c.townLetter) {
            GiveTownLetter(map_.world, Map::kFriendlyTown);
            player.SetLocationKind(0);
        }
        s.OpenCommandWindows(c.target);
        player.SetLocationKind(location);
        EXPECT_EQ(ShownCommandWindows(), c.shown);
        EXPECT_EQ(s.m_InfoPending, c.pending);
        EXPECT_EQ(s.m_MainCmdWin.visible != 0, c.barShown);
        EXPECT_EQ(Sounds(), c.sounds);
        for (COnMapCommandWinBase* window : CommandWindows())
            if (window->IsVisible()) window->Close();
        s.m_InfoPending = false;
        s.m_MainCmdWin.Show(true);
        map_.world.Officer(Map::kPlayer).ninmujouId = -1;
    }
}

// The army window opens its army's information window beside it; the city window names its
// city to its two sub windows.
TEST_F(ClickActionTest, TheWindowsAreGivenTheirRecords) {
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(ArmyRef(Map::kFriendlyArmyB));
    EXPECT_TRUE(s.m_GunzeiInfoWin.IsVisible());
    EXPECT_EQ(s.m_GunzeiInfoWin.ref.armyId, Map::kFriendlyArmyB);
    EXPECT_EQ(s.m_GunzeiSonotaCmdWin.record.armyId, Map::kFriendlyArmyB);
    EXPECT_EQ(s.m_GunzeiSonotaCmdWin.x, s.m_GunzeiCmdWin.x);
    EXPECT_TRUE(s.m_CmdWinOpen);

    s.OpenCommandWindows(PlaceRef(World::kPuyang));
    EXPECT_EQ(s.m_CityCmdWin.ref.cityId, World::kPuyang);
    EXPECT_EQ(s.m_CitySubCmdWin.ref.cityId, World::kPuyang);
    EXPECT_EQ(s.m_CitySubCmdWin.y, s.m_CityCmdWin.y);
    EXPECT_NE(s.m_CityCmdWin.FindButton(kCityMenuOtherId), nullptr);
}

// With the HUD hidden a click still sounds and hides the bar, but opens nothing; while a selection
// window is open an army window closes again at once, silently.
TEST_F(ClickActionTest, HiddenHudAndBusySelection) {
    CStrategyWinMgr& s = Screen();
    s.m_HudShownB = false;
    s.m_HudShownC = false;
    s.OpenCommandWindows(PlaceRef(World::kXuchang));
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{});
    EXPECT_FALSE(s.m_InfoPending);
    EXPECT_EQ(s.m_MainCmdWin.visible, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});

    s.m_HudShownB = true;
    s.m_SelectBusy = true;
    s.OpenCommandWindows(ArmyRef(Map::kFriendlyArmyA));
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{});
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
}

// The handlers by the control that ended their window: sub windows, back to the parent, and the
// end of the chain.
TEST_F(ClickActionTest, TheHandlersWalkBetweenTheWindows) {
    using Handler = void (CStrategyWinMgr::*)();
    constexpr int kNone = -1;
    const struct {
        const char* name;
        Handler handler;
        int window;
        int id;  // the captured control's id, -1 none
        bool subBefore;
        int shownAfter;  // -1 none
        bool pending;
        bool subAfter;
    } cases[] = {
        {"city: other", &CStrategyWinMgr::OnCityCommand, kCity, 317, false, kSonota, true, true},
        {"city: a command", &CStrategyWinMgr::OnCityCommand, kCity, 312, true, kNone, false, true},
        {"other: page 1", &CStrategyWinMgr::OnCitySonotaCommand, kSonota, 320, true, kSub, true, true},
        {"other: back", &CStrategyWinMgr::OnCitySonotaCommand, kSonota, 322, false, kCity, true, false},
        {"other: outside, from the city", &CStrategyWinMgr::OnCitySonotaCommand, kSonota, kNone, true, kCity, true, true},
        {"sub: back", &CStrategyWinMgr::OnCitySubCommand, kSub, 331, true, kSonota, true, true},
        {"sub: beyond the commands", &CStrategyWinMgr::OnCitySubCommand, kSub, 3300, true, kSonota, true, true},
        {"sub: a command", &CStrategyWinMgr::OnCitySubCommand, kSub, 324, true, kNone, false, true},
        {"sub: outside, opened alone", &CStrategyWinMgr::OnCitySubCommand, kSub, kNone, false, kNone, false, false},
        {"army: other", &CStrategyWinMgr::OnArmyCommandDone, kArmy, 1523, false, kArmySonota, true, true},
        {"army: a command", &CStrategyWinMgr::OnArmyCommandDone, kArmy, 1520, true, kNone, false, false},
        {"army other: outside", &CStrategyWinMgr::OnArmyOtherCommandDone, kArmySonota, kNone, true, kArmy, true, true},
        {"army other: back", &CStrategyWinMgr::OnArmyOtherCommandDone, kArmySonota, 1527, false, kArmy, true, false},
        {"army other: a command", &CStrategyWinMgr::OnArmyOtherCommandDone, kArmySonota, 1524, true, kNone, false, true},
        {"group", &CStrategyWinMgr::OnArmyGroupCommandDone, kGroup, 1530, false, kNone, false, false},
        {"party", &CStrategyWinMgr::OnPartyCommandDone, kParty, kNone, false, kNone, false, false},
    };
    CStrategyWinMgr& s = Screen();
    s.m_CityCmdWin.SetCity(World::kXuchang);
    s.m_CitySonotaCmdWin.SetCity(World::kXuchang);
    s.m_CitySubCmdWin.SetCity(World::kXuchang);
    GunzeiInfoRef army;
    army.armyId = Map::kFriendlyArmyA;
    s.m_GunzeiCmdWin.SetGunzei(army);
    s.m_GunzeiSonotaCmdWin.SetGunzei(army);
    s.m_GunzeiGroupCmdWin.SetGunzeiList({Map::kFriendlyArmyA, Map::kFriendlyArmyB});
    CCmnControl beyond;
    beyond.id = 3300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COnMapCommandWinBase& window = *CommandWindows()[static_cast<std::size_t>(c.window)];
        window.Open();
        s.m_InfoPending = true;
        s.m_SubWinOpen = c.subBefore;
        CCmnControl* captured = c.id == 3300 ? &beyond : (c.id >= 0 ? window.FindButton(c.id) : nullptr);
        if (c.id >= 0) {
            ASSERT_NE(captured, nullptr);
        }
        Layers().activated = captured;
        (s.*c.handler)();
        EXPECT_EQ(Layers().activated, nullptr) << "the focus is cleared";
        EXPECT_EQ(ShownCommandWindows(), c.shownAfter < 0 ? std::vector<int>{} : std::vector<int>{c.shownAfter});
        EXPECT_EQ(s.m_InfoPending, c.pending);
        EXPECT_EQ(s.m_SubWinOpen, c.subAfter);
        for (COnMapCommandWinBase* w : CommandWindows())
            if (w->IsVisible()) w->Close();
    }
    EXPECT_EQ(s.m_CitySubCmdWin.mode, 1) << "page 1 was asked for";
}

// The same walk from clicks on the windows' own buttons in the frame loop.
TEST_F(ClickActionTest, AButtonClickRunsItsWindowsHandler) {
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(PlaceRef(World::kChenliu));
    ASSERT_TRUE(s.m_CityCmdWin.IsVisible());
    auto press = [this](COnMapCommandWinBase& window, int id) {
        const COnMapCommandButton* button = window.FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        const SViewRect r = button->GetAbsoluteRect();
        const int x = r.x + r.width / 2;
        const int y = r.y + r.height / 2;
        (void)RunScript({{x, y, 0}, {x, y, kMouseLeft}, {x, y, 0}, {x, y, 0}});
    };
    press(s.m_CityCmdWin, kCityMenuOtherId);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{kSonota});
    EXPECT_TRUE(s.m_SubWinOpen);
    press(s.m_CitySonotaCmdWin, kCityOtherMode2Id);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{kSub});
    EXPECT_EQ(s.m_CitySubCmdWin.mode, 2);
    press(s.m_CitySubCmdWin, kCitySubBackId);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{kSonota});
    press(s.m_CitySonotaCmdWin, kCityOtherBackId);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{kCity});
    EXPECT_TRUE(s.m_InfoPending);
}

// A map-target selection takes places with their map object, armies and road nodes; a party or
// nothing leaves it waiting.
TEST_F(ClickActionTest, ThePickListTakesPlacesArmiesAndNodes) {
    const struct {
        const char* name;
        STargetRef target;
        bool taken;
    } cases[] = {
        {"city", PlaceRef(World::kChenliu), true},
        {"army", ArmyRef(Map::kHostileArmyB), true},
        {"party", ArmyRef(Map::kTravellingParty), false},
        {"nothing", STargetRef{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        s.m_PickList.clear();
        s.m_TargetPickActive = true;
        s.AddClickedTarget(c.target);
        EXPECT_EQ(s.m_PickList.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(s.m_TargetPickActive, !c.taken);
    }
}

}  // namespace
}  // namespace zorel::test
