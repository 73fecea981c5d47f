// Inside the windowed back end: what its tests may ask of the video driver without SDL's headers.
#pragma once

#include <string>

namespace platform::sdl {

// The name of the video driver SDL runs on ("x11", "offscreen", ...); empty while none is up.
[[nodiscard]] std::string CurrentVideoDriver();

}  // namespace platform::sdl
