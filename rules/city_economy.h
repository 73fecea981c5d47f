// A city's economy: its gold and food income, the seniority pay of its officers, the gain rates
// that slow training and development as they grow, the food cost of troops, and the three daily
// upkeep steps over all cities (returning troops, recovery of the wounded, repair of walls and
// gates). Record twins give the neutral result for a null city, id twins for an id of 60 or more.
#pragma once

class CCity;

// One collection: (commerce + 1000) x (root of the population + 1200) x 11 / 10000; the food
// income uses agriculture and 13.
[[nodiscard]] int GetCityKinIncome(const CCity* city);
[[nodiscard]] int GetCityHyourouIncome(const CCity* city);
// The seniority scores of the serving officers of the city.
[[nodiscard]] int GetCityBushouScoreSum(const CCity* city);
[[nodiscard]] int GetCityNetKinIncome(const CCity* city);
[[nodiscard]] int GetCityNetKinIncomeById(int cityId);
// (9 - class) x 100 for rank classes 0-8, -1 otherwise.
[[nodiscard]] int GetKaikyuuSeniorityScore(int rankClass);

// Per-mille gain rates: training of troop kind 0-2 (100, 50, 25 past 1000 and 2000) and
// development (1000, 500 at prosperity level 2, 250 at level 3); 1000 for bad input.
[[nodiscard]] int GetCityJukurenGainRate(const CCity* city, int troopKind);
[[nodiscard]] int GetCityJukurenGainRateById(int cityId, int troopKind);
[[nodiscard]] int GetCityHaneiGainRateById(int cityId);

// The food that soldiers a and b eat at c food per unit (a unit is each started 90 soldiers),
// 20 % less when the city's key retainers have skill 8.
[[nodiscard]] int GetFoodCostWithSkillDiscount(int a, int b, int c, int cityId);
// The same cost, 20 % less when the city has a facility of kind 8.
[[nodiscard]] int GetCostWithFacilityDiscount(int a, int b, int c, int cityId);

// The map position of the city's place, each truncated; both 0 when the city or its place is
// missing.
void GetCityPosition(const CCity* city, int* x, int* z);
void GetCityPositionById(int cityId, int* x, int* z);

// Daily: the returning soldiers and wounded whose countdown ends arrive (hour 2), the wounded
// recover (hour 3), and the walls and gates are repaired by 10 (hour 5). Places in battle are
// left out of recovery and repair.
void SettleCityTroopPools();
void HealCityFushouhei();
void RepairTaikyuuDaily();
