// Candidate lists by post and place: the cities within an officer's command scope for a command
// family, the officers he may employ in a city, the appointment candidates for key retainers
// and governors, and the small city and corps lists that the council, appointment and
// development commands start from. Every builder empties its output first unless it is said to
// append, appends in the order of its walk and never sorts; none changes a record.
//
// Command families: 0 domestic development and provisions trade, 1 military development, 2
// investigation, recruiting, rumour and scouting, 3 diplomacy, winning over towns and surrender
// advice, 4 appointments.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CGundan;

void ListBushouScopeCities(std::vector<CCity*>& cities, int officerId, int family, bool forceWide);
// Appends the officers of the city whom the actor may employ (the list is not emptied).
void AddEligibleBushouInCity(int actorId, std::vector<CBushou*>& officers, int cityId, int family, bool includePlayer);
void ListEligibleBushouInCity(int actorId, std::vector<CBushou*>& officers, int cityId, int family, bool includePlayer);
void ListEligibleBushouInCities(int actorId, std::vector<CBushou*>& officers, const std::vector<CCity*>& cities,
                                int family, bool includePlayer);
void ListJuushinCandidates(std::vector<CBushou*>& officers, int appointerId, const std::vector<CCity*>& cities);
void ListTaishuCandidates(std::vector<CBushou*>& officers, const std::vector<CCity*>& cities, int cityId);
void ListForceCitiesOfBushou(std::vector<CCity*>& cities, int officerId);
void ListGundanCitiesOfBushou(std::vector<CCity*>& cities, int officerId);
void ListForceAndBorderCities(std::vector<CCity*>& cities, int officerId);
void ListCitiesOfForces(std::vector<CCity*>& cities, const std::vector<int>& forces);
void ListForceGundans(std::vector<CGundan*>& corps, int officerId, bool withoutRulersGundan);
void FilterGundansForHyoujou(std::vector<CGundan*>& out, const std::vector<CGundan*>& corps);
void FilterCitiesForHyoujou(std::vector<CCity*>& out, const std::vector<CCity*>& cities);
void ListGundanLeaderCities(std::vector<CCity*>& cities, const std::vector<CGundan*>& corps);
// The officer who speaks a notice of the kind: kinds 0, 4 and 7 give the player's officer; kinds
// 3 and 6 look among the officers whom officer A may employ for the family given as the value,
// kinds 1, 2, 5 and 8 among those of officer B. The one with the highest war ability (halved while
// unwell) speaks; among equals the player's officer when he is one of them, else the lowest id.
// Without a candidate, and for any other kind, officer B speaks.
[[nodiscard]] int PickAdviserBushou(int officerA, int officerB, int value, int kind);
// One city of the list (null entries skipped) belongs to the force through its corps.
[[nodiscard]] bool HasCityOfForce(const std::vector<CCity*>& cities, int forceId);
// The signed shortfall of the city's value below its next building step in the group (0
// commerce, 1 agriculture, 2 culture); 0 when every slot is built or none waits with a kind.
[[nodiscard]] int GetCityNaiseiShortfall(int cityId, int group);
