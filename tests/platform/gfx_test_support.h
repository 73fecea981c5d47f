// A small fixture for the graphics device tests: the headless configuration back at its defaults
// (with the call log on), a system object and a windowed device made the way the game makes its own.
#pragma once

#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace zorel::test {

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gfx::headless::ResetConfig();
        // The device tests read the call log.
        platform::gfx::headless::SetCallLogForNewDevices(true);
        system_ = platform::gfx::Ref<platform::gfx::System>::Adopt(platform::gfx::CreateHeadlessSystem());
        ASSERT_TRUE(system_);
    }
    void TearDown() override {
        device_.Reset();
        system_.Reset();
        platform::gfx::headless::ResetConfig();
    }

    // Windowed, 640 x 480 X8R8G8B8, one back buffer, immediate presents.
    static platform::gfx::PresentParameters WindowedParams(std::uint32_t width = 640, std::uint32_t height = 480) {
        platform::gfx::PresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = platform::gfx::Format::X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.presentInterval = platform::gfx::kPresentIntervalImmediate;
        return p;
    }

    platform::gfx::Device* MakeDevice(platform::gfx::PresentParameters params = WindowedParams(),
                                      std::uint32_t behaviour = platform::gfx::kCreateHardwareVertexProcessing |
                                                                platform::gfx::kCreateMultithreaded) {
        device_ = platform::gfx::Ref<platform::gfx::Device>::Adopt(
            system_->CreateDevice(0, platform::gfx::DeviceType::Hardware, nullptr, behaviour, &params));
        return device_.Get();
    }

    platform::gfx::Device* Dev() { return device_.Get(); }

    platform::gfx::Ref<platform::gfx::System> system_;
    platform::gfx::Ref<platform::gfx::Device> device_;
};

}  // namespace zorel::test
