// The worker channels: how long the main thread waits in its kicks per frame for 500 figures over
// three model-object channels and four cloth workers (a ratio to the 1/30 s frame), and the
// processor time idle channels take over one second (about 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/channel/cloth_channel.h"
#include "engine/channel/model_object_channel.h"
#include "engine/channel/shadow_map_channel.h"
#include "engine/system/system.h"

namespace {

// Declared first in each benchmark, so it is destroyed last, after the channels have been released
// by hand.
struct Arena {
    Arena() {
        block = static_cast<std::uint8_t*>(std::aligned_alloc(64, kSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, kSize, &params);
    }
    ~Arena() {
        // The system goes before the block it was created in.
        system->Release();
        std::free(block);
    }
    static constexpr std::size_t kSize = 64u << 20;
    std::uint8_t* block;
    vhgl::CDX9System* system;
};

// Processor time of the whole process, summed over its threads, so a worker that spins is counted
// even while the main thread sleeps.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_KickWaitPerFrame(benchmark::State& state) {
    Arena arena;
    constexpr int kFigures = 500;
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, 8000, 8000, {});
    vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET budget;
    budget.counts[0] = kFigures;
    budget.counts[8] = kFigures * 8;
    vhgl::S_MODEL_OBJECT_CHANNEL_DESC desc;
    desc.stackSize = 0x8000;
    vhgl::CModelObjectChannel* channels[3];
    // Every channel is given the same cloth channel, which is therefore released after all three.
    for (auto& c : channels) c = vhgl::CreateModelObjectChannel(budget, cloth, desc, nullptr);
    vhgl::S_MODEL_OBJECT_RECORD head;
    const std::uint8_t figureOps[] = {25, 24, 11, 7, 10};  // the game's usual per-figure commands
    std::copy(std::begin(figureOps), std::end(figureOps), head.opcodes);
    // The number of operand words follows from the opcodes, so the record must be filled in before
    // it is counted.
    std::vector<vhgl::CommandWord> words(vhgl::RecordOperandCount(head), 0);
    double waited = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) {
            // The record goes to the channel with the fewest queued bytes: with 300, 100 and 200
            // queued, the second one takes it. On a tie the first wins.
            vhgl::CModelObjectChannel* least = *std::min_element(
                std::begin(channels), std::end(channels),
                [](auto* a, auto* b) { return a->GetQueuedBytes() < b->GetQueuedBytes(); });
            (void)least->AppendRecord(head, words);
            // An early kick once 101 figures are queued, so the workers can start while the rest
            // are appended. With the two rounds after the loop, each channel is kicked three times
            // a frame. Only the kicks are timed, not the appending.
            if (i == kFigures / 5) {
                const auto t0 = std::chrono::steady_clock::now();
                for (auto* c : channels) c->Kick();
                waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (auto* c : channels) c->Kick();
        for (auto* c : channels) c->Kick();
        waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["kick_wait_per_frame_ms"] = waited / static_cast<double>(frames) * 1e3;
    // Multiplying by 30 divides by the 1/30 s frame: a wait of 2 ms gives 0.06.
    state.counters["ratio_to_frame"] = waited / static_cast<double>(frames) * 30.0;
    for (auto* c : channels) c->Release();
    cloth->Release();
}
BENCHMARK(BM_KickWaitPerFrame)->Unit(benchmark::kMillisecond);

void BM_IdleChannelsProcessorTime(benchmark::State& state) {
    Arena arena;
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, 8000, 8000, {});
    vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET budget;
    budget.counts[0] = 16;
    vhgl::CModelObjectChannel* channels[3];
    for (auto& c : channels) c = vhgl::CreateModelObjectChannel(budget, cloth, {}, nullptr);
    vhgl::CUniformShadowMapChannel* shadow = vhgl::CreateShadowMapChannel({}, nullptr);
    double used = 0.0;
    for (auto _ : state) {
        const double t0 = ProcessSeconds();
        // The main thread uses next to nothing here, so what is measured is the cost of the
        // waiting workers.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Holds the last iteration only, which is enough because the benchmark is fixed at one.
        // The sleep is one second, so no division is needed.
        used = ProcessSeconds() - t0;
    }
    state.counters["idle_cpu_seconds_per_second"] = used;
    shadow->Release();
    for (auto* c : channels) c->Release();
    cloth->Release();
}
BENCHMARK(BM_IdleChannelsProcessorTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
