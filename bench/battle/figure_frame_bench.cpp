// The unit figures' frame over the demo's own figures (the demo archive on the headless device, the
// set-up as the battle's, the worker channels on): soldiers with their spears and caped officers
// close before the camera, as many as the demo's castle battle has standing (145) and as many as
// the near budget (800). BM_DemoFigureFrame times the update (the cull, the bodies' model work on
// the channels, the animation step) and the late update (the draw lists) on the main thread:
// median_vs_frame and worst_vs_frame as a ratio to the 1/30 s battle frame; models the figures
// drawn as models, frame_block_peak the most a frame took of its linear block for their nodes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "render/view.h"

namespace {

constexpr double kDemoFigureFrame = 1.0 / 30.0;
constexpr std::size_t kDemoFigureHeap = 256u << 20;
// Every tenth figure a caped officer, the others soldiers with spears.
constexpr int kDemoFigureOfficerEvery = 10;

void BM_DemoFigureFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kDemoFigureHeap, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    if (!device.Ready() || !SetUpUnitModelSystem() || !SetupUnitModelOpQueue()) {
        state.SkipWithError("the figures do not set up on the headless device");
        TearDownUnitModelSystem();
        return;
    }
    ResetMainView();
    GetMainView().SetLookAt({0.0f, 600.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -3000.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f,
                            10.0f, 80000.0f, 1280.0f / 720.0f, 1.0f);
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const bool officer = i % kDemoFigureOfficerEvery == 0;
        const vhgl::S_VECTOR4 at{static_cast<float>(i % 40) * 60.0f - 1200.0f, 0.0f, -1500.0f - static_cast<float>(i / 40) * 60.0f, 1.0f};
        SUnitFigureDesc desc = figures::FigureDescAt(officer ? 2 : 0, i, at, static_cast<float>(i % 12) * 0.5236f);
        desc.modelId = desc.textureId = officer ? 13 : 38;
        desc.weapon = officer ? -1 : 11;
        if (manager.CreateFigure(desc) == nullptr) {
            state.SkipWithError("no room for the figures");
            TearDownUnitModelSystem();
            return;
        }
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_vs_frame"] = frames.empty() ? 0.0 : frames[frames.size() / 2] / kDemoFigureFrame;
    state.counters["worst_vs_frame"] = frames.empty() ? 0.0 : frames.back() / kDemoFigureFrame;
    state.counters["models"] = manager.ModelDrawList().CountLeading();
    state.counters["frame_block_peak"] = manager.FrameBlockPeak();
    TearDownUnitModelSystem();
}
BENCHMARK(BM_DemoFigureFrame)->Arg(145)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
