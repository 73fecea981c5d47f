// The map screen's input from scripted frames on the small map: a command window under the pointer
// takes the input, the drag frame round the player's armies, the right button while a city is
// focused, right clicks that end the info hold or a target collection, and the Z key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/game.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/screens/map_input_harness.h"

namespace zorel::test {
namespace {

constexpr std::uint8_t kCtrl = platform::kKeyLeftControl;
constexpr std::uint8_t kZ = platform::kKeyZ;

class MapInputTest : public MapScreenHarness {
protected:
    // The player's own armies take their orders from him, the ruler.
    void SetUp() override {
        MapScreenHarness::SetUp();
        for (int a : {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC, Map::kHoldingArmy})
            MapFixture::ArmyRecord(a).orderPost = 1;
    }
    static SCameraPoint LookAt() { return GetStage().cameraCtrl.lookAt; }
    // The camera was moved since the mark: its look-at point or its distance set.
    static void MarkCamera() {
        CCameraCtrl& camera = GetStage().cameraCtrl;
        camera.SnapToCurrent();
        camera.changed = false;
        markedDistance_ = camera.distance;
    }
    static bool CameraMoved() {
        const CCameraCtrl& camera = GetStage().cameraCtrl;
        return camera.changed || camera.distance != markedDistance_ || camera.step != camera.steps;
    }
    static inline double markedDistance_ = 0.0;
    static int Px(MapPixel p) { return static_cast<int>(p.x); }
    static int Py(MapPixel p) { return static_cast<int>(p.y); }
};

// Over an open command window nothing of the map input runs: no click mode taken, no pointer
// noted, no balloon pick, no Z key. Beside the window all of it does.
TEST_F(MapInputTest, APointerOnACommandWindowBlocksEverything) {
    CStrategyWinMgr& s = Screen();
    s.m_CityCmdWin.SetCity(World::kXuchang);
    s.m_CityCmdWin.SetPosition(100, 100);
    s.m_CityCmdWin.Open();
    map_.world.Officer(Map::kPlayer).presentCityId = World::kPuyang;
    for (const bool onWindow : {true, false}) {
        SCOPED_TRACE(onWindow ? "on the window" : "beside it");
        s.m_ClickMode = 0;
        s.m_NextClickMode = 2;
        s.m_LastPointerX = -7.0f;
        GetBalloonManager().repick = 0;
        MarkCamera();
        const int x = onWindow ? 110 : 100 + s.m_CityCmdWin.width + 20;
        Frame({x, 110, 0, {{kZ, true}}});
        Frame({x, 110, 0, {{kZ, false}}});
        EXPECT_EQ(s.m_ClickMode, onWindow ? 0 : 2);
        EXPECT_EQ(s.m_LastPointerX, onWindow ? -7.0f : static_cast<float>(x));
        EXPECT_EQ(CameraMoved(), !onWindow) << "the Z key";
    }
    // The same for each of the eight windows.
    s.m_CityCmdWin.Close();
    for (COnMapCommandWinBase* window : CommandWindows()) {
        window->Open();
        window->SetPosition(300, 300);
        window->width = 100;
        window->height = 100;
        EXPECT_TRUE(s.IsPointerOnCommandWindow(350, 350));
        EXPECT_FALSE(s.IsPointerOnCommandWindow(450, 350));
        window->Close();
        EXPECT_FALSE(s.IsPointerOnCommandWindow(350, 350));
    }
}

// While Ctrl and the left button are held the frame runs from the press to the pointer;
// releasing Ctrl first drops it and selects nothing.
TEST_F(MapInputTest, ReleasingCtrlCancelsTheDragFrame) {
    CStrategyWinMgr& s = Screen();
    const MapPixel a = MapArmyPixel(Map::kFriendlyArmyA);
    const MapPixel b = MapArmyPixel(Map::kFriendlyArmyB);
    Frame({Px(b) + 30, Py(b) + 30, 0, {{kCtrl, true}}});
    Frame({Px(b) + 30, Py(b) + 30, kMouseLeft});
    Frame({Px(a) - 30, Py(a) - 30, kMouseLeft});
    ASSERT_TRUE(s.m_DragFrame.shown);
    EXPECT_EQ(s.m_DragFrame.x, Px(a) - 30) << "a negative width moves the frame left";
    EXPECT_EQ(s.m_DragFrame.y, Py(a) - 30);
    EXPECT_EQ(s.m_DragFrame.width, Px(b) - Px(a) + 60);
    EXPECT_EQ(s.m_DragFrame.height, 60);
    EXPECT_EQ(s.m_DragFrame.box.thickness, 2.0f);
    EXPECT_EQ(s.m_DragFrame.box.colour, 0x90FFFFFFu);

    Frame({Px(a) - 30, Py(a) - 30, kMouseLeft, {{kCtrl, false}}});
    EXPECT_FALSE(s.m_DragFrame.shown);
    Frame({Px(a) - 30, Py(a) - 30, 0});
    EXPECT_FALSE(s.m_DragFrame.shown);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{});
    EXPECT_FALSE(s.m_InfoPending);
}

// Releasing the left button with Ctrl held selects the player's armies inside the frame: two
// open the group window at the frame's centre, one is clicked (the army holding the town stands
// alone on its node, so no chooser asks), none does nothing.
TEST_F(MapInputTest, TheDragFrameSelectsThePlayersArmies) {
    const MapPixel a = MapArmyPixel(Map::kFriendlyArmyA);
    const MapPixel b = MapArmyPixel(Map::kFriendlyArmyB);
    const MapPixel h = MapArmyPixel(Map::kHoldingArmy);
    const struct {
        const char* name;
        MapPixel from;
        MapPixel to;
        std::vector<int> group;  // the group window's armies; empty: no group window
        bool clicked;            // the one army was clicked
    } cases[] = {
        {"two", {a.x - 20, a.y - 20}, {b.x + 20, b.y + 20}, {Map::kFriendlyArmyA, Map::kFriendlyArmyB}, false},
        {"one", {h.x - 8, h.y - 8}, {h.x + 8, h.y + 8}, {}, true},
        {"none", {a.x + 20, a.y + 20}, {a.x + 60, a.y + 60}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        GetBalloonManager().current.Clear();
        GetBalloonManager().selected.Clear();
        s.m_InfoPending = false;
        Frame({Px(c.from), Py(c.from), 0, {{kCtrl, true}}});
        Frame({Px(c.from), Py(c.from), kMouseLeft});
        Frame({Px(c.to), Py(c.to), kMouseLeft});
        Frame({Px(c.to), Py(c.to), 0});
        Frame({Px(c.to), Py(c.to), 0, {{kCtrl, false}}});
        EXPECT_EQ(s.m_GunzeiGroupCmdWin.IsVisible(), !c.group.empty());
        if (!c.group.empty()) {
            EXPECT_EQ(s.m_GunzeiGroupCmdWin.armies, c.group);
            EXPECT_TRUE(s.m_InfoPending);
            EXPECT_EQ(s.m_GunzeiGroupCmdWin.x, (Px(c.from) + Px(c.to)) / 2);
            EXPECT_EQ(s.m_GunzeiGroupCmdWin.y, (Py(c.from) + Py(c.to)) / 2);
            s.m_GunzeiGroupCmdWin.Close();
        }
        // The clicked army is the balloons' chosen target.
        const STargetRef pointed = GetBalloonManager().selected;
        EXPECT_EQ(pointed.Kind() == TargetKind::Army && pointed.GetArmy() == MapFixture::Army(Map::kHoldingArmy),
                  c.clicked);
        if (c.clicked) {
            EXPECT_TRUE(s.m_GunzeiCmdWin.IsVisible()) << "as if the army had been clicked";
        }
        for (COnMapCommandWinBase* window : CommandWindows())
            if (window->IsVisible()) window->Close();
    }
}

// While a city is focused a right click leaves it and a right drag of more than 10 pixels does
// not; no click reaches the map's own click actions.
TEST_F(MapInputTest, AFocusedCityIsLeftByARightClickNotByADrag) {
    const struct {
        const char* name;
        int dx;  // how far the pointer moves between the press and the release
        bool left;
    } cases[] = {
        {"click", 0, true},
        {"ten pixels", 10, true},
        {"eleven pixels", 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        // A camera still gliding out of the last case's city would refuse the next leave.
        GetStage().cameraCtrl.SnapToCurrent();
        s.m_CityFocusOn = true;
        s.m_MainCmdWin.Show(false);
        GetMapFocus().closeUpActive = true;
        Frame({500, 300, kMouseRight});
        EXPECT_EQ(s.m_RightPressX, 500);
        Frame({500 + c.dx, 300, kMouseRight});
        EXPECT_EQ(s.m_RightDragged, !c.left);
        Frame({500 + c.dx, 300, 0});
        EXPECT_EQ(GetMapFocus().closeUpActive, !c.left);
        EXPECT_EQ(s.m_RightPressX, -1);
        EXPECT_FALSE(s.m_RightDragged);
        Click(MapPlacePixel(World::kChenliu), kMouseLeft);
        EXPECT_EQ(s.m_MainCmdWin.visible, 0) << "no map click while a city is focused";
        EXPECT_EQ(ShownCommandWindows(), std::vector<int>{});
    }
}

// A right click on the map ends an info hold with sound 2 unless a sub window is up, and in a
// target collection empties the pick list.
TEST_F(MapInputTest, ARightClickEndsTheHoldOrTheCollection) {
    const struct {
        const char* name;
        int mode;
        bool subWin;
        bool pendingAfter;
        std::vector<std::string> sounds;
    } cases[] = {
        {"hold", 0, false, false, {"Se 2"}},
        {"hold over a sub window", 0, true, true, {}},
        {"collection", 2, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        s.m_NextClickMode = c.mode;
        s.m_InfoPending = true;
        s.m_SubWinOpen = c.subWin;
        s.m_TargetPickActive = true;
        s.m_PickList = {STargetRef::Army(MapFixture::Army(Map::kHostileArmyA))};
        s.m_MainCmdWin.Show(false);
        (void)Sounds();
        Click({640.0f, 700.0f}, kMouseRight);
        EXPECT_EQ(s.m_InfoPending, c.pendingAfter);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(s.m_PickList.empty(), c.mode == 2);
        EXPECT_EQ(s.m_TargetPickActive, c.mode != 2);
        EXPECT_EQ(s.m_MainCmdWin.visible != 0, c.mode == 0) << "the command bar is shown again";
    }
}

// A left click on an empty part of the map shows the command bar again and ends the hold; while
// targets are collected it does nothing.
TEST_F(MapInputTest, ALeftClickOnNothing) {
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        CStrategyWinMgr& s = Screen();
        s.m_NextClickMode = mode;
        s.m_InfoPending = true;
        s.m_TargetPickActive = true;
        s.m_MainCmdWin.Show(false);
        Click({640.0f, 700.0f}, kMouseLeft);
        EXPECT_EQ(s.m_MainCmdWin.visible != 0, mode == 0);
        EXPECT_EQ(s.m_InfoPending, mode != 0);
        EXPECT_TRUE(s.m_TargetPickActive);
        EXPECT_EQ(ShownCommandWindows(), std::vector<int>{});
    }
}

// The Z key: to the officer's city; else to his party on the map, following it; with neither,
// during a target pick or in the debate, nothing.
TEST_F(MapInputTest, TheZKeyBringsTheCameraToThePlayer) {
    const struct {
        const char* name;
        int city;
        bool partyActive;
        bool targetPick;
        bool debate;
        bool moves;
        bool follows;
    } cases[] = {
        {"in a city", World::kPuyang, true, false, false, true, false},
        {"with his party", 255, true, false, false, true, true},
        {"neither", 255, false, false, false, false, false},
        {"during a target pick", World::kPuyang, true, true, false, false, false},
        {"in the debate", World::kPuyang, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        map_.world.Officer(Map::kPlayer).presentCityId = static_cast<std::uint8_t>(c.city);
        CGunzeiFunc* party = MapFixture::Army(Map::kTravellingParty);
        const std::uint32_t flags = party->flags;
        // With his party gone no army of the map is his either.
        std::vector<std::pair<CGunzeiFunc*, std::uint32_t>> saved;
        if (!c.partyActive) {
            for (int a = 0; a < Map::kArmyCount; ++a) {
                CGunzeiFunc* army = MapFixture::Army(a);
                saved.emplace_back(army, army->flags);
                army->flags &= ~gunzei_flag::kActive;
            }
        }
        s.m_TargetPickActive = c.targetPick;
        s.m_DebateMode = c.debate;
        GetGameData().player.cameraFollow = 0;
        MarkCamera();
        Frame({640, 700, 0, {{kZ, true}}});
        Frame({640, 700, 0, {{kZ, false}}});
        EXPECT_EQ(CameraMoved(), c.moves);
        EXPECT_EQ(GetGameData().player.cameraFollow != 0, c.follows);
        for (auto& [army, f] : saved) army->flags = f;
        party->flags = flags;
        s.m_TargetPickActive = false;
        s.m_DebateMode = false;
    }
}

}  // namespace
}  // namespace zorel::test
