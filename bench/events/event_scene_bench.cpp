// One frame of the event scene's own work against the 33 ms frame: the update and draw steps of
// the scene's controls on their layer with five faces gliding and fading and sixty city marks
// fading in over the still (the 2500 place marks all stand on the layer, as in play). Without a
// graphics device the draws lay out their sprites and queue nothing; the rasterizer's share is
// the frame benches' (bench/gl).
#include <benchmark/benchmark.h>

#include <chrono>

#include "events/story/event_scene.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr double kEsFrameMs = 33.0;

void EsStage() {
    OpenEventScene();
    GetEventScene().still.fade.Start(1, 1000000);
    for (int slot = 0; slot < kEventFaces; ++slot) {
        SetEventFace(slot, slot, 100 + 200 * slot, 100, 256, 256);
        GetEventFace(slot)->state = COpEventFace::kShown;
        GetEventFace(slot)->MoveTo(300 + 150 * slot, 300, 1000000);
    }
    for (int city = 0; city < kEventMarkCities; ++city) FadeInEventMark(city, city % kEventMarkColours, 1000000);
}

void BM_EventSceneFrame(benchmark::State& state) {
    EsStage();
    CWindowLayerSet& layers = GetWindowLayers();
    using Clock = std::chrono::steady_clock;
    double total = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        layers.UpdateViews();
        layers.DrawAllViews();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
    }
    const double ms = frames > 0 ? total / static_cast<double>(frames) : 0;
    state.counters["frame_ms"] = ms;
    state.counters["frame_share"] = ms / kEsFrameMs;
    CloseEventScene();
}
BENCHMARK(BM_EventSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
