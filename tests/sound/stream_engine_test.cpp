// The stream engine over a streaming voice on the headless mixer: fades measured in passes, the
// stop-fade clamp, a fade-out that ends the stream, pause and a ramped resume, and a quit that
// gives back the file of a start still pending.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "platform/kernel.h"
#include "sound/library/stream_engine.h"
#include "tests/sound/stream_fixture.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/stream_writer.h"

namespace {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using vhsl::CStreamEngine;
using vhsl::SStreamCommandBlock;

// The wave has 48000 frames for each second, and its constant level lets a test run any number of
// passes without the signal changing.
std::vector<std::uint8_t> LongTone(std::uint32_t seconds) { return soundtest::ConstantWave(seconds * 48000, 0x20); }

// Members are destroyed in reverse order, so the engine goes before the work buffer, the stream
// file and the core it uses. Keep it last.
struct EngineBench {
    zorel::test::ScopedSteppedClock clock;
    CoreFixture fixture{{0, 0, 2, 0, 1}};
    zorel::test::MemoryStream memory{LongTone(60)};
    std::vector<std::uint8_t> work = std::vector<std::uint8_t>(65536);
    CStreamEngine engine;

    EngineBench() {
        EXPECT_EQ(fixture.CreateResult(), 0);
        EXPECT_EQ(engine.StartUp(fixture.Core(), work.data(), static_cast<std::uint32_t>(work.size()), 1), 0);
    }
    // The quit test has already called ShutDown when this runs, so a second call has to be
    // harmless.
    ~EngineBench() { engine.ShutDown(); }

    // Returns once the command has taken effect, so a test can look at the engine's state straight
    // away. Tests that need a command still pending call engine.Post themselves.
    void Post(const SStreamCommandBlock& block) {
        ASSERT_EQ(engine.Post(block, true, nullptr), 0);
        Settle();
    }
    // Used after each command and after each run of passes. Without it a test could read a gain
    // from before the last passes.
    void Settle() {
        // The engine looks at its ramps every 5 ms while they run.
        clock->Settle();
        while (!engine.RampsCaughtUp()) clock->Elapse(1);
    }
    // A pass is 10 ms of sound, so a fade of 2000 ms takes 200 passes.
    void Passes(std::uint32_t count) {
        fixture.Run(count);
        Settle();
    }
    // Each call adds a reference to the file, and posting the block hands it to the engine. A
    // caller that doesn't post the block with this file must release the reference itself.
    SStreamCommandBlock StartBlock(std::uint32_t fadeIn) {
        SStreamCommandBlock block;
        block.flags = vhsl::kEngineStart;
        block.file = &memory.file;
        memory.file.AddRef();  // the owner's reference goes with the block
        block.start.fadeIn = fadeIn;
        return block;
    }
};

SStreamCommandBlock StopBlock(std::uint32_t fade, std::uint32_t rule = 0) {
    SStreamCommandBlock block;
    block.flags = vhsl::kEngineStop;
    block.stop = {rule, fade, vhsl::kCurveLinear};
    return block;
}

TEST(StreamEngine, AFadeInMeasuredWithinOnePass) {
    EngineBench bench;
    bench.Post(bench.StartBlock(2000));
    EXPECT_EQ(bench.engine.StartInFlight(), 0u);
    EXPECT_NE(bench.engine.StateFlags() & vhsl::kEnginePlaying, 0u);
    EXPECT_EQ(bench.engine.Voice().State(), vhsl::kStreamPlaying);
    bench.Passes(100);
    // 100 passes are 1000 of the 2000 ms. One pass moves the gain by 10 / 2000 = 0.005, so the
    // tolerance allows an error of just one pass.
    EXPECT_NEAR(bench.engine.FadeValue(), 0.5f, 0.0051f);
    bench.Passes(99);
    // After 199 passes the fade must still be running. The next one completes it, and the gain
    // then has to be exactly 1.
    EXPECT_NE(bench.engine.StateFlags() & vhsl::kEngineFadingIn, 0u);
    bench.Passes(1);
    EXPECT_EQ(bench.engine.StateFlags() & vhsl::kEngineFadingIn, 0u);
    EXPECT_EQ(bench.engine.FadeValue(), 1.0f);
    EXPECT_EQ(bench.engine.TotalGain(), 1.0f);
}

TEST(StreamEngine, AStopFadeIsClampedAndAFadeOutEndsTheStream) {
    EngineBench bench;
    bench.Post(bench.StartBlock(0));
    bench.Post(StopBlock(40000));
    EXPECT_EQ(bench.engine.FadeDuration(), 30000.0f);
    EXPECT_NE(bench.engine.StateFlags() & vhsl::kEngineFadingOut, 0u);
    // A shorter fade restarts it.
    bench.Post(StopBlock(100));
    EXPECT_EQ(bench.engine.FadeDuration(), 100.0f);
    // 120 ms, a little past the fade of 100 ms. No flag may be left after it, not even the playing
    // one, and the voice has stopped without another command.
    bench.Passes(12);
    EXPECT_EQ(bench.engine.StateFlags(), 0u);
    EXPECT_EQ(bench.engine.Voice().State(), vhsl::kStreamStopped);
}

TEST(StreamEngine, StopOverlapRules) {
    // Rule 0 takes the new fade, 1 the longer of the two, 2 the shorter, and 3 keeps the running
    // one. Rules 1 and 2 appear with 500 and with 3000 because one value alone would not tell them
    // from rules 3 and 0.
    struct Case {
        std::uint32_t rule;
        std::uint32_t second;
        float duration;  // of the fade afterwards
    };
    // A fade-out of 2000 is running; a second stop arrives with 500 or 2000 + more.
    const Case cases[] = {
        {0, 500, 500.0f}, {1, 500, 2000.0f}, {2, 500, 500.0f}, {3, 500, 2000.0f},
        {1, 3000, 3000.0f}, {2, 3000, 2000.0f},
    };
    for (const Case& c : cases) {
        EngineBench bench;
        bench.Post(bench.StartBlock(0));
        bench.Post(StopBlock(2000));
        bench.Post(StopBlock(c.second, c.rule));
        EXPECT_EQ(bench.engine.FadeDuration(), c.duration) << "rule " << c.rule << " fade " << c.second;
    }
}

TEST(StreamEngine, PauseAtOnceThenAResumeRampedOver500Ms) {
    EngineBench bench;
    bench.Post(bench.StartBlock(0));
    SStreamCommandBlock pause;
    pause.flags = vhsl::kEnginePause;
    bench.Post(pause);
    // No pass has run since the pause was posted, so the gain dropped without a ramp.
    EXPECT_EQ(bench.engine.PauseGain(), 0.0f);
    EXPECT_NE(bench.engine.StateFlags() & vhsl::kEnginePaused, 0u);
    EXPECT_EQ(bench.engine.Voice().State(), vhsl::kStreamPaused);
    SStreamCommandBlock resume;
    resume.flags = vhsl::kEngineResume;
    resume.resumeFade = 500;
    bench.Post(resume);
    // The voice plays again from the start of the ramp, since the gain can only be heard rising on
    // a running voice.
    EXPECT_EQ(bench.engine.Voice().State(), vhsl::kStreamPlaying);
    EXPECT_EQ(bench.engine.StateFlags() & vhsl::kEnginePaused, 0u);
    bench.Passes(25);
    // 25 passes are 250 of the 500 ms. A pass is worth 0.02 here, hence the wider tolerance.
    EXPECT_NEAR(bench.engine.PauseGain(), 0.5f, 0.021f);
    EXPECT_NE(bench.engine.StateFlags() & vhsl::kEngineResuming, 0u);
    bench.Passes(25);
    EXPECT_EQ(bench.engine.PauseGain(), 1.0f);
    EXPECT_EQ(bench.engine.StateFlags() & vhsl::kEngineResuming, 0u);
}

TEST(StreamEngine, AQuitGivesBackTheFileOfAPendingStart) {
    for (int round = 0; round < 3; ++round) {
        EngineBench bench;
        // Read before StartBlock adds its reference, so this is the count that the quit has to
        // restore.
        const std::uint32_t before = bench.memory.file.ReferenceCount();
        // Posted without Settle, so the quit may come before or after the engine has picked up the
        // start. The reference must come back either way.
        ASSERT_EQ(bench.engine.Post(bench.StartBlock(0), true, nullptr), 0);
        EXPECT_GE(bench.memory.file.ReferenceCount(), before);
        bench.engine.ShutDown();
        EXPECT_EQ(bench.memory.file.ReferenceCount(), before);
        EXPECT_EQ(bench.engine.StartInFlight(), 0u);
    }
}

TEST(StreamEngine, AStartOfANonStreamFailsWithTheErrorFlag) {
    EngineBench bench;
    // Declared after the bench and so destroyed before it. The engine must have let go of this
    // file by then.
    zorel::test::MemoryStream junk(std::vector<std::uint8_t>(300, 0x55));
    // StartBlock took a reference on the bench's own file. The block is about to carry another
    // file, so that reference is released by hand.
    SStreamCommandBlock block = bench.StartBlock(0);
    (void)bench.memory.file.Release();
    block.file = &junk.file;
    junk.file.AddRef();
    bench.Post(block);
    // The whole state is compared: a failed start leaves the error flag alone, with no playing or
    // fading flag beside it.
    EXPECT_EQ(bench.engine.StateFlags(), vhsl::kEngineError);
    EXPECT_EQ(junk.file.ReferenceCount(), 0u);
    EXPECT_EQ(bench.engine.Post(SStreamCommandBlock{}, false, nullptr), 0);  // empty: nothing
}

}  // namespace
