// The road links of the strategic map: one record per road between two adjacent target nodes of
// the road graph, in a fixed table of 2250 that the stage's node file fills. A link is named by
// its position in the table.
#pragma once

#include <cstdint>

class CArchive;

class CRouteData {
public:
    static constexpr std::uint16_t kNoNode = 0xFFFF;
    // Flag bits of the first of the three bytes: 0x02 closed to the player's force, 0x10 closed.
    static constexpr std::uint8_t kRestricted = 0x02;
    static constexpr std::uint8_t kClosed = 0x10;
    // The size of a record in the node file.
    static constexpr std::uint32_t kRecordSize = 19;

    // x, z (32-bit each), the two end node ids (16-bit each), the value (32-bit) and the three
    // bytes one by one. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);
    // Both end ids set.
    [[nodiscard]] bool HasEnds() const { return nodeA != kNoNode && nodeB != kNoNode; }
    [[nodiscard]] std::uint8_t Flags() const { return bytes[0]; }

    std::int32_t x = 0;
    std::int32_t z = 0;
    std::uint16_t nodeA = kNoNode;
    std::uint16_t nodeB = kNoNode;
    std::uint32_t value = 0;
    std::uint8_t bytes[3]{};
};

class CRouteAll {
public:
    static constexpr std::uint32_t kCount = 2250;

    [[nodiscard]] CRouteData* At(std::uint32_t index) { return index < kCount ? &routes_[index] : nullptr; }
    // Every link back to its unloaded state (both ends none).
    void Reset();

private:
    CRouteData routes_[kCount];
};

// The route table, built on first use.
[[nodiscard]] CRouteAll& GetRouteAll();
// The position of a link in the table; -1 for null or a record outside it.
[[nodiscard]] int GetRouteIndex(const CRouteData* route);
