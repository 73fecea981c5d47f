// The base of the map-target selection windows: on window layer 8, with the selection's result
// list (none when the window has nothing to select), its kind, its click mode and the callbacks of
// its map-target selection run.
//
// Provisional until the selection windows are built: the window keeps only what its run needs.
#pragma once

#include <vector>

#include "march/target_ref.h"
#include "screens/map_target_selection.h"
#include "ui/toolkit/window.h"

inline constexpr int kSelectStageLayer = 8;

class CCmnSelectStageWinBase : public CCmnWindow {
public:
    CCmnSelectStageWinBase() { layer = kSelectStageLayer; }
    // The target selection on the strategic map over the result list: false at once without one.
    bool RunSelection();

    std::vector<STargetRef>* results = nullptr;
    int selectionKind = 0;
    int clickMode = kPickClickMode;
    SMapSelectionCallbacks callbacks;
};
