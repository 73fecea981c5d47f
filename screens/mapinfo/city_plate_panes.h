// The city plate's panes as the plate holds them: one of each, in the plate's member order, and
// the plate's generic handle on them (set up, given the city, refreshed, shown and hidden).
#pragma once

#include <array>

#include "screens/city_plate_parts.h"
#include "screens/mapinfo/city_plate_tables.h"
#include "ui/toolkit/view.h"

struct SCityPlatePanes {
    // Until the panes stand on their own, each is a plain control the plate shows and hides.
    std::array<CCmnControl, kCityPlatePaneCount - 2> plain{};
    COnMapCityNaiseiBarInfoWin domesticBar;
    COnMapCityKunrenInfoWin trainingBar;

    [[nodiscard]] CCmnControl* At(ECityPlatePane pane);
    void SetupAll();
    void SetCityAll(int cityId);
    void RefreshShown();
    [[nodiscard]] std::uint8_t CouncilLock() const { return councilLock; }
    void SetCouncilLock(std::uint8_t lock) { councilLock = lock; }
    void SetDemandMode(int mode) { demandMode = mode; }
    // The sortie pane was drawn this frame (its input runs only then).
    [[nodiscard]] bool SortieDrawn() const { return false; }
    void SortieInput() {}
    // The diplomacy pane's markers as its last refresh left them.
    [[nodiscard]] bool DiplomacyFirstMarkerShown() const { return false; }
    [[nodiscard]] bool DiplomacySecondMarkerShown() const { return false; }

    std::uint8_t councilLock = 0;
    int demandMode = 0;
};
