// The fall of a place: a city or a gate passes to the side that took it, after a siege broke its
// walls or a battle at it was won by the attackers. The officers found in a fallen city may be
// captured, the captives held in it are freed, the player hears of it and both forces react.
#pragma once

class CPlaceFunc;

// Nothing for a place that is neither a city (0-59) nor a gate (360-379), or when no army takes
// it. From a siege the conquerors are the besiegers of every force; else the armies fighting at
// the place that are hostile to it.
void FallOfPlace(CPlaceFunc* place, bool fromSiege);

// The game's wish for an officer action after a fall (not saved).
[[nodiscard]] bool& OfficerActionAfterFall();
