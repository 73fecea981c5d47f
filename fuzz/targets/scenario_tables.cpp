// A scenario's pack of tables as the start of a game reads it: the pack arrives in a block of the
// game heap (as the archive hands it over), its 29 tables go into the records, the records that no
// table fills are cleared and the runtime lists are rebuilt from the records in use. A pack that is
// refused must leave the game exactly as it was; after a pack is read the game data is built
// afresh, so every input starts from the same game, and nothing may stay on the game heap.
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

// The bytes of the whole game data, to tell whether a refused pack changed anything.
std::vector<std::uint8_t>& Snapshot() {
    static std::vector<std::uint8_t> bytes(sizeof(CGame));
    return bytes;
}

const std::uint8_t* GameBytes() { return reinterpret_cast<const std::uint8_t*>(&GetGameData()); }

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ResetGameData();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    // The game reads a pack the archive loaded; an empty entry never gets that far.
    void* pack = size != 0 ? GameHeapAlloc(16, size) : nullptr;
    if (pack != nullptr) std::memcpy(pack, data, size);

    std::memcpy(Snapshot().data(), GameBytes(), sizeof(CGame));
    const bool read = ReadScenarioTables(pack, size);
    GameHeapFree(pack);
    if (read) {
        RebuildRuntimeLists();
        ResetGameData();
    } else {
        ZOREL_FUZZ_CHECK(std::memcmp(Snapshot().data(), GameBytes(), sizeof(CGame)) == 0);
    }
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(scenario_tables, SetUp, Run)
