// The saved game's place, army and battlefield sections ("PlaceFunc", "GunzeiFunc" and
// "Battlefield") read from arbitrary bytes over the demo map and its army index, with the army
// records of a small world behind them, as the load reads them after the march's reset.
//
// A refused read is undone by the load's restore: the sections then write as before. An accepted
// one writes back, and what it wrote reads again into the very same sections; the march's reset
// then leaves the next input the same empty march.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/seeds/march_world.h"
#include "march/march_save.h"

namespace {

std::string g_empty;

void SetUp() {
    ZOREL_FUZZ_CHECK(zorel::fuzz::SetUpMarchWorld());
    g_empty = zorel::fuzz::WriteMarchSections();
    ZOREL_FUZZ_CHECK(!g_empty.empty());
}

int Run(const std::uint8_t* data, std::size_t size) {
    using zorel::fuzz::ReadMarchSections;
    using zorel::fuzz::WriteMarchSections;
    KeepMarchSaveState();
    if (!ReadMarchSections(data, size)) {
        RestoreMarchSaveState();
        ZOREL_FUZZ_CHECK(WriteMarchSections() == g_empty && "a refused read");
        return 0;
    }
    const std::string written = WriteMarchSections();
    ZOREL_FUZZ_CHECK(!written.empty());
    RebuildMarchState();
    ZOREL_FUZZ_CHECK(ReadMarchSections(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    ZOREL_FUZZ_CHECK(WriteMarchSections() == written && "what was written reads back the same");
    RebuildMarchState();
    ZOREL_FUZZ_CHECK(WriteMarchSections() == g_empty && "the reset after an accepted read");
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(march_sections, SetUp, Run)
