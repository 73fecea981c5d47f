#include "platform/sdl/test_events.h"

#include <SDL.h>

#include <cstring>

namespace platform::sdl {

bool PushKeyEvent(char key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    if (SDL_Window* focus = SDL_GetKeyboardFocus(); focus != nullptr) event.key.windowID = SDL_GetWindowID(focus);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    const SDL_Keycode code = key == '\r' ? SDLK_RETURN : static_cast<SDL_Keycode>(static_cast<unsigned char>(key));
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return SDL_PushEvent(&event) == 1;
}

bool PushTextEvent(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    if (utf8 != nullptr) std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return SDL_PushEvent(&event) == 1;
}

bool IsSystemTextInputActive() { return SDL_IsTextInputActive() == SDL_TRUE; }

}  // namespace platform::sdl
