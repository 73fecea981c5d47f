// The story-event check that the game calls at its timing points.
#pragma once

// The story events bound to the timing code (0-21) with its argument; true when an event ran.
bool CheckEvents(int timing, int argument);
// The check that a caller makes itself (the item purchase, timing 17): when no event runs, a
// check frame is queued and the scripts of the timing are evaluated; true when an event ran.
bool RunEventChecks(int timing);
