// The two lists the army commands run modally: the troop-type list a unit's new kind is chosen
// from (the troop types, the siege weapons or the ships, by the kind being chosen), and the unit
// list whose rows are ticked for a retreat, a split or a send. Headless players install an answer
// in place of the windows. Main thread only.
#pragma once

#include <vector>

class CButai;

// The kinds of the troop-type list: main types, second kinds, third kinds.
enum class EHeikaListKind { kMain, kSecond, kThird };

// The answers of a troop-type run besides a type: closed without a choice, and confirmed with no
// row marked.
inline constexpr int kHeikaListClosed = -1;
inline constexpr int kHeikaListNoneMarked = -2;

// The chosen type (one of types), or one of the two answers above. The main types' list shows
// the unit's own columns.
[[nodiscard]] int RunHeikaChoiceList(EHeikaListKind kind, const std::vector<int>& types, const CButai* unit = nullptr);
// The ticked units (at most limit when limit is above 0), in the order of units; empty when the
// list was closed or cancelled.
[[nodiscard]] std::vector<int> RunButaiMarkList(int captionId, const std::vector<int>& units, int limit);

// An answer in place of the two windows (either may be null: that window runs).
struct SArmyChoiceListDouble {
    int (*heika)(EHeikaListKind kind, const std::vector<int>& types) = nullptr;
    std::vector<int> (*butai)(int captionId, const std::vector<int>& units, int limit) = nullptr;
};
void InstallArmyChoiceListDouble(const SArmyChoiceListDouble& answer);
[[nodiscard]] SArmyChoiceListDouble GetArmyChoiceListDouble();
// The headless players' answer: each list closed without a choice.
[[nodiscard]] SArmyChoiceListDouble ArmyChoiceListsClosed();
