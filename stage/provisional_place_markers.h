// Provisional: the stage's 500 place markers (a place id and a visibility bit each), until the
// map stage's markers are built. The markers are empty (place -1, hidden) until a test sets them.
#pragma once

inline constexpr int kPlaceMarkerCount = 500;

struct SPlaceMarker {
    int place = -1;
    bool visible = false;
};

[[nodiscard]] SPlaceMarker& GetPlaceMarker(int n);  // n is taken modulo the count
// Sets the visibility bit of every marker of the place; returns how many.
int RevealPlaceMarkers(int place);
void ResetPlaceMarkers();
