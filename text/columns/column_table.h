// The row of a list column catalogue, shared by every kind of list.
#pragma once

#include "text/text_tables.h"

namespace columns {

// Text anchors: top-left, top-centre, top-right.
inline constexpr int L = 0;
inline constexpr int C = 3;
inline constexpr int R = 6;
inline constexpr int kNoHeader = -1;
inline constexpr int kDefaultWidth = 4;
// The system texts the cells of every kind of list share: none, yes, no, and the word that joins
// two names.
inline constexpr int kNoneText = 648;
inline constexpr int kYesText = 996;
inline constexpr int kNoText = 995;
inline constexpr int kJoinText = 1003;

struct SColumnRow {
    int header;  // system text id, kNoHeader for none
    int width;   // width class, units of 10 pixels
    int anchor;
    int sort;    // 1 ascending first, 0 descending first, -1 counts as ascending
};

// The row of a column in a catalogue, null outside it; and what a catalogue gives for a row
// (or for no row: the empty header, the default width, the left anchor, ascending).
template <int N>
[[nodiscard]] const SColumnRow* RowOf(const SColumnRow (&rows)[N], int column) {
    return column >= 0 && column < N ? &rows[column] : nullptr;
}
[[nodiscard]] inline const char* HeaderOf(const SColumnRow* row) {
    return row != nullptr && row->header != kNoHeader ? GetSystemText(row->header) : EmptyText();
}
[[nodiscard]] inline int WidthOf(const SColumnRow* row) { return row != nullptr ? row->width : kDefaultWidth; }
[[nodiscard]] inline int AnchorOf(const SColumnRow* row) { return row != nullptr ? row->anchor : L; }
[[nodiscard]] inline int SortOf(const SColumnRow* row) { return row != nullptr ? row->sort : 1; }

// The byte-wise order of two texts (a is copied first, since both may come from one buffer):
// ascending a < b, else a > b.
[[nodiscard]] bool TextBefore(const char* a, const char* b, bool ascending);

}  // namespace columns
