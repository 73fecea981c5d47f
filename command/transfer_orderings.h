// The orderings of a computer force's transfer plan: its cities by need, the governor
// candidates for a city, the officers by one ability and the staff by all four. The city and the
// governor orders read the reference city published for the sort.
#pragma once

class CBushou;
class CCity;

// The reference city last; then the cities nearer the front; then those without an officer;
// then the more troops; then the lower id.
[[nodiscard]] bool CompareTransferCities(const CCity* a, const CCity* b);
// The player's officer first; then the better commander of the reference city's soldiers; then
// the lower id.
[[nodiscard]] bool CompareTaishuCandidates(const CBushou* a, const CBushou* b);
// Rank classes below 7 (or none) first; then a key-retainer skill of the preferred kind (2, 0, 1);
// then the higher ability 1, 2 or 3; then the lower id.
[[nodiscard]] bool CompareRetainersByAbility1(const CBushou* a, const CBushou* b);
[[nodiscard]] bool CompareRetainersByAbility2(const CBushou* a, const CBushou* b);
[[nodiscard]] bool CompareRetainersByAbility3(const CBushou* a, const CBushou* b);
// The higher sum of the four abilities; then the lower id.
[[nodiscard]] bool CompareByAbilitySum(const CBushou* a, const CBushou* b);

// The kind (0-2) of the officer's key-retainer skill; -1 without one.
[[nodiscard]] int GetBushouJuushinSkillType(const CBushou* officer);
