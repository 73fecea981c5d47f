// Stand-in until the map screen is built.
// The map screen's focused city, which the map focus sets while a city's close-up is shown; until
// the screen marks the city on the map it is only kept for the callers that read it (the
// situation music).
#pragma once

// A city below 60 becomes the screen's focused city; -1 (or any other id) clears the focus.
void SetMapScreenFocusCity(int city);
