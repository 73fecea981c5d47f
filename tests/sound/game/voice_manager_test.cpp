// The voice manager over a headless device: clips copied from the voice packs on the "BackRead"
// thread and started in the frame step, the choice of channel, the 20 s rule, the language's
// pack, the fallback clip, the clip too large for its buffer and quitting while a copy runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/background_jobs.h"
#include "data/environment.h"
#include "platform/kernel.h"
#include "sound/game_sound.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_entries.h"

namespace zorel::test {
namespace {

constexpr int kShortCue = 800;     // 0.1 s in both languages
constexpr int kLongCue = 801;      // 2.5 s
constexpr int kOtherLongCue = 802;
constexpr int kOnlyLanguage1 = 803;  // language 0 has no clip: entry 36 stands in
constexpr int kOversizedCue = 804;

std::string Wave(std::uint32_t frames, std::uint8_t high) {
    const std::vector<std::uint8_t> bytes = soundtest::ConstantWave(frames, high);
    return {bytes.begin(), bytes.end()};
}

// A pack of 900 items, the named cues holding clips.
std::string VoicePack(bool language1) {
    std::vector<std::string> items(900);
    items[kShortCue] = Wave(4800, 0x10);
    items[kLongCue] = Wave(120000, 0x10);
    items[kOtherLongCue] = Wave(120000, 0x20);
    if (language1) items[kOnlyLanguage1] = Wave(9600, 0x30);
    items[kOversizedCue] = std::string(CVoiceManager::kClipCapacity + 1, '\0');
    return databuild::PackImage(items);
}

class VoiceManagerTest : public GameSoundFixture {
protected:
    void TearDown() override {
        GetEnvironment().playConfig[CEnvironment::kFilmVoice] = 0;
        GameSoundFixture::TearDown();
    }
    void Boot(bool withVoices = true, bool demo = false) {
        databuild::ArchiveWriter writer;
        if (demo) {
            // The demo's voice entries as the builder makes them.
            for (const auto& [entry, args] : {std::pair{34, std::vector<std::string>{"sounds/voices.txt", "0"}},
                                              std::pair{35, std::vector<std::string>{"sounds/voices.txt", "1"}},
                                              std::pair{36, std::vector<std::string>{"sounds/voices.txt"}}}) {
                std::string bytes;
                std::string error;
                ASSERT_TRUE(databuild::BuildDemoEntry(entry == 36 ? "voice_fallback" : "voice_pack", DemoFolder(),
                                                      args, &bytes, &error))
                    << error;
                ASSERT_TRUE(writer.AddStored(entry, bytes));
                if (entry == 36) fallback_ = bytes;
            }
        } else {
            ASSERT_TRUE(writer.AddStored(34, VoicePack(false)));
            ASSERT_TRUE(writer.AddStored(35, VoicePack(true)));
            fallback_ = Wave(2400, 0x40);
            ASSERT_TRUE(writer.AddStored(36, fallback_));
        }
        StartManagers(writer);
        voices_ = GetActiveVoiceManager();
        if (withVoices) {
            ASSERT_NE(voices_, nullptr);
        }
    }
    // One frame as the frame loop runs it: the background jobs' poll, then the sound update.
    void Frame(bool pause = true) {
        PollBackgroundJobs();
        UpdateSound();
        if (pause) clock_->Elapse(5);
    }
    // Frames until the channel plays its line, however many the loader's thread needs on a
    // loaded machine; true once it plays.
    bool PlaysSoon(int channel) {
        for (;;) {
            Frame();
            const SVoiceChannel& c = voices_->Channel(channel);
            if ((c.flags & CVoiceManager::kPlaying) != 0 && IsVoiceChannelBusy(channel)) return true;
        }
    }
    // Frames until no copy is pending.
    void CopyDone() {
        while (voices_->IsCopyPending()) Frame();
    }

    CVoiceManager* voices_ = nullptr;
    std::string fallback_;
    ScopedSteppedClock clock_;
};

TEST_F(VoiceManagerTest, TwoRequestsInOneFrameQueueOneCopyAndTheSecondKeepsItsChannel) {
    Boot();
    EXPECT_EQ(PlayVoice(kLongCue), 0);
    EXPECT_TRUE(IsVoiceChannelLoading(0));
    EXPECT_EQ(PlayVoice(kOtherLongCue), 1) << "refused, yet the other channel's number";
    EXPECT_EQ(voices_->Channel(1).cue, -1);
    EXPECT_EQ(voices_->Channel(1).flags, 0u);
    ASSERT_TRUE(PlaysSoon(0));
    EXPECT_EQ(voices_->LastStarted(), 0);
    EXPECT_EQ(voices_->Channel(0).cue, kLongCue);
    EXPECT_FALSE(IsVoiceChannelLoading(0));
}

TEST_F(VoiceManagerTest, WithBothChannelsSpeakingTheOneNotStartedLastIsTaken) {
    Boot();
    ASSERT_EQ(PlayVoice(kLongCue), 0);
    ASSERT_TRUE(PlaysSoon(0));
    ASSERT_EQ(PlayVoice(kOtherLongCue), 1);
    ASSERT_TRUE(PlaysSoon(1));
    ASSERT_EQ(voices_->LastStarted(), 1);
    EXPECT_EQ(PlayVoice(kShortCue), 0);
    // Requested only: were the old line still marked as playing, its silence before the copy
    // ends would free the new cue.
    EXPECT_EQ(voices_->Channel(0).flags, CVoiceManager::kWaiting);
    ASSERT_TRUE(PlaysSoon(0));
    EXPECT_EQ(voices_->Channel(0).cue, kShortCue);
    EXPECT_EQ(voices_->Channel(1).cue, kOtherLongCue);

    // The quit's stop, once the copy is done: the manager gives both channels up at once; the
    // player fades them out.
    CopyDone();
    // A stop while the copied line still waits to start only marks it: let it start first.
    while ((voices_->Channel(0).flags & CVoiceManager::kWaiting) != 0) Frame();  // the short line starts
    StopVoices(100);
    EXPECT_EQ(voices_->Channel(0).cue, -1);
    EXPECT_EQ(voices_->Channel(1).cue, -1);
}

TEST_F(VoiceManagerTest, ALineOlderThanTwentySecondsIsNoLongerBusy) {
    Boot();
    ASSERT_EQ(PlayVoice(kLongCue), 0);
    ASSERT_TRUE(PlaysSoon(0));
    // 2 units a frame: 599 more frames stay below 1200 units (the clip still sounds, frames run
    // without a pause).
    while (voices_->Channel(0).elapsed < CVoiceManager::kLongLine - 2) Frame(false);
    EXPECT_TRUE(IsVoiceChannelBusy(0));
    Frame(false);
    EXPECT_EQ(voices_->Channel(0).elapsed, CVoiceManager::kLongLine);
    EXPECT_EQ(voices_->Channel(0).cue, -1) << "a line of 20 s gives its channel up";
    EXPECT_EQ(PlayVoice(kShortCue), 0) << "free again";
}

TEST_F(VoiceManagerTest, TheLanguageSettingChoosesThePackAndAMissingClipPlaysTheFallback) {
    struct Case {
        std::uint8_t language;
        std::uint32_t clipSize;
        const char* why;
    };
    Boot();
    const std::uint32_t ownClip = static_cast<std::uint32_t>(Wave(9600, 0x30).size());
    const std::uint32_t fallbackClip = static_cast<std::uint32_t>(fallback_.size());
    for (const Case& c : {Case{0, fallbackClip, "language 0 has no clip: entry 36"},
                          Case{1, ownClip, "language 1's own clip"},
                          Case{2, ownClip, "language 2 counts as 1"}}) {
        GetEnvironment().playConfig[CEnvironment::kFilmVoice] = c.language;
        const int channel = PlayVoice(kOnlyLanguage1);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(voices_->Channel(channel).clipSize, c.clipSize) << c.why;
        EXPECT_TRUE(PlaysSoon(channel)) << c.why;
        StopVoices(0);
        while (voices_->IsAnyVoiceBusy()) Frame();
    }
}

TEST_F(VoiceManagerTest, AClipLargerThanItsBufferIsDroppedAndTheNextLinePlays) {
    Boot();
    ASSERT_EQ(PlayVoice(kOversizedCue), 0);
    CopyDone();
    EXPECT_EQ(voices_->Channel(0).cue, -1);
    EXPECT_EQ(voices_->Channel(0).flags, 0u);
    EXPECT_FALSE(IsVoiceChannelBusy(0));
    ASSERT_EQ(PlayVoice(kShortCue), 0);
    EXPECT_TRUE(PlaysSoon(0));
}

TEST_F(VoiceManagerTest, AStopWhileTheCopyRunsDropsTheLine) {
    Boot();
    ASSERT_EQ(PlayVoice(kLongCue), 0);
    StopVoiceChannel(0);
    CopyDone();
    Frame();
    EXPECT_EQ(voices_->Channel(0).cue, -1);
    EXPECT_FALSE(IsVoiceChannelBusy(0));
}

TEST_F(VoiceManagerTest, TwoHundredQuitsDuringClipCopiesEndEveryTime) {
    Boot();
    ShutdownSoundManagers();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(InitSoundManagers());
        ASSERT_TRUE(LoadSoundData());
        voices_ = GetActiveVoiceManager();
        ASSERT_NE(voices_, nullptr);
        if (i % 4 == 0) {
            // Both channels speak, so the copy first has to silence the one it takes.
            ASSERT_EQ(PlayVoice(kLongCue), 0);
            ASSERT_TRUE(PlaysSoon(0));
            ASSERT_EQ(PlayVoice(kOtherLongCue), 1);
            ASSERT_TRUE(PlaysSoon(1));
        }
        (void)PlayVoice(i % 2 == 0 ? kLongCue : kShortCue);
        PollBackgroundJobs();  // the copy goes to the "BackRead" thread
        if (i % 3 == 0) UpdateSound();
        ShutdownSoundManagers();
        EXPECT_EQ(GetActiveVoiceManager(), nullptr);
        EXPECT_TRUE(IsBackgroundReaderIdle()) << "the copy has ended, " << i;
    }
    // The last copy's slot goes at the next frame, and the next start copies afresh.
    PollBackgroundJobs();
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    voices_ = GetActiveVoiceManager();
    Frame();
    EXPECT_EQ(PlayVoice(kShortCue), 0);
    EXPECT_TRUE(PlaysSoon(0));
}

TEST_F(VoiceManagerTest, TheDemoPacksSpeakEveryLineOfTheTablesAndTheFallbackForOthers) {
    Boot(true, true);
    ASSERT_GE(voices_->Pack(0).GetCount(), 4015u);
    for (int t = 0; t < kVoiceTables; ++t) {
        for (int type = 0; type < kVoiceTypes; ++type) {
            const int v = GetVoiceTableEntry(t, type);
            if (v < 0) continue;
            ASSERT_NE(voices_->Pack(0).GetItemSize(static_cast<std::uint32_t>(v)), 0u) << v;
        }
    }
    const int line = GetVoiceTableEntry(0, 0);
    ASSERT_EQ(PlayVoice(line), 0);
    EXPECT_EQ(voices_->Channel(0).clipSize, voices_->Pack(0).GetItemSize(static_cast<std::uint32_t>(line)));
    EXPECT_TRUE(PlaysSoon(0));
    StopVoices(0);
    while (voices_->IsAnyVoiceBusy()) Frame();
    const int channel = PlayVoice(500);  // no line
    ASSERT_GE(channel, 0);
    EXPECT_EQ(voices_->Channel(channel).clipSize, fallback_.size());
    EXPECT_TRUE(PlaysSoon(channel));
}

TEST_F(VoiceManagerTest, VoicesOffOrNoDeviceGiveNeutralAnswers) {
    SetSetting("VOICE_MODE", 1);
    Boot(false);
    SetSetting("VOICE_MODE", 0);
    EXPECT_EQ(voices_, nullptr);
    EXPECT_EQ(PlayVoice(kShortCue), -1);
    EXPECT_EQ(RequestVoice(kShortCue, 1.0f), -1);
    EXPECT_FALSE(IsVoiceChannelBusy(0));
    EXPECT_FALSE(IsVoiceChannelLoading(0));
    StopVoices(100);
    EXPECT_NE(GetSeManager(), nullptr) << "the other parts still start";
}

}  // namespace
}  // namespace zorel::test
