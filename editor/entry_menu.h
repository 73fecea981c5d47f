// What the registered-officer menu works on: the slots in use, which of its seven commands are
// offered, the reset of a slot and the deletion of registered officers.
#pragma once

#include <array>
#include <vector>

class CEntryBushou;

inline constexpr int kEntryMenuCommandCount = 7;
inline constexpr int kEntryFileLimit = 1000;

// The registered-officer slots in use (IsEntryBushouSlotNamed); firstFree, when given, takes the
// lowest free id, -1 when all 150 are used.
[[nodiscard]] int CountEntryBushouSlots(int* firstFree);

// Whether each command is offered, in button order (2942-2948): new, edit, delete, bulk birth-year
// change, export, import from files, import from exchange files.
[[nodiscard]] std::array<bool, kEntryMenuCommandCount> EntryMenuButtonsEnabled(int slotsInUse, int entryFiles, int exchangeFiles);

// The values of a new registered officer (face 1130, born 170, dies 229, abilities 50, tactic 6),
// the names empty; the id and the family head stay.
void WriteEntryBushouDefaults(CEntryBushou& entry);

// Registered officer N (700-849) back to an empty slot keeping his id, and his game record back to
// an unused officer's.
void ResetEntryBushou(int officerId);

// Asks message 10056 (default no); on yes each officer, in order, stops being anyone's parent,
// spouse, sworn brother, linked or affinity officer and his slot is reset; then the game copies
// follow and the edit data is written. No changes nothing.
enum class EEntryDelete { kRefused, kDeleted, kNotWritten };
[[nodiscard]] EEntryDelete DeleteEntryBushous(const std::vector<int>& officerIds);
