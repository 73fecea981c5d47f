// Stream players: requests of one frame merge in the pending block and reach the engine at the
// core's commit; creation, registration and the checks of the entry points.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_fixture.h"
#include "platform/kernel.h"
#include "sound/library/stream_player.h"
#include "tests/sound/stream_fixture.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/stream_writer.h"

namespace stream_player_test {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using vhsl::CStreamPlayer;

std::vector<std::uint8_t> LongTone() { return soundtest::ConstantWave(48000 * 30, 0x20); }

// The player is built inside `block`, so that vector must not be resized after Create. The
// destructor's body destroys the player while the block, the work buffer and the core still exist.
struct PlayerBench {
    zorel::test::ScopedSteppedClock clock;
    CoreFixture fixture{{0, 0, 2, 0, 1}};
    zorel::test::MemoryStream memory{LongTone()};
    std::vector<std::uint8_t> work = std::vector<std::uint8_t>(65536);
    std::vector<std::uint8_t> block;
    CStreamPlayer* player = nullptr;

    PlayerBench() {
        EXPECT_EQ(fixture.CreateResult(), 0);
        const vhsl::SStreamPlayerCreateParams params{0, static_cast<std::uint32_t>(work.size()), work.data(), 1};
        block.resize(CStreamPlayer::GetMemorySize(params));
        EXPECT_EQ(CStreamPlayer::Create(&player, fixture.Core(), &params, block.data(), block.size()), 0);
    }
    ~PlayerBench() { CStreamPlayer::Destroy(player); }
    // Hands the pending block to the engine, then moves the clock on 12 ms so that the engine has
    // acted on it before the test looks. No mixer pass is run here, so ramps are still at their
    // start.
    void Commit() {
        ASSERT_EQ(fixture.Core()->Commit(0), 0);
        clock->Elapse(12);
    }
    void Passes(std::uint32_t count) {
        fixture.Run(count);
        clock->Settle();
        while (!player->Engine().RampsCaughtUp()) clock->Elapse(1);
    }
    // No reference is added here, unlike in the engine's tests: the player takes its own when it
    // accepts the play.
    int Play(std::uint32_t flags = 0) {
        vhsl::SStreamPlayRecord record;
        record.flags = flags;
        return player->Play(&memory.file, 0, &record);
    }
    vhsl::SStreamEngineInfo Info() {
        vhsl::SStreamEngineInfo info;
        player->Engine().GetInfo(&info);
        return info;
    }
};

TEST(StreamPlayer, RequestsOfOneFrame) {
    // Requests run first, then the checks on the merged block, then the commit, then the checks on
    // the engine. A failed ASSERT in a lambda leaves that lambda only, and the later steps still
    // run.
    struct Case {
        const char* what;
        std::function<void(PlayerBench&)> requests;
        std::function<void(PlayerBench&)> beforeCommit;
        std::function<void(PlayerBench&)> afterCommit;
    };
    const vhsl::SStreamStopRecord stopNow{0, 0, 1};
    const Case cases[] = {
        {"volume at once, then play",
         [](PlayerBench& b) {
             ASSERT_EQ(b.player->SetVolume(0.5f, 0), 0);
             ASSERT_EQ(b.Play(), 0);
         },
         [](PlayerBench& b) {
             // The volume came before the play, so it is folded into the start and no separate
             // volume command remains. The stream begins at 0.5 instead of changing to it.
             const vhsl::SStreamCommandBlock block = b.player->PendingBlock();
             EXPECT_EQ(block.flags & vhsl::kEngineVolume, 0u);
             EXPECT_NE(block.start.flags & vhsl::kStartVolume, 0u);
             EXPECT_EQ(block.start.volume, 0.5f);
         },
         [](PlayerBench& b) {
             EXPECT_EQ(b.Info().volume, 0.5f);
             EXPECT_EQ(b.player->Engine().TotalGain(), 0.5f);
         }},
        {"play, then volume at once",
         [](PlayerBench& b) {
             ASSERT_EQ(b.Play(), 0);
             ASSERT_EQ(b.player->SetVolume(0.5f, 0), 0);
         },
         [](PlayerBench& b) {
             // In the reverse order both commands stay in the block, and the volume is applied
             // after the start. The outcome is the same, with no ramp left running.
             EXPECT_NE(b.player->PendingBlock().flags & vhsl::kEngineVolume, 0u);
             EXPECT_NE(b.player->PendingBlock().flags & vhsl::kEngineStart, 0u);
         },
         [](PlayerBench& b) {
             EXPECT_EQ(b.Info().volume, 0.5f);
             EXPECT_EQ(b.player->Engine().StateFlags() & vhsl::kEngineVolumeRamp, 0u);
         }},
        {"play, then volume over 2000 ms",
         [](PlayerBench& b) {
             ASSERT_EQ(b.Play(), 0);
             ASSERT_EQ(b.player->SetVolume(0.5f, 2000), 0);
         },
         [](PlayerBench& b) { EXPECT_EQ(b.player->PendingBlock().start.flags & vhsl::kStartVolume, 0u); },
         [](PlayerBench& b) {
             // The ramp starts from the full volume and no pass has run yet, so it still reads 1.
             EXPECT_EQ(b.Info().volume, 1.0f);
             EXPECT_NE(b.player->Engine().StateFlags() & vhsl::kEngineVolumeRamp, 0u);
             b.Passes(100);
             // 100 passes are half of the 2000 ms, and halfway from 1 to 0.5 is 0.75. One pass
             // moves it by 0.0025, just inside the tolerance.
             EXPECT_NEAR(b.Info().volume, 0.75f, 0.003f);
         }},
        {"play, then stop",
         [stopNow](PlayerBench& b) {
             ASSERT_EQ(b.Play(), 0);
             ASSERT_EQ(b.player->Stop(&stopNow), 0);
         },
         [](PlayerBench& b) {
             EXPECT_EQ(b.memory.file.ReferenceCount(), 0u);  // released at once
             EXPECT_EQ(b.player->PendingBlock().flags & vhsl::kEngineStart, 0u);
             EXPECT_EQ(b.player->GetState(), 0u);
         },
         [](PlayerBench& b) {
             // The start was dropped from the block, so the commit brings the engine nothing to
             // play.
             EXPECT_EQ(b.player->Engine().State(), 0u);
             EXPECT_EQ(b.player->Engine().Voice().State(), vhsl::kStreamStopped);
         }},
        {"pause at once before the play's commit",
         [](PlayerBench& b) {
             ASSERT_EQ(b.Play(), 0);
             ASSERT_EQ(b.player->Pause(0), 0);
         },
         [](PlayerBench& b) { EXPECT_EQ(b.player->GetState(), vhsl::kPlayerStartPendingPaused); },
         [](PlayerBench& b) {
             EXPECT_NE(b.player->GetState() & vhsl::kEnginePaused, 0u);
             // A paused stream still counts as playing: the two lowest flags read as playing while
             // the paused flag is set as well.
             EXPECT_EQ(b.player->GetState() & 0x3u, vhsl::kEnginePlaying);
             EXPECT_EQ(b.player->Engine().Voice().State(), vhsl::kStreamPaused);
         }},
        {"play alone",
         [](PlayerBench& b) { ASSERT_EQ(b.Play(), 0); },
         [](PlayerBench& b) {
             EXPECT_EQ(b.player->GetState(), vhsl::kPlayerStartPending);
             // Fresh from the fixture the file has a count of 0. The pending start holds the
             // single reference.
             EXPECT_EQ(b.memory.file.ReferenceCount(), 1u);
         },
         [](PlayerBench& b) {
             EXPECT_EQ(b.player->GetState(), vhsl::kEnginePlaying);
             EXPECT_EQ(b.player->Engine().Voice().State(), vhsl::kStreamPlaying);
             EXPECT_EQ(b.memory.file.ReferenceCount(), 1u);  // the reader's now
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each case, as a pending block or a playing stream would otherwise leak
        // into the next one.
        PlayerBench bench;
        c.requests(bench);
        c.beforeCommit(bench);
        bench.Commit();
        // The commit empties the block. A command left in it would be sent again with the next
        // frame.
        EXPECT_EQ(bench.player->PendingBlock().flags, 0u);
        c.afterCommit(bench);
    }
}

TEST(StreamPlayer, StopOverlapRules) {
    struct Case {
        std::uint32_t rule;
        std::uint32_t pending;  // the fade left pending
    };
    // The same rules as the engine's, applied here while two stops merge in the pending block: 0
    // takes the new fade, 1 the longer, 2 the shorter, 3 the first.
    const Case cases[] = {{0, 500}, {1, 2000}, {2, 500}, {3, 2000}};
    for (const Case& c : cases) {
        PlayerBench bench;
        ASSERT_EQ(bench.Play(), 0);
        // The play has to reach the engine first. A stop in the same frame would cancel the
        // pending start and leave no fade to compare.
        bench.Commit();
        const vhsl::SStreamStopRecord first{0, 2000, 1};
        const vhsl::SStreamStopRecord second{c.rule, 500, 1};
        ASSERT_EQ(bench.player->Stop(&first), 0);
        ASSERT_EQ(bench.player->Stop(&second), 0);
        EXPECT_EQ(bench.player->PendingBlock().stop.fade, c.pending) << "rule " << c.rule;
        bench.Commit();
        // The engine gets one merged stop and has no fade running, so the duration is the one the
        // player settled on.
        EXPECT_EQ(bench.player->Engine().FadeDuration(), static_cast<float>(c.pending)) << "rule " << c.rule;
    }
}

TEST(StreamPlayer, ChecksAndSlots) {
    PlayerBench bench;
    EXPECT_EQ(bench.player->StreamIndex(), 0);
    vhsl::SStreamPlayRecord record;
    record.flags = vhsl::kStartVolume;
    record.volume = 1.5f;
    EXPECT_EQ(bench.player->Play(&bench.memory.file, 0, &record), vhsl::kVhslBadArgument);
    // Put back in range, so that the next refusal can only be due to the fade-in.
    record.volume = 1.0f;
    record.fadeIn = 30001;
    EXPECT_EQ(bench.player->Play(&bench.memory.file, 0, &record), vhsl::kVhslBadArgument);
    EXPECT_EQ(bench.player->Play(nullptr, 0, &record), vhsl::kVhslBadArgument);
    EXPECT_EQ(bench.player->Pause(30001), vhsl::kVhslBadArgument);
    // 30000 ms is the longest fade accepted, and 30001 the first one refused.
    EXPECT_EQ(bench.player->Pause(30000), 0);
    EXPECT_EQ(bench.player->SetGroupVolume(6, 0.5f, 0), vhsl::kVhslBadArgument);
    const vhsl::SStreamStopRecord tooLong{0, 30001, 1};
    EXPECT_EQ(bench.player->Stop(&tooLong), vhsl::kVhslBadArgument);
    // None of the refused plays may have kept a reference to the file.
    EXPECT_EQ(bench.memory.file.ReferenceCount(), 0u);

    // Three more take slots 1 to 3; a fifth is refused; a block one byte short too.
    const vhsl::SStreamPlayerCreateParams params{0, static_cast<std::uint32_t>(bench.work.size()), bench.work.data(), 1};
    const std::size_t size = CStreamPlayer::GetMemorySize(params);
    // One block for each further player, the last for the attempts that are refused. They share
    // the bench's work buffer, which doesn't matter because no play is accepted in this test.
    std::vector<std::vector<std::uint8_t>> blocks(4, std::vector<std::uint8_t>(size));
    std::vector<CStreamPlayer*> more;
    for (int i = 0; i < 3; ++i) {
        CStreamPlayer* p = nullptr;
        ASSERT_EQ(CStreamPlayer::Create(&p, bench.fixture.Core(), &params, blocks[i].data(), size), 0);
        EXPECT_EQ(p->StreamIndex(), i + 1);
        more.push_back(p);
    }
    CStreamPlayer* refused = nullptr;
    // All four slots are taken by now, yet the short block gives the argument error, so the size
    // is checked before the slots. With the full size the answer is that the slots are taken.
    EXPECT_EQ(CStreamPlayer::Create(&refused, bench.fixture.Core(), &params, blocks[3].data(), size - 1),
              vhsl::kVhslBadArgument);
    EXPECT_EQ(CStreamPlayer::Create(&refused, bench.fixture.Core(), &params, blocks[3].data(), size), vhsl::kVhslTaken);
    EXPECT_EQ(refused, nullptr);
    // They live in `blocks`, and so must be destroyed before it goes out of scope.
    for (CStreamPlayer* p : more) CStreamPlayer::Destroy(p);
}

}  // namespace stream_player_test
