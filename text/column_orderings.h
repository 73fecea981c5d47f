// The fixed orderings of officer lists: each a less-than over two officer records (true when the
// first goes before the second), used with the stable list sort (rules/list_sort.h) by the rule,
// command or turn step that ranks its officers. Several measure against the officer sort
// reference, which the caller sets before sorting. b is never null; a rule "X first" decides
// only when X holds for one of the two and not for the other.
#pragma once

class CBushou;

// The officer whom the reference orderings measure against (-1 none), shared with the officer
// list's column comparator.
extern int g_BushouSortReference;
// Back to none (tests and the start of play).
void ResetBushouSortReference();

// The quarter-month gold step: officers whom the gauge rules pass over first, the larger gauge,
// the smaller id (equal ids: true).
[[nodiscard]] bool CompareBushouByPayPriority(const CBushou* a, const CBushou* b);
// The soldiers he may lead, his effective abilities 0, 1 and 2 in turn (all larger first), then
// the smaller full-name reading byte by byte.
[[nodiscard]] bool CompareBushouByRankScore(const CBushou* a, const CBushou* b);
// The larger worth for an appointment (GetBushouWorthScore), then the smaller id: the officers
// a diplomacy mission's estimate weighs, the candidates of a recommendation.
[[nodiscard]] bool CompareBushouByWorth(const CBushou* a, const CBushou* b);
// The army organisation's officer list: the larger standing (the soldiers he may lead,
// GetBushouTroopCapacity), the larger effective abilities 0,
// 1 and 2 in turn, then the name reading byte by byte, answering true for equal readings (so of
// two officers alike in every key the later one of a merge goes first).
[[nodiscard]] bool CompareBushouByStanding(const CBushou* a, const CBushou* b);
// The larger sum of effective abilities 0-2, then the larger id.
[[nodiscard]] bool CompareBushouByAbilitySum(const CBushou* a, const CBushou* b);
// Relative to the reference: an officer with a bond to him before one without; two different
// bonds compare as equal. Between equal bonds: the higher bond level, the best ability, the sum
// of the four abilities, the reference's closeness toward him (all larger first), the smaller id.
[[nodiscard]] bool CompareBushouByBondWithReference(const CBushou* a, const CBushou* b);
// Choosing among a force's officers (the speaker of a notice, a ruler's successor): the
// reference never goes before another; then the ruler, officers outside the player's force
// (while he has one), free officers (post 14), prominent officers, officers the player's officer
// does not know (while there is one), the best and the sum of base abilities 0-2 (larger first),
// the smaller id.
[[nodiscard]] bool CompareBushouForSuccession(const CBushou* a, const CBushou* b);
// Relative to the reference: the best ability first, then officers present in his present city,
// then the larger closeness toward him, then the smaller id.
[[nodiscard]] bool CompareBushouByIntimacyWithReference(const CBushou* a, const CBushou* b);
// The older, a ruler, the larger standing total (officer column 108), the smaller id.
[[nodiscard]] bool CompareBushouBySeniority(const CBushou* a, const CBushou* b);
// Relative to the reference, by how near kin he is: fixed heirs, children, grandchildren,
// siblings, father, mother, spouses, family, sworn group, then everybody else by service, merit
// and age.
[[nodiscard]] bool CompareBushouByKinship(const CBushou* a, const CBushou* b);
// Relative to the reference (the heir of a dead officer): his children by father, by mother,
// his spouses, those who share his father, his mother; the older; the reference's larger
// closeness toward him; the smaller id.
[[nodiscard]] bool CompareBushouByFamilyOfReference(const CBushou* a, const CBushou* b);
// Relative to the reference: spouses, father, mother, siblings, the older, the larger id.
[[nodiscard]] bool CompareBushouByRelativesOfReference(const CBushou* a, const CBushou* b);
// The larger post code, officers other than the player's, the smaller id.
[[nodiscard]] bool CompareBushouByPostThenId(const CBushou* a, const CBushou* b);
// Governors (post 8) first, the larger merit, the smaller id.
[[nodiscard]] bool CompareBushouForGovernorRanking(const CBushou* a, const CBushou* b);
// The smaller post code, the smaller standing (officer column 121), the larger rank class, the
// smaller id.
[[nodiscard]] bool CompareBushouByPostAndStanding(const CBushou* a, const CBushou* b);
// Post 1, then post 2 first; the smaller rank class; the larger effective ability 3; the smaller id.
[[nodiscard]] bool CompareBushouForKeyRetainerA(const CBushou* a, const CBushou* b);
// Post 3 first; rulers of a force; the larger effective ability 0; the smaller id.
[[nodiscard]] bool CompareBushouForKeyRetainerB(const CBushou* a, const CBushou* b);
// Post 1, 2, 3 first; the smaller standing; the smaller rank class; the larger effective
// ability 3; the smaller id.
[[nodiscard]] bool CompareBushouForKeyRetainerC(const CBushou* a, const CBushou* b);
// The end of the game: the larger closeness toward the player's officer (while there is one),
// the earlier birth year, the smaller id.
[[nodiscard]] bool CompareBushouByCloseness(const CBushou* a, const CBushou* b);
