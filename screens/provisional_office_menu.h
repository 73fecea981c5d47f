// Stand-in until the command menus are built.
// The government office's command menu as the rules see it: whether it is open and whether its
// close was asked for; the refresh of the player officer's on-map command window and of the main
// city panel after a command, recorded in the call log ("RefreshOnMapCommands",
// "RefreshMainCityPanel").
#pragma once

// The command menu of the government office: open while shown; a close request ends its loop.
[[nodiscard]] bool IsCommandMenuOpen();
void SetCommandMenuOpen(bool open);
void RequestCommandMenuClose();
[[nodiscard]] bool IsCommandMenuCloseRequested();
// The on-map command window of the player's officer refreshes its buttons.
void RefreshOnMapPlayerCommandWin();
// The refresh of the main city panel of the map screen.
void RefreshMainCityPanel();
