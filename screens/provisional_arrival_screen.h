// Stand-in until the map screen is built.
// What the strategic-map screen does when the player's officer arrives at a city or
// waits in one. Until the screen's own steps exist each is recorded for the tests, as
// "Prepare", "Mark", "TakeBackSpeed" and "Focus <city>".
#pragma once

#include <string>
#include <vector>

void PrepareArrivalScreen();
void SetArrivalMark();
// When the screen marked its clock control (shown and enabled), the control takes back the
// current clock speed and the mark is cleared.
void TakeBackClockSpeed();
// The map refresh after a wait starts, with the stage focused on the city.
void RefreshMapAndFocus(int cityId);
[[nodiscard]] std::vector<std::string>& GetProvisionalArrivalScreenLog();

// The command menu of the government office: open while shown; a close request ends its loop.
[[nodiscard]] bool IsCommandMenuOpen();
void SetCommandMenuOpen(bool open);
void RequestCommandMenuClose();
[[nodiscard]] bool IsCommandMenuCloseRequested();
// The on-map command window of the player's officer refreshes its buttons: recorded in the
// screen log as "RefreshOnMapCommands".
void RefreshOnMapPlayerCommandWin();

// The refresh of the main city panel of the map screen: recorded in the call log.
void RefreshMainCityPanel();
