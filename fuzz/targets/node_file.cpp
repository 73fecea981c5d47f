// The stage's node file read from memory as start-up reads it (ReadStageNodeFile), then the
// march's set-up on the graph (places bound, lengths, road links) and the walks and queries the
// march asks of it; released again afterwards.
//
// A refused graph leaves no graph and no routes behind, and every input ends with the graph
// released and the places unbound.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

void Walk() {
    CNodeManager& graph = GetNodeManager();
    NodeList list;
    RouteList routes;
    static CNode* chain[kRoadChainLimit];
    for (std::uint32_t i = 0; i < graph.GetElementCount() && i < 64; ++i) {
        CNode* node = graph.GetElement(i);
        ListNextTargets(node, &list, false);
        ListNextTargets(node, &list, true);
        ListNodeRoutes(node, &routes);
        (void)FindNearestTargetNode(node);
        std::uint32_t count = 0;
        (void)CollectRoadChain(node, graph.GetElement(0), chain, &count);
        ZOREL_FUZZ_CHECK(count <= kRoadChainLimit);
        (void)FindNearestNodeInRadius(node->x, node->z, 5000);
        (void)FindNodeInDirection(node->x, node->z, 1.0f, 5000);
    }
    (void)GetLongestRouteLength();
}

int Run(const std::uint8_t* data, std::size_t size) {
    bool read = false;
    if (size <= UINT32_MAX && ReadStageNodeFile(data, static_cast<std::uint32_t>(size), &read) && read) {
        BindStagePlaces();
        Walk();
    }
    if (!read) {
        ZOREL_FUZZ_CHECK(!GetRouteAll().At(0)->HasEnds());
    }
    ReleaseStageNodeFile();
    BindStagePlaces();
    ZOREL_FUZZ_CHECK(!GetNodeManager().IsLoaded() && GetPlaceFunc(61)->nodeIndex == -1);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(node_file, SetUp, Run)
