// Who may be offered by the council, personnel and reward commands: the members of a force,
// corps or city council, the leaders and seats for a new corps, the viceroy candidates of each
// corps, the officers on missions a post-holder may recall, the treasures in the force's store,
// the ranks an officer may grant and those already held, whether an officer may be rewarded and
// the kinship class of two officers. Every builder empties its list first and never sorts.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CGundan;
class CItem;
class CRank;

inline constexpr int kHyoujouForce = 40;
inline constexpr int kHyoujouGundan = 41;
inline constexpr int kHyoujouCity = 42;

// Kind 40 force, 41 the corps, 42 the city; another kind leaves the list empty.
void ListHyoujouMembers(std::vector<CBushou*>& out, int chair, int kind, int corpsOrCity);
void ListSeiryokuHyoujouMembers(std::vector<CBushou*>& out, int chair);
void ListGundanHyoujouMembers(std::vector<CBushou*>& out, int chair, int corpsId);
void ListToshiHyoujouMembers(std::vector<CBushou*>& out, int chair, int cityId);
void ListGundanShinsetsuLeaders(std::vector<CBushou*>& out, int officerId);
void ListGundanShinsetsuCities(std::vector<CCity*>& out, int officerId);
void ListTotokuCandidates(std::vector<std::vector<CBushou*>>& out, const std::vector<CGundan*>& corps);
void ListNinmuKaijoCandidates(std::vector<CBushou*>& out, int officerId);
// The items in the store of the officer's force, less those of kind 23.
void ListForceStoreItems(std::vector<CItem*>& out, int officerId);
// The serving officers of the cities of the officer's force, city by city; rulers left out with
// withoutRulers.
void ListKanshakuCandidatesByCity(std::vector<CBushou*>& out, int officerId, bool withoutRulers);
// The ranks below the granter's grade, not reserved and (unless allowHeld) held by nobody of his
// force; empty for a granter without a rank.
void ListKanshakuRanks(std::vector<CRank*>& out, int granter, bool allowHeld);
// The serving officers of the force's cities, rulers left out, who hold a rank; and their ranks.
void ListRankedBushou(std::vector<CBushou*>& out, int officerId);
void ListHeldRanks(std::vector<CRank*>& out, int officerId);
[[nodiscard]] bool IsBushouRewardable(int officerId);
// 4 parent and child, 3 spouses, 2 the same father or mother or b leads a's sworn group, 1 b is
// a's family head, 0 otherwise or when they serve different forces.
[[nodiscard]] int GetBushouKinshipClass(int a, int b);
