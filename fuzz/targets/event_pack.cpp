// Event-script packs of the story events, as the game reads them: the image taken as the
// scenario's pack beside an empty common pack, indexed, and one check of each of three timing
// codes made over it.
//
// Checks, beyond the sanitizers: every entry the runner keeps lies in a set that checks; the census
// of the codes the entries use counts at least one condition for an entry that has a list; no
// event is left running after a check; the loaded image is never written; the game heap ends as
// it began.
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "events/story/event_census.h"
#include "events/story/event_manager.h"
#include "events/story/event_runner.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark heap;
    ResetGameData();
    ResetEventManager();
    DestroyEventRunner();
    (void)CreateEventRunner();
    (void)AdoptEventPack(true, std::vector<std::uint8_t>(data, data + size));
    IndexEventScripts();
    const EventRunner& r = *GetEventRunner();
    const std::vector<std::uint8_t> image = r.scenarioPack;
    for (const auto& table : r.tables)
        for (const EventScriptEntry& e : table) ZOREL_FUZZ_CHECK(CheckEventScriptSet(e.set));
    bool anyList = false;
    for (const auto& table : r.tables)
        for (const EventScriptEntry& e : table)
            for (const std::int64_t list : e.conditions) anyList = anyList || list >= 0;
    const EventCodeCensus census = TakeEventCodeCensus();
    ZOREL_FUZZ_CHECK(!anyList || !census.conditions.empty());
    for (const int timing : {16, 0, 19}) {
        (void)CheckEvents(timing, timing == 19);
        ZOREL_FUZZ_CHECK(!IsStoryEventRunning());
    }
    ZOREL_FUZZ_CHECK(r.scenarioPack == image);
    DestroyEventRunner();
    ReleaseEventManager();
    ResetGameData();
    heap.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(event_pack, SetUp, Run)
