// Small routines several battle parts share: a unit's reach, the empty values of the planner's,
// the path search's, the duels', the battle end's and the screen's small records, cell
// conversions in whole numbers, and a unit's contact list. The battle clock is GetWarClock
// (battle/battle_records.h).
#pragma once

#include <array>
#include <cstdint>

class CWarUnit;
struct SWarSubUnit;

// The radius within which the unit reaches: its troop kind's range (2500 while garrisoned in a
// camp) with its tactics' reach, never less than its footprint radius.
[[nodiscard]] float GetWarUnitReach(const CWarUnit* unit);

// ---- the empty values of the shared small records ----
struct SWarGroupOrder {
    std::int32_t kind = -1;
    std::int32_t step = 0;
    std::array<std::int32_t, 3> targets{-1, -1, -1};
    std::int32_t count = 0;
    std::array<std::int32_t, 9> values{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint8_t flag = 0;

    void Reset();
    // The fifteen ints and the flag byte.
    void CopyFrom(const SWarGroupOrder& source);
};
// Two consecutive group orders back to empty.
void ResetWarGroupOrderPair(SWarGroupOrder* first);

struct SWarPlanSlot {
    std::array<std::int32_t, 30> values{};
    // Four -1, one 0, nine -1, one kept, three -1, one 0, ten -1 and a last 11.
    void Reset();
};

struct SWarPathNode {
    std::array<std::int32_t, 3> values{};
    std::uint8_t mark = 0xFF;
    std::array<std::uint8_t, 29> bytes{};
    std::array<std::int32_t, 2> tail{};
    SWarPathNode* next = nullptr;
    void Reset();
};

struct SWarPathLink {
    std::array<std::int32_t, 4> values{-1, -1, -1, -1};
    std::array<void*, 3> pointers{};
    void Reset();
};

struct SWarPathNodeList {
    SWarPathNode* front = nullptr;
    SWarPathNode* back = nullptr;
    std::int32_t count = 0;
};

struct SWarPathList {
    std::array<SWarPathNodeList, 2> lists{};
    std::array<std::int32_t, 21> tableA{};
    std::array<std::int32_t, 42> tableB{};
    std::array<std::uint8_t, 20> block{};
};
// The first node of the list's chain, null when empty.
[[nodiscard]] SWarPathNode* GetWarPathListHead(const SWarPathList& list);
void ResetWarPathList(SWarPathList& list);

// The outcome of the battle's duel, kept until the battle applies it.
struct SWarDuelSide {
    std::uint8_t pending = 0;
    std::int32_t battleBase = -1;
    std::int32_t winner = -1;
    std::int32_t loser = -1;
    std::int32_t margin = 0;  // 0: the duel had no winner
    std::uint8_t decisive = 0;
    std::uint8_t slain = 0;
    std::uint8_t captured = 0;
    std::int32_t winnerTally = 0;  // added to the duel tally when the player's officer won
    std::int32_t loserTally = 0;   // ... or lost
    void Reset();
};

struct SWarEndEntry {
    std::int32_t id = -1;
    std::array<std::int32_t, 2> values{};
    std::uint16_t word = 0;
    std::uint8_t mark = 0;
    void Reset();
};

struct SWarFigureMarker {
    std::array<std::int32_t, 8> values{-1, 0, 0, 0, -1, 0, 0, 0};
    void Reset();
};

// ---- cells in whole numbers ----
struct SWarIntPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
};
// (x - origin) / cell size on each axis, clamped to 0 .. count - 1.
[[nodiscard]] SWarIntPoint WorldToCellInt(SWarIntPoint point);
// The cell's centre, truncated; 0 for an axis outside 0 .. count - 1.
[[nodiscard]] SWarIntPoint CellToWorldInt(SWarIntPoint cell);
// The stage's cell grid as CellToWorldInt reads it, taken once by loops that convert many cells.
struct SWarCellCentres {
    float originX = 0.0f;
    float originZ = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;
    std::uint32_t cellsX = 0;
    std::uint32_t cellsZ = 0;

    [[nodiscard]] static std::int32_t OnAxis(std::int32_t c, float origin, float size, std::uint32_t count) {
        if (c < 0 || c >= static_cast<std::int32_t>(count)) return 0;
        return static_cast<std::int32_t>((static_cast<float>(c) + 0.5f) * size + origin);
    }
    // The same as CellToWorldInt.
    [[nodiscard]] SWarIntPoint Of(SWarIntPoint cell) const {
        return {OnAxis(cell.x, originX, width, cellsX), OnAxis(cell.z, originZ, depth, cellsZ)};
    }
};
[[nodiscard]] SWarCellCentres GetWarCellCentres();
// Both coordinates clamped to 0-255 first.
[[nodiscard]] SWarIntPoint CellClampToWorldInt(SWarIntPoint cell);
// The 256 x 256 battle grid's cell of a fixed-point position (1024 per world unit, 50 world units
// per grid cell), each coordinate clamped to 0-255.
[[nodiscard]] SWarIntPoint GetWarGridCellOfFixedPoint(std::int32_t x, std::int32_t z);

// ---- contacts and figures ----
[[nodiscard]] bool HasWarUnitContacts(const CWarUnit* unit);
[[nodiscard]] bool IsWarUnitInContact(const CWarUnit* unit, const CWarUnit* other);
// The opposing units in contact with the unit (its contact list); 0 for none or no unit.
[[nodiscard]] int CountMeleeOpponents(const CWarUnit* unit);
// The sub-unit's figure slots by the display mode: 1 shows slot 0 alone for a single-figure
// sub-unit, else slots 0, 3 and 4; 2 hides all six; any other shows all six. A slot that comes
// into view is first drawn where it is headed; each slot's two figures follow it in the figure
// table.
void SetWarUnitsVisible(SWarSubUnit& subUnit, int mode);
// The figure slots that hold a figure.
[[nodiscard]] int CountWarSubUnits(const SWarSubUnit& subUnit);
// What the sub-unit's figures aim at; every slot starts toward it afresh.
void SetWarSubUnitTarget(SWarSubUnit& subUnit, int target);
// The figures a unit shows of the root's figure count by its third kind: at least 1.
[[nodiscard]] int GetWarUnitFigureCount(int rootFigures, int thirdKind);
