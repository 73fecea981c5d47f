#include "stage/routes/city_route_table.h"

#include <array>
#include <cstdint>

#include "march/path_finder.h"
#include "march/road_graph.h"

namespace {

constexpr int kCities = 60;
constexpr std::int16_t kUnknown = -2;
constexpr std::int16_t kNoRoute = -1;
// The search's own speed, which a city query at the fast rate keeps.
constexpr std::int32_t kNormalSpeed = 10000;

struct KeptDays {
    bool valid = false;
    std::uint32_t changes = 0;
    std::uint32_t elements = 0;
    std::array<std::int16_t, kCities * kCities> days{};
};

KeptDays& Kept() {
    static KeptDays kept;
    return kept;
}

}  // namespace

int GetKeptCityRouteDays(int cityA, int cityB, int (*search)(int, int, bool*), bool* found) {
    // A speed left set for the next search would make that search differ: it runs as asked.
    if (ConstructNodePathFinder().CallerSpeed() != kNormalSpeed) return search(cityA, cityB, found);
    KeptDays& kept = Kept();
    const CNodeManager& graph = GetNodeManager();
    if (!kept.valid || kept.changes != graph.Changes() || kept.elements != graph.GetElementCount()) {
        kept.days.fill(kUnknown);
        kept.changes = graph.Changes();
        kept.elements = graph.GetElementCount();
        kept.valid = true;
    }
    std::int16_t& slot = kept.days[static_cast<std::size_t>(cityA * kCities + cityB)];
    if (slot == kUnknown) {
        const int days = search(cityA, cityB, found);
        // Days beyond what a slot holds are searched again each time.
        if (days < 0 || days > 0x7FFF) return days;
        slot = *found ? static_cast<std::int16_t>(days) : kNoRoute;
        return days;
    }
    *found = slot != kNoRoute;
    return *found ? slot : 0;
}

void ForgetCityRouteDays() { Kept().valid = false; }
