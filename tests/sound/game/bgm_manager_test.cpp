// The music manager over a headless device: the track table and the files it names, a request
// for the playing track, a change of track with its fade and queue, the list it refuses and the
// setting that switches music off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/library/stream_player.h"
#include "sound/sound_entry.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_env.h"
#include "tools/databuild/track_table.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/sound_list_writer.h"
#include "tools/databuild/xls_writer.h"

namespace zorel::test {
namespace {

// Track i plays file number i, except track 150 (file 120) and track 151 (file 99).
std::string TrackTable(int rows) {
    databuild::XlsWriter writer({databuild::kXlsColumnU16, databuild::kXlsColumnU16});
    for (int i = 0; i < rows; ++i) {
        const std::size_t row = writer.AddRow();
        const int file = i == 150 ? 120 : i == 151 ? 99 : i;
        EXPECT_TRUE(writer.SetInt(row, 0, file));
        EXPECT_TRUE(writer.SetInt(row, 1, 7));
    }
    std::string image;
    EXPECT_TRUE(writer.Build(&image));
    return image;
}

class BgmManagerTest : public GameSoundFixture {
protected:
    void SetUp() override {
        GameSoundFixture::SetUp();
        SetMusicFolder(TestPath("music"));
    }
    void TearDown() override {
        GameSoundFixture::TearDown();
        SetMusicFolder({});
    }
    // Music files for file numbers 1-9 in the folder's "bgm", a looping stream each; the list
    // size word as given.
    static void WriteMusic(std::uint32_t listSize = 28, const std::string& folder = "music") {
        const std::vector<std::uint8_t> wave = soundtest::ConstantWave(48000 * 5, 0x10);
        for (int n = 1; n <= 9; ++n) {
            std::vector<std::uint8_t> file = databuild::WriteMusicFile(wave);
            std::memcpy(file.data() + 12, &listSize, 4);
            WriteTestFile(folder + "/bgm/BGM0" + std::to_string(n) + ".g1l", std::string(file.begin(), file.end()));
        }
    }
    // The archive with the table in entry 32, the device and the managers.
    void StartWithTable(const std::string& table) {
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(32, table));
        StartManagers(writer);
    }
    void Boot(const std::string& table = TrackTable(160)) {
        StartWithTable(table);
        bgm_ = GetActiveBgmManager();
        ASSERT_NE(bgm_, nullptr);
    }
    void Frame() {
        UpdateSound();
        clock_->Elapse(12);
        core_->Run(1);
    }
    // Frames until the track plays as the current one; the frames it took, or -1.
    int FramesUntilCurrent(int track, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (GetCurrentBgm() == track) return i;
        }
        return -1;
    }
    CBgmManager* bgm_ = nullptr;
    ScopedSteppedClock clock_;
};

TEST_F(BgmManagerTest, TheTrackTableNamesTheFiles) {
    WriteMusic();
    Boot();
    struct Case {
        int track;
        bool exists;
        const char* file;  // the end of the name
    };
    const Case cases[] = {
        {7, true, "/bgm/BGM07.g1l"},  {45, true, "/bgm/BGM45.g1l"},   {150, true, "/res/D00851.bin"},
        {151, true, ""},              {160, false, ""},               {200, false, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasBgmTrack(c.track), c.exists) << c.track;
        const std::string name = bgm_->TrackFileName(c.track);
        if (c.file[0] == '\0') {
            EXPECT_TRUE(name.empty()) << c.track;
        } else {
            EXPECT_EQ(name, TestPath("music") + c.file) << c.track;
        }
    }
    EXPECT_FALSE(bgm_->PlayTrack(200, 0.5f));
    EXPECT_FALSE(bgm_->PlayTrack(170, 0.5f));
}

// Without a folder of its own the music lies beside the archive, as the rest of the data set,
// whatever the current folder is: the game and the tools are started from anywhere.
TEST_F(BgmManagerTest, TheMusicIsReadFromTheDataSetsFolderByDefault) {
    SetMusicFolder({});
    WriteMusic(28, "game");
    Boot();
    EXPECT_EQ(MusicFolder(), ArchiveFolder());
    EXPECT_EQ(bgm_->TrackFileName(7), ArchiveFolder() + "/bgm/BGM07.g1l");
    PlayBgm(2, 0.5f);
    EXPECT_EQ(FramesUntilCurrent(2), 1);
    EXPECT_TRUE(IsBgmPlaying());
}

TEST_F(BgmManagerTest, ANewTrackFadesTheOldOneAndTheLatestQueuedRequestWins) {
    WriteMusic();
    Boot();
    PlayBgm(2, 0.5f);
    EXPECT_EQ(bgm_->Pending().track, 2);
    EXPECT_EQ(FramesUntilCurrent(2), 1) << "a track starts in the first step while silent";
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(IsBgmPlaying());

    // The same track at another volume: no restart, the volume goes to the new one.
    PlayBgm(2, 0.8f);
    EXPECT_FALSE(bgm_->IsStopping());
    EXPECT_EQ(bgm_->Pending().track, -1);
    EXPECT_FLOAT_EQ(bgm_->Current().volume, 0.8f);
    EXPECT_FLOAT_EQ(bgm_->StreamVolume(), 0.8f);
    const vhsl::SStreamCommandBlock block = bgm_->Player()->PendingBlock();
    EXPECT_EQ(block.flags & vhsl::kEngineStart, 0u) << "no restart";
    EXPECT_FLOAT_EQ(block.volume, 0.8f);
    EXPECT_EQ(block.volumeFade, 4000u);

    PlayBgm(3, 0.5f);
    EXPECT_TRUE(bgm_->IsStopping());
    EXPECT_EQ(bgm_->StopCountdown(), 90u) << "1 s of fade and half a second";
    EXPECT_EQ(GetCurrentBgm(), -1);
    EXPECT_EQ(bgm_->Pending().track, 3);
    PlayBgm(4, 0.5f);
    PlayBgm(5, 0.5f);
    EXPECT_EQ(bgm_->Pending().track, 3);
    EXPECT_EQ(bgm_->Queued().track, 5) << "the queued request replaces the earlier one";
    for (int i = 0; i < 45; ++i) Frame();
    EXPECT_FALSE(bgm_->IsStopping()) << "the countdown of 90 ran out in 45 steps";
    // The fade still sounds; the next track starts in the first step after the player fell silent.
    bool silentBefore = false;
    int frames = 0;
    while (GetCurrentBgm() != 5 && frames < 400) {
        EXPECT_FALSE(silentBefore) << "a step after silence did not start the track";
        silentBefore = !IsBgmPlaying();
        Frame();
        ++frames;
    }
    EXPECT_EQ(GetCurrentBgm(), 5);
    EXPECT_TRUE(silentBefore);
    EXPECT_EQ(bgm_->Pending().track, -1);
    EXPECT_EQ(bgm_->Queued().track, -1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(IsBgmPlaying());

    StopBgm(0);
    EXPECT_EQ(GetCurrentBgm(), -1);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(bgm_->IsStopping());
}

TEST_F(BgmManagerTest, AListOfAnotherSizeLeavesTheMusicSilent) {
    WriteMusic(40);
    Boot();
    PlayBgm(2, 0.5f);
    Frame();
    EXPECT_EQ(bgm_->Pending().track, -1) << "the request is consumed";
    EXPECT_EQ(GetCurrentBgm(), -1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(IsBgmPlaying());
}

TEST_F(BgmManagerTest, AMissingTrackFileLeavesTheMusicSilent) {
    WriteMusic();
    Boot();
    PlayBgm(45, 0.5f);  // file number 45 has no file
    Frame();
    EXPECT_EQ(GetCurrentBgm(), -1);
    PlayBgm(3, 0.5f);
    EXPECT_EQ(FramesUntilCurrent(3), 1);
    StopBgm(0);
    for (int i = 0; i < 40 && IsBgmPlaying(); ++i) Frame();
    // Track 150 names file 120: the loose file of number 851.
    const std::vector<std::uint8_t> file = databuild::WriteMusicFile(soundtest::ConstantWave(48000, 0x10));
    WriteTestFile("music/res/D00851.bin", std::string(file.begin(), file.end()));
    PlayBgm(150, 0.5f);
    EXPECT_GT(FramesUntilCurrent(150, 60), 0);
}

TEST_F(BgmManagerTest, BgmModeOneSwitchesTheMusicOff) {
    SetSetting("BGM_MODE", 1);
    WriteMusic();
    StartWithTable(TrackTable(10));
    EXPECT_EQ(GetActiveBgmManager(), nullptr);
    PlayBgm(2, 0.5f);
    UpdateSound();
    EXPECT_EQ(GetCurrentBgm(), -1);
    EXPECT_FALSE(HasBgmTrack(2));
    EXPECT_FALSE(IsBgmPlaying());
}

TEST_F(BgmManagerTest, SeModeOneLeavesTheMusicPlaying) {
    SetSetting("SE_MODE", 1);
    WriteMusic();
    Boot();
    EXPECT_FALSE(PlaySe(0));
    PlayBgm(2, 0.5f);
    EXPECT_EQ(FramesUntilCurrent(2), 1);
}

TEST_F(BgmManagerTest, TheDemoTracksPlayFromTheDemoMusicFiles) {
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "sounds/tracks.txt"), text));
    std::vector<databuild::DemoTrack> tracks;
    std::string error;
    ASSERT_TRUE(databuild::ReadTrackManifest(text, tracks, &error)) << error;
    ASSERT_TRUE(databuild::BuildDemoMusic(DemoFolder(), TestPath("music"), &error)) << error;
    Boot(databuild::WriteTrackTable(tracks));
    // Track 1 is the title music, 30 the music after a won battle.
    for (int track : {1, 2, 29, 30, 33, 52, 150}) EXPECT_TRUE(HasBgmTrack(track)) << track;
    for (int track : {0, 31, 151}) EXPECT_FALSE(HasBgmTrack(track)) << track;
    EXPECT_EQ(bgm_->FileNumber(1), 30);
    EXPECT_EQ(bgm_->FileNumber(150), 120);
    PlayBgm(150, 0.5f);
    EXPECT_EQ(FramesUntilCurrent(150), 1) << "res/D00851.bin";
    PlayBgm(2, 0.5f);
    EXPECT_GT(FramesUntilCurrent(2), 0);
    EXPECT_FALSE(databuild::ReadTrackManifest("150 99 x.ogg\n", tracks, &error)) << "a high track needs a high file";
    EXPECT_FALSE(databuild::ReadTrackManifest("2 2\n", tracks, &error));
}

}  // namespace
}  // namespace zorel::test
