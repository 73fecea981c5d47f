// The map focus: the close-up of a city with its glide in and back out, the refusal while the
// camera moves, jumps between close-ups, the wait that runs frames, armies looked at and followed,
// the remembered target, the camera kept around a screen's window and around a story event.
#include "stage/camera/map_focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/manual_clock.h"
#include "tests/support/map_camera.h"
#include "tests/support/recording_view_module.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// The camera's yaw and pitch are in radians. Expected angles are written in degrees and multiplied
// by this, so 36.0 becomes about 0.628.
constexpr double kMapFocusDegree = 3.14159265358979 / 180.0;
constexpr int kMapFocusCity = 24;
constexpr int kMapFocusOtherCity = 10;

// A frame that moves the map camera as the map's camera module does, or not, and can report the
// end of the program from a given pass on.
class MapFocusFrame : public CPlainFrame {
public:
    // The pass is counted before the quit check, so a quitAt of 2 reports the end within the
    // second pass. The camera moves at most once a pass.
    void Update() override {
        ++passes;
        // The flag is already down again when the wait returns, so it can only be seen from inside
        // a pass. Once seen, it stays recorded here.
        sawWaiting = sawWaiting || GetMapFocus().waiting;
        if (movesCamera) (void)MapCamera().Update(GetMainView());
        if (quitAt > 0 && passes >= quitAt) state = kFrameQuit;
    }
    int passes = 0;
    // Zero means the frame never reports the end of the program.
    int quitAt = 0;
    // When false, a move that was started stays pending, because nothing else in the frame
    // advances the camera.
    bool movesCamera = true;
    bool sawWaiting = false;
};

// Camera, stage, map focus and game data are reached through global accessors, so whatever a test
// changes would leak into the next one. The fixture resets them on both sides of a test. Tests
// that run a table of larger cases call SetUp and TearDown themselves to get the same fresh start
// for each case.
class MapFocusTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ResetGameData();
        // A place record is recognised as a city by its id, so each record gets its own index here
        // before a test passes one to the map focus.
        for (std::uint8_t id = 0; id < CCity::kCount; ++id) GetGameData().cities[id].id = id;
        CStage::ResetForTests();
        ResetMapFocus();
        ResetMapScreen();
        ResetPlayRender();
        MapCamera().Reset();
        // The map as the player left it: further out, turned and tilted.
        MapCamera().SetDistance(24000.0);
        // Yaw 1.0 and pitch 0.5 are about 57 and 29 degrees. Both differ from the close-up's 36
        // and 20, so a test can tell the map's own angles from those of the close-up.
        MapCamera().SetYaw(1.0);
        MapCamera().SetPitch(0.5);
        (void)MapCamera().Update(GetMainView());
    }
    void TearDown() override {
        CStage::ResetForTests();
        ResetMapFocus();
        ResetMapScreen();
        ResetPlayRender();
        ResetGameData();
        FrameFixture::TearDown();
    }

    ScopedManualClock clock_;

    // Runs camera updates until the move has landed; the updates it took (-1: not within 64).
    static int LandMove() {
        // The camera is updated before the check, so the smallest result is 1, even for a jump or
        // when no move is running. A result above 1 therefore proves a glide. The limit of 64
        // updates keeps a move that never lands from hanging the test.
        for (int n = 1; n <= 64; ++n) {
            (void)MapCamera().Update(GetMainView());
            if (MapCamera().step >= MapCamera().steps) return n;
        }
        return -1;
    }
    static int ShownCity() { return GetStage().cityView.cityIndex; }
    // The camera is at rest when the step has reached the number of steps. Several calls of the
    // map focus are refused until then.
    static bool Moving() { return MapCamera().step != MapCamera().steps; }
    // The height is taken from the terrain under the city, since the camera's look-at point is
    // compared in all three coordinates.
    static vhgl::S_VECTOR4 CityPoint(int city) {
        const auto [x, z] = GetCityMapPosition(city);
        return vhgl::S_VECTOR4{static_cast<float>(x), GetTerrainHeightAt(static_cast<float>(x), static_cast<float>(z)),
                               static_cast<float>(z), 1.0f};
    }
    static void ExpectLookAt(const vhgl::S_VECTOR4& at) {
        EXPECT_NEAR(MapCamera().lookAt.x, at.x, 0.01);
        EXPECT_NEAR(MapCamera().lookAt.y, at.y, 0.01);
        EXPECT_NEAR(MapCamera().lookAt.z, at.z, 0.01);
    }
    // The close-up of a city, landed.
    static void ShowCloseUp(int city) {
        // With 0 steps the next update lands the move. The camera must be at rest beforehand, or
        // the focus is refused. A failed ASSERT leaves only this helper: the failure is recorded,
        // but the calling test carries on.
        ASSERT_TRUE(GetMapFocus().FocusCity(city, 0));
        ASSERT_GT(LandMove(), 0);
        ASSERT_EQ(ShownCity(), city);
    }
};

TEST_F(MapFocusTest, AFocusWhileTheCameraMovesIsRefusedAndLeavesTheClockModeAlone) {
    // An accepted focus writes 1 on entering and 0 on leaving. Starting from one of those values
    // alone could hide such a write, while mode 2 reveals either.
    for (const std::uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GetGameData().state.sceneMode = mode;
        // No update runs after this, so the move stays pending through both attempts below.
        MapCamera().MoveToKeepAngles(64, CityPoint(kMapFocusOtherCity), -1.0);
        ASSERT_TRUE(Moving());
        CMapFocus& focus = GetMapFocus();
        EXPECT_FALSE(focus.FocusCity(kMapFocusCity, 64));
        EXPECT_FALSE(focus.FocusCity(-1, 64)) << "leaving is refused as well";
        EXPECT_EQ(GetGameData().state.sceneMode, mode);
        EXPECT_EQ(focus.closeUpCity, -1);
        EXPECT_FALSE(focus.closeUpActive);
        EXPECT_FALSE(MapCamera().closeUp);
        EXPECT_NE(ShownCity(), kMapFocusCity);
        EXPECT_EQ(MapCamera().steps, 64u) << "the running move goes on";
        // Puts the camera at rest so that the next mode begins with a move of its own.
        MapCamera().SnapToCurrent();
    }
}

TEST_F(MapFocusTest, TheCloseUpOfACityGlidesInAndBackToTheMapsOwnAngles) {
    // The close-up overrides both angles, so they are noted before entering it and compared after
    // the glide back.
    const double yawBefore = MapCamera().yaw;
    const double pitchBefore = MapCamera().pitch;
    const vhgl::S_VECTOR4 city = CityPoint(kMapFocusCity);
    // Pins the city's place on the map, so that a changed position fails here and not in the
    // look-at checks further down.
    ASSERT_EQ(city.x, 182333.0f);
    ASSERT_EQ(city.z, 112549.0f);
    CMapFocus& focus = GetMapFocus();
    // The glide is the map focus's own: the camera module is neither told nor saved around it.
    ScopedRecordingViewModules modules;
    ScopedRecordingViewModules::BuildCurrent();

    ASSERT_TRUE(focus.FocusCity(kMapFocusCity, 64));
    EXPECT_EQ(MapCamera().steps, 64u);
    EXPECT_TRUE(MapCamera().closeUp);
    EXPECT_EQ(GetGameData().state.sceneMode, 1) << "the clock's mode: the camera on a place";
    EXPECT_TRUE(GetStrategyWinMgr().m_CityFocusOn);
    EXPECT_EQ(GetStrategyWinMgr().m_FocusCity, kMapFocusCity);
    EXPECT_EQ(ShownCity(), kMapFocusCity);
    EXPECT_TRUE(IsCityCloseUpShown());
    ASSERT_GT(LandMove(), 1) << "a glide, not a jump";
    ExpectLookAt(city);
    // Distance and angles of the close-up are fixed. They do not depend on the 24000 units and the
    // angles that the map had before.
    EXPECT_NEAR(MapCamera().distance, 1300.0, 1e-6);
    EXPECT_NEAR(MapCamera().yaw, 36.0 * kMapFocusDegree, 1e-6);
    EXPECT_NEAR(MapCamera().pitch, 20.0 * kMapFocusDegree, 1e-6);

    // City -1 means leaving. The flags and the clock's mode are back when the call returns, before
    // the glide out has landed. Only the camera itself needs the updates that follow.
    ASSERT_TRUE(focus.FocusCity(-1, 64));
    EXPECT_EQ(GetGameData().state.sceneMode, 0);
    EXPECT_FALSE(MapCamera().closeUp);
    EXPECT_FALSE(GetStrategyWinMgr().m_CityFocusOn);
    EXPECT_FALSE(IsCityCloseUpShown());
    EXPECT_EQ(focus.closeUpCity, -1);
    EXPECT_FALSE(focus.closeUpActive);
    ASSERT_GT(LandMove(), 1);
    ExpectLookAt(city);
    // Leaving restores the angles but not the old distance of 24000. The camera stays over the
    // city at level 0, which is 3700 units away.
    EXPECT_NEAR(MapCamera().distance, 3700.0, 1e-6);
    EXPECT_NEAR(MapCamera().yaw, yawBefore, 1e-6);
    EXPECT_NEAR(MapCamera().pitch, pitchBefore, 1e-6);

    // With no close-up shown, leaving again moves nothing.
    ASSERT_TRUE(focus.FocusCity(-1, 64));
    EXPECT_FALSE(Moving());
    EXPECT_TRUE(RecordedViewModule().calls.empty());
}

TEST_F(MapFocusTest, AnUnknownCityIsAcceptedWithoutACloseUpCity) {
    CMapFocus& focus = GetMapFocus();
    // 60 is the first id past the cities, and 255 is the largest that the record's byte can hold.
    for (const int city : {60, 255}) {
        SCOPED_TRACE(city);
        EXPECT_TRUE(focus.FocusPlace(&GetGameData().cities[0], 0)) << "a record (city 0) for comparison";
        // The move must land before the stray record is tried, because a focus during a move is
        // refused. The close-up of city 0 also makes sure that the -1 below comes from the stray
        // record and is not left over.
        ASSERT_GT(LandMove(), 0);
        CCity stray;
        stray.id = static_cast<std::uint8_t>(city);
        ASSERT_TRUE(focus.FocusPlace(&stray, 0));
        EXPECT_EQ(focus.closeUpCity, -1);
        EXPECT_FALSE(IsCityCloseUpShown());
        ASSERT_GT(LandMove(), 0);
    }
}

TEST_F(MapFocusTest, AJumpToTheCityShownDoesNothingAndAnotherRestoresTheCameraFirst) {
    CMapFocus& focus = GetMapFocus();
    ShowCloseUp(kMapFocusCity);
    const SCameraState before = MapCamera();
    focus.JumpToCity(kMapFocusCity);
    // Here -1 is ignored like an unknown city, whereas FocusCity takes it as the order to leave
    // the close-up.
    focus.JumpToCity(-1);
    focus.JumpToCity(60);
    EXPECT_FALSE(Moving());
    EXPECT_EQ(MapCamera().lookAt.x, before.lookAt.x);
    EXPECT_EQ(MapCamera().distance, before.distance);

    // Something held the camera to the close-up's city meanwhile; the block from before the
    // close-up frees it again, so the camera can reach the other city.
    MapCamera().boundsMin = CityPoint(kMapFocusCity);
    MapCamera().boundsMax = CityPoint(kMapFocusCity);
    focus.JumpToCity(kMapFocusOtherCity);
    EXPECT_EQ(MapCamera().boundsMin.x, CCameraCtrl::kMapBoxMin.x);
    EXPECT_EQ(MapCamera().boundsMax.x, CCameraCtrl::kMapBoxMax.x);
    ExpectLookAt(CityPoint(kMapFocusOtherCity));
    EXPECT_NEAR(MapCamera().distance, 3700.0, 1e-6) << "over the city at level 0 at once";
    // The stage and the map focus already name the new city while the camera still has its move to
    // the close-up ahead of it.
    EXPECT_EQ(ShownCity(), kMapFocusOtherCity);
    EXPECT_EQ(focus.closeUpCity, kMapFocusOtherCity);
    ASSERT_GT(LandMove(), 0);
    EXPECT_NEAR(MapCamera().distance, 1300.0, 1e-6) << "the close-up on the next update";
}

TEST_F(MapFocusTest, TheWaitRunsFramesUntilTheMoveLandsTheCameraStopsOrTheProgramEnds) {
    struct Case {
        const char* what;
        bool move;
        bool movesCamera;
        int quitAt;
        int passes;
    };
    // The wait runs one pass before it decides anything, so even without a move the count is 1.
    // The glide of 64 steps takes 6 passes with one update each, so an update covers more than ten
    // steps on average.
    const Case cases[] = {
        {"no move running", false, true, 0, 1},
        {"a glide of 64 steps", true, true, 0, 6},
        {"a camera that no frame updates", true, false, 0, 1},
        {"the program ending", true, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapFocusFrame frame;
        frame.movesCamera = c.movesCamera;
        frame.quitAt = c.quitAt;
        ASSERT_EQ(PushFrame(&frame), 0);
        if (c.move) MapCamera().MoveToKeepAngles(64, CityPoint(kMapFocusCity), -1.0);
        // The camera's last update wrote the view unless no frame drives the camera.
        MapCamera().applied = c.movesCamera;
        // Raised by hand so that the check below shows the wait lowering it however it ends, be it
        // by landing, by a standing camera or by the end of the program.
        MapCamera().opening = true;
        ScopedRecordingViewModules modules;
        ScopedRecordingViewModules::BuildCurrent();
        // The passes run inside this call, which returns only when one of the ending conditions is
        // met.
        GetMapFocus().WaitCameraMove();
        EXPECT_EQ(frame.passes, c.passes);
        EXPECT_EQ(RecordedViewModule().Count("HandleInput"), c.passes) << "the camera module reads its input once a pass";
        EXPECT_TRUE(frame.sawWaiting);
        EXPECT_FALSE(GetMapFocus().waiting);
        EXPECT_FALSE(MapCamera().opening);
        // The frame is a local of this loop pass, so it has to leave the stack before it goes out
        // of scope.
        PopFrame(&frame);
        // The undriven camera and the ending program both leave a glide unfinished, which would
        // otherwise carry over into the next case.
        MapCamera().SnapToCurrent();
    }
}

TEST_F(MapFocusTest, TheOpeningZoomGlidesDownToThePlayersCity) {
    MapFocusFrame frame;
    ASSERT_EQ(PushFrame(&frame), 0);
    CMapFocus& focus = GetMapFocus();
    focus.OpenOnCity(60);
    EXPECT_FALSE(MapCamera().opening) << "refused for an unknown city";
    focus.OpenOnCity(kMapFocusCity);
    EXPECT_TRUE(MapCamera().opening);
    // OpenOnCity only starts the zoom and raises the opening flag. The wait runs the frames that
    // carry it out, and then lowers the flag.
    focus.WaitCameraMove();
    EXPECT_GT(frame.passes, 1);
    EXPECT_FALSE(MapCamera().opening);
    ExpectLookAt(CityPoint(kMapFocusCity));
    EXPECT_NEAR(MapCamera().distance, 3700.0, 1e-6);
    // The opening turns the map as well: the yaw goes from the fixture's 1.0 to 36 degrees, about
    // 0.628.
    EXPECT_NEAR(MapCamera().yaw, 36.0 * kMapFocusDegree, 1e-6);
    // A focus is refused during a move, so its success shows that the wait left the camera at
    // rest.
    ASSERT_TRUE(focus.FocusCity(kMapFocusCity, 0));
    PopFrame(&frame);
}

TEST_F(MapFocusTest, AnArmyIsLookedAtAtOnceUnlessTheWholeMapIsShown) {
    struct Case {
        const char* what;
        int level;
        bool closeUp;
        bool moves;
    };
    const Case cases[] = {
        {"level 0", 0, false, true},
        {"level 3", 3, false, true},
        {"a close-up shown", 0, true, true},
        {"level 5", 5, false, false},
    };
    // The height of 777 must not reach the camera. The look-at point is expected on the ground
    // below the army's x and z.
    const vhgl::S_VECTOR4 army{150000.0f, 777.0f, 120000.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.closeUp) ShowCloseUp(kMapFocusCity);
        if (!c.closeUp) {
            PutMapCameraAtZoomLevel(c.level);
            // A known point away from the army makes both outcomes visible: x goes to 150000 at
            // levels 0 and 3, and stays at 100000 at level 5.
            MapCamera().lookAt = SCameraPoint{100000.0, 0.0, 100000.0, 1.0};
        }
        const SCameraPoint before = MapCamera().lookAt;
        GetMapFocus().FocusArmy(army);
        // The look-at point is written directly, so the checks below need no camera update.
        // Looking at an army also ends a close-up that was shown.
        EXPECT_FALSE(Moving()) << "no move is started";
        EXPECT_FALSE(IsCityCloseUpShown());
        if (c.moves) {
            ExpectLookAt(vhgl::S_VECTOR4{army.x, GetTerrainHeightAt(army.x, army.z), army.z, 1.0f});
        } else {
            EXPECT_EQ(MapCamera().lookAt.x, before.x);
            EXPECT_EQ(MapCamera().lookAt.z, before.z);
        }
        TearDown();
    }
    // The last case has already been torn down, so the fixture is set up once more for the
    // TearDown that the test framework runs after the test.
    SetUp();
}

TEST_F(MapFocusTest, OnlyThePlayersArmyIsFollowedAndItIsCentredAtOnce) {
    constexpr int kArmy = 3;
    CGame& game = GetGameData();
    game.player.bushouId = 5;
    CGunzeiFunc* army = GetGunzeiFunc(kArmy);
    ASSERT_NE(army, nullptr);
    army->SetPosition(300000, 250000);
    vhgl::S_VECTOR4 at{};
    // The army's position is in grid units and the camera's in world units, so the expected point
    // has to be converted first.
    GridToWorldPosition(&at, SGridPoint{300000, 250000});
    CMapFocus& focus = GetMapFocus();

    EXPECT_FALSE(focus.SetFollowedArmy(army)) << "the player is not in it";
    EXPECT_EQ(focus.followedArmy, nullptr);
    game.gunzeis[kArmy].leaderId = 5;
    // The player leads the army from here on, so the running move is the only reason left for a
    // refusal.
    MapCamera().MoveToKeepAngles(64, CityPoint(kMapFocusCity), -1.0);
    EXPECT_FALSE(focus.SetFollowedArmy(army)) << "while the camera moves";
    MapCamera().SnapToCurrent();
    ASSERT_TRUE(focus.SetFollowedArmy(army));
    EXPECT_EQ(focus.followedArmy, army);
    ExpectLookAt(vhgl::S_VECTOR4{at.x, GetTerrainHeightAt(at.x, at.z), at.z, 1.0f});
    // Null ends the following and is accepted, although it names no army of the player's.
    EXPECT_TRUE(focus.SetFollowedArmy(nullptr));
    EXPECT_EQ(focus.followedArmy, nullptr);
    army->Reset();
}

TEST_F(MapFocusTest, TheRememberedTargetTakesPlacesAndActiveArmiesOutsideACloseUp) {
    CGunzeiFunc* active = GetGunzeiFunc(7);
    CGunzeiFunc* idle = GetGunzeiFunc(8);
    ASSERT_NE(active, nullptr);
    ASSERT_NE(idle, nullptr);
    active->flags |= gunzei_flag::kActive;
    // Place 3 is given by none of the cases, so a target that was kept can be told from one that
    // was taken or cleared.
    const STargetRef earlier = STargetRef::Place(GetPlaceFunc(3));
    struct Case {
        const char* what;
        STargetRef given;
        bool closeUp;
        STargetRef remembered;
    };
    // There are three outcomes. A usable target is taken, an idle army or an officer clears the
    // old one, and during a close-up the old one is kept whatever is given.
    const Case cases[] = {
        {"a place", STargetRef::Place(GetPlaceFunc(kMapFocusOtherCity)), false, STargetRef::Place(GetPlaceFunc(kMapFocusOtherCity))},
        {"an active army", STargetRef::Army(active), false, STargetRef::Army(active)},
        {"an army that is not active", STargetRef::Army(idle), false, STargetRef()},
        {"an officer", STargetRef::Officer(1), false, STargetRef()},
        {"a place during a close-up", STargetRef::Place(GetPlaceFunc(kMapFocusOtherCity)), true, earlier},
        {"an army during a close-up", STargetRef::Army(active), true, earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapFocus& focus = GetMapFocus();
        focus.rememberedTarget = earlier;
        // Only the flag is set and no close-up is entered, which is enough for RememberTarget to
        // leave the target alone.
        focus.closeUpActive = c.closeUp;
        focus.RememberTarget(c.given);
        EXPECT_EQ(focus.rememberedTarget.Kind(), c.remembered.Kind());
        EXPECT_EQ(focus.rememberedTarget.Index(), c.remembered.Index());
    }
    active->Reset();
}

TEST_F(MapFocusTest, TheRememberedPlacesCloseUpIsRefusedWhenBlockedOrNotACity) {
    struct Case {
        const char* what;
        int place;
        bool blocked;
        bool entered;
    };
    const Case cases[] = {
        {"a city's place", kMapFocusOtherCity, false, true},
        {"blocked", kMapFocusOtherCity, true, false},
        {"a town's place", 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CMapFocus& focus = GetMapFocus();
        focus.RememberPlace(GetPlaceFunc(static_cast<std::uint32_t>(c.place)));
        // A town can be remembered just like a city. It is turned down only when its close-up is
        // asked for.
        ASSERT_EQ(focus.rememberedTarget.Kind(), TargetKind::Place);
        focus.targetCloseUpBlocked = c.blocked;
        EXPECT_EQ(focus.FocusRememberedPlace(true, 0), c.entered);
        EXPECT_EQ(ShownCity() == kMapFocusOtherCity, c.entered);
        // A refused place stays remembered, both when it is blocked and when it is not a city.
        EXPECT_EQ(focus.rememberedTarget.IsNone(), c.entered) << "an entered place is forgotten";
        TearDown();
    }
    SetUp();
}

TEST_F(MapFocusTest, AWindowTakesTheCameraAndGivesItBack) {
    struct Case {
        const char* what;
        bool closeUp;
        int city;
    };
    const Case cases[] = {
        {"the map", false, -1},
        {"a city's close-up", true, kMapFocusCity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.closeUp) ShowCloseUp(kMapFocusCity);
        // A place remembered meanwhile does not bring a close-up of its own.
        GetMapFocus().closeUpActive = false;
        // RememberPlace changes nothing while a close-up is active, so the flag is down for this
        // call and gets the case's value afterwards.
        GetMapFocus().RememberPlace(GetPlaceFunc(kMapFocusOtherCity));
        GetMapFocus().closeUpActive = c.closeUp;
        GetGameData().player.cameraFollow = 1;
        const SCameraState before = MapCamera();

        SCameraBlock block;
        // Neither case yields 99, so an output that the call left unwritten would fail the checks.
        int city = 99;
        int follow = 99;
        // The call hands out the camera block, the city shown (-1 for none) and the follow
        // setting. It then turns following off and puts the camera at level 0. The caller keeps
        // all three values and passes them back on restoring.
        SaveCameraForWindow(&block, &city, &follow);
        EXPECT_EQ(city, c.city);
        EXPECT_EQ(follow, 1);
        EXPECT_EQ(GetGameData().player.cameraFollow, 0);
        EXPECT_EQ(block.distance, before.distance);
        EXPECT_EQ(block.yaw, before.yaw);
        EXPECT_EQ(block.lookAt.x, before.lookAt.x);
        EXPECT_NEAR(MapCamera().distance, 3700.0, 1e-6) << "the window's camera at level 0";

        // The window moves the camera for its own purpose.
        GetMapFocus().FocusPosition(CityPoint(kMapFocusOtherCity), 64);
        ASSERT_GT(LandMove(), 0);
        // Lowered so that the check after the restore proves the restore itself raised it, and not
        // the window's move.
        MapCamera().changed = false;

        EXPECT_EQ(RestoreCameraForWindow(block, city, follow), 1);
        EXPECT_FALSE(Moving());
        EXPECT_TRUE(MapCamera().changed);
        // The saved values are put back in one go, without a glide, so they are compared exactly
        // and without an update.
        EXPECT_EQ(MapCamera().distance, before.distance);
        EXPECT_EQ(MapCamera().yaw, before.yaw);
        EXPECT_EQ(MapCamera().pitch, before.pitch);
        EXPECT_EQ(MapCamera().lookAt.x, before.lookAt.x);
        EXPECT_EQ(MapCamera().lookAt.z, before.lookAt.z);
        EXPECT_EQ(GetGameData().player.cameraFollow, 1);
        // An index outside 0 to 59 means that no city is shown. Such values are folded into -1 to
        // match the table.
        EXPECT_EQ(ShownCity() >= 0 && ShownCity() < 60 ? ShownCity() : -1, c.city);
        TearDown();
    }
    SetUp();
}

TEST_F(MapFocusTest, AStoryEventGivesBackTheCloseUpItFound) {
    struct Case {
        const char* what;
        bool closeUpBefore;
        int shownAfter;
    };
    const Case cases[] = {
        {"a close-up before the event", true, kMapFocusCity},
        {"a close-up opened during the event", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CMapFocus& focus = GetMapFocus();
        if (c.closeUpBefore) ShowCloseUp(kMapFocusCity);
        focus.SaveForEvent();
        EXPECT_EQ(focus.savedEventCity, c.closeUpBefore ? kMapFocusCity : -1);
        EXPECT_NEAR(MapCamera().distance, CCameraCtrl::kDefaultDistance, 1e-6) << "the event's own view";
        // The focus is accepted here only because SaveForEvent leaves the camera at rest. City 10
        // must then be gone after the event, as nothing was shown before it.
        if (!c.closeUpBefore) ShowCloseUp(kMapFocusOtherCity);
        focus.RestoreAfterEvent();
        EXPECT_EQ(ShownCity() >= 0 && ShownCity() < 60 ? ShownCity() : -1, c.shownAfter);
        EXPECT_EQ(focus.closeUpCity, c.shownAfter);
        // Restoring uses up the saved city, so none is left over from this event.
        EXPECT_EQ(focus.savedEventCity, -1);
        // The window manager's city counts only while its focus flag is set, so it is read as -1
        // otherwise.
        EXPECT_EQ(GetStrategyWinMgr().m_CityFocusOn ? GetStrategyWinMgr().m_FocusCity : -1, c.shownAfter);
        EXPECT_EQ(MapCamera().closeUp, c.closeUpBefore);
        if (!c.closeUpBefore) {
            EXPECT_EQ(GetGameData().state.sceneMode, 0);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(MapFocusTest, TheStageTakesACopyOfTheSelectionsTargets) {
    SetStageTargetList(nullptr);
    EXPECT_EQ(GetStage().targetListSet, 0);
    std::vector<STargetRef> list = {STargetRef::Place(GetPlaceFunc(1)), STargetRef::Place(GetPlaceFunc(2))};
    SetStageTargetList(&list);
    // The caller's list is emptied after the call. The stage can still hold two entries only if it
    // has copied them.
    list.clear();
    EXPECT_EQ(GetStage().targetListSet, 1);
    ASSERT_EQ(GetStage().targetList.size(), 2u);
    EXPECT_EQ(GetStage().targetList[1].Index(), 2);
    SetStageTargetList(nullptr);
    EXPECT_EQ(GetStage().targetList.size(), 2u) << "none changes nothing";
}

}  // namespace
}  // namespace zorel::test
