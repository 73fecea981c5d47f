// What the keyboard and the mouse are created over: the window, the input system object and the
// cooperative-level flags (platform::kCooperative*; the game passes non-exclusive and foreground).
#pragma once

#include <cstdint>

namespace platform {
class Window;
class InputSystem;
}  // namespace platform

namespace vhgl {

struct S_INPUT_DEVICE_DESC {
    platform::Window* window = nullptr;
    platform::InputSystem* input = nullptr;
    std::uint32_t cooperativeFlags = 0;
};

// At most this many keyboards and this many mice exist at once.
inline constexpr int kMaxInputDevices = 16;

}  // namespace vhgl
