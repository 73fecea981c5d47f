// The driver's count of the forces' diplomacy while the clock runs: the envoys' letters that
// ended, their days on the road, and the agreements and favours between forces that came of it.
#pragma once

// Takes the state of the hour just run; hour 0 also counts the envoys away from home.
void TallyDiplomacyHour(int hour);
// Prints the counts.
void PrintDiplomacyTally();
