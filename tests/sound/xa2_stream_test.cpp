// Streaming voices on a device core over the headless mixer: whole memory streams, loop points,
// pausing, the folded position of a looping stream and a start that waits paused.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core_fixture.h"
#include "platform/kernel.h"
#include "sound/library/xa2_stream.h"
#include "tests/sound/stream_fixture.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/stream_writer.h"

namespace {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using vhsl::CVhslXA2Stream;

std::vector<std::uint8_t> Tone(std::uint32_t frames, std::optional<databuild::WaveLoop> loop = std::nullopt) {
    return soundtest::ConstantWave(frames, 0x20, loop);  // a constant 0.25
}

struct Events {
    std::mutex mutex;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    static void Record(std::uint32_t event, std::uint32_t state, void* self) {
        auto* events = static_cast<Events*>(self);
        std::lock_guard lock(events->mutex);
        events->seen.emplace_back(event, state);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Take() {
        std::lock_guard lock(mutex);
        return seen;
    }
};

// A stream on a voice of its own, over a core with one category.
struct StreamBench {
    zorel::test::ScopedSteppedClock clock;
    CoreFixture fixture{{0, 0, 2, 0, 1}};
    zorel::test::MemoryStream memory;
    vhsl::CVhslReaderHolder holder;
    CVhslXA2Stream stream;
    Events events;

    explicit StreamBench(std::vector<std::uint8_t> bytes) : memory(std::move(bytes)) {
        EXPECT_EQ(fixture.CreateResult(), 0);
        EXPECT_EQ(holder.OpenSource(&memory.file, 0, 0), pa::kOk);
        EXPECT_EQ(holder.Seek(vhsl::kSeekSamples, 0), pa::kOk);
        EXPECT_EQ(stream.StartThread(fixture.Core()), pa::kOk);
        stream.SetCallback(&Events::Record, &events);
    }
    ~StreamBench() {
        stream.StopThread();
        (void)holder.CloseSource();
    }
    vhsl::SStreamStart Start(std::int32_t loops, std::uint32_t flags = 0) {
        vhsl::SStreamStart start;
        start.holder = &holder;
        start.loopCount = loops;
        start.streamFlags = flags;
        start.outputKind = 1;
        return start;
    }
    std::uint32_t Queued() {
        pa::VoiceState state;
        stream.Output().Voice()->GetState(&state);
        return state.buffersQueued;
    }
    // Passes one at a time, each followed by the stream thread settling; then time for its
    // next look at the position.
    void Passes(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) fixture.Run(1);
        // Until the stream's thread has looked at the voice since (it does every 10 ms): the
        // position it keeps holds still over a few of its looks.
        std::uint64_t before = ~std::uint64_t{0};
        for (int i = 0; i < 200; ++i) {
            clock->Elapse(25);
            std::uint64_t played = 0;
            stream.GetPositionPair(nullptr, &played);
            if (played == before) break;
            before = played;
        }
    }
    [[nodiscard]] bool WaitForState(std::uint32_t state) {
        for (int i = 0; i < 400; ++i) {
            if (stream.State() == state) return true;
            clock->Elapse(5);
        }
        return false;
    }
};

TEST(StreamingVoice, CommandsNeedTheThread) {
    CVhslXA2Stream stream;
    EXPECT_EQ(stream.Stop(), vhsl::kComNotInitialised);
    EXPECT_EQ(stream.StartThread(nullptr), vhsl::kComPointer);
    vhsl::SFilterParameters invalid;
    invalid.type = 1;
    invalid.frequency = 5.0f;
    EXPECT_EQ(stream.SetFilter(0, invalid), vhsl::kComInvalidArgument);
}

TEST(StreamingVoice, AMemoryStreamGoesAsOneBufferAndEnds) {
    StreamBench bench(Tone(4800));
    ASSERT_EQ(bench.stream.Start(bench.Start(0)), pa::kOk);
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamPlaying);
    EXPECT_EQ(bench.Queued(), 1u);
    bench.Passes(3);
    vhsl::SStreamPosition position;
    EXPECT_EQ(bench.stream.GetPosition(&position), vhsl::kStreamPlaying);
    EXPECT_EQ(position.samplesPlayed, 1440u);
    EXPECT_EQ(position.position, 1440u * 10000 / 4800);
    bench.Passes(10);
    ASSERT_TRUE(bench.WaitForState(vhsl::kStreamStopped));
    using Seen = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(bench.events.Take(), (Seen{{0, 1}, {0, 0}}));
    EXPECT_EQ(bench.stream.Stop(), pa::kFalse);  // nothing left to stop
    // The stream's thread publishes the stopped state before it lets its voice go; the command
    // just answered orders this read after that.
    EXPECT_EQ(bench.stream.Output().Voice(), nullptr);
}

TEST(StreamingVoice, LoopCountTwoPassesTheLoopPointTwice) {
    StreamBench bench(Tone(4800, databuild::WaveLoop{0, 4799, false}));
    ASSERT_EQ(bench.stream.Start(bench.Start(2)), pa::kOk);
    EXPECT_TRUE(bench.stream.IsLooping() == false);  // both loops are already submitted
    bench.Passes(32);
    ASSERT_TRUE(bench.WaitForState(vhsl::kStreamStopped));
    std::uint32_t loops = 0;
    for (const auto& [event, state] : bench.events.Take()) loops += event == vhsl::kStreamEventLoop ? 1 : 0;
    EXPECT_EQ(loops, 2u);
    EXPECT_EQ(bench.events.Take().back(), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
}

// The engine's information asks whether a stream loops from the game's thread while the stream's
// own thread starts it, submits its loops and takes a new count.
TEST(StreamingVoice, TheLoopsLeftAreReadFromAnotherThreadWhileTheStreamChangesThem) {
    StreamBench bench(Tone(4800, databuild::WaveLoop{0, 4799, false}));
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    std::thread game([&] {
        while (!done.load()) {
            vhsl::SStreamPosition position;
            (void)bench.stream.GetPosition(&position);
            (void)bench.stream.IsLooping();
            looks.fetch_add(1);
        }
    });
    EXPECT_EQ(bench.stream.Start(bench.Start(2)), pa::kOk);
    EXPECT_FALSE(bench.stream.IsLooping());  // both loops are already submitted
    EXPECT_EQ(bench.stream.SetLoopCount(3), pa::kOk);
    EXPECT_TRUE(bench.stream.IsLooping());
    while (looks.load() < 100) std::this_thread::yield();
    done = true;
    game.join();
    vhsl::SStreamPosition position;
    (void)bench.stream.GetPosition(&position);
    EXPECT_EQ(position.loopsLeft, 3);
}

TEST(StreamingVoice, PausingAndAStartThatWaitsPaused) {
    StreamBench bench(Tone(48000));
    ASSERT_EQ(bench.stream.Start(bench.Start(0, vhsl::kStreamStartPaused)), pa::kOk);
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamPaused);
    EXPECT_EQ(bench.Queued(), 1u);
    bench.Passes(2);
    vhsl::SStreamPosition position;
    (void)bench.stream.GetPosition(&position);
    EXPECT_EQ(position.samplesPlayed, 0u);
    EXPECT_EQ(bench.stream.Pause(true), pa::kFalse);
    EXPECT_EQ(bench.stream.Pause(false), pa::kOk);
    EXPECT_EQ(bench.stream.Pause(false), pa::kFalse);
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamPlaying);
    bench.Passes(2);
    (void)bench.stream.GetPosition(&position);
    EXPECT_EQ(position.samplesPlayed, 960u);
    EXPECT_EQ(bench.stream.Pause(true), pa::kOk);
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamPaused);
    EXPECT_EQ(bench.stream.SetVolume(0.5f), pa::kOk);
    EXPECT_EQ(bench.stream.SetPan3(0.0f, 0.0f), pa::kFalse);  // only with the depth pan
    EXPECT_EQ(bench.stream.SetPan(0.5f), pa::kOk);
    EXPECT_EQ(bench.stream.Stop(), pa::kFalse);  // the loop ended it; the stop finds nothing
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamStopped);
}

TEST(StreamingVoice, ALoopingPositionFoldsBackToTheLoopStart) {
    StreamBench bench(Tone(4800, databuild::WaveLoop{1000, 4799, false}));
    ASSERT_EQ(bench.stream.Start(bench.Start(-1)), pa::kOk);
    for (int i = 0; i < 30; ++i) {
        bench.Passes(1);
        std::uint32_t position = 0;
        std::uint64_t played = 0;
        bench.stream.GetPositionPair(&position, &played);
        EXPECT_LT(position, 4800u);
        if (played >= 4800) {
            EXPECT_EQ(position, 1000 + (played - 1000) % 3800) << played;
        }
    }
    std::uint64_t played = 0;
    bench.stream.GetPositionPair(nullptr, &played);
    EXPECT_EQ(played, 30u * 480);
    EXPECT_EQ(bench.stream.Stop(), pa::kFalse);
    EXPECT_EQ(bench.stream.State(), vhsl::kStreamStopped);
}

}  // namespace
