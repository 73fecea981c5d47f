// Army record bodies: an army on the demo map with a road path between two cities, a target
// place and waypoints of every kind of reference; one without a path; one cut short.
#include <string>

#include "app/archive.h"
#include "data/gunzei.h"
#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"

namespace {

// Serializes into a zero-filled 64 KiB buffer, then keeps just the bytes written, less `cut` from
// the end; `cut` must not exceed the written length, because the subtraction is unsigned.
bool Add(zorel::fuzz::SeedSink& sink, const std::string& label, CGunzei& record, std::size_t cut = 0) {
    std::string bytes(64 * 1024, '\0');
    CArchive out;
    if (!out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()) || !record.Serialize(out)) return false;
    bytes.resize(out.Position() - cut);
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string file = zorel::fuzz::DemoArchiveEntry(kStageNodeFileEntry);
    bool read = false;
    // Both the return value and the `read` flag have to report success before any node is used.
    if (!ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size()), &read) ||
        !read) {
        return false;
    }
    BindStagePlaces();
    bool ok = false;
    {
        // The inner block destroys the record, with its references to nodes and places, before
        // ReleaseStageNodeFile runs. A failed path search skips the seeds but still reaches that
        // release.
        CGunzei record;
        record.id = 3;
        record.leaderId = 7;
        CNodePathFinder& finder = ConstructNodePathFinder();
        finder.SetOptions(0, nullptr, nullptr, 0);
        ok = finder.FindPath(GetNode(0), GetNode(8), &record.path) > 0;
        record.target = STargetRef::Place(GetPlaceFunc(8));
        record.targets = {STargetRef::Officer(7), STargetRef::Place(GetPlaceFunc(360)), STargetRef::Army(GetGunzeiFunc(4)),
                          STargetRef::Force(2), STargetRef::Node(GetNode(470)), STargetRef::RoadLink(GetRouteAll().At(3))};
        ok = ok && Add(sink, "marching", record) && Add(sink, "cut", record, 7);
        record.path.Release();
        record.targets.clear();
        // Just the path and the waypoints were emptied, so this record still carries the target
        // place set above.
        ok = ok && Add(sink, "standing", record);
    }
    ReleaseStageNodeFile();
    return ok;
}

}  // namespace

ZOREL_FUZZ_SEEDS(army_record, Write)
