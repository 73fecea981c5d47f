// The terrain renderer over scenario 1's demo ground on the headless device: the worst pan of a
// frame, 1,150 blend-mesh blocks built and released one after another (each a full build, its
// buffers from the banks), against a steady frame of the terrain renderer's own update and of the
// whole stage update (the detail selection finding nothing to change). The plain times are
// printed with the ratios: pan_ms / render_update_ms and pan_ms / stage_update_ms. The strategic
// map's whole frame, against which the pan counts, is in stage_frame_bench.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "render/view_set.h"
#include "stage/core/stage.h"

namespace {

constexpr std::size_t kHeapRegion = std::size_t{256} << 20;
constexpr int kSteadyFrames = 200;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The demo ground read and the map view looking at the middle of the land from the camera's
// default distance; a few frames let the detail selection build what it sees.
bool StartGround() {
    CStage::ResetForTests();
    if (!InitStage()) return false;
    CStage& stage = GetStage();
    stage.stageData.Allocate();
    if (!stage.LoadGround()) return false;
    stage.stageData.stageMode = kStageModeLand;
    stage.cameraCtrl.distance = 24000.0;
    stage.cameraCtrl.applied = false;
    CView& view = GetMainView();
    view.SetLookAt(vhgl::S_VECTOR4{180000.0f, 12000.0f, 120000.0f, 1.0f},
                   vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                   0.61086524f, 200.0f, 4190000.0f, 16.0f / 9.0f, 1.0f);
    view.UpdateMatrices();
    for (int i = 0; i < 4; ++i) stage.Update();
    return true;
}

void BM_TerrainPanAgainstSteadyFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    if (!device.Ready() || !StartGround()) {
        state.SkipWithError("the stage does not read the demo ground on the headless device");
        CStage::ResetForTests();
        return;
    }
    CStage& stage = GetStage();
    CStageRender& render = stage.stageRender;
    const std::uint32_t blocksX = stage.desc.BlocksX();
    double panSeconds = 0.0;
    double renderSeconds = 0.0;
    double stageSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        bench::PanBlocks(render, blocksX);
        const Clock::time_point b = Clock::now();
        for (int f = 0; f < kSteadyFrames; ++f) render.Update(stage.cameraCtrl);
        const Clock::time_point c = Clock::now();
        // The pan left its blocks at level 7: the first frames build them again, the rest are steady.
        for (int f = 0; f < 3; ++f) stage.Update();
        const Clock::time_point d = Clock::now();
        for (int f = 0; f < kSteadyFrames; ++f) stage.Update();
        const Clock::time_point e = Clock::now();
        panSeconds += Seconds(a, b);
        renderSeconds += Seconds(b, c) / kSteadyFrames;
        stageSeconds += Seconds(d, e) / kSteadyFrames;
    }
    CStage::ResetForTests();
    const auto n = static_cast<double>(state.iterations());
    if (n > 0 && renderSeconds > 0.0 && stageSeconds > 0.0) {
        state.counters["pan_ms"] = panSeconds / n * 1000.0;
        state.counters["render_update_ms"] = renderSeconds / n * 1000.0;
        state.counters["stage_update_ms"] = stageSeconds / n * 1000.0;
        state.counters["pan_per_render_update"] = panSeconds / renderSeconds;
        state.counters["pan_per_stage_update"] = panSeconds / stageSeconds;
    }
}
BENCHMARK(BM_TerrainPanAgainstSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
