// The achievement list: the 43 achievements of the play record, one row an achievement id, two
// tabs (the progress and the descriptions), shown view only from the system menu. A hovered
// line shows its unlocking condition without markup. Its row filler (ids 0-42, others left out)
// also fills the state-title list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/heika_columns.h"

inline constexpr int kJissekiListNoSort = kJissekiColumnCount;  // 8
inline constexpr int kJissekiListRowLimit = 43;                 // ids 0-42 make rows
inline constexpr int kJissekiListGuide = 85;
inline constexpr int kJissekiListConditionColumn = 7;
inline constexpr int kJissekiListPlainBytes = 64;

// A row of a list over plain ids (achievements, state titles): a fixed record per id 0-42.
struct SIchiranIdRecord {
    std::int32_t id = -1;
};
// The record of an id, null outside 0-42.
[[nodiscard]] const SIchiranIdRecord* GetIchiranIdRecord(int id);
// The records of the ids in their order, the ids outside 0-42 left out.
[[nodiscard]] std::vector<const SIchiranIdRecord*> GetIchiranIdRecords(const std::vector<int>& ids);

// Tab 0: system text 793; tab 1: 807; any other: 808.
[[nodiscard]] const char* GetJissekiTabLabel(int tab);

// The condition text without its markup, into out (NUL-terminated): an ESC and the letter R
// are dropped, an ESC before another byte is dropped with the two bytes after it (never past
// the end of the text); at most 63 bytes are read and the copy ends on a whole character.
void StripJissekiConditionMarkup(const char* text, std::array<char, kJissekiListPlainBytes>& out);

struct SJissekiListTraits {
    using Record = const SIchiranIdRecord;
    static constexpr int kNoSort = kJissekiListNoSort;
    static constexpr int kShownLimit = kJissekiListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = kJissekiListRowLimit;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 2;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetJissekiTabLabel(tab); }
    static const char* Header(int column) { return GetJissekiColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetJissekiColumnWidth(column); }
    static int Anchor(int column) { return GetJissekiColumnAlign(column); }
    static const char* Value(int column, const SIchiranIdRecord* row);
    // Every column starts ascending.
    static int DefaultDirection(int /*column*/) { return 1; }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const SIchiranIdRecord* a, const SIchiranIdRecord* b);
    static int RecordId(const SIchiranIdRecord* row) { return row != nullptr ? row->id : -1; }
};

// A line of the achievement list: every frame its cells take their texts again, and while the
// mouse is over it the condition column shows the plain text.
class CIchiranJissekiListLine : public CIchiranRecordLine<SJissekiListTraits> {
public:
    void Update() override;
    // The hovered line's plain condition (kept while the line shows it).
    std::array<char, kJissekiListPlainBytes> plainCondition{};
};

class CIchiranJissekiList : public CIchiranRecordList<SJissekiListTraits, CIchiranJissekiListLine> {
public:
    using Base = CIchiranRecordList<SJissekiListTraits, CIchiranJissekiListLine>;

    // Links the strip and the lines, the animated open; only checkedRecords emptied.
    void Open() override;
    // The rows of the ids 0-42 in the caller's order.
    void SetRowIds(const std::vector<int>& ids) { SetRows(GetIchiranIdRecords(ids)); }
    // View only, yet the lines still follow the mouse, so that the hovered one shows its plain
    // condition; a click on a line does nothing.
    void SetViewMode();
    // Tabs 0 and 1, the columns of tab 0.
    void SetTabs() { SetTabList({0, 1}); }
    // The row of achievement 0 on top (nothing when no row holds it).
    void SelectFirst() { ScrollToRecord(GetIchiranIdRecord(0)); }
};

// The system menu's view of all 43 achievements, with guide 85 on the caption and the close
// button alone.
void RunJissekiList();
