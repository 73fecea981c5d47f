// The land map as a player sees it: the real stage on the OpenGL device with the demo archive
// (set up and its ground read by the stage's own loaders), the map camera at a zoom level, and
// the stage's own frame (Update, PrepareDraw, Draw: the terrain detail for that view, the near
// ground's blocks and the far mesh, the passes) at 1280 x 720 into a display that writes sRGB, as
// the game's does. A probe reads fixed places of the map where they land on the
// screen (the sea, the coast, a city's land with its owner's tint, the border between two owners)
// and compares them with the colours the demo's textures give; on a mismatch the picture is
// written next to the test's output and named.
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
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/shader/shader_state_manager.h"
#include "render/provisional_display_lists.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/play_render.h"
#include "rules/game_start.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/demo_archive.h"
#include "tests/support/test_env.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"

namespace zorel::test {
namespace {

namespace gfx = platform::gfx;

constexpr std::int32_t kWidth = 1280;
constexpr std::int32_t kHeight = 720;
// The clear colour stands for the sky until the sky is drawn: a light blue.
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
Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
}
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// The display's sRGB bytes and linear light, as the device reads an sRGB texture and writes the
// back buffer.
double Linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
int Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return static_cast<int>(std::lround(255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

// The demo's ground colours (tools/databuild/ground_textures.cpp): the far map shows them as
// they are where the ground lies level.
constexpr Rgb kEarth{150, 112, 72};
constexpr Rgb kSea{44, 92, 168};
constexpr Rgb kSand{222, 204, 150};
constexpr std::uint8_t kSandType = 2;
// How far the near and far terrain lay an owner's colour over the ground: half the territory
// map's alpha (demo/shaders/terrain.frag).
constexpr double kTintShare = 0.5;

// A place of the demo map (demo/stage/node.txt), in node units.
struct MapPlace {
    int node;
    float x, z;
};
constexpr MapPlace kCity0{0, 60000, 60000};
constexpr MapPlace kCity9{9, 200000, 60000};

class LandMapGlTest : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = std::size_t{256} << 20;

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
        folder_ = TestPath("land_map_gl");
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
        GetGameHeap().Detach();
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

    // The camera at a zoom level's distance over a point of the map (world units), looking north,
    // written to the main map view; then the stage's frame for that view drawn over the sky's
    // colour and shown.
    void DrawFrameAt(int level, float x, float z) {
        CStage& stage = GetStage();
        CView& view = GetMainMapView();
        view.viewport = CView::SViewport{0, 0, kWidth, kHeight};
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(level), 0.0);
        (void)stage.cameraCtrl.Update(view);
        (void)view.UpdateMatrices(true, true);
        // Two frames: the first builds the blocks of the view's detail, the second draws them.
        for (int frame = 0; frame < 2; ++frame) {
            stage.Update();
            stage.PrepareDraw();
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            device_->Present(nullptr);
        }
    }

    [[nodiscard]] Rgb Pixel(int x, int y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y), &argb));
        return RgbOf(argb);
    }

    // Where a place of the map lands on the screen (its ground height taken from the terrain).
    [[nodiscard]] bool ScreenOf(float x, float z, int* px, int* py) {
        const float wx = x * kNodeUnit;
        const float wz = z * kNodeUnit;
        const float h = GetStage().desc.GetTerrainHeightAt(wx, wz);
        const vhgl::S_VECTOR4 s = GetMainMapView().WorldToScreen(vhgl::S_VECTOR4{wx, h, wz, 1.0f});
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    // The owner's colour of a node as the territory map holds it (bytes blue, green, red, alpha),
    // and how the terrain lays it over a ground colour.
    [[nodiscard]] Rgb Tinted(Rgb ground, int node) {
        vhgl::CDX9Texture* map = GetStage().resources.territoryMap;
        EXPECT_NE(map, nullptr);
        if (map == nullptr) return ground;
        void* bits = nullptr;
        const std::int32_t pitch = map->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
        EXPECT_NE(bits, nullptr);
        if (bits == nullptr) return ground;
        const auto* texel = static_cast<const std::uint8_t*>(bits) +
                            static_cast<std::size_t>(pitch) * static_cast<std::size_t>((node / 50) * 5 + 2) +
                            static_cast<std::size_t>((node % 50) * 5 + 2) * 4;
        const Rgb owner{texel[2], texel[1], texel[0]};
        const double a = texel[3] / 255.0 * kTintShare;
        map->UnlockRect(0);
        // The owner's bytes are brought to linear light by squaring them.
        const auto mix = [&](int g, int o) { return Encoded(Linear(g) * (1 - a) + (o / 255.0) * (o / 255.0) * a); };
        return {mix(ground.r, owner.r), mix(ground.g, owner.g), mix(ground.b, owner.b)};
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

    // One probe: the pixel at a place of the map near the colour wanted.
    void Probe(const char* what, const MapPlace& place, Rgb wanted, int tolerance, const std::string& picture) {
        int x = 0;
        int y = 0;
        if (!ScreenOf(place.x, place.z, &x, &y)) {
            ADD_FAILURE() << what << " is off the screen";
            return;
        }
        const Rgb got = Pixel(x, y);
        if (Distance(got, wanted) > tolerance) {
            ADD_FAILURE() << what << " at pixel " << x << ", " << y << ": " << got << ", wanted " << wanted;
            }
    }

    std::unique_ptr<platform::Window> window_;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    void* region_ = nullptr;
    std::string folder_;
    bool kept_ = false;
};

// Each zoom level over a place of the map, on both scenarios. From the whole map's height (level 5)
// every block is far: the far mesh draws the map's picture with the owners' tint, the sea plain
// blue and the coast's sand; nearer (levels 3 and 1) the blocks round the camera are the near
// ground's, the atlas with its detail, and the sky shows above the land.
TEST_F(LandMapGlTest, EachZoomLevelShowsLandSeaAndOwners) {
    for (int scenario : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "scenario " << scenario);
        CStage::ResetForTests();
        ResetGameData();
        StartScenario(scenario);
        ASSERT_FALSE(HasFatalFailure());
        for (int level : {5, 3, 1}) {
            SCOPED_TRACE(testing::Message() << "zoom level " << level);
            kept_ = false;
            const std::string picture =
                "land_map_zoom" + std::to_string(level) + "_scenario" + std::to_string(scenario);
            if (level == 5) {
                DrawFrameAt(5, 200000.0f, 70000.0f);
            } else {
                DrawFrameAt(level, kCity0.x * kNodeUnit, kCity0.z * kNodeUnit);
            }
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(GetStage().cameraCtrl.ZoomLevel(), level);
            // The city on its level earth in its owner's colour (near, the detail's swell adds a
            // few steps).
            const Rgb west = Tinted(kEarth, kCity0.node);
            Probe("city 0's land", kCity0, west, level == 5 ? 10 : 16, picture);
            if (level == 5) {
                // The sea of the north-east, which no place owns.
                Probe("the sea", {-1, 1350 * 512.0f, 60 * 512.0f}, kSea, 10, picture);
                // From the west to the east of the demo's land the owners differ: a border lies
                // between cities 0 and 9.
                const Rgb east = Tinted(kEarth, kCity9.node);
                Probe("city 9's land", kCity9, east, 10, picture);
                EXPECT_GT(Distance(west, east), 10) << "cities 0 and 9 show one owner";
                // The sand of the coast south of the sea, in the middle of its run along a column
                // of cells. Scenario 0 owns only the demo map's cities in the west: its eastern
                // coast is untinted.
                if (scenario == 0) {
                    const CStageDesc& desc = GetStage().desc;
                    constexpr std::uint32_t kColumn = 1300;
                    std::uint32_t first = 0;
                    while (first < 400 && desc.Cell(kColumn, first)->textureType != kSandType) ++first;
                    std::uint32_t last = first;
                    while (last < 400 && desc.Cell(kColumn, last + 1)->textureType == kSandType) ++last;
                    ASSERT_LT(first, 400u) << "no coast along column " << kColumn;
                    const float middle = (static_cast<float>(first + last) * 0.5f + 0.5f) * 512.0f;
                    Probe("the coast", {-1, (kColumn + 0.5f) * 512.0f, middle}, kSand, 16, picture);
                }
            }
            // Above the land the sky: beyond the map's north edge at level 5 (the land around the
            // map is left out there), over the horizon nearer when the view reaches above it.
            const CView& view = GetMainMapView();
            const bool skyInView = level == 5 || view.viewPitch + view.fieldOfView * 0.5f > 0.05f;
            const Rgb sky = Pixel(kWidth / 2, 8);
            if (skyInView && Distance(sky, RgbOf(kSkyArgb)) > 4) {
                ADD_FAILURE() << "the sky at the top: " << sky << ", wanted " << RgbOf(kSkyArgb);
                KeepPicture(picture);
            }
        }
        GetStage().Release();
    }
}

}  // namespace
}  // namespace zorel::test
