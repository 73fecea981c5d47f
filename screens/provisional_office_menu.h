// Stand-in until the command menus are built.
// The refresh of the main city panel after a command, recorded in the call log
// ("RefreshMainCityPanel").
#pragma once

// The refresh of the main city panel of the map screen.
void RefreshMainCityPanel();
