/*
 * Keeps the switches and arrow origin of a map selection in one shared record, while the lit
 * cities go straight to the stage's resources. A full reset therefore has to clear both places:
 * the record by assigning a fresh one, the highlights through the resource calls.
 */
#include "stage/overlay/selection_display.h"

#include "stage/core/stage.h"

SStageSelectionDisplay& GetStageSelectionDisplay() {
    static SStageSelectionDisplay display;
    return display;
}

void BeginRouteArrowSelection(const CTargetFunc* origin) {
    SStageSelectionDisplay& display = GetStageSelectionDisplay();
    display.arrowOrigin = origin;
    display.arrowFlags = {true, true};
    ++display.arrowStarts;
}

void ClearSelectionRouteArrows() {
    SStageSelectionDisplay& display = GetStageSelectionDisplay();
    display.arrowOrigin = nullptr;
    display.arrowFlags = {};
    ++display.arrowClears;
}

void SetStageHighlightCities(const std::vector<CCity*>& cities) { GetStage().resources.SetCityHighlight(cities); }

void ResetStageSelectionDisplay() {
    GetStageSelectionDisplay() = SStageSelectionDisplay{};
    GetStage().resources.ClearForceHighlight();
    GetStage().resources.ClearCityHighlight();
}
