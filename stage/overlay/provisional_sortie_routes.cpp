// Stand-in until the map draws planned routes.
#include "stage/overlay/provisional_sortie_routes.h"

namespace {

std::vector<SSortieRouteArrow>& SortieRouteArrows() {
    static std::vector<SSortieRouteArrow> arrows;
    return arrows;
}

}  // namespace

void ClearSortieRouteArrows() { SortieRouteArrows().clear(); }

void AddSortieRouteArrow(int fromPlace, int viaPlace, const STargetRef& target) {
    SortieRouteArrows().push_back(SSortieRouteArrow{fromPlace, viaPlace, target});
}

// This is the live list, not a copy: a later add or clear changes what the holder sees, and an add
// may move the elements.
const std::vector<SSortieRouteArrow>& GetSortieRouteArrows() { return SortieRouteArrows(); }
