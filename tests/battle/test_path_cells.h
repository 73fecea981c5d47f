// A unit's path of given cells for tests that read a path without searching one: the cells and
// nodes live in this object, and the unit forgets them when it goes.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "battle/war_unit.h"

namespace zorel::test {

class TestPathCells {
public:
    static constexpr std::size_t kMax = 16;

    TestPathCells(CWarUnit& unit, std::initializer_list<std::pair<int, int>> cells) : unit_(unit) { Set(cells); }
    ~TestPathCells() { Forget(); }
    TestPathCells(const TestPathCells&) = delete;
    TestPathCells& operator=(const TestPathCells&) = delete;

    // The unit's path becomes these cells, first to last (none: an empty path).
    void Set(std::initializer_list<std::pair<int, int>> cells) {
        Forget();
        CWarPathList& list = unit_.path.cells;
        std::size_t n = 0;
        for (const auto& [cx, cz] : cells) {
            if (n == kMax) break;
            cells_[n] = SWarGridCell{};
            cells_[n].cx = cx;
            cells_[n].cz = cz;
            SWarGridNode& node = nodes_[n];
            node = SWarGridNode{};
            node.cell = &cells_[n];
            node.prev = list.tail;
            list.tail->next = &node;
            list.tail = &node;
            ++list.count;
            ++n;
        }
        unit_.waypoint = list.First();
    }

    // The node of the n-th cell given.
    [[nodiscard]] SWarGridNode* Node(std::size_t n) { return &nodes_[n]; }

private:
    void Forget() {
        unit_.path.cells.Init();
        unit_.waypoint = nullptr;
        unit_.lookaheadWaypoint = nullptr;
    }

    CWarUnit& unit_;
    std::array<SWarGridCell, kMax> cells_{};
    std::array<SWarGridNode, kMax> nodes_{};
};

}  // namespace zorel::test
