// The officer column catalogue: header text, width class, anchor and default sort of each
// column, in column order.
#include <cstddef>
#include <iterator>

#include "text/columns/bushou_columns.h"
#include "text/columns/column_table.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::L;
using columns::C;
using columns::R;
using columns::kNoHeader;

// A row's position is its column number, so a row inserted in the middle renumbers the columns
// after it and breaks the numbers used in the value and sort code. The fields are header text id,
// width class, anchor and default sort: column 4 is text 1023, width 6, left, sort 1. Column 129
// alone has -1 as its sort. Header ids repeat, as 877 does for columns 78 to 81, so a header does
// not identify a column.
constexpr columns::SColumnRow kBushouRows[] = {
    {1054, 4, R, 1}, {1031, 4, L, 1}, {1032, 6, L, 1}, {1020, 4, L, 1}, {1023, 6, L, 1},        // 0-4
    {783, 8, L, 1}, {809, 12, L, 1}, {847, 4, L, 0}, {848, 6, L, 0}, {1012, 20, L, 1},          // 5-9
    {849, 12, C, 1}, {850, 4, C, 1}, {1045, 6, R, 1}, {1011, 6, R, 1}, {1058, 6, R, 1},         // 10-14
    {1002, 6, R, 1}, {1033, 6, C, 0}, {1016, 6, C, 0}, {851, 4, R, 1}, {852, 6, R, 1},          // 15-19
    {853, 4, R, 1}, {854, 4, C, 1}, {855, 8, R, 0}, {856, 8, R, 0}, {857, 8, R, 0},             // 20-24
    {858, 8, R, 0}, {859, 6, R, 0}, {860, 6, R, 0}, {861, 6, R, 0}, {862, 6, R, 0},             // 25-29
    {551, 4, R, 0}, {552, 4, R, 0}, {537, 4, R, 0}, {553, 4, R, 0}, {863, 8, R, 0},             // 30-34
    {864, 8, R, 0}, {865, 8, R, 0}, {866, 8, R, 0}, {867, 8, C, 0}, {868, 8, C, 0},             // 35-39
    {869, 8, C, 0}, {801, 10, C, 1}, {800, 4, C, 0},                                            // 40-42
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},     // 43-46 skills
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},     // 47-50
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},     // 51-54
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},     // 55-58
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},     // 59-62
    {873, 8, C, 0}, {773, 8, C, 0}, {925, 4, C, 0}, {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0}, // 63-67
    {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0}, {807, 40, L, 0}, {772, 6, R, 1}, {772, 6, R, 1}, // 68-72
    {772, 6, R, 1}, {874, 4, R, 0}, {806, 8, C, 0}, {875, 8, C, 1}, {876, 8, C, 1},             // 73-77
    {877, 28, C, 0}, {877, 8, C, 1}, {877, 8, C, 1}, {877, 8, C, 1}, {878, 8, C, 1},            // 78-82
    {879, 28, C, 1}, {880, 16, C, 1}, {881, 4, R, 0}, {882, 4, C, 0}, {883, 4, C, 0},           // 83-87
    {884, 4, C, 0}, {885, 4, C, 0}, {886, 8, C, 0}, {803, 4, C, 1}, {887, 6, C, 1},             // 88-92
    {888, 8, C, 0}, {889, 8, C, 0}, {890, 8, C, 0}, {891, 6, C, 1}, {892, 4, L, 1},             // 93-97
    {893, 6, R, 0}, {895, 6, R, 0}, {897, 6, R, 0}, {894, 8, R, 0}, {896, 8, R, 0},             // 98-102
    {898, 8, R, 0}, {899, 4, C, 0}, {900, 8, R, 0}, {901, 6, R, 0}, {902, 6, L, 0},             // 103-107
    {903, 6, R, 0}, {904, 8, C, 1}, {905, 4, R, 0}, {799, 4, L, 1}, {523, 12, C, 1},            // 108-112
    {906, 6, R, 0}, {522, 4, R, 0}, {907, 5, R, 0}, {1531, 8, R, 0}, {1533, 16, R, 1},          // 113-117
    {1534, 16, R, 1}, {524, 6, C, 1}, {525, 4, R, 0}, {1006, 4, R, 1}, {908, 4, R, 0},          // 118-122
    {815, 8, C, 1}, {520, 4, C, 1}, {909, 8, C, 1}, {910, 8, C, 1}, {781, 8, C, 0},             // 123-127
    {555, 8, C, 1}, {1007, 8, C, -1}, {1008, 8, R, 1}, {709, 4, C, 0}, {911, 12, C, 1},         // 128-132
    {912, 4, C, 0}, {913, 4, C, 0}, {1065, 4, L, 1}, {1094, 8, R, 0}, {1038, 10, R, 1},         // 133-137
    {1040, 10, R, 0}, {1039, 8, R, 0}, {517, 8, C, 1}, {1048, 6, R, 0}, {kNoHeader, 4, L, 0},   // 138-142
    {1050, 8, R, 0}, {1043, 4, R, 1}, {914, 4, R, 0}, {915, 8, R, 0}, {1049, 6, C, 0},          // 143-147
    {557, 6, R, 0}, {546, 4, R, 0}, {566, 4, C, 0}, {1056, 4, C, 0}, {503, 5, R, 0},            // 148-152
    {501, 6, R, 1}, {655, 4, C, 0}, {916, 4, R, 1}, {917, 6, C, 0}, {518, 8, R, 1},             // 153-157
    {568, 4, C, 0}, {1061, 4, L, 0}, {1095, 4, L, 1}, {809, 4, L, 1}, {1021, 8, L, 1},          // 158-162
    {809, 12, L, 1}, {1031, 4, L, 1}, {1032, 6, L, 1}, {1020, 4, L, 1}, {1023, 6, L, 1},        // 163-167
    {847, 4, L, 1}, {848, 6, L, 1}, {kNoHeader, 8, L, 1}, {kNoHeader, 4, L, 0},                 // 168-171
    {kNoHeader, 4, L, 0}, {1506, 4, R, 0}, {807, 56, L, 0}, {1501, 8, C, 0}, {1266, 8, C, 0},   // 172-176
    {1548, 4, C, 0}, {1488, 5, R, 1}, {1419, 8, C, 0}, {555, 8, C, 1}, {781, 8, C, 0},          // 177-181
    {1137, 8, C, 1}, {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0},          // 182-185
    {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0}, {1137, 8, C, 1},                                // 186-188
};

// Catches a missing or surplus row at compile time. It cannot notice two rows in the wrong order,
// so a change in the table also needs checking against the range comments at the line ends.
static_assert(std::size(kBushouRows) == kBushouColumnCount, "one row per officer column");

// Skills 0 to 19 fill these twenty columns. GetBushouColumnValue works from the same range,
// written there as 43 and 62, so both places have to change together.
constexpr int kSkillColumnFirst = 43;
constexpr int kSkillColumnLast = 62;

// The getters below reach the table through this one lookup, so the treatment of a column number
// outside the table is left to RowOf and the helpers that receive its result.
const columns::SColumnRow* Row(int column) { return columns::RowOf(kBushouRows, column); }

}  // namespace

const char* GetBushouColumnHeader(int column) {
    // The skill rows hold kNoHeader, so their title comes from the skill's name instead: column 45
    // shows the name of skill 2. This has to be decided before the table is asked.
    if (column >= kSkillColumnFirst && column <= kSkillColumnLast) return GetSkillName(column - kSkillColumnFirst);
    return columns::HeaderOf(Row(column));
}

// Skill columns need no special case here, nor for width and default sort, because their rows lack
// nothing but the header.
int GetBushouColumnAlign(int column) { return columns::AnchorOf(Row(column)); }

// Columns with the same header can differ in width: 161 and 163 both use text 809, but have widths
// 4 and 12.
int GetBushouColumnWidth(int column) { return columns::WidthOf(Row(column)); }

// The table's initial setting for a column. The sort in force at the moment is kept in
// SBushouColumnState and changed through SetBushouSortState.
int GetBushouColumnDefaultSort(int column) { return columns::SortOf(Row(column)); }
