/*
 * Builds SDL input events by hand and puts them in SDL's queue, where the program's event loop
 * meets them like real input. Key and mouse events carry the id of a focused window, or 0 without
 * one. Pushing does not update SDL's own record of held keys or mouse position, so code that polls
 * that state sees no change. Two process-wide test settings are kept here as well, for other code
 * to query.
 */
#include "platform/sdl/test_events.h"

#include "platform/sdl/video_driver.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace platform::sdl {

bool PushKeyEvent(char key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    if (SDL_Window* focus = SDL_GetKeyboardFocus(); focus != nullptr) event.key.windowID = SDL_GetWindowID(focus);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Going through unsigned char keeps bytes above 127 from becoming negative key codes. SDL
    // names letter keys by their lower-case character, so pass 'a' rather than 'A'.
    const SDL_Keycode code = key == '\r' ? SDLK_RETURN : static_cast<SDL_Keycode>(static_cast<unsigned char>(key));
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    // SDL returns 1 when queued, 0 when an event filter dropped it and a negative number on error;
    // the last two both give false.
    return SDL_PushEvent(&event) == 1;
}

bool PushControlKeyEvent(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    if (SDL_Window* focus = SDL_GetKeyboardFocus(); focus != nullptr) event.key.windowID = SDL_GetWindowID(focus);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_LCTRL;
    event.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    // Only this event carries the modifier: a key pushed by PushKeyEvent while Ctrl is down still
    // has none set.
    event.key.keysym.mod = down ? KMOD_LCTRL : KMOD_NONE;
    return SDL_PushEvent(&event) == 1;
}

namespace {

std::uint32_t FocusWindowId() {
    SDL_Window* focus = SDL_GetMouseFocus();
    // The pointer may be over no window of the program, so the keyboard's window stands in.
    if (focus == nullptr) focus = SDL_GetKeyboardFocus();
    return focus != nullptr ? SDL_GetWindowID(focus) : 0;
}

}  // namespace

bool PushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = FocusWindowId();
    // The relative fields stay 0, so the event gives the position but no movement.
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseButton(int button, bool down, int x, int y) {
    // SDL numbers the middle button before the right one, hence a table instead of button + 1.
    static constexpr std::uint8_t kButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button > 2) return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = FocusWindowId();
    event.button.button = kButtons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = FocusWindowId();
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&event) == 1;
}

bool PushTextEvent(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short, so the text stays terminated;
    // longer text is cut. Null queues an empty text.
    if (utf8 != nullptr) std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return SDL_PushEvent(&event) == 1;
}

bool IsSystemTextInputActive() { return SDL_IsTextInputActive() == SDL_TRUE; }

namespace {

struct OffscreenSize {
    int width = 0;
    int height = 0;
};
// A width of 0 means no size is set. SetOffscreenDesktop stores both dimensions or neither, so
// testing the width is enough.
OffscreenSize g_offscreenDesktop;
std::atomic<bool> g_screenDrawsDropped{false};

}  // namespace

void SetOffscreenDesktop(int width, int height) {
    g_offscreenDesktop = width > 0 && height > 0 ? OffscreenSize{width, height} : OffscreenSize{};
}

bool OffscreenDesktop(int* width, int* height) {
    if (g_offscreenDesktop.width <= 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The size applies under SDL's offscreen driver alone; with another driver, or before video
    // starts, the outputs stay untouched.
    if (driver == nullptr || SDL_strcmp(driver, "offscreen") != 0) return false;
    *width = g_offscreenDesktop.width;
    *height = g_offscreenDesktop.height;
    return true;
}

// Relaxed order is enough because the flag publishes no other data.
void SetScreenDrawsDropped(bool dropped) { g_screenDrawsDropped.store(dropped, std::memory_order_relaxed); }

bool ScreenDrawsDropped() { return g_screenDrawsDropped.load(std::memory_order_relaxed); }

}  // namespace platform::sdl
