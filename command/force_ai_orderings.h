// The orderings of the computer forces' lists that are not tests over two records alone.
#pragma once

#include <functional>

class CCity;

// A road guard's target around a threatened city: a road node and its kind (0 the city itself,
// 1 a node on a road, 2 a place).
struct SSortieNodeTarget {
    int node = 0;
    int kind = 0;
};

// The road guards' targets: kind 0 first; then, when both or neither are of kind 1, the larger
// threat at the node (of the acting force), the smaller node index on equal threat; when exactly
// one is of kind 1, the smaller node index alone. The last rule is not transitive: the list sort's
// order of comparisons decides such lists.
struct SSortieNodeTargetOrder {
    std::function<int(int node)> threatAt;
    [[nodiscard]] bool operator()(const SSortieNodeTarget& a, const SSortieNodeTarget& b) const;
};

// The redistribution handler's cities: the more troops (with the units in the city) first, the
// lower id on equal troops; a null element is never moved ahead, nor anything ahead of it.
[[nodiscard]] bool CompareSaibunpaiCitiesByTroops(const CCity* a, const CCity* b);
