// The blocked areas of a battle on a kind-27 stage: up to 32 rectangles round marker cells of the
// stage, each there by a repeatable chance of the battle base, so every battle fought on one
// battle base shows the same areas. The two small kinds halve a unit's pace, the two large ones
// close their cells.
#pragma once

#include <array>
#include <cstdint>

// One kind of area: the stage marker cell kind, the chance in percent and the half extents.
struct SBlockAreaKind {
    int kind;
    int markerCell;
    int percent;
    int halfX;
    int halfZ;
};

// The four kinds 0-3 (pinned by a test).
[[nodiscard]] const std::array<SBlockAreaKind, 4>& GetBlockAreaKinds();

// The repeatable chance of a marker: a draw below 100 from the battle base's key (0 without a
// battle base) and the cell, over a period of 65000 days, is below the percent.
[[nodiscard]] bool RollBlockAreaChance(int percent, int cx, int cz);

class CWarBlockAreas {
public:
    static constexpr int kAreas = 32;
    struct Area {
        std::int32_t kind = -1;
        std::int32_t cx = 0;
        std::int32_t cz = 0;
    };
    // Every area free.
    void Empty();
    // On a kind-27 stage, the areas from the stage's marker cells (x outer, z inner); the
    // markers past the 32nd accepted area are dropped.
    void Populate();
    // The cell lies in an area of kind 0 or 1, or of kind 2 or 3; bounds included.
    [[nodiscard]] bool IsInSmallArea(int cx, int cz) const;
    [[nodiscard]] bool IsInLargeArea(int cx, int cz) const;
    std::array<Area, kAreas> areas{};

private:
    [[nodiscard]] bool IsInAreaOf(int cx, int cz, int firstKind) const;
};
