// The driver's check that the game's records agree with each other at every hour 0 (no post
// names an officer who left it, no list holds an officer who moved, an army's units name it):
// the days checked, the days on which something disagreed and the first disagreement.
#pragma once

// Checks the records as they stand after the hour just run, when it was hour 0.
void CheckRecordsAtHour(int hour);
// Prints the days checked and the faults found.
void PrintRecordCheck();
