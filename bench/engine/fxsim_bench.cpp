// The headless effect player's frame with 10000 live particles from two continuous emitters (each
// forty-five hundred billboards a second living 1.1 s, on a sphere and in a box): emission, the
// particles' step and the cull, against the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/system/system.h"
#include "tools/fxsim/fx_player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSystemBytes = 128u << 20;
// Sixty steps of 1/30 s are 2 s, longer than the 1.1 s life, so particles are already dying as
// fast as they are born when the timing starts.
constexpr int kWarmUpFrames = 60;

// Each emitter keeps about 4545 x 1.1 = 5000 particles alive, so the two make up the 10000. A
// change to the rate or to the life at 0x68 moves that number and the 9000 floor checked after the
// run.
const char* const kTwoEmitters = R"(
effect
container
  particles
    element billboard
      element-flags 0x120
      pages 8 16
      template u16 0x2A 23
      template u32 0x30 0xFFFFD060
      template f32 0x34 0.25
      template f32 0x38 0.25
      template f32 0x68 1.1
      attribute 6 0x50
      attribute 39 0x70
      layer 1
      frames 1 12.0  0 0 0.25 1  0.25 0 0.5 1  0.5 0 0.75 1  0.75 0 1 1
      animate 1 0x70 0x6C 0x68 0 0 0  0 1 1 -1
      program 1 0
    burst 1
    emitter 1 4545
      emitter-shape 3 0.5 0 6.2831853 0 3.1415927
      children 1
    emitter 1 4545
      emitter-shape 1 0.8 0.8 0.8
      children 1
)";

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

void BM_FxsimFrame(benchmark::State& state) {
    std::unique_ptr<void, FreeDeleter> block(std::aligned_alloc(64, kSystemBytes));
    std::memset(block.get(), 0, kSystemBytes);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block.get(), kSystemBytes, &params);
    if (system == nullptr) {
        state.SkipWithError("no system");
        return;
    }
    double perFrame = 0.0;
    int live = 0;
    {
        // The player lives in a scope of its own, so once the frames are measured it is destroyed
        // before the system is released below.
        fxsim::FxPlayer player;
        std::string error;
        if (!player.Load(kTwoEmitters, 0, &error) || !player.Start(1)) {
            state.SkipWithError(error.c_str());
            system->Release();
            return;
        }
        for (int i = 0; i < kWarmUpFrames; ++i) (void)player.Step(1.0f / 30.0f, false);
        Clock::duration spent{};
        int frames = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            // Keeps the live count of the latest step, which the check and the counters use after
            // the player is gone.
            live = player.Step(1.0f / 30.0f, false).live;
            spent += Clock::now() - start;
            ++frames;
        }
        perFrame = std::chrono::duration<double>(spent).count() / frames;
    }
    system->Release();
    // The floor is about a tenth below the expected 10000, which leaves room for the uneven births
    // and deaths of single frames.
    if (live < 9000) {
        state.SkipWithError("fewer than 9000 particles lived");
        return;
    }
    state.counters["live"] = live;
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
    state.counters["particles_per_ms"] = live / (perFrame * 1e3);
}

}  // namespace

// 300 frames are 10 s of effect time, about nine lifetimes, so the run includes the steady
// turnover of particles and not just their ageing.
BENCHMARK(BM_FxsimFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
