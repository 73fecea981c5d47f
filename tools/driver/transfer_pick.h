// The driver's scripted transfer: the player's force orders one officer from one of its cities
// to another, and the two cities are picked on the strategic map through a map-target selection
// run, answered frame by frame as a player's clicks on the cities would.
#pragma once

#include <string>

// Runs the transfer; false, with nothing changed, when the force has no two cities or no officer
// to move. The line the driver prints is in report.
bool RunScriptedTransfer(std::string* report);
