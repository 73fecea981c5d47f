// Provisional: the place operation the sieges call before the places' map objects are built: a
// place's map object is shown when the test or the stage says so.
#pragma once

class CPlaceFunc;

[[nodiscard]] bool IsMapObjectShown(const CPlaceFunc* place);
void SetMapObjectShown(int placeIndex, bool shown);
