// The driver's count of the wars on the map: the armies that set out by their mission (1 an
// attack, that is a campaign or a sally's target, 2 a sally, 3 a road guard, 4 a relief march),
// the missions given to armies already in the field, the armies recalled (or settled in a city),
// and the cities that changed hands.
#pragma once

// Takes the state of the hour just run.
void TallyMilitaryHour();
// Prints the counts.
void PrintMilitaryTally();
