// What the application and the file layer ask of the sound directly: silence while the window is
// minimised and the settings' volumes back, the music manager's count of running archive reads and
// the track entries of the additional content's tables.
#include <gtest/gtest.h>

#include "app/data_archive.h"
#include "app/file_reader.h"
#include "app/game_heap.h"
#include "data/content_tables.h"
#include "data/environment.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/voice_manager.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "tools/databuild/content_table_writer.h"
#include "tools/databuild/xls_writer.h"

namespace zorel::test {
namespace {

// Checks the sound calls made from outside the sound code: muting and restoring, counting archive
// reads, and adding a track from a content table. The tests start the managers themselves, since
// some checks are about the time before or after they exist. The file-layer hooks capture nothing,
// so the count they see during a read is handed to the test through this variable; -1 means that
// no hook ran.
int g_countSeen = -1;

class SoundHooksTest : public GameSoundFixture {
protected:
    void TearDown() override {
        // The hooks are installed globally and would otherwise stay in place for later tests.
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
    // Silence leaves the settings alone, so applying them again is enough to bring the volumes
    // back: level 9 gives 9/9 = 1.0.
    ASSERT_TRUE(ApplySoundVolumes());
    EXPECT_EQ(GetActiveSeManager()->MasterVolume(), 1.0f) << "settings at 9";
    EXPECT_EQ(GetActiveBgmManager()->MasterVolume(), 1.0f);
    EXPECT_EQ(GetActiveVoiceManager()->MasterVolume(), 1.0f);
}

TEST_F(SoundHooksTest, ArchiveReadsCountWhileTheMusicManagerIsActive) {
    Start(SoundEffectPackOf({0}));
    FileLayerHooks hooks;
    // Runs while the read is in progress, the only time the count can be seen above zero.
    hooks.beginCountedRead = [] { g_countSeen = GetRunningArchiveReads(); };
    hooks.endCountedRead = [] {};
    InstallFileLayerHooks(hooks);
    const auto read = [] {
        g_countSeen = -1;
        void* bytes = LoadArchiveEntry(33, nullptr, 0, 16);
        ASSERT_NE(bytes, nullptr);
        // The caller owns the loaded block and gives it back to the game heap.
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

TEST_F(SoundHooksTest, AnAdditionalTracksTableWritesItsEntryIntoTheMusicManager) {
    Start(SoundEffectPackOf({0}));
    ASSERT_TRUE(InitSoundManagers());
    CBgmManager* bgm = GetActiveBgmManager();
    ASSERT_NE(bgm, nullptr);
    // Shows that the fixture's own data lacks track 150, so the entry found later must come from
    // the table.
    ASSERT_FALSE(bgm->HasTrack(150));
    databuild::XlsWriter writer({databuild::kXlsColumnU16, databuild::kXlsColumnSigned8, databuild::kXlsColumnU16,
                                 databuild::kXlsColumnU16, databuild::kXlsColumnU16});
    const std::size_t row = writer.AddRow();
    // Column 3 carries the file number, read back below as FileNumber(150) == 120.
    ASSERT_TRUE(writer.SetInt(row, 3, 120));
    ASSERT_TRUE(writer.SetInt(row, 4, 7));
    std::string table;
    ASSERT_TRUE(writer.Build(&table));
    const std::string item = databuild::ContentItemImage(181, table);  // track 150
    ContentPackTables tables;
    ASSERT_TRUE(tables.LoadContentTable(181, item.data(), static_cast<std::uint32_t>(item.size())));
    EXPECT_EQ(bgm->FileNumber(150), 120);
    EXPECT_TRUE(bgm->HasTrack(150));
    tables.ReleaseAll();
}

}  // namespace
}  // namespace zorel::test
