// The redistribution dialog's orderings of its cities when it spreads gold or food: the amount
// planned for the city in the map screen's redistribution list, larger first (compared unsigned;
// a city without an entry counts 0). Cities that the amounts do not separate keep their order.
#pragma once

class CCity;

[[nodiscard]] bool CompareSaibunpaiCitiesByGold(const CCity* a, const CCity* b);
[[nodiscard]] bool CompareSaibunpaiCitiesByFood(const CCity* a, const CCity* b);
