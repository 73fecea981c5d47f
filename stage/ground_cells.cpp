// Provisional stage grids and objects (see ground_cells.h).
#include "stage/ground_cells.h"

namespace ground_cells {

SGrids& GetGrids() {
    static SGrids grids;
    return grids;
}

SStageObject* GetCampObject(int n) {
    SGrids& g = GetGrids();
    if (n < 0 || n >= kCampCount) return nullptr;
    const int index = g.camps[static_cast<std::size_t>(n)];
    // A camp holds an index into objects, so a negative or outdated one gives null here.
    if (index < 0 || static_cast<std::size_t>(index) >= g.objects.size()) return nullptr;
    return &g.objects[static_cast<std::size_t>(index)];
}

// Assigns over the shared grids, so references from GetGrids stay valid.
void Clear() { GetGrids() = SGrids{}; }

}  // namespace ground_cells
