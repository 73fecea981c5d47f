/*
 * Fills the global road graph, route table and node-city table from one sequential file, and sets
 * up what the march needs around them. Sections have no offsets: each starts where the last one
 * ended, so even unused data must be passed over by its exact size. A failure after the header
 * empties graph and routes together. The map army index and the army tree take their memory from a
 * separate static block.
 */
#include "stage/node_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "app/archive.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/map_army_index.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"

namespace {

constexpr std::uint32_t kBoundPlaces = 460;

// Copies the characters in memory order, without the terminator; on a little-endian machine "NGTS"
// gives 0x5354474E.
std::uint32_t Tag(const char* four) {
    std::uint32_t value = 0;
    std::memcpy(&value, four, 4);
    return value;
}

// Passes over `count` items of `size` bytes; false (the archive failed) when they run past it.
bool Skip(CArchive& archive, std::uint64_t count, std::uint64_t size) {
    // The 64-bit product cannot wrap for the counts used here: 0x80000000 indexes of 2 bytes would
    // be 0 in 32 bits and pass the check.
    const std::uint64_t bytes = count * size;
    if (bytes > archive.Remaining()) {
        archive.Fail();
        return false;
    }
    for (std::uint64_t i = 0; i < bytes; ++i) {
        std::uint8_t b = 0;
        archive.Transfer8(b);
    }
    return !archive.Failed();
}

// The curve network: point groups (n points of 16 bytes), then curves (m 16-bit indexes).
bool SkipCurveNetwork(CArchive& archive) {
    std::uint32_t groups = 0;
    archive.Transfer32(groups);
    for (std::uint32_t g = 0; g < groups && !archive.Failed(); ++g) {
        // A group of 3 points takes 2 + 2 + 3 x 16 = 52 bytes.
        std::uint16_t points = 0;
        std::uint16_t value = 0;
        archive.Transfer16(points);
        archive.Transfer16(value);
        if (!Skip(archive, points, 16)) return false;
    }
    std::uint32_t curves = 0;
    archive.Transfer32(curves);
    for (std::uint32_t c = 0; c < curves && !archive.Failed(); ++c) {
        // A curve of 5 indexes takes 12 + 4 + 5 x 2 = 26 bytes.
        if (!Skip(archive, 3, 4)) return false;
        std::uint32_t indexes = 0;
        archive.Transfer32(indexes);
        if (!Skip(archive, indexes, 2)) return false;
    }
    return !archive.Failed();
}

bool ReadRoadSection(CArchive& archive) {
    if (!SkipCurveNetwork(archive)) return false;
    std::uint32_t triples = 0;
    archive.Transfer32(triples);
    if (archive.Failed() || !Skip(archive, triples, 6)) return false;
    std::uint32_t routes = 0;
    archive.Transfer32(routes);
    if (archive.Failed()) return false;
    // Both limits hold before the first record is read: the table's size, and the whole records
    // left in the archive. Dividing rounds down, so a partial record does not count.
    if (routes > CRouteAll::kCount || routes > archive.Remaining() / CRouteData::kRecordSize) {
        archive.Fail();
        return false;
    }
    CRouteAll& table = GetRouteAll();
    for (std::uint32_t i = 0; i < routes; ++i) {
        // Records read before a failure stay in the table until ReadStageNodeFile resets it.
        if (!table.At(i)->Serialize(archive)) return false;
    }
    return true;
}

// The stage's set-up allocator: one block for the map army index and the army tree.
struct StageBlock {
    static constexpr std::size_t kSize = 1 << 20;
    StageBlock() : memory(new (std::nothrow) std::uint8_t[kSize]) {
        // A refused heap drops the memory too, so Ready covers both kinds of failure.
        if (memory != nullptr && !allocator.InitHeap(memory.get(), kSize, 4, 4, 16)) memory.reset();
    }
    // Runs before the members are destroyed, so the allocator lets go of the block while it still
    // exists.
    ~StageBlock() { allocator.DetachHeap(); }
    [[nodiscard]] bool Ready() const { return memory != nullptr; }
    std::unique_ptr<std::uint8_t[]> memory;
    vhgl::CMemoryAllocator allocator;
};

}  // namespace

bool ReadStageNodeFile(const std::uint8_t* data, std::uint32_t size, bool* graphRead) {
    // Cleared first, so every early return reports false.
    if (graphRead != nullptr) *graphRead = false;
    CArchive archive;
    if (data == nullptr || !archive.OpenReadOnly(ArchiveMode::Read, size, data)) return false;
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    archive.Transfer32(magic);
    archive.Transfer32(version);
    if (archive.Failed() || magic != Tag("NGTS") || version != Tag("0010")) return false;
    // Only after the header matches: a file with a wrong magic or version leaves the loaded graph
    // and routes as they were.
    GetRouteAll().Reset();
    bool read = GetNodeManager().Load(archive);
    if (read) read = ReadRoadSection(archive);
    if (read) read = ReadNodeCityTable(archive);
    // A file refused at any step leaves neither its graph nor its routes behind.
    if (!read) {
        GetNodeManager().Release();
        GetRouteAll().Reset();
    }
    if (graphRead != nullptr) *graphRead = read;
    (void)SetUpPathFinders();
    return true;
}

bool LoadStageNodeFile() {
    const std::uint32_t size = GetArchiveEntrySize(kStageNodeFileEntry);
    if (size == 0) return false;
    void* bytes = LoadArchiveEntry(kStageNodeFileEntry, nullptr, 0, 0);
    if (bytes == nullptr) return false;
    const bool ok = ReadStageNodeFile(static_cast<const std::uint8_t*>(bytes), size);
    // Freed whatever the result, and only after the read, which works straight from this buffer.
    GameHeapFree(bytes);
    return ok;
}

void ReleaseStageNodeFile() {
    // The finders were set up last and go first, before the graph and routes.
    ReleasePathFinders();
    GetNodeManager().Release();
    GetRouteAll().Reset();
}

bool SetUpStageIndexes() {
    static StageBlock block;
    if (!block.Ready()) return false;
    // Empties the block so that a repeated call starts with the full 1 MiB; anything taken from it
    // earlier is given up.
    block.allocator.Reset();
    // The tree is not tried when the index fails.
    return GetGunzeiMapIndex().Init(&block.allocator) && GetGunzeiTreeManager().Init(&block.allocator);
}

void ReleaseStageIndexes() {
    GetGunzeiTreeManager().Release();
    GetGunzeiMapIndex().Release();
}

void LoadStageObjects() {
    for (std::uint32_t i = 0; i < kBoundPlaces; ++i) {
        CPlaceFunc* place = GetPlaceFunc(i);
        CNode* node = GetNode(i);
        place->BindNode(node);
    }
    // Runs after the loop, when all 460 places have been bound.
    SetUpMarchOnStage();
}
