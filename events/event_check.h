// The story-event check that the game calls at its timing points, and the day counters of the
// event timers.
#pragma once

// Adds a day (at most 65535) to the counter of every event timer slot in use.
void AgeEventDayCounters();
// The story events bound to the timing code (0-21) with its argument; true when an event ran.
bool CheckEvents(int timing, int argument);
