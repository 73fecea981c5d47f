// The map's fog layer drawn by the height-fog renderer with the demo fog shaders on the OpenGL
// device (SDL's offscreen driver): over a dark scene whose depth image holds a row of bands, each
// farther than the one before, the fog grows thicker band by band between the layer's distance
// start and end, and stays away before its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/graphics_services.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/height_fog.h"
#include "render/pfx_manager.h"
#include "render/view_set.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

namespace gfx = platform::gfx;

constexpr float kFogNear = 1.0f;
constexpr float kFogFar = 100.0f;
constexpr float kFogFieldOfView = 0.8f;
constexpr std::uint32_t kFogBands = 8;
constexpr std::uint32_t kSceneArgb = 0xFF202020u;
// A white layer over every height seen (the band lies far above the ground), rising from distance
// 12 to 40.
constexpr SFogLayer kMapLayer{{1.0f, 1.0f, 1.0f, 0.9f}, 12.0f, 40.0f, 1000.0f, 2000.0f};

float FogBandDistance(std::uint32_t band) { return 4.0f + 6.0f * static_cast<float>(band); }

class HeightFogLayerGlTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ResetScreenSettings();
        ReleaseTechniqueShaders();
        width_ = static_cast<std::uint32_t>(GetScreenWidth());
        height_ = static_cast<std::uint32_t>(GetScreenHeight());
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "height fog";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, static_cast<int>(width_), static_cast<int>(height_)};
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
        display.width = display.depthWidth = width_;
        display.height = display.depthHeight = height_;
        display.backBufferCount = 1;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.presentInterval = 0;
        display.kind = 9;
        display.reserved = 1;
        display.srgb = 0;
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));
        graphics_services::GraphicsServices services;
        services.createRenderTexture = [](std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                          std::uint32_t usage) -> vhgl::CResource* {
            vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
            return device != nullptr ? device->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage) : nullptr;
        };
        graphics_services::InstallGraphicsServices(services);
        ASSERT_TRUE(InitRenderTargetSet());

        camera_ = &GetViewSet().drawCameras[0];
        camera_->SetLookAt({0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, -10.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                           kFogFieldOfView, kFogNear, kFogFar, static_cast<float>(width_) / static_cast<float>(height_),
                           1.0f);
        // The scene's depth image: band k of the columns at FogBandDistance(k).
        vhgl::CResource*& depthSlot = GetRenderTargetSet()->entries[kPfxDepthRenderTexture].textures[0];
        if (depthSlot != nullptr) (void)depthSlot->Release();
        vhgl::CDX9Texture* depth = device_->CreateTexture(width_, height_, 1, vhgl::kFormatCodeR32F, 0);
        ASSERT_NE(depth, nullptr);
        depthSlot = depth;
        void* bits = nullptr;
        const std::int32_t pitch = depth->LockRect(&bits, 0, vhgl::kTextureLockPlain);
        ASSERT_NE(bits, nullptr);
        for (std::uint32_t y = 0; y < height_; ++y) {
            auto* row = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(pitch) * y;
            for (std::uint32_t x = 0; x < width_; ++x) {
                const float d = DepthOf(FogBandDistance(x * kFogBands / width_));
                std::memcpy(row + 4 * x, &d, 4);
            }
        }
        depth->UnlockRect(0);
        ASSERT_TRUE(fog_->Init(vhgl::GetDefaultAllocator()));
    }

    void TearDown() override {
        fog_->Release();
        ReleaseTechniqueShaders();
        DestroyRenderTargetSet();
        graphics_services::ResetGraphicsServices();
        if (device_ != nullptr) {
            if (device_->IsInScene()) device_->EndScene();
            device_->Release();
        }
        if (platformSystem_ != nullptr) platformSystem_->Release();
        window_.reset();
        if (started_) platform::ShutDown();
        ResetMainView();
        GetViewSet().SetupViews();
        ResetScreenSettings();
        ArchiveFixture::TearDown();
    }

    // The depth-image value of a camera-space distance, as the camera's projection gives it.
    [[nodiscard]] float DepthOf(float distance) const {
        const vhgl::S_MATRIX& p = camera_->projection;
        return (p.m[2][2] * -distance + p.m[3][2]) / (p.m[2][3] * -distance + p.m[3][3]);
    }

    static vhgl::CDX9Surface* Surface(int index) {
        auto* texture = dynamic_cast<vhgl::CDX9Texture*>(GetRenderTargetSet()->entries[static_cast<std::size_t>(index)].textures[0]);
        return texture != nullptr ? texture->GetSurface(0) : nullptr;
    }

    // The grey level (0-255, the green channel) at the middle of a band of the scene texture.
    [[nodiscard]] int BandLevel(std::uint32_t band) const {
        vhgl::CDX9Surface* scene = Surface(kPfxSceneRenderTexture);
        std::uint32_t argb = 0;
        const std::uint32_t x = (2 * band + 1) * width_ / (2 * kFogBands);
        EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(scene->platformSurface, x, height_ / 2, &argb));
        return static_cast<int>(argb >> 8 & 0xFFu);
    }

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool started_ = false;
    std::unique_ptr<platform::Window> window_;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    vhgl::CCamera* camera_ = nullptr;
    std::unique_ptr<CHeightFogRenderer> fog_ = std::make_unique<CHeightFogRenderer>();
};

TEST_F(HeightFogLayerGlTest, TheFogGrowsThickerWithDistanceFromItsStart) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // The cloud image without clouds: the fog as the layer gives it.
    vhgl::CDX9Surface* clouds = Surface(kFogCloudRenderTexture);
    ASSERT_NE(clouds, nullptr);
    ASSERT_TRUE(device_->PushRenderTargets(&clouds, 1, true, vhgl::kClearColor, 0xFFFFFFFFu));
    device_->PopRenderTargets();
    vhgl::CDX9Surface* scene = Surface(kPfxSceneRenderTexture);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(device_->PushRenderTargetsWithDepth(&scene, device_->GetBackBufferDepth(), 1, true,
                                                    vhgl::kClearColor | vhgl::kClearDepth, kSceneArgb, 1.0f, 0));
    device_->SetCullMode(1);
    EXPECT_TRUE(fog_->DrawFogLayer(kMapLayer));
    device_->PopRenderTargets();
    device_->EndScene();

    int levels[kFogBands] = {};
    std::string row;
    for (std::uint32_t band = 0; band < kFogBands; ++band) {
        levels[band] = BandLevel(band);
        row += std::to_string(levels[band]) + " ";
    }
    SCOPED_TRACE("levels by band: " + row);
    // Bands 0 and 1 (distances 4 and 10) lie before the fog's start: the scene as it was.
    EXPECT_NEAR(levels[0], 0x20, 3);
    EXPECT_NEAR(levels[1], 0x20, 3);
    for (std::uint32_t band = 3; band < 7; ++band) {
        EXPECT_GT(levels[band], levels[band - 1] + 8) << "band " << band << " is thicker than the one before";
    }
    // Beyond the end (distance 46) the fog is whole: 0.9 of white over the scene.
    EXPECT_NEAR(levels[7], 0x20 + (0xFF - 0x20) * 0.9, 6);
}

}  // namespace
}  // namespace zorel::test
