// Stand-in until the list views are built.
// The two list views the army commands run modally: the troop-type list a unit's new kind is
// chosen from, and the unit list whose rows are marked for a retreat, a split or a send. A run
// records itself in the call log ("HeikaList <kind> <count>", "ButaiList <caption> <count>
// <limit>") and ends at once with the answer a test or a scripted player has set: no choice
// (closed) unless one is scripted. Main thread only.
#pragma once

#include <vector>

// The kinds of the troop-type list: main types, second kinds, third kinds.
enum class EHeikaListKind { kMain, kSecond, kThird };

// The answers of a troop-type run besides a type: closed without a choice, and confirmed with no
// row marked.
inline constexpr int kHeikaListClosed = -1;
inline constexpr int kHeikaListNoneMarked = -2;

// The chosen type (one of types), or one of the two answers above.
[[nodiscard]] int RunHeikaChoiceList(EHeikaListKind kind, const std::vector<int>& types);
// The marked units (at most limit when limit is above 0), in the order of units; empty when the
// list was closed.
[[nodiscard]] std::vector<int> RunButaiMarkList(int captionId, const std::vector<int>& units, int limit);

// For tests and scripted players: the next troop-type run answers with this (a type the list may
// not hold is taken as closed); the next unit runs mark these rows (indexes into the units).
void ScriptHeikaChoice(int answer);
void ScriptButaiMarks(std::vector<int> rows);
// The limit the last unit run was given (0 none).
[[nodiscard]] int LastButaiMarkLimit();
void ResetProvisionalKindLists();
