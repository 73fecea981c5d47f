// The story events' lasting state, kept in the game's scenario-flow record and saved with it:
// which events have occurred, 64 day counters with their switches, 32 values and 32 marks.
// Every accessor takes an index and ignores one outside its array (a negative index counts as a
// huge one), answering a read with 0. Main thread only.
#pragma once

// Day counter n (0-63); 0 for another n.
[[nodiscard]] int GetEventCounter(int n);
// Stores a value of 0..65535; any other value leaves the counter as it was.
void SetEventCounter(int n, int value);
// Stores the switch byte as it is: any nonzero byte runs the counter.
void SetEventSwitch(int n, int value);
[[nodiscard]] int GetEventSwitch(int n);

// Event value n (0-31); 0 for another n.
[[nodiscard]] int GetEventValue(int n);
// Stores a value of 0..255; any other value leaves it as it was.
void SetEventValue(int n, int value);
// Adds the amount: a sum of 0 or less gives 0, a sum above 255 leaves the value as it was.
void AddEventValue(int n, int amount);

// Event mark n (0-31); 0 for another n.
[[nodiscard]] int GetEventMark(int n);
// Stores the mark byte as it is.
void SetEventMark(int n, int value);

// Event n (0-1023) has started; false for another n.
[[nodiscard]] bool IsEventOccurred(int n);
void MarkEventOccurred(int n);
void ClearEventOccurred(int n);

// The day's advance, at hour 0 before the day's event check: every counter whose switch is on
// and which has not reached 65535 counts one day more.
void TickEventCounters();
