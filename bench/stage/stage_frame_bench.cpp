// The strategic map's whole frame on the CPU, headless, over scenario 1's demo ground with its
// whole scenery (the placed objects, the rivers and the roads, as the strategy frame's set-up job
// reads them): the camera module's step, the stage's update, the build of the draw lists, the
// passes and the markers, as the strategy frame runs them inside the device's scene. The camera
// stands at zoom levels 2 and 3 (the near blocks built once the detail selection has settled)
// dragged slowly back and forth as a player pans, and still at the overview level 5. Each setting
// prints the stage's CPU per frame (frame_ms, the benchmark's own time per iteration: update_ms +
// prepare_ms + draw_ms), the blocks the selection built per frame, and the worst pan of a frame
// (1,150 blocks built and released) as a ratio to the frame. The scene's opening and closing
// (scene_ms: the headless device clearing its targets) is not the stage's and is left out of the
// frame; draw_ms holds the headless device's own check of every draw (the lowest and the highest
// index of its range).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "engine/device/graphics_device.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

namespace stage_frame_bench {

constexpr std::size_t kHeapRegion = std::size_t{256} << 20;
// Timed frames per setting, and the most frames the detail selection is given to settle.
constexpr int kFrames = 600;
constexpr int kSettleFrames = 240;
// The drag: a hundredth of the camera's distance a frame, turning back every 120 frames (at
// level 2 about 3.6 blocks each way).
constexpr double kDragPerDistance = 0.01;
constexpr int kDragTurn = 120;
constexpr int kPans = 3;
constexpr std::uint32_t kFrameClear = 0xFF404040u;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The blocks built by the last frames' detail selection, from the renderer's call record.
std::size_t TakeBuilds(CStageRender& render) {
    std::size_t builds = 0;
    for (const CStageRender::SBlockCall& call : render.blockCalls) {
        if (call.kind == CStageRender::SBlockCall::Kind::Build) ++builds;
    }
    render.blockCalls.clear();
    return builds;
}

// The time of one frame's parts: the stage's own (the camera step, the update, the draw lists,
// the passes and the markers) and the scene around it (the headless device clearing its targets).
struct SFrameTimes {
    double update = 0.0;
    double prepare = 0.0;
    double draw = 0.0;
    double scene = 0.0;
    [[nodiscard]] double Stage() const { return update + prepare + draw; }
};

// One frame as the strategy frame runs it.
SFrameTimes Frame(CStage& stage, vhgl::CDX9GraphicsDevice* device) {
    const Clock::time_point a = Clock::now();
    (void)stage.cameraCtrl.Update(GetMainView());
    stage.Update();
    const Clock::time_point b = Clock::now();
    (void)device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, kFrameClear, 1.0f, 0);
    const Clock::time_point c = Clock::now();
    (void)bench::PrepareStageFrame(stage);
    const Clock::time_point d = Clock::now();
    (void)stage.Draw();
    (void)stage.DrawMarkers();
    const Clock::time_point e = Clock::now();
    device->EndScene();
    bench::EndStageFrame();
    const Clock::time_point f = Clock::now();
    return {Seconds(a, b), Seconds(c, d), Seconds(d, e), Seconds(b, c) + Seconds(e, f)};
}

void BM_StrategicMapFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    bench::DisplayLists lists;
    if (!bench::SetUpDemoStage(device, true)) {
        state.SkipWithError("the stage does not set up the demo ground and its scenery on the headless device");
        return;
    }
    CStage& stage = GetStage();
    CStageRender& render = stage.stageRender;
    stage.cameraCtrl.JumpToZoomLevel(level, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});

    // The jump lands, then the selection builds what the camera sees until a frame builds nothing.
    render.recordBlockCalls = true;
    render.blockCalls.reserve(4096);
    for (int f = 0; f < kSettleFrames; ++f) {
        Frame(stage, device.Get());
        if (f > 2 && TakeBuilds(render) == 0) break;
    }
    (void)TakeBuilds(render);

    const double drag = stage.cameraCtrl.distance * kDragPerDistance;
    int frame = 0;
    std::size_t builds = 0;
    SFrameTimes total;
    for (auto _ : state) {
        const double right = (frame / kDragTurn) % 2 == 0 ? drag : -drag;
        stage.cameraCtrl.Pan(0.0, right);
        const SFrameTimes times = Frame(stage, device.Get());
        state.SetIterationTime(times.Stage());
        total.update += times.update;
        total.prepare += times.prepare;
        total.draw += times.draw;
        total.scene += times.scene;
        builds += TakeBuilds(render);
        ++frame;
    }
    const double frames = frame > 0 ? frame : 1;
    const double frameSeconds = total.Stage() / frames;
    render.recordBlockCalls = false;

    // The worst pan, against the same frame.
    const Clock::time_point a = Clock::now();
    for (int p = 0; p < kPans; ++p) bench::PanBlocks(render, stage.desc.BlocksX());
    const double panSeconds = Seconds(a, Clock::now()) / kPans;

    state.counters["zoom_level"] = level;
    state.counters["frame_ms"] = frameSeconds * 1000.0;
    state.counters["update_ms"] = total.update / frames * 1000.0;
    state.counters["prepare_ms"] = total.prepare / frames * 1000.0;
    state.counters["draw_ms"] = total.draw / frames * 1000.0;
    state.counters["scene_ms"] = total.scene / frames * 1000.0;
    state.counters["builds_per_frame"] = static_cast<double>(builds) / frames;
    state.counters["pan_ms"] = panSeconds * 1000.0;
    state.counters["pan_block_us"] = panSeconds / bench::kPanBlocks * 1e6;
    if (frameSeconds > 0.0) state.counters["pan_per_frame"] = panSeconds / frameSeconds;
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_StrategicMapFrame)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseManualTime();

}  // namespace stage_frame_bench
