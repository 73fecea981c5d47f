// Whether the strategic map may show a command's result now: the player's officer is at home in
// a city, the main city panel is not busy, no information window holds the screen, no council is
// on and no story event runs. The command drivers refresh the main city panel only then.
#pragma once

[[nodiscard]] bool CanShowResultOnMap();
