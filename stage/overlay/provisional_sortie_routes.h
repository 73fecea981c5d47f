// Stand-in until the map draws planned routes.
// The routes of a sortie being planned, as the map's route arrows will show them: each from a
// base city's place, through a waypoint place (-1 none), to the target. Until the map draws them
// the list is only kept, for the tests and the tools to read. Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"

struct SSortieRouteArrow {
    int fromPlace = -1;
    int viaPlace = -1;
    STargetRef target;
};

void ClearSortieRouteArrows();
void AddSortieRouteArrow(int fromPlace, int viaPlace, const STargetRef& target);
[[nodiscard]] const std::vector<SSortieRouteArrow>& GetSortieRouteArrows();
