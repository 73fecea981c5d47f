// Trails per frame: 1000 camera-facing trails of sixteen points, circling a vertical axis, stepped
// (each recording its ring), culled into an effect display list, built into strips through their
// draw callbacks and drawn through the fixed-function effect shader on the headless device. Prints
// the frame's time as a ratio of the 1/30 s frame, and the vertices and records built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/effect_rig.h"
#include "tools/fxsim/fx_player.h"

namespace trail_bench {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSystemBytes = 128u << 20;
constexpr int kTrails = 1000;
constexpr int kWarmUpFrames = 45;

// Records of 688 bytes: the facing trail's fields, sixteen points from 0x90, velocity at 0x290,
// mass 0x2A0, drag 0x2A4. Born a thousand a second in a ring into one page of a thousand, living a
// minute.
const char* const kTrailSource = R"(
effect
container
  particles
    element trail
      element-flags 0x20
      pages 40 25
      record 688
      template u16 0x2A 0
      template u32 0x54 0xFFFFC060
      template f32 0x58 1.0
      template f32 0x5C 0.1
      template f32 0x68 60.0
      template f32 0xA0 -1.0
      template f32 0x2A0 1.0
      template f32 0x2A4 0.5
      attribute 6 0x40
      attribute 9 0x40
      attribute 10 0x290
      attribute 28 0x2A0
      attribute 29 0x2A4
      layer 1
      trail 0 16 0.05 1.0 1.0
      motion newtonian 2 field-force vortex 0 0 0 0 1 0 1.0 4 implicit-drag
      program 1 1 0 4
    burst 1
    emitter 1 1000
      emitter-shape 3 6.0 0 6.2831853 1.5707963 1.5707963
      children 1
)";

void BM_TrailFrame(benchmark::State& state) {
    const zorel::bench::EffectRig rig(kSystemBytes, kTrails, kTrails * 34);
    if (!rig.Ready()) {
        state.SkipWithError("no effect display list");
        return;
    }
    vhgl::CEffectSystem* effects = rig.Effects();
    vhgl::CDX9EffectDisplayList* list = rig.List();
    vhgl::CCamera camera;
    camera.SetLookAt({0, 8, -20, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f, 1.333f, 1.0f);
    {
        fxsim::FxPlayer player;
        std::string error;
        if (!player.Load(kTrailSource, 0, &error) || !player.Start(1)) {
            state.SkipWithError(error.c_str());
            return;
        }
        int live = 0;
        for (int i = 0; i < kWarmUpFrames; ++i) live = player.Step(1.0f / 30, false).live;
        Clock::duration spent{};
        int frames = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            live = player.Step(1.0f / 30, false).live;
            if (!effects->BeginDisplayList(list, &camera, nullptr, nullptr)) break;
            player.Draw(list->Register(), list->Camera());
            effects->EndDisplayList();
            (void)effects->DrawDisplayList(list, nullptr, nullptr, 0, nullptr);
            spent += Clock::now() - start;
            ++frames;
        }
        const vhgl::S_EFFECT_LIST_BUFFER* buffer = list->CurrentBuffer();
        const double perFrame = std::chrono::duration<double>(spent).count() / (frames > 0 ? frames : 1);
        state.counters["frame_ms"] = perFrame * 1e3;
        state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
        state.counters["trails"] = live;
        state.counters["vertices"] = buffer->vertexCount;
        state.counters["records"] = buffer->records.total;
        player.Stop();
    }
}

BENCHMARK(BM_TrailFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace trail_bench
