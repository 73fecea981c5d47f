// The hourly steps of the armies on the map and of the places they stand at.
#pragma once

// Moves the marching armies and resolves the battlefields of the hour.
void UpdateMapArmiesHourly();
// Hour 6: the armies at each place against the armies of hostile forces there.
void CheckArmyEncountersHour6();
// Hour 6: the city values that follow the cities' food income and public support.
void UpdateCitiesHour6();
