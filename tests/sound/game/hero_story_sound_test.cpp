// A story of the hero-story chart told with music and voices on: its slot's music while it is
// told and the track of before afterwards, and one voice line a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folders.h"
#include "setup/hero_entry.h"
#include "setup/hero_story.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/standing_doubles.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Works on a copy of the demo archive, because the story needs real texts, music slots and voice
// numbers, which the generated packs of the base fixture do not hold.
class HeroStorySoundTest : public GameSoundFixture {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    void SetUp() override {
        GameSoundFixture::SetUp();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(platform::CreateUserFolders());
        (void)InitHeroStoryProgress();
        // The double is handed over by address, so it is static to outlive SetUp. TearDown
        // installs null again before anything else is released.
        static const SMessageWinDouble reader{nullptr, [] { return true; }};
        InstallMessageWinDouble(&reader);
    }
    void TearDown() override {
        StopSoundLog();
        InstallMessageWinDouble(nullptr);
        (void)InitHeroStoryProgress();
        ShutdownSoundManagers();
        ReleaseMessageSet();
        ReleaseTextTables();
        GameSoundFixture::TearDown();
    }
};

TEST_F(HeroStorySoundTest, StoryPlaysItsMusicAndOneVoiceLineAPage) {
    StartDevice();
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    ASSERT_NE(GetActiveBgmManager(), nullptr);
    ASSERT_NE(GetActiveVoiceManager(), nullptr);
    // Read before the story starts, since the story changes the current track. A negative number
    // means there is no track to go back to.
    const int before = GetCurrentBgm();
    StartSoundLog();
    ShowHeroStoryEntry(68);
    std::vector<std::string> music;
    std::vector<std::string> voices;
    // The log mixes all kinds of sound calls, so lines are sorted by prefix: rfind with position 0
    // matches only at the start of the line.
    for (const std::string& line : TakeSoundLog()) {
        if (line.rfind("Bgm ", 0) == 0) music.push_back(line);
        if (line.rfind("RequestVoice ", 0) == 0) voices.push_back(line);
        if (line.rfind("StopVoice ", 0) == 0) {
            EXPECT_TRUE(line == "StopVoice 1 100" || line == "StopVoice 2 100") << line;
        }
    }
    // Story 68's slot is 34; with no choice in the settings its own track plays.
    std::vector<std::string> expected = {"Bgm 34"};
    // With track 5 playing before, the music would be "Bgm 34", "Bgm 5"; with none, "Bgm 34"
    // stands alone.
    if (before >= 0) expected.push_back("Bgm " + std::to_string(before));
    EXPECT_EQ(music, expected);
    EXPECT_EQ(voices, (std::vector<std::string>{"RequestVoice 687", "RequestVoice 688", "RequestVoice 689"}));
}

TEST_F(HeroStorySoundTest, WithoutMusicAndVoicesTheStoryIsToldSilently) {
    // Both settings are written before InitSoundManagers, which then leaves the music and voice
    // managers null.
    SetSetting("BGM_MODE", 1);
    SetSetting("VOICE_MODE", 1);
    StartDevice();
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_EQ(GetActiveBgmManager(), nullptr);
    ASSERT_EQ(GetActiveVoiceManager(), nullptr);
    StartSoundLog();
    ShowHeroStoryEntry(68);
    for (const std::string& line : TakeSoundLog()) {
        // Position 0 would mean that the line begins with the prefix; a line without it gives npos
        // and passes.
        EXPECT_NE(line.rfind("Bgm ", 0), 0u) << line;
        EXPECT_NE(line.rfind("RequestVoice ", 0), 0u) << line;
    }
    // Progress is recorded even though no sound manager took part; SetUp and TearDown reset it so
    // that no other case sees story 68 as cleared.
    EXPECT_TRUE(IsHeroScenarioCleared(68)) << "told all the same";
}

}  // namespace
}  // namespace zorel::test
