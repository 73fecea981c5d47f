// The hero-story chart's layout (archive entry 847): a pack whose item 0 is the grid table, three
// rows by 34 columns of signed bytes naming a row of the entry table (-1 for an empty cell), and
// whose item 1 is the entry table, one row per card: the scenario, then the two scenarios that the
// card leads to. Both are typed tables read in place from the loaded pack.
#pragma once

#include "app/xls_binary.h"

class CArchivePack;

inline constexpr int kHeroChartDataEntry = 847;
inline constexpr int kHeroChartPartsEntry = 1063;
inline constexpr int kHeroChartRows = 3;
inline constexpr int kHeroChartColumns = 34;
inline constexpr int kHeroChartCells = kHeroChartRows * kHeroChartColumns;

class CHeroChartData {
public:
    // Points the two tables at items 0 and 1 of a pack loaded whole. False, and nothing kept, when
    // the pack has fewer than two items or either item is not a table that fits inside it.
    [[nodiscard]] bool Attach(const CArchivePack& pack);
    void Clear();
    [[nodiscard]] bool IsReady() const { return grid_.IsAttached() && entries_.IsAttached(); }

    // The entry row of the cell, -1 for an empty cell: -1 itself, a cell outside the grid, and a
    // value that is not a row of the entry table.
    [[nodiscard]] int CellEntryRow(int row, int column) const;
    // The scenario of the cell (0-99), -1 for none.
    [[nodiscard]] int ChartCellScenario(int row, int column) const;
    // Link k (0 or 1) of the cell's entry (0-99), -1 for none.
    [[nodiscard]] int ChartCellLink(int row, int column, int k) const;

    [[nodiscard]] const CXLSBinary& Grid() const { return grid_; }
    [[nodiscard]] const CXLSBinary& Entries() const { return entries_; }

private:
    CXLSBinary grid_;
    CXLSBinary entries_;
};
