// The driver's count of the computer forces' walk: per three-day cycle, whether every force in
// the walk order stepped through each of its 28 handlers exactly once.
#pragma once

// Takes the walk's trace of the hour just run (the trace must be on).
void TallyForceWalkHour();
// Prints the counts; the cycle still under way at the end is not judged.
void PrintForceWalkTally();
