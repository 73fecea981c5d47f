/*
 * Looks up the story chart's cards in two typed tables: a grid cell holds a row number of the
 * entry table, and that row's first three columns hold the card's scenario and its two links.
 * Attach points both tables into the given pack, which must stay loaded while they are read, and
 * ends with both or neither. The cell lookups go through CellEntryRow, and a cell without an entry
 * answers -1.
 */
#include "setup/hero_chart_data.h"

#include <cstdint>

#include "app/archive_pack.h"

namespace {

// A signed byte cell, 0 for a column of another type or a cell outside the table.
int ByteCell(const CXLSBinary& table, int row, int column) {
    if (row < 0 || column < 0 || table.ColumnType(static_cast<std::uint32_t>(column)) != kXlsSigned8) return 0;
    const std::uint8_t* cell = table.XlsCellAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    return cell == nullptr ? 0 : static_cast<int>(static_cast<std::int8_t>(*cell));
}

int ScenarioOrNone(int value) { return value >= 0 && value <= 99 ? value : -1; }

}  // namespace

bool CHeroChartData::Attach(const CArchivePack& pack) {
    // Emptied before the first check, so that a refused pack does not leave the tables of an
    // earlier one in place.
    Clear();
    if (pack.GetCount() < 2) return false;
    const void* grid = pack.GetItem(0);
    const void* entries = pack.GetItem(1);
    if (grid == nullptr || entries == nullptr) return false;
    // A table with another magic or version still reads; only one that does not fit is refused.
    (void)grid_.XlsAttach(grid, pack.GetItemSize(0));
    (void)entries_.XlsAttach(entries, pack.GetItemSize(1));
    if (!IsReady() || grid_.RowCount() == 0 || entries_.RowCount() == 0) {
        Clear();
        return false;
    }
    return true;
}

void CHeroChartData::Clear() {
    grid_ = CXLSBinary{};
    entries_ = CXLSBinary{};
}

int CHeroChartData::CellEntryRow(int row, int column) const {
    if (row < 0 || row >= kHeroChartRows || column < 0 || column >= kHeroChartColumns) return -1;
    if (row >= grid_.RowCount()) return -1;
    const std::uint8_t* cell = grid_.ColumnType(static_cast<std::uint32_t>(column)) == kXlsSigned8
                                   ? grid_.XlsCellAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column))
                                   : nullptr;
    if (cell == nullptr) return -1;
    // Read as signed, so a byte of 0xFF is -1 and counts as an empty cell.
    const int e = static_cast<std::int8_t>(*cell);
    return e >= 0 && e < entries_.RowCount() ? e : -1;
}

int CHeroChartData::ChartCellScenario(int row, int column) const {
    const int e = CellEntryRow(row, column);
    return e < 0 ? -1 : ScenarioOrNone(ByteCell(entries_, e, 0));
}

int CHeroChartData::ChartCellLink(int row, int column, int k) const {
    const int e = CellEntryRow(row, column);
    if (e < 0 || k < 0 || k > 1) return -1;
    // Column 0 is the scenario, so link 0 is read from column 1 and link 1 from column 2.
    return ScenarioOrNone(ByteCell(entries_, e, k + 1));
}
