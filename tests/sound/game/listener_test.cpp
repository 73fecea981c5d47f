// The sound environment's listener: where it stands and looks for a camera, and the frame step
// that follows the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "render/play_render.h"
#include "sound/game_sound.h"
#include "sound/sound_environment.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

void ExpectNear(const SoundVec4& got, const SoundVec4& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " word " << i;
}

TEST(Listener, FrameOfACamera) {
    const float r = 1.0f / std::sqrt(2.0f);
    struct Case {
        const char* name;
        SoundVec4 eye, target;
        int weight;
        SoundVec4 position, front, top;
    };
    const Case cases[] = {
        {"straight down", {0, 10, 0, 1}, {0, 0, 0, 1}, 100, {0, 10, 0, 1}, {0, -1, 0, 0}, {0, 1, 0, 0}},
        {"eye on target", {3, 4, 5, 1}, {3, 4, 5, 1}, 100, {3, 4, 5, 1}, {0, r, -r, 0}, {0, r, r, 0}},
        {"map view, a fifth of the way", {0, 100, -100, 1}, {0, 0, 0, 1}, 20, {0, 20, -20, 1}, {0, -r, r, 0},
         {0, r, r, 0}},
    };
    for (const Case& c : cases) {
        const ListenerFrame f = ComputeListenerFrame(c.eye, c.target, c.weight);
        ExpectNear(f.position, c.position, c.name);
        ExpectNear(f.front, c.front, c.name);
        ExpectNear(f.top, c.top, c.name);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(f.offset[i], c.eye[i] - f.position[i]) << c.name;
    }
}

class ListenerTest : public GameSoundFixture {
protected:
    void TearDown() override {
        ResetPlayRender();
        GameSoundFixture::TearDown();
    }
};

TEST_F(ListenerTest, TheFrameStepFollowsTheMainCameraAndTheVoicePlayerExists) {
    Start({});
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_NE(GetVoicePlayer(), nullptr);
    const vhsl::SVhslListenerParams& start = GetSoundEnvironment()->Listener();
    EXPECT_FLOAT_EQ(start.distanceUnit, 0.01f);
    EXPECT_FLOAT_EQ(start.rolloffScale, 0.7f);
    EXPECT_FLOAT_EQ(start.front.z, 1.0f);
    UpdateSound();
    ExpectNear(GetListenerPosition(), {0, 0, 0, 1}, "no camera, no move");
    MainCameraView camera;
    camera.eye[0] = 10.0f;
    camera.eye[1] = 50.0f;
    camera.mapView = true;
    SetMainCameraView(camera);
    UpdateSound();
    ExpectNear(GetListenerPosition(), {2, 10, 0, 1}, "map view");
    ShutdownSoundManagers();
    EXPECT_EQ(GetSoundEnvironment(), nullptr);
    EXPECT_EQ(GetVoicePlayer(), nullptr);
    ExpectNear(GetListenerPosition(), {0, 0, 0, 1}, "no environment");
}

TEST_F(ListenerTest, WithoutADeviceTheEnvironmentHasNoVoicePlayer) {
    Start({}, false);
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_NE(GetSoundEnvironment(), nullptr);
    EXPECT_EQ(GetVoicePlayer(), nullptr);
}

}  // namespace
}  // namespace zorel::test
