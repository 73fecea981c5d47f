/*
 * Keeps one shown flag per place in a static array that starts all false; the setter ignores an
 * index outside the array and the query answers false for null.
 */
#include "march/provisional_place_fall.h"

#include <array>

#include "march/target_func.h"

namespace {

std::array<bool, CPlaceFunc::kCount>& Shown() {
    static std::array<bool, CPlaceFunc::kCount> shown{};
    return shown;
}

}  // namespace

bool IsMapObjectShown(const CPlaceFunc* place) { return place != nullptr && Shown()[place->GetIndex()]; }

void SetMapObjectShown(int placeIndex, bool shown) {
    if (placeIndex >= 0 && placeIndex < static_cast<int>(CPlaceFunc::kCount)) Shown()[static_cast<std::size_t>(placeIndex)] = shown;
}
