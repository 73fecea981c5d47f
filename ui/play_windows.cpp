/*
 * Passes the play-window reset on to the officer cut-in banner.
 */
#include "ui/play_windows.h"

#include "ui/system/cut_in_banner.h"

void ResetPlayWindows() { GetBushouCutInBanner().Reset(); }
