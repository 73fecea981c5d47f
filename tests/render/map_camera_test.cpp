// The strategic map's camera module driven by scripted input frames: the left drag with its
// threshold and glide, the right drag, the movement keys with and without Shift and their
// acceleration, the screen edges, the wheel's zoom and city close-ups, Page Up / Page Down, and
// the figure scale by the camera distance.
#include "render/view_module_normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/screen_settings.h"
#include "data/city.h"
#include "data/environment.h"
#include "data/game.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "platform/input.h"
#include "render/view.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/support/map_camera.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/system/help_once.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

constexpr double kMapCameraPi = 3.14159265358979323846;
constexpr int kMapCameraCity = 24;
// The camera's place for most cases: over the middle of the map at zoom level 1, looking along -z.
constexpr double kMapStartX = 150000.0;
constexpr double kMapStartZ = 140000.0;
constexpr double kMapStartDistance = 11000.0;
// A movement key's step at that distance: 18 x 10 (the near-ground factor) x half speed, scaled
// by the distance over 3700.
constexpr double kHalfKeyStep = 18.0 * 10.0 * 0.5 * kMapStartDistance / 3700.0;

int g_mapMoveHelpShown = 0;
void CountMapMoveHelp(int topic) {
    if (topic == 54) ++g_mapMoveHelpShown;
}

class MapCameraTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetGameData();
        for (std::uint8_t id = 0; id < CCity::kCount; ++id) GetGameData().cities[id].id = id;
        CStage::ResetForTests();
        ResetMapFocus();
        ResetMapScreen();
        ResetPlayRender();
        ResetMainView();
        MapCamera().Reset();
        GetStage().isSetUp = 1;
        edgeOption_ = GetEnvironment().playConfig[CEnvironment::kEdgeScroll];
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 0;
        help_ = GetHelpOnceDouble();
        InstallHelpOnceDouble(&CountMapMoveHelp);
        g_mapMoveHelpShown = 0;
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        module_.view = &GetMainView();
        module_.Attach(true);
        // The pointer rests in the middle of the screen.
        Frame({});
    }

    void TearDown() override {
        module_.Detach();
        InstallHelpOnceDouble(help_);
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = edgeOption_;
        CStage::ResetForTests();
        ResetMapFocus();
        ResetMapScreen();
        ResetPlayRender();
        ResetMainView();
        ResetGameData();
        ToolkitHarness::TearDown();
    }

    // The camera at rest at a distance, yaw and pitch over the start point, written to view 0.
    static void PlaceCamera(double distance, double yaw, double pitch) {
        CCameraCtrl& camera = MapCamera();
        camera.SetDistance(distance);
        camera.SetYaw(yaw);
        camera.SetPitch(pitch);
        camera.SetLookAt(SCameraPoint{kMapStartX, 0.0, kMapStartZ, 1.0});
        camera.SnapToCurrent();
        (void)camera.Update(GetMainView());
    }

    // One frame: the input fed and read, then the module's input and its update.
    void Frame(const ScriptPass& pass, std::int32_t wheel = 0) {
        if (wheel != 0) platform::HeadlessInput::PushMouseWheel(wheel);
        UpdateInput(pass);
        module_.HandleInput();
        module_.Update();
    }
    // A pass with the pointer at (x, y) and the buttons held.
    static ScriptPass At(int x, int y, int buttons = 0, std::vector<std::pair<std::uint8_t, bool>> keys = {}) {
        ScriptPass pass;
        pass.x = x;
        pass.y = y;
        pass.buttons = buttons;
        pass.keys = std::move(keys);
        return pass;
    }
    static ScriptPass Keys(std::vector<std::pair<std::uint8_t, bool>> keys) { return At(640, 360, 0, std::move(keys)); }

    static SCameraPoint LookAt() { return MapCamera().lookAt; }
    static bool Moving() { return MapCamera().step != MapCamera().steps; }
    // Camera updates until a move has landed.
    void LandMove() {
        for (int n = 0; n < 64 && Moving(); ++n) Frame({});
        ASSERT_FALSE(Moving());
    }

    CViewModuleNormal module_;
    HelpOnceDouble help_ = nullptr;
    std::uint8_t edgeOption_ = 0;
};

constexpr int kMapLeftButton = 1;
constexpr int kMapRightButton = 2;

// ---- the left drag

TEST_F(MapCameraTest, ALeftDragStartsOnlyBeyondTenPixelsAndItsFirstStepDoesNotMoveTheMap) {
    struct Case {
        int dx;
        int dy;
        bool drags;
    };
    const Case cases[] = {
        {10, 0, false}, {0, -10, false}, {4, -6, false}, {11, 0, true}, {-6, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        Frame(At(600, 300, kMapLeftButton));
        EXPECT_EQ(module_.leftPressX, 600);
        Frame(At(600 + c.dx, 300 + c.dy, kMapLeftButton));
        EXPECT_EQ(module_.leftDragging != 0, c.drags);
        EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX) << "the step that starts the drag pans nothing";
        // Held still, the drag moves nothing either; the release of a click glides nowhere.
        Frame(At(600 + c.dx, 300 + c.dy, kMapLeftButton));
        Frame(At(600 + c.dx, 300 + c.dy));
        EXPECT_EQ(module_.flingFrames, CViewModuleNormal::kNoFling);
        EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX);
        EXPECT_DOUBLE_EQ(LookAt().z, kMapStartZ);
        EXPECT_EQ(module_.leftDragging, 0);
        EXPECT_EQ(module_.leftPressX, -1);
    }
}

TEST_F(MapCameraTest, ADragCarriesTheGroundWithThePointerAndStopsFollowingThePlayer) {
    GetGameData().player.cameraFollow = 1;
    Frame(At(600, 300, kMapLeftButton));
    Frame(At(620, 300, kMapLeftButton));
    ASSERT_NE(module_.leftDragging, 0);
    EXPECT_EQ(g_mapMoveHelpShown, 0);
    // 20 pixels to the right: the map goes right, so the camera's target goes left (-x at yaw 0)
    // by 20 / 640 of half the cross-section's width at the target.
    Frame(At(640, 300, kMapLeftButton));
    const CView& view = GetMainView();
    const double h = 2.0 * kMapStartDistance * std::tan(view.fieldOfView / 2.0);
    const double wx = 40.0 / 1280.0 * view.aspect * h / 2.0;
    EXPECT_NEAR(LookAt().x, kMapStartX - wx, 0.05);
    EXPECT_NEAR(LookAt().z, kMapStartZ, 1e-6);
    EXPECT_NEAR(module_.lastDragX, wx, 1e-3);
    // 20 pixels down: the target goes forward (-z).
    Frame(At(640, 320, kMapLeftButton));
    EXPECT_LT(LookAt().z, kMapStartZ - 100.0);
    EXPECT_EQ(GetGameData().player.cameraFollow, 0);
    EXPECT_GT(g_mapMoveHelpShown, 0);
}

TEST_F(MapCameraTest, TheGlideLastsFifteenFramesFadingLinearlyAndOnlyAfterAMovingRelease) {
    const auto dragAndRelease = [this](bool moveOnRelease) {
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        Frame(At(600, 300, kMapLeftButton));
        Frame(At(620, 300, kMapLeftButton));
        Frame(At(640, 300, kMapLeftButton));
        Frame(At(660, 300, kMapLeftButton));
        Frame(At(moveOnRelease ? 680 : 660, 300));
    };
    dragAndRelease(false);
    EXPECT_EQ(module_.flingFrames, CViewModuleNormal::kNoFling) << "a release that did not move";

    dragAndRelease(true);
    // The glide's speed: the 20 pixels of the release's frame (below the last drag step's ground
    // movement and the limit at this distance), times 0.9; its first step ran in the same frame.
    const double speed = 0.9 * 20.0;
    EXPECT_NEAR(module_.flingX, speed, 1e-9);
    EXPECT_NEAR(module_.flingY, 0.0, 1e-9);
    EXPECT_EQ(module_.flingFrames, 2);
    std::vector<double> steps;
    double x = LookAt().x;
    for (int frame = 0; frame < 16; ++frame) {
        Frame(At(680, 300));
        steps.push_back(x - LookAt().x);
        x = LookAt().x;
    }
    // Frames 2..15 of the glide go 26/30, 24/30, ... 0/30 of the speed; then it is over.
    for (int k = 0; k < 14; ++k) {
        EXPECT_NEAR(steps[static_cast<std::size_t>(k)], speed * (26.0 - 2.0 * k) / 30.0, 1e-6) << "frame " << k + 2;
    }
    EXPECT_EQ(module_.flingFrames, CViewModuleNormal::kNoFling);
    EXPECT_DOUBLE_EQ(steps[15], 0.0);
}

TEST_F(MapCameraTest, APressStopsTheGlideAndADragStepWaitsWhileOneRuns) {
    Frame(At(600, 300, kMapLeftButton));
    Frame(At(620, 300, kMapLeftButton));
    Frame(At(640, 300, kMapLeftButton));
    Frame(At(660, 300));
    ASSERT_LT(module_.flingFrames, CViewModuleNormal::kNoFling);

    // A drag step while the glide runs: the map does not follow the pointer, the press is spent.
    module_.leftDragging = 1;
    UpdateInput(At(700, 340));
    const SCameraPoint before = LookAt();
    module_.OnLeftDrag();
    EXPECT_DOUBLE_EQ(LookAt().x, before.x);
    EXPECT_DOUBLE_EQ(LookAt().z, before.z);
    EXPECT_EQ(module_.leftPressX, -1);
    module_.leftDragging = 0;

    Frame(At(660, 300, kMapLeftButton));
    EXPECT_EQ(module_.flingFrames, CViewModuleNormal::kNoFling);
    EXPECT_DOUBLE_EQ(module_.flingX, 0.0);
    const SCameraPoint pressed = LookAt();
    Frame(At(660, 300, kMapLeftButton));
    EXPECT_DOUBLE_EQ(LookAt().x, pressed.x) << "no glide after the press";
}

TEST_F(MapCameraTest, WithCtrlHeldTheLeftButtonNeitherPressesNorDragsNorReleases) {
    const std::pair<std::uint8_t, bool> ctrlDown{platform::kKeyLeftControl, true};
    const std::pair<std::uint8_t, bool> ctrlUp{platform::kKeyLeftControl, false};
    // A press under Ctrl is no press: moving far from it drags nothing.
    Frame(At(600, 300, kMapLeftButton, {ctrlDown}));
    EXPECT_EQ(module_.leftPressX, -1);
    Frame(At(700, 300, kMapLeftButton));
    Frame(At(800, 300, kMapLeftButton));
    EXPECT_EQ(module_.leftDragging, 0);
    EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX);
    Frame(At(800, 300, 0, {ctrlUp}));

    // A drag under way stops while Ctrl is held, and a release under Ctrl glides nowhere (the
    // drag is left as it was).
    Frame(At(600, 300, kMapLeftButton));
    Frame(At(620, 300, kMapLeftButton));
    ASSERT_NE(module_.leftDragging, 0);
    Frame(At(640, 300, kMapLeftButton, {ctrlDown}));
    EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX);
    Frame(At(660, 300, 0));
    EXPECT_EQ(module_.flingFrames, CViewModuleNormal::kNoFling);
    EXPECT_NE(module_.leftDragging, 0);
    EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX);
}

// ---- the right drag

TEST_F(MapCameraTest, ARightDragTurnsAndTiltsByTheConfiguredScreenSize) {
    Frame(At(600, 300, kMapRightButton));
    Frame(At(611, 300, kMapRightButton));
    ASSERT_NE(module_.rightDragging, 0);
    const double yaw = MapCamera().yaw;
    const double pitch = MapCamera().pitch;
    Frame(At(675, 336, kMapRightButton));
    EXPECT_NEAR(MapCamera().yaw, yaw - 64.0 / GetWindowWidth() * kMapCameraPi, 1e-9);
    EXPECT_NEAR(MapCamera().pitch, pitch + 36.0 / GetWindowHeight() * kMapCameraPi * 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX) << "turning moves nothing";
    Frame(At(675, 336));
    EXPECT_EQ(module_.rightDragging, 0);

    // At zoom level 4 the control turns nothing: the drag does not start.
    PlaceCamera(174000.0, 0.0, 1.3);
    Frame(At(600, 300, kMapRightButton));
    Frame(At(700, 300, kMapRightButton));
    EXPECT_EQ(module_.rightDragging, 0);
}

// ---- the keys and the edges

TEST_F(MapCameraTest, TheMovementKeysMoveAlongTheViewAndTheLaterKeyOfAPairWins) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> keys;
        double dx;  // in key steps
        double dz;
    };
    const Case cases[] = {
        {"W", {platform::kKeyW}, 0.0, -1.0},
        {"S", {platform::kKeyS}, 0.0, 1.0},
        {"A", {platform::kKeyA}, -1.0, 0.0},
        {"D", {platform::kKeyD}, 1.0, 0.0},
        {"Up", {platform::kKeyUp}, 0.0, -1.0},
        {"Left", {platform::kKeyLeft}, -1.0, 0.0},
        {"W and S", {platform::kKeyW, platform::kKeyS}, 0.0, 1.0},
        {"A and D", {platform::kKeyA, platform::kKeyD}, 1.0, 0.0},
        {"W and D", {platform::kKeyW, platform::kKeyD}, 1.0, -1.0},
        {"Up and S", {platform::kKeyUp, platform::kKeyS}, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        GetGameData().player.cameraFollow = 1;
        std::vector<std::pair<std::uint8_t, bool>> down;
        std::vector<std::pair<std::uint8_t, bool>> up;
        for (const std::uint8_t key : c.keys) {
            down.emplace_back(key, true);
            up.emplace_back(key, false);
        }
        Frame(Keys(down));
        EXPECT_NEAR(LookAt().x - kMapStartX, c.dx * kHalfKeyStep, 1e-3);
        EXPECT_NEAR(LookAt().z - kMapStartZ, c.dz * kHalfKeyStep, 1e-3);
        EXPECT_EQ(GetGameData().player.cameraFollow, 0);
        Frame(Keys(up));
    }
}

TEST_F(MapCameraTest, HeldKeysGoToFullSpeedAfterSixtyFramesWhetherOrNotAnEdgeScrolls) {
    struct Case {
        const char* name;
        std::uint8_t edgeOption;
        int pointerX;
    };
    const Case cases[] = {{"no edge", 0, 640}, {"at the left edge", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = c.edgeOption;
        Frame(At(c.pointerX, 360, 0, {{platform::kKeyW, true}}));
        std::vector<double> steps{kMapStartZ - LookAt().z};
        for (int frame = 1; frame < 64; ++frame) {
            const double z = LookAt().z;
            Frame(At(c.pointerX, 360));
            steps.push_back(z - LookAt().z);
        }
        for (std::size_t frame = 0; frame < steps.size(); ++frame) {
            EXPECT_NEAR(steps[frame], (frame < 60 ? 1.0 : 2.0) * kHalfKeyStep, 1e-3) << "frame " << frame + 1;
        }
        // Let go, the next hold starts at half speed again.
        Frame(At(c.pointerX, 360, 0, {{platform::kKeyW, false}}));
        EXPECT_EQ(module_.keyHold, 0);
        const double z = LookAt().z;
        Frame(At(c.pointerX, 360, 0, {{platform::kKeyW, true}}));
        EXPECT_NEAR(z - LookAt().z, kHalfKeyStep, 1e-3);
        Frame(At(c.pointerX, 360, 0, {{platform::kKeyW, false}}));
    }
}

TEST_F(MapCameraTest, WithShiftTheKeysTurnAndTiltByOneAndAHalfDegreesAndMoveNothing) {
    constexpr double kStep = 0.027227137;
    struct Case {
        std::uint8_t key;
        double yaw;
        double pitch;
    };
    const Case cases[] = {
        {platform::kKeyA, -kStep, 0.0},
        {platform::kKeyD, kStep, 0.0},
        {platform::kKeyW, 0.0, kStep},
        {platform::kKeyS, 0.0, -kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        Frame(Keys({{platform::kKeyLeftShift, true}, {c.key, true}}));
        EXPECT_NEAR(MapCamera().yaw, c.yaw, 1e-6);
        EXPECT_NEAR(MapCamera().pitch, 0.5 + c.pitch, 1e-6);
        EXPECT_DOUBLE_EQ(LookAt().x, kMapStartX);
        EXPECT_DOUBLE_EQ(LookAt().z, kMapStartZ);
        Frame(Keys({}));
        EXPECT_NEAR(MapCamera().yaw, 2.0 * c.yaw, 1e-6) << "one step a frame while held";
        Frame(Keys({{c.key, false}, {platform::kKeyLeftShift, false}}));
    }
}

TEST_F(MapCameraTest, TheScreenEdgesScrollByTheOption) {
    struct Case {
        std::uint8_t option;
        int x;
        int y;
        double side;  // the side and depth speeds of the option
        double depth;
    };
    const int right = GetScreenWidth() - 1;
    const int bottom = GetScreenHeight() - 1;
    const Case cases[] = {
        {0, 0, 0, 0.0, 0.0},        {1, 0, 360, -5.0, 0.0},       {2, right, 360, 10.0, 0.0},
        {3, 640, 0, 0.0, -27.0},    {3, 640, bottom, 0.0, 27.0},  {1, right, bottom, 5.0, 6.0},
        {9, 0, 0, -25.0, -27.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "option " << static_cast<int>(c.option) << " at " << c.x << ", " << c.y);
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = c.option;
        Frame(At(c.x, c.y));
        const double scale = 10.0 * kMapStartDistance / 3700.0;
        EXPECT_NEAR(LookAt().x - kMapStartX, c.side * scale, 1e-3);
        EXPECT_NEAR(LookAt().z - kMapStartZ, c.depth * scale, 1e-3);
    }
}

TEST_F(MapCameraTest, NothingMovesWhileTheStageIsNotSetUp) {
    GetStage().isSetUp = 0;
    Frame(Keys({{platform::kKeyW, true}}));
    Frame(Keys({}));
    EXPECT_DOUBLE_EQ(LookAt().z, kMapStartZ);
    GetStage().isSetUp = 1;
    Frame(Keys({{platform::kKeyW, false}}));
}

// ---- the wheel and the keyboard zoom

TEST_F(MapCameraTest, TheWheelStepsTheZoomAndWithShiftZoomsSmoothlyOnlyBelowLevelThree) {
    struct Case {
        const char* name;
        double distance;
        std::int32_t wheel;
        bool shift;
        bool stepped;         // a zoom step started
        double distanceAfter;  // the distance after the frame (a smooth zoom), or the step's target
    };
    const double smooth = ((10000.0 - 2.0) * 400.0 / (517000.0 - 2.0) + 5.0) * 4.0;
    const Case cases[] = {
        {"out", 10000.0, -120, false, true, 11000.0},
        {"in", 20000.0, 120, false, true, 11000.0},
        {"Shift out", 10000.0, -120, true, false, 10000.0 + smooth},
        {"Shift in", 10000.0, 120, true, false, 10000.0 - ((10000.0 - 2.0) * 400.0 / 516998.0 + 5.0) * 4.0},
        // Below 48000 the smooth zoom is asked for, which the control refuses beyond level 2.
        {"Shift out at 47990", 47990.0, -120, true, false, 47990.0},
        {"Shift out at 47997", 47997.0, -120, true, true, 48000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCamera(c.distance, 0.0, 0.5);
        Frame(Keys({{platform::kKeyLeftShift, c.shift}}), c.wheel);
        EXPECT_EQ(Moving(), c.stepped);
        if (c.stepped) {
            EXPECT_DOUBLE_EQ(MapCamera().moveToDistance, c.distanceAfter);
            LandMove();
        }
        EXPECT_NEAR(MapCamera().distance, c.distanceAfter, 1e-6);
        Frame(Keys({{platform::kKeyLeftShift, false}}));
    }
}

TEST_F(MapCameraTest, PageUpAndPageDownStepTheZoomAboutTheScreenCentre) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> keys;
        double target;
    };
    const Case cases[] = {
        {"Page Up", {platform::kKeyPageUp}, 3700.0},
        {"Page Down", {platform::kKeyPageDown}, 24000.0},
        {"both", {platform::kKeyPageUp, platform::kKeyPageDown}, 24000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCamera(kMapStartDistance, 0.0, 0.5);
        std::vector<std::pair<std::uint8_t, bool>> down;
        std::vector<std::pair<std::uint8_t, bool>> up;
        for (const std::uint8_t key : c.keys) {
            down.emplace_back(key, true);
            up.emplace_back(key, false);
        }
        // The pointer far off the centre: the centre's ground point stays where it is.
        Frame(At(100, 100, 0, down));
        ASSERT_TRUE(Moving());
        EXPECT_DOUBLE_EQ(MapCamera().moveToDistance, c.target);
        EXPECT_FALSE(MapCamera().centreZoom) << "the step used it";
        Frame(At(100, 100, 0, up));
        LandMove();
    }
}

TEST_F(MapCameraTest, TheWheelEntersAndLeavesTheCloseUpOfThePointedCityThroughTheMapFocus) {
    CMapFocus& focus = GetMapFocus();
    PlaceCamera(3700.0, 0.0, 0.5);
    focus.rememberedTarget = STargetRef::Place(GetPlaceFunc(kMapCameraCity));
    Frame({}, 120);
    EXPECT_EQ(module_.cityCloseUp, 1);
    EXPECT_EQ(focus.closeUpCity, kMapCameraCity);
    EXPECT_TRUE(MapCamera().closeUp);
    EXPECT_NE(focus.rememberedTarget.Kind(), TargetKind::Place) << "the target is used up";
    // Back out while the camera still moves in: refused, the close-up stays.
    Frame({}, -120);
    EXPECT_EQ(module_.cityCloseUp, 1);
    LandMove();
    // Forward again does nothing in the close-up; back leaves it.
    const double distance = MapCamera().distance;
    Frame({}, 120);
    EXPECT_FALSE(Moving());
    EXPECT_DOUBLE_EQ(MapCamera().distance, distance);
    Frame({}, -120);
    EXPECT_EQ(module_.cityCloseUp, 0);
    EXPECT_FALSE(MapCamera().closeUp);
    EXPECT_EQ(focus.closeUpCity, -1);
    LandMove();
    EXPECT_NEAR(MapCamera().distance, 3700.0, 1e-6);
}

TEST_F(MapCameraTest, TheWheelOpensNoCloseUpFarOutOrWithoutACityAndOnlyLeavesWhenCloseUpsAreOff) {
    CMapFocus& focus = GetMapFocus();
    struct Case {
        const char* name;
        double distance;
        STargetRef target;
        bool closeUp;
    };
    const Case cases[] = {
        {"at 6000", 6000.0, STargetRef::Place(GetPlaceFunc(kMapCameraCity)), true},
        {"beyond 6000", 6001.0, STargetRef::Place(GetPlaceFunc(kMapCameraCity)), false},
        {"a town", 3700.0, STargetRef::Place(GetPlaceFunc(60)), false},
        {"no target", 3700.0, STargetRef{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCamera(c.distance, 0.0, 0.5);
        focus.rememberedTarget = c.target;
        Frame({}, 120);
        EXPECT_EQ(module_.cityCloseUp != 0, c.closeUp);
        EXPECT_EQ(MapCamera().closeUp, c.closeUp);
        LandMove();
        if (c.closeUp) {
            // With close-ups switched off, either turn of the wheel leaves the close-up.
            focus.wheelCloseUpEnabled = false;
            Frame({}, 120);
            EXPECT_EQ(module_.cityCloseUp, 0);
            LandMove();
            focus.wheelCloseUpEnabled = true;
        }
    }

    // With the map focus off the wheel does nothing.
    PlaceCamera(kMapStartDistance, 0.0, 0.5);
    focus.mapInputEnabled = false;
    Frame({}, -120);
    EXPECT_FALSE(Moving());
    focus.mapInputEnabled = true;
}

// ---- the rest

TEST_F(MapCameraTest, TheFigureScaleFollowsItsTableOfDistances) {
    struct Case {
        float distance;
        float scale;
    };
    const Case cases[] = {
        {1000.0f, 1.0f},    {3700.0f, 1.0f},    {7350.0f, 2.0f},    {11000.0f, 3.0f},   {17500.0f, 4.5f},
        {24000.0f, 6.0f},   {48000.0f, 9.0f},   {111000.0f, 10.5f}, {173999.0f, 12.0f}, {174000.0f, 1.0f},
        {174001.0f, 1.0f},  {300000.0f, 1.0f},  {400000.0f, 1.0f},
    };
    CView view;
    module_.view = &view;
    for (const Case& c : cases) {
        view.target = vhgl::S_VECTOR4{1000.0f, 0.0f, 2000.0f, 1.0f};
        view.eye = vhgl::S_VECTOR4{1000.0f, c.distance, 2000.0f, 1.0f};
        EXPECT_NEAR(module_.GetFigureScale(), c.scale, 1e-4f) << c.distance;
    }
    module_.view = &GetMainView();
}

TEST_F(MapCameraTest, ANewTargetIsKeptInsideTheBoundsOfTheZoomLevel) {
    struct Case {
        double distance;
        vhgl::S_VECTOR4 point;
        float x;
        float z;
    };
    const Case cases[] = {
        {kMapStartDistance, {120000.0f, 0.0f, 90000.0f, 1.0f}, 120000.0f, 90000.0f},
        {kMapStartDistance, {1000.0f, 0.0f, 1000.0f, 1.0f}, 51000.0f, 52000.0f},
        {174000.0, {1000.0f, 0.0f, 1000.0f, 1.0f}, 106500.0f, 77500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PlaceCamera(c.distance, 0.0, 0.5);
        module_.SetTarget(c.point);
        EXPECT_DOUBLE_EQ(LookAt().x, c.x);
        EXPECT_DOUBLE_EQ(LookAt().z, c.z);
    }
}

}  // namespace
}  // namespace zorel::test
