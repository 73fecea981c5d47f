// The forces a force may address with each diplomacy proposal, the cities that may buy or sell
// food with the most each can trade and the check of a purchase, and the redistribution of
// pooled gold and food over a force's cities with the check of the plan. Lists are emptied first;
// force lists walk the force ids in order. None changes a record.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CCity;
class CForce;

void ListShinzenTargets(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListYoukyuuTargets(std::vector<CForce*>& out, int forceA, int demandType, bool skipLetterTest);
void ListDoumeiTargets(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListHakiTargets(std::vector<CForce*>& out, int forceA);
void ListTeisenTargets(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListYouseiTargets(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListKankokuTargets(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
// The same for the officer's force, with the letter test.
void ListShinzenTargetsOfBushou(std::vector<CForce*>& out, int officerId);
void ListYoukyuuTargetsOfBushou(std::vector<CForce*>& out, int officerId, int demandType);
void ListDoumeiTargetsOfBushou(std::vector<CForce*>& out, int officerId);
void ListHakiTargetsOfBushou(std::vector<CForce*>& out, int officerId);
void ListTeisenTargetsOfBushou(std::vector<CForce*>& out, int officerId);
void ListYouseiTargetsOfBushou(std::vector<CForce*>& out, int officerId);
void ListKankokuTargetsOfBushou(std::vector<CForce*>& out, int officerId);

void ListHyourouKounyuuCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities);
void ListHyourouBaikyakuCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities);
void ListHyourouKounyuuAmounts(std::vector<int>& out, const std::vector<CCity*>& cities);
void ListHyourouBaikyakuAmounts(std::vector<int>& out, const std::vector<CCity*>& cities);
// A purchase may not spend all the gold of a city with 100 or more gold and some food (reason 0).
bool CheckHyourouTradeAmount(int* reason, int officerId, int cityId, int goldAfter);

// The redistribution dialog's amounts per city (gold first, food second); a city without an
// entry counts as 0.
struct SSaibunpaiEntry {
    int cityId = -1;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
[[nodiscard]] std::vector<SSaibunpaiEntry>& GetSaibunpaiEntries();
[[nodiscard]] bool CompareSaibunpaiFirstAmount(const CCity* a, const CCity* b);
[[nodiscard]] bool CompareSaibunpaiSecondAmount(const CCity* a, const CCity* b);
// Spreads the pool over the cities on top of their amounts: the largest amount first, rounds of
// max(1, pool / cities) a city, none past 1000000; the new amounts in the order of the list.
void SpreadCityAmounts(std::vector<int>& out, const std::vector<CCity*>& cities, int pool,
                       const std::function<std::uint32_t(const CCity*)>& amountOf);
void DistributeSaibunpaiFirstAmount(std::vector<int>& out, const std::vector<CCity*>& cities, int pool);
void DistributeSaibunpaiSecondAmount(std::vector<int>& out, const std::vector<CCity*>& cities, int pool);
bool CheckSaibunpaiPlan(int* reason, const std::vector<CCity*>& cities, const std::vector<int>& firstPlanned,
                        const std::vector<int>& secondPlanned);
