/*
 * Reads and writes one byte of the shared view settings; without settings the read gives 0 and the
 * write is dropped.
 */
#include "battle/screen/provisional_plate_style.h"

#include <cstdint>

#include "battle/war_objects.h"

int GetUnitPlateStyleSetting() {
    const CWarViewSettings* settings = GetWarViewSettings();
    return settings != nullptr ? settings->displayFlag : 0;
}

void SetUnitPlateStyleSetting(int style) {
    if (CWarViewSettings* settings = GetWarViewSettings()) settings->displayFlag = static_cast<std::uint8_t>(style);
}
