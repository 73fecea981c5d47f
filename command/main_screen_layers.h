// The five window layers of the main screen (7, 8, 3, 2 and 1), switched on and off together by
// the player officer's commands and by the start of play.
#pragma once

// With wait, frames run until no view of the five layers is busy.
void ShowMainScreenLayers(bool on, bool wait);
