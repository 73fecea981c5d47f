// Provisional bytes of the government-office command window.
#include "screens/provisional_seichou_flags.h"

namespace {
SSeichouWinFlags g_seichouWinFlags;
}

SSeichouWinFlags& GetSeichouWinFlags() { return g_seichouWinFlags; }
void ResetSeichouWinFlags() { g_seichouWinFlags = SSeichouWinFlags{}; }
