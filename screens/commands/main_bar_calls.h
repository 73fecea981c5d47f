// What the main bar asks of the player-officer dispatch: the command area, the city-button rules
// and the dispatch of a control id. Main thread only.
#pragma once

#include "ui/toolkit/view.h"

[[nodiscard]] SViewRect GetCommandArea();
[[nodiscard]] SViewRect ClampRectToCommandArea(const SViewRect& rect);
[[nodiscard]] SViewRect PlaceRectInCommandArea(const SViewRect& rect);
[[nodiscard]] bool IsCityButtonHighlighted(int id);
[[nodiscard]] bool HasMarkedSeichouCommand();
[[nodiscard]] bool HasMarkedJoumonCommand();
[[nodiscard]] bool HasMarkedShigaiCommand();
[[nodiscard]] bool RunPlayerCommand(int id);
[[nodiscard]] bool IsPlayerCommandShown(int id);
// The government office of the player officer's city (24.106's entry).
void RunSeichouMainWindowForPlayer();
// The office (232), gate (233) or streets (234) menu at a point relative to the bar, run to its end.
void RunPlaceMenu(int id, int x, int y);
