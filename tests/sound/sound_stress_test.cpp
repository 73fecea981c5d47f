// Two threads throw random plays, stops, pauses, volumes and commits at two stream players and a
// voice player while the mixer runs passes; then everything shuts down cleanly and every file
// reference is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "platform/kernel.h"
#include "sound/library/stream_player.h"
#include "sound/library/voice_player.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/stream_writer.h"

namespace {

using soundtest::CoreFixture;

constexpr int kSteps = 5000;  // per thread

// A looping clip repeats from its first quarter to its last frame: 9600 frames loop from 2400 to
// 9599.
std::vector<std::uint8_t> Clip(std::uint32_t frames, bool loops) {
    return soundtest::ConstantWave(frames, 0x0C,
                                   loops ? std::optional(databuild::WaveLoop{frames / 4, frames - 1, false}) : std::nullopt);
}

TEST(SoundStress, RandomRequestsFromTwoThreadsThenACleanShutdown) {
    CoreFixture fixture({0, 0, 2, 0, 2});
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    // Both threads play from these same three files, and the files must outlive the players that
    // refer to them.
    std::vector<std::unique_ptr<zorel::test::MemoryStream>> files;
    files.push_back(std::make_unique<zorel::test::MemoryStream>(Clip(2400, false)));
    files.push_back(std::make_unique<zorel::test::MemoryStream>(Clip(9600, true)));
    files.push_back(std::make_unique<zorel::test::MemoryStream>(Clip(48000, false)));

    std::vector<std::uint8_t> work[2] = {std::vector<std::uint8_t>(65536), std::vector<std::uint8_t>(65536)};
    std::vector<std::uint8_t> streamBlocks[2];
    vhsl::CStreamPlayer* streams[2] = {};
    for (int i = 0; i < 2; ++i) {
        const vhsl::SStreamPlayerCreateParams params{0, 65536, work[i].data(), static_cast<std::uint32_t>(3 + i)};
        // The player is built inside this block, so the size is asked for first and the block must
        // not be resized while the player exists.
        streamBlocks[i].resize(vhsl::CStreamPlayer::GetMemorySize(params));
        ASSERT_EQ(vhsl::CStreamPlayer::Create(&streams[i], core, &params, streamBlocks[i].data(),
                                              streamBlocks[i].size()),
                  0);
    }
    const vhsl::SVoicePlayerCreateParams voiceParams{0, 2, 32768, 0, 2};
    std::vector<std::uint8_t> voiceBlock(vhsl::CVoicePlayer::GetMemorySize(voiceParams));
    vhsl::CVoicePlayer* voices = nullptr;
    ASSERT_EQ(vhsl::CVoicePlayer::Create(&voices, core, &voiceParams, voiceBlock.data(), voiceBlock.size()), 0);

    // Both workers add to this, so it is atomic; it is read after both joins.
    std::atomic<int> failures{0};
    const auto worker = [&](unsigned seed, vhsl::CStreamPlayer* stream, bool runsPasses) {
        // Fixed seeds give each thread the same requests on each run; how the two threads
        // interleave still varies.
        std::mt19937 random(seed);
        std::uint32_t lastHandle = 0;
        for (int step = 0; step < kSteps; ++step) {
            zorel::test::MemoryStream& file = *files[random() % files.size()];
            const std::uint32_t fade = random() % 3 == 0 ? 0 : random() % 200;
            int r = 0;
            switch (random() % 10) {
                case 0:
                case 1: {
                    vhsl::SStreamPlayRecord record;
                    // The cast comes before the subtraction, so the result is -1, 0 or 1; an
                    // unsigned 0 - 1 would wrap.
                    record.loopCount = static_cast<std::int32_t>(random() % 3) - 1;
                    record.fadeIn = fade;
                    record.flags = random() % 5 == 0 ? vhsl::kStartPaused : 0;
                    r = stream->Play(&file.file, 0, &record);
                    break;
                }
                case 2: {
                    const vhsl::SStreamStopRecord stop{static_cast<std::uint32_t>(random() % 4), fade, 1};
                    r = stream->Stop(&stop);
                    break;
                }
                case 3: r = random() % 2 == 0 ? stream->Pause(fade) : stream->Resume(fade); break;
                case 4: r = stream->SetVolume(static_cast<float>(random() % 11) / 10.0f, fade); break;
                case 5: {
                    vhsl::SVoicePlayRecord record;
                    // Steps of 0.1 across the range: 0 gives -1, 10 gives 0 and 20 gives 1.
                    record.pan = static_cast<float>(random() % 21) / 10.0f - 1.0f;
                    r = voices->Play(random() % 4, &file.file, 0, &record, &lastHandle);
                    break;
                }
                case 6:
                    // The voice player is shared, so the other thread may have replaced this
                    // thread's voice in the meantime, and lastHandle is 0 until a first play. A
                    // bad argument is therefore an expected answer here.
                    r = random() % 2 == 0 ? voices->StopHandle(lastHandle, fade, 1) : voices->Stop(0, fade, 1);
                    if (r == vhsl::kVhslBadArgument) r = 0;  // a replaced handle
                    break;
                case 7: r = voices->Pause(0, random() % 2, fade); break;
                // Cases 8 and 9 land here, so about a fifth of the steps commit.
                default: r = core->Commit(0); break;
            }
            if (r != 0) failures.fetch_add(1);
            // Only the second worker runs passes, 1 to 3 on every fourth step, so the mixer has a
            // single driver here while requests from the first worker can arrive during a pass.
            if (runsPasses && step % 4 == 0) {
                if (!fixture.Headless()->RunPasses(1 + random() % 3)) failures.fetch_add(1);
            }
        }
    };
    std::thread first(worker, 11u, streams[0], false);
    std::thread second(worker, 23u, streams[1], true);
    // The workers use the locals above by reference, so both must end before the shutdown below
    // begins.
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);

    // Everything stops; the engines settle; the players and the core go.
    const vhsl::SStreamStopRecord stopNow{0, 0, 1};
    for (vhsl::CStreamPlayer* stream : streams) EXPECT_EQ(stream->Stop(&stopNow), 0);
    EXPECT_EQ(voices->Stop(0, 0, 1), 0);
    // Until every engine has carried out its stop: a stop that found its engine's slot taken goes
    // at a later commit, and a stream that was draining its last buffer sees the stop only at its
    // next look.
    const auto stopped = [](vhsl::CStreamEngine& engine) {
        const std::uint32_t voice = engine.Voice().State();
        return (engine.State() & vhsl::kEnginePlaying) == 0 && voice != vhsl::kStreamPlaying &&
               voice != vhsl::kStreamPaused;
    };
    const auto allStopped = [&] {
        for (vhsl::CStreamPlayer* stream : streams) {
            if (!stopped(stream->Engine())) return false;
        }
        for (std::uint32_t i = 0; i < voices->Channels().Count(); ++i) {
            if (!stopped(*voices->Channels().Engine(i))) return false;
        }
        return true;
    };
    // Each round commits, runs a pass so that requests can be carried out, and yields to other
    // threads before it looks again. The body runs at least once, and the loop ends only when all
    // engines have stopped.
    do {
        EXPECT_EQ(core->Commit(0), 0);
        fixture.Run(1);
        platform::YieldThread();
    } while (!allStopped());
    // The players go while the core, their memory blocks and the files still exist. The reference
    // counts are checked after that, so a reference still held by a player cannot blur the result.
    vhsl::CVoicePlayer::Destroy(voices);
    for (vhsl::CStreamPlayer* stream : streams) vhsl::CStreamPlayer::Destroy(stream);
    for (const auto& file : files) EXPECT_EQ(file->file.ReferenceCount(), 0u);
}

}  // namespace
