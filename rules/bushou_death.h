// The death of an officer, whatever its cause: the one procedure that tells the player when the
// officer mattered to him, hands on what he held (post, force, mission letter, items, bonds,
// marriages, sworn group), and lets the officers bound to him turn against his killer. Beside
// it the year in which an officer dies of age, his heir and the new name of a sworn group.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;

enum BushouDeathCause : int {
    kDeathByEvent = 0,
    kDeathInBattle = 1,
    kDeathByExecution = 2,
    kDeathOfAge = 3,
};

// The narrator of item and death notices.
inline constexpr int kNarratorBushou = 971;

// The officer dies. killer -1 none; corps goes to the end of his force; notice shows the
// messages, history writes the history entry; successor -1 lets the heir or the force's rule be
// chosen; the flag goes to the post change and to the player's side. Nothing for null.
void ProcessBushouDeath(CBushou* officer, int killerId, int corpsId, bool notice, bool history, int successorId,
                        int cause, bool flag);
// Cause 0 (a story event), flag 0; nothing for an id of 1300 or more.
void ProcessBushouDeathById(std::uint32_t id, int killerId, int corpsId, bool notice, bool history, int successorId);

// The officers bound to the dead turn against the killer (below 1300): bonds with him break, the
// avengers bear him a grudge and leave his force, the others think less of him.
void SettleBondsAfterDeath(CBushou* dead, int killerId, bool notice);

// The eldest of the list (the older, a ruler, the larger standing total, the lower id); -1 for an
// empty list.
[[nodiscard]] int PickSeniorBushou(const std::vector<CBushou*>& list);

// Who inherits the officer's items: a child, spouse or sibling (relation level above 1) not in
// the excluded list and not serving a force hostile to the given one, the first in heir order.
// -1 when none.
[[nodiscard]] int FindBushouHeir(const CBushou* officer, int forceId, const std::vector<CBushou*>& excluded);
[[nodiscard]] int FindBushouHeirById(std::uint32_t id, int forceId, const std::vector<CBushou*>& excluded);

// The year in which the month step lets him die of age; 0 for null.
[[nodiscard]] int GetBushouDeathYear(const CBushou* officer);
