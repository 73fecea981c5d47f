// zorel_nodeinfo: prints the road graph of a data set's node file (archive entry 316): its
// counts, and for two cities the route between them as the march finds it: the elements, the
// road length, the march days and the city hops. The cities' neighbours come from the data
// set's scenario 0. Exits 0 when the route was found, 1 when there is none or the data cannot be
// read, 2 for a wrong call.
//
//   zorel_nodeinfo [--data <folder>] <city A> <city B>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "engine/system/system.h"
#include "data/scenario_load.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "platform/process.h"
#include "stage/core/node_file.h"

namespace {

constexpr const char* kUsage = "usage: zorel_nodeinfo [--data <folder>] <city A> <city B>\n";
constexpr int kScenarioPack = 747;
constexpr std::size_t kSystemBlock = 16u << 20;
constexpr std::size_t kGameHeap = 64u << 20;

bool ReadEntry(int entry, bool (*read)(const void*, std::uint32_t)) {
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(entry, &size);
    if (bytes == nullptr) return false;
    const bool ok = read(bytes, size);
    GameHeapFree(bytes);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int arg = 1;
    if (arg + 1 < argc && std::string(argv[arg]) == "--data") {
        folder = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int a = std::atoi(argv[arg]);
    const int b = std::atoi(argv[arg + 1]);
    if (a < 0 || a >= 60 || b < 0 || b >= 60) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The graphics library's system object (its file system reads the archive) and the game heap.
    void* system = std::aligned_alloc(64, kSystemBlock);
    void* heap = std::aligned_alloc(4096, kGameHeap);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
    if (system == nullptr || heap == nullptr || vhgl::CreateSystem(system, kSystemBlock, &params) == nullptr ||
        !GetGameHeap().Init(heap, kGameHeap)) {
        std::fputs("cannot set up the memory\n", stderr);
        return 1;
    }
    SetDataArchiveFolder(folder);
    if (!InitDataArchive()) {
        std::fprintf(stderr, "cannot open the data archive: %s\n", GetDataArchiveFailure().c_str());
        return 1;
    }
    const bool scenario = ReadEntry(kScenarioPack, [](const void* p, std::uint32_t n) { return ReadScenarioTables(p, n); });
    bool graph = false;
    const bool file = ReadEntry(kStageNodeFileEntry, [](const void* p, std::uint32_t n) {
        bool read = false;
        return ReadStageNodeFile(static_cast<const std::uint8_t*>(p), n, &read) && read;
    });
    graph = file;
    if (!scenario || !graph) {
        std::fprintf(stderr, "cannot read the %s\n", !graph ? "node file (entry 316)" : "scenario tables (entry 747)");
        return 1;
    }
    BindStagePlaces();
    CNodeManager& nodes = GetNodeManager();
    std::uint32_t routes = 0;
    for (std::uint32_t r = 0; r < CRouteAll::kCount; ++r) routes += GetRouteAll().At(r)->HasEnds() ? 1 : 0;
    std::printf("node file: %u target nodes, %u road points, %u road links\n", nodes.GetTargetCount(), nodes.GetPointCount(),
                routes);

    CNodePath path;
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(0, nullptr, nullptr, 0);
    const int length = finder.FindPath(GetNode(static_cast<std::uint32_t>(a)), GetNode(static_cast<std::uint32_t>(b)), &path);
    std::printf("route %d -> %d:", a, b);
    for (std::uint32_t i = 0; i < path.Count(); ++i) {
        const CNode* node = path.At(i);
        if (node->IsTargetNode()) {
            std::printf(" [%u]", node->id);
        } else {
            std::printf(" %u", GetNodeElementIndex(node));
        }
    }
    std::printf("\n");
    const int days = GetRouteDaysTo(nullptr, STargetRef::Node(GetNode(static_cast<std::uint32_t>(a))),
                                    STargetRef::Node(GetNode(static_cast<std::uint32_t>(b))));
    CGame& game = GetGameData();
    std::printf("length %d, days %d, city hops %d\n", length, days, GetCityHops(&game.cities[a], &game.cities[b]));
    path.Release();
    ReleaseStageNodeFile();
    ShutdownDataArchive();
    return length >= 0 ? 0 : 1;
}
