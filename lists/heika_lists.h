// The troop-type lists over the 40 troop-type records (record 39 standing for no equipment): the
// troop types (categories 0-2, four tabs, the unit columns 21 and 22 read from the caller's unit),
// the siege weapons (category 3) and the ships (category 4), two tabs each, which put their guide
// (92, 93) on the caption while open and give the saved one back. One line and one column set
// serve all three; the result is one troop-type id.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/heika_columns.h"

class CButai;
class CHeika;

enum class ETroopListKind : std::uint8_t { TroopTypes, SiegeWeapons, Ships };

inline constexpr int kHeikaListNoSort = kHeikaColumnCount;  // 23
inline constexpr int kHeikaNoneRecord = 39;
// The caption's guide ids at or above this one are not shown when given back.
inline constexpr int kHeikaShownGuideLimit = 139;

// Tab 0: system text 793; tab 1: 807; any other: 808.
[[nodiscard]] const char* GetHeikaTabLabel(int tab);

template <ETroopListKind K>
struct THeikaListTraits {
    using Record = CHeika;
    static constexpr int kNoSort = kHeikaListNoSort;
    static constexpr int kShownLimit = kHeikaListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 40;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = K == ETroopListKind::TroopTypes ? 4 : 2;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetHeikaTabLabel(tab); }
    static const char* Header(int column) { return GetHeikaColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetHeikaColumnWidth(column); }
    static int Anchor(int column) { return GetHeikaColumnAlign(column); }
    static const char* Value(int column, const CHeika* heika) { return GetHeikaColumnValue(column, heika, nullptr, nullptr); }
    static int DefaultDirection(int column) { return GetHeikaColumnDefaultSort(column); }
    static void SetSortState(int column, int direction, int /*context*/) {
        SHeikaColumnState& state = GetHeikaColumnState();
        state.sortColumn = column;
        state.sortAscending = direction;
    }
    static bool ComesBefore(const CHeika* a, const CHeika* b) { return CompareHeikaByColumn(a, b); }
    static int RecordId(const CHeika* heika);
};

// One line of the three lists: columns 21 and 22 are read for the line's unit.
template <ETroopListKind K>
class THeikaListLine : public CIchiranRecordLine<THeikaListTraits<K>> {
public:
    const char* CellText(int column) override {
        int key = 0;
        return GetHeikaColumnValue(column, this->row.record, &key, column >= 21 ? unitContext : nullptr);
    }
    const CButai* unitContext = nullptr;
};

template <ETroopListKind K>
class TIchiranHeikaList : public CIchiranRecordList<THeikaListTraits<K>, THeikaListLine<K>> {
public:
    using Base = CIchiranRecordList<THeikaListTraits<K>, THeikaListLine<K>>;
    // The troop types give every line the list's unit; the siege weapons and ships keep the
    // caption's guide and put theirs up (92, 93).
    void Open() override;
    // The siege weapons and ships give the kept guide back (shown below 139), then the close.
    void Close() override;
    // The troop types: (t, 0, 1) for a first tab t of 0-3, else (0, 1); the others (0, 1).
    void SetTabs(int firstTab = -1, int unused = 0);
    // The first checked troop type's id; -1 when none or the id is 40 or more.
    [[nodiscard]] int GetSelectedHeika() const;

    const CButai* unitContext = nullptr;
    std::int32_t savedGuideTextId = -1;
};

using CIchiranHeikaList = TIchiranHeikaList<ETroopListKind::TroopTypes>;
using CIchiranHeikiList = TIchiranHeikaList<ETroopListKind::SiegeWeapons>;
using CIchiranKansenList = TIchiranHeikaList<ETroopListKind::Ships>;

extern template struct THeikaListTraits<ETroopListKind::TroopTypes>;
extern template struct THeikaListTraits<ETroopListKind::SiegeWeapons>;
extern template struct THeikaListTraits<ETroopListKind::Ships>;
extern template class TIchiranHeikaList<ETroopListKind::TroopTypes>;
extern template class TIchiranHeikaList<ETroopListKind::SiegeWeapons>;
extern template class TIchiranHeikaList<ETroopListKind::Ships>;

// The system menu's view of a kind: view only, over the open filter, until the player closes it;
// a guide of 0 or more stands on the caption during the run.
void RunHeikaListView(ETroopListKind kind, const std::vector<CHeika*>& rows, int guide = -1);
