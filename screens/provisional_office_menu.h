// Stand-in until the command menus are built.
// The refresh of the player officer's on-map command window and of the main city panel after a
// command, recorded in the call log ("RefreshOnMapCommands", "RefreshMainCityPanel").
#pragma once

// The on-map command window of the player's officer refreshes its buttons.
void RefreshOnMapPlayerCommandWin();
// The refresh of the main city panel of the map screen.
void RefreshMainCityPanel();
