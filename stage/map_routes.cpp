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

#include "data/city.h"
#include "march/road_graph.h"

namespace {

constexpr int kCityCount = 60;
constexpr std::uint32_t kPlaceCount = 2500;

// The shortest road distance between two nodes over the straight link lengths; negative when
// there is no route.
double ShortestRoute(std::uint32_t fromId, std::uint32_t toId) {
    CNodeManager& graph = GetNodeManager();
    const CNode* from = GetNode(fromId);
    const CNode* to = GetNode(toId);
    if (from == nullptr || to == nullptr) return -1.0;
    const std::uint32_t count = graph.GetElementCount();
    std::vector<double> best(count, std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const std::uint32_t start = graph.GetElementIndex(from);
    const std::uint32_t goal = graph.GetElementIndex(to);
    best[start] = 0.0;
    open.emplace(0.0, start);
    while (!open.empty()) {
        const auto [distance, element] = open.top();
        open.pop();
        if (element == goal) return distance;
        if (distance > best[element]) continue;
        const CNode& here = *graph.GetElement(element);
        for (unsigned i = 0; i < here.neighbourCount; ++i) {
            const CNode* next = here.GetNeighbour(i);
            if (next == nullptr) continue;
            const std::uint32_t n = graph.GetElementIndex(next);
            const double through = distance + StraightLength(next->x - here.x, next->z - here.z);
            if (through < best[n]) {
                best[n] = through;
                open.emplace(through, n);
            }
        }
    }
    return -1.0;
}

int RouteLength(std::uint32_t from, std::uint32_t to) {
    const double length = ShortestRoute(from, to);
    return length <= 0.0 ? 0 : static_cast<int>(std::lround(length));
}

}  // namespace

int GetRouteLengthFromCityToPlace(int cityId, int place) {
    if (cityId < 0 || cityId >= kCityCount || place < 0 || static_cast<std::uint32_t>(place) >= kPlaceCount) return 0;
    return RouteLength(static_cast<std::uint32_t>(cityId), static_cast<std::uint32_t>(place));
}

int GetRouteLengthBetweenCities(int cityA, int cityB) {
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return 0;
    return RouteLength(static_cast<std::uint32_t>(cityA), static_cast<std::uint32_t>(cityB));
}

int GetCityOfPlace(int place) {
    if (place < 0 || static_cast<std::uint32_t>(place) >= kPlaceCount) return -1;
    const CCity* city = GetNodeCity(GetNode(static_cast<std::uint32_t>(place)));
    return city != nullptr && city->id < kCityCount ? city->id : -1;
}
