// The fixture of the stage's scene tests: the real stage on the OpenGL device with the demo
// archive (set up and its ground read by the stage's own loaders), the map camera at a zoom
// level, and the stage's own frame (Update, PrepareDraw, Draw) at 1280 x 720 into a display that
// writes sRGB, as the game's does. A test reads pixels of the presented frame; on a mismatch the
// picture is written next to the test's output and named.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "march/road_graph.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/display_list_mgr.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/demo_archive.h"
#include "tests/support/game_heap_lock.h"
#include "tests/support/test_env.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"

namespace zorel::test::stagegl {

namespace gfx = platform::gfx;

constexpr std::int32_t kWidth = 1280;
constexpr std::int32_t kHeight = 720;
// The screen's clear colour, a light blue; the sky's dome and background cover it.
constexpr std::uint32_t kSkyArgb = 0xFF8CB4E6u;
// A node unit is 1/512 of a 250-unit cell.
constexpr float kNodeUnit = 0.48828125f;

// The engine's colour words hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};
inline Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
}
inline int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
inline std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// The display's sRGB bytes and linear light, as the device reads an sRGB texture and writes the
// back buffer.
inline double Linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline int Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return static_cast<int>(std::lround(255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

class StageGlTest : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = std::size_t{256} << 20;

    // The test's own folder under the test root.
    [[nodiscard]] virtual const char* Folder() const = 0;
    // Between the stage's update and its preparation, every frame.
    virtual void AfterUpdate() {}
    // Between the stage's preparation and its drawing, every frame.
    virtual void BeforeDraw() {}
    // Whether the frame draws the stage's marker pass after its passes.
    [[nodiscard]] virtual bool DrawsMarkers() const { return false; }
    // After the 3-D passes, before the scene ends (the 2-D side), every frame.
    virtual void AfterDraw() {}

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(platform::StartUp());
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "land map";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, kWidth, kHeight};
        window_ = platform::Window::Create(desc);
        ASSERT_NE(window_, nullptr);
        block_ = std::aligned_alloc(64, kSystemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        platformSystem_ = gfx::CreateSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        create.focusWindow = window_.get();
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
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
        display.srgb = 1;  // as the game's display
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));

        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        // The stage's workers share the heap with the main thread under its lock, as in the game.
        ASSERT_TRUE(heapLock_.Take(system_));
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
        folder_ = TestPath(Folder());
        SetDataArchiveFolder(folder_);
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        CStage::ResetForTests();
        ResetStageEnvironment();
    }

    void TearDown() override {
        CStage::ResetForTests();
        ResetPlayRender();
        vhgl::ResetShaderStateManager();
        ResetGameData();
        ResetStageEnvironment();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        ReleaseDisplayListMgr();
        GetGameHeap().Detach();
        heapLock_.Drop();
        if (region_ != nullptr && region_ != MAP_FAILED) ::munmap(region_, kHeapRegion);
        if (device_ != nullptr) {
            if (device_->IsInScene()) device_->EndScene();
            device_->Release();
        }
        if (platformSystem_ != nullptr) platformSystem_->Release();
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        window_.reset();
        platform::ShutDown();
    }

    // The scenario's game started and the stage set up with its ground, as the strategy frame's
    // set-up job leaves it.
    void StartScenario(int scenario) {
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(scenario));
        ASSERT_TRUE(StartNewGame(scenario));
        CStage& stage = GetStage();
        ASSERT_TRUE(stage.Setup());
        ASSERT_TRUE(stage.LoadGround());
    }

    // The camera at a zoom level's distance over a point of the map (world units), looking north
    // (or turned by a yaw), written to the main map view; then the stage's frame for that view
    // (with the marker pass when the test asks for it) drawn over the clear colour and shown.
    void DrawFrameAt(int level, float x, float z, double yaw = 0.0) {
        CStage& stage = GetStage();
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(level), yaw);
        (void)stage.cameraCtrl.Update(view);
        view.UpdateMatrices();
        DrawViewFrames();
    }
    // The frame for the view as it stands, twice: the first builds the blocks of the view's
    // detail, the second draws them.
    void DrawViewFrames() {
        CStage& stage = GetStage();
        for (int frame = 0; frame < 2; ++frame) {
            stage.Update();
            AfterUpdate();
            // The preparation writes a display-list buffer, the drawing reads it.
            CDisplayListMgr& lists = *GetDisplayListMgr();
            ASSERT_TRUE(lists.BeginWrite());
            stage.PrepareDraw();
            BeforeDraw();
            lists.StoreViewState(lists.writeIndex);
            lists.EndWrite();
            ASSERT_TRUE(lists.BeginRead());
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            if (DrawsMarkers()) {
                EXPECT_TRUE(stage.DrawMarkers());
            }
            device_->FlushPrimitiveBatch();
            AfterDraw();
            device_->EndScene();
            lists.EndRead();
            device_->Present(nullptr);
        }
    }

    // The stage's preparation into a display-list buffer taken for writing, then that buffer taken
    // for reading, as the strategy frame hands it over; EndFrameRead gives it back.
    static void HandOverFrame() {
        CDisplayListMgr& lists = *GetDisplayListMgr();
        ASSERT_TRUE(lists.BeginWrite());
        GetStage().PrepareDraw();
        lists.StoreViewState(lists.writeIndex);
        lists.EndWrite();
        ASSERT_TRUE(lists.BeginRead());
    }
    static void EndFrameRead() { GetDisplayListMgr()->EndRead(); }

    [[nodiscard]] Rgb Pixel(int x, int y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y), &argb));
        return RgbOf(argb);
    }

    // Where a node of the land's road graph stands, in node units; false when the graph has no
    // node of the id.
    [[nodiscard]] static bool NodeAt(std::uint32_t id, float* x, float* z) {
        const CNode* node = GetNode(id);
        if (node == nullptr) return false;
        *x = static_cast<float>(node->x);
        *z = static_cast<float>(node->z);
        return true;
    }

    // Where a place of the map lands on the screen (its ground height taken from the terrain).
    [[nodiscard]] bool ScreenOf(float x, float z, int* px, int* py) {
        const float wx = x * kNodeUnit;
        const float wz = z * kNodeUnit;
        const float h = GetStage().desc.GetTerrainHeightAt(wx, wz);
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{wx, h, wz, 1.0f});
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    // Writes the picture once, naming it, next to the test's output: in the folder the test runs
    // in (the test program's build folder under ctest), which outlives the test's own folder.
    void KeepPicture(const std::string& name) {
        if (kept_) return;
        kept_ = true;
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::string path = std::filesystem::absolute(name + ".png").string();
        if (tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &pixels, &width, &height) &&
            databuild::WritePng(path, width, height, pixels)) {
            ADD_FAILURE() << "the picture the probes saw: " << path;
        } else {
            ADD_FAILURE() << "the picture could not be written to " << path;
        }
    }

    std::unique_ptr<platform::Window> window_;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    void* region_ = nullptr;
    GameHeapLock heapLock_;
    std::string folder_;
    bool kept_ = false;
};

}  // namespace zorel::test::stagegl
