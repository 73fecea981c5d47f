// The redistribution dialog's orderings of its cities when it spreads gold or food: the amount
// planned for the city in the map screen's redistribution list, larger first (compared unsigned;
// a city without an entry counts 0). Cities that the amounts do not separate keep their order.
#pragma once

#include <vector>

class CCity;

[[nodiscard]] bool CompareSaibunpaiCitiesByGold(const CCity* a, const CCity* b);
[[nodiscard]] bool CompareSaibunpaiCitiesByFood(const CCity* a, const CCity* b);

// Spreads a pool over the cities on top of the amounts the redistribution list plans for them,
// the richest first, in rounds of max(1, pool / cities) each, never past 1000000 a city; the new
// amount of each city in the order of the list.
void SpreadSaibunpaiGold(std::vector<int>& out, const std::vector<CCity*>& cities, int pool);
void SpreadSaibunpaiFood(std::vector<int>& out, const std::vector<CCity*>& cities, int pool);
