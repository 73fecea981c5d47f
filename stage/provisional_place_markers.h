// Stand-in until the map stage's placed objects are built: the place markers of the building
// pool, each a place id and a visibility bit. Until the pool is built there is no marker, so a
// town found by a city search has none to reveal.
#pragma once

// Sets the visibility bit of every marker of the place; returns how many.
int RevealPlaceMarkers(int place);
