// The base of the map-target selection windows: on window layer 8, with the selection's result
// list (none when the window has nothing to select) and its four callbacks.
//
// Provisional until the selection windows are built: the list holds target indices and the
// callbacks take one.
#pragma once

#include <vector>

#include "ui/toolkit/window.h"

inline constexpr int kSelectStageLayer = 8;
inline constexpr int kTargetSelectionKind = 2;

class CCmnSelectStageWinBase : public CCmnWindow {
public:
    using TargetTest = bool (*)(int target);
    using TargetHandler = void (*)(int target);

    CCmnSelectStageWinBase() { layer = kSelectStageLayer; }
    // The target selection on the strategic map over the result list: false at once without one.
    bool RunSelection();

    std::vector<int>* results = nullptr;
    TargetTest isTarget = nullptr;
    TargetTest confirm = nullptr;
    TargetHandler onControl = nullptr;
    TargetHandler onHover = nullptr;
};
