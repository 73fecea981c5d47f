// The switch between the land map and a battle map, headless, over the demo's land with its
// whole scenery and the demo's open field: the way to the battle map (EnterBattleStage) and back
// (RestoreLandStage), each printed as a ratio to the land map's own set-up (the stage's set-up and
// the reads of its ground, objects and rivers, and the roads' first build: bench::SetUpDemoStage);
// and a battle map's frame on the CPU (the stage's update, the draw lists and the passes, with
// the view over the field as the battle screen's camera holds it) against a budget of 2 ms,
// printed as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_heap.h"
#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"

namespace {

constexpr std::size_t kSwitchHeapRegion = std::size_t{256} << 20;
constexpr int kSwitchSetups = 5;
constexpr int kSwitchRounds = 20;
constexpr int kSwitchFrames = 300;
constexpr int kSwitchSettleFrames = 60;
constexpr double kSwitchFrameBudget = 0.002;
constexpr std::uint32_t kSwitchFrameClear = 0xFF404040u;
// The demo's open field in its first setting, in summer.
constexpr int kSwitchFieldStage = 16;

using SwitchClock = std::chrono::steady_clock;

double SwitchSeconds(SwitchClock::time_point a, SwitchClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

SBattleStageRequest SwitchFieldRequest() {
    SBattleStageRequest request;
    request.stageIndex = kSwitchFieldStage;
    request.settingIndex = 0;
    request.season = 1;
    request.battleKind = 12;
    return request;
}

// The view from above the field's south edge, looking north across its middle.
void SwitchViewOverField(CView& view) {
    const float side = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize;
    view.SetLookAt(vhgl::S_VECTOR4{side * 0.5f, 6000.0f, side * 0.95f, 1.0f},
                   vhgl::S_VECTOR4{side * 0.5f, 300.0f, side * 0.6f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f},
                   0.0f, 0.48869219f, 30.0f, 296000.0f, 16.0f / 9.0f, 0.475f);
    view.UpdateMatrices();
}

// One battle map frame, the stage's part of it timed (the scene's opening and closing left out).
double SwitchBattleFrame(CStage& stage, vhgl::CDX9GraphicsDevice* device) {
    const SwitchClock::time_point a = SwitchClock::now();
    stage.Update();
    const SwitchClock::time_point b = SwitchClock::now();
    (void)device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, kSwitchFrameClear, 1.0f, 0);
    const SwitchClock::time_point c = SwitchClock::now();
    (void)bench::PrepareStageFrame(stage);
    (void)stage.Draw();
    const SwitchClock::time_point d = SwitchClock::now();
    device->EndScene();
    bench::EndStageFrame();
    return SwitchSeconds(a, b) + SwitchSeconds(c, d);
}

// The demo world with its trees' stand-ins (its game heap locked by the world).
bool SwitchWorld(benchmark::State& state, bench::ArchiveWorld& world) {
    std::string error;
    if (!world.BuildWithDemoArchive(kSwitchHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return false;
    }
    return true;
}

// The land map set up on the headless device.
bool SwitchLandMap(benchmark::State& state, const bench::HeadlessDevice& device) {
    if (!bench::SetUpDemoStage(device, true)) {
        state.SkipWithError("the stage does not set up the demo ground and its scenery on the headless device");
        return false;
    }
    return true;
}

void BM_BattleSwitch(benchmark::State& state) {
    bench::ArchiveWorld world;
    if (!SwitchWorld(state, world)) return;
    bench::HeadlessDevice device;
    bench::DisplayLists lists;
    if (!SwitchLandMap(state, device)) return;

    double setupSeconds = 0.0;
    for (int i = 0; i < kSwitchSetups; ++i) {
        const SwitchClock::time_point a = SwitchClock::now();
        if (!bench::SetUpDemoStage(device, true)) {
            state.SkipWithError("the land map's set-up failed");
            return;
        }
        setupSeconds += SwitchSeconds(a, SwitchClock::now());
    }
    setupSeconds /= kSwitchSetups;

    CStage& stage = GetStage();
    double enterSeconds = 0.0;
    double restoreSeconds = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSwitchRounds; ++i) {
            const SwitchClock::time_point a = SwitchClock::now();
            if (!stage.EnterBattleStage(SwitchFieldRequest())) {
                state.SkipWithError("the open field does not load");
                return;
            }
            const SwitchClock::time_point b = SwitchClock::now();
            stage.RestoreLandStage();
            const SwitchClock::time_point c = SwitchClock::now();
            enterSeconds += SwitchSeconds(a, b);
            restoreSeconds += SwitchSeconds(b, c);
            ++rounds;
        }
    }
    enterSeconds /= rounds > 0 ? rounds : 1;
    restoreSeconds /= rounds > 0 ? rounds : 1;
    state.counters["setup_ms"] = setupSeconds * 1000.0;
    state.counters["enter_ms"] = enterSeconds * 1000.0;
    state.counters["restore_ms"] = restoreSeconds * 1000.0;
    if (setupSeconds > 0.0) {
        state.counters["enter_per_setup"] = enterSeconds / setupSeconds;
        state.counters["restore_per_setup"] = restoreSeconds / setupSeconds;
    }
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_BattleSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BattleMapFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    if (!SwitchWorld(state, world)) return;
    bench::HeadlessDevice device;
    bench::DisplayLists lists;
    if (!SwitchLandMap(state, device)) return;
    CStage& stage = GetStage();
    if (!stage.EnterBattleStage(SwitchFieldRequest())) {
        state.SkipWithError("the open field does not load");
        return;
    }
    SwitchViewOverField(GetMainView());
    for (int f = 0; f < kSwitchSettleFrames; ++f) (void)SwitchBattleFrame(stage, device.Get());

    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const double seconds = SwitchBattleFrame(stage, device.Get());
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    const double frameSeconds = total / (frames > 0 ? frames : 1);
    state.counters["frame_ms"] = frameSeconds * 1000.0;
    state.counters["frame_per_budget"] = frameSeconds / kSwitchFrameBudget;
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_BattleMapFrame)->Unit(benchmark::kMillisecond)->Iterations(kSwitchFrames)->UseManualTime();

}  // namespace
