// The headless window: no system window at all. The primary screen and the frame extras come
// from a configuration that tests set; the system's events are what tests push through
// WindowFeed (platform/window.h). Placement, show state, title and cursor are kept by the window
// itself and read through its own getters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace platform::headless {

struct WindowConfig {
    ScreenInfo screen{1920, 1080, WindowRect{0, 0, 1920, 1040}};
    // The frame of a window with a caption; a popup has none.
    FrameExtras captionFrame{3, 26, 3, 3};
    bool failCreate = false;  // Window::Create gives null
    // What the windows made from now on answer to UnreachedDisplay.
    std::string unreachedDisplay;
};

void ResetWindowConfig();
[[nodiscard]] WindowConfig GetWindowConfig();
void SetWindowConfig(const WindowConfig& config);

// How often the window asked the system to put it in front.
[[nodiscard]] std::uint32_t FrontRequests(const Window& window);

}  // namespace platform::headless
