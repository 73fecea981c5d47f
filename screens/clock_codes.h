// The codes the map screen's clock is set with and reports: 91-93 run the game clock at speed
// 0-2, 94 holds it. They are the ids of the clock's own buttons.
#pragma once

inline constexpr int kClockCodeFirst = 91;
inline constexpr int kClockCodeHold = 94;

// 91-93.
[[nodiscard]] constexpr bool IsClockSpeedCode(int code) { return code >= kClockCodeFirst && code <= kClockCodeFirst + 2; }
