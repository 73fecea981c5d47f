// The city view's ambient sound over the sound managers and a headless device: the city's loop
// starts once and is not started again while it plays, a change of prosperity replaces it, a
// loop that ended is started again, and the suppressed byte stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "march/target_func.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/scenery/city_view.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

constexpr int kCityViewSoundCity = 11;

class CityViewSoundTest : public GameSoundFixture {
protected:
    void SetUp() override {
        GameSoundFixture::SetUp();
        ResetGameData();
        CStage::ResetForTests();
        GetGameData().cities[kCityViewSoundCity].hanei = 2;
        GetPlaceFunc(kCityViewSoundCity)->mapObjectIndex = kCityViewSoundCity;
        GetStage().cityView.Reset();
    }
    void TearDown() override {
        StopStageAmbientSe();
        GetPlaceFunc(kCityViewSoundCity)->mapObjectIndex = -1;
        CStage::ResetForTests();
        ResetGameData();
        GameSoundFixture::TearDown();
    }
    static CCityView& view() { return GetStage().cityView; }
};

TEST_F(CityViewSoundTest, TheCitysLoopIsNotStartedAgainWhilePlayingAndTheSuppressedByteStopsIt) {
    Start(SoundEffectPackOf({1}));
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    StartSoundLog();

    view().SetCity(kCityViewSoundCity);
    ASSERT_NE(view().cityObject, nullptr);
    const std::uint32_t first = StageAmbientSeHandle();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(IsStageAmbientSePlaying());
    UpdateSound();
    view().UpdateSound();
    UpdateCityViewSound();
    EXPECT_EQ(StageAmbientSeHandle(), first) << "the same loop plays on";
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 142"}));

    // A new prosperity level: its own loop in place of the last.
    GetGameData().cities[kCityViewSoundCity].hanei = 3;
    UpdateCityViewSound();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 143"}));
    EXPECT_FALSE(IsSePlaying(first));
    EXPECT_EQ(view().lastSoundKind, 3);

    // A loop stopped from outside starts again for the same level.
    StopStageAmbientSe();
    UpdateSound();
    UpdateCityViewSound();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 143"}));
    EXPECT_TRUE(IsStageAmbientSePlaying());

    // Suppressed: stopped, and nothing starts until the byte is cleared.
    view().suppressed = 1;
    UpdateCityViewSound();
    EXPECT_FALSE(IsStageAmbientSePlaying());
    UpdateCityViewSound();
    EXPECT_TRUE(TakeSoundLog().empty());
    view().suppressed = 0;
    UpdateCityViewSound();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 143"}));

    // The strategy loop's and the still backgrounds' stop.
    StopCityViewSound();
    EXPECT_FALSE(IsStageAmbientSePlaying());
    StopSoundLog();
}

}  // namespace
}  // namespace zorel::test
