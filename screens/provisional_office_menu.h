// Stand-in until the command menus are built.
// The refresh of the player officer's on-map command window and of the main city panel after a
// command, recorded in the call log ("RefreshOnMapCommands", "RefreshMainCityPanel"); and, for the
// menu frame until it reads the office's own bytes, the office's open and leave-request state.
#pragma once

// The government office is open, and its leave was asked for (g_OfficeOpen, g_OfficeLeaveRequest).
[[nodiscard]] bool IsCommandMenuOpen();
[[nodiscard]] bool IsCommandMenuCloseRequested();
// The on-map command window of the player's officer refreshes its buttons.
void RefreshOnMapPlayerCommandWin();
// The refresh of the main city panel of the map screen.
void RefreshMainCityPanel();
