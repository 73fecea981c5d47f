// The system's text input through SDL: open and close start and stop it, the anchor is the text
// input rectangle (where the system shows its own candidates), and there are neither modes nor a
// candidate list. The window's event handler feeds compositions and results.
#include <SDL.h>

#include "platform/text_input_native.h"

namespace platform::text_input_native {

bool Open(Window*) {
    SDL_StartTextInput();
    return true;
}

void Close() { SDL_StopTextInput(); }

bool GetMode(std::uint32_t*, std::uint32_t*) { return false; }

bool SetMode(std::uint32_t, std::uint32_t) { return true; }

bool Candidates(TextCandidateList*) { return false; }

void SetAnchor(std::int32_t x, std::int32_t y) {
    SDL_Rect rect{x, y, 1, 20};
    SDL_SetTextInputRect(&rect);
}

}  // namespace platform::text_input_native
