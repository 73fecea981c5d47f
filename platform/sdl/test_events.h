// For tests of the sdl back end: events queued as the system queues them, and the state of the
// system's text input, without the test naming SDL itself.
#pragma once

namespace platform::sdl {

// A key down or up for a character key ('\r' the Return key); false when SDL refuses the event.
bool PushKeyEvent(char key, bool down);
// Typed text (UTF-8), as the system's text input reports it.
bool PushTextEvent(const char* utf8);
[[nodiscard]] bool IsSystemTextInputActive();

}  // namespace platform::sdl
