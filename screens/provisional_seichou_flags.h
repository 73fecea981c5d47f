// The government-office window's bytes that other windows set: its show switch with the
// visibility refresh that applies it, the contents refresh, and its open, leave and pending-visit
// flags (the mission-letter windows and the main city panel write them; the office window reads
// them in its update and loop and keeps open and leave beside its own open and leave-request
// bytes). Main thread only.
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
