// The state-title list: one row a title id (0-42), one tab of the title's name and description,
// from which the player chooses the title his force is to bear.
#pragma once

#include <vector>

#include "lists/jisseki_list.h"
#include "text/columns/small_columns.h"

inline constexpr int kKingdomListNoSort = 4;

// Tab 0: system text 793; any other: 808.
[[nodiscard]] const char* GetKingdomTabLabel(int tab);

struct SKingdomListTraits {
    using Record = const SIchiranIdRecord;
    static constexpr int kNoSort = kKingdomListNoSort;
    static constexpr int kShownLimit = kKingdomListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = kJissekiListRowLimit;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 1;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetKingdomTabLabel(tab); }
    static const char* Header(int column) { return GetKokugouColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetSmallColumnWidth(SmallListKind::Kokugou, column); }
    static int Anchor(int column) { return GetSmallColumnAlign(SmallListKind::Kokugou, column); }
    static const char* Value(int column, const SIchiranIdRecord* row);
    // Every column starts ascending.
    static int DefaultDirection(int /*column*/) { return 1; }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const SIchiranIdRecord* a, const SIchiranIdRecord* b);
    static int RecordId(const SIchiranIdRecord* row) { return row != nullptr ? row->id : -1; }
};

class CIchiranKingdomList : public CIchiranRecordList<SKingdomListTraits> {
public:
    using CCmnWindow::Setup;
    // The rows of the titles 0-42 in the caller's order, single choice, the one tab.
    void Setup(const std::vector<int>& titles);
};

// The player's choice of a title among these: the chosen id, -1 when he left the list without one.
[[nodiscard]] int RunKingdomList(const std::vector<int>& titles);

// Where nobody sits at the screen, an installed answer stands in for the player and the list
// gives it at once; null (the default) runs the real list.
using KingdomListDouble = int (*)(const std::vector<int>& titles);
void InstallKingdomListDouble(KingdomListDouble answer);
[[nodiscard]] KingdomListDouble GetKingdomListDouble();
// The answer of a player who leaves the list without a choice: -1.
int AnswerKingdomListAsOpened(const std::vector<int>& titles);
