// The bytes of the government-office window that other windows set (see the header).
#include "screens/provisional_seichou_flags.h"

namespace {
SSeichouWinFlags g_seichouWinFlags;
}

SSeichouWinFlags& GetSeichouWinFlags() { return g_seichouWinFlags; }
void ResetSeichouWinFlags() { g_seichouWinFlags = SSeichouWinFlags{}; }
