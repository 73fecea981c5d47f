#pragma once

#include "march/road_graph.h"

template <class F>
void WalkRoad(const CNode* from, unsigned direction, F&& visit) {
    if (from == nullptr) return;
    const CNode* previous = from;
    CNode* p = from->GetNeighbour(direction);
    const std::uint32_t limit = GetNodeManager().GetPointCount() + 1;
    for (std::uint32_t steps = 0; p != nullptr && steps <= limit; ++steps) {
        if (!visit(p) || p->IsTargetNode()) return;
        CNode* next = nullptr;
        for (unsigned s = 0; s < p->GetMaxNeighbours(); ++s) {
            CNode* n = p->GetNeighbour(s);
            if (n != nullptr && n != previous) {
                next = n;
                break;
            }
        }
        previous = p;
        p = next;
    }
}
