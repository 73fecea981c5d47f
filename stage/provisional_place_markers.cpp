/*
 * Reports zero markers for every place id and changes nothing.
 */
#include "stage/provisional_place_markers.h"

int RevealPlaceMarkers(int place) {
    (void)place;
    return 0;
}
