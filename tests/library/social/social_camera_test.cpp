// The screen's orbit camera: its limits, the timed moves with their doubling step, the zoom
// steps and levels, yaw across the half turn, and the screen-aligned camera of the primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera.h"
#include "library/social/social_camera.h"
#include "library/social/social_prims.h"

namespace zorel::test {
namespace {

// Drives the orbit camera controller one update at a time and checks the values it holds and the
// eye it writes to the bound camera. Setters and MoveTo change the controller, and Update then
// advances a move and carries the result to the camera, so tests update before they read the eye.
// The last two tests leave the controller aside and check the drawing primitives and their fixed
// screen camera.
class SocialCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl.Bind(&camera);
        ctrl.CancelMove();
        (void)ctrl.Update();
    }
    // Updates until the move is over; the count of updates it took.
    int RunMove() {
        // The cap turns a move that never ends into a failed expectation, not a hang. The result
        // is 0 when no move is under way.
        int frames = 0;
        while (ctrl.IsMoving() && frames < 100) {
            (void)ctrl.Update();
            ++frames;
        }
        return frames;
    }

    vhgl::CCamera camera;
    CSocCameraCtrl ctrl;
};

TEST_F(SocialCameraTest, DistanceAndTargetAreHeldWithinTheirLimits) {
    const struct {
        double set, stored;
    } distances[] = {{500, 1000}, {10000, 7000}, {2500, 2500}};
    for (const auto& c : distances) {
        ctrl.SetDistance(c.set);
        EXPECT_DOUBLE_EQ(ctrl.distance, c.stored) << c.set;
    }
    // Each part has its own limits: y 5000 is cut to 3200, z 40 to 0 and w 3 to 1.
    ctrl.SetTarget(10.0f, 5000.0f, 40.0f, 3.0f);
    EXPECT_DOUBLE_EQ(ctrl.targetY, 3200.0);
    EXPECT_DOUBLE_EQ(ctrl.targetZ, 0.0);
    EXPECT_DOUBLE_EQ(ctrl.targetW, 1.0);
    ctrl.SetDistance(2500);
    ctrl.MoveTo(10, 0, 0, 0, 1, 0.0, 0.0, 0.0);
    (void)RunMove();
    EXPECT_DOUBLE_EQ(ctrl.distance, 2500) << "a move with distance 0 keeps the distance";
}

TEST_F(SocialCameraTest, MovesDoubleTheirStep) {
    ctrl.MoveTo(0, 100, 0, 0, 1, 1000, 0, 0);
    EXPECT_EQ(RunMove(), 1) << "a move of no steps takes one update";
    EXPECT_DOUBLE_EQ(ctrl.targetX, 100);
    ctrl.SetDistance(1500);
    (void)ctrl.Update();
    ctrl.ZoomStep(false);
    // The step starts at 2 and doubles, so n updates cover 2^(n+1) - 2 steps: 7 reach 254, and 8
    // reach 510, which passes 500 and ends the move exactly on its goal.
    EXPECT_EQ(RunMove(), 8) << "500 steps: 0, 2, 6, ..., 254, 510";
    EXPECT_DOUBLE_EQ(ctrl.distance, 2500);
}

TEST_F(SocialCameraTest, ZoomStepsAndLevels) {
    const struct {
        double from;
        bool in;
        // The stops are 1000, 2500 and 7000. A zoom goes to the next stop in its direction, so
        // 1500 gives 2500 or 1000, and at either end the distance stays.
        double to;
    } cases[] = {{1000, true, 1000}, {7000, false, 7000}, {1500, false, 2500}, {1500, true, 1000}, {2500, false, 7000}};
    for (const auto& c : cases) {
        ctrl.SetDistance(c.from);
        (void)ctrl.Update();
        ctrl.ZoomStep(c.in);
        (void)RunMove();
        EXPECT_DOUBLE_EQ(ctrl.distance, c.to) << c.from << (c.in ? " in" : " out");
    }
    const struct {
        double distance;
        int level;
    } levels[] = {{1000.1, 0}, {2000, 1}, {3500, 1}, {4000, 2}, {9500, 2}, {9600, 3}};
    // The level is worked out from the distance passed in, so values beyond the camera's own limit
    // of 7000 are valid here.
    for (const auto& c : levels) EXPECT_EQ(GetSocZoomLevel(c.distance), c.level) << c.distance;
}

TEST_F(SocialCameraTest, AYawMoveAcrossTheHalfTurnGoesThroughZero) {
    ctrl.yaw = 3.0;
    // The short way from 3.0 to -3.0 crosses the half turn and is about 0.28 radians; the move
    // takes the 6 radians through zero.
    ctrl.MoveTo(100, 0, 0, 0, 1, 1000, -3.0, 0);
    double smallest = 10.0;
    while (ctrl.IsMoving()) {
        (void)ctrl.Update();
        EXPECT_LE(std::fabs(ctrl.yaw), 3.0 + 1e-9);
        // The doubling steps can jump over zero itself, so the test only asks that some update
        // comes within 1.0 of it.
        smallest = std::min(smallest, std::fabs(ctrl.yaw));
    }
    EXPECT_LT(smallest, 1.0);
    EXPECT_DOUBLE_EQ(ctrl.yaw, -3.0);
}

TEST_F(SocialCameraTest, APanDuringAMoveEndsItAtItsEnd) {
    ctrl.MoveTo(500, 300, 200, 0, 1, 1000, 0, 0);
    (void)ctrl.Update();
    (void)ctrl.Update();
    ASSERT_TRUE(ctrl.IsMoving());
    // The pan's own 50, 50 is not added: the target lands on the move's goal of 300, 200.
    ctrl.Pan(50, 50);
    (void)ctrl.Update();
    EXPECT_FALSE(ctrl.IsMoving());
    EXPECT_DOUBLE_EQ(ctrl.targetX, 300);
    EXPECT_DOUBLE_EQ(ctrl.targetY, 200);
}

TEST_F(SocialCameraTest, WithFlatPitchTheEyeLiesBehindTheTarget) {
    ctrl.SetTarget(100, 50, 0, 1);
    ctrl.yaw = 0.5;
    ctrl.SetDistance(2000);
    ASSERT_TRUE(ctrl.Update());
    // The eye is the target less the distance along the yaw: x is 100 - 958.9 = -858.9 and z is
    // about -1755.2.
    EXPECT_NEAR(camera.eye.x, 100 - 2000 * std::sin(0.5), 0.01);
    EXPECT_NEAR(camera.eye.y, 50, 0.01);
    EXPECT_NEAR(camera.eye.z, -2000 * std::cos(0.5), 0.01);
    EXPECT_FALSE(ctrl.Update()) << "nothing changed";
}

TEST(SocialPrimsTest, TheScreenAlignedCameraLooksAtScreenPixels) {
    CPrimSocial2D prim;
    prim.SetScreenCamera(1280, 720);
    EXPECT_NEAR(prim.camera.eye.x, 640.0f, 0.01f);
    EXPECT_NEAR(prim.camera.eye.y, 360.0f, 0.01f);
    // From this distance half the height, 360, spans about 17.5 degrees.
    EXPECT_NEAR(prim.camera.eye.z, -1141.8f, 0.05f);
    EXPECT_FLOAT_EQ(prim.camera.target.z, 0.0f);
    EXPECT_FLOAT_EQ(prim.camera.up.y, -1.0f);
    const vhgl::S_VECTOR4 before = prim.camera.eye;
    prim.SetScreenCamera();  // no graphics device in this test
    EXPECT_FLOAT_EQ(prim.camera.eye.z, before.z);
}

TEST(SocialPrimsTest, AClearWithoutAMaskOrAHiddenSwitchDoesNothing) {
    CPrimUtil clear;
    // Draw returns the next primitive even when it draws nothing, so the chain goes on.
    EXPECT_EQ(clear.Draw(nullptr, nullptr), clear.Next());
    CPrimSocial2D prim;
    prim.SetScreenCamera(1280, 720);
    prim.mode = 1;
    prim.SetHidden(true);
    // 5 is a marker value: setting up the camera again for 1280 pixels would put 640 here.
    prim.camera.eye.x = 5.0f;
    EXPECT_EQ(prim.Draw(nullptr, nullptr), prim.Next());
    EXPECT_FLOAT_EQ(prim.camera.eye.x, 5.0f);
}

}  // namespace
}  // namespace zorel::test
