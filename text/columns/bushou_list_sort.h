// Sorting a list of officers by an officer column with the list sort: the officer sort state is
// set first (and left so), as every list that sorts by a column does.
#pragma once

#include <algorithm>
#include <vector>

#include "rules/list_sort.h"
#include "text/columns/bushou_columns.h"

// Any list of officer pointers with begin() and end(); reference -1 is the player's officer.
template <class List>
void SortBushouListByColumn(List& list, int column, bool ascending, int reference = -1) {
    std::vector<CBushou*> sorted(list.begin(), list.end());
    SetBushouSortState(column, ascending ? 1 : 0, reference);
    SortRecordList(sorted, CompareBushouByColumn);
    std::copy(sorted.begin(), sorted.end(), list.begin());
}
