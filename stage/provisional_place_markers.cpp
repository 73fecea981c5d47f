#include "stage/provisional_place_markers.h"

#include <array>

namespace {

std::array<SPlaceMarker, kPlaceMarkerCount>& Markers() {
    static std::array<SPlaceMarker, kPlaceMarkerCount> markers;
    return markers;
}

}  // namespace

SPlaceMarker& GetPlaceMarker(int n) {
    const int at = ((n % kPlaceMarkerCount) + kPlaceMarkerCount) % kPlaceMarkerCount;
    return Markers()[static_cast<std::size_t>(at)];
}

int RevealPlaceMarkers(int place) {
    int n = 0;
    for (SPlaceMarker& m : Markers())
        if (place >= 0 && m.place == place) {
            m.visible = true;
            ++n;
        }
    return n;
}

void ResetPlaceMarkers() { Markers().fill(SPlaceMarker{}); }
