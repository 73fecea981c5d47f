// The sound environment's listener: where it stands and looks for a camera, and the frame step
// that follows the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame.h"
#include "app/main_frame.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "render/view.h"
#include "render/view_set.h"
#include "sound/game_sound.h"
#include "sound/sound_environment.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

// Compares x, y and z within 1e-5; the fourth word is not looked at, so a wrong w goes unnoticed
// here.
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
    // The weight is the percentage of the way from target to eye at which the listener stands. In
    // the map view, 20 percent of (0, 100, -100) gives (0, 20, -20), which leaves an offset of (0,
    // 80, -80). With the eye on the target there is no direction to normalize, and a fixed slanted
    // front and top are expected. Looking straight down, top stays (0, 1, 0), opposite to front.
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

// A frame that is not the strategy frame.
class OtherFrame final : public CFrame {
public:
    void Update() override {}
    void UpdateLate() override {}
    void Draw() override {}
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return false; }
};

// The weight drops to 20 only when both conditions hold: the frame is a CMainFrame and the scene
// mode is not the field battle. The scene mode lives in the global game data, so it is put back to
// 0 at the end.
TEST(Listener, OnlyTheStrategicMapOutsideABattleListensFromNearTheTarget) {
    CMainFrame strategy;
    OtherFrame other;
    struct Case {
        const char* name;
        const CFrame* frame;
        std::uint8_t sceneMode;
        int weight;
    };
    const Case cases[] = {
        {"the map", &strategy, 0, 20},
        {"the map's second scene mode", &strategy, 1, 20},
        {"a field battle", &strategy, kSceneFieldBattle, 100},
        {"another frame", &other, 0, 100},
        {"no frame", nullptr, 0, 100},
    };
    for (const Case& c : cases) {
        GetGameData().state.sceneMode = c.sceneMode;
        EXPECT_EQ(ListenerWeight(c.frame), c.weight) << c.name;
    }
    GetGameData().state.sceneMode = 0;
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
    // Read before the first UpdateSound, so these are the values the environment starts with.
    const vhsl::SVhslListenerParams& start = GetSoundEnvironment()->Listener();
    EXPECT_FLOAT_EQ(start.distanceUnit, 0.01f);
    EXPECT_FLOAT_EQ(start.rolloffScale, 0.7f);
    EXPECT_FLOAT_EQ(start.front.z, 1.0f);
    // No frame is current: the listener stands at the eye of view 0.
    CView& camera = GetMainView();
    // At weight 20 this camera would put the listener at (2, 10, 0); finding it at (10, 50, 0)
    // shows that a missing frame counts as weight 100.
    camera.eye = vhgl::S_VECTOR4{10.0f, 50.0f, 0.0f, 1.0f};
    camera.target = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    UpdateSound();
    ExpectNear(GetListenerPosition(), {10, 50, 0, 1}, "at the eye");
    ShutdownSoundManagers();
    EXPECT_EQ(GetSoundEnvironment(), nullptr);
    EXPECT_EQ(GetVoicePlayer(), nullptr);
    // With the environment gone the position falls back to the origin instead of keeping the last
    // one.
    ExpectNear(GetListenerPosition(), {0, 0, 0, 1}, "no environment");
}

TEST_F(ListenerTest, WithoutADeviceTheEnvironmentHasNoVoicePlayer) {
    // Neither a sound pack nor a device is present, yet InitSoundManagers still succeeds and
    // creates the environment.
    Start({}, false);
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_NE(GetSoundEnvironment(), nullptr);
    EXPECT_EQ(GetVoicePlayer(), nullptr);
}

}  // namespace
}  // namespace zorel::test
