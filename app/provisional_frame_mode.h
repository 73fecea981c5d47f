// Stand-in until the screen frames keep their own mode byte: the mode byte of the current screen
// frame, of which the battle reads bit 2 (value 4) to show a fallen camp by its camp-point marker.
// Nothing in the game sets it yet; tests do. Main thread only.
#pragma once

#include <cstdint>

class CFrame;

inline constexpr std::uint8_t kFrameModeCampPointMarker = 4;

// The current frame's mode byte (the default frame's when none is current); 0 until set.
[[nodiscard]] std::uint8_t GetCurrentFrameModeByte();
// The frame's mode byte; a frame set again replaces its value, null sets the default frame's.
void SetFrameModeByte(const CFrame* frame, std::uint8_t value);
// Every frame's mode byte back to 0.
void ClearFrameModeBytes();
