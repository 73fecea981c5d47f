// The sound-effect player: the size rule, one player per core, held and unheld records, stale
// handles, the time limit of every fading call, and the commit that hands requests on.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "sound/library/se_player.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

using vhsl::CSePlayer;
namespace se = vhsl::impl::se;

// Cue 0 lasts 480 samples, 10 ms or one pass, so it has ended by the end of a commit's three
// passes. Cue 1 is the same sound looped and lasts until it is stopped.
databuild::WrittenWaveBank ShortBank() {
    databuild::WaveBank bank;
    databuild::WaveBankCue cue;
    databuild::WaveBankEntry entry;
    entry.length = 480;
    entry.data = databuild::PcmBytes(std::vector<std::int16_t>(480, 0x1000));
    cue.entries = {entry};
    databuild::WaveBankCue looping = cue;
    looping.entries[0].flags = se::kEntryLoop;
    bank.cues = {cue, looping};
    return databuild::WriteWaveBank(bank);
}

// The params give 16 two-dimensional and 4 three-dimensional handles. The player is destroyed in
// the destructor body, before the block it was created in, the bank bytes and the fixture's core
// go.
struct PlayerBench {
    soundtest::CoreFixture fixture{{0, 0, 2, 0, 1}};
    vhsl::SSePlayerCreateParams params{0, 1, 1, 16, 16, 4};
    std::vector<std::uint8_t> block;
    databuild::WrittenWaveBank bank = ShortBank();
    CSePlayer* player = nullptr;

    PlayerBench() {
        EXPECT_EQ(fixture.CreateResult(), 0);
        block.resize(CSePlayer::GetMemorySize(params));
        EXPECT_EQ(CSePlayer::Create(&player, fixture.Core(), &params, block.data(), block.size()), 0);
        const se::SBankData data{bank.block.data(), bank.block.size(), bank.waveData.data(), bank.waveData.size()};
        EXPECT_EQ(player->AddBank(0, 0, &data), 0);
    }
    ~PlayerBench() { CSePlayer::Destroy(player); }
    // A null handle makes the play unheld, so its record comes back by itself once the sound has
    // ended.
    int Play(std::uint8_t cue, std::uint32_t* handle) {
        vhsl::SSePlayRecord record;
        record.cue = cue;
        return player->Play(0, &record, handle);
    }
    // A commit and the passes that follow it.
    void Commit(std::uint32_t passes = 3) {
        // Requests wait in the player until a commit hands them on. ASSERT returns from this
        // helper alone: after a failed commit the passes are skipped but the calling test goes on.
        ASSERT_EQ(fixture.Core()->Commit(0), 0);
        fixture.Run(passes);
    }
};

TEST(SePlayer, ABlockOneByteShortIsRefused) {
    soundtest::CoreFixture fixture({0, 0, 2, 0, 1});
    const vhsl::SSePlayerCreateParams params{0, 2, 3, 8, 10, 6};
    std::vector<std::uint8_t> block(CSePlayer::GetMemorySize(params));
    // Starts as a non-null value that is not dereferenced, so the check below proves that a
    // refused Create writes null to the caller's pointer.
    CSePlayer* player = reinterpret_cast<CSePlayer*>(&block);
    EXPECT_EQ(CSePlayer::Create(&player, fixture.Core(), &params, block.data(), block.size() - 1),
              vhsl::kVhslBadArgument);
    EXPECT_EQ(player, nullptr);
    struct Bad {
        const char* name;
        vhsl::SSePlayerCreateParams params;
    };
    // The last two numbers are the 2-D and 3-D handle counts. Their sum is what counts: 240 + 1 is
    // refused just like 241 + 0, and so is a sum of 0.
    const Bad bad[] = {{"word 1 zero", {0, 0, 1, 8, 4, 4}},
                       {"word 2 zero", {0, 1, 0, 8, 4, 4}},
                       {"no handles", {0, 1, 1, 8, 0, 0}},
                       {"241 handles", {0, 1, 1, 8, 240, 1}},
                       {"241 2-D handles", {0, 1, 1, 8, 241, 0}}};
    for (const Bad& b : bad) {
        // The 64 spare bytes rule out a short block as the reason for the refusal.
        std::vector<std::uint8_t> big(CSePlayer::GetMemorySize(b.params) + 64);
        EXPECT_EQ(CSePlayer::Create(&player, fixture.Core(), &b.params, big.data(), big.size()), vhsl::kVhslBadArgument)
            << b.name;
        EXPECT_EQ(player, nullptr) << b.name;
    }
    // The same block and params pass at full size, so the missing byte was the sole reason for the
    // first refusal.
    ASSERT_EQ(CSePlayer::Create(&player, fixture.Core(), &params, block.data(), block.size()), 0);
    std::vector<std::uint8_t> second(block.size());
    CSePlayer* other = nullptr;
    // The second block is large enough, so the refusal comes from the core, which already has a
    // player.
    EXPECT_EQ(CSePlayer::Create(&other, fixture.Core(), &params, second.data(), second.size()), vhsl::kVhslTaken);
    EXPECT_EQ(other, nullptr);
    CSePlayer::Destroy(player);
}

// Holding a handle keeps its record in use after the sound ends, so sixteen finished sounds still
// block a new play.
TEST(SePlayer, HeldRecordsStayUntilReleased) {
    PlayerBench bench;
    std::uint32_t handles[16];
    for (std::uint32_t& h : handles) ASSERT_EQ(bench.Play(0, &h), 0);
    // Starts non-zero to show that a refused play clears the caller's handle.
    std::uint32_t extra = 1;
    EXPECT_EQ(bench.Play(0, &extra), vhsl::kVhslNoFreeVoice);
    EXPECT_EQ(extra, 0u);
    bench.Commit();
    bench.Commit();
    std::uint32_t state = 9;
    ASSERT_EQ(bench.player->GetVoiceState(handles[0], &state), 0);
    EXPECT_EQ(state, 0u) << "the sound ended";
    EXPECT_EQ(bench.Play(0, nullptr), vhsl::kVhslNoFreeVoice) << "held records stay after their sounds";
    // The release makes the handle stale at once, but the record itself is not reusable until the
    // next commit.
    ASSERT_EQ(bench.player->ReleaseVoice(handles[3]), 0);
    EXPECT_EQ(bench.player->GetVoiceState(handles[3], &state), vhsl::kVhslStaleHandle);
    EXPECT_EQ(bench.player->ReleaseVoice(handles[3]), vhsl::kVhslStaleHandle);
    EXPECT_EQ(bench.Play(0, nullptr), vhsl::kVhslNoFreeVoice) << "the record returns at the next commit";
    bench.Commit();
    std::uint32_t again = 0;
    // Record 3 is the one free record, so this play must land on it.
    ASSERT_EQ(bench.Play(1, &again), 0);
    // The low 16 bits of a handle name the record and the high 16 its generation. Reuse changes
    // the generation, which is how the old handle is told apart from the new one.
    EXPECT_EQ(again & 0xFFFFu, handles[3] & 0xFFFFu) << "the same record";
    EXPECT_NE(again >> 16, handles[3] >> 16);
    EXPECT_EQ(bench.player->SetVoiceVolume(handles[3], 0.5f), vhsl::kVhslStaleHandle) << "an old generation";
    // No commit has run since the play, so the state is 3; after a commit and its passes it
    // becomes 1.
    ASSERT_EQ(bench.player->GetVoiceState(again, &state), 0);
    EXPECT_EQ(state, 3u) << "a pending start counts as playing";
    bench.Commit();
    ASSERT_EQ(bench.player->GetVoiceState(again, &state), 0);
    EXPECT_EQ(state, 1u) << "the looping cue sounds";
}

// The record of an ended sound is collected by the commit after it ends, so both records still
// count after the first commit and one after the second.
TEST(SePlayer, AnUnheldPlayRecyclesWhenItsSoundEnds) {
    PlayerBench bench;
    ASSERT_EQ(bench.Play(0, nullptr), 0);
    ASSERT_EQ(bench.Play(1, nullptr), 0);
    EXPECT_EQ(bench.player->FreeCount2D(), 14u);
    bench.Commit();
    EXPECT_EQ(bench.player->ActiveRecords(), 2u);
    bench.Commit();
    EXPECT_EQ(bench.player->ActiveRecords(), 1u) << "the looping one still sounds";
    EXPECT_EQ(bench.player->StopCategory(0, vhsl::kSeStopAtOnce, 0), 0);
    // The first commit hands on the stop and its passes end the sound; the second returns the
    // record.
    bench.Commit();
    bench.Commit();
    EXPECT_EQ(bench.player->ActiveRecords(), 0u);
    EXPECT_EQ(bench.player->FreeCount2D(), 16u);
}

// No commit runs here, so all the refusals come from the calls themselves, before anything reaches
// the core.
TEST(SePlayer, EveryTimeArgumentStopsAt30000) {
    PlayerBench bench;
    std::uint32_t handle = 0;
    ASSERT_EQ(bench.Play(1, &handle), 0);
    // Gives the three calls one signature so that they share a loop; those that act on no single
    // voice ignore the handle.
    struct Call {
        const char* name;
        int (*call)(CSePlayer*, std::uint32_t handle, std::uint32_t time);
    };
    const Call calls[] = {
        {"SetVoiceStop", [](CSePlayer* p, std::uint32_t h, std::uint32_t t) { return p->SetVoiceStop(h, vhsl::kSeStopFade, t); }},
        {"StopCategory", [](CSePlayer* p, std::uint32_t, std::uint32_t t) { return p->StopCategory(0, vhsl::kSeStopFade, t); }},
        {"SetMasterVolume", [](CSePlayer* p, std::uint32_t, std::uint32_t t) { return p->SetMasterVolume(0.5f, t); }},
    };
    for (const Call& c : calls) {
        // The limit is inclusive. The refused call goes first and must leave the handle usable for
        // the accepted one.
        EXPECT_EQ(c.call(bench.player, handle, 30001), vhsl::kVhslBadArgument) << c.name;
        EXPECT_EQ(c.call(bench.player, handle, 30000), 0) << c.name;
    }
    EXPECT_EQ(bench.player->SetMasterVolume(1.5f, 0), vhsl::kVhslBadArgument);
    // The handle is still held after its fading stop, so the volume is what gets refused here.
    EXPECT_EQ(bench.player->SetVoiceVolume(handle, -0.1f), vhsl::kVhslBadArgument);
    // A valid 2-D handle passed to a 3-D call gets the stale-handle code, not a bad-argument one.
    EXPECT_EQ(bench.player->SetVoicePosition(handle, 1, 2, 3), vhsl::kVhslStaleHandle) << "a 2-D voice";
    vhsl::SSePlayRecord loud;
    loud.sendLevel = 10.5f;
    EXPECT_EQ(bench.player->Play(vhsl::kSeSendLevel, &loud, nullptr), vhsl::kVhslBadArgument);
    vhsl::SSePlay3DRecord placed;
    // A minimum of 5 above a maximum of 2 is refused; raising the maximum to 8 makes the same
    // record valid.
    placed.minDistance = 5.0f;
    placed.maxDistance = 2.0f;
    EXPECT_EQ(bench.player->Play3D(vhsl::kSeOwnDistances, &placed, nullptr), vhsl::kVhslBadArgument);
    placed.maxDistance = 8.0f;
    std::uint32_t placedHandle = 0;
    EXPECT_EQ(bench.player->Play3D(vhsl::kSeOwnDistances, &placed, &placedHandle), 0);
    EXPECT_EQ(bench.player->SetVoicePosition(placedHandle, 1, 2, 3), 0);
}

}  // namespace
