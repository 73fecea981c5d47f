/*
 * Serves windows without a window system, from one process-wide configuration behind a mutex.
 * Window::Create takes a copy of that configuration and either gives null or pairs the window with
 * a native part whose calls are mostly empty. That part does count front requests, which
 * FrontRequests reads back by casting the window's native part.
 */
#include "platform/headless/window_headless.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Global {
    std::mutex mutex;
    headless::WindowConfig config;
};

Global& TheGlobal() {
    static Global global;
    return global;
}

class HeadlessWindowNative final : public WindowNative {
public:
    explicit HeadlessWindowNative(std::string unreachedDisplay) : unreachedDisplay_(std::move(unreachedDisplay)) {}
    void ApplyPlacement(const Window&) override {}
    void ApplyShow(const Window&) override {}
    void ApplyTitle(const Window&) override {}
    void ApplyCursor(const Window&) override {}
    void BringToFront(const Window&) override { ++frontRequests; }
    void Pump(Window&) override {}
    // The configuration is read at each call, so a changed captionFrame also reaches windows that
    // already exist, unlike unreachedDisplay, which is fixed at creation.
    FrameExtras Extras(std::uint32_t style) const override {
        if ((style & kWindowStyleCaption) == 0) return FrameExtras{};
        return headless::GetWindowConfig().captionFrame;
    }
    void Close() override {}
    std::string UnreachedDisplay() const override { return unreachedDisplay_; }

    std::uint32_t frontRequests = 0;

private:
    std::string unreachedDisplay_;
};

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    const headless::WindowConfig config = headless::GetWindowConfig();
    if (config.failCreate) return nullptr;
    return Make(desc, std::make_unique<HeadlessWindowNative>(config.unreachedDisplay));
}

// Answers from the configuration as it is now, not from the outcome of the last Create.
std::string Window::CreateFailure() {
    return headless::GetWindowConfig().failCreate ? "the window was made to fail" : std::string();
}

ScreenInfo Window::Screen() { return headless::GetWindowConfig().screen; }

namespace headless {

void ResetWindowConfig() { SetWindowConfig(WindowConfig{}); }

// Returns a copy made under the lock; a reference would be read after the lock is released.
WindowConfig GetWindowConfig() {
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    return g.config;
}

void SetWindowConfig(const WindowConfig& config) {
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config = config;
}

std::uint32_t FrontRequests(const Window& window) {
    const auto* native = dynamic_cast<const HeadlessWindowNative*>(window.NativePart());
    return native != nullptr ? native->frontRequests : 0;
}

}  // namespace headless
}  // namespace platform
