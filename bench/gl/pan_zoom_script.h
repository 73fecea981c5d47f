// The camera script and the measurement the frame-rate benches share: a pan across scenario 1's
// land from the west to the east while the zoom goes from level 5 down to level 1 and out again,
// at 1280 x 720, each frame waiting for its picture. The measurement runs the script once to build
// what the view asks for (the near blocks, the textures' first use), then times the measured
// passes: frames a second and the slowest frame against the 30 frames a second the map must hold,
// and a frame's processor time on the drawing thread and on the rasterizer's threads together.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/system/math_types.h"
#include "stage/camera/camera_ctrl.h"

namespace pan_zoom {

inline constexpr std::int32_t kWidth = 1280;
inline constexpr std::int32_t kHeight = 720;
inline constexpr int kScenario = 1;
inline constexpr int kFrames = 240;
inline constexpr double kTargetFps = 30.0;

// The camera of script frame i: the look-at point from the west of the land to its east along
// its middle, the distance from level 5's down to level 1's and out again (geometrically, as
// the zoom steps go), looking north.
inline void PlaceCamera(int i, vhgl::S_VECTOR4* at, double* distance) {
    const double t = static_cast<double>(i) / (kFrames - 1);
    *at = vhgl::S_VECTOR4{static_cast<float>(40000.0 + 280000.0 * t), 0.0f, 150000.0f, 1.0f};
    const double depth = 1.0 - std::abs(2.0 * t - 1.0);  // 0 at the ends, 1 in the middle
    const double far = GetZoomLevelDistance(5);
    const double near = GetZoomLevelDistance(1);
    *distance = far * std::pow(near / far, depth);
}

// The processor time of a clock (this thread's, or the whole process's), in milliseconds.
inline double CpuMs(clockid_t clock) {
    timespec t{};
    (void)::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Runs the script through frame(i) as described above, sets the state's counters and prints the
// figures after `what` (the thing drawn, e.g. "land map").
template <class Frame>
void Measure(benchmark::State& state, const char* what, Frame&& frame) {
    for (int i = 0; i < kFrames; ++i) frame(i);
    double slowest = 0.0;
    double total = 0.0;
    std::int64_t frames = 0;
    const double mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double allStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frame(i);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
        }
    }
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    const double mainMs = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart) * perFrame;
    const double otherMs = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - allStart) * perFrame - mainMs;
    const double fps = total > 0.0 ? 1000.0 * static_cast<double>(frames) / total : 0.0;
    state.counters["fps"] = fps;
    state.counters["slowest_ms"] = slowest;
    state.counters["target_fps"] = kTargetFps;
    state.counters["main_cpu_ms"] = mainMs;
    state.counters["raster_cpu_ms"] = otherMs;
    std::printf("%s at %d x %d, scenario %d, pan and zoom of %d frames: %.1f frames a second (target %.0f), "
                "slowest frame %.1f ms; a frame's processor time: %.1f ms on the drawing thread, %.1f ms on the "
                "rasterizer's threads together\n",
                what, kWidth, kHeight, kScenario, kFrames, fps, kTargetFps, slowest, mainMs, otherMs);
}

}  // namespace pan_zoom
