// Who comes first among officers by age and standing, and the few officer values that the fixed
// officer orderings weigh: the eldest of a list, a parent's eldest son and daughter, the soldiers
// an officer may lead and whether the gauge rules pass him over.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;

// The id of the first officer of the list by seniority: the older first, at equal age a ruler
// (post code 0), then the larger standing total, then the lower id. Null entries are passed
// over; -1 for a list without officers.
[[nodiscard]] int GetFirstBushouBySeniority(std::vector<CBushou*> list);

// The parent's eldest son (two-valued byte 0) and eldest daughter (any other value): the lower id
// at equal age; the parent's own id when he has none; -1 for null.
[[nodiscard]] int GetBushouEldestChild0(const CBushou* parent);
[[nodiscard]] int GetBushouEldestChild1(const CBushou* parent);

// The soldiers he may lead (his troop capacity, 0-30000; 0 without a force).
[[nodiscard]] int GetBushouRankScore(const CBushou* officer);
[[nodiscard]] int GetBushouRankScoreById(std::uint32_t id);

// The gauge rules pass him over: null, not serving, the player's officer, a ruler, in a force
// without a ruler, or the ruler's parent, child, spouse or sworn brother.
[[nodiscard]] bool IsBushouLoyaltyExempt(const CBushou* officer);
