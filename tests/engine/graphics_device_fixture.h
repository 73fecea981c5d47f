// What the device, state-cache and 2-D tests share: a system object, a headless graphics device
// with the game's display settings applied, the call log, and a check that every device object
// went back to the allocator.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace zorel::test {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;

// The settings the game applies at start-up (in a window).
inline vhgl::S_DX9_GD_DISPLAY_PARAM GameDisplayParams() {
    vhgl::S_DX9_GD_DISPLAY_PARAM p;
    p.width = 1280;
    p.height = 720;
    p.backBufferCount = 2;
    p.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
    p.depthFormat = vhgl::kFormatCodeD24S8;
    p.presentInterval = 0;
    p.kind = 9;
    p.multisample = 0;
    p.depthWidth = 1280;
    p.depthHeight = 720;
    p.reserved = 1;
    p.srgb = 1;
    return p;
}

class GraphicsDeviceTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

    void SetUp() override {
        hl::ResetConfig();
        hl::SetCallLogForNewDevices(true);
        block_ = std::aligned_alloc(64, kBlockSize);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
    }

    void TearDown() override {
        DropDevice();
        EXPECT_EQ(vhgl::GetGraphicsDevice(), nullptr);
        EXPECT_EQ(DeviceMemory(), 0) << "a device object was not given back";
        system_->Release();
        std::free(block_);
        hl::ResetConfig();
    }

    // Creates the device (with its own headless system object) and applies the game's settings.
    void MakeDevice(const vhgl::S_DX9_GD_CREATE_PARAM& base = {}) {
        DropDevice();
        platformSystem_ = gfx::CreateHeadlessSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create = base;
        create.nativeGfx = platformSystem_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), true));
        hl::ClearCalls(PlatformDevice());
    }

    void DropDevice() {
        if (device_ != nullptr) device_->Release();
        if (platformSystem_ != nullptr) platformSystem_->Release();
        device_ = nullptr;
        platformSystem_ = nullptr;
    }

    [[nodiscard]] std::int32_t DeviceMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice);
    }

    [[nodiscard]] gfx::Device* PlatformDevice() const { return device_->GetPlatformDevice(); }
    [[nodiscard]] std::vector<hl::CallRecord> Calls() const { return hl::Calls(PlatformDevice()); }
    [[nodiscard]] std::size_t CallCount(hl::CallKind kind) const { return hl::CallCount(PlatformDevice(), kind); }

    // The values set for one render state, in call order.
    [[nodiscard]] std::vector<std::uint32_t> StateWrites(gfx::RenderState state) const {
        std::vector<std::uint32_t> values;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetRenderState && call.args[0] == static_cast<std::uint32_t>(state)) {
                values.push_back(call.args[1]);
            }
        }
        return values;
    }

    [[nodiscard]] std::uint32_t DeviceState(gfx::RenderState state) const {
        std::uint32_t value = 0;
        EXPECT_TRUE(gfx::Succeeded(PlatformDevice()->GetRenderState(state, &value)));
        return value;
    }

    // A listed render-target surface made the way game code makes one.
    [[nodiscard]] vhgl::CDX9Surface* MakeTarget(std::uint32_t width = 256, std::uint32_t height = 256,
                                                std::uint32_t format = vhgl::kFormatCodeA8R8G8B8) {
        gfx::Surface* surface = device_->CreateD3DSurface(width, height, format, 0, 0);
        if (surface == nullptr) return nullptr;
        return device_->CreateSurfaceObject(width, height, format, 0, 0, surface, device_->RenderTargetSurfaces(),
                                            true);
    }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

// A device made and in an open scene (so the back-buffer set with depth is current), its call log
// cleared.
class InSceneDeviceTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        hl::ClearCalls(PlatformDevice());
    }
    void TearDown() override {
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        GraphicsDeviceTest::TearDown();
    }
};

}  // namespace zorel::test
