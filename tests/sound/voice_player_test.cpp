// The voice player: channel choice by mask, replaced plays and their handles, stops of records
// that never started, memory files only, and the cut-off of a start.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "platform/kernel.h"
#include "sound/library/voice_player.h"
#include "tests/sound/stream_fixture.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/stream_writer.h"

namespace {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using vhsl::CVoicePlayer;

// The wave must outlast several commits: the tests expect channels to be playing still after later
// plays have started, so a short wave would let them go idle by themselves.
std::vector<std::uint8_t> Speech() { return soundtest::ConstantWave(48000 * 20, 0x10); }

// The destructor body runs before the members are destroyed, so the player is torn down while its
// memory block, the stream and the core still exist. The clock is declared first and therefore
// goes last.
struct VoiceBench {
    zorel::test::ScopedSteppedClock clock;
    CoreFixture fixture{{0, 0, 2, 0, 1}};
    zorel::test::MemoryStream memory{Speech()};
    std::vector<std::uint8_t> block;
    CVoicePlayer* player = nullptr;

    explicit VoiceBench(std::uint32_t channels) {
        EXPECT_EQ(fixture.CreateResult(), 0);
        const vhsl::SVoicePlayerCreateParams params{0, channels, 32768, 0, 2};
        // The size is asked for with the same parameters that Create gets. The block holds the
        // player from then on, so it must not be resized while the player lives.
        block.resize(CVoicePlayer::GetMemorySize(params));
        EXPECT_EQ(CVoicePlayer::Create(&player, fixture.Core(), &params, block.data(), block.size()), 0);
    }
    ~VoiceBench() { CVoicePlayer::Destroy(player); }
    // A mask of 0 leaves the choice of channel to the player. The low byte of the returned handle
    // is the channel index.
    std::uint32_t Play(std::uint32_t mask) {
        vhsl::SVoicePlayRecord record;
        std::uint32_t handle = 0;
        EXPECT_EQ(player->Play(mask, &memory.file, 0, &record, &handle), 0);
        return handle;
    }
    // An ASSERT needs a void function, and its failure leaves only this helper, not the calling
    // test.
    void Commit() {
        ASSERT_EQ(fixture.Core()->Commit(0), 0);
        clock->Elapse(12);
    }
    std::uint32_t State(std::uint32_t channel) {
        vhsl::SVoiceChannelState state;
        EXPECT_EQ(player->GetChannelState(channel, &state, nullptr), 0);
        return state.state;
    }
};

TEST(VoicePlayer, AFifthPlayReplacesTheFirstStarted) {
    VoiceBench bench(4);
    std::uint32_t handles[4];
    for (std::uint32_t i = 0; i < 4; ++i) {
        handles[i] = bench.Play(0);
        EXPECT_EQ(handles[i] & 0xFFu, i);
        // Committing between plays gives the four starts a definite order, which decides below
        // which one is replaced.
        bench.Commit();
    }
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_NE(bench.State(i) & vhsl::kEnginePlaying, 0u) << i;
    const std::uint32_t fifth = bench.Play(0);
    EXPECT_EQ(fifth & 0xFFu, 0u);
    // The channel byte is the same for both plays, so the difference lies in the upper bits. That
    // is how a stale handle is told from the current one.
    EXPECT_NE(fifth, handles[0]);
    // The replaced play's handle is stale; the new play goes on.
    EXPECT_EQ(bench.player->StopHandle(handles[0], 0, 1), vhsl::kVhslBadArgument);
    bench.Commit();
    EXPECT_NE(bench.State(0) & vhsl::kEnginePlaying, 0u);
    EXPECT_EQ(bench.player->Channels().Engine(0)->Voice().State(), vhsl::kStreamPlaying);
    // A sixth goes to the next oldest.
    EXPECT_EQ(bench.Play(0) & 0xFFu, 1u);
    // Channel 1 now belongs to the sixth play, so this stop concerns channel 0, which the fifth
    // play still holds.
    EXPECT_EQ(bench.player->StopHandle(fifth, 0, 1), 0);
    bench.Commit();
    EXPECT_EQ(bench.State(0), 0u);
}

TEST(VoicePlayer, AMaskChoosesItsChannel) {
    VoiceBench bench(2);
    // Mask 2 is bit 1, which names channel 1.
    EXPECT_EQ(bench.Play(2) & 0xFFu, 1u);
    bench.Commit();
    EXPECT_EQ(bench.Play(2) & 0xFFu, 1u);  // taken over, though channel 0 is idle
    bench.Commit();
    EXPECT_EQ(bench.State(0), 0u);
    EXPECT_NE(bench.State(1) & vhsl::kEnginePlaying, 0u);
    vhsl::SVoiceChannelState state;
    EXPECT_EQ(bench.player->GetChannelState(2, &state, nullptr), vhsl::kVhslBadArgument);
    // A refused query leaves the state at 0, the same value as an idle channel, so the result code
    // has to be checked.
    EXPECT_EQ(state.state, 0u);
}

TEST(VoicePlayer, OnlyMemoryFilesPlay) {
    VoiceBench bench(1);
    zorel::test::DiskStream disk("voice.wav", Speech());
    vhsl::SVoicePlayRecord record;
    std::uint32_t handle = 0;
    EXPECT_EQ(bench.player->Play(0, &disk.file, 0, &record, &handle), vhsl::kVhslBadArgument);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(disk.file.IsReferenced());
    record.cutoff = 30000;
    EXPECT_EQ(bench.player->Play(0, &bench.memory.file, 0, &record, &handle), vhsl::kVhslBadArgument);
    // The cut-off goes back to a valid value so that the pan alone can cause the next refusal.
    record.cutoff = 0;
    record.pan = 1.5f;
    EXPECT_EQ(bench.player->Play(0, &bench.memory.file, 0, &record, &handle), vhsl::kVhslBadArgument);
}

TEST(VoicePlayer, StopsOfRecordsThatNeverStarted) {
    VoiceBench bench(2);
    // Idle: freed at once.
    EXPECT_EQ(bench.player->Stop(1, 0, 1), 0);
    EXPECT_EQ(bench.player->Record(0).state, 0u);
    // Played and stopped in the same frame: the file goes at once, the record after the commit.
    const std::uint32_t handle = bench.Play(1);
    // The reference is taken by the play itself, before a commit.
    EXPECT_EQ(bench.memory.file.ReferenceCount(), 1u);
    EXPECT_EQ(bench.player->StopHandle(handle, 500, 1), 0);
    EXPECT_EQ(bench.memory.file.ReferenceCount(), 0u);
    bench.Commit();
    EXPECT_EQ(bench.State(0), 0u);
    EXPECT_EQ(bench.player->Record(0).file, nullptr);
    EXPECT_EQ(bench.player->Channels().Engine(0)->Voice().State(), vhsl::kStreamStopped);
}

TEST(VoicePlayer, CutoffsOfAStart) {
    struct Case {
        std::uint32_t hertz, type;
        float frequency;
    };
    // Values outside 20 to 20000 are clamped, so 10 becomes 20 and 30000 becomes 20000. Zero
    // selects type 0 with a frequency of 1000. Play is stricter and refuses 30000 outright.
    const Case cases[] = {{10, 1, 20.0f}, {30000, 1, 20000.0f}, {1000, 1, 1000.0f}, {0, 0, 1000.0f}};
    for (const Case& c : cases) {
        const vhsl::SFilterParameters filter = vhsl::CutoffFilter(c.hertz);
        EXPECT_EQ(filter.type, c.type) << c.hertz;
        EXPECT_EQ(filter.frequency, c.frequency) << c.hertz;
    }
    vhsl::SVhslChannelRecord record;
    vhsl::SVoiceStartRecord start;
    start.cutoff = 10;
    (void)record.RequestStart(nullptr, 0, start, 0.0f);
    EXPECT_EQ(record.filters[0].frequency, 20.0f);
    EXPECT_EQ(record.filters[1].type, 0u);
    // Both filter bits are set, although the second filter has type 0.
    EXPECT_EQ(record.filterBits, 3u);
    // Channel 0 contributes a zero low byte, so the upper bits must be nonzero for its handle to
    // differ from 0.
    EXPECT_NE(record.handle >> 8, 0u);
}

}  // namespace
