// The stable sort of the game's record lists: a bottom-up merge over up to 25 bins of sorted
// runs, taking the elements off the front one by one. Orderings that are not strict (ones that
// may call each of two elements the first) rely on exactly this order of comparisons: the
// element of the later run is asked first, and it moves in front only when the ordering says
// so, so elements that the ordering does not separate keep their order.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace list_sort_detail {

// Merges the later run into the earlier one; the result is left in earlier, later is emptied.
template <class T, class Less>
void MergeRuns(std::vector<T>& earlier, std::vector<T>& later, std::vector<T>& scratch, Less& less) {
    if (later.empty()) return;
    scratch.clear();
    scratch.reserve(earlier.size() + later.size());
    std::size_t e = 0;
    std::size_t l = 0;
    while (e < earlier.size() && l < later.size()) {
        if (less(later[l], earlier[e])) {
            scratch.push_back(std::move(later[l++]));
        } else {
            scratch.push_back(std::move(earlier[e++]));
        }
    }
    for (; e < earlier.size(); ++e) scratch.push_back(std::move(earlier[e]));
    for (; l < later.size(); ++l) scratch.push_back(std::move(later[l]));
    earlier.swap(scratch);
    later.clear();
}

}  // namespace list_sort_detail

inline constexpr std::size_t kListSortBins = 25;

// Sorts the list by the ordering less(a, b) (true when a goes before b).
template <class T, class Less>
void SortRecordList(std::vector<T>& list, Less less) {
    if (list.size() < 2) return;
    std::array<std::vector<T>, kListSortBins> bins;
    std::vector<T> carry;
    std::vector<T> scratch;
    std::size_t used = 0;
    for (T& element : list) {
        carry.clear();
        carry.push_back(std::move(element));
        std::size_t bin = 0;
        for (; bin < used && !bins[bin].empty(); ++bin) {
            list_sort_detail::MergeRuns(bins[bin], carry, scratch, less);
            bins[bin].swap(carry);
        }
        if (bin == kListSortBins) {
            list_sort_detail::MergeRuns(bins[bin - 1], carry, scratch, less);
        } else {
            bins[bin].swap(carry);
            if (bin == used) ++used;
        }
    }
    for (std::size_t bin = 1; bin < used; ++bin) list_sort_detail::MergeRuns(bins[bin], bins[bin - 1], scratch, less);
    list.swap(bins[used - 1]);
}

// Merges the sorted list from into the sorted list into: each element of from goes in front of
// the first element of into that it goes before by less(a, b), the rest at the end; elements the
// ordering does not separate keep into's first. From is left empty; merging a list into itself
// changes nothing.
template <class T, class Less>
void MergeRecordList(std::vector<T>& into, std::vector<T>& from, Less less) {
    if (&into == &from) return;
    std::vector<T> scratch;
    list_sort_detail::MergeRuns(into, from, scratch, less);
}
