// Battle field maps, as the field grid reads them: the words and bytes taken from the ends of
// the pack's first two items.
//
// Checks, beyond the sanitizers: a refused image leaves both blocks zero; a taken one has its
// blocks equal to the last bytes of its items; the game heap ends as it began.
#include <cstdint>
#include <cstring>
#include <memory>

#include "battle/ai/war_grid.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

// The grid is large: one for every run.
CWarGrid& MapGrid() {
    static const auto grid = std::make_unique<CWarGrid>();
    return *grid;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark heap;
    CWarGrid* grid = &MapGrid();
    grid->mapBytes.fill(0xAB);
    const bool read = ReadWarMapImage(*grid, data, size);
    if (!read) {
        for (const std::uint8_t b : grid->mapBytes) ZOREL_FUZZ_CHECK(b == 0);
        for (const std::uint16_t w : grid->mapWords) ZOREL_FUZZ_CHECK(w == 0);
    } else {
        ZOREL_FUZZ_CHECK(size >= 20);
        const std::uint64_t end = static_cast<std::uint64_t>(zorel::fuzz::InputWord(data, size, 12)) + zorel::fuzz::InputWord(data, size, 16);
        ZOREL_FUZZ_CHECK(end <= size);
        ZOREL_FUZZ_CHECK(std::memcmp(grid->mapBytes.data(), data + end - CWarGrid::kMapByteBytes, CWarGrid::kMapByteBytes) == 0);
    }
    heap.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(war_map, SetUp, Run)
