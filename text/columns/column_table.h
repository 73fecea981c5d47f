// The row of a list column catalogue, shared by every kind of list.
#pragma once

namespace columns {

// Text anchors: top-left, top-centre, top-right.
inline constexpr int L = 0;
inline constexpr int C = 3;
inline constexpr int R = 6;
inline constexpr int kNoHeader = -1;
inline constexpr int kDefaultWidth = 4;

struct SColumnRow {
    int header;  // system text id, kNoHeader for none
    int width;   // width class, units of 10 pixels
    int anchor;
    int sort;    // 1 ascending first, 0 descending first, -1 counts as ascending
};

}  // namespace columns
