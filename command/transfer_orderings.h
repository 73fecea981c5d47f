// The orderings of a computer force's transfer plan: its cities by need, the governor
// candidates for a city, the officers by one ability and the staff by all four. The city and the
// governor orders read the transfer plan's reference city of the sort context. Each ordering
// compares a key of its element, so that a long list can be sorted over keys read once.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "rules/list_sort.h"

class CBushou;
class CCity;

// Keys compared in order, the first that differs deciding; the last is the id.
using SOrderKey = std::array<long long, 5>;

// The reference city last; then the cities nearer the front; then those without an officer;
// then the more troops; then the lower id.
[[nodiscard]] SOrderKey TransferCityKey(const CCity* c);
[[nodiscard]] bool CompareTransferCities(const CCity* a, const CCity* b);
// The player's officer first; then the better commander of the reference city's soldiers; then
// the lower id.
[[nodiscard]] SOrderKey TaishuCandidateKey(const CBushou* o);
[[nodiscard]] bool CompareTaishuCandidates(const CBushou* a, const CBushou* b);
// Rank classes below 7 (or none) first; then a key-retainer skill of the preferred kind (2, 0, 1);
// then the higher ability 1, 2 or 3; then the lower id.
[[nodiscard]] SOrderKey RetainerKey(const CBushou* o, int ability);
[[nodiscard]] bool CompareRetainersByAbility1(const CBushou* a, const CBushou* b);
[[nodiscard]] bool CompareRetainersByAbility2(const CBushou* a, const CBushou* b);
[[nodiscard]] bool CompareRetainersByAbility3(const CBushou* a, const CBushou* b);
// The higher sum of the four abilities; then the lower id.
[[nodiscard]] SOrderKey AbilitySumKey(const CBushou* o);
[[nodiscard]] bool CompareByAbilitySum(const CBushou* a, const CBushou* b);

// The kind (0-2) of the officer's key-retainer skill; -1 without one.
[[nodiscard]] int GetBushouJuushinSkillType(const CBushou* officer);

// The list in the order of its key, each element's key read once; the same order as the stable
// sort by the matching ordering.
template <class T, class Key>
void SortRecordListByKey(std::vector<T*>& list, Key key) {
    if (list.size() < 2) return;
    std::vector<std::pair<SOrderKey, T*>> keyed;
    keyed.reserve(list.size());
    for (T* e : list) keyed.emplace_back(key(e), e);
    SortRecordList(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}
