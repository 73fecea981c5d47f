// An officer's state byte (0-7) and what follows it: the four officer lists of the cities (states
// 1-4 by home city), the items he owns (hidden with him or in play), his scheduled action and
// mission letter, and the few game-wide records that name him. SetBushouState is the only rule
// that moves officers between the city lists during play.
#pragma once

#include <cstdint>

class CBushou;

// Moves the officer to the new state. A city of 60 or more keeps his home city. The notice flag
// goes to the scheduled-action exit and the mission-letter check, the leave flag to the unit
// exit of the location move. Nothing for a null record.
void SetBushouState(CBushou* officer, int newState, int city, bool notice, bool leaveFlag);
// An id of 1300 or more does nothing.
void SetBushouStateById(std::uint32_t id, int newState, int city, bool notice, bool leaveFlag);
