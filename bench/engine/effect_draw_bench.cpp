// Effect drawing per frame: 10000 camera-facing billboards registered in an effect display list,
// built into vertices and draw records and drawn through the fixed-function effect shader on the
// headless device. Prints the frame's time as a ratio of the 1/30 s frame, items and vertices per
// millisecond, and the list's peaks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/effect_system.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using Clock = std::chrono::steady_clock;

constexpr int kBillboards = 10000;
constexpr std::size_t kHeap = 16u << 20;

void BM_EffectListFrame(benchmark::State& state) {
    hl::ResetConfig();
    hl::SetCallLogForNewDevices(false);
    void* memory = std::aligned_alloc(64, kHeap);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(memory, kHeap, &params);
    gfx::System* native = gfx::CreateHeadlessSystem();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = native;
    vhgl::CDX9GraphicsDevice* device =
        system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
    vhgl::S_DX9_GD_DISPLAY_PARAM display;
    display.width = 1280;
    display.height = 720;
    display.backBufferCount = 2;
    display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
    display.depthFormat = vhgl::kFormatCodeD24S8;
    display.depthWidth = 1280;
    display.depthHeight = 720;
    if (device != nullptr && !device->ApplyDisplayParams(display, true)) {
        state.SkipWithError("no display");
        return;
    }
    const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
    vhgl::CEffectSystem* effects = device != nullptr ? vhgl::CreateEffectSystem(device, &settings, nullptr) : nullptr;
    vhgl::CDX9EffectDisplayList* list =
        effects != nullptr ? effects->CreateDisplayList(1024, kBillboards, 1, nullptr, 0, 0) : nullptr;
    if (list == nullptr) {
        state.SkipWithError(device == nullptr ? "no device" : effects == nullptr ? "no effect system" : "no display list");
        return;
    }
    vhgl::CCamera camera;
    camera.SetLookAt({0, 0, -40, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f, 1.333f, 1.0f);
    std::vector<vhgl::S_PRIM_BILLBOARD> billboards(kBillboards);
    std::vector<float> depths(kBillboards);
    std::mt19937 random(0xB111u);
    const auto spread = [&random](float range) {
        return (static_cast<float>(random() % 10000) / 10000.0f - 0.5f) * range;
    };
    for (int i = 0; i < kBillboards; ++i) {
        vhgl::S_PRIM_BILLBOARD& b = billboards[i];
        b.head.kind = 0;
        b.head.drawType = 0;
        b.head.blendIndex = 1;
        b.head.intensity = 128;
        b.colour = 0xFFFFC080u;
        b.width = b.height = 0.5f;
        b.uv[2] = b.uv[3] = 1.0f;
        b.centre = {spread(40.0f), spread(30.0f), spread(40.0f), 1.0f};
        depths[i] = (b.centre.z + 40.0f) / 100.0f;
    }
    Clock::duration spent{};
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!effects->BeginDisplayList(list, &camera, nullptr, nullptr)) break;
        vhgl::IEffectEngine* engine = list->Register();
        for (int i = 0; i < kBillboards; ++i) engine->Register(&billboards[i], depths[i], 0);
        effects->EndDisplayList();
        (void)effects->DrawDisplayList(list, nullptr, nullptr, 0, nullptr);
        spent += Clock::now() - start;
        ++frames;
    }
    const vhgl::S_EFFECT_LIST_BUFFER* buffer = list->CurrentBuffer();
    const double perFrame = std::chrono::duration<double>(spent).count() / (frames > 0 ? frames : 1);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
    state.counters["items_per_ms"] = kBillboards / (perFrame * 1e3);
    state.counters["vertices_per_ms"] = buffer->vertexCount / (perFrame * 1e3);
    state.counters["records"] = buffer->records.total;
    state.counters["peak_items"] = list->PeakRequested();
    state.counters["peak_vertices"] = list->PeakVertices();
    list->Release();
    effects->Release();
    device->Release();
    native->Release();
    system->Release();
    std::free(memory);
}

BENCHMARK(BM_EffectListFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
