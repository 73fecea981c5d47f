// The stage's node file read from memory as start-up reads it (ReadStageNodeFile), then the
// march's set-up on the graph (places bound, lengths, road links) and the walks and queries the
// march asks of it, and the route display's marking over the road curves; released again
// afterwards.
//
// A refused graph leaves no graph, no routes and no road curves behind, and every input ends with
// the graph released, the places unbound and the curve heap given back.
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"
#include "stage/core/stage.h"
#include "stage/scenery/curve_web.h"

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

// Each route's range marked and unmarked as the road display does, then the points of its group
// taken: the marked ranges stay ordered, inside their groups and non-empty.
void MarkRoutes() {
    CRoadData& roads = GetStage().roadData;
    std::vector<std::array<float, 2>> xz;
    std::uint32_t i = 0;
    for (const SRouteRange& r : roads.routeRanges) {
        if ((i++ & 1) == 0) {
            roads.MarkRange(r.group, r.first, r.last);
        } else {
            roads.UnmarkRange(r.group, r.first, r.last);
        }
        xz.clear();
        roads.AppendGroupXZ(r.group, xz);
        ZOREL_FUZZ_CHECK(r.group < roads.groups.size() ? xz.size() == roads.groups[r.group].pointCount : xz.empty());
    }
    for (const auto& [group, ranges] : roads.rangesByGroup) {
        ZOREL_FUZZ_CHECK(group < roads.groups.size() && !ranges.empty());
        for (const SPointRange& r : ranges) ZOREL_FUZZ_CHECK(r.first < r.end);
        for (std::size_t k = 1; k < ranges.size(); ++k) ZOREL_FUZZ_CHECK(ranges[k - 1].end < ranges[k].first);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    bool read = false;
    if (size <= UINT32_MAX && ReadStageNodeFile(data, static_cast<std::uint32_t>(size), &read) && read) {
        BindStagePlaces();
        Walk();
        MarkRoutes();
    }
    if (!read) {
        ZOREL_FUZZ_CHECK(!GetRouteAll().At(0)->HasEnds());
        ZOREL_FUZZ_CHECK(GetStage().roadData.routeRanges.empty() && GetStage().roadData.rangesByGroup.empty());
        for (const SPointGroup& g : GetStage().roadData.groups) ZOREL_FUZZ_CHECK(g.points == nullptr);
    }
    ReleaseStageNodeFile();
    BindStagePlaces();
    ZOREL_FUZZ_CHECK(!GetNodeManager().IsLoaded() && GetPlaceFunc(61)->nodeIndex == -1);
    ZOREL_FUZZ_CHECK(CurveHeapUsers() == 0 && CurveHeapArrays() == 0);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(node_file, SetUp, Run)
