// The city view's ambient sound over the sound managers and a headless device: one loop in the
// stage's ambient handle, replaced by the next level's and only stopped by level 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "stage/objects/city_object.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

class StageAmbientTest : public GameSoundFixture {
protected:
    void TearDown() override {
        StopStageAmbientSe();
        GameSoundFixture::TearDown();
    }
};

TEST_F(StageAmbientTest, EachLevelReplacesTheLoopAndLevelZeroOnlyStopsIt) {
    Start(SoundEffectPackOf({1}));
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    StartSoundLog();
    std::uint32_t last = 0;
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(PlayCityAmbientSe(level));
        const std::uint32_t handle = StageAmbientSeHandle();
        ASSERT_NE(handle, 0u);
        EXPECT_TRUE(IsStageAmbientSePlaying());
        if (last != 0) {
            EXPECT_FALSE(IsSePlaying(last)) << "the last level's loop stopped";
        }
        last = handle;
        UpdateSound();
    }
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 141", "Se 142", "Se 143"}));
    EXPECT_TRUE(PlayCityAmbientSe(0));
    EXPECT_EQ(StageAmbientSeHandle(), 0u);
    EXPECT_FALSE(IsStageAmbientSePlaying());
    EXPECT_FALSE(IsSePlaying(last));
    EXPECT_TRUE(TakeSoundLog().empty()) << "level 0 plays nothing";
    StopSoundLog();
}

}  // namespace
}  // namespace zorel::test
