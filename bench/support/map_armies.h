// Armies on the map the game has loaded, as the benches gather them: a block of armies taking the
// last records of the army, unit and officer tables (clear of the scenario's), each led by an
// officer of its own with one unit, of the scenario's first four corps in turn, launched along the
// roads between the nodes nearest the middle of the road graph, each with its formation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/army_launch.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"

namespace bench {

// Every node of the map's road graph, those nearest its middle (the mean of the nodes) first.
inline std::vector<CNode*> NodesFromTheMiddle() {
    std::vector<CNode*> nodes;
    for (std::uint32_t id = 0; id < 2500; ++id) {
        if (CNode* node = GetNode(id)) nodes.push_back(node);
    }
    if (nodes.empty()) return nodes;
    double sumX = 0.0;
    double sumZ = 0.0;
    for (const CNode* node : nodes) {
        sumX += node->x;
        sumZ += node->z;
    }
    const double midX = sumX / static_cast<double>(nodes.size());
    const double midZ = sumZ / static_cast<double>(nodes.size());
    const auto apart = [midX, midZ](const CNode* node) {
        const double dx = node->x - midX;
        const double dz = node->z - midZ;
        return dx * dx + dz * dz;
    };
    std::sort(nodes.begin(), nodes.end(), [&apart](const CNode* a, const CNode* b) { return apart(a) < apart(b); });
    return nodes;
}

// Army `index` of a block of `count` armies formed round its officer with one unit of the troops
// and launched at the node toward the other.
inline CGunzeiFunc* LaunchBlockArmy(std::uint32_t index, std::uint32_t count, std::uint16_t troops, CNode* from, CNode* toward) {
    CGame& game = GetGameData();
    const auto army = static_cast<std::uint16_t>(CGunzei::kCount - count + index);
    const auto officer = static_cast<std::uint16_t>(CBushou::kCount - count + index);
    CGunzei& record = game.gunzeis[army];
    record.Clear();
    record.id = army;
    record.leaderId = officer;
    record.butaiId[0] = army;
    CButai& unit = game.butais[army];
    unit.Clear();
    unit.id = army;
    unit.gunzeiId = static_cast<std::int16_t>(army);
    unit.heikaId = 0;
    unit.troops = troops;
    unit.counter = CButai::kCounterMax;
    unit.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
    CBushou& leader = game.bushous[officer];
    leader.Clear();
    leader.id = officer;
    // The forces of the scenario in turn.
    leader.gundanId = static_cast<std::uint8_t>(index % 4);
    leader.locationKind = 4;
    leader.gunzeiOrButaiId = static_cast<std::int16_t>(army);
    leader.presentCityId = 0xFF;
    return LaunchGunzeiAtNode(&record, GetNodeElementIndex(from), STargetRef::Node(toward));
}

// The block of `count` armies launched among the first `spread` of the nodes (each from one node
// toward the node half the spread further on), with the troops of each; how many have a formation.
template <class Troops>
std::uint32_t LaunchArmiesAmong(const std::vector<CNode*>& nodes, std::uint32_t count, std::size_t spread, Troops&& troops) {
    spread = std::min(spread, nodes.size());
    if (spread < 2) return 0;
    std::uint32_t launched = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        CNode* from = nodes[i % spread];
        CNode* toward = nodes[(i + 1 + spread / 2) % spread];
        CGunzeiFunc* army = LaunchBlockArmy(i, count, troops(i), from, toward);
        if (army == nullptr) continue;
        if (army->figure == nullptr) army->figure = GetGunzeiManager().AcquireFormation(army);
        if (army->figure != nullptr) ++launched;
    }
    return launched;
}

}  // namespace bench
