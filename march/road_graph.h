// Provisional: the road graph as the city rules need it until the march logic lands. Entry n of
// the node table is the node of place index n; a node names its place and the nodes that its
// up to four roads lead to. Nothing finds paths over it yet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct CGraphNode {
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::size_t kLinkCount = 4;

    std::uint16_t id = kNone;          // a city's node has the city id
    std::uint16_t placeIndex = kNone;  // the place the node stands at; none for a road point
    float x = 0.0f;
    float y = 0.0f;
    // The node indexes at the far ends of the node's roads; none for an empty slot.
    std::array<std::uint16_t, kLinkCount> linkNode{kNone, kNone, kNone, kNone};
};

class CNodeManager {
public:
    static constexpr std::size_t kMaxNodes = 2500;

    // Entries 0 to count - 1 are in use.
    [[nodiscard]] std::size_t GetNodeCount() const { return count_; }
    // Makes the first count entries (at most 2500) the table, each reset to an empty node.
    void Reset(std::size_t count);
    // The entry at index n; null at or above the count.
    [[nodiscard]] CGraphNode* GetNodeAt(std::size_t n);

private:
    std::array<CGraphNode, kMaxNodes> nodes_{};
    std::size_t count_ = 0;
};

// The one road graph, built empty on first use.
[[nodiscard]] CNodeManager& GetNodeManager();
// The node of a place index; null at or above 2500 or the node count.
[[nodiscard]] CGraphNode* GetNode(std::uint32_t placeIndex);
