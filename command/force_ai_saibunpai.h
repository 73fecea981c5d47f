// The plans of the redistribution handler: the new gold and food of the cities under one acting
// officer. The amount tables are indexed by city id (60 entries); only the listed cities are read
// and planned.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CCity;

using SaibunpaiAmounts = std::array<std::int32_t, 60>;

// Fronts: the computer force's front distance per city id (0-2: near a hostile force).
// Returns whether a new gold plan was made; otherwise planned equals present.
bool PlanGoldRedistribution(int officerId, const std::vector<CCity*>& cities, const SaibunpaiAmounts& present,
                            SaibunpaiAmounts& planned, std::int32_t total, const std::vector<int>& fronts);
// The same for food, in proportion to the cities' troops.
bool PlanFoodRedistribution(int officerId, const std::vector<CCity*>& cities, const SaibunpaiAmounts& present,
                            SaibunpaiAmounts& planned, std::int32_t total);
