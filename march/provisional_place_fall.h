// Provisional: the place operations the sieges call before the walls and the places' map objects
// are built. ApplyWallDamage records its calls (the walls keep their durability, so no wall
// breaks); a place's map object is shown when the test or the stage says so.
#pragma once

#include <vector>

class CPlaceFunc;

void ApplyWallDamage(CPlaceFunc* place, int damage);
[[nodiscard]] bool IsMapObjectShown(const CPlaceFunc* place);
void SetMapObjectShown(int placeIndex, bool shown);

struct SPlaceFallCalls {
    std::vector<std::pair<int, int>> damage;   // place index, damage
};
[[nodiscard]] SPlaceFallCalls& GetPlaceFallCalls();
