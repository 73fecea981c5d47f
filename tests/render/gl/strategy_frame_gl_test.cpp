// The strategy frame on the OpenGL device (SDL's offscreen driver): the real frame (its set-up,
// run on the device's thread, then Update, UpdateLate and Draw) over a flat land map with the
// demo's effects, post effects, fog and shadow shaders, the map camera at zoom level 1 away from
// the map's fog volumes. The ground drawn into the scene texture reaches the back buffer through
// the map's neutral tone map; the presented picture, sampled on a grid, matches the reference
// file; the demo figure standing on the ground darkens it with its shadow at picture quality 0
// and casts none at quality 2; a demo effect played beside the look point shows there and nowhere
// else. On a mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/main_frame.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "render/pfx_manager.h"
#include "engine/system/matrix.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "render/display_list_mgr.h"
#include "render/post_effect_manager.h"
#include "render/render_manager.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"
#include "stage/objects/artificial_object.h"
#include "stage/objects/building_object.h"
#include "stage/objects/nature_model.h"
#include "tests/app/play_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

namespace gfx = platform::gfx;

// Where the camera looks: on the flat ground, away from the map's fog volumes.
constexpr vhgl::S_VECTOR4 kSfLook{80000.0f, 0.0f, 60000.0f, 1.0f};
constexpr int kSfSettleFrames = 4;
// The figure that throws the shadow: an officer the figures do not know, drawn with the generic
// officer's model, seen from zoom level 0.
constexpr int kSfShadowOfficer = 1300;
constexpr int kSfShadowZoom = 0;
// How far round the figure's feet, in pixels, its shadow is looked for, and the least of the
// patch's samples its shadow must darken.
constexpr int kSfShadowSearch = 120;
constexpr int kSfShadowLeast = 20;
// The reference picture: a grid of sampled colours, each channel within the tolerance.
constexpr int kSfGridColumns = 16;
constexpr int kSfGridRows = 9;
constexpr int kSfGridTolerance = 6;
// The dust under a marching army, how many frames it plays before the picture is read, how far
// round its point (in pixels) it is looked for and the least of the pixels it must change there.
constexpr int kSfDustKind = 195;
constexpr int kSfEffectFrames = 30;
constexpr int kSfEffectRadius = 60;
constexpr int kSfEffectLeast = 60;
// The crowd: figures of a crowd model side by side round the look point, how many of the ground
// samples round it they must change, and how many may tell the shared copies from bodies of
// their own.
constexpr int kSfCrowdFigures = 5;
constexpr float kSfCrowdSpacing = 60.0f;
constexpr int kSfCrowdModel = 46;
constexpr int kSfCrowdTexture = 38;
constexpr int kSfCrowdTolerance = 12;
constexpr int kSfCrowdLeast = 20;
constexpr int kSfCrowdApart = 4;
// The demo's houses drawn through their model's instances (every fifth id of the map buildings'
// pack is a house), the half extents and height of the box round one, and how far past that box
// on the screen, in pixels, the box is widened; the least of the ground samples round it its
// shadow must darken (a low house at zoom level 0 throws a short one).
constexpr int kSfHouseIds[] = {246, 251};
constexpr float kSfHouseHalfW = 60.0f;
constexpr float kSfHouseHalfD = 40.0f;
constexpr float kSfHouseTall = 90.0f;
constexpr int kSfHouseMargin = 4;
constexpr int kSfHouseShadowLeast = 8;
// The field's battle stage (demo/stage/battle_field.txt) and the wood round its cell (40, 40); the
// box round a tree's trunk and crown, in model units (the battle stage scales its trees by 12.75).
constexpr int kSfFieldStage = 16;
constexpr float kSfWoodX = 40 * 250.0f;
constexpr float kSfWoodZ = 40 * 250.0f;
constexpr float kSfWoodReach = 20 * 250.0f;
constexpr float kSfTreeHalfW = 14.0f;
constexpr float kSfTreeTall = 60.0f;
// The points of the tree's axis whose shadow is probed, the least of them that must fall on the
// screen beside the tree, and the stage render set's sun light.
constexpr int kSfTreeProbes = 24;
constexpr int kSfTreeProbesLeast = 12;
constexpr int kSfSunPass = 2;
constexpr const char* kSfReference = "tests/render/gl/strategy_frame_reference.txt";

// A box of pixels on the screen, its edges included.
struct SfScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

int SfChannel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFFu); }
int SfDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(SfChannel(a, shift) - SfChannel(b, shift)));
    return most;
}
// The display's encoding of a linear channel (the scene texture holds linear light).
int SfEncoded(int linear) {
    const double v = std::clamp(linear / 255.0, 0.0, 1.0);
    return static_cast<int>(std::lround(255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

class StrategyFrameGlTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(false);
        if (HasFatalFailure()) return;
        StartGlDevice();
        if (HasFatalFailure()) return;
        OpenStageArchive();
        if (HasFatalFailure()) return;
        // The frame's 2-D list: the fog's blurred volume mask and its clouds are drawn through it.
        ASSERT_TRUE(CreatePrim2DContext());
        // Start-up's stage (its arena, where the ground's blocks are kept), then its render side,
        // in its order.
        ASSERT_TRUE(InitStage());
        CRenderManager* effects = CreateRenderManager();
        ASSERT_NE(effects, nullptr);
        ASSERT_EQ(effects->Init(), 0);
        CreateViewSet();
        ASSERT_TRUE(InitViewSet());
        RegisterViewTechniques(*GetViewSet().scene);
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
        ASSERT_TRUE(CreateStageRenderSet());
        GetStageRenderSet()->Init();
        ASSERT_TRUE(CreateViewModuleSlot());
        ASSERT_TRUE(GetViewModuleSlot()->AllocStorage());
    }

    void TearDown() override {
        if (entered_) frame_.Leave();
        ReleaseViewModuleSlot();
        DestroyStageRenderSet();
        ReleaseDisplayListMgr();
        GetViewSet().Release();
        ReleaseRenderManager();
        DestroyRenderManager();
        ReleasePrim2DContext();
        PlayFixture::TearDown();
        window_.reset();
        if (started_) platform::ShutDown();
    }

    // The window and the OpenGL device at the screen size, the render-texture set on it.
    void StartGlDevice() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        width_ = GetScreenWidth();
        height_ = GetScreenHeight();
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "strategy frame";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, width_, height_};
        window_ = platform::Window::Create(desc);
        ASSERT_NE(window_, nullptr);
        platformSystem_ = gfx::CreateSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        create.focusWindow = window_.get();
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = display.depthWidth = static_cast<std::uint32_t>(width_);
        display.height = display.depthHeight = static_cast<std::uint32_t>(height_);
        display.backBufferCount = 1;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.presentInterval = 0;
        display.kind = 9;
        display.reserved = 1;
        display.srgb = 1;
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));
        graphics_services::GraphicsServices services;
        services.createRenderTexture = [](std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                          std::uint32_t usage) -> vhgl::CResource* {
            vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
            return device != nullptr ? device->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage) : nullptr;
        };
        graphics_services::InstallGraphicsServices(services);
        ASSERT_TRUE(InitRenderTargetSet());
    }

    // The frame's set-up job run here, on the thread of the device.
    void EnterFrame() {
        StrategySetupDone = 0;
        entered_ = true;
        CMainFrame::BackgroundSetup();
        ASSERT_EQ(StrategySetupDone, 1);
    }

    // One frame as the loop runs it: the updates, then the draw inside the device's scene, shown.
    void RunOneFrame() {
        frame_.Update();
        frame_.UpdateLate();
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, 0xFF000000u, 1.0f, 0));
        frame_.Draw();
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        device_->Present(nullptr);
        // The roads follow the camera's level on their worker, and a level seen while a build runs
        // starts no later build: each frame lets a running build end, so the picture does not
        // depend on the worker's timing.
        GetStage().roadRender.WaitForBuild();
    }

    // Writes the picture next to the test's output and names it in a failure.
    void KeepPicture(const std::string& name) {
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::string path = std::filesystem::absolute(name + ".png").string();
        if (tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &pixels, &width, &height) &&
            databuild::WritePng(path, width, height, pixels)) {
            ADD_FAILURE() << "the picture the probes saw: " << path;
        }
    }

    // The strategy frame entered at a picture quality, the camera at zoom level 1 over the flat
    // ground, and frames run until the display lists and the blocks of the view have settled.
    void StartFrameAt(std::uint8_t quality, int zoom = 1) {
        GetScreenSettings().cgQuality = quality;
        EnterFrame();
        ASSERT_FALSE(HasFatalFailure());
        GetStage().cameraCtrl.JumpToZoomLevel(zoom, kSfLook);
        RunFrames(kSfSettleFrames);
        // The roads are built once more at the level they settled on, whatever the worker's timing
        // made of the level changes on the way.
        GetStage().roadRender.Rebuild();
        RunFrames(2);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count && !HasFatalFailure(); ++i) RunOneFrame();
    }
    // The same, but only the last frame, the one the case reads, is shaded on the screen: the
    // frames before it are played and drawn as ever, while the software renderer shades none of
    // their screen-sized targets (platform::sdl::SetScreenDrawsDropped), most of a frame's time
    // on it. Only for a frame entered at picture quality 2 in a fresh set-up, whose picture
    // nothing of an earlier frame's screen-sized targets reaches: its read frame is the same
    // pixel for pixel. At quality 0, and at 2 after a frame at 0, it is not.
    void RunFramesShadingTheLast(int count) {
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            platform::sdl::SetScreenDrawsDropped(i + 1 < count);
            RunOneFrame();
        }
        platform::sdl::SetScreenDrawsDropped(false);
    }

    [[nodiscard]] std::uint32_t BackPixel(int x, int y) const {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y), &argb));
        return argb & 0xFFFFFFu;
    }
    // A pixel of the scene texture the 3-D scene is drawn into before the post effect.
    [[nodiscard]] static std::uint32_t ScenePixel(int x, int y) {
        auto* texture = dynamic_cast<vhgl::CDX9Texture*>(
            GetRenderTargetSet()->entries[static_cast<std::size_t>(kPfxSceneRenderTexture)].textures[0]);
        std::uint32_t argb = 0;
        EXPECT_NE(texture, nullptr);
        if (texture != nullptr) {
            EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(texture->GetSurface(0)->platformSurface, static_cast<std::uint32_t>(x),
                                                   static_cast<std::uint32_t>(y), &argb));
        }
        return argb & 0xFFFFFFu;
    }
    // The red of a pixel of the depth image the scene writes beside its colour.
    [[nodiscard]] static std::uint32_t DepthPixel(int x, int y) {
        auto* texture = dynamic_cast<vhgl::CDX9Texture*>(
            GetRenderTargetSet()->entries[static_cast<std::size_t>(kPfxDepthRenderTexture)].textures[0]);
        std::uint32_t argb = 0;
        EXPECT_NE(texture, nullptr);
        if (texture != nullptr) {
            EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(texture->GetSurface(0)->platformSurface, static_cast<std::uint32_t>(x),
                                                   static_cast<std::uint32_t>(y), &argb));
        }
        return argb;
    }
    // Where a point of the world lands on the screen.
    [[nodiscard]] bool ScreenOf(const vhgl::S_VECTOR4& point, int* px, int* py) const {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(point);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < width_ && *py < height_;
    }

    // The pixels a model's box (half width, height and half depth in model units, standing on its
    // origin) placed by the matrix covers on the screen, widened by a margin; a corner off the
    // screen reaches the screen's edge there, and the result is false.
    bool ScreenBoxOf(const vhgl::S_MATRIX& m, float halfW, float tall, float halfD, SfScreenBox* box) const {
        *box = SfScreenBox{width_, height_, -1, -1};
        bool shown = true;
        for (int corner = 0; corner < 8; ++corner) {
            const float x = (corner & 1) != 0 ? halfW : -halfW;
            const float y = (corner & 2) != 0 ? tall : 0.0f;
            const float z = (corner & 4) != 0 ? halfD : -halfD;
            const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(vhgl::S_VECTOR4{x, y, z, 1.0f}, m);
            int px = 0;
            int py = 0;
            if (!ScreenOf(p, &px, &py)) {
                shown = false;
                const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
                px = static_cast<int>(std::lround(std::clamp(s.x, -1.0f, static_cast<float>(width_))));
                py = static_cast<int>(std::lround(std::clamp(s.y, -1.0f, static_cast<float>(height_))));
            }
            box->left = std::min(box->left, px - kSfHouseMargin);
            box->top = std::min(box->top, py - kSfHouseMargin);
            box->right = std::max(box->right, px + kSfHouseMargin);
            box->bottom = std::max(box->bottom, py + kSfHouseMargin);
        }
        return shown;
    }

    // The presented picture as a grid of sampled colours, one text line per row.
    [[nodiscard]] std::string PictureGrid() const {
        std::string text;
        char cell[8];
        for (int row = 0; row < kSfGridRows; ++row) {
            for (int column = 0; column < kSfGridColumns; ++column) {
                const int x = (2 * column + 1) * width_ / (2 * kSfGridColumns);
                const int y = (2 * row + 1) * height_ / (2 * kSfGridRows);
                std::snprintf(cell, sizeof cell, "%06x", BackPixel(x, y));
                if (column > 0) text += ' ';
                text += cell;
            }
            text += '\n';
        }
        return text;
    }

    // A figure of the map standing at the look point, drawn as a model, its shadow on or off
    // (the figure is drawn either way).
    CUnitMdModelBase* StandFigure() {
        const int slot = figures::CreateMapOfficerFigure(kSfLook, kSfShadowOfficer, 0.0f);
        EXPECT_GE(slot, 0);
        CUnitDataBase* figure = figures::GetUnitModelManager()->GetFigure(slot);
        return figure != nullptr ? figure->GetModelComponent() : nullptr;
    }

    // Figures of a crowd model side by side round the look point, each held at the start of its
    // motion, as a group poses its skeleton.
    std::vector<CUnitMdModelBase*> StandCrowd() {
        std::vector<CUnitMdModelBase*> crowd;
        for (int i = 0; i < kSfCrowdFigures; ++i) {
            const float x = kSfLook.x + kSfCrowdSpacing * static_cast<float>(i - kSfCrowdFigures / 2);
            SUnitFigureDesc desc = figures::FigureDescAt(5, figures::GetUnitModelManager()->FindFreeSlot(), {x, kSfLook.y, kSfLook.z, 1.0f}, 0.0f);
            desc.modelId = kSfCrowdModel;
            desc.textureId = kSfCrowdTexture;
            // Of a class of scale 1: the group's skeleton and the own bodies at the model's size.
            desc.paramIndex = 1;
            CUnitDataBase* figure = figures::GetUnitModelManager()->CreateFigure(desc);
            EXPECT_NE(figure, nullptr);
            if (figure == nullptr) break;
            crowd.push_back(figure->GetModelComponent());
            EXPECT_NE(crowd.back()->action, nullptr);
            if (crowd.back()->action != nullptr) crowd.back()->action->motionRate = 0.0f;
        }
        return crowd;
    }

    int width_ = 0;
    int height_ = 0;
    bool started_ = false;
    bool entered_ = false;
    std::unique_ptr<platform::Window> window_;
    CMainFrame frame_;
};

TEST_F(StrategyFrameGlTest, TheFlatGroundGoesThroughTheMapsNeutralToneMap) {
    StartFrameAt(0);
    ASSERT_FALSE(HasFatalFailure());
    // The map's look leaves the scene as it is: the back buffer shows the scene texture's grey,
    // encoded by the display; the middle of the screen is where the vignette leaves it alone.
    const int x = width_ / 2;
    const int y = height_ / 2;
    const std::uint32_t scene = ScenePixel(x, y);
    const std::uint32_t shown = BackPixel(x, y);
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(SfChannel(shown, shift), SfEncoded(SfChannel(scene, shift)), 4)
            << std::hex << "scene " << scene << " shown " << shown << " channel " << std::dec << shift;
    }
    EXPECT_GT(SfDistance(scene, 0xFFFFFFu), 0x40) << "the ground was drawn into the scene texture";
    if (HasFailure()) KeepPicture("strategy_frame_tone");
}

TEST_F(StrategyFrameGlTest, ThePictureMatchesTheReference) {
    StartFrameAt(0);
    ASSERT_FALSE(HasFatalFailure());
    // The whole picture against the reference, cell by cell.
    const std::string grid = PictureGrid();
    const std::string path = DemoFolder() + "/../" + kSfReference;
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
        std::ofstream(path) << grid;
    }
    std::ifstream file(path);
    std::vector<std::uint32_t> reference;
    std::string word;
    while (file >> word) reference.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    std::istringstream seen(grid);
    std::vector<std::uint32_t> cells;
    while (seen >> word) cells.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    ASSERT_EQ(reference.size(), cells.size()) << kSfReference;
    int off = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (SfDistance(cells[i], reference[i]) > kSfGridTolerance) ++off;
    }
    EXPECT_EQ(off, 0) << "cells off the reference; the grid seen:\n" << grid;
    if (HasFailure()) KeepPicture("strategy_frame_reference");
}

// The map's fog laid over the ground: turning both fog layers off (alpha 0, which hides a layer)
// changes the picture, and what the fog adds grows up the screen, where the ground lies farther
// from the camera. The fog is bluish white over green ground: its share shows in the blue.
TEST_F(StrategyFrameGlTest, TheFogThickensWithDistanceAndGoesWhenTurnedOff) {
    StartFrameAt(0);
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kBands = 6;
    const auto bandBlues = [this] {
        std::vector<int> blues;
        for (int band = 0; band < kBands; ++band) {
            const int y = height_ - 1 - (2 * band + 1) * height_ / (2 * kBands);
            int sum = 0;
            for (int column = 0; column < kSfGridColumns; ++column) {
                sum += SfChannel(BackPixel((2 * column + 1) * width_ / (2 * kSfGridColumns), y), 0);
            }
            blues.push_back(sum / kSfGridColumns);
        }
        return blues;
    };
    const std::vector<int> fogged = bandBlues();
    CPostEffectManager* postEffects = GetPostEffectManager();
    ASSERT_NE(postEffects, nullptr);
    postEffects->heightFog.fogLayerA.colour[3] = 0.0f;
    postEffects->heightFog.volumeSet.fogLayerB.colour[3] = 0.0f;
    RunFrames(2);
    const std::vector<int> clear = bandBlues();
    std::string seen;
    for (int band = 0; band < kBands; ++band) {
        seen += std::to_string(fogged[static_cast<std::size_t>(band)]) + "/" +
                std::to_string(clear[static_cast<std::size_t>(band)]) + " ";
    }
    SCOPED_TRACE("blue with and without the fog, bands from the bottom: " + seen);
    int lifted = 0;
    for (std::size_t band = 0; band < fogged.size(); ++band) {
        if (fogged[band] > clear[band]) ++lifted;
    }
    EXPECT_EQ(lifted, kBands) << "the fog lifts every band of the ground";
    const int nearLift = fogged.front() - clear.front();
    const int farLift = fogged.back() - clear.back();
    EXPECT_GT(farLift, 2 * nearLift + 4) << "the far ground is fogged more than the near ground";
    if (HasFailure()) KeepPicture("strategy_frame_fog");
}

// The ground writes its depth into the depth image beside its colour, which the height fog reads
// its distances from: on the ground, which runs away from the camera up the screen, the image
// holds less than its cleared far value and deepens row by row from the bottom to the top.
TEST_F(StrategyFrameGlTest, TheGroundWritesItsDistanceIntoTheDepthImage) {
    StartFrameAt(0);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> depths;
    for (int y = height_ - 10; y > 0; y -= height_ / 6) depths.push_back(SfChannel(DepthPixel(width_ / 2, y), 16));
    ASSERT_GE(depths.size(), 6u);
    for (std::size_t i = 0; i < depths.size(); ++i) {
        EXPECT_LT(depths[i], 0xFF) << "row " << i << " from the bottom holds the cleared value";
        if (i > 0) {
            EXPECT_GT(depths[i], depths[i - 1]) << "row " << i << " from the bottom";
        }
    }
}

// The ground round the look point, sampled every other pixel.
std::vector<std::uint32_t> SfGroundPatch(const std::function<std::uint32_t(int, int)>& pixel, int px, int py) {
    std::vector<std::uint32_t> patch;
    for (int dy = -kSfShadowSearch; dy <= kSfShadowSearch; dy += 2) {
        for (int dx = -kSfShadowSearch; dx <= kSfShadowSearch; dx += 2) patch.push_back(pixel(px + dx, py + dy));
    }
    return patch;
}

// At picture quality 0 a figure of the map standing on the ground casts its shadow into the
// shadow map and the ground receives it: round the figure's feet, ground that was lit while the
// figure stood there casting nothing turns darker once it casts; at quality 2 none does.
TEST_F(StrategyFrameGlTest, TheFiguresShadowFallsOnTheGroundOnlyAtQualityZero) {
    struct Case {
        std::uint8_t quality;
        bool shadowed;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        StartFrameAt(c.quality, kSfShadowZoom);
        ASSERT_FALSE(HasFatalFailure());
        CUnitMdModelBase* figure = StandFigure();
        ASSERT_NE(figure, nullptr);
        // The figure holds its pose, so that only its shadow can change the ground round it.
        ASSERT_NE(figure->action, nullptr);
        figure->action->motionRate = 0.0f;
        figure->SetOptionA(0);
        RunFrames(kSfSettleFrames);
        ASSERT_TRUE(figure->HasBodyObject()) << "the figure is drawn as a model";
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOf(kSfLook, &px, &py));
        const auto pixel = [this](int x, int y) { return BackPixel(x, y); };
        const std::vector<std::uint32_t> before = SfGroundPatch(pixel, px, py);
        figure->SetOptionA(1);
        RunFrames(kSfSettleFrames);
        const std::vector<std::uint32_t> after = SfGroundPatch(pixel, px, py);
        int darker = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (SfChannel(after[i], 8) * 10 < SfChannel(before[i], 8) * 8) ++darker;
        }
        if (c.shadowed) {
            EXPECT_GT(darker, kSfShadowLeast) << "ground samples darkened by the figure's shadow";
        } else {
            EXPECT_EQ(darker, 0) << "ground samples darkened at quality 2";
        }
        if (HasFailure()) KeepPicture("strategy_frame_shadow_q" + std::to_string(c.quality));
        // The next quality starts from a frame left (its figures go with it).
        frame_.Leave();
        entered_ = false;
    }
}

// At picture quality 2 the shadow maps are the 4 x 4 stand-in: a figure standing on the ground
// casts nothing there, and the ground just in front of its feet shows as beside it.
TEST_F(StrategyFrameGlTest, QualityTwoCastsNoShadow) {
    StartFrameAt(2, kSfShadowZoom);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(GetShadowTexture(), nullptr);
    CUnitMdModelBase* figure = StandFigure();
    ASSERT_NE(figure, nullptr);
    RunFrames(kSfSettleFrames);
    ASSERT_TRUE(figure->HasBodyObject()) << "the figure is drawn as a model";
    int px = 0;
    int py = 0;
    ASSERT_TRUE(ScreenOf(kSfLook, &px, &py));
    const std::uint32_t under = BackPixel(px, py + 6);
    const std::uint32_t beside = BackPixel(px + width_ / 4, py + 6);
    EXPECT_LE(SfDistance(under, beside), 3) << std::hex << "under " << under << ", beside " << beside;
    if (HasFailure()) KeepPicture("strategy_frame_quality2");
}

// A crowd of figures of one of the crowds' models shares one group, whose object is drawn once for
// them all from its batch's instance buffer, each copy where its figure stands: the ground round
// the look point changes where they stand, as much as when each figure draws a body of its own
// (new groups blocked), the two pictures alike but for rounding.
TEST_F(StrategyFrameGlTest, ACrowdSharingOneGroupIsDrawnWhereItStandsAsWithBodiesOfItsOwn) {
    std::vector<std::uint32_t> drawn[2];
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "own bodies");
        StartFrameAt(2, kSfShadowZoom);
        ASSERT_FALSE(HasFatalFailure());
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOf(kSfLook, &px, &py));
        const auto pixel = [this](int x, int y) { return BackPixel(x, y); };
        const std::vector<std::uint32_t> ground = SfGroundPatch(pixel, px, py);
        ASSERT_NE(GetInstancedSection(), nullptr);
        GetInstancedSection()->BlockNewGroups(!shared);
        const std::vector<CUnitMdModelBase*> crowd = StandCrowd();
        ASSERT_FALSE(HasFatalFailure());
        RunFrames(kSfSettleFrames);
        for (CUnitMdModelBase* model : crowd) {
            ASSERT_TRUE(model->HasBodyObject()) << "drawn as a model";
            EXPECT_EQ(static_cast<CUnitMdModelInstance*>(model)->SharesGroup(), shared);
        }
        drawn[shared ? 0 : 1] = SfGroundPatch(pixel, px, py);
        int changed = 0;
        for (std::size_t i = 0; i < ground.size(); ++i) changed += SfDistance(ground[i], drawn[shared ? 0 : 1][i]) > kSfCrowdTolerance;
        EXPECT_GT(changed, kSfCrowdLeast) << "ground samples the crowd stands over";
        if (HasFailure()) KeepPicture(shared ? "strategy_frame_crowd_shared" : "strategy_frame_crowd_own");
        GetInstancedSection()->BlockNewGroups(false);
        frame_.Leave();
        entered_ = false;
    }
    int apart = 0;
    for (std::size_t i = 0; i < drawn[0].size(); ++i) apart += SfDistance(drawn[0][i], drawn[1][i]) > kSfCrowdTolerance;
    EXPECT_LE(apart, kSfCrowdApart) << "samples where the shared copies and the own bodies differ";
}

// A crowd sharing one group casts its shadow at picture quality 0 as a figure of its own does: the
// group's object draws every copy into the shadow map once, and round the crowd ground that was
// lit while none of its figures cast turns darker once they do.
TEST_F(StrategyFrameGlTest, ACrowdSharingOneGroupCastsTheShadowsOfAllItsCopies) {
    StartFrameAt(0, kSfShadowZoom);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<CUnitMdModelBase*> crowd = StandCrowd();
    ASSERT_FALSE(HasFatalFailure());
    for (CUnitMdModelBase* model : crowd) model->SetOptionA(0);
    RunFrames(kSfSettleFrames);
    for (CUnitMdModelBase* model : crowd) ASSERT_TRUE(static_cast<CUnitMdModelInstance*>(model)->SharesGroup());
    int px = 0;
    int py = 0;
    ASSERT_TRUE(ScreenOf(kSfLook, &px, &py));
    const auto pixel = [this](int x, int y) { return BackPixel(x, y); };
    const std::vector<std::uint32_t> before = SfGroundPatch(pixel, px, py);
    for (CUnitMdModelBase* model : crowd) model->SetOptionA(1);
    RunFrames(kSfSettleFrames);
    const std::vector<std::uint32_t> after = SfGroundPatch(pixel, px, py);
    int darker = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (SfChannel(after[i], 8) * 10 < SfChannel(before[i], 8) * 8) ++darker;
    }
    EXPECT_GT(darker, kSfShadowLeast) << "ground samples darkened by the crowd's shadows";
    if (HasFailure()) KeepPicture("strategy_frame_crowd_shadow");
}

// A house of the map drawn through its model's instances casts its shadow at picture quality 0 as
// a figure does: the registry's object draws the house's copy into the shadow map, and round the
// house, outside where it stands on the screen, ground that was lit while it was gone turns darker
// once it stands there.
TEST_F(StrategyFrameGlTest, AnInstancedHouseCastsItsShadowOnTheGround) {
    StartFrameAt(0, kSfShadowZoom);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    // The demo's buildings on the flat ground: a house of an instancing model among them.
    const std::string& objects = DemoEntries().at(kStageObjectEntry);
    ASSERT_TRUE(stage.ReadObjects(reinterpret_cast<const std::uint8_t*>(objects.data()),
                                  static_cast<std::uint32_t>(objects.size())));
    CBuildingObject* house = nullptr;
    for (CBuildingObject& b : stage.buildingObjects.pool) {
        if ((b.flags & CArtificialObject::kInUse) == 0) continue;
        const int id = b.GetKindModelId();
        if (std::find(std::begin(kSfHouseIds), std::end(kSfHouseIds), id) == std::end(kSfHouseIds)) continue;
        house = &b;
        break;
    }
    ASSERT_NE(house, nullptr) << "the map has no instanced house";
    const vhgl::S_VECTOR4 at{house->matrix.m[3][0], house->matrix.m[3][1], house->matrix.m[3][2], 1.0f};
    stage.cameraCtrl.JumpToZoomLevel(kSfShadowZoom, at);
    RunFrames(kSfSettleFrames);
    ASSERT_NE((house->flags & CArtificialObject::kToDraw), 0) << "the house is in view";
    const CStageModelObject* shared = &stage.models.objects[static_cast<std::size_t>(house->GetKindModelId())];
    ASSERT_EQ(house->partModel, shared) << "the house draws through its model's instances";
    // Where the house itself stands on the screen: its box's corners, a little widened.
    SfScreenBox box;
    ASSERT_TRUE(ScreenBoxOf(house->matrix, kSfHouseHalfW, kSfHouseTall, kSfHouseHalfD, &box)) << "a corner of the house is off the screen";
    const int left = box.left;
    const int top = box.top;
    const int right = box.right;
    const int bottom = box.bottom;
    int px = 0;
    int py = 0;
    ASSERT_TRUE(ScreenOf(at, &px, &py));
    const auto pixel = [this](int x, int y) { return BackPixel(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)); };
    house->flags = static_cast<std::uint8_t>(house->flags & ~CArtificialObject::kInUse);
    RunFrames(kSfSettleFrames);
    const std::vector<std::uint32_t> before = SfGroundPatch(pixel, px, py);
    house->flags = static_cast<std::uint8_t>(house->flags | CArtificialObject::kInUse);
    RunFrames(kSfSettleFrames);
    const std::vector<std::uint32_t> after = SfGroundPatch(pixel, px, py);
    ASSERT_EQ(house->partModel, shared);
    int darker = 0;
    std::size_t i = 0;
    for (int dy = -kSfShadowSearch; dy <= kSfShadowSearch; dy += 2) {
        for (int dx = -kSfShadowSearch; dx <= kSfShadowSearch; dx += 2, ++i) {
            const int x = px + dx;
            const int y = py + dy;
            if (x >= left && x <= right && y >= top && y <= bottom) continue;
            if (SfChannel(after[i], 8) * 10 < SfChannel(before[i], 8) * 8) ++darker;
        }
    }
    std::printf("house at (%d, %d), box %d..%d x %d..%d: %d ground samples darker\n", px, py, left, right, top, bottom,
                darker);
    EXPECT_GT(darker, kSfHouseShadowLeast) << "ground samples darkened by the house's shadow";
    if (HasFailure()) KeepPicture("strategy_frame_house_shadow");
}

// A tree of a battle stage's wood casts its sun shadow on the battle ground at picture quality 0 as
// the map's buildings do on the land map's: the field's battle stage entered as a battle enters it,
// the camera over the tree at the west edge of a wood; where the tree's axis falls on the ground in
// the sun's light, beside the tree on its side away from the sun, ground that was lit while the tree
// was gone turns darker once it stands there again.
TEST_F(StrategyFrameGlTest, ATreeOfABattleStagesWoodCastsItsShadowOnTheGround) {
    StartFrameAt(0, kSfShadowZoom);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    SBattleStageRequest request;
    request.stageIndex = kSfFieldStage;
    request.settingIndex = 0;
    request.season = 1;
    request.battleKind = 12;
    ASSERT_TRUE(stage.EnterBattleStage(request));
    ASSERT_TRUE(stage.IsBattleMap());
    // The field's grass sways from one frame to the next: it is kept off, so that only the
    // tree's shadow can change the ground between the two pictures.
    stage.grass.enabled = 0;
    CNatureModel* edge = nullptr;
    for (std::uint32_t i = 0; i < CNatureModelManager::kCapacity; ++i) {
        CNatureModel& tree = stage.natureModels.Tree(i);
        if (tree.IsFree() || std::hypot(tree.position.x - kSfWoodX, tree.position.z - kSfWoodZ) > kSfWoodReach) continue;
        if (edge == nullptr || tree.position.x < edge->position.x) edge = &tree;
    }
    ASSERT_NE(edge, nullptr) << "the wood was not planted";
    const vhgl::S_VECTOR4 at{edge->position.x, edge->position.y, edge->position.z, 1.0f};
    // The map camera's box widened to the battle stage's corner the wood stands in.
    stage.cameraCtrl.boundsMin.x = 0.0f;
    stage.cameraCtrl.boundsMin.z = 0.0f;
    stage.cameraCtrl.JumpToZoomLevel(kSfShadowZoom, at);
    RunFrames(kSfSettleFrames);
    ASSERT_EQ(edge->lodLevel, CNatureModel::kLevelNear) << "the tree is near the camera";
    // Where the tree itself stands on the screen: its box's corners, a little widened (a corner off
    // the screen reaches the screen's edge).
    SfScreenBox box;
    (void)ScreenBoxOf(edge->matrix, kSfTreeHalfW, kSfTreeTall, kSfTreeHalfW, &box);
    const int left = box.left;
    const int top = box.top;
    const int right = box.right;
    const int bottom = box.bottom;
    // Where the tree's axis falls on the ground in the sun's light: each point of it moved along the
    // light down to the foot's height, on the side of the tree away from the sun; the points that
    // the tree itself stands over on the screen are left out.
    const StageRenderSet* set = GetStageRenderSet();
    ASSERT_NE(set, nullptr);
    const float* sun = set->passLights.lights[0][kSfSunPass].direction;
    // The light's way down, whichever way the record holds it.
    const float flip = sun[1] > 0.0f ? -1.0f : 1.0f;
    const float lx = sun[0] * flip;
    const float ly = sun[1] * flip;
    const float lz = sun[2] * flip;
    ASSERT_LT(ly, -0.05f) << "the sun stands above the field";
    std::vector<std::array<int, 2>> probes;
    for (int k = 1; k <= kSfTreeProbes; ++k) {
        const float h = kSfTreeTall * static_cast<float>(k) / static_cast<float>(kSfTreeProbes);
        const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(vhgl::S_VECTOR4{0.0f, h, 0.0f, 1.0f}, edge->matrix);
        const float along = (p.y - at.y) / -ly;
        const vhgl::S_VECTOR4 ground{p.x + lx * along, at.y, p.z + lz * along, 1.0f};
        int gx = 0;
        int gy = 0;
        if (!ScreenOf(ground, &gx, &gy) || (gx >= left && gx <= right && gy >= top && gy <= bottom)) continue;
        probes.push_back({gx, gy});
    }
    ASSERT_GE(probes.size(), static_cast<std::size_t>(kSfTreeProbesLeast)) << "the tree's shadow falls off the screen";
    const auto patch = [this, &probes] {
        std::vector<int> green;
        for (const auto& q : probes) green.push_back(SfChannel(BackPixel(q[0], q[1]), 8));
        return green;
    };
    const std::uint8_t kind = edge->kind;
    edge->kind = CNatureModel::kFreeKind;
    RunFrames(kSfSettleFrames);
    const std::vector<int> before = patch();
    edge->kind = kind;
    RunFrames(kSfSettleFrames);
    const std::vector<int> after = patch();
    int darker = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (after[i] * 10 < before[i] * 9) ++darker;
    }
    std::printf("tree's shadow: %d of %zu ground points darker\n", darker, probes.size());
    EXPECT_GE(darker * 3, static_cast<int>(probes.size()) * 2) << "ground points darkened by the tree's shadow";
    if (HasFailure()) KeepPicture("strategy_frame_tree_shadow");
}

// A demo effect played by the render manager beside the look point shows there: the dust puffs
// of the marching armies' effect change the picture round the point they were played at and leave
// the rest of it as it was.
TEST_F(StrategyFrameGlTest, ADemoEffectShowsWhereItIsPlayed) {
    StartFrameAt(2);
    ASSERT_FALSE(HasFatalFailure());
    const vhgl::S_VECTOR4 at{kSfLook.x + 700.0f, kSfLook.y, kSfLook.z + 300.0f, 1.0f};
    int px = 0;
    int py = 0;
    ASSERT_TRUE(ScreenOf(at, &px, &py));
    vhgl::S_MATRIX placed = vhgl::MatrixIdentity();
    placed.m[3][0] = at.x;
    placed.m[3][1] = at.y;
    placed.m[3][2] = at.z;
    CEffectSlot* dust = nullptr;
    dust = GetRenderManager()->PlayEffect(kSfDustKind, placed, &dust, 0);
    ASSERT_NE(dust, nullptr);
    RunFramesShadingTheLast(kSfEffectFrames);
    std::vector<std::uint32_t> shown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &shown, &width, &height));
    // The same frame once the effect has gone: what differs is the effect.
    StopEffectSlot(dust, false, true);
    RunFramesShadingTheLast(2);
    std::vector<std::uint32_t> gone;
    ASSERT_TRUE(tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &gone, &width, &height));
    ASSERT_EQ(gone.size(), shown.size());
    int near = 0;
    int far = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (SfDistance(shown[i] & 0xFFFFFFu, gone[i] & 0xFFFFFFu) <= kSfGridTolerance) continue;
            const int dx = static_cast<int>(x) - px;
            const int dy = static_cast<int>(y) - py;
            (dx * dx + dy * dy <= kSfEffectRadius * kSfEffectRadius ? near : far) += 1;
        }
    }
    std::printf("effect at (%d, %d): %d changed pixels near it, %d elsewhere\n", px, py, near, far);
    EXPECT_GT(near, kSfEffectLeast) << "the dust shows round the point it was played at";
    EXPECT_LE(far, near / 10) << "and nowhere else";
    if (HasFailure()) {
        (void)databuild::WritePng(std::filesystem::absolute("strategy_frame_effect.png").string(), width, height, shown);
        ADD_FAILURE() << "the picture with the effect: strategy_frame_effect.png";
    }
}

}  // namespace
}  // namespace zorel::test
