// Battle area data, as the area grid reads it: the area records, cells and zone links taken from
// the ends of the pack's three items.
//
// Checks, beyond the sanitizers: a refused image leaves no areas (every cell of none, zones none,
// no links); the queries over any image stay inside the grid; the game heap ends as it began.
#include <cstdint>
#include <memory>

#include "battle/ai/war_area_grid.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark heap;
    const auto grid = std::make_unique<CWarAreaGrid>();
    const bool read = ReadWarAreaImage(*grid, data, size);
    if (!read) {
        ZOREL_FUZZ_CHECK(grid->GetCellAreaAt(100, 100) == -1 && grid->GetAreaZone(0) == -1 && !grid->AreZonesLinked(0, 1));
    }
    for (int a = -1; a <= 20; ++a) {
        (void)grid->GetAreaZone(a);
        (void)grid->GetAreaDistance(a, 19 - a);
        (void)grid->AreAreasAdjacent(a, 3);
        (void)grid->ZoneHasArea(a % 6);
    }
    for (int c = 70; c < 190; c += 7) ZOREL_FUZZ_CHECK(grid->GetCellAreaAt(c, c) >= -128 && grid->GetCellAreaAt(c, c) < 128);
    heap.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(war_areas, SetUp, Run)
