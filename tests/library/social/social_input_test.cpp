// The screen's left button: a click against a drag at 10 pixels, the glide after a pan with its
// caps, and a click on a node in list mode that picks the officer (never the player's own).
#include <gtest/gtest.h>

#include <cmath>

#include "library/social/social_camera.h"
#include "tests/library/social/social_fixture.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

class SocialInputTest : public SocialTestBase {
protected:
    static constexpr int kCentre = 700;

    void SetUp() override {
        SocialTestBase::SetUp();
        Free(kCentre);
        Free(701);
        Close(701, kCentre, 90);
        wnd.BuildGraph(kCentre);
        wnd.Layout(0);
        CSocCameraCtrl& camera = GetSocCameraCtrl();
        camera.SetDistance(1000.0);
        (void)camera.Update();
        mouse = GetMouseState();
    }
    void TearDown() override {
        DestroyMouseState();
        SocialTestBase::TearDown();
    }
    // One frame of the left button at the point: pressed, held or let go.
    void Left(int x, int y, bool press, bool hold, bool release) {
        mouse->pressed = press ? kMouseLeft : 0;
        mouse->held = hold ? kMouseLeft : 0;
        mouse->released = release ? kMouseLeft : 0;
        wnd.OnButtons(x, y);
        wnd.OnDrag(x, y);
        wnd.glide.lastX = x;
        wnd.glide.lastY = y;
    }
    CMouseState* mouse = nullptr;
};

TEST_F(SocialInputTest, AMoveOfTenPixelsIsStillAClickAndElevenADrag) {
    Left(100, 100, true, true, false);
    Left(105, 105, false, true, false);
    EXPECT_EQ(wnd.state.dragActive, 0) << "5 + 5 pixels";
    Left(106, 105, false, true, false);
    EXPECT_EQ(wnd.state.dragActive, 1) << "6 + 5 pixels";
    Left(106, 105, false, false, true);
    EXPECT_EQ(wnd.state.dragActive, 0);
    EXPECT_EQ(wnd.state.dragPressX, -1) << "the press is forgotten at the release";
}

TEST_F(SocialInputTest, AGlideIsCappedByTheLastPanAndTheDistanceAndRunsFifteenFrames) {
    struct Case {
        double dragX, dragY;
        int dx, dy;
        double speed;
    };
    // At distance 1000 the cap is 1000 / 7000 x 2300 = 328.57.
    const Case cases[] = {{3.0, 4.0, 30, 40, 0.9 * 5.0},  // the last pan step is the smaller
                          {300.0, 400.0, 3, 4, 0.9 * 5.0},  // the flick is the smaller
                          {3000.0, 4000.0, 300, 400, 0.9 * 1000.0 / 7000.0 * 2300.0}};
    for (const Case& c : cases) {
        wnd.glide.dragX = c.dragX;
        wnd.glide.dragY = c.dragY;
        wnd.StartGlide(c.dx, c.dy);
        EXPECT_NEAR(std::hypot(wnd.glide.speedX, wnd.glide.speedY), c.speed, 1e-6) << c.dx << "," << c.dy;
        EXPECT_NEAR(std::atan2(wnd.glide.speedY, wnd.glide.speedX), std::atan2(c.dy, c.dx), 1e-9);
        int frames = 0;
        while (wnd.glide.step < 30 && frames < 100) {
            wnd.StepGlide();
            ++frames;
        }
        EXPECT_EQ(frames, 15);
    }
    wnd.glide.step = 30;
    wnd.StartGlide(0, 0);
    EXPECT_EQ(wnd.glide.step, 30) << "no move, no glide";
}

TEST_F(SocialInputTest, InListModeAClickPicksTheOfficerButNeverThePlayersOwn) {
    world.SetPlayer(kCentre);
    wnd.state.listMode = 1;
    wnd.state.running = 1;
    wnd.OnNodeClick(&Node(kCentre));
    EXPECT_EQ(wnd.state.pickedBushou, -1);
    EXPECT_EQ(wnd.state.running, 1);
    wnd.OnNodeClick(&Node(701));
    EXPECT_EQ(wnd.state.pickedBushou, 701);
    EXPECT_EQ(wnd.state.running, 0) << "without a handler the pick ends the run";
}

}  // namespace
}  // namespace zorel::test
