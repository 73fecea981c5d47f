// Route lengths over the road graph (provisional; see map_routes.h).
#include "stage/map_routes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "march/road_graph.h"

namespace {

constexpr int kCityCount = 60;
constexpr std::uint32_t kPlaceCount = 2500;

double LinkLength(const CGraphNode& a, const CGraphNode& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The shortest road distance between two node indexes; negative when there is no route.
double ShortestRoute(std::size_t from, std::size_t to) {
    CNodeManager& graph = GetNodeManager();
    const std::size_t count = graph.GetNodeCount();
    if (from >= count || to >= count) return -1.0;
    std::vector<double> best(count, std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[from] = 0.0;
    open.emplace(0.0, from);
    while (!open.empty()) {
        const auto [distance, node] = open.top();
        open.pop();
        if (node == to) return distance;
        if (distance > best[node]) continue;
        const CGraphNode& here = *graph.GetNodeAt(node);
        for (std::uint16_t next : here.linkNode) {
            if (next == CGraphNode::kNone || next >= count) continue;
            const double through = distance + LinkLength(here, *graph.GetNodeAt(next));
            if (through < best[next]) {
                best[next] = through;
                open.emplace(through, next);
            }
        }
    }
    return -1.0;
}

int RouteLength(std::size_t from, std::size_t to) {
    const double length = ShortestRoute(from, to);
    return length <= 0.0 ? 0 : static_cast<int>(std::lround(length));
}

}  // namespace

int GetRouteLengthFromCityToPlace(int cityId, int place) {
    if (cityId < 0 || cityId >= kCityCount || place < 0 || static_cast<std::uint32_t>(place) >= kPlaceCount) return 0;
    return RouteLength(static_cast<std::size_t>(cityId), static_cast<std::size_t>(place));
}

int GetRouteLengthBetweenCities(int cityA, int cityB) {
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return 0;
    return RouteLength(static_cast<std::size_t>(cityA), static_cast<std::size_t>(cityB));
}

int GetCityOfPlace(int place) {
    if (place < 0 || static_cast<std::uint32_t>(place) >= kPlaceCount) return -1;
    if (place < kCityCount) return place;
    const CGraphNode* node = GetNode(static_cast<std::uint32_t>(place));
    if (node == nullptr || node->id >= kCityCount) return -1;
    return node->id;
}
