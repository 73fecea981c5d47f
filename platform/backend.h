// The platform layer as a whole. Two back ends implement it: "sdl" for the game and
// "headless" for tests and tools; a program links exactly one of them.
#pragma once

namespace platform {

// Brings the back end up once for the process; false when it cannot start.
[[nodiscard]] bool StartUp();
// Takes it down again; harmless when it is not up.
void ShutDown();
[[nodiscard]] bool IsUp();
[[nodiscard]] const char* BackendName();

}  // namespace platform
