// Inside the windowed back end: what its other parts need of the SDL window behind a Window.
#pragma once

#include <SDL.h>

#include "platform/window.h"

namespace platform::sdl {

// The system window of a window of this back end; null for anything else or a destroyed window.
[[nodiscard]] SDL_Window* NativeWindow(const Window* window);

// The game's key code of an SDL scan code; 0 for keys the game does not know.
[[nodiscard]] std::uint8_t KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace platform::sdl
