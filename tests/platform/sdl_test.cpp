// The windowed back end without a display: SDL's offscreen video driver with a software OpenGL.
// Where the driver gives no window or no OpenGL context the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/video_driver.h"
#include "platform/window.h"
#include "tests/support/manual_clock.h"

namespace platform {
namespace {

using gfx::Ref;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;

class SdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(StartUp());
        ASSERT_STREQ(BackendName(), "sdl");
        WindowDesc desc;
        desc.className = "main";
        desc.title = "\xE4\xB8\xAD\xE6\x96\x87";
        desc.style = kWindowStylePopup;
        desc.rect = {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
        window_ = Window::Create(desc);
        if (window_ == nullptr) GTEST_SKIP() << "the video driver gives no window here";
    }
    void TearDown() override {
        device_.Reset();
        window_.reset();
        ShutDown();
    }

    // A windowed device on the window with zero sizes (the client size); skips without OpenGL.
    void MakeDevice() {
        system_ = Ref<gfx::System>::Adopt(gfx::CreateSystem());
        ASSERT_TRUE(system_);
        gfx::PresentParameters params;
        params.windowed = true;
        params.deviceWindow = window_.get();
        params.presentInterval = gfx::kPresentIntervalImmediate;
        device_ = Ref<gfx::Device>::Adopt(system_->CreateDevice(0, gfx::DeviceType::Hardware, window_.get(),
                                                                gfx::kCreateSoftwareVertexProcessing, &params));
        if (!device_) GTEST_SKIP() << "the video driver gives no OpenGL 3.3 core context here";
        EXPECT_EQ(params.backBufferWidth, kWidth);
        EXPECT_EQ(params.backBufferHeight, kHeight);
    }

    std::uint32_t Pixel(std::uint32_t x, std::uint32_t y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_.Get(), x, y, &argb));
        return argb;
    }

    std::unique_ptr<Window> window_;
    Ref<gfx::System> system_;
    Ref<gfx::Device> device_;
};

TEST_F(SdlTest, WindowPlacementAndQueueWork) {
    EXPECT_GT(Window::Screen().width, 0);
    window_->Show(ShowState::Normal);
    window_->SetPlacement({0, 0, 80, 60}, false);
    EXPECT_EQ(window_->ClientRect(), (WindowRect{0, 0, 80, 60}));
    Message m;
    m.kind = MessageKind::User;
    window_->Post(m);
    bool sawUser = false;
    while (window_->Peek(&m, PeekMode::Remove)) sawUser = sawUser || m.kind == MessageKind::User;
    EXPECT_TRUE(sawUser);
}

TEST_F(SdlTest, ClearReachesTheBackBufferAndPresentSwaps) {
    MakeDevice();
    if (IsSkipped()) return;
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF336699u, 1.0f, 0), gfx::Result::Ok);
    EXPECT_EQ(Pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFF336699u);

    // A rectangle near the top: rows count from the top as the device counts them.
    const gfx::Rect top{4, 2, 20, 10};
    ASSERT_EQ(device_->Clear(1, &top, gfx::kClearTarget, 0xFFFF0000u, 1.0f, 0), gfx::Result::Ok);
    EXPECT_EQ(Pixel(5, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, kHeight - 3), 0xFF336699u);
    EXPECT_EQ(Pixel(30, 3), 0xFF336699u);

    // The back buffer lives in OpenGL alone: no host copy of it.
    EXPECT_EQ(gfx::headless::HostPixelBytes(device_.Get(), gfx::Pool::Default), 0u);

    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr), gfx::Result::Ok);
    EXPECT_EQ(gfx::headless::GetStats(device_.Get()).presents, 1u);
}

TEST_F(SdlTest, ClearOfAnotherTargetLeavesTheWindowAlone) {
    MakeDevice();
    if (IsSkipped()) return;
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF000000u, 1.0f, 0), gfx::Result::Ok);
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(16, 16, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(target);
    ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), gfx::Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF00FF00u, 1.0f, 0), gfx::Result::Ok);
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);
}

// An environment variable set for the scope, and put back as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without a driver named, SDL falls back on its offscreen driver when the display named does not
// answer; the window tells which display it missed. A driver asked for by name is no fall-back.
TEST(SdlDisplayTest, ADisplayThatDoesNotAnswerIsNamed) {
    struct Case {
        const char* driver;
        const char* expected;
    };
    for (const Case c : {Case{nullptr, "DISPLAY=:9173"}, Case{"offscreen", ""}}) {
        SCOPED_TRACE(c.driver != nullptr ? c.driver : "no driver named");
        ScopedEnv display("DISPLAY", ":9173");
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        ASSERT_TRUE(StartUp());
        WindowDesc desc;
        desc.style = kWindowStylePopup;
        desc.rect = {0, 0, 32, 32};
        std::unique_ptr<Window> window = Window::Create(desc);
        const bool offscreen = window != nullptr && sdl::CurrentVideoDriver() == "offscreen";
        const std::string unreached = offscreen ? window->UnreachedDisplay() : std::string();
        window.reset();
        ShutDown();
        if (!offscreen) GTEST_SKIP() << "another video driver started here";
        EXPECT_EQ(unreached, c.expected);
    }
}

// A display named but not answering yet is asked again for five seconds (on the clock: this test's
// own moves on with each wait at once) before the window fails, and the failure names it.
TEST(SdlDisplayTest, ANamedDisplayThatDoesNotAnswerIsWaitedForAndNamedInTheFailure) {
    ScopedEnv display("DISPLAY", ":9173");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    zorel::test::ManualClock clock;
    zorel::test::ScopedClockSource scoped(&clock);
    ASSERT_TRUE(StartUp());
    WindowDesc desc;
    desc.style = kWindowStylePopup;
    desc.rect = {0, 0, 32, 32};
    std::unique_ptr<Window> window = Window::Create(desc);
    const std::string why = Window::CreateFailure();
    const bool made = window != nullptr;
    window.reset();
    ShutDown();
    if (made) GTEST_SKIP() << "a display :9173 answers here";
    EXPECT_GE(clock.SleptMs(), 5000) << "the display was not waited for";
    EXPECT_LE(clock.SleptMs(), 5100);
    EXPECT_NE(why.find("the video system does not start: "), std::string::npos) << why;
    EXPECT_NE(why.find("(DISPLAY=:9173 did not answer for 5 s)"), std::string::npos) << why;
}

}  // namespace
}  // namespace platform
