// What the application and the file layer ask of the sound directly: silence while the window is
// minimised and the settings' volumes back, and the music manager's count of running archive reads.
#include <gtest/gtest.h>

#include "app/data_archive.h"
#include "app/file_reader.h"
#include "app/game_heap.h"
#include "data/environment.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/voice_manager.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

int g_countSeen = -1;

class SoundHooksTest : public GameSoundFixture {
protected:
    void TearDown() override {
        ResetFileLayerHooks();
        GameSoundFixture::TearDown();
    }
};

TEST_F(SoundHooksTest, SilenceZeroesEveryMasterVolumeAndTheSettingsComeBack) {
    Start(SoundEffectPackOf({0}));
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(ApplySoundVolumes());
    SilenceSound();
    EXPECT_EQ(GetActiveSeManager()->MasterVolume(), 0.0f);
    EXPECT_EQ(GetActiveBgmManager()->MasterVolume(), 0.0f);
    EXPECT_EQ(GetActiveVoiceManager()->MasterVolume(), 0.0f);
    ASSERT_TRUE(ApplySoundVolumes());
    EXPECT_EQ(GetActiveSeManager()->MasterVolume(), 1.0f) << "settings at 9";
    EXPECT_EQ(GetActiveBgmManager()->MasterVolume(), 1.0f);
    EXPECT_EQ(GetActiveVoiceManager()->MasterVolume(), 1.0f);
}

TEST_F(SoundHooksTest, ArchiveReadsCountWhileTheMusicManagerIsActive) {
    Start(SoundEffectPackOf({0}));
    FileLayerHooks hooks;
    hooks.beginCountedRead = [] { g_countSeen = GetRunningArchiveReads(); };
    hooks.endCountedRead = [] {};
    InstallFileLayerHooks(hooks);
    const auto read = [] {
        g_countSeen = -1;
        void* bytes = LoadArchiveEntry(33, nullptr, 0, 16);
        ASSERT_NE(bytes, nullptr);
        GameHeapFree(bytes);
    };
    read();
    EXPECT_EQ(g_countSeen, 0) << "no music manager: nothing counted";
    ASSERT_TRUE(InitSoundManagers());
    read();
    EXPECT_EQ(g_countSeen, 1) << "the read counts while it runs";
    EXPECT_EQ(GetRunningArchiveReads(), 0) << "and no longer after";
    ShutdownSoundManagers();
    read();
    EXPECT_EQ(g_countSeen, 0);
}

}  // namespace
}  // namespace zorel::test
