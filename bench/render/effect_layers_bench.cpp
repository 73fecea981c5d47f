// The render manager's update and build of the strategic map's effect layers (mask 0x3F71) on the
// headless device, with 0, 500 and 4192 live slots (the persistent ring full and the one-shot ring
// full at the top), every slot playing the demo's first effect in view. Printed: the update and
// build together as a ratio to a 33 ms frame (layers_per_frame), the slots that play (live), and
// the bytes the effect heap and the small heap hold then (effect_heap_bytes, small_heap_bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_system.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/render_manager.h"
#include "tests/support/effect_rings.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr std::uint32_t kMapLayers = 0x3F71;
constexpr int kPersistentKind = 3;
constexpr int kOneShotKind = 1;

void BM_EffectLayersUpdateAndBuild(benchmark::State& state) {
    const int live = static_cast<int>(state.range(0));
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
    m.kinds[kOneShotKind].flags = kEffectKindOneShot;
    if (!rings->GiveTemplate(kPersistentKind) || !rings->GiveTemplate(kOneShotKind)) {
        state.SkipWithError("no demo effect");
        return;
    }
    for (int n = 0; n < live; ++n) {
        const int kind = n < kPersistentEffectSlots ? kPersistentKind : kOneShotKind;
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
    double seconds = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        m.UpdateEffectLayers(nullptr, kMapLayers, 0.032f);
        m.BuildEffectLayers(nullptr, kMapLayers);
        const auto b = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(b - a).count();
        // The frame's draw clears the marks the build set.
        for (CEffectSlot* s : m.persistentRing) s->ClearSubmitted();
        for (CEffectSlot* s : m.oneShotRing) s->ClearSubmitted();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["live"] = playing;
    state.counters["layers_per_frame"] = each / kFrameSeconds;
    state.counters["effect_heap_bytes"] = m.effectHeap.GetUsedSize();
    state.counters["small_heap_bytes"] = m.smallHeap.GetUsedSize();
    rings.reset();
    if (states != nullptr) (void)states->Release();
    device->Release();
    native->Release();
    system->Release();
    std::free(block);
}

}  // namespace

BENCHMARK(BM_EffectLayersUpdateAndBuild)->Arg(0)->Arg(500)->Arg(4192)->Unit(benchmark::kMillisecond);
