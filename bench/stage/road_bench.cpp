// The roads' rebuild when the zoom level changes, headless, over the demo ground and its road
// network: the objects read (which lays the roads out on the tiles and applies the routes), the
// first build handed over, then each iteration steps the camera to the next zoom level, lets the
// renderer's frame step signal its worker and waits for the worker's build. Printed: the rebuild
// (rebuild_ms, the benchmark's own time per iteration), what it made (vertices and draw items of
// the set), and the rebuild as a ratio to a frame of the map at level 3 measured in the same run
// (rebuild_per_frame: the stage's update, draw lists and passes, as the stage's frame bench runs
// them) and to a 16.7 ms frame (rebuild_per_16ms). The build runs beside the main thread's frames;
// the ratio says how many frames a zoom change waits for its roads.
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
#include "stage/scenery/road_render.h"

namespace {

constexpr std::size_t kRoadHeapRegion = std::size_t{256} << 20;
constexpr int kRoadRebuilds = 60;
constexpr int kRoadFrames = 60;
constexpr double kRoadFrameBudgetSeconds = 1.0 / 60.0;
constexpr std::uint32_t kRoadFrameClear = 0xFF404040u;

using RoadClock = std::chrono::steady_clock;

double RoadSeconds(RoadClock::time_point a, RoadClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The stage's CPU for one frame of the map.
double RoadMapFrame(CStage& stage, vhgl::CDX9GraphicsDevice* device) {
    const RoadClock::time_point a = RoadClock::now();
    (void)stage.cameraCtrl.Update(GetMainView());
    stage.Update();
    const RoadClock::time_point b = RoadClock::now();
    (void)device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, kRoadFrameClear, 1.0f, 0);
    const RoadClock::time_point c = RoadClock::now();
    (void)bench::PrepareStageFrame(stage);
    (void)stage.Draw();
    (void)stage.DrawMarkers();
    const RoadClock::time_point d = RoadClock::now();
    device->EndScene();
    bench::EndStageFrame();
    return RoadSeconds(a, b) + RoadSeconds(c, d);
}

void BM_RoadRebuildPerZoomChange(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kRoadHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    bench::DisplayLists lists;
    if (!bench::SetUpDemoStage(device) || !GetStage().LoadObjects()) {
        state.SkipWithError("the stage does not set up the demo ground and objects on the headless device");
        return;
    }
    CStage& stage = GetStage();
    CRoadRender& roads = stage.roadRender;
    const vhgl::S_VECTOR4 centre{180000.0f, 0.0f, 140000.0f, 1.0f};
    stage.cameraCtrl.JumpToZoomLevel(3, centre);
    roads.InitialBuild();
    roads.WaitForBuild();

    // A frame of the map at level 3, the roads shown.
    double frameSeconds = 0.0;
    for (int f = 0; f < kRoadFrames; ++f) frameSeconds += RoadMapFrame(stage, device.Get());
    frameSeconds /= kRoadFrames;

    int level = roads.Level();
    double rebuildSeconds = 0.0;
    int rebuilds = 0;
    std::uint32_t vertices = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        level = (level + 1) % 6;
        stage.cameraCtrl.distance = GetZoomLevelDistance(level);
        stage.cameraCtrl.far = false;
        const RoadClock::time_point a = RoadClock::now();
        roads.Update();
        roads.WaitForBuild();
        const double seconds = RoadSeconds(a, RoadClock::now());
        state.SetIterationTime(seconds);
        rebuildSeconds += seconds;
        ++rebuilds;
        // The next step hands the build over.
        roads.Update();
        vertices = 0;
        items = roads.JunctionItems(static_cast<std::uint32_t>(roads.DrawIndex())).size();
        for (std::uint32_t t = 0; t < kRoadTiles; ++t) {
            for (const SRoadDrawItem& item : roads.Tile(static_cast<std::uint32_t>(roads.DrawIndex()), t).items) {
                vertices += item.vertexCount;
                ++items;
            }
        }
    }
    const double rebuild = rebuilds > 0 ? rebuildSeconds / rebuilds : 0.0;
    state.counters["rebuild_ms"] = rebuild * 1000.0;
    state.counters["frame_ms"] = frameSeconds * 1000.0;
    if (frameSeconds > 0.0) state.counters["rebuild_per_frame"] = rebuild / frameSeconds;
    state.counters["rebuild_per_16ms"] = rebuild / kRoadFrameBudgetSeconds;
    state.counters["ribbon_vertices"] = vertices;
    state.counters["draw_items"] = static_cast<double>(items);
    state.counters["dropped"] = roads.DroppedLastBuild();
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_RoadRebuildPerZoomChange)->Unit(benchmark::kMillisecond)->Iterations(kRoadRebuilds)->UseManualTime();

}  // namespace
