// The figures of fallen soldiers: each plays its dying action and is deleted a fixed number of
// battle frames after it was handed over (120, 480 on a battle of ships). One table of 400 per
// battle, emptied when the battle root is set up or torn down and stepped once a battle frame.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

class CWarFigureExpiry {
public:
    static constexpr int kEntries = 400;
    static constexpr int kAge = 120;
    static constexpr int kAgeShips = 480;

    CWarFigureExpiry() {
        figures.fill(-1);
        ages.fill(0);
    }
    // Deletes every listed figure and empties the table.
    void Reset();
    // The same, when the battle root is torn down.
    void DestroyAll() { Reset(); }
    // The figure starts dying and waits in the first empty entry; with every entry taken it is
    // deleted at once. Nothing for -1.
    void Add(int figure);
    // Every waiting figure a frame older; those past the age are deleted.
    void Step();
    [[nodiscard]] int CountWaiting() const;

    std::array<std::int32_t, kEntries> figures{};
    std::array<std::int32_t, kEntries> ages{};
};
