// Whom and what a force may approach beyond its own ranks: the officers it may recruit or scout,
// the forecasts of recruiting, scouting and investigation (a draw fixed for 30 days decides the
// outcome, the forecaster's insight whether he foresees it truly) and the towns it may court.
// Lists are emptied first unless said otherwise and follow the walk order.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CTown;

// Appends the officers of the list that force F may approach: not busy (a unit, an action of
// kind 30) unless asked, active, of no force or of one hostile to F, not barred from F, no ruler.
void AppendRecruitableBushou(std::vector<CBushou*>& out, int forceId, const std::vector<CBushou*>& list,
                             bool includeBusy);
// Appends the officers of the list outside states 6 and 7 and of kinds below 6.
void AppendActiveBushou(std::vector<CBushou*>& out, const std::vector<CBushou*>& list);
// The recruiting targets of the officer's force: the free and captive officers of its cities,
// and the approachable officers (with the free ones of an ownerless city) of the cities next to
// them.
void ListTouyouTargets(std::vector<CBushou*>& out, int officerId, bool includeBusy);
// Whether the officer with the id is among them (with servingOnly: and his corps belongs to a
// force), without the list.
[[nodiscard]] bool IsTouyouTarget(int officerId, bool includeBusy, int targetId, bool servingOnly);
// The scouting targets: approachable officers of hostile cities next to the force's.
void ListSakutekiTargets(std::vector<CBushou*>& out, int officerId, bool includeBusy);

// One forecast per candidate agent of whether he would win the target over; the draws and the
// true outcomes when asked.
void ForecastTouyou(int forecasterId, int targetId, const std::vector<CBushou*>& agents, std::vector<bool>& forecasts,
                    std::vector<int>* draws = nullptr, std::vector<bool>* outcomes = nullptr);
void ForecastSakuteki(int forecasterId, int targetId, const std::vector<CBushou*>& agents,
                      std::vector<bool>& forecasts, std::vector<int>* draws = nullptr);
// The candidates forecast to find something in the city; the forecasts and draws when asked,
// and (appended) whether each forecast is reliable. Nothing at all for a city of -1.
void ForecastChousa(int forecasterId, int cityId, const std::vector<CBushou*>& candidates,
                    std::vector<CBushou*>& succeeding, std::vector<bool>* forecasts = nullptr,
                    std::vector<int>* draws = nullptr, std::vector<bool>* reliable = nullptr);

// The towns that the force holding most of the cities may court; with ownSide its own towns
// too. A town reached through several cities is listed once.
void ListKaijuuTargets(std::vector<CTown*>& out, const std::vector<CCity*>& cities, bool ownSide);
// The day from which the town may be courted again.
[[nodiscard]] int GetTownKaijuuDay(const CTown& town);
