// The render manager's update and build of the strategic map's effect layers (mask 0x3F71) on the
// headless device, with 0, 500 and 4192 live slots (the persistent ring full and the one-shot ring
// full at the top), every slot in view. The kinds are the demo kind table's: the dust under a
// marching army (195) on the persistent ring and a disbanded army's ring (242, played once) on the
// one-shot ring, both playing the smallest effect that still draws: a puff of dust, one soft dot
// at a time in a page of one. A second run plays the demo's first effect (two parts, five
// elements) on kinds 0 and 1. An instance takes its copy of the effect's blocks and each element's
// first page from the effect heap, which is what is left of the 15 MiB once the effect system, the
// fourteen display lists and the slots have theirs; slots whose instance does not fit stay set up
// and are tried again at every update, as a full heap leaves them in the game.
// Printed: the update and build together as a ratio to a 33 ms frame (layers_per_frame: the mean,
// median_per_frame, worst_per_frame), the slots set up (live) and those that hold an instance
// (playing), the effect heap's bytes per instance (instance_bytes), the bytes the effect heap
// and the small heap hold (effect_heap_bytes, small_heap_bytes), the effect heap's bytes before
// any instance (set_up_bytes), its high-water mark (effect_heap_peak), its blocks in use
// (heap_blocks) and its largest free block once every instance has started (largest_free_bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_system.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/effect_kind_table.h"
#include "render/render_manager.h"
#include "tests/support/demo_folder.h"
#include "tests/support/effect_puff.h"
#include "tests/support/effect_rings.h"
#include "tools/databuild/effect_kind_table.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr std::uint32_t kMapLayers = 0x3F71;
constexpr int kArmyDustKind = 195;
constexpr int kDisbandRingKind = 242;
constexpr int kFirstEffectKind = 0;
constexpr int kSparksKind = 1;

// The demo's kind table, as the data builder writes it and the render manager reads it.
bool ReadDemoKinds(CRenderManager& m) {
    std::string bytes;
    std::string error;
    return databuild::BuildEffectKindsEntry(zorel::test::DemoFolder(), {"effects/kinds.txt"}, &bytes, &error) &&
           ReadEffectKindTable(bytes.data(), bytes.size(), m.kinds);
}

void BM_EffectLayersUpdateAndBuild(benchmark::State& state) {
    const int live = static_cast<int>(state.range(0));
    const bool firstEffect = state.range(1) != 0;
    platform::gfx::headless::ResetConfig();
    void* block = std::aligned_alloc(64, 8u << 20);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block, 8u << 20, &params);
    platform::gfx::System* native = platform::gfx::CreateHeadlessSystem();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = native;
    vhgl::CDX9GraphicsDevice* device = vhgl::CreateGraphicsDevice(&create, nullptr);
    vhgl::S_DX9_GD_DISPLAY_PARAM display;
    display.width = display.depthWidth = 1280;
    display.height = display.depthHeight = 720;
    if (system == nullptr || device == nullptr || !device->ApplyDisplayParams(display, true)) {
        state.SkipWithError("no headless device");
        return;
    }
    vhgl::CShaderStateManager* states = vhgl::GetShaderStateManager(device, nullptr);
    std::optional<zorel::test::EffectRings> rings;
    rings.emplace();
    CRenderManager& m = rings->Manager();
    const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{2u << 20};
    m.effectSystem = vhgl::CreateEffectSystem(device, &settings, &m.effectHeap);
    const std::uint32_t capacity[14] = {8192, 1024, 1024, 16, 512, 2048, 2048, 2048, 2048, 512, 512, 512, 512, 512};
    for (std::size_t i = 0; i < m.layerLists.size(); ++i) {
        m.layerLists[i] = m.effectSystem->CreateDisplayList(i < 3 ? 512 : 128, capacity[i], 1, &m.effectHeap, 0, 0);
    }
    m.camera.SetLookAt({0, 300, -300, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 10000.0f, 1.78f, 1.0f);
    const int persistentKind = firstEffect ? kFirstEffectKind : kArmyDustKind;
    const int oneShotKind = firstEffect ? kSparksKind : kDisbandRingKind;
    const bool given = firstEffect ? rings->GiveTemplate(persistentKind) && rings->GiveTemplate(oneShotKind)
                                   : rings->GiveTemplateFrom(persistentKind, zorel::test::kPuffEffectSource) &&
                                         rings->GiveTemplateFrom(oneShotKind, zorel::test::kPuffEffectSource);
    if (!ReadDemoKinds(m) || (m.kinds[persistentKind].flags & kEffectKindOneShot) != 0 ||
        (m.kinds[oneShotKind].flags & kEffectKindOneShot) == 0 || !given) {
        state.SkipWithError("no demo kind table or effect");
        return;
    }
    const std::int32_t heapBefore = m.effectHeap.GetUsedSize();
    for (int n = 0; n < live; ++n) {
        const int kind = n < kPersistentEffectSlots ? persistentKind : oneShotKind;
        // Spread over the ground in view, on the map's layers 0, 4, 5 and 6.
        const vhgl::S_VECTOR4 at{static_cast<float>(n % 64) * 4.0f - 128.0f, 0.0f, static_cast<float>(n / 64) * 3.0f - 100.0f,
                                 1.0f};
        CEffectSlot* slot = nullptr;
        slot = m.PlayEffectAtPosition(kind, at, &slot, (n % 4 == 0) ? 0 : 3 + n % 4);
    }
    // The first update starts every instance.
    m.UpdateEffectLayers(nullptr, kMapLayers, 0.032f);
    int playing = 0;
    for (CEffectSlot* s : m.persistentRing) playing += s->effect != nullptr ? 1 : 0;
    for (CEffectSlot* s : m.oneShotRing) playing += s->effect != nullptr ? 1 : 0;
    const std::int32_t heapPlaying = m.effectHeap.GetUsedSize();
    const std::int32_t freeWhilePlaying = m.effectHeap.GetLargestFreeSize();
    std::vector<double> frames;
    frames.reserve(1u << 16);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        m.UpdateEffectLayers(nullptr, kMapLayers, 0.032f);
        m.BuildEffectLayers(nullptr, kMapLayers);
        const auto b = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double>(b - a).count();
        seconds += took;
        if (frames.size() < frames.capacity()) frames.push_back(took);
        // The frame's draw clears the marks the build set.
        for (CEffectSlot* s : m.persistentRing) s->ClearSubmitted();
        for (CEffectSlot* s : m.oneShotRing) s->ClearSubmitted();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    int setUp = 0;
    for (CEffectSlot* s : m.persistentRing) setUp += s->IsFree() ? 0 : 1;
    for (CEffectSlot* s : m.oneShotRing) setUp += s->IsFree() ? 0 : 1;
    state.counters["live"] = setUp;
    state.counters["playing"] = playing;
    state.counters["layers_per_frame"] = each / kFrameSeconds;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["median_per_frame"] = frames[frames.size() / 2] / kFrameSeconds;
        state.counters["worst_per_frame"] = frames.back() / kFrameSeconds;
    }
    if (playing > 0) state.counters["instance_bytes"] = static_cast<double>(heapPlaying - heapBefore) / playing;
    state.counters["effect_heap_bytes"] = m.effectHeap.GetUsedSize();
    state.counters["effect_heap_peak"] = m.effectHeap.GetPeakSize();
    state.counters["set_up_bytes"] = heapBefore;
    state.counters["heap_blocks"] = m.effectHeap.GetUsedBlockCount();
    state.counters["largest_free_bytes"] = freeWhilePlaying;
    state.counters["small_heap_bytes"] = m.smallHeap.GetUsedSize();
    rings.reset();
    if (states != nullptr) (void)states->Release();
    device->Release();
    native->Release();
    system->Release();
    std::free(block);
}

}  // namespace

// Arguments: the live slots, then 0 for the puffs, 1 for the demo's first effect.
BENCHMARK(BM_EffectLayersUpdateAndBuild)
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({4192, 0})
    ->Args({500, 1})
    ->Args({4192, 1})
    ->Unit(benchmark::kMillisecond);
