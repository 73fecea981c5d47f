// The driver's scripted orders. The development order: the player gives the commerce order from the
// government office's domestic menu, and its dialog is worked through the headless input as a
// player's hand would: the first candidate city picked on the map when there are several, the
// first work target, the first officer of the list, then OK.
#pragma once

#include <string>
#include <vector>

// Runs the order; the line the driver prints is in report. False when the order was not given
// (the player cannot give it, or the dialog did not come to its OK).
bool RunScriptedCommerceOrder(std::string* report);

// The envoy commands the driver's player gives from the diplomacy menu: an alliance, then a
// truce, each dialog worked the same way (the first city offered on the map, the first card of an
// envoy other than himself, OK; with himself, his own card where it is offered). One line per
// command: the letter written, or why none was; and a line for each he went on himself.
[[nodiscard]] std::vector<std::string> RunScriptedEnvoyCommands(bool himself);
