// What each back end gives the text-input stand-in (platform/text_input.h). Not for the game.
#pragma once

#include <cstdint>

#include "platform/text_input.h"

namespace platform::text_input_native {

bool Open(Window* window);
void Close();
bool GetMode(std::uint32_t* conversion, std::uint32_t* sentence);
bool SetMode(std::uint32_t conversion, std::uint32_t sentence);
bool Candidates(TextCandidateList* list);
void SetAnchor(std::int32_t x, std::int32_t y);

}  // namespace platform::text_input_native
