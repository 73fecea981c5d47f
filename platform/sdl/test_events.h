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
// ever, but the software renderer shades nothing of the screen, and the present copies nothing
// into the window (it keeps the last picture shaded). The clears, draws and copies the game marks
// as the frame's own (Device::SetFrameOnlyDraws: the scene's shadow maps and passes) are dropped
// too, into whatever target; the smaller targets it keeps from one frame to the next (the painted
// flags) are drawn as ever.
// Off by default; set and cleared between frames.
void SetScreenDrawsDropped(bool dropped);
// While set, the back end's StartUp installs the frame clock (platform/headless/frame_clock.h) unless
// a clock was chosen before, and ShutDown takes it away again: the game's frames then pace
// themselves on the counter, each moving it by exactly its length, and never wait for the wall
// clock. Each frame's end waits until the game's other threads sleep (FrameClock::SetSettling), so
// that the work a frame hands to a loader or a job is done by the next, and the main thread's
// other sleeps still last their whole time: the scene runs the same frames however loaded the
// machine is. Off by default (the game paces on the real clock); set before StartUp.
void SetFramesStepped(bool stepped);

}  // namespace platform::sdl
