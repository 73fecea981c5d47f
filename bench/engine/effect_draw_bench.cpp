// Effect drawing per frame: 10000 camera-facing billboards registered in an effect display list,
// built into vertices and draw records and drawn through the fixed-function effect shader on the
// headless device. Prints the frame's time as a ratio of the 1/30 s frame, items and vertices per
// millisecond, and the list's peaks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "bench/support/effect_rig.h"
#include "engine/effect/effect_primitive.h"

namespace effect_draw_bench {

using Clock = std::chrono::steady_clock;

constexpr int kBillboards = 10000;
constexpr std::size_t kHeap = 16u << 20;

// Times a whole display list cycle: begin, register, end, draw. The billboards and their depths
// are made once beforehand, so the frames differ in neither content nor order of registration.
void BM_EffectListFrame(benchmark::State& state) {
    const zorel::bench::EffectRig rig(kHeap, kBillboards, 0);
    if (!rig.Ready()) {
        state.SkipWithError("no effect display list");
        return;
    }
    vhgl::CEffectSystem* effects = rig.Effects();
    vhgl::CDX9EffectDisplayList* list = rig.List();
    vhgl::CCamera camera;
    // The eye is 40 units in front of the origin, with a 60 degree field (1.0471976 rad) and
    // planes at 1 and 100. The billboards' z runs from -20 to 20, so they are 20 to 60 units away.
    camera.SetLookAt({0, 0, -40, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f, 1.333f, 1.0f);
    std::vector<vhgl::S_PRIM_BILLBOARD> billboards(kBillboards);
    std::vector<float> depths(kBillboards);
    std::mt19937 random(0xB111u);
    const auto spread = [&random](float range) {
        return (static_cast<float>(random() % 10000) / 10000.0f - 0.5f) * range;
    };
    for (int i = 0; i < kBillboards; ++i) {
        vhgl::S_PRIM_BILLBOARD& b = billboards[i];
        b.head.kind = 0;
        b.head.drawType = 0;
        b.head.blendIndex = 1;
        b.head.intensity = 128;
        b.colour = 0xFFFFC080u;
        b.width = b.height = 0.5f;
        b.uv[2] = b.uv[3] = 1.0f;
        b.centre = {spread(40.0f), spread(30.0f), spread(40.0f), 1.0f};
        // Distance along the view axis over the far distance of 100: z = -20 gives 0.2 and z = 10
        // gives 0.5. A change to the camera's position or far plane has to be repeated here.
        depths[i] = (b.centre.z + 40.0f) / 100.0f;
    }
    Clock::duration spent{};
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!effects->BeginDisplayList(list, &camera, nullptr, nullptr)) break;
        vhgl::IEffectEngine* engine = list->Register();
        // Registration is by address. The vector is not resized after it is filled, so the
        // addresses hold for the whole run.
        for (int i = 0; i < kBillboards; ++i) engine->Register(&billboards[i], depths[i], 0);
        effects->EndDisplayList();
        (void)effects->DrawDisplayList(list, nullptr, nullptr, 0, nullptr);
        // Time and frame count advance together after the draw, so the average covers completed
        // frames only.
        spent += Clock::now() - start;
        ++frames;
    }
    // The buffer is read once, after the loop: its vertex and record counts are not summed over
    // the 100 frames, while the time beside them is an average.
    const vhgl::S_EFFECT_LIST_BUFFER* buffer = list->CurrentBuffer();
    const double perFrame = std::chrono::duration<double>(spent).count() / (frames > 0 ? frames : 1);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
    state.counters["items_per_ms"] = kBillboards / (perFrame * 1e3);
    state.counters["vertices_per_ms"] = buffer->vertexCount / (perFrame * 1e3);
    state.counters["records"] = buffer->records.total;
    state.counters["peak_items"] = list->PeakRequested();
    state.counters["peak_vertices"] = list->PeakVertices();
}

BENCHMARK(BM_EffectListFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace effect_draw_bench
