// Provisional until the map stage's placed objects are built: whether a place's map object is
// shown, which the sieges ask; it is shown when the test or the stage says so.
#pragma once

class CPlaceFunc;

[[nodiscard]] bool IsMapObjectShown(const CPlaceFunc* place);
void SetMapObjectShown(int placeIndex, bool shown);
