// Stand-in until the stage's selection display is built.
#include "stage/overlay/provisional_selection_display.h"

SStageSelectionDisplay& GetStageSelectionDisplay() {
    // Built on the first call and kept for the life of the program. Callers get a reference to
    // this one object, so a write through it is seen by whoever asks next.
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

void ResetStageSelectionDisplay() { GetStageSelectionDisplay() = SStageSelectionDisplay{}; }

void SetStageHighlightCities(const std::vector<int>& cities) {
    // Index 1 is the set ClearHighlightSetB empties. The colours and the other city list keep what
    // they held.
    SStageHighlightSet& set = GetStageSelectionDisplay().highlight[1];
    set.on = true;
    set.cities = cities;
}

void ClearHighlightSetA() { GetStageSelectionDisplay().highlight[0] = SStageHighlightSet{}; }
void ClearHighlightSetB() { GetStageSelectionDisplay().highlight[1] = SStageHighlightSet{}; }
