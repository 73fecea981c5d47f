// The army move target selection over the small map: which pointed targets a click on the map or
// on a plate takes (a place, another force's army) and which it refuses (a moving army, an
// officer's own journey), the moving plates' marks and the selection flags while it runs, the
// right click and the cancel button that give up, and the cursor over a hostile target.
#include "screens/commands/select_gunzei_idou_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "screens/mapinfo/army_plate.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/selection_display.h"
#include "tests/screens/commands/select_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class ArmyMoveSelectTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        // The armies stand on the roads between nodes, so that a click on a place or an army
        // finds it alone and no chooser asks.
        for (int a = 0; a < Map::kArmyCount; ++a) MapFixture::Army(a)->SetCurrentNode(nullptr);
    }
    static STargetRef ArmyRef(int army) { return STargetRef::Army(MapFixture::Army(army)); }
    static STargetRef PlaceRef(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    static int Px(MapPixel p) { return static_cast<int>(p.x); }
    static int Py(MapPixel p) { return static_cast<int>(p.y); }
    // The pointer brought to a pixel a pass before the click there, as a hand moves it.
    static std::vector<PopupPass> ClickAt(MapPixel at) {
        return Then({{{Px(at), Py(at), 0}}, {{Px(at), Py(at), 0}}}, LeftClick(Px(at), Py(at)));
    }
    static std::vector<PopupPass> Hovering(MapPixel at, int passes) {
        return std::vector<PopupPass>(static_cast<std::size_t>(passes), PopupPass{{Px(at), Py(at), 0}});
    }
    static MapPixel Middle(const CStrategyInfoWindow& plate) {
        return {static_cast<float>(plate.x + plate.width / 2), static_cast<float>(plate.y + plate.height / 2)};
    }
    static COnMapGunzeiInfoWinBase& ArmyPlate(int army) { return Screen().m_GunzeiInfoWins[static_cast<std::size_t>(army)]; }
    static COnMapCityInfoWinBase& CityPlate(int city) { return Screen().m_CityInfoWins[static_cast<std::size_t>(city)]; }
    // The shown plate of the player officer's journey.
    static CStrategyInfoWindow& PartyPlate() {
        for (auto& plate : Screen().m_BushouInfoWins)
            if (plate.IsVisible() && plate.GetMapTarget().GetArmy() == MapFixture::Army(Map::kTravellingParty)) return plate;
        ADD_FAILURE() << "no journey plate shown";
        return Screen().m_BushouInfoWins[0];
    }
    // A pixel of the map where nothing stands.
    static constexpr MapPixel kEmpty{640.0f, 700.0f};

    bool Run(CCmnSelectGunzeiIdouWin& window, int army, std::vector<PopupPass> script,
             const std::vector<int>* group = nullptr) {
        window.Open();
        window.army = army;
        window.armyList = group;
        UpdateInput({5, 5, 0});
        Script(std::move(script));
        return window.RunSelection();
    }
};

// A click on a plate over the map (the fixture's map has no ground to point at): a city's or
// another force's army is taken; the moving army's own plate (marked) and an officer's journey
// are not, nor is an empty spot, and the pick then goes on until the right click gives up.
TEST_F(ArmyMoveSelectTest, AClickTakesAPlaceOrAnotherForcesArmyButNotAMovingArmyOrAJourney) {
    struct Case {
        const char* name;
        MapPixel at;
        STargetRef target;
    };
    const Case cases[] = {
        {"a city", Middle(CityPlate(World::kLuoyang)), PlaceRef(World::kLuoyang)},
        {"another force's army", Middle(ArmyPlate(Map::kHostileArmyA)), ArmyRef(Map::kHostileArmyA)},
        {"the moving army itself", Middle(ArmyPlate(Map::kFriendlyArmyA)), {}},
        {"an officer's own journey", Middle(PartyPlate()), {}},
        {"nothing", kEmpty, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectGunzeiIdouWin window;
        const bool taken = Run(window, Map::kFriendlyArmyA, Then(ClickAt(c.at), RightClick()));
        EXPECT_EQ(taken, !c.target.IsNone());
        EXPECT_EQ(window.GetResult().Kind(), c.target.Kind());
        EXPECT_EQ(window.GetResult().Object(), c.target.Object());
        EXPECT_EQ(Sounds(), std::vector<std::string>{taken ? "Se 0" : "Se 2"});
        window.Close();
    }
}

// While the pick runs the moving armies' plates carry the selection mark and the balloons and
// the stage their selection flags; all of them are let go at the end, the other plates untouched.
TEST_F(ArmyMoveSelectTest, TheMovingPlatesAndTheSelectionFlagsAreSetOnlyWhileThePickRuns) {
    const std::vector<int> group = {Map::kFriendlyArmyA, Map::kFriendlyArmyB};
    struct Seen {
        int marked[3] = {-1, -1, -1};
        int balloonFlag = -1;
        int stageFlag = -1;
    } seen;
    std::vector<PopupPass> script = Hovering(kEmpty, 2);
    script.back().action = [&seen] {
        seen.marked[0] = ArmyPlate(Map::kFriendlyArmyA).selectionLock;
        seen.marked[1] = ArmyPlate(Map::kFriendlyArmyB).selectionLock;
        seen.marked[2] = ArmyPlate(Map::kHostileArmyA).selectionLock;
        seen.balloonFlag = GetBalloonManager().showNodeMarkers;
        seen.stageFlag = GetStageSelectionDisplay().selectionSwitch;
    };
    GetBalloonManager().showNodeMarkers = 0;
    CCmnSelectGunzeiIdouWin window;
    EXPECT_FALSE(Run(window, Map::kFriendlyArmyA, Then(script, RightClick()), &group));
    EXPECT_EQ(seen.marked[0], 1) << "the army";
    EXPECT_EQ(seen.marked[1], 1) << "the rest of its group";
    EXPECT_EQ(seen.marked[2], 0) << "an army that does not move";
    EXPECT_EQ(seen.balloonFlag, 1);
    EXPECT_EQ(seen.stageFlag, 1);
    EXPECT_EQ(ArmyPlate(Map::kFriendlyArmyA).selectionLock, 0);
    EXPECT_EQ(ArmyPlate(Map::kFriendlyArmyB).selectionLock, 0);
    EXPECT_EQ(GetBalloonManager().showNodeMarkers, 0);
    EXPECT_EQ(GetStageSelectionDisplay().selectionSwitch, 0);
    window.Close();
}

TEST_F(ArmyMoveSelectTest, AGroupsOwnArmiesCannotBeTakenAndAnArmyAbove999RunsNothing) {
    const std::vector<int> group = {Map::kFriendlyArmyA, Map::kFriendlyArmyB};
    CCmnSelectGunzeiIdouWin window;
    window.Open();
    window.army = Map::kFriendlyArmyA;
    window.armyList = &group;
    EXPECT_TRUE(window.IsMovingArmy(Map::kFriendlyArmyB));
    EXPECT_FALSE(window.IsMovingArmy(Map::kHostileArmyA));
    window.army = 1000;
    EXPECT_FALSE(window.RunSelection());
    window.Close();
}

TEST_F(ArmyMoveSelectTest, TheCursorShowsAHostileTargetAndChangesOnlyOnAChange) {
    CCmnSelectGunzeiIdouWin window;
    std::vector<int> kinds;
    const auto seen = [&kinds] { kinds.push_back(GetWindowLayers().defaultCursorKind); };
    std::vector<PopupPass> script = Hovering(Middle(ArmyPlate(Map::kHostileArmyA)), 3);
    std::vector<PopupPass> friendly = Hovering(Middle(CityPlate(World::kChenliu)), 3);
    for (PopupPass& p : script) p.action = seen;
    for (PopupPass& p : friendly) p.action = seen;
    script = Then(Then(script, friendly), RightClick());
    EXPECT_FALSE(Run(window, Map::kFriendlyArmyA, script));
    // Each pass notes the cursor as its input arrives, after the passes before it were handled.
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(kinds[2], 3) << "over the hostile army";
    EXPECT_EQ(kinds[5], 0) << "over a city of the player's own force";
    // The pick's first pass puts the normal cursor; after it, the cursor changes only where
    // the kind seen changes: once onto the hostile army and once off it onto the city.
    int seenChanges = 0;
    for (std::size_t i = 1; i < kinds.size(); ++i) seenChanges += kinds[i] != kinds[i - 1] ? 1 : 0;
    EXPECT_EQ(seenChanges, 2);
    EXPECT_EQ(window.cursorChanges, 1 + seenChanges) << "the cursor applied again without a change";
    window.Close();
    EXPECT_EQ(GetWindowLayers().defaultCursorKind, 0) << "the close gives the normal cursor back";
}

TEST_F(ArmyMoveSelectTest, TheCancelButtonGivesUp) {
    CCmnSelectGunzeiIdouWin window;
    window.Open();
    window.army = Map::kFriendlyArmyA;
    Layers().activated = &window.cancelButton;
    window.running = 1;
    window.OnButtonClick();
    EXPECT_EQ(window.running, 0);
    Layers().activated = nullptr;
    window.Close();
}

}  // namespace
}  // namespace zorel::test
