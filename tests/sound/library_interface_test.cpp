// The library's shared rules across its four kinds of object: the block-size rule, one
// registration slot per player kind, the 30000 ms bound of every time argument and the
// commit's empty mask.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_fixture.h"
#include "sound/library/se_player.h"
#include "sound/library/stream_player.h"
#include "sound/library/voice_player.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

using soundtest::CoreFixture;

// Creates a kind's object in a block `shortBy` bytes under its size; the result and whether
// the out pointer stayed null.
struct Kind {
    const char* name;
    std::function<std::pair<int, bool>(vhsl::CVhslDeviceCore*, std::size_t shortBy)> create;
};

// Builds one player in a block exactly as large as GetMemorySize asks, but tells Create it is
// `shortBy` bytes smaller. With 0 the creation can succeed, with 1 it meets the size check. The
// block is local, so the player has to be destroyed before the function returns.
template <typename Player, typename Params>
std::pair<int, bool> CreateIn(vhsl::CVhslDeviceCore* core, const Params& params, std::size_t shortBy) {
    std::vector<std::uint8_t> block(Player::GetMemorySize(params));
    // A deliberately non-null start value, never dereferenced: only if Create itself writes null
    // on refusal does `null` come out true. Starting from nullptr would hide a Create that leaves
    // the out pointer alone.
    Player* player = reinterpret_cast<Player*>(&block);
    const int r = Player::Create(&player, core, &params, block.data(), block.size() - shortBy);
    const bool null = player == nullptr;
    // Reached after a refusal too, then with a null pointer. After a success it also gives the
    // core's slot back, so the next creation of the same kind on that core isn't answered with
    // kVhslTaken.
    Player::Destroy(player);
    return {r, null};
}

// The kinds share one pattern: each lambda returns the result code and whether the out pointer
// ended up null. A refusal has to read {kVhslBadArgument, true}, a success {0, false}.
TEST(SoundLibrary, ABlockOneByteShortIsRefusedForEveryKind) {
    CoreFixture fixture({0, 0, 2, 0, 1});
    std::vector<std::uint8_t> work(65536);
    const Kind kinds[] = {
        {"device core",
         [](vhsl::CVhslDeviceCore*, std::size_t shortBy) {
             const vhsl::SVhslDeviceCreateParams params{vhsl::kCoreMasterLimiter | vhsl::kCoreMeters, 0, 2, 0, 2};
             std::vector<std::uint8_t> block(vhsl::CVhslDeviceCore::GetMemorySize(params));
             // The same non-null marker as in CreateIn, written out here because the core's Create
             // takes no parent core and so doesn't fit the template.
             vhsl::CVhslDeviceCore* core = reinterpret_cast<vhsl::CVhslDeviceCore*>(&block);
             const int r = vhsl::CVhslDeviceCore::Create(&core, &params, block.data(), block.size() - shortBy);
             const bool null = core == nullptr;
             vhsl::CVhslDeviceCore::Destroy(core);
             return std::pair{r, null};
         }},
        {"sound-effect player",
         [](vhsl::CVhslDeviceCore* core, std::size_t shortBy) {
             return CreateIn<vhsl::CSePlayer>(core, vhsl::SSePlayerCreateParams{0, 2, 2, 8, 5, 3}, shortBy);
         }},
        {"stream player",
         [&work](vhsl::CVhslDeviceCore* core, std::size_t shortBy) {
             // The stream player is handed `work` by pointer and size, so the buffer is captured
             // by reference and outlives both creations. They may share it because the first is
             // refused and the second player is gone before the lambda returns.
             return CreateIn<vhsl::CStreamPlayer>(
                 core, vhsl::SStreamPlayerCreateParams{0, static_cast<std::uint32_t>(work.size()), work.data(), 1},
                 shortBy);
         }},
        {"voice player",
         [](vhsl::CVhslDeviceCore* core, std::size_t shortBy) {
             return CreateIn<vhsl::CVoicePlayer>(core, vhsl::SVoicePlayerCreateParams{0, 2, 32768, 0, 1}, shortBy);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        if (std::string(kind.name) == "device core") {
            // A second core on the shared test engine: only the size check is reached.
            EXPECT_EQ(kind.create(nullptr, 1), (std::pair{vhsl::kVhslBadArgument, true}));
            continue;
        }
        EXPECT_EQ(kind.create(fixture.Core(), 1), (std::pair{vhsl::kVhslBadArgument, true}));
        // The same call with the full size shows that the missing byte alone caused the refusal
        // above, and not some other parameter.
        EXPECT_EQ(kind.create(fixture.Core(), 0), (std::pair{0, false}));
    }
}

// Fills the core's stream slots and asks for one more, then does the same for the single voice
// slot. The core flag raises the stream limit from 4 to 8 but leaves the voice limit at one.
TEST(SoundLibrary, PlayerSlotsAreLimited) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t streamSlots;
    };
    for (const Case c : {Case{0, 4}, Case{vhsl::kCoreEightStreamPlayers, 8}}) {
        SCOPED_TRACE(c.streamSlots);
        CoreFixture fixture({c.flags, 0, 2, 0, 1});
        // Nine separate 65536-byte buffers: eight for the larger limit and one for the attempt
        // beyond it, so no two players share work memory.
        std::vector<std::uint8_t> work(65536 * 9);
        const vhsl::SStreamPlayerCreateParams first{0, 65536, work.data(), 1};
        std::vector<std::vector<std::uint8_t>> blocks;
        std::vector<vhsl::CStreamPlayer*> players;
        // The bound is inclusive on purpose. With 4 slots, i runs from 0 to 4: the first four
        // creations return 0 and the fifth, i = 4, returns kVhslTaken.
        for (std::uint32_t i = 0; i <= c.streamSlots; ++i) {
            vhsl::SStreamPlayerCreateParams params = first;
            params.buffer = work.data() + 65536 * i;
            // Growing the outer vector moves the inner ones, which keep their heap storage.
            // Players already built in earlier blocks therefore stay at their addresses.
            blocks.emplace_back(vhsl::CStreamPlayer::GetMemorySize(params));
            vhsl::CStreamPlayer* player = nullptr;
            const int r = vhsl::CStreamPlayer::Create(&player, fixture.Core(), &params, blocks.back().data(),
                                                      blocks.back().size());
            EXPECT_EQ(r, i < c.streamSlots ? 0 : vhsl::kVhslTaken) << i;
            if (player != nullptr) players.push_back(player);
        }
        // The vector holds bare pointers, so nothing destroys the players by itself. It has to
        // happen here, while their blocks and the fixture's core still exist.
        for (vhsl::CStreamPlayer* p : players) vhsl::CStreamPlayer::Destroy(p);

        const vhsl::SVoicePlayerCreateParams voice{0, 1, 32768, 0, 1};
        std::vector<std::uint8_t> a(vhsl::CVoicePlayer::GetMemorySize(voice));
        // The second voice player gets a full-sized block of its own, which leaves the occupied
        // slot as the reason for its refusal.
        std::vector<std::uint8_t> b(a.size());
        vhsl::CVoicePlayer* one = nullptr;
        vhsl::CVoicePlayer* two = nullptr;
        ASSERT_EQ(vhsl::CVoicePlayer::Create(&one, fixture.Core(), &voice, a.data(), a.size()), 0);
        EXPECT_EQ(vhsl::CVoicePlayer::Create(&two, fixture.Core(), &voice, b.data(), b.size()), vhsl::kVhslTaken);
        EXPECT_EQ(two, nullptr);
        vhsl::CVoicePlayer::Destroy(one);
    }
}

// Sets up one live object of each player kind, then passes each listed call a time just above the
// bound and one exactly on it. The objects are shared by the calls, so the order of the table is
// also the order in which their states change.
TEST(SoundLibrary, EveryTimeArgumentRefuses30001AndTakes30000) {
    CoreFixture fixture({0, 0, 2, 0, 1});
    std::vector<std::uint8_t> work(65536);
    const vhsl::SStreamPlayerCreateParams streamParams{0, 65536, work.data(), 1};
    std::vector<std::uint8_t> streamBlock(vhsl::CStreamPlayer::GetMemorySize(streamParams));
    vhsl::CStreamPlayer* stream = nullptr;
    ASSERT_EQ(vhsl::CStreamPlayer::Create(&stream, fixture.Core(), &streamParams, streamBlock.data(), streamBlock.size()),
              0);
    const vhsl::SVoicePlayerCreateParams voiceParams{0, 2, 32768, 0, 1};
    std::vector<std::uint8_t> voiceBlock(vhsl::CVoicePlayer::GetMemorySize(voiceParams));
    vhsl::CVoicePlayer* voice = nullptr;
    ASSERT_EQ(vhsl::CVoicePlayer::Create(&voice, fixture.Core(), &voiceParams, voiceBlock.data(), voiceBlock.size()), 0);
    const vhsl::SSePlayerCreateParams seParams{0, 1, 1, 8, 4, 0};
    std::vector<std::uint8_t> seBlock(vhsl::CSePlayer::GetMemorySize(seParams));
    vhsl::CSePlayer* se = nullptr;
    ASSERT_EQ(vhsl::CSePlayer::Create(&se, fixture.Core(), &seParams, seBlock.data(), seBlock.size()), 0);
    std::uint32_t handle = 0;
    const vhsl::SSePlayRecord play;
    // SetVoiceStop below needs a handle from a real request. No bank has been added and nothing is
    // committed; Play still answers 0.
    ASSERT_EQ(se->Play(0, &play, &handle), 0);

    struct Call {
        const char* name;
        std::function<int(std::uint32_t)> call;
    };
    // The lambdas capture the players and the handle by reference, so they may run only before the
    // Destroy calls at the end.
    const std::vector<Call> calls = {
        {"stream Pause", [&](std::uint32_t t) { return stream->Pause(t); }},
        {"stream Resume", [&](std::uint32_t t) { return stream->Resume(t); }},
        {"stream SetVolume", [&](std::uint32_t t) { return stream->SetVolume(0.5f, t); }},
        {"stream SetMasterVolume", [&](std::uint32_t t) { return stream->SetMasterVolume(0.5f, t); }},
        {"stream SetGroupVolume", [&](std::uint32_t t) { return stream->SetGroupVolume(1, 0.5f, t); }},
        {"stream Stop",
         [&](std::uint32_t t) {
             // Stop takes its time inside a record, not as an argument; the bound has to hold for
             // that field as well.
             const vhsl::SStreamStopRecord stop{0, t, vhsl::kCurveLinear};
             return stream->Stop(&stop);
         }},
        {"voice Pause", [&](std::uint32_t t) { return voice->Pause(0, 1, t); }},
        {"voice SetVolume", [&](std::uint32_t t) { return voice->SetVolume(0, 0.5f, t); }},
        {"voice Stop", [&](std::uint32_t t) { return voice->Stop(0, t, vhsl::kCurveLinear); }},
        {"sound-effect SetVoiceStop", [&](std::uint32_t t) { return se->SetVoiceStop(handle, vhsl::kSeStopFade, t); }},
        {"sound-effect StopCategory", [&](std::uint32_t t) { return se->StopCategory(0, vhsl::kSeStopFade, t); }},
        {"sound-effect SetMasterVolume", [&](std::uint32_t t) { return se->SetMasterVolume(0.5f, t); }},
    };
    for (const Call& c : calls) {
        // The refused time goes first. The accepted call after it then also shows that a refusal
        // leaves the object usable.
        EXPECT_EQ(c.call(30001), vhsl::kVhslBadArgument) << c.name;
        EXPECT_EQ(c.call(30000), 0) << c.name;
    }
    // The players go before their blocks and the core, which are locals released at the end of the
    // test.
    vhsl::CSePlayer::Destroy(se);
    vhsl::CVoicePlayer::Destroy(voice);
    vhsl::CStreamPlayer::Destroy(stream);
}

// A play request stays pending until a commit whose mask covers it. The test commits first with a
// mask that misses it, then with 0, and compares the number of active voices after each.
TEST(SoundLibrary, ACommitMaskOfZeroActsAsEveryBit) {
    CoreFixture fixture({0, 0, 2, 0, 1});
    databuild::WaveBank source;
    databuild::WaveBankCue cue;
    databuild::WaveBankEntry entry;
    entry.length = 4800;
    // The entry loops so that the voice can't run out during the passes and still counts as active
    // when it is checked.
    entry.flags = vhsl::impl::se::kEntryLoop;
    entry.data = databuild::PcmBytes(std::vector<std::int16_t>(4800, 0x1000));
    cue.entries = {entry};
    source.cues = {cue};
    const databuild::WrittenWaveBank bank = databuild::WriteWaveBank(source);
    const vhsl::SSePlayerCreateParams params{0, 1, 1, 8, 4, 0};
    std::vector<std::uint8_t> block(vhsl::CSePlayer::GetMemorySize(params));
    vhsl::CSePlayer* se = nullptr;
    ASSERT_EQ(vhsl::CSePlayer::Create(&se, fixture.Core(), &params, block.data(), block.size()), 0);
    // SBankData only points into the vectors of `bank`, so `bank` has to stay alive and unchanged
    // while the player uses it.
    const vhsl::impl::se::SBankData data{bank.block.data(), bank.block.size(), bank.waveData.data(),
                                         bank.waveData.size()};
    ASSERT_EQ(se->AddBank(0, 0, &data), 0);
    const vhsl::SSePlayRecord play;
    std::uint32_t handle = 0;
    ASSERT_EQ(se->Play(0, &play, &handle), 0);
    ASSERT_EQ(fixture.Core()->Commit(vhsl::kCommitListener), 0);
    // The passes run before the count is read; without them a count of 0 would prove nothing,
    // since no mixing would have taken place.
    fixture.Run(2);
    EXPECT_EQ(se->Core().ActiveCount(), 0u) << "a mask without bit 0 leaves the request pending";
    ASSERT_EQ(fixture.Core()->Commit(0), 0);
    fixture.Run(2);
    EXPECT_EQ(se->Core().ActiveCount(), 1u);
    std::uint32_t state = 0;
    // The handle was given out by Play before either commit and still names the voice once it has
    // started.
    ASSERT_EQ(se->GetVoiceState(handle, &state), 0);
    EXPECT_EQ(state, 1u);
    vhsl::CSePlayer::Destroy(se);
}

}  // namespace
