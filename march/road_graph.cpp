#include "march/road_graph.h"

#include <algorithm>

void CNodeManager::Reset(std::size_t count) {
    count_ = std::min(count, kMaxNodes);
    for (CGraphNode& node : nodes_) node = CGraphNode();
}

CGraphNode* CNodeManager::GetNodeAt(std::size_t n) { return n < count_ ? &nodes_[n] : nullptr; }

CNodeManager& GetNodeManager() {
    static CNodeManager manager;
    return manager;
}

CGraphNode* GetNode(std::uint32_t placeIndex) {
    if (placeIndex >= CNodeManager::kMaxNodes) return nullptr;
    return GetNodeManager().GetNodeAt(placeIndex);
}
