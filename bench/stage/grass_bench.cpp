// The battle stage's grass as the stage sets it up: the demo's open field read by the stage, its
// grass map built, and the grass scene of the stage's grass renderer (its grid, block limit,
// blades a block, draw distance and vertex budget) over it: a 300-frame camera sweep along the
// field's grassy rows, SetCamera and Update each frame. Prints the time per Update, the blocks
// built per frame, the peak vertex memory (within the budget) and the blocks the budget left
// without memory, and the time against a reference in the same run: the same frames' camera with
// a visibility test of every cell of the field.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "engine/nature/grass_block.h"
#include "engine/nature/grass_scene.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_attachment.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/grass_render.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGrassBenchFrames = 300;
constexpr std::size_t kGrassBenchHeap = std::size_t{256} << 20;
// The open field (entry 335).
constexpr int kGrassBenchField = 16;

// Frame f of the sweep: along the field's grassy rows on a gentle curve, looking ahead and slowly
// turning.
vhgl::S_CAMERA GrassBenchCamera(int f) {
    const float t = static_cast<float>(f) / static_cast<float>(kGrassBenchFrames);
    const float x = 3000.0f + 55000.0f * t;
    const float z = 5000.0f + 10000.0f * t + 3000.0f * std::sin(t * 6.2831855f);
    const float turn = 0.3f + 1.2f * std::sin(t * 3.1415927f);
    vhgl::CCamera c;
    c.SetLookAt({x, 1500.0f, z, 1}, {x + 3000.0f * std::cos(turn), 300.0f, z + 3000.0f * std::sin(turn), 1},
                *vhgl::GetUpVector(), 0.0f, 0.9f, 10.0f, 20000.0f, 16.0f / 9.0f, 1.0f);
    return static_cast<const vhgl::S_CAMERA&>(c);
}

void BM_GrassSweep(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kGrassBenchHeap, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    CStage& stage = GetStage();
    if (!bench::SetUpDemoStage(device) || !stage.LoadBattleStage(kGrassBenchField)) {
        state.SkipWithError("the stage does not read the open field on the headless device");
        CStage::ResetForTests();
        ResetPlayRender();
        return;
    }
    CGrassRender& grass = stage.grass;
    grass.BuildGrassMap();
    grass.ResetScene();
    if (grass.scene == nullptr || grass.grassTileCount == 0) {
        state.SkipWithError("the open field has no grass");
        CStage::ResetForTests();
        ResetPlayRender();
        return;
    }
    vhgl::grass::CScene& scene = *grass.scene;
    double updateNs = 0.0;
    double referenceNs = 0.0;
    std::int64_t builds = 0;
    std::int32_t peak = 0;
    std::int64_t frames = 0;
    std::int64_t seen = 0;
    std::int64_t unslotted = 0;
    std::unordered_map<const vhgl::grass::CBlock*, const vhgl::grass::S_GRASS_SLOT*> held;
    for (auto _ : state) {
        for (int f = 0; f < kGrassBenchFrames; ++f) {
            const vhgl::S_CAMERA camera = GrassBenchCamera(f);
            const auto t0 = Clock::now();
            (void)scene.SetCamera(camera);
            scene.Update(device.Get());
            const auto t1 = Clock::now();
            // The reference: every cell of the field against the frustum.
            std::uint32_t visible = 0;
            for (std::uint32_t r = 0; r < scene.rows; ++r) {
                for (std::uint32_t c = 0; c < scene.columns; ++c) visible += scene.IsCellVisible(r, c) ? 1 : 0;
            }
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(visible);
            seen += visible;
            updateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            referenceNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
            std::unordered_map<const vhgl::grass::CBlock*, const vhgl::grass::S_GRASS_SLOT*> now;
            for (std::uint32_t i = 0; i < scene.BlockCount(); ++i) {
                const vhgl::grass::CBlock* b = scene.GetBlock(i);
                now[b] = b->slot;
                if (b->slot == nullptr && b->bladeCount != 0) ++unslotted;
                const auto it = held.find(b);
                if (b->slot != nullptr && (it == held.end() || it->second != b->slot)) ++builds;
            }
            held.swap(now);
            if (scene.memoryInUse > peak) peak = scene.memoryInUse;
            ++frames;
        }
    }
    const double n = static_cast<double>(frames);
    state.counters["ms_per_update"] = updateNs / n / 1e6;
    state.counters["builds_per_frame"] = static_cast<double>(builds) / n;
    state.counters["peak_vertex_bytes"] = peak;
    state.counters["blocks_without_memory_per_frame"] = static_cast<double>(unslotted) / n;
    state.counters["within_budget"] = peak <= scene.memoryBudget ? 1 : 0;
    state.counters["visible_cells_per_frame"] = static_cast<double>(seen) / n;
    state.counters["update_vs_all_cells_test"] = referenceNs > 0 ? updateNs / referenceNs : 0.0;
    CStage::ResetForTests();
    ResetPlayRender();
}

BENCHMARK(BM_GrassSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
