// An army record's save body read from arbitrary bytes as a saved game reads it, over the demo
// map's road graph, so that its road path (re-expanded as it is read), its target and its
// waypoints resolve against real nodes, places and armies; then written back.
//
// Every input leaves the path store as it found it: a refused body holds no path, and clearing
// the record gives its path back.
#include <cstdint>
#include <string>

#include "app/archive.h"
#include "data/gunzei.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "stage/core/node_file.h"

namespace {

void SetUp() {
    const std::string file = zorel::fuzz::DemoArchiveEntry(kStageNodeFileEntry);
    bool read = false;
    ZOREL_FUZZ_CHECK(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(file.data()),
                                       static_cast<std::uint32_t>(file.size()), &read) &&
                     read);
    BindStagePlaces();
}

int Run(const std::uint8_t* data, std::size_t size) {
    CIndexedListPool<CNode*>& pool = ConstructNodePathFinder().Pool();
    ZOREL_FUZZ_CHECK(pool.TotalCount() == 0);
    {
        CGunzei record;
        CArchive in;
        if (size <= UINT32_MAX && in.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(size), data)) {
            if (record.Serialize(in)) {
                ZOREL_FUZZ_CHECK(record.path.Count() <= 3 * kRoadChainLimit);
                std::string out(64 * 1024, '\0');
                CArchive back;
                if (back.Open(ArchiveMode::Write, static_cast<std::uint32_t>(out.size()), out.data())) (void)record.Serialize(back);
            } else {
                record.Clear();
                ZOREL_FUZZ_CHECK(pool.TotalCount() == 0);
            }
        }
    }
    ZOREL_FUZZ_CHECK(pool.TotalCount() == 0);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(army_record, SetUp, Run)
