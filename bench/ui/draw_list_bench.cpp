// One interface frame on the headless device and on the OpenGL device (SDL's offscreen driver
// unless another is asked): 2000 ranges (1600 plates of a 9-slice, a sprite, an
// outline and a fill; 200 labels of two glyphs with an outline, 200 of one glyph with a glow; about
// 32000 quads) queued and flushed through the 2-D draw list. Reported as the share of the 33 ms
// frame it takes, with the quads, the batch draws and the ranges dropped. The OpenGL frame is
// presented, so that its time holds the driver's drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/headless/gfx_headless.h"
#include "platform/window.h"
#include "text/font_draw_list.h"
#include "tools/databuild/shader_pack_writer.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"

namespace draw_list_bench {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;

// RunFrames builds a Frame, repeats Frame::Run in the timed loop, then turns the elapsed time and
// the change in the device statistics into counters per frame. Both benchmarks go through it and
// differ only in the gl flag, which picks the platform system, adds a window and decides whether a
// frame is presented. Plates are laid out once in the constructor, while label records are
// allocated again in every Run. The constructor reports failure only through ok, so ok has to be
// checked before Run is called.
constexpr int kPlates = 1600;
constexpr int kOutlineLabels = 200;
constexpr int kGlowLabels = 200;
constexpr double kFrameSeconds = 0.033;

// Run queues a whole Plate as one range, from the address of frame over sizeof(Plate) bytes. The
// members must therefore stay primitives laid end to end with frame first; a plain field added
// here would fall inside the range.
struct Plate {
    CPrimStretch9 frame;
    CPrimSprt icon;
    CPrimBoxLine outline;
    CPrimBoxFill fill;
};

struct Frame {
    explicit Frame(bool onOpenGl) : gl(onOpenGl) {
        hl::ResetConfig();
        block = std::aligned_alloc(64, kBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, kBlock, &params);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        // setenv is called with overwrite 0, so a driver already named in the environment is kept.
        // It has to come before StartUp, where the driver choice can still take effect.
        if (gl) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
            if (!platform::StartUp()) return;
            platform::WindowDesc desc;
            desc.className = "main";
            desc.title = "interface frame";
            desc.style = platform::kWindowStylePopup;
            desc.rect = {0, 0, 1280, 720};
            window = platform::Window::Create(desc);
            if (window == nullptr) return;
            platformSystem = gfx::CreateSystem();
            create.focusWindow = window.get();
        } else {
            platformSystem = gfx::CreateHeadlessSystem();
        }
        if (platformSystem == nullptr) return;
        create.nativeGfx = platformSystem;
        device = vhgl::CreateGraphicsDevice(&create, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = display.depthWidth = 1280;
        display.height = display.depthHeight = 720;
        display.presentInterval = 0;
        // The && chain stops at the first failure, so the text draw list is created only on a
        // device that accepted its display parameters.
        ok = device != nullptr && device->ApplyDisplayParams(display, true) && CreateTextDrawList();
        if (!ok) return;
        context = std::make_unique<Prim2DContext>();
        context->Init();
        std::string pack;
        ok = databuild::WriteShaderPack(databuild::DemoShaderPrograms(), &pack);
        context->MakeShaders(pack.data(), pack.size());
        atlas = device->CreateTexture(256, 256, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        font = device->CreateTexture(256, 256, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        ok = ok && atlas != nullptr && font != nullptr;
        plates.resize(kPlates);
        // Forty plates to a row, 32 by 18 pixels apart, just fill the 1280x720 target: plate 1599
        // starts at (1248, 702) and its 30x16 box ends at (1278, 718).
        for (int i = 0; i < kPlates; ++i) {
            Plate& p = plates[static_cast<std::size_t>(i)];
            const float x = static_cast<float>(i % 40) * 32.0f;
            const float y = static_cast<float>(i / 40) * 18.0f;
            p.frame.texture = &atlas->entry;
            p.frame.SetBox({x, y}, {30, 16});
            p.frame.leftCap = p.frame.rightCap = p.frame.topCap = p.frame.bottomCap = 4;
            p.frame.textureWidth = p.frame.textureHeight = 256;
            p.frame.leftTexels = p.frame.rightTexels = p.frame.topTexels = p.frame.bottomTexels = 4;
            p.frame.middleColumnTexels = p.frame.middleRowTexels = 8;
            p.icon.texture = &atlas->entry;
            p.icon.SetBox({x + 2, y + 2}, {12, 12});
            p.outline.SetBox({x, y}, {30, 16});
            p.fill.SetBox({x + 16, y + 4}, {10, 8});
            p.fill.colour = 0x80402010u;
        }
        labels.resize(kOutlineLabels + kGlowLabels);
        // Outline labels come first and glow labels after them. FillLabels splits on the same
        // index to choose two glyphs or one, so the two conditions must change together.
        for (int i = 0; i < kOutlineLabels + kGlowLabels; ++i) {
            labels[static_cast<std::size_t>(i)].SetEffect(i < kOutlineLabels ? kPrimEffectOutline : kPrimEffectGlow);
        }
    }

    // Also runs after an early return in the constructor, hence the null checks. The system was
    // given the block, so the block is freed only after its release; the window outlives the
    // device created on it.
    ~Frame() {
        context.reset();
        if (atlas != nullptr) atlas->Release();
        if (font != nullptr) font->Release();
        if (device != nullptr) device->Release();
        if (platformSystem != nullptr) platformSystem->Release();
        if (system != nullptr) system->Release();
        std::free(block);
        window.reset();
        if (gl) platform::ShutDown();
    }

    // The labels are filled again every frame, as the text layout fills them.
    bool FillLabels() {
        // Starts the glyph records over before any are allocated, so the records pointers from the
        // last frame are replaced below for every label.
        ResetGlyphDrawLists();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const std::uint32_t glyphs = i < kOutlineLabels ? 2 : 1;
            SGlyphRecord* r = AllocGlyphRecords(glyphs);
            if (r == nullptr) return false;
            const float x = static_cast<float>(i % 40) * 32.0f;
            const float y = 600.0f + static_cast<float>(i / 40) * 12.0f;
            // Glyphs are 10 pixels wide and set side by side. Label 399 starts at (1248, 708), so
            // even the last row ends at 718, inside the 720 lines.
            for (std::uint32_t g = 0; g < glyphs; ++g) {
                r[g] = SGlyphRecord{x + 10.0f * g, y, x + 10.0f * g + 10, y + 10, 0, 0, 0.0625f, 0.0625f,
                                    &font->entry, 0xFFFFFFFFu, 0xFF000000u, 0};
            }
            CPrimFont& f = labels[i];
            f.records = r;
            f.count = glyphs;
            f.text = "ab";
        }
        return true;
    }

    bool Run() {
        // Labels are filled before BeginScene, so running out of glyph records returns false with
        // no scene left open.
        if (!FillLabels() || !device->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0, 1.0f, 0)) return false;
        // One range per plate and one per label gives 1600 + 400 = 2000 ranges a frame.
        for (Plate& p : plates) context->QueuePrims(&p.frame, sizeof p, kDrawKeyDefault);
        for (CPrimFont& f : labels) context->QueuePrims(&f, sizeof f, kDrawKeyDefault);
        context->FlushDrawList(kDrawKeyDefault, 0);
        device->EndScene();
        context->EmptyDrawList();
        if (gl) device->Present(nullptr);
        return true;
    }

    // std::aligned_alloc wants a size that is a multiple of the alignment; 8 MiB is a multiple of
    // 64.
    static constexpr std::size_t kBlock = 8 * 1024 * 1024;
    bool gl = false;
    std::unique_ptr<platform::Window> window;
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* platformSystem = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    std::unique_ptr<Prim2DContext> context;
    vhgl::CDX9Texture* atlas = nullptr;
    vhgl::CDX9Texture* font = nullptr;
    std::vector<Plate> plates;
    std::vector<CPrimFont> labels;
    bool ok = false;
};

void RunFrames(benchmark::State& state, bool gl) {
    Frame f(gl);
    if (!f.ok) {
        state.SkipWithError("no device");
        return;
    }
    const hl::Stats before = hl::GetStats(f.device->GetPlatformDevice());
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!f.Run()) {
            // SkipWithError does not leave a range-for loop by itself, so the return is needed.
            state.SkipWithError("the frame failed");
            return;
        }
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const hl::Stats after = hl::GetStats(f.device->GetPlatformDevice());
    // Guards the division when no frame ran; the per-frame counters are then 0.
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["ranges"] = static_cast<double>(kPlates + kOutlineLabels + kGlowLabels);
    // A quad is two triangles, hence the halving.
    state.counters["quads"] = static_cast<double>(after.primitives - before.primitives) / 2.0 * perFrame;
    state.counters["batch_draws"] = static_cast<double>(after.draws - before.draws) * perFrame;
    // Read once after the loop and, unlike the counters above, not divided by the frames.
    state.counters["dropped"] = static_cast<double>(f.context->DroppedRanges());
    // The mean over the whole loop, label filling included: 100 frames in 0.33 s are 0.0033 s
    // each, reported as 0.1.
    state.counters["of_33ms_frame"] = seconds * perFrame / kFrameSeconds;
}

void BM_InterfaceFrameHeadless(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_InterfaceFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_InterfaceFrameOpenGl(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_InterfaceFrameOpenGl)->Unit(benchmark::kMillisecond);

}  // namespace draw_list_bench
