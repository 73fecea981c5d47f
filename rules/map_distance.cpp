/*
 * Measures how far a map reference stands from a place node, by straight line and by road steps.
 * The straight-line test scales its limit by a unit averaged from the road graph, working in
 * squares so that no root is needed. The combined test runs the straight-line check first and
 * searches the road only when that passes.
 */
#include "rules/map_distance.h"

#include "march/gunzei_func.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"

namespace {

// The map position of the reference; false for a kind without one.
bool PositionOf(const STargetRef& ref, std::int64_t* x, std::int64_t* z) {
    // Positions are read in 32 bits and widened at the end, so the callers' squares are formed in
    // 64 bits; x and z stay untouched on failure.
    std::int32_t px = 0;
    std::int32_t pz = 0;
    switch (ref.Kind()) {
    case TargetKind::Place:
    case TargetKind::Army: {
        const CTargetFunc* target = ref.GetMapTarget();
        if (target == nullptr) return false;
        target->GetPosition(&px, &pz);
        break;
    }
    case TargetKind::GraphNode: {
        const CNode* node = ref.GetNode();
        if (node == nullptr) return false;
        px = node->x;
        pz = node->z;
        break;
    }
    default:
        return false;
    }
    *x = px;
    *z = pz;
    return true;
}

}  // namespace

std::int64_t GetMapUnitLengthSquared() {
    const CNodeManager& graph = GetNodeManager();
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (std::uint32_t i = 0; i < graph.GetTargetCount(); ++i) {
        const CTargetNode* node = graph.GetTargetNodeAt(i);
        for (unsigned d = 0; d < CTargetNode::kMaxNeighbours; ++d) {
            if (node->GetNextTarget(d) == nullptr) continue;
            // Route lengths 30 and 45 add 300 and 450, giving a unit of 375 and a result of
            // 140625.
            sum += 10 * static_cast<std::int64_t>(node->GetRouteLength(d));
            ++count;
        }
    }
    const std::int64_t unit = count > 0 ? sum / count : 1;
    return unit > 0 ? unit * unit : 1;
}

bool IsTargetBeyondReach(const STargetRef& ref, int placeIndex, int n) {
    if (placeIndex < 0) return false;
    const CNode* node = GetNode(static_cast<std::uint32_t>(placeIndex));
    std::int64_t x = 0;
    std::int64_t z = 0;
    if (node == nullptr || !PositionOf(ref, &x, &z)) return false;
    const std::int64_t dx = x - node->x;
    const std::int64_t dz = z - node->z;
    const std::int64_t reach = static_cast<std::int64_t>(n) * n;
    // Exactly n units is still within reach. With a squared unit of 10000 and n = 3 the limit is
    // 90000, so offsets 200 and 200 (80000) are not beyond.
    return dx * dx + dz * dz > reach * GetMapUnitLengthSquared();
}

bool IsTargetWithinSteps(const STargetRef& ref, const CNode* node, int n) {
    if (n < 0) return false;
    return IsTargetWithinTargetSteps(ref, node, static_cast<std::uint32_t>(n));
}

bool IsTargetWithinReach(const STargetRef& ref, int placeIndex, int n) {
    if (placeIndex < 0) return false;
    // A reference without a position counts as not beyond, which leaves the decision to the step
    // test; that test also refuses a negative n, whose sign the squaring loses.
    return !IsTargetBeyondReach(ref, placeIndex, n) &&
           IsTargetWithinSteps(ref, GetNode(static_cast<std::uint32_t>(placeIndex)), n);
}
