// The map camera: its zoom levels and least pitch, the timed moves with their easing, the rules
// of the two outermost zoom levels, the look-at boxes and the eye's clearance over the terrain.
#include "stage/camera/camera_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/game_heap.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/support/map_camera.h"
#include "tests/support/test_terrain.h"
#include "ui/toolkit/input_state.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// Radians in one degree: a pitch in radians divided by it reads in degrees, and an angle in
// degrees multiplied by it gives radians.
constexpr double kDegree = 3.14159265358979 / 180.0;

// A camera of the test's own after Reset, over a grid of the test's own when one is made (the
// game heap gives its block records).
class CameraTest : public ::testing::Test {
protected:
    // 1,048,576 bytes, a multiple of the 4096 alignment, which is what std::aligned_alloc expects
    // of its size.
    static constexpr std::size_t kHeapRegion = 1 << 20;

    // The heap has to be ready before a test makes its terrain, whose block records come from it.
    // The screen and render state are reset before the camera is made, so nothing left by an
    // earlier test reaches it.
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ResetMapScreen();
        ResetPlayRender();
        camera_ = std::make_unique<CCameraCtrl>();
        camera_->Reset();
    }
    void TearDown() override {
        // The order is the reverse of use: camera and terrain go while the heap still works, the
        // heap lets go of the region next, and the region is freed last.
        camera_.reset();
        terrain_.reset();
        ResetMapScreen();
        ResetPlayRender();
        GetGameHeap().Detach();
        std::free(region_);
    }

    // Runs Update on the view until the move ends (at most 64 frames); the frames it took.
    int RunMoveOn(CView& view) {
        // Update runs before the check, so a move that lands at once counts as 1 frame. With no
        // move pending the answer is 1 too.
        for (int frame = 1; frame <= 64; ++frame) {
            (void)camera_->Update(view);
            // A landed move has step and steps both back at 0, so the test has to be >= and not a
            // comparison with the old step count.
            if (camera_->step >= camera_->steps) return frame;
        }
        // No expected frame count is negative, so a move that never ends fails the caller's
        // comparison instead of hanging the test.
        return -1;
    }
    int RunMove() { return RunMoveOn(view_); }

    void* region_ = nullptr;
    std::unique_ptr<CCameraCtrl> camera_;
    std::unique_ptr<TestTerrain> terrain_;
    // The test's own view, apart from GetMainView(). Tests in which the cursor's ray matters have
    // to set up or drive the main view instead.
    CView view_;
};

TEST(CameraZoomLevelTest, DistancesFallIntoLevelsBySumsOfNeighbouringDistances) {
    // The switch points are 3,700, then 14,700, 35,000, 72,000, 222,000 and 474,000. For example
    // 24,000 + 48,000 = 72,000 parts levels 2 and 3, and 48,000 + 174,000 = 222,000 parts levels 3
    // and 4. A distance equal to a sum still belongs to the lower level.
    const struct {
        float distance;
        int level;
    } cases[] = {
        {0.0f, 0},      {3700.0f, 0},   {3700.1f, 0},   {3700.2f, 1},     {14700.0f, 1},  {14702.0f, 2},
        {35000.0f, 2},  {35004.0f, 3},  {72000.0f, 3},  {72008.0f, 4},    {222000.0f, 4}, {222016.0f, 5},
        {474000.0f, 5}, {474032.0f, 6}, {517000.0f, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(GetZoomLevel(c.distance), c.level) << c.distance;

    // The two functions are not inverses at the far end: GetZoomLevel can answer 6, but level 6
    // has no distance of its own and gives 1.0, just as level -1 does.
    const struct {
        int level;
        double distance;
    } distances[] = {{0, 3700.0}, {3, 48000.0}, {5, 300000.0}, {6, 1.0}, {-1, 1.0}};
    for (const auto& c : distances) EXPECT_EQ(GetZoomLevelDistance(c.level), c.distance) << c.level;
}

TEST_F(CameraTest, TheLeastPitchRisesFromElevenToSeventySixDegrees) {
    const CCameraCtrl& camera = *camera_;
    EXPECT_EQ(camera.GetMinPitch(2.0), CCameraCtrl::kBasePitch);
    EXPECT_EQ(camera.GetMinPitch(54000.0), CCameraCtrl::kBasePitch) << "flat up to about 54,600";
    EXPECT_GT(camera.GetMinPitch(55500.0), CCameraCtrl::kBasePitch);
    EXPECT_NEAR(camera.GetMinPitch(174000.0) / kDegree, 67.1, 0.1);
    EXPECT_LT(camera.GetMinPitch(184000.0), CCameraCtrl::kMaxPitch);
    EXPECT_EQ(camera.GetMinPitch(185000.0), CCameraCtrl::kMaxPitch) << "76 degrees from about 184,300";
    EXPECT_EQ(camera.GetMinPitch(517000.0), CCameraCtrl::kMaxPitch);
    // Rising all the way between the two ends.
    for (double d = 56000.0; d < 184000.0; d += 4000.0) EXPECT_LT(camera.GetMinPitch(d), camera.GetMinPitch(d + 4000.0)) << d;

    // A distance change keeps the pitch's fraction of its range: the pitch follows the curve up.
    CCameraCtrl& moved = *camera_;
    // At 48,000 the least pitch is still kBasePitch; at 174,000 it is about 67.1 degrees, which
    // leaves a range of about 8.9 degrees up to 76. The camera has to rise into that narrower
    // range while pitchFraction stays as it was.
    moved.SetDistance(174000.0);
    const double least = moved.GetMinPitch(174000.0);
    EXPECT_NEAR(moved.pitch, least + (CCameraCtrl::kMaxPitch - least) * CCameraCtrl::kDefaultPitchFraction, 1e-12);
    EXPECT_DOUBLE_EQ(moved.pitchFraction, CCameraCtrl::kDefaultPitchFraction);
    EXPECT_TRUE(moved.far);
}

TEST_F(CameraTest, ResetGivesTheDefaultViewInsideTheMapBox) {
    const CCameraCtrl& camera = *camera_;
    EXPECT_EQ(camera.lookAt.x, 51000.0);
    EXPECT_EQ(camera.lookAt.y, 0.0);
    // This is the least z of the map box: the box test below sees 50,000 pulled up to 52,000 at
    // this distance. A smaller default would be outside the box.
    EXPECT_EQ(camera.lookAt.z, 52000.0);
    EXPECT_EQ(camera.distance, 48000.0);
    EXPECT_EQ(camera.yaw, CCameraCtrl::kDefaultYaw);
    EXPECT_EQ(camera.pitch, CCameraCtrl::kDefaultPitch);
    EXPECT_TRUE(camera.heightTable.followOff);
    EXPECT_TRUE(camera.changed);
    // The default fraction is the default pitch's at 48,000.
    EXPECT_NEAR((CCameraCtrl::kDefaultPitch - CCameraCtrl::kBasePitch) / (CCameraCtrl::kMaxPitch - CCameraCtrl::kBasePitch),
                CCameraCtrl::kDefaultPitchFraction, 1e-9);
}

// Steps are not frames: the progress made in a frame grows as the move goes on, so 500 steps need
// eight frames. The weights fall by 0.008, 0.016, 0.031, 0.061, 0.117 and 0.207, and the last
// frame covers the remaining 0.560.
TEST_F(CameraTest, AFiveHundredStepMoveLandsInItsEighthFrame) {
    CCameraCtrl& camera = *camera_;
    camera.SetLookAt(vhgl::S_VECTOR4{100000.0f, 0.0f, 100000.0f, 1.0f});
    (void)camera.Update(view_);
    const double from = camera.lookAt.x;
    const double to = 150000.0;
    // The answer is false for this target, which lies inside its box; the move in the level-4 box
    // test, whose target has to be clamped, answers true.
    EXPECT_FALSE(camera.MoveTo(500, false, vhgl::S_VECTOR4{150000.0f, 0.0f, 100000.0f, 1.0f}, camera.distance,
                               camera.yaw, camera.pitch));
    EXPECT_EQ(camera.lookAt.x, from) << "nothing moves before the next Update";
    // The start's weight in the seven frames before the landing.
    const double weights[] = {1.0, 0.992, 0.976, 0.945, 0.884, 0.767, 0.560};
    for (int frame = 0; frame < 7; ++frame) {
        // Update answers true from the first frame on, although the start still has its full
        // weight there and the look-at point has not moved.
        EXPECT_TRUE(camera.Update(view_)) << frame + 1;
        EXPECT_NEAR((to - camera.lookAt.x) / (to - from), weights[frame], 5e-4) << "frame " << frame + 1;
        EXPECT_LT(camera.step, camera.steps) << "frame " << frame + 1;
    }
    EXPECT_TRUE(camera.Update(view_));
    // An exact comparison: the landing must put the target itself into the camera, with no
    // rounding left over from the blending.
    EXPECT_EQ(camera.lookAt.x, to) << "landed in the eighth frame";
    EXPECT_EQ(camera.step, 0u);
    EXPECT_EQ(camera.steps, 0u);
    EXPECT_FALSE(camera.Update(view_)) << "nothing left to write";

    // The view that was written: target on the look-at point, eye at the distance along the angles.
    EXPECT_FLOAT_EQ(view_.target.x, 150000.0f);
    // The eye stands distance * sin(pitch) above the look-at point and distance * cos(pitch) away
    // from it over the ground. At yaw 0 that offset lies along +z. The tolerance of 0.05 allows
    // for the view's floats, which are 1/64 apart at 150,000.
    const double c = std::cos(camera.pitch);
    EXPECT_NEAR(view_.eye.x, 150000.0 + camera.distance * c * std::sin(camera.yaw), 0.05);
    EXPECT_NEAR(view_.eye.y, camera.distance * std::sin(camera.pitch), 0.05);
    EXPECT_NEAR(view_.eye.z, 100000.0 + camera.distance * c * std::cos(camera.yaw), 0.05);
    EXPECT_NEAR(view_.fieldOfView, 35.0 * kDegree, 1e-6);
    EXPECT_EQ(view_.nearClip, 200.0f);
    EXPECT_EQ(view_.farClip, 4190000.0f);
}

// A city's close-up looks with a nearer clip; the camera taken from it to a far level at once
// (the close-up still set) keeps the ordinary one, which keeps the ground in front of the sky's
// background there.
TEST_F(CameraTest, TheCloseUpsNearClipHoldsOnlyInTheNearViews) {
    CCameraCtrl& camera = *camera_;
    // The flag alone does not decide: with it set, 48,000 (level 3) still gets 80, while 174,000
    // (level 4) gets 200. Without it the clip is 200 near and far.
    const struct {
        double distance;
        bool closeUp;
        float nearClip;
    } cases[] = {
        {1300.0, true, 80.0f},   {48000.0, true, 80.0f},    {174000.0, true, 200.0f},
        {300000.0, true, 200.0f}, {1300.0, false, 200.0f}, {300000.0, false, 200.0f},
    };
    for (const auto& c : cases) {
        camera.MoveToNow(vhgl::S_VECTOR4{150000.0f, 0.0f, 100000.0f, 1.0f}, c.distance, camera.yaw);
        // Set after the move and before Update, so the frame is worked out with the case's own
        // flag, whatever the case before left.
        camera.closeUp = c.closeUp;
        (void)camera.Update(view_);
        EXPECT_EQ(view_.nearClip, c.nearClip) << c.distance << (c.closeUp ? " in a close-up" : "");
    }
}

TEST_F(CameraTest, MovesOfNoStepsAndEasedMovesTakeTheirFrames) {
    // The same 64 steps take 6 frames with the ordinary easing, which speeds up, and 32 with the
    // sine easing, which comes to two steps a frame.
    const struct {
        const char* what;
        int steps;
        bool sine;
        int frames;
    } cases[] = {
        {"one step", 1, false, 1},
        {"no steps counts as one", 0, false, 1},
        {"negative steps count as one", -5, false, 1},
        {"64 steps", 64, false, 6},
        {"64 sine-eased steps", 64, true, 32},
    };
    for (const auto& c : cases) {
        CCameraCtrl& camera = *camera_;
        // The cases share one camera, so anything pending is dropped before the next move is asked
        // for.
        camera.SnapToCurrent();
        (void)camera.Update(view_);
        (void)camera.MoveTo(c.steps, false, vhgl::S_VECTOR4{120000.0f, 0.0f, 90000.0f, 1.0f}, 24000.0, 0.5,
                            camera.pitch);
        // Set after MoveTo and before the first Update, and set to false as well as true, so that
        // one case's easing does not carry over into the next.
        camera.sineEase = c.sine;
        EXPECT_EQ(RunMove(), c.frames) << c.what;
        EXPECT_EQ(camera.lookAt.x, 120000.0) << c.what;
        EXPECT_EQ(camera.distance, 24000.0) << c.what;
        EXPECT_DOUBLE_EQ(camera.yaw, 0.5) << c.what;
        // Moves the camera away from the target again; otherwise the next case would start where
        // it is meant to land and the checks on the end values would prove nothing.
        camera.SetLookAt(vhgl::S_VECTOR4{100000.0f, 0.0f, 100000.0f, 1.0f});
        camera.SetDistance(48000.0);
    }
}

TEST_F(CameraTest, ADirectChangeEndsARunningMoveButNotOneThatHasNotStepped) {
    CCameraCtrl& camera = *camera_;
    (void)camera.Update(view_);
    const vhgl::S_VECTOR4 target{150000.0f, 0.0f, 100000.0f, 1.0f};

    (void)camera.MoveTo(500, false, target, 24000.0, camera.yaw, camera.pitch);
    (void)camera.Update(view_);
    (void)camera.Update(view_);
    // Two Updates have run, so the move has stepped. The setter then ends it by landing it: the
    // next Update shows x at 150,000 and the distance at 24,000, not a stop halfway.
    camera.SetYaw(1.0);
    (void)camera.Update(view_);
    EXPECT_EQ(camera.lookAt.x, 150000.0) << "the running move ended at its target";
    EXPECT_EQ(camera.distance, 24000.0);
    EXPECT_EQ(camera.steps, 0u);

    (void)camera.MoveTo(500, false, vhgl::S_VECTOR4{120000.0f, 0.0f, 100000.0f, 1.0f}, 24000.0, camera.yaw,
                        camera.pitch);
    // The same call, but with step still 0. A caller may therefore ask for a move and set the yaw
    // in the same frame without losing the move.
    camera.SetYaw(1.0);
    (void)camera.Update(view_);
    EXPECT_GT(camera.step, 0u) << "the move that had not stepped goes on";
    EXPECT_LT(camera.step, camera.steps);
    // One frame was spent by the Update above, so the 500 steps still take eight frames in all: 1
    // + 7.
    EXPECT_EQ(RunMove(), 7);
    EXPECT_EQ(camera.lookAt.x, 120000.0);
}

TEST_F(CameraTest, TwoStepsOutAndBackRestoreTheLookAtPointAndThePitch) {
    CCameraCtrl& camera = *camera_;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The cursor over the sky: the cursor anchoring of the zoom in finds no ground and keeps the
    // target.
    CView& main = GetMainView();
    // The main view looks up at 45 degrees from the origin, so a ray through it finds no ground
    // ahead. The moves below run on view_, which leaves this direction in place for the later
    // steps in.
    main.SetEye(vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f});
    main.SetTarget(vhgl::S_VECTOR4{0.0f, 1000.0f, 1000.0f, 1.0f});
    main.UpdateMatrices();

    camera.SetLookAt(vhgl::S_VECTOR4{150000.0f, 0.0f, 120000.0f, 1.0f});
    (void)camera.Update(view_);
    ASSERT_EQ(camera.ZoomLevel(), 3);
    const double pitchBefore = camera.pitch;

    camera.ZoomStep(false, nullptr);
    EXPECT_TRUE(camera.levelChanged);
    EXPECT_EQ(RunMove(), 8);
    EXPECT_EQ(camera.ZoomLevel(), 4);
    // 1.3 radians is about 74.5 degrees, inside the range of about 67.1 to 76 degrees allowed at
    // 174,000. The step out sets this pitch itself instead of carrying the old fraction over,
    // which is why the old pitch is saved.
    EXPECT_NEAR(camera.pitch, 1.3, 1e-6);
    EXPECT_EQ(camera.yaw, 0.0);
    EXPECT_TRUE(camera.savedPitchValid);
    EXPECT_EQ(camera.savedPitch, pitchBefore);
    EXPECT_TRUE(camera.far);

    camera.ZoomStep(false, nullptr);
    EXPECT_EQ(RunMove(), 8);
    EXPECT_EQ(camera.ZoomLevel(), 5);
    // The step to level 5 puts the look-at point at a fixed place over the map and first remembers
    // the player's own, here (150,000, 120,000).
    EXPECT_EQ(camera.lookAt.x, 180000.0);
    EXPECT_EQ(camera.lookAt.z, 152500.0);
    EXPECT_TRUE(camera.overview);
    EXPECT_TRUE(camera.savedLookAtValid);
    EXPECT_FALSE(screen.panelControlsShown) << "the whole map hides the panel";

    camera.ZoomStep(false, nullptr);
    // A refused step leaves no move pending; steps stays 0 from the landing before.
    EXPECT_EQ(camera.steps, 0u) << "zooming out at level 5 does nothing";

    camera.ZoomStep(true, nullptr);
    EXPECT_EQ(RunMove(), 8);
    EXPECT_EQ(camera.ZoomLevel(), 4);
    EXPECT_EQ(camera.lookAt.x, 150000.0) << "back at the remembered point";
    EXPECT_EQ(camera.lookAt.z, 120000.0);
    EXPECT_FALSE(camera.overview);
    // The remembered point is used once: the step back in takes it and clears the flag, so a later
    // trip out stores a fresh one. The saved pitch is handled alike one level further in.
    EXPECT_FALSE(camera.savedLookAtValid);
    EXPECT_TRUE(screen.panelControlsShown);

    camera.ZoomStep(true, nullptr);
    EXPECT_EQ(RunMove(), 8);
    EXPECT_EQ(camera.ZoomLevel(), 3);
    EXPECT_NEAR(camera.pitch, pitchBefore, 1e-9) << "the pitch from before level 4";
    EXPECT_FALSE(camera.savedPitchValid);
    EXPECT_FALSE(camera.far);
}

// Where the view's ray through the pixel meets the ground plane y = 0.
vhgl::S_VECTOR4 GroundUnderPixel(CView& view, const SScreenPoint& pixel) {
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    ScreenToWorldRay(&origin, &direction, view, pixel);
    const float t = -origin.y / direction.y;
    return vhgl::S_VECTOR4{origin.x + direction.x * t, 0.0f, origin.z + direction.z * t, 1.0f};
}

// The zoom must move the look-at point so that the same ground stays under the pixel. The moves
// run on the main view, because the cursor's ray is taken through that one.
TEST_F(CameraTest, ZoomingInKeepsTheGroundPointUnderTheCursor) {
    CCameraCtrl& camera = *camera_;
    CView& main = GetMainView();
    camera.SetLookAt(vhgl::S_VECTOR4{150000.0f, 0.0f, 120000.0f, 1.0f});
    (void)camera.Update(main);
    CMouseState* mouse = GetMouseState();
    ASSERT_NE(mouse, nullptr);
    const struct {
        const char* what;
        float x, y;
    } cases[] = {{"right of and below the centre", 900.0f, 500.0f}, {"near the top left", 100.0f, 80.0f}};
    for (const auto& c : cases) {
        // Back to level 3, since the case before ended at level 2, and the main view is updated
        // before the ray is taken so that it shows this start.
        camera.SetDistance(48000.0);
        (void)camera.Update(main);
        mouse->x = c.x;
        mouse->y = c.y;
        const SScreenPoint pixel{static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y)};
        const vhgl::S_VECTOR4 before = GroundUnderPixel(main, pixel);
        camera.ZoomStep(true, nullptr);
        EXPECT_EQ(RunMoveOn(main), 8) << c.what;
        ASSERT_EQ(camera.ZoomLevel(), 2) << c.what;
        // Guards against an empty pass: with the cursor off the centre, holding its ground point
        // has to shift the look-at point.
        EXPECT_NE(camera.lookAt.x, 150000.0) << c.what << ": the look-at point moved";
        const vhgl::S_VECTOR4 after = GroundUnderPixel(main, pixel);
        EXPECT_NEAR(after.x, before.x, 2.0f) << c.what;
        EXPECT_NEAR(after.z, before.z, 2.0f) << c.what;
        camera.SetLookAt(vhgl::S_VECTOR4{150000.0f, 0.0f, 120000.0f, 1.0f});
    }

    // The centre switch anchors the screen centre once: the look-at point stays.
    camera.SetDistance(48000.0);
    (void)camera.Update(main);
    // The mouse still stands at (100, 80) from the last case, so without the switch this zoom
    // would pull the look-at point aside. The step clears the switch, and the next zoom follows
    // the cursor again.
    camera.centreZoom = true;
    camera.ZoomStep(true, nullptr);
    EXPECT_FALSE(camera.centreZoom);
    EXPECT_EQ(RunMoveOn(main), 8);
    EXPECT_NEAR(camera.lookAt.x, 150000.0, 2.0);
    EXPECT_NEAR(camera.lookAt.z, 120000.0, 2.0);
    // The mouse state is shared, so it is removed lest later tests find this cursor position.
    DestroyMouseState();
}

TEST_F(CameraTest, WhatTheStepsAndTurnsRefuse) {
    struct Case {
        const char* what;
        double distance;
        // A plain function pointer, so the lambdas can capture nothing and work on the camera
        // passed in.
        void (*act)(CCameraCtrl&);
        bool moves;
    };
    const Case cases[] = {
        {"zoom in at level 0", 3700.0, [](CCameraCtrl& c) { c.ZoomStep(true, nullptr); }, false},
        {"zoom out at level 5", 300000.0, [](CCameraCtrl& c) { c.ZoomStep(false, nullptr); }, false},
        {"zoom while a move runs", 48000.0,
         [](CCameraCtrl& c) {
             (void)c.MoveTo(500, false, vhgl::S_VECTOR4{100000.0f, 0.0f, 100000.0f, 1.0f}, 48000.0, c.yaw, c.pitch);
             // A move that has been asked for but has not stepped already blocks the zoom. The
             // unchanged target distance shows it; the snap afterwards clears the move, so the
             // check in the loop sees none pending.
             const double before = c.moveToDistance;
             c.ZoomStep(false, nullptr);
             EXPECT_EQ(c.moveToDistance, before);
             c.SnapToCurrent();
         },
         false},
        {"zoom with the distance locked", 48000.0,
         [](CCameraCtrl& c) {
             c.distanceLocked = true;
             c.ZoomStep(false, nullptr);
         },
         false},
        {"zoom out at level 3", 48000.0, [](CCameraCtrl& c) { c.ZoomStep(false, nullptr); }, true},
    };
    for (const Case& c : cases) {
        CCameraCtrl& camera = *camera_;
        // Without this the lock set by one case would also refuse the step out at level 3 that
        // follows it.
        camera.distanceLocked = false;
        camera.SnapToCurrent();
        // Written straight into the field, so nothing but the distance changes before the step is
        // tried.
        camera.distance = c.distance;
        c.act(camera);
        // A pending move has step below steps; after a refusal both are 0 and the comparison is
        // false.
        EXPECT_EQ(camera.step < camera.steps, c.moves) << c.what;
        camera.SnapToCurrent();
    }

    // Turning is refused at levels 4 and 5, and when user locked.
    const struct {
        double distance;
        bool userLocked;
        bool turns;
    } turns[] = {{48000.0, false, true}, {174000.0, false, false}, {300000.0, false, false}, {48000.0, true, false}};
    for (const auto& t : turns) {
        CCameraCtrl& camera = *camera_;
        camera.userLocked = false;
        camera.SetDistance(t.distance);
        // Raised after the distance is set, so the lock covers the turn under test and not the
        // preparation.
        camera.userLocked = t.userLocked;
        camera.SetYaw(0.0);
        camera.RotateYaw(0.5);
        EXPECT_EQ(camera.yaw, t.turns ? 0.5 : 0.0) << t.distance << " locked " << t.userLocked;
        EXPECT_EQ(camera.IsTurnLocked(), !t.turns) << t.distance;
    }
}

TEST_F(CameraTest, TheWheelZoomsSmoothlyOnlyBetweenTheFirstAndTheThirdLevel) {
    // The step grows with the distance: ((d - 2) 400 / (517000 - 2) + 5) a, from the move's target.
    const auto stepAt = [](double d) { return ((d - 2.0) * 400.0 / (517000.0 - 2.0) + 5.0); };
    const struct {
        const char* what;
        double distance;
        double amount;
        bool zooms;
    } cases[] = {
        {"in the band", 10000.0, 10.0, true},
        {"in, staying above the first level", 3710.0, -1.0, true},    // 3710 - 7.9
        {"in, landing below the first level", 3705.0, -1.0, false},   // 3705 - 7.9
        {"out, staying short of the third level", 23900.0, 1.0, true},  // 23900 + 23.5
        {"out, reaching the third level", 23980.0, 1.0, false},        // 23980 + 23.5
        {"out from level 3", 48000.0, -1.0, false},
    };
    for (const auto& c : cases) {
        CCameraCtrl& camera = *camera_;
        camera.SetDistance(c.distance);
        // The step is counted from the move's target, so the target is first brought to the
        // current distance; one left by the case before would shift the result.
        camera.SnapToCurrent();
        camera.ZoomBy(c.amount);
        // A step that would leave the band is dropped whole, not cut short at its edge: 23,980
        // stays 23,980 and does not become 24,000.
        const double expected = c.zooms ? c.distance + stepAt(c.distance) * c.amount : c.distance;
        EXPECT_NEAR(camera.distance, expected, 1e-6) << c.what;
    }
    // Refused while the distance is locked, a scripted move or the opening runs, or the user is locked.
    for (bool CCameraCtrl::*flag : {&CCameraCtrl::distanceLocked, &CCameraCtrl::scripted, &CCameraCtrl::opening,
                                    &CCameraCtrl::userLocked}) {
        CCameraCtrl& camera = *camera_;
        camera.SetDistance(10000.0);
        camera.SnapToCurrent();
        camera.*flag = true;
        camera.ZoomBy(10.0);
        // Lowered again before the next round, so the flag in hand is the one reason for its
        // refusal.
        camera.*flag = false;
        EXPECT_EQ(camera.distance, 10000.0);
    }
}

TEST_F(CameraTest, PanningMovesAlongTheHeadingAndStopsAtTheOverview) {
    CCameraCtrl& camera = *camera_;
    const struct {
        const char* what;
        double distance;
        double yaw;
        double forward, right;
        bool closeUp;
        double dx, dz;
    } cases[] = {
        // The eye looks along -z at yaw 0: forward is -z, right is +x.
        {"forward at yaw 0", 24000.0, 0.0, 1000.0, 0.0, false, 0.0, -1000.0},
        {"right at yaw 0", 24000.0, 0.0, 0.0, 1000.0, false, 1000.0, 0.0},
        {"forward at a quarter turn", 24000.0, 1.5707963267948966, 1000.0, 0.0, false, -1000.0, 0.0},
        {"in a close-up", 24000.0, 0.0, 1000.0, 0.0, true, 0.0, 0.0},
        {"at the overview", 300000.0, 0.0, 1000.0, 0.0, false, 0.0, 0.0},
        {"at level 4", 174000.0, 0.0, 1000.0, 0.0, false, 0.0, -1000.0},
    };
    for (const auto& c : cases) {
        camera.SetDistance(c.distance);
        camera.SetYaw(c.yaw);
        camera.SetLookAt(vhgl::S_VECTOR4{180000.0f, 0.0f, 150000.0f, 1.0f});
        camera.closeUp = c.closeUp;
        camera.Pan(c.forward, c.right);
        EXPECT_NEAR(camera.lookAt.x, 180000.0 + c.dx, 1e-6) << c.what;
        EXPECT_NEAR(camera.lookAt.z, 150000.0 + c.dz, 1e-6) << c.what;
        camera.SetLookAt(vhgl::S_VECTOR4{180000.0f, 0.0f, 150000.0f, 1.0f});
        // The heading given here points from the look-at point towards the eye, the opposite of
        // Pan's forward: at yaw 0 this call takes z from 150,000 to 151,000, while panning forward
        // takes it to 149,000.
        camera.MoveInDirection(c.yaw, 1000.0);
        // Both ways of moving refuse the same two states, a close-up and the overview; level 4
        // still moves.
        const bool moves = !c.closeUp && c.distance != 300000.0;
        EXPECT_NEAR(camera.lookAt.x, 180000.0 + (moves ? std::sin(c.yaw) * 1000.0 : 0.0), 1e-6) << c.what;
        EXPECT_NEAR(camera.lookAt.z, 150000.0 + (moves ? std::cos(c.yaw) * 1000.0 : 0.0), 1e-6) << c.what;
        camera.closeUp = false;
    }
}

TEST_F(CameraTest, YawsAreKeptWithinOneTurn) {
    // The kept range includes +3.141592654 but not its negative, which turns into the positive
    // one. A full turn is 6.283185308, rounded to nine decimals: the exact value is about 8e-10
    // off and would miss the tolerance of 1e-12. At 13.0 two turns come off, leaving about 0.434.
    const struct {
        double set;
        double stored;
    } cases[] = {
        {4.0, 4.0 - 6.283185308},
        {-4.0, -4.0 + 6.283185308},
        {3.141592654, 3.141592654},
        {-3.141592654, 3.141592654},
        {13.0, 13.0 - 2 * 6.283185308},
        {0.25, 0.25},
    };
    for (const auto& c : cases) {
        camera_->SetYaw(c.set);
        EXPECT_NEAR(camera_->yaw, c.stored, 1e-12) << c.set;
    }
}

TEST_F(CameraTest, TheLookAtPointIsHeldInTheLevelFourBoxAtLevelFour) {
    const struct {
        const char* what;
        double distance;
        double x, y, z;
    } cases[] = {
        {"level 4", 174000.0, 253500.0, 10000.0, 77500.0},
        {"level 3: the map box", 48000.0, 300000.0, 10000.0, 52000.0},
        {"level 5: the map box", 300000.0, 300000.0, 10000.0, 52000.0},
    };
    for (const auto& c : cases) {
        CCameraCtrl& camera = *camera_;
        // The distance goes first because it decides which box the look-at point is then held in.
        // The narrower box belongs to level 4 alone; level 5 is back to the map box.
        camera.SetDistance(c.distance);
        camera.SetLookAt(vhgl::S_VECTOR4{300000.0f, 20000.0f, 50000.0f, 1.0f});
        EXPECT_EQ(camera.lookAt.x, c.x) << c.what;
        EXPECT_EQ(camera.lookAt.y, c.y) << c.what;
        EXPECT_EQ(camera.lookAt.z, c.z) << c.what;
        EXPECT_EQ(camera.lookAt.w, 1.0) << c.what;
    }
    // A move to a level-4 distance clamps its target into the same box.
    CCameraCtrl& camera = *camera_;
    camera.SetDistance(48000.0);
    // The camera itself still stands at level 3, so it is the distance moved to that picks the
    // box, not the current one.
    EXPECT_TRUE(camera.MoveTo(500, false, vhgl::S_VECTOR4{300000.0f, 20000.0f, 50000.0f, 1.0f}, 174000.0, 0.0, 1.3));
    EXPECT_EQ(camera.moveToLookAt.x, 253500.0);
    EXPECT_EQ(camera.moveToLookAt.z, 77500.0);
}

// The hillside rises towards the eye at 66 units (two height steps) a cell along z, the slope of
// a sight line at atan(0.264); the camera looks down it with its sight line 3 units above the
// ground. One grid point, where the line has come a tenth of the way, stands a step higher.
TEST_F(CameraTest, TheEyeKeepsClearOfAGeneratedHill) {
    constexpr double kSlope = 66.0 / 250.0;
    constexpr std::uint32_t kCellsX = 32;
    constexpr std::uint32_t kCellsZ = 96;
    constexpr std::uint32_t kBumpI = 16;
    constexpr std::uint32_t kBumpJ = 44;
    // About 14.8 degrees, above the 11 degrees that are least at these distances, so SetPitch
    // keeps it and the sight line runs parallel to the hillside.
    const double pitch = std::atan(kSlope);
    const struct {
        const char* what;
        double distance;
        bool bump;
        // Height of the eye over the ground below it after the lift. The line starts 3 above the
        // ground, so the lifts are 32, 2 and 7. With the lift of 32 the line passes 2 units over
        // the bump, which had stood 30 above it.
        float clearance;
    } cases[] = {
        {"the bump rises 30 above the line", 10000.0, true, 35.0f},
        {"a line above the ground all the way", 10000.0, false, 5.0f},
        {"far out, the ground under the eye only", 20000.0, true, 10.0f},
        {"just inside the distance that looks along the line", 17499.0, true, 35.0f},
        {"from 17,500 on the line is not looked at", 17500.0, true, 10.0f},
    };
    for (const auto& c : cases) {
        terrain_.reset();
        terrain_ = std::make_unique<TestTerrain>(kCellsX, kCellsZ);
        for (std::uint32_t i = 0; i <= kCellsX; ++i) {
            // Two height steps a cell reach 192 at the last row, which still fits the eight bits
            // of a grid point's height, as does the bump's one step more.
            for (std::uint32_t j = 0; j <= kCellsZ; ++j) terrain_->Point(i, j).height = static_cast<std::uint8_t>(2 * j);
        }
        if (c.bump) terrain_->Point(kBumpI, kBumpJ).height += 1;

        CCameraCtrl& camera = *camera_;
        camera.SetDistance(c.distance);
        camera.SetYaw(0.0);
        camera.SetPitch(pitch);
        // A tenth of the way from the eye lies on the bump's grid point.
        const double run = c.distance * std::cos(pitch);
        // The eye stands at z + run, so the point a tenth of the way from it is z + 0.9 * run,
        // which this sets to the bump's 11,000. At distance 10,000 run is about 9,669 and z about
        // 2,298.
        const double z = kBumpJ * 250.0 - 0.9 * run;
        // Assigned directly because SetLookAt would clamp it: the grid ends at z = 24,000, and the
        // map box begins at 52,000.
        camera.lookAt = SCameraPoint{kBumpI * 250.0, kSlope * z + 3.0, z, 1.0};
        ASSERT_TRUE(camera.Update(view_)) << c.what;
        EXPECT_NEAR(camera.pitch, pitch, 1e-9) << c.what;
        const float ground = GetTerrainHeightAt(view_.eye.x, view_.eye.z);
        EXPECT_NEAR(view_.eye.y - ground, c.clearance, 0.05f) << c.what;
        // Eye and target rise by the same amount, which keeps the angle of the view; lookAt itself
        // is not changed by the lift.
        EXPECT_NEAR(view_.target.y - camera.lookAt.y, c.clearance - 3.0f, 0.05f) << c.what << ": the target rises alike";
    }
}

TEST_F(CameraTest, TheOpeningZoomShowsTheWholeMapThenGlidesDownToTheCity) {
    CCameraCtrl& camera = *camera_;
    (void)camera.Update(view_);
    const vhgl::S_VECTOR4 city{120000.0f, 0.0f, 140000.0f, 1.0f};
    camera.PlayOpeningZoom(city, 0.3, CCameraCtrl::kDefaultPitch);
    // No Update has run since the call: the opening jumps to the overview at once, and the glide
    // down is the move left pending.
    EXPECT_EQ(camera.distance, 300000.0) << "the whole map at once";
    EXPECT_EQ(camera.lookAt.x, 180000.0);
    EXPECT_EQ(camera.lookAt.z, 152500.0);
    EXPECT_FALSE(GetStrategyWinMgr().panelControlsShown);
    EXPECT_TRUE(camera.sineEase);
    // The same 32 frames as the 64 sine-eased steps above.
    EXPECT_EQ(RunMove(), 32);
    EXPECT_EQ(camera.distance, 3700.0);
    EXPECT_EQ(camera.lookAt.x, 120000.0);
    EXPECT_EQ(camera.lookAt.z, 140000.0);
    EXPECT_DOUBLE_EQ(camera.yaw, 0.3);
    EXPECT_FALSE(camera.overview);
}

TEST_F(CameraTest, TheMapModuleMovesTheStageCameraOnceAFrame) {
    ResetMapCamera();
    // The shared map camera, not the fixture's own: the map module moves this one, so it is reset
    // before and after the test.
    CCameraCtrl& camera = MapCamera();
    camera.Reset();
    // The map module moves the camera only while the stage is set up.
    GetStage().isSetUp = 1;
    CreateViewModule(kViewModuleMap);
    (void)camera.MoveTo(1, false, vhgl::S_VECTOR4{120000.0f, 0.0f, 100000.0f, 1.0f}, 24000.0, 0.0, camera.pitch);
    StepViewModule();
    EXPECT_EQ(camera.lookAt.x, 120000.0);
    EXPECT_FLOAT_EQ(GetMainView().target.x, 120000.0f) << "into the stage's main map view";
    EXPECT_TRUE(camera.applied);

    // Another camera module leaves the map camera alone.
    DestroyViewModule();
    CreateViewModule(kViewModuleBattle);
    (void)camera.MoveTo(1, false, vhgl::S_VECTOR4{130000.0f, 0.0f, 100000.0f, 1.0f}, 24000.0, 0.0, camera.pitch);
    StepViewModule();
    // The one-step move was asked for and would have landed in a single frame; x still at 120,000
    // shows that nobody ran Update on this camera.
    EXPECT_EQ(camera.lookAt.x, 120000.0);
    DestroyViewModule();
    // The stage is shared as well, so its flag is put back for the tests that follow.
    GetStage().isSetUp = 0;
    ResetMapCamera();
}

TEST_F(CameraTest, TheEventViewIsSetAndPutBack) {
    CCameraCtrl& camera = *camera_;
    camera.SetDistance(24000.0);
    camera.SetYaw(1.5);
    camera.SetLookAt(vhgl::S_VECTOR4{100000.0f, 0.0f, 110000.0f, 1.0f});
    // The pitch is compared through its fraction, the form in which it survives changes of
    // distance.
    const double fraction = camera.pitchFraction;
    camera.SaveAndSetEventView();
    EXPECT_EQ(camera.distance, 48000.0);
    EXPECT_EQ(camera.yaw, CCameraCtrl::kDefaultYaw);
    EXPECT_EQ(camera.pitch, CCameraCtrl::kDefaultPitch);
    camera.RestoreSavedView();
    EXPECT_EQ(camera.distance, 24000.0);
    EXPECT_EQ(camera.yaw, 1.5);
    EXPECT_DOUBLE_EQ(camera.pitchFraction, fraction);
    EXPECT_EQ(camera.lookAt.x, 100000.0);
    EXPECT_EQ(camera.lookAt.z, 110000.0);
}

}  // namespace
}  // namespace zorel::test
