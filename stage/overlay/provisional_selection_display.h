// Stand-in until the stage's selection display is built.
// What the map shows while the player picks a target on it: the stage's selection switch, the
// map focus's selection flag and the route arrows' selection start (its origin place and its two
// display flags) and the stage's two highlight sets. Each keeps only the value it was given, so that the selection runs can be seen
// to set and restore it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CTargetFunc;

// One of the stage's highlight sets: its switch, two city lists, two colours with their switches
// and two further bytes. The diplomacy selections light their candidate cities through the second.
struct SStageHighlightSet {
    bool on = false;
    std::vector<int> cities;
    std::vector<int> otherCities;
    std::array<float, 4> colour{};
    std::array<float, 4> otherColour{};
    bool colourOn = false;
    bool otherColourOn = false;
    std::uint8_t extraA = 0;
    std::uint8_t extraB = 0;
};

struct SStageSelectionDisplay {
    std::array<SStageHighlightSet, 2> highlight{};
    // The stage's diplomacy view: the coalition's selection turns it on for its run.
    std::uint8_t diplomacyView = 0;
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
// The second highlight set on with the cities (ids) as its list.
void SetStageHighlightCities(const std::vector<int>& cities);
// A highlight set off and emptied.
void ClearHighlightSetA();
void ClearHighlightSetB();
// For tests: everything off.
void ResetStageSelectionDisplay();
