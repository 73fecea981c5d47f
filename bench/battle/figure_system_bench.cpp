// The unit figures' frame with a battle's crowd: 800 figures close to the camera and 14860 far
// ones spread over both sides, the three troop types and every facing. BM_UnitModelFrame times
// the update (the sweep, the motion choice, the cull with its budget, the near figures' model work,
// the animation step) and the late update (the far figures' billboard records reserved, laid out
// and written) on the main thread: update_* and late_* are the median and worst as a ratio to the
// 1/60 s frame. With the argument 1 the model work goes to the worker channels, as in the game; with
// 0 it is done at once on the main thread.
// BM_BillboardRecordFill fills the six batches to 6144 records each: fill_median_vs_frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "bench/support/archive_world.h"
#include "data/game.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tools/databuild/billboard_animation_writer.h"

namespace {

constexpr double kFigureSystemBenchFrame = 1.0 / 60.0;
constexpr std::size_t kFigureSystemBenchHeap = 96u << 20;
constexpr int kFigureSystemBenchNear = 800;
constexpr int kFigureSystemBenchFar = 14860;

double FigureSystemBenchMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double FigureSystemBenchWorst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

struct SFigureSystemBenchRun {
    bench::ArchiveWorld world;
    bool ready = false;

    SFigureSystemBenchRun() {
        // The archive holds only the figures' shader pack (no device: its items make no shaders).
        databuild::ArchiveWriter writer;
        if (!world.Build(kFigureSystemBenchHeap) ||
            !writer.AddStored(kUnitShaderPackEntry, databuild::PackImage(std::vector<std::string>(18, "none"))) ||
            !writer.Write(world.Folder()) || !world.OpenArchive())
            return;
        // Troop kinds 1 and 2 are cavalry and bow.
        GetGameData().heikas[1].attr[0] = 1;
        GetGameData().heikas[2].attr[0] = 2;
        CreateUnitModelSystem();
        if (!LoadUnitModelResources() || !SetupClothDrawBuffers()) return;
        databuild::BillboardAnimationSource source;
        source.actions = {{2, 30}, {4, 8}, {4, 10}, {2, 12}, {4, 10}, {4, 10}};
        (void)GetBillboardAnimationManager()->ReadPack(databuild::WriteBillboardAnimationPack(source));
        (void)GetBillboardSpriteSet()->BuildBillboardSpriteSet(kBillboardSetUpScale);
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 1500.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -8000.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                                0.7f, 10.0f, 80000.0f, 1280.0f / 720.0f, 1.0f);
        figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        for (int i = 0; i < kFigureSystemBenchNear + kFigureSystemBenchFar; ++i) {
            SUnitFigureDesc desc;
            desc.kind = 0;
            desc.slot = i;
            desc.troopKind = i % 3 == 0 ? 0 : (i % 3 == 1 ? 2 : 3);
            desc.modelId = 38;
            desc.textureId = 38;
            const bool near = i < kFigureSystemBenchNear;
            const float row = static_cast<float>(i / 100);
            const float column = static_cast<float>(i % 100) - 50.0f;
            // The near figures stand in the band the camera sees close enough for full models.
            desc.position = near ? vhgl::S_VECTOR4{column * 20.0f, 0.0f, -2600.0f - row * 20.0f, 1.0f}
                                 : vhgl::S_VECTOR4{column * 60.0f, 0.0f, -6000.0f - row * 40.0f, 1.0f};
            CUnitDataBase* figure = manager->CreateFigure(desc);
            if (figure == nullptr) return;
            figure->GetStatusComponent()->side = i & 1;
            figure->GetPositionComponent()->angles.y = static_cast<float>(i % 12) * 0.5236f;
        }
        ready = true;
    }
    ~SFigureSystemBenchRun() { TearDownUnitModelSystem(); }
};

void BM_UnitModelFrame(benchmark::State& state) {
    SFigureSystemBenchRun run;
    if (!run.ready || (state.range(0) != 0 && !SetupUnitModelOpQueue())) {
        state.SkipWithError("no room for the figures");
        return;
    }
    std::vector<double> update;
    std::vector<double> late;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        UpdateUnitModels();
        const auto t1 = std::chrono::steady_clock::now();
        BuildUnitModelDrawLists(GetMainView());
        const auto t2 = std::chrono::steady_clock::now();
        update.push_back(std::chrono::duration<double>(t1 - t0).count());
        late.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["update_median_vs_frame"] = FigureSystemBenchMedian(update) / kFigureSystemBenchFrame;
    state.counters["update_worst_vs_frame"] = FigureSystemBenchWorst(update) / kFigureSystemBenchFrame;
    state.counters["late_median_vs_frame"] = FigureSystemBenchMedian(late) / kFigureSystemBenchFrame;
    state.counters["late_worst_vs_frame"] = FigureSystemBenchWorst(late) / kFigureSystemBenchFrame;
    state.counters["billboards"] = CountFrameBillboards();
    // The near figures with a body, and the records of the solid coordinator.
    state.counters["models"] = figures::GetUnitModelManager()->ModelDrawList().CountLeading();
    state.counters["solid_records"] = GetClothDrawSection()->Solid().OpaqueCount();
    // The most a frame took of its linear block for the figures' nodes.
    state.counters["frame_block_peak"] = figures::GetUnitModelManager()->FrameBlockPeak();
}
BENCHMARK(BM_UnitModelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_BillboardRecordFill(benchmark::State& state) {
    SFigureSystemBenchRun run;
    if (!run.ready) {
        state.SkipWithError("no room for the figures");
        return;
    }
    CBillboardSpriteSet& sprites = *GetBillboardSpriteSet();
    // 6144 records in each of the six batches, spread over the batch's images.
    constexpr int kRecords = kBillboardInstanceCapacity;
    std::vector<double> fill;
    int written = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sprites.ClearSpriteBatches();
        for (int side = 0; side < kBillboardSides; ++side) {
            for (int c = 0; c < kBillboardClasses; ++c) {
                const int first = c == 0 ? 0 : (c == 1 ? 60 : 132);
                const int images = c == 1 ? 72 : 60;
                for (int r = 0; r < kRecords; ++r) (void)sprites.ReserveInstance(side, first + r % images);
            }
        }
        sprites.LayoutBatches();
        written = 0;
        SBillboardRecord record;
        for (int side = 0; side < kBillboardSides; ++side) {
            for (int c = 0; c < kBillboardClasses; ++c) {
                const int first = c == 0 ? 0 : (c == 1 ? 60 : 132);
                const int images = c == 1 ? 72 : 60;
                for (int r = 0; r < kRecords; ++r) {
                    record.position = {static_cast<float>(r), 20.0f, static_cast<float>(side), 1.0f};
                    if (sprites.AppendRecord(side, first + r % images, record)) ++written;
                }
            }
        }
        sprites.UpdateSpriteCounts();
        fill.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["fill_median_vs_frame"] = FigureSystemBenchMedian(fill) / kFigureSystemBenchFrame;
    state.counters["records"] = written;
}
BENCHMARK(BM_BillboardRecordFill)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
