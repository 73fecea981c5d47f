// The match camera: the duel's motions loaded from the demo archive, tracks played around the
// scene's origin, turned and moved, paused and looped, each into its own view, whose screen points
// follow it; an index without a motion leaves the view as it was, and the release gives the view
// its field of view back.
#include "events/match/match_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "events/match/match_manager.h"
#include "render/view_set.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"

namespace {

constexpr int kDuelCameraEntry = 865;
constexpr int kOrbit = 0;
constexpr int kPushIn = 1;
constexpr int kSide = 2;
// The demo's motions: the three above and the duel's own (3-9).
constexpr int kDemoMotions = 10;

class MatchCameraTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ResetMainView();
        // The tracks play at full speed: no scene's slowing is left in the match clock.
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        StartMatchTimeScaleRamp(0.0f, 0);
        camera.Init();
        ASSERT_EQ(camera.LoadMotions(kDuelCameraEntry), kDemoMotions);
    }
    void TearDown() override {
        camera.Release();
        ResetMainView();
        ArchiveFixture::TearDown();
    }
    static void ExpectAt(const vhgl::S_VECTOR4& v, float x, float y, float z) {
        EXPECT_NEAR(v.x, x, 0.05f);
        EXPECT_NEAR(v.y, y, 0.05f);
        EXPECT_NEAR(v.z, z, 0.05f);
    }
    CMatchCamera camera;
};

TEST_F(MatchCameraTest, AnIndexWithoutAMotionLeavesTheView) {
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float fov = GetMainView().fovDegrees;
    for (const int motion : {-1, kDemoMotions, 11}) {
        SCOPED_TRACE(motion);
        camera.PlayMotion(0, motion, 0.0f, false);
        camera.Update();
        ExpectAt(GetMainView().eye, eye.x, eye.y, eye.z);
        EXPECT_FLOAT_EQ(GetMainView().fovDegrees, fov);
    }
    // A track outside the two is no track.
    camera.PlayMotion(2, kPushIn, 0.0f, false);
    camera.PauseTrack(-1);
    camera.Update();
    ExpectAt(GetMainView().eye, eye.x, eye.y, eye.z);
}

TEST_F(MatchCameraTest, APlayingTrackMovesItsViewAroundTheSceneOrigin) {
    const float ox = kMatchSceneOrigin[0];
    const float oz = kMatchSceneOrigin[2];
    camera.PlayMotion(0, kPushIn, 0.0f, false);
    camera.Update();
    ExpectAt(GetMainView().eye, ox, 240.0f, oz + 1100.0f);
    ExpectAt(GetMainView().target, ox, 160.0f, oz);
    EXPECT_NEAR(GetMainView().fovDegrees, 45.0f, 1e-3f);
    // The view's own screen points follow the camera: its target lies at the screen's centre.
    const CView& view = GetMainView();
    const vhgl::S_VECTOR4 centre = view.WorldToScreen(view.target);
    EXPECT_NEAR(centre.x, view.width * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, view.height * 0.5f, 0.5f);
    // At full speed a frame is 2/60 s: after 45 frames the motion stands at 1.5 s.
    for (int f = 0; f < 45; ++f) camera.Update();
    EXPECT_NEAR(camera.Track(0).time, 1.5f + 1.0f / 30.0f, 1e-4f);
    ExpectAt(GetMainView().eye, ox, 200.0f, oz + 650.0f);
    // Past its end the motion holds its last key.
    for (int f = 0; f < 200; ++f) camera.Update();
    ExpectAt(GetMainView().eye, ox, 180.0f, oz + 320.0f);
    EXPECT_NEAR(GetMainView().fovDegrees, 30.0f, 1e-3f);
}

TEST_F(MatchCameraTest, TurnedMovedPausedAndLooped) {
    // The side view a quarter turn round and moved 100 along x, on the debate's second view.
    const float quarter = 1.5707964f;
    camera.PlayMotionAround(1, kSide, quarter, {100.0f, 0.0f, 0.0f, 0.0f}, false);
    camera.Update();
    const CView& second = GetViewSet().views[1];
    ExpectAt(second.eye, kMatchSceneOrigin[0] + 100.0f - 120.0f, 150.0f, kMatchSceneOrigin[2] - 760.0f);
    // Paused, the view stays where the track stands.
    camera.PauseTrack(1);
    const float at = camera.Track(1).time;
    for (int f = 0; f < 10; ++f) camera.Update();
    EXPECT_FLOAT_EQ(camera.Track(1).time, at);
    // A looping orbit of twelve seconds wraps round: after 12.5 s it stands at 0.5 s.
    camera.PlayMotion(0, kOrbit, 12.0f, true);
    for (int f = 0; f < 15; ++f) camera.Update();
    EXPECT_NEAR(camera.Track(0).time, 0.5f, 1e-3f);
    // Placed at a participant: with no match running that is (0, 0, 0).
    camera.PlayMotionAtParticipant(0, kPushIn, 0, 0.0f, false);
    camera.Update();
    ExpectAt(GetMainView().eye, 0.0f, 240.0f, 1100.0f);
}

TEST_F(MatchCameraTest, TheReleaseGivesBackTheFieldOfView) {
    const float fov = GetMainView().fovDegrees;
    camera.PlayMotion(0, kPushIn, 3.0f, false);
    camera.Update();
    EXPECT_NEAR(GetMainView().fovDegrees, 30.0f, 1e-3f);
    camera.Release();
    EXPECT_FLOAT_EQ(GetMainView().fovDegrees, fov);
    EXPECT_FALSE(camera.IsMotionLoaded(kPushIn));
    EXPECT_EQ(camera.Track(0).motion, -1);
    camera.Init();
}

}  // namespace
