// The driver's scripted development order: the player gives the commerce order from the
// government office's domestic menu, and its dialog is worked through the headless input as a
// player's hand would: the first candidate city picked on the map when there are several, the
// first work target, the first officer of the list, then OK.
#pragma once

#include <string>

// Runs the order; the line the driver prints is in report. False when the order was not given
// (the player cannot give it, or the dialog did not come to its OK).
bool RunScriptedCommerceOrder(std::string* report);

// The redistribution from the supplies menu, worked on the map as a player's hand would: every
// city's gold and food pooled, spread over all of them, decided. False when it was not decided.
bool RunScriptedRedistribution(std::string* report);
