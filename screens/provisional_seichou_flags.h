// Stand-in until the command menus are built: the six bytes of the government-office command
// window that other windows set (its show switch, the visibility- and contents-refresh flags,
// its open, leave and pending-visit flags). Nothing reads them yet. Main thread only.
#pragma once

#include <cstdint>

struct SSeichouWinFlags {
    std::uint8_t show = 1;
    std::uint8_t visibilityRefresh = 0;
    std::uint8_t contentsRefresh = 0;
    std::uint8_t open = 0;
    std::uint8_t leave = 0;
    std::uint8_t pendingVisit = 0;
};

[[nodiscard]] SSeichouWinFlags& GetSeichouWinFlags();
// For tests: every byte back to its start.
void ResetSeichouWinFlags();
