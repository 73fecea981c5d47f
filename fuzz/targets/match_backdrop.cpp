// The backdrop packs of the match scenes as the backdrop reads their table: one or two items,
// each within the pack. Beyond the sanitizers: a table that reads names only items inside the
// input, and one that does not read names none.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "events/match/match_backdrop.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    std::vector<SMatchBackdropItem> items;
    const bool read = ReadMatchBackdropPack(data, static_cast<std::uint32_t>(size), &items);
    if (!read && !items.empty()) std::abort();
    if (read && (items.empty() || items.size() > 2)) std::abort();
    for (const SMatchBackdropItem& item : items)
        if (item.size == 0 || std::uint64_t{item.offset} + item.size > size) std::abort();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(match_backdrop, SetUp, Run)
