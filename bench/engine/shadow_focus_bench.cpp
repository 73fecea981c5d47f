// The shadow focus of a frame on the drawing thread: a sun at an angle, 50 receiver boxes (ground
// tiles) and 500 caster tests (figures standing on them), the viewer moving a little each frame.
// Per frame: ResetFocus, ComputeFocus, the caster test for each caster, BuildLightMatrix. Prints
// the microseconds a frame, that time against the 1/30 s frame, and the casters accepted a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/shader/shadow_focus.h"

namespace {

using Clock = std::chrono::steady_clock;

vhgl::S_MATRIX Box(float cx, float cy, float cz, float hx, float hy, float hz) {
    return vhgl::S_MATRIX{{{hx, 0, 0, 0}, {0, hy, 0, 0}, {0, 0, hz, 0}, {cx, cy, cz, 1}}};
}

void BM_ShadowFocusFrame(benchmark::State& state) {
    std::vector<vhgl::S_MATRIX> receivers;
    for (int i = 0; i < 50; ++i) receivers.push_back(Box(static_cast<float>(i % 10) * 200.0f - 900.0f, 0,
                                                         static_cast<float>(i / 10) * 200.0f - 100.0f, 100, 2, 100));
    std::vector<vhgl::S_MATRIX> casters;
    for (int i = 0; i < 500; ++i) {
        casters.push_back(Box(static_cast<float>(i % 25) * 80.0f - 1000.0f, 20,
                              static_cast<float>(i / 25) * 50.0f - 100.0f, 5, 20, 5));
    }
    vhgl::S_SHADOW_STATE shadow;
    shadow.setup.lightKind = vhgl::kShadowLightDirectional;
    const float light[4] = {0.4f, -0.8f, 0.3f, 0.0f};
    std::memcpy(shadow.setup.light, light, sizeof light);
    shadow.focus1.fitToFrustum = 1;
    shadow.focus1.mapWidth = 2048;
    shadow.focus1.mapHeight = 2048;
    vhgl::CCamera camera;
    std::uint64_t frames = 0;
    std::uint64_t accepted = 0;
    Clock::duration spent{};
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.37f;
        if (x > 400.0f) x = 0.0f;
        camera.SetLookAt({x, 300, -600, 1}, {x, 0, 300, 1}, {0, 1, 0, 0}, 0.0f, 0.9f, 10.0f, 3000.0f, 16.0f / 9.0f,
                         1.0f);
        shadow.setup.viewerCamera = camera;
        const Clock::time_point start = Clock::now();
        (void)vhgl::ResetFocus(shadow);
        shadow.receiverBoxes = receivers.data();
        shadow.setup.receiverBoxCount = static_cast<std::int32_t>(receivers.size());
        (void)vhgl::ComputeFocus(shadow);
        if (vhgl::ShadowBoxTest test = vhgl::GetCasterTest(shadow, vhgl::kShadowLightDirectional)) {
            for (const vhgl::S_MATRIX& c : casters) accepted += test(shadow, c) ? 1 : 0;
        }
        vhgl::BuildLightMatrix(shadow);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(shadow.lightViewProjection);
        ++frames;
    }
    const double us = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(frames);
    state.counters["us_per_frame"] = us;
    state.counters["frame_fraction"] = us / (1e6 / 30.0);
    state.counters["casters_accepted"] = static_cast<double>(accepted) / static_cast<double>(frames);
}
BENCHMARK(BM_ShadowFocusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
