// The officer list: rows of officers with an optional number or mark, 56 preset column sets over
// the officer columns, two columns of its own (171 the row's number, 172 its mark), locked rows,
// a limit of ticks and OK only while the ticks differ from the starting ones.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/top_dlg_text.h"
#include "lists/record_list.h"
#include "text/columns/bushou_columns.h"

class CBushou;

inline constexpr int kBushouListNoSort = 189;
inline constexpr int kBushouListValueColumn = 171;
inline constexpr int kBushouListMarkColumn = 172;
inline constexpr int kBushouListTabPresets = 56;
inline constexpr int kBushouListRankingTab = 53;
// The set-up screens' tab set: the officer's own tabs, then five of the defaults.
inline constexpr int kBushouListSetupTab = 20;

// The label of an officer tab (system texts).
[[nodiscard]] const char* GetBushouTabLabel(int tab);

struct SBushouListTraits {
    using Record = CBushou;
    static constexpr int kNoSort = kBushouListNoSort;
    static constexpr int kShownLimit = kBushouListNoSort;
    static constexpr bool kKeepsHiddenIds = true;
    static constexpr int kIdLimit = 1300;
    static constexpr bool kOkByChange = true;
    static constexpr int kPresetCount = kBushouListTabPresets;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetBushouTabLabel(tab); }
    static const char* Header(int column);
    static int Width(int column);
    static int Anchor(int column);
    static const char* Value(int column, const CBushou* officer);
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context) { SetBushouSortState(column, direction, context); }
    static bool ComesBefore(const CBushou* a, const CBushou* b) { return CompareBushouByColumn(a, b); }
    static int RecordId(const CBushou* officer);
};

class CIchiranBushouListLine : public CIchiranRecordLine<SBushouListTraits> {
public:
    const char* CellText(int column) override;
    [[nodiscard]] int CellColour() const override;
    void SetHoverIds() override;

    BushouCellCallback cellTextFunction = nullptr;
    std::int32_t cellContext = -1;
    char valueText[64] = {};
};

// One entry of a ranked list: an officer, the number shown in column 171 and the flag that shows
// the fixed texts instead.
struct SBushouListEntry {
    std::int32_t officerId = -1;
    std::uint32_t value = 0;
    std::uint8_t asText = 0;
};

class CIchiranBushouList : public CIchiranRecordList<SBushouListTraits, CIchiranBushouListLine> {
public:
    using CCmnWindow::Setup;
    void Open() override;
    // Rows, mode, tabs, the cell text function and its context in every line, refreshed twice.
    void Setup(const std::vector<CBushou*>& officers, int listMode, int firstTab, bool withDefaults = true,
               BushouCellCallback cellText = &GetTopDlgParamText, int context = -1);
    // The ranked view: the entries' rows in mode 4 under tab 53 and the default tabs.
    void SetupFromEntries(const std::vector<SBushouListEntry>& entries);
    void SetRowsFromEntries(const std::vector<SBushouListEntry>& entries);
    // Tab 20 gives 20, 21, 3, 4, 5, 7, 8, 10; 19 gives 19 and those; otherwise t (up to 55), then
    // the default tabs 0-10 when asked for.
    void SetTabs(int firstTab, bool withDefaults);
    void SelectBushou(int officerId);
    void SetCheckedRows(const std::vector<CBushou*>& officers);
    // Locks the rows of these officers.
    void MarkRows(const std::vector<CBushou*>& officers);

    const char* HeaderText(int column) override;
    [[nodiscard]] int DefaultDirection(int column) const override;
    void SortRows() override;
};

// The officer list as the game's dialogs run it: built, opened, given the caption, set up,
// pre-ticked and locked, run over the filter and closed.
struct SBushouListRequest {
    std::vector<CBushou*> officers = {};
    int mode = kIchiranModeSingle;
    int firstTab = -1;
    bool withDefaults = true;
    BushouCellCallback cellText = &GetTopDlgParamText;
    int context = -1;
    std::vector<CBushou*> ticked = {};  // pre-ticked (mode 1) or scrolled to
    std::vector<CBushou*> locked = {};
    std::uint32_t maxChecked = 0xFFFFFFFFu;
    const char* caption = nullptr;
};
// True when the player confirmed; *chosen then holds the ticked officers (the chosen one first).
bool RunBushouList(const SBushouListRequest& request, std::vector<CBushou*>* chosen);
// The list in a choosing mode: the chosen officer's id, -1 when the player chose none.
[[nodiscard]] int RunBushouListChoice(const SBushouListRequest& request);

// Where nobody sits at the screen (the headless driver, the fuzz targets, the long runs), an
// installed answer stands in for the player and every officer list gives it at once, without a
// frame; null (the default) runs the real list.
using BushouListDouble = bool (*)(const SBushouListRequest& request, std::vector<CBushou*>* chosen);
void InstallBushouListDouble(BushouListDouble answer);
[[nodiscard]] BushouListDouble GetBushouListDouble();
// The answer of a player who takes the list as it opens: the first row in the choosing modes
// (nothing when it has no officer), the starting ticks confirmed in the others.
bool AnswerBushouListAsOpened(const SBushouListRequest& request, std::vector<CBushou*>* chosen);
