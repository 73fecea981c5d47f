// Which bond kind ties officer a to officer b: the bonds formed in play (a's six bond slots, or
// the player record's regard bytes when a is the player's officer) weighed against the four
// bond kinds that follow from family ties. Read from a's side only, so the answer for (a, b)
// need not be the answer for (b, a).
#pragma once

#include <cstdint>

class CBushou;

// The family bond kinds.
inline constexpr int kKizunaSworn = 5;
inline constexpr int kKizunaParent = 3;
inline constexpr int kKizunaSpouse = 4;
inline constexpr int kKizunaSibling = 6;

// The bond kind 0-99, -1 when none (also for a null or the same officer, or when either is the
// other's linked officer).
[[nodiscard]] int GetBushouKizunaId(const CBushou* a, const CBushou* b);
// The same by ids; an id of 1300 or more gives -1.
[[nodiscard]] int GetBushouKizunaIdById(std::uint32_t a, std::uint32_t b);
// Whether a bond kind 0-99 ties a to b.
[[nodiscard]] inline bool HasBushouKizuna(const CBushou* a, const CBushou* b) { return GetBushouKizunaId(a, b) >= 0; }
// The level 0-4 of a bond kind; -1 for a bad kind or a level outside 0-4.
[[nodiscard]] int GetKizunaLevel(int kizunaId);
