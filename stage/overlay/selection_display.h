// What the map shows while the player picks a target on it, beyond the territory map's highlight
// sets: the stage's selection switch, the map focus's selection flag and the route arrows'
// selection start (its origin place and its two display flags). Each holds the value the
// selection runs give it, so that they set it and restore it. The candidate cities are lit on the
// territory map (the stage resource's city set). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CCity;
class CTargetFunc;

struct SStageSelectionDisplay {
    // The stage's selection switch: set by the map-target selections for their duration.
    std::uint8_t selectionSwitch = 0;
    // The map focus's selection flag: set while a counted map selection is open.
    bool focusSelection = false;
    // The route arrows of a selection: the origin place (null for none) and the two display
    // flags a selection switches on.
    const CTargetFunc* arrowOrigin = nullptr;
    std::array<bool, 2> arrowFlags{};
    // How often the arrows were started and cleared.
    int arrowStarts = 0;
    int arrowClears = 0;
};

[[nodiscard]] SStageSelectionDisplay& GetStageSelectionDisplay();
// The route arrows started for a selection from the origin (null: none): the place references
// cleared, the origin set and both display flags on.
void BeginRouteArrowSelection(const CTargetFunc* origin);
// The arrow data, references and flags cleared.
void ClearSelectionRouteArrows();
// The candidate cities lit on the territory map: the stage resource's city set on with them.
void SetStageHighlightCities(const std::vector<CCity*>& cities);
// For tests: everything off, the territory map's highlight sets cleared with it.
void ResetStageSelectionDisplay();
