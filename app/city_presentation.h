// Two small presentations on the strategic map: the camera's visit of a city to show what changed
// there, and the switch of the map's lighting and atmosphere to the season in effect.
#pragma once

// The camera visits the city of the place (0-59) to show a new facility there (its kind and slot:
// the city's facility-built effect at the facility's place), then goes back: the camera's state and its follow flag are
// as before. Nothing while a field battle runs or for a place that is not a city on the map with
// a model.
void ShowCityOnMap(int place, int first, int second);

// The map switches to the lighting of the present season at once.
void ApplySeasonEnvironment();
