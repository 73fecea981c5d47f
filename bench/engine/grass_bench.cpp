// The grass scene over a 128 x 128 field with the grass renderer's settings (150 blocks, 1024
// blades a block, draw distance 5000, a budget of 10485760 bytes, unlimited blocks, edge
// blending): a 300-frame camera sweep, SetCamera and Update each frame. Prints the time per
// Update, the blocks built per frame, the peak vertex memory (within the budget) and the blocks
// the budget left without memory, and the time
// against a reference in the same run: the same frames' camera with a visibility test of every
// cell of the field.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/device/graphics_device.h"
#include "engine/nature/grass_scene.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_attachment.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 300;
constexpr std::int32_t kBudget = 10485760;

// Heights stay between -500 and 500, so the sweep's eye at 1200 is at least 700 above the ground.
// The third parameter is not used.
float Hills(float x, float z, std::uintptr_t) { return 300.0f * std::sin(x / 1500.0f) + 200.0f * std::cos(z / 900.0f); }

// Owns the chain from raw memory up to the grass scene. The members start as null and are filled
// in order, so the destructor can clean up after a Make that stopped at any step.
struct World {
    void* memory = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* native = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    vhgl::grass::CScene* scene = nullptr;

    bool Make() {
        hl::ResetConfig();
        memory = std::aligned_alloc(64, 16u << 20);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(memory, 16u << 20, &params);
        native = gfx::CreateHeadlessSystem();
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native;
        // The device is asked for only when both systems exist, so one test of device covers a
        // failure of all three.
        device = system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
        if (device == nullptr) return false;
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.presentInterval = 0;
        if (!device->ApplyDisplayParams(display, true)) return false;
        vhgl::grass::S_GRASS_SCENE_PARAMS p;
        // 25600 units over 128 cells make a cell 200 units wide, so the draw distance of 5000
        // reaches 25 cells.
        p.extentX = 100.0f * 256.0f;
        p.extentZ = 100.0f * 256.0f;
        p.unitScale = 0.01f;
        p.rows = 128;
        p.columns = 128;
        p.maxBlocks = 150;
        p.drawDistance = 5000.0f;
        p.memoryBudget = kBudget;
        scene = vhgl::grass::CScene::Create(device, nullptr, p, 1024);
        if (scene == nullptr) return false;
        scene->unlimitedBlocks = 1;
        // A fixed seed, so that repeated runs grow the same grass.
        scene->seedBase = 12345;
        scene->edgeBlending = 1;
        scene->edgeWidth = 0.3f;
        const std::uint8_t a = scene->AddResource(2, 4);
        const std::uint8_t b = scene->AddResource(2, 4);
        if (scene->GetResource(a)->AddElement({0, 0, 8, 4, 40, 20, 60, 1.3f, 0.7f}) == nullptr) return false;
        if (scene->GetResource(a)->AddElement({0, 1, 10, 4, 30, 20, 40, 1.0f, 1.0f}) == nullptr) return false;
        if (scene->GetResource(b)->AddElement({1, 2, 12, 6, 50, 30, 90, 0.8f, 1.4f}) == nullptr) return false;
        for (std::uint32_t r = 0; r < 128; ++r) {
            for (std::uint32_t c = 0; c < 128; ++c) {
                // Patches of nine rows by seven columns run through five cases: 0 and 2 take
                // resource a, 1 and 3 take b, and 4 takes kind 0. Cell (10, 22) has 1 + 3 = 4 and
                // so gets 0; cell (0, 7) has 1 and gets b.
                const std::uint32_t patch = (r / 9 + c / 7) % 5;
                (void)scene->SetCellKind(r, c, patch == 4 ? 0 : patch % 2 == 0 ? a : b);
            }
        }
        scene->SetHeightCallback(Hills, 0);
        return true;
    }
    // Releases in the reverse order of making, and frees the memory last because the system was
    // created inside it.
    ~World() {
        if (scene != nullptr) scene->Release();
        if (device != nullptr) device->Release();
        if (native != nullptr) native->Release();
        if (system != nullptr) system->Release();
        std::free(memory);
    }

    // Frame f of the sweep: across the field on a gentle curve, looking ahead and slowly turning.
    static vhgl::S_CAMERA Camera(int f) {
        // f runs from 0 to 299, so the eye stays within the field. At f = 150, t is 0.5: the eye
        // is at x 12500, z 11000, and the turn is at its widest, 2.0 rad, before it swings back
        // towards 0.8.
        const float t = static_cast<float>(f) / static_cast<float>(kFrames);
        const float x = 1500.0f + 22000.0f * t;
        const float z = 2000.0f + 18000.0f * t + 3000.0f * std::sin(t * 6.2831855f);
        const float turn = 0.8f + 1.2f * std::sin(t * 3.1415927f);
        vhgl::CCamera c;
        // The target is 3000 units ahead at height 0 while the eye is at 1200, so the view tilts
        // down by about 22 degrees.
        c.SetLookAt({x, 1200.0f, z, 1}, {x + 3000.0f * std::cos(turn), 0, z + 3000.0f * std::sin(turn), 1},
                    *vhgl::GetUpVector(), 0.0f, 0.9f, 10.0f, 20000.0f, 16.0f / 9.0f, 1.0f);
        // Returns a copy of the S_CAMERA part, so nothing refers to the local camera after the
        // return.
        return static_cast<const vhgl::S_CAMERA&>(c);
    }
};

// Each frame is measured in two stretches: SetCamera with Update, then the test of all cells. The
// bookkeeping on blocks and memory comes after the last clock reading, so it counts in neither.
void BM_GrassSweep(benchmark::State& state) {
    World world;
    if (!world.Make()) {
        state.SkipWithError("the grass scene cannot be made");
        return;
    }
    vhgl::grass::CScene& scene = *world.scene;
    double updateNs = 0.0;
    double referenceNs = 0.0;
    std::int64_t builds = 0;
    std::int32_t peak = 0;
    std::int64_t frames = 0;
    std::int64_t seen = 0;
    std::int64_t unslotted = 0;
    // Which slot each block had after the previous frame. The block pointers serve only as keys
    // and are not followed, since a block may have left the scene by then.
    std::unordered_map<const vhgl::grass::CBlock*, const vhgl::grass::S_GRASS_SLOT*> held;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const vhgl::S_CAMERA camera = World::Camera(f);
            const auto t0 = Clock::now();
            (void)scene.SetCamera(camera);
            scene.Update(world.device);
            const auto t1 = Clock::now();
            // The reference: every cell of the field against the frustum.
            std::uint32_t visible = 0;
            // 128 x 128 = 16384 tests, run after SetCamera so that they see the same camera as the
            // update did. The sum is handed to DoNotOptimize, or the loop could be dropped.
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
                // A block without blades needs no vertex memory, so only blocks that have blades
                // and no slot count as left out.
                if (b->slot == nullptr && b->bladeCount != 0) ++unslotted;
                const auto it = held.find(b);
                // A build is counted when a block has a slot it did not have one frame earlier.
                // Keeping slot A adds nothing; moving from A to B, gaining a first slot, or coming
                // back after a frame away adds one. In the first frame each block with a slot
                // counts.
                if (b->slot != nullptr && (it == held.end() || it->second != b->slot)) ++builds;
            }
            held.swap(now);
            // Sampled once per frame, after Update, so the peak is the highest value between
            // frames.
            if (scene.memoryInUse > peak) peak = scene.memoryInUse;
            ++frames;
        }
    }
    const double n = static_cast<double>(frames);
    state.counters["ms_per_update"] = updateNs / n / 1e6;
    state.counters["builds_per_frame"] = static_cast<double>(builds) / n;
    state.counters["peak_vertex_bytes"] = peak;
    state.counters["blocks_without_memory_per_frame"] = static_cast<double>(unslotted) / n;
    state.counters["within_budget"] = peak <= kBudget ? 1 : 0;
    state.counters["visible_cells_per_frame"] = static_cast<double>(seen) / n;
    // Below 1, an update costs less than testing each cell of the field once.
    state.counters["update_vs_all_cells_test"] = referenceNs > 0 ? updateNs / referenceNs : 0.0;
}

// One iteration is already the whole sweep, so the averages are over 300 frames.
BENCHMARK(BM_GrassSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
