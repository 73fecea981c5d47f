// The ordering of each city's officers in the month step that walks the cities: the higher grade
// (3, 2, 1, 0, then the officers without one) first, then the lower id.
#pragma once

class CBushou;

// True when a goes before b. A grade byte outside 0-3 and an id of 1300 or more count as -1.
[[nodiscard]] bool CompareBushouByGrade(const CBushou* a, const CBushou* b);
