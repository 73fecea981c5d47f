#include "screens/mapinfo/city_plate_panes.h"

CCmnControl* SCityPlatePanes::At(ECityPlatePane pane) {
    switch (pane) {
        case ECityPlatePane::kNone: return nullptr;
        case ECityPlatePane::kDomesticBar: return &domesticBar;
        case ECityPlatePane::kTrainingBar: return &trainingBar;
        case ECityPlatePane::kDiplomacy: return &plain[kCityPlatePaneCount - 3];
        default: return &plain[static_cast<std::size_t>(pane) - 1];
    }
}

void SCityPlatePanes::SetupAll() {}

void SCityPlatePanes::SetCityAll(int cityId) {
    domesticBar.cityId = cityId;
    trainingBar.cityId = cityId;
}

void SCityPlatePanes::RefreshShown() {}
