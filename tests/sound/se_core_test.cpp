// The sound-effect core and its instances: limits, variation choice, bank checks, unloading,
// pitch, fades, releases, start offsets and the formats a sound-effect voice takes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "platform/audio_format.h"
#include "sound/library/se_core.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

namespace pa = platform::audio;
namespace se = vhsl::impl::se;
using databuild::WaveBank;
using databuild::WaveBankCue;
using databuild::WaveBankEntry;

WaveBankEntry Constant(std::uint32_t length, bool loop = false, float pitch = 0.0f) {
    WaveBankEntry e;
    e.length = length;
    e.data = databuild::PcmBytes(std::vector<std::int16_t>(length, 0x2000));
    if (loop) e.flags = se::kEntryLoop;
    e.pitch = pitch;
    return e;
}

// The default priority of 10 is the middle value in the limit test, which sets it against cues of
// 5 and 20.
WaveBankCue Cue(std::vector<WaveBankEntry> entries, std::uint16_t flags = 0, std::uint8_t priority = 10) {
    WaveBankCue c;
    c.flags = flags;
    c.priority = priority;
    c.entries = std::move(entries);
    return c;
}

// Member order matters: core is declared last and so destroyed first, while the memory it was
// given, the bank bytes it was loaded from and the fixture's core still exist. Moving it up would
// leave it with dangling pointers during teardown.
struct SeBench {
    soundtest::CoreFixture fixture{{0, 0, 2, 0, 1}};
    databuild::WrittenWaveBank bank;
    std::vector<std::uint8_t> memory;
    se::CSeCore core;

    // The memory is sized from the same params that InitCore receives, so the two must change
    // together. The checks are EXPECT because ASSERT returns from the function and cannot be used
    // in a constructor.
    explicit SeBench(const WaveBank& source, se::SSeCoreParams params = {1, 2, 16}) {
        EXPECT_EQ(fixture.CreateResult(), 0);
        bank = databuild::WriteWaveBank(source);
        memory.resize(se::CSeCore::RequiredMemory(params));
        EXPECT_EQ(core.InitCore(fixture.Core(), params, memory.data(), memory.size()), 0);
        EXPECT_EQ(Load(), 0);
    }
    ~SeBench() { (void)core.ShutdownCore(); }
    // Hands the core pointers into the bench's own bank, so bank must not be rewritten while it is
    // loaded. It can be called again to load the same bank over itself.
    int Load() { return core.LoadBank(0, 0, {bank.block.data(), bank.block.size(), bank.waveData.data(), bank.waveData.size()}); }
    // Note 60 leaves the pitch unshifted, and the offset is in milliseconds: 130 means 6240
    // samples at 48000 Hz.
    int Play(std::uint8_t cue, std::uint32_t owner = 0, std::uint8_t note = 60, std::uint32_t offset = 0) {
        se::SSePlayRequest r;
        r.cue = cue;
        r.owner = owner;
        r.note = note;
        r.startOffset = offset;
        return core.Play(r);
    }
    // Runs the audio pass before the core's tick, so whatever the last tick asks of the audio side
    // takes effect in the next call. A pass is 10 ms of sound, which the fade tests below rely on
    // for their counts.
    void Pass(std::uint32_t n = 1) {
        for (std::uint32_t i = 0; i < n; ++i) {
            fixture.Run(1);
            EXPECT_EQ(core.Tick(), 0);
        }
    }
    // The mask has one byte per owner number, so tests that use it must keep their owners below 8.
    std::vector<std::uint8_t> Owners() {
        std::vector<std::uint8_t> mask(8, 0);
        EXPECT_EQ(core.GetSoundingMask(mask.data(), 8, 0), 0);
        return mask;
    }
    // Dereferences the newest instance and its first voice without a check, so call it only while
    // a sound is active.
    const se::CSeVoice& NewestVoice() { return *core.Newest()->voices; }
};

// Indexes the mask directly, so an owner of 8 or more would write outside it.
std::vector<std::uint8_t> Mask(std::initializer_list<int> owners) {
    std::vector<std::uint8_t> mask(8, 0);
    for (int o : owners) mask[o] = 1;
    return mask;
}

// Each row plays its cues in order into a fresh bench and then compares which owners still sound.
TEST(SeCore, LimitsStopDropOrSteal) {
    struct Case {
        const char* name;
        std::uint16_t flags;
        std::uint8_t cueLimit;
        std::uint8_t categoryLimit;
        std::vector<std::uint8_t> cues;  // played in order, owner = position + 1
        std::vector<int> results;
        std::vector<int> sounding;
    };
    // A limit of 0 means no limit. In the last row the category holds one sound: owner 1 plays at
    // priority 10, owner 2 is dropped at priority 5, and owner 3 steals the place at priority 20,
    // which leaves {3}. The dropped play still returns 0, so a caller cannot tell from the result
    // whether its cue was dropped.
    const std::vector<Case> cases = {
        {"cue limit 1", 0, 1, 0, {0, 0}, {0, 0}, {2}},
        {"cue limit 1, do not steal", se::kCueDoNotSteal, 1, 0, {0, 0}, {0, 0}, {1}},
        {"category limit 2", 0, 0, 2, {0, 0, 0}, {0, 0, 0}, {2, 3}},
        {"category limit 2, do not steal", se::kCueDoNotSteal, 0, 2, {0, 0, 0}, {0, 0, 0}, {1, 2}},
        {"exclusive group", 0, 0, 0, {1, 2}, {0, 0}, {2}},
        {"lower priority dropped, higher steals", 0, 0, 1, {3, 4, 5}, {0, 0, 0}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveBank source;
        WaveBankCue plain = Cue({Constant(48000, true)}, c.flags);
        plain.limit = c.cueLimit;
        WaveBankCue grouped = Cue({Constant(48000, true)});
        // Cues 1 and 2 share group 1 with a limit of one, so starting cue 2 stops cue 1 although
        // they are different cues.
        grouped.group = 1;
        grouped.groupLimit = 1;
        source.cues = {plain, grouped, grouped, Cue({Constant(48000, true)}, 0, 10), Cue({Constant(48000, true)}, 0, 5),
                       Cue({Constant(48000, true)}, 0, 20)};
        SeBench bench(source);
        // The category limit belongs to the core and not to the bank, so it is set after the load
        // and before the first play.
        bench.core.Category(0)->voiceLimit = c.categoryLimit;
        for (std::size_t i = 0; i < c.cues.size(); ++i) {
            // Owners start at 1, so byte 0 of the mask must stay clear in all rows.
            EXPECT_EQ(bench.Play(c.cues[i], static_cast<std::uint32_t>(i + 1)), c.results[i]) << i;
        }
        // Stopped and stolen voices need passes to let go, so the mask is read after two of them.
        bench.Pass(2);
        std::vector<std::uint8_t> expected(8, 0);
        for (int o : c.sounding) expected[o] = 1;
        EXPECT_EQ(bench.Owners(), expected);
    }
}

// Entry i is pitched i octaves up, so the ratio of the new voice, 1, 2 or 4, tells which entry was
// chosen.
TEST(SeCore, VariationModesChooseByTheirRule) {
    struct Case {
        std::uint32_t mode;
        std::uint32_t entries;
        std::vector<float> ratios;
    };
    const std::vector<Case> cases = {
        {1, 2, {0, 0, 0, 0, 0, 0}},  // filled below: strict alternation
        {2, 3, {1, 2, 4, 1, 2, 4}},
        {3, 3, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<WaveBankEntry> entries;
        for (std::uint32_t i = 0; i < c.entries; ++i) entries.push_back(Constant(4800, false, static_cast<float>(i)));
        WaveBank source;
        // The mode sits in the flag word from bit 12 up: mode 2 adds 0x2000 to the choose flag.
        source.cues = {Cue(entries, static_cast<std::uint16_t>(se::kCueChooseVariation | (c.mode << 12)))};
        SeBench bench(source);
        std::vector<float> got;
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(bench.Play(0), 0);
            // Read straight after Play with no pass between, so the choice and its ratio must be
            // settled inside Play.
            got.push_back(bench.NewestVoice().FrequencyRatio());
        }
        // With two entries, no immediate repeat means strict alternation. The first pick is left
        // open, so neighbours are compared and the row's own ratios are not used.
        if (c.mode == 1) {
            for (std::size_t i = 1; i < got.size(); ++i) EXPECT_NE(got[i], got[i - 1]) << i;
        } else {
            EXPECT_EQ(got, c.ratios);
        }
        if (c.mode == 2) {
            EXPECT_EQ(bench.Load(), 0);
            ASSERT_EQ(bench.Play(0), 0);
            EXPECT_EQ(bench.NewestVoice().FrequencyRatio(), 1.0f) << "a load starts the sequence again";
        }
    }
}

// Copies the first width bytes of value, which are its low bytes on a little-endian machine. The
// caller must keep width at 4 or less and the whole field inside the vector.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    std::memcpy(bytes.data() + at, &value, static_cast<std::size_t>(width));
}

// Each case damages a copy of one valid block in a single respect and loads it over a good bank.
TEST(SeCore, BadBanksAreRefusedAndLeaveTheSlotEmpty) {
    WaveBank source;
    source.cues = {Cue({Constant(4800), Constant(4800)})};
    const databuild::WrittenWaveBank good = databuild::WriteWaveBank(source);
    // The block has a 24-byte header, then one 4-byte cue offset, so the single cue starts at 28.
    // Its record takes 44 bytes, which puts the first 72-byte entry at 72 and the second at 144.
    // Changing the layout or the number of cues moves all the offsets below.
    const std::uint32_t cue = 24 + 4;
    struct Case {
        const char* name;
        // A plain function pointer takes lambdas without captures, so the wave size is passed in
        // as an argument.
        void (*damage)(std::vector<std::uint8_t>& block, std::size_t waveSize);
    };
    const Case cases[] = {
        {"bad magic", [](std::vector<std::uint8_t>& b, std::size_t) { b[0] = 'X'; }},
        {"cue offset past the block",
         [](std::vector<std::uint8_t>& b, std::size_t) { PutWord(b, 24, static_cast<std::uint32_t>(b.size() - 10), 4); }},
        {"cue table past the block", [](std::vector<std::uint8_t>& b, std::size_t) { PutWord(b, 6, 0xFFFF, 2); }},
        {"overflowing stride",
         [](std::vector<std::uint8_t>& b, std::size_t) {
             // A stride of 0xFFFF puts the second entry 65535 bytes beyond the first, far outside
             // a block this small, so the bounds check has to include the stride and not just the
             // table's start.
             PutWord(b, cue, se::kCueOwnEntryTable, 2);
             PutWord(b, cue + 44, 44, 2);
             PutWord(b, cue + 46, 0xFFFF, 2);
         }},
        {"data beyond the wave data",
         [](std::vector<std::uint8_t>& b, std::size_t wave) {
             // The second entry's data now starts two bytes before the end of the wave data. The
             // start alone is in range, so the check must add the size to catch it.
             PutWord(b, cue + 44 + 72 + 16, static_cast<std::uint32_t>(wave - 2), 4);
         }},
        {"data size past the end", [](std::vector<std::uint8_t>& b, std::size_t) { PutWord(b, cue + 44 + 20, 0xFFFFFFF0u, 4); }},
        {"short header", [](std::vector<std::uint8_t>& b, std::size_t) { b.resize(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bench already holds the good bank, so the empty slot found below is the work of the
        // refused load.
        SeBench bench(source);
        std::vector<std::uint8_t> block = good.block;
        c.damage(block, good.waveData.size());
        // Exactly the bytes: the sanitizers see any read outside.
        std::vector<std::uint8_t> exact(block);
        // Both copies are destroyed before the bench is, so a refused load must not leave the core
        // pointing at them.
        std::vector<std::uint8_t> wave(good.waveData);
        EXPECT_EQ(bench.core.LoadBank(0, 0, {exact.data(), exact.size(), wave.data(), wave.size()}), se::kSeBadBank);
        se::SBankData loaded;
        // Asking for an empty slot succeeds and reports a null block, while playing from it is a
        // bad argument.
        ASSERT_EQ(bench.core.GetBank(0, 0, &loaded), 0);
        EXPECT_EQ(loaded.block, nullptr);
        EXPECT_EQ(bench.Play(0), vhsl::kVhslBadArgument);
    }
    SeBench bench(source);
    // Wrong arguments get a different code from damaged contents. The bench has two banks per
    // category, so index 2 is the first one out of range.
    EXPECT_EQ(bench.core.LoadBank(0, 2, {good.block.data(), good.block.size(), good.waveData.data(), good.waveData.size()}),
              vhsl::kVhslBadArgument);
    EXPECT_EQ(bench.core.LoadBank(0, 0, {nullptr, 0, good.waveData.data(), 4}), vhsl::kVhslBadArgument);
}

// UnloadBank blocks until a pass has run, so it goes on a second thread while this one drives the
// passes.
TEST(SeCore, UnloadingWhileCuesSoundReturnsAfterTheNextPass) {
    WaveBank source;
    source.cues = {Cue({Constant(4800, true)})};
    SeBench bench(source);
    ASSERT_EQ(bench.Play(0, 1), 0);
    ASSERT_EQ(bench.Play(0, 2), 0);
    bench.Pass(2);
    ASSERT_EQ(bench.core.ActiveCount(), 2u);
    const std::uint32_t before = bench.fixture.Core()->PassCount();
    std::atomic<bool> returned{false};
    // The async policy forces a real thread; a deferred call would not start before get, and the
    // loop below would spin forever. The returned flag also ends that loop, so an unload that
    // comes back too early fails the test instead of hanging it.
    auto unload = std::async(std::launch::async, [&] {
        const int r = bench.core.UnloadBank(0, 0);
        returned = true;
        return r;
    });
    // The unload stops the cues and then waits for the pass that lets their voices go.
    while (bench.fixture.Core()->PassEvent()->WaiterCount() == 0 && !returned.load()) std::this_thread::yield();
    EXPECT_FALSE(returned.load()) << "returned before the pass";
    // One pass without a tick is enough, so the counts below must be settled by the pass and
    // UnloadBank alone.
    bench.fixture.Run(1);
    EXPECT_EQ(unload.get(), 0);
    EXPECT_GT(bench.fixture.Core()->PassCount(), before);
    EXPECT_EQ(bench.core.ActiveCount(), 0u);
    EXPECT_EQ(bench.core.FreeVoiceCount(), 16u);
    se::SBankData loaded;
    ASSERT_EQ(bench.core.GetBank(0, 0, &loaded), 0);
    EXPECT_EQ(loaded.block, nullptr);
}

TEST(SeInstance, NotesShiftThePitchInSemitonesAndClampAtTwoOctaves) {
    WaveBank source;
    source.cues = {Cue({Constant(48000, true)}), Cue({Constant(48000, true, 1.5f)})};
    SeBench bench(source);
    // Note 72 is 12 semitones above 60, one octave, which gives a ratio of 2.
    ASSERT_EQ(bench.Play(0, 0, 72), 0);
    bench.Pass();
    float ratio = 0.0f;
    bench.NewestVoice().Output().Voice()->GetFrequencyRatio(&ratio);
    EXPECT_FLOAT_EQ(ratio, 2.0f);
    // The entry's 1.5 octaves and the note's 24 semitones add up to 3.5 octaves, a ratio of about
    // 11.3, which is clamped to 4.
    ASSERT_EQ(bench.Play(1, 0, 84), 0);
    bench.Pass();
    // Asks the platform voice itself, so the test covers the value that reached the output and not
    // just the one the core computed.
    bench.NewestVoice().Output().Voice()->GetFrequencyRatio(&ratio);
    EXPECT_FLOAT_EQ(ratio, 4.0f);
}

// At 10 ms a pass, the 200 ms fade gains 0.05 a pass. The first pass starts it at 0, nine more
// bring it to 0.45, and the pass that carries out the pause still advances it to 0.5.
TEST(SeInstance, APausedFadeInResumesWhereItStood) {
    WaveBank source;
    WaveBankCue cue = Cue({Constant(48000, true)});
    cue.fadeIn = 200;
    source.cues = {cue};
    SeBench bench(source);
    ASSERT_EQ(bench.Play(0), 0);
    bench.Pass();
    EXPECT_FLOAT_EQ(bench.NewestVoice().FadeValue(), 0.0f);
    bench.Pass(9);
    se::SSePlayRequest r;
    bench.core.UpdateSounds(r, se::kChangePause);
    bench.Pass();
    EXPECT_NEAR(bench.NewestVoice().FadeValue(), 0.5f, 1e-4);
    EXPECT_TRUE(bench.NewestVoice().Paused());
    // Twenty passes would finish the whole fade if the pause did not hold it.
    bench.Pass(20);
    EXPECT_NEAR(bench.NewestVoice().FadeValue(), 0.5f, 1e-4);
    // The pass that resumes the voice does not advance the fade; the next five add 0.25 and the
    // five after them complete it.
    bench.core.UpdateSounds(r, se::kChangeResume);
    bench.Pass();
    EXPECT_NEAR(bench.NewestVoice().FadeValue(), 0.5f, 1e-4);
    bench.Pass(5);
    EXPECT_NEAR(bench.NewestVoice().FadeValue(), 0.75f, 1e-4);
    bench.Pass(5);
    EXPECT_FLOAT_EQ(bench.NewestVoice().FadeValue(), 1.0f);
}

// A stop without release is gone after one pass, while one with release keeps its voice until the
// fade ends.
TEST(SeInstance, ReleasesStopAtOnceOrFadeOut) {
    WaveBank source;
    source.cues = {Cue({Constant(48000, true)})};
    SeBench bench(source);
    se::SSePlayRequest r;
    ASSERT_EQ(bench.Play(0), 0);
    bench.Pass();
    bench.core.StopSounds(r, se::kStopNoRelease, 0);
    bench.Pass();
    EXPECT_EQ(bench.core.ActiveCount(), 0u);

    ASSERT_EQ(bench.Play(0), 0);
    bench.Pass();
    bench.core.StopSounds(r, se::kStopWithRelease, 300);
    // The first pass begins the 300 ms release and the next 15 take it halfway, so it needs 31
    // passes in all.
    bench.Pass(16);
    ASSERT_EQ(bench.core.ActiveCount(), 1u);
    EXPECT_EQ(bench.NewestVoice().State(), se::VoiceState::Releasing);
    EXPECT_NEAR(bench.NewestVoice().FadeValue(), 0.5f, 1e-4);
    bench.Pass(15);
    EXPECT_EQ(bench.core.ActiveCount(), 0u);
    EXPECT_EQ(bench.core.FreeVoiceCount(), 16u);
}

// The offset of 6240 samples is 1440 past the end at 4800. The loop restarts at 2400, so playback
// begins at 2400 + 1440 = 3840.
TEST(SeInstance, AnOffsetBeyondALoopingEntryStartsInsideItsLoop) {
    WaveBank source;
    WaveBankEntry entry = Constant(4800, true);
    entry.loopStart = 2400;
    source.cues = {Cue({entry}), Cue({Constant(4800)})};
    SeBench bench(source);
    ASSERT_EQ(bench.Play(0, 0, 60, 130), 0);  // 6240 samples
    bench.Pass();
    EXPECT_EQ(bench.NewestVoice().PlayBegin(), 3840u);
    EXPECT_EQ(bench.NewestVoice().State(), se::VoiceState::Playing);
    // The play is accepted even though its offset lies past the end of a cue that does not loop;
    // the mask then shows just the looping owner 0.
    ASSERT_EQ(bench.Play(1, 1, 60, 130), 0);
    bench.Pass();
    EXPECT_EQ(bench.Owners(), Mask({0})) << "a plain entry past its end never sounds";
}

TEST(SeInstance, StereoNeverSoundsAndAdpcmDoes) {
    WaveBank source;
    WaveBankEntry stereo = Constant(4800, true);
    stereo.channels = 2;
    // Two channels of 16-bit samples need four bytes a frame. The added bytes are non-zero, so
    // silent peaks mean that no voice started and not that the data was quiet.
    stereo.data.resize(4800 * 4, 0x20);
    WaveBankEntry adpcm;
    const std::uint16_t align = 256;
    adpcm.codec = se::kCodecAdpcm;
    adpcm.blockAlign = align;
    adpcm.samplesPerBlock = static_cast<std::uint16_t>(pa::AdpcmSamplesPerBlock(align, 1));
    const std::uint32_t blocks = 40;
    // The length is a whole number of blocks, so the loop ends on a block boundary.
    adpcm.length = adpcm.samplesPerBlock * blocks;
    adpcm.data = databuild::EncodeAdpcm(databuild::MakeTone(adpcm.length, 1, 48000, 440.0, 0.5), 1, align);
    adpcm.flags = se::kEntryLoop;
    source.cues = {Cue({stereo}), Cue({adpcm})};
    SeBench bench(source);
    ASSERT_EQ(bench.Play(0, 1), 0);
    // Loading and playing the stereo cue both succeed; it drops out during the passes, without an
    // error to the caller.
    bench.Pass(3);
    EXPECT_EQ(bench.core.ActiveCount(), 0u);
    for (float peak : bench.fixture.Peaks()) EXPECT_EQ(peak, 0.0f);
    ASSERT_EQ(bench.Play(1, 2), 0);
    bench.Pass(4);
    EXPECT_EQ(bench.Owners(), Mask({2}));
    for (float peak : bench.fixture.Peaks()) EXPECT_GT(peak, 0.1f);
}

}  // namespace
