// The demo post-effect chain on the headless device with a 1280 x 720 scene: the glare, the star
// and the depth of field rendered one after the other as one frame, against the plain copy, in
// one run. Prints the draws, render-target switches and constant uploads per frame of both, the
// time per frame of both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/post_effect_source.h"

namespace post_effect_bench {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using Clock = std::chrono::steady_clock;

// The demo's techniques.
constexpr std::uint32_t kCopy = 0, kGlare = 2, kStar = 3, kDepthOfField = 6;

// Holds everything one run needs. The pointers start as null, and Make may stop at any step; the
// destructor releases just what was made.
struct World {
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* native = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    vhgl::CPostEffectSystem* effects = nullptr;
    vhgl::CPostEffectTextureCreator* creator = nullptr;
    vhgl::CDX9Texture* scene = nullptr;
    vhgl::CDX9Texture* depth = nullptr;
    vhgl::CPostEffect* effect = nullptr;
    vhgl::CPostEffectParamContainer* container = nullptr;

    // Builds the device, the textures and the demo effect, and leaves a scene open for all the
    // frames that follow. Chain, Copy and Count may be called only after it has returned true,
    // since they use the pointers without a test.
    bool Make() {
        hl::ResetConfig();
        // Must come after ResetConfig and before the device is created, because it applies to new
        // devices. Count depends on this log.
        hl::SetCallLogForNewDevices(true);
        block = std::aligned_alloc(64, 32u << 20);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, 32u << 20, &params);
        native = gfx::CreateHeadlessSystem();
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native;
        device = system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        // The display, the scene texture and the depth texture share one size, so all three must
        // change together.
        display.width = 1280;
        display.height = 720;
        display.depthWidth = 1280;
        display.depthHeight = 720;
        display.presentInterval = 0;
        // On failure the device pointer stays set, so the destructor still releases it.
        if (device == nullptr || !device->ApplyDisplayParams(display, true)) return false;
        effects = vhgl::CreatePostEffectSystem(nullptr, device);
        creator = vhgl::CreatePostEffectTextureCreator(nullptr, device, 32);
        scene = device->CreateTextureWithSurfaces(1280, 720, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
        depth = device->CreateTextureWithSurfaces(1280, 720, 1, vhgl::kFormatCodeR32F, 0, 0);
        if (effects == nullptr || creator == nullptr || scene == nullptr || depth == nullptr) return false;
        effects->SetTextureCreator(creator);
        // Slot 0 is the scene colour and slot 1 the depth. They are filled before the effect is
        // created and stay the same for every frame.
        creator->SetSlotTexture(scene, 0);
        creator->SetSlotTexture(depth, 1);
        std::string bytes;
        std::string error;
        vhgl::CByteArrayInputStream stream;
        // The effect is built in memory from the demo folder, so the bench needs that folder at
        // run time. Both the bytes and the stream over them live until Make returns, past the
        // CreatePostEffect call that reads them.
        if (!databuild::BuildDemoPostEffect(zorel::test::DemoFolder(), false, &bytes, &error) ||
            !stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) {
            return false;
        }
        effect = effects->CreatePostEffect(&stream, nullptr);
        container = effect != nullptr ? effect->CreateParamContainer(0) : nullptr;
        return container != nullptr && device->BeginScene(0, 0, 1.0f, 0);
    }

    ~World() {
        // Make can fail before BeginScene, so the scene is ended only if one is open, and before
        // anything it uses is released.
        if (device != nullptr && device->IsInScene()) device->EndScene();
        if (container != nullptr) container->Release();
        if (effect != nullptr) effect->Release();
        if (scene != nullptr) scene->Release();
        if (depth != nullptr) depth->Release();
        if (creator != nullptr) creator->Release();
        if (effects != nullptr) effects->Release();
        if (device != nullptr) device->Release();
        if (native != nullptr) native->Release();
        // The system and then its memory block go last, after the objects created on top of them.
        if (system != nullptr) system->Release();
        std::free(block);
    }

    // One frame of the chain. Only the glare is handed the scene texture; the two later techniques
    // get a null source. The order is part of the workload, and a technique that fails stops the
    // rest.
    bool Chain() {
        return effect->Render(scene, kGlare, container) && effect->Render(nullptr, kStar, container) &&
               effect->Render(nullptr, kDepthOfField, container);
    }
    bool Copy() { return effect->Render(scene, kCopy, container); }

    struct Counts {
        double draws = 0, switches = 0, uploads = 0;
    };
    // Runs one frame and tallies the calls it left in the device's log. The log must be switched
    // on, and it is cleared first so that earlier frames do not count. The frame's own result is
    // dropped, as the bench has already seen both kinds succeed.
    Counts Count(bool chain) {
        gfx::Device* d = device->GetPlatformDevice();
        hl::ClearCalls(d);
        (void)(chain ? Chain() : Copy());
        Counts c;
        for (const hl::CallRecord& call : hl::Calls(d)) {
            switch (call.kind) {
                case hl::CallKind::DrawPrimitive:
                case hl::CallKind::DrawIndexedPrimitive: ++c.draws; break;
                // Each call counts as a switch, whatever target it sets, so setting the same one
                // twice gives two.
                case hl::CallKind::SetRenderTarget: ++c.switches; break;
                // Uploads are counted by call, not by register: one call that writes eight
                // registers adds 1.
                case hl::CallKind::SetVertexShaderConstantF:
                case hl::CallKind::SetVertexShaderConstantI:
                case hl::CallKind::SetVertexShaderConstantB:
                case hl::CallKind::SetPixelShaderConstantF:
                case hl::CallKind::SetPixelShaderConstantI:
                case hl::CallKind::SetPixelShaderConstantB: ++c.uploads; break;
                default: break;
            }
        }
        return c;
    }
};

void BM_DemoChainAgainstPlainCopy(benchmark::State& state) {
    World world;
    if (!world.Make()) {
        state.SkipWithError("the demo post effect cannot be made");
        return;
    }
    // Warm: the first runs clear once and copy every container default.
    if (!world.Chain() || !world.Copy()) {
        state.SkipWithError("a demo technique failed");
        return;
    }
    // Counted after the warm-up frames above, so the work of the first run is not in the numbers.
    const World::Counts chain = world.Count(true);
    const World::Counts copy = world.Count(false);
    // From here on only time matters. With the log still on, the recording of each call would be
    // part of the measured time.
    hl::SetCallLogEnabled(world.device->GetPlatformDevice(), false);
    Clock::duration chainTime{};
    Clock::duration copyTime{};
    for (auto _ : state) {
        // The middle reading ends the chain and starts the copy, so each iteration times the two
        // back to back under the same conditions.
        const Clock::time_point a = Clock::now();
        (void)world.Chain();
        const Clock::time_point b = Clock::now();
        (void)world.Copy();
        const Clock::time_point c = Clock::now();
        chainTime += b - a;
        copyTime += c - b;
    }
    // The iteration count is fixed at 200 below, so the divisions have a nonzero divisor.
    const double frames = static_cast<double>(state.iterations());
    const double chainUs = std::chrono::duration<double, std::micro>(chainTime).count() / frames;
    const double copyUs = std::chrono::duration<double, std::micro>(copyTime).count() / frames;
    state.counters["chain_draws"] = chain.draws;
    state.counters["chain_target_switches"] = chain.switches;
    state.counters["chain_constant_uploads"] = chain.uploads;
    state.counters["copy_draws"] = copy.draws;
    state.counters["copy_target_switches"] = copy.switches;
    state.counters["copy_constant_uploads"] = copy.uploads;
    state.counters["chain_us_per_frame"] = chainUs;
    state.counters["copy_us_per_frame"] = copyUs;
    // A chain of 300 us against a copy of 100 us gives 3.
    state.counters["chain_vs_copy"] = copyUs > 0 ? chainUs / copyUs : 0.0;
}

// The time the library prints covers a chain and a copy together, in milliseconds. The separate
// times are in the counters, in microseconds.
BENCHMARK(BM_DemoChainAgainstPlainCopy)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace post_effect_bench
