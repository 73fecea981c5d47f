// What the frame-rate benches draw on: the platform layer on SDL's offscreen driver, a window of
// 1280 x 720, the engine and its OpenGL device with an sRGB display of one back buffer and no wait
// for the vertical blank, the game heap in a region of its own with its lock (the stage's workers
// use the heap beside the main thread), and the demo archive built beside
// the program; then the script's scenario started on the stage, and per frame the main view over
// the window with the camera where the script puts it. Close gives everything back in the reverse
// order, after the bench has released what it made on top.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "bench/gl/pan_zoom_script.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/device/graphics_device.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/process.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/game_heap_lock.h"

struct GlWindowRig {
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = std::size_t{256} << 20;

    std::unique_ptr<platform::Window> window;
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    platform::gfx::System* platformSystem = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    void* region = nullptr;
    zorel::test::GameHeapLock heapLock;

    // False, with the reason in *why, at the first step that fails (Close still gives back what
    // was made).
    bool Open(std::string* why, const char* title) {
        using pan_zoom::kHeight;
        using pan_zoom::kWidth;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!platform::StartUp()) return Fail(why, "the platform layer does not start");
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = title;
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, kWidth, kHeight};
        window = platform::Window::Create(desc);
        if (window == nullptr) return Fail(why, "no window");
        block = std::aligned_alloc(64, kSystemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system = vhgl::CreateSystem(block, kSystemBlock, &params);
        platformSystem = platform::gfx::CreateSystem();
        if (system == nullptr || platformSystem == nullptr) return Fail(why, "no graphics system");
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem;
        create.focusWindow = window.get();
        device = vhgl::CreateGraphicsDevice(&create, nullptr);
        if (device == nullptr) return Fail(why, "no device");
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = kWidth;
        display.height = kHeight;
        display.backBufferCount = 1;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.presentInterval = 0;
        display.kind = 9;
        display.depthWidth = kWidth;
        display.depthHeight = kHeight;
        display.reserved = 1;
        display.srgb = 1;
        if (!device->ApplyDisplayParams(display, true)) return Fail(why, "the display cannot be set");
        region = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED || !GetGameHeap().Init(region, kHeapRegion, true)) return Fail(why, "no game heap");
        if (!heapLock.Take(system)) return Fail(why, "no lock for the game heap");
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        if (!InitDataArchive()) return Fail(why, "the demo archive beside the program does not open");
        return true;
    }

    // The stage and the script's scenario started on it; false, with the reason, when it cannot be.
    static bool StartScenario(std::string* why) {
        if (!InitStage() || !LoadScenarioData(pan_zoom::kScenario) || !StartNewGame(pan_zoom::kScenario)) {
            return Fail(why, "no game");
        }
        return true;
    }

    // The stage, the play's render state, the shader states, the game and the stage's environment
    // reset (before Close).
    static void ResetGame() {
        CStage::ResetForTests();
        ResetPlayRender();
        vhgl::ResetShaderStateManager();
        ResetGameData();
        ResetStageEnvironment();
    }

    // The main view over the whole window and the camera at script frame i's distance, looking at
    // the script's point or at *lookAt when given; the view.
    static CView& PlaceScriptCamera(int i, const vhgl::S_VECTOR4* lookAt = nullptr) {
        using pan_zoom::kHeight;
        using pan_zoom::kWidth;
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        vhgl::S_VECTOR4 at{};
        double distance = 0.0;
        pan_zoom::PlaceCamera(i, &at, &distance);
        if (lookAt != nullptr) at = *lookAt;
        GetStage().cameraCtrl.MoveToNow(at, distance, 0.0);
        return view;
    }

    void Close() {
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        if (region != nullptr && region != MAP_FAILED) {
            GetGameHeap().Detach();
            ::munmap(region, kHeapRegion);
        }
        region = nullptr;
        heapLock.Drop();
        if (device != nullptr) device->Release();
        if (platformSystem != nullptr) platformSystem->Release();
        if (system != nullptr) system->Release();
        device = nullptr;
        platformSystem = nullptr;
        system = nullptr;
        std::free(block);
        block = nullptr;
        window.reset();
        platform::ShutDown();
    }

    // The frame shown and its picture finished (a pixel read back) before the next one starts.
    void PresentAndWait() {
        device->Present(nullptr);
        std::uint32_t argb = 0;
        (void)platform::gfx::sdl::ReadBackBufferPixel(device->GetPlatformDevice(), pan_zoom::kWidth / 2,
                                                      pan_zoom::kHeight / 2, &argb);
        benchmark::DoNotOptimize(argb);
    }

    static bool Fail(std::string* why, const char* what) {
        *why = what;
        return false;
    }
};

// The bench of a rig (a GlWindowRig with Start, Frame and Stop): skipped with the reason when it does
// not start, else the pan-and-zoom script measured and printed after `what`.
template <class Rig>
void RunPanAndZoom(benchmark::State& state, const char* what) {
    Rig rig;
    std::string why;
    if (!rig.Start(&why)) {
        rig.Stop();
        state.SkipWithError(why.c_str());
        return;
    }
    pan_zoom::Measure(state, what, [&rig](int i) { rig.Frame(i); });
    rig.Stop();
}
