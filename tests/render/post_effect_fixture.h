// The post effects' test base: the archive fixture over the built demo archive, a headless device
// of 640 x 480 with the render-texture set made on it, and the technique table empty before and
// after every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/data_archive.h"
#include "app/graphics_services.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_set.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/headless_device.h"

namespace zorel::test {

class PostEffectFixture : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ResetScreenSettings();
        ReleaseTechniqueShaders();
        ASSERT_TRUE(StartHeadlessDevice(&platformSystem_, &device_, static_cast<std::uint32_t>(GetScreenWidth()),
                                        static_cast<std::uint32_t>(GetScreenHeight())));
        graphics_services::GraphicsServices services;
        services.createRenderTexture = &MakeHeadlessRenderTexture;
        graphics_services::InstallGraphicsServices(services);
        ASSERT_TRUE(InitRenderTargetSet());
        // The frame's drawing runs inside the device's scene.
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    }

    void TearDown() override {
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        ReleaseTechniqueShaders();
        DestroyRenderTargetSet();
        graphics_services::ResetGraphicsServices();
        StopHeadlessDevice(&platformSystem_, &device_);
        platform::gfx::headless::ResetConfig();
        ResetScreenSettings();
        ArchiveFixture::TearDown();
    }

    static vhgl::CDX9Surface* RenderSurface(int index) {
        auto* texture = dynamic_cast<vhgl::CDX9Texture*>(GetRenderTargetSet()->entries[static_cast<std::size_t>(index)].textures[0]);
        return texture != nullptr ? texture->GetSurface(0) : nullptr;
    }

    // Render texture `index` cleared to the colour.
    void Fill(int index, std::uint32_t argb) {
        vhgl::CDX9Surface* surface = RenderSurface(index);
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(device_->PushRenderTargets(&surface, 1, true, vhgl::kClearColor, argb));
        device_->PopRenderTargets();
    }

    // The colour of the middle texel of render texture `index`; 0 when it cannot be read.
    static std::uint32_t MiddleColour(int index) {
        vhgl::CDX9Surface* surface = RenderSurface(index);
        std::uint32_t argb = 0;
        if (surface == nullptr ||
            !platform::gfx::headless::ReadColor(surface->platformSurface, surface->width / 2, surface->height / 2, &argb)) {
            return 0;
        }
        return argb;
    }

    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace zorel::test
