// For tests of the sdl back end: events queued as the system queues them, and the state of the
// system's text input, without the test naming SDL itself.
#pragma once

namespace platform::sdl {

// A key down or up for a character key ('\r' the Return key); false when SDL refuses the event.
bool PushKeyEvent(char key, bool down);
// The left Ctrl key down or up.
bool PushControlKeyEvent(bool down);
// The mouse moved to (x, y) of the window, and a button (0 left, 1 right, 2 middle) going down
// or up there; false when SDL refuses the event.
bool PushMouseMotion(int x, int y);
bool PushMouseButton(int button, bool down, int x, int y);
// The wheel turned by so many notches (positive away from the user).
bool PushMouseWheel(int notches);
// Typed text (UTF-8), as the system's text input reports it.
bool PushTextEvent(const char* utf8);
[[nodiscard]] bool IsSystemTextInputActive();
// The desktop that SDL's offscreen display stands for (its own is 1024 x 768), so that a scene
// can run the game at a larger size; 0 x 0 gives the display its own size back.
void SetOffscreenDesktop(int width, int height);
// While set, the draws into the screen (the back buffer, and every target of its size) are
// dropped unrasterised, for the frames a test runs and never looks at: the game draws them as
// ever, and the smaller targets it keeps from one frame to the next (the shadows, the fog's, the
// painted flags) are drawn as ever, but the software renderer shades nothing of the screen.
// Off by default; set and cleared between frames.
void SetScreenDrawsDropped(bool dropped);

}  // namespace platform::sdl
