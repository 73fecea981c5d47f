// Stand-in until the sortie dialog is built.
// What the map's sortie selections read of the sortie dialog: the guide-text index it holds, its
// guide line (the guide text the selections put there, -1 for an empty line), its test that keeps
// the map balloons away while the pointer is on the dialog, and its acceptance test of a picked
// muster point. Without tests the balloons are never kept away and every muster point is taken.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "march/target_ref.h"

struct SSortieDialogLink {
    int guideIndex = 500;
    int guideLine = -1;
    std::function<bool()> suppressBalloons;
    std::function<bool(const std::vector<STargetRef>& picks)> acceptMusterPoint;
};

[[nodiscard]] SSortieDialogLink& GetSortieDialogLink();
// For tests: the link as the program starts with it.
void ResetSortieDialogLink();
