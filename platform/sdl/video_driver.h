// Inside the windowed back end: what its tests may ask of the video driver without SDL's headers.
#pragma once

#include <string>

namespace platform::sdl {

// The name of the video driver SDL runs on ("x11", "offscreen", ...); empty while none is up.
[[nodiscard]] std::string CurrentVideoDriver();
// Whether this SDL was built with the named video or audio driver ("offscreen", "dummy", ...).
[[nodiscard]] bool HasVideoDriver(const char* name);
[[nodiscard]] bool HasAudioDriver(const char* name);
// The desktop a test had the offscreen display stand for (SetOffscreenDesktop, test_events.h):
// false while none is set or SDL runs on another driver.
[[nodiscard]] bool OffscreenDesktop(int* width, int* height);
// Whether a test has the draws into the screen dropped (SetScreenDrawsDropped, test_events.h).
[[nodiscard]] bool ScreenDrawsDropped();

}  // namespace platform::sdl
