// The shadow wait: how long the frame's second update stands in ShadowScene::GatherCasters for the
// shadow-map worker, headless, over the demo archive and the demo ground with its placed objects,
// the map camera at zoom level 0 and 128 unit figures drawn as models in reach around the point it
// looks at (a pass takes 50 of them). Each frame writes a buffer: PrepareView sends the job (the
// figures' and the stage's casters), then
// the timed GatherCasters waits for it, applies it and gathers the casters into the coordinators;
// SubmitCasters and the buffer's hand-over follow outside the timed part.
//
// Reported: the median and the worst wait, each as a ratio to the 33 ms frame, and the casters
// registered with a job.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "app/game_heap.h"
#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "bench/support/frame_report.h"
#include "render/display_list_mgr.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

namespace {

constexpr std::size_t kShadowBenchHeap = std::size_t{384} << 20;
constexpr int kShadowBenchFigures = 128;

void BM_ShadowWait(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kShadowBenchHeap, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    if (!bench::SetUpDemoStage(device, true)) {
        state.SkipWithError("the stage does not set up the demo ground on the headless device");
        return;
    }
    CreateViewSet();
    if (!InitViewSet() || !CreateDisplayListMgr() || !GetDisplayListMgr()->Init() || !CreateStageRenderSet() ||
        !CreateShadowScene()) {
        state.SkipWithError("the display lists or the shadow scene cannot be set up");
        return;
    }
    RegisterViewTechniques(*GetViewSet().scene);
    ShadowScene& shadows = *GetShadowScene();
    shadows.Init();
    (void)shadows.LoadShaders();
    (void)CreateShadowTargets();
    ApplyShadowTargets();
    SPassLight& sun = GetStageRenderSet()->passLights.lights[0][2];
    sun = SPassLight{{0.28f, -0.93f, 0.19f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};

    CStage& stage = GetStage();
    const vhgl::S_VECTOR4 centre{180000.0f, 0.0f, 152500.0f, 1.0f};
    stage.cameraCtrl.JumpToZoomLevel(0, centre);
    (void)stage.cameraCtrl.Update(GetMainView());
    GetMainView().UpdateMatrices();
    stage.CollectDrawObjects(GetMainView());

    // The figures in the unit-figure manager, listed as the frame's update lists those drawn as
    // models, each posed where it stands.
    CreateUnitModelSystem();
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr || !manager->InitFigurePool(GetGameHeap())) {
        state.SkipWithError("no room for the figures");
        return;
    }
    const vhgl::S_VECTOR4 target = GetMainView().target;
    for (int i = 0; i < kShadowBenchFigures; ++i) {
        const vhgl::S_VECTOR4 at{target.x + static_cast<float>(i % 16 - 8) * 150.0f, target.y,
                                 target.z + static_cast<float>(i / 16 - 4) * 150.0f, 1.0f};
        SUnitFigureDesc desc = figures::FigureDescAt(0, i, at, 0.0f);
        desc.modelId = 38;
        desc.textureId = 38;
        if (manager->CreateFigure(desc) == nullptr) {
            state.SkipWithError("a figure was refused");
            return;
        }
    }
    CModelDrawList& models = manager->ModelDrawList();
    models.StartAppending();
    for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
        figure->GetModelComponent()->RegisterForDraw(models);
        figure->GetModelComponent()->ComputeHierarchyNow(*figure->GetPositionComponent());
    }

    CDisplayListMgr& lists = *GetDisplayListMgr();
    std::vector<double> waits;
    waits.reserve(1u << 20);
    std::uint32_t casters = 0;
    for (auto _ : state) {
        if (!lists.BeginWrite()) {
            state.SkipWithError("no buffer to write");
            break;
        }
        shadows.PrepareView(0);
        casters = shadows.casterLinkCount;
        const auto start = std::chrono::steady_clock::now();
        shadows.GatherCasters(0);
        const auto end = std::chrono::steady_clock::now();
        shadows.SubmitCasters(0);
        lists.EndWrite();
        if (lists.BeginRead()) lists.EndRead();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        waits.push_back(seconds * 1000.0);
    }

    (void)bench::ReportPasses(state, waits);
    state.counters["casters"] = casters;

    DestroyShadowScene();
    TearDownUnitModelSystem();
    DestroyStageRenderSet();
    ReleaseDisplayListMgr();
    ReleaseTechniqueShaders();
    GetViewSet().Release();
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_ShadowWait)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
