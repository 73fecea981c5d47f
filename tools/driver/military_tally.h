// The driver's count of the wars on the map: the armies that set out by their mission (1 an
// attack, that is a campaign or a sally's target, 2 a sally, 3 a road guard, 4 a relief march),
// the missions given to armies already in the field, the relief armies that reached the city they
// marched to, the armies recalled (or settled in a city), and the cities that changed hands.
#pragma once

// The counts so far.
struct SMilitaryTally {
    int campaigns = 0;       // armies set out on an attack
    int reliefSent = 0;      // armies set out to relieve a city of their force
    int reliefArrived = 0;   // of those, the ones that came within a day of that city
    int recalled = 0;
    int citiesTaken = 0;
};

// Starts the count afresh (a new run in the same process).
void ResetMilitaryTally();
// Takes the state of the hour just run.
void TallyMilitaryHour();
[[nodiscard]] SMilitaryTally GetMilitaryTally();
// Prints the counts.
void PrintMilitaryTally();
