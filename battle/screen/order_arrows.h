// The pieces of the battle's order arrows that stand on their own: the arrow kinds and their
// colours, the straightening of a route's points before its band is built (staircase runs become
// one straight stretch, the point after a turn is pulled into the corner), the cache of route legs
// that spares a path search each frame, and the battle area's size in cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWarUnit;

struct SArrowPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
    friend bool operator==(const SArrowPoint&, const SArrowPoint&) = default;
};

// The arrow kinds: 0 the player's side, 1 the other side, 2 and 3 the same hovered, 4 and 5 the
// same selected.
struct SArrowColour {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};
[[nodiscard]] SArrowColour GetArrowColour(int kind);
// The alpha of an arrow: faint (neither hovered nor selected) 40, else 255.
[[nodiscard]] std::uint8_t GetArrowAlpha(bool faint);
// The kind of a unit's arrow: of the player's side (his unit's side 0 or 1 and the unit's own)
// selected 4, hovered 2, else 0 and faint; of the other side 5, 3, else 1 and faint.
struct SArrowKind {
    int kind = 1;
    bool faint = true;
};
[[nodiscard]] SArrowKind GetArrowKind(int playerSide, int unitSide, bool selected, bool hovered);

// The angle at m between m->a and m->c in degrees, and the turn of a -> m -> c: 2 straight, 0 and 1
// the two senses.
struct SArrowTurn {
    float angle = 0.0f;
    int turn = 2;
};
[[nodiscard]] SArrowTurn ClassifyArrowTurn(const SArrowPoint& a, const SArrowPoint& m, const SArrowPoint& c);
[[nodiscard]] std::vector<SArrowPoint> SimplifyArrowPoints(const std::vector<SArrowPoint>& points);

// A battle area's width or depth in cells: at least 1, at most 256.
[[nodiscard]] int ClampBattleAreaCells(int cells);

// The route legs computed for the units' queued orders, each under its unit, leg index (0-4) and
// its start and end cells; a path search runs only for a leg the cache does not hold.
class CBattleArrowDataBuf {
public:
    static constexpr int kEntries = 100;
    static constexpr int kPoints = 512;

    struct SKey {
        std::int32_t startX = -1;
        std::int32_t startZ = -1;
        std::int32_t endX = -1;
        std::int32_t endZ = -1;
        friend bool operator==(const SKey&, const SKey&) = default;
    };
    struct SEntry {
        std::array<SArrowPoint, kPoints> points{};
        std::int32_t inUse = 0;
        std::int32_t count = 0;
        SKey key;
        const CWarUnit* unit = nullptr;
        std::int32_t leg = -1;
        std::uint8_t occupied = 0;
        std::uint8_t stored = 0;
    };

    CBattleArrowDataBuf() { Reset(); }
    void Reset();
    // Another index is ignored.
    void ClearEntry(int i);
    // Into the first free entry (a leg longer than an entry keeps its first 512 points); false,
    // and nothing stored, when every entry is in use.
    bool StoreLeg(const CWarUnit* unit, const SKey& key, int leg, const std::vector<SArrowPoint>& points);
    [[nodiscard]] const SEntry* FindLeg(const CWarUnit* unit, const SKey& key, int leg) const;
    // Every entry of the unit's leg.
    void ClearUnitLegs(const CWarUnit* unit, int leg);
    [[nodiscard]] const SEntry& Entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }

private:
    std::array<SEntry, kEntries> entries_;
};
