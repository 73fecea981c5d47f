/*
 * Supplies the officer list's columns, cell texts, sorting and tabs, and runs it as a modal
 * choice. A request enters RunBushouList, which hands it to an installed answer or else opens a
 * list, sets it up, applies ticks and locks, and runs it; the ticks come back through
 * checkedRecords. The static trait functions know only columns and officers, so the number and
 * mark that belong to a row are handled in the line's CellText and in the list's SortRows. Rows
 * must be in place before ticks or locks, since both search the rows.
 */
#include "lists/bushou_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/bushou.h"
#include "data/game.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

// The officer presets, tab after tab, each ended by -2.
constexpr std::int16_t kBushouPresetSource[] = {
    5, 140, 124, 127, 112, 30, 31, 32, 33, 114, -2,                             // 0
    5, 123, 124, 114, 108, 128, 127, 133, 145, 139, 175, -2,                    // 1
    5, 112, 119, 115, 109, 146, 38, 39, 40, -2,                                 // 2
    5, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 63, 64, 65, -2,                  // 3
    5, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, -2,                              // 4
    5, 41, 173, 174, -2,                                                        // 5
    5, 106, 84, 85, 86, 89, 87, 88, 104, 156, 90, -2,                           // 6
    5, 91, 98, 101, 99, 102, 100, 103, -2,                                      // 7
    5, 93, 94, 95, 96, 97, -2,                                                  // 8
    5, 122, 115, 119, 120, 116, 117, 118, -2,                                   // 9
    5, 7, 144, 11, 76, 77, 78, -2,                                              // 10
    5, 158, 30, 31, 32, 146, 38, 39, 40, 128, 178, -2,                          // 11
    5, 30, 31, 32, 146, 38, 39, 40, 128, 178, -2,                               // 12
    5, 31, 32, 38, 39, 40, 128, -2,                                             // 13
    5, 149, 148, 106, 85, 29, 43, 26, 27, 28, -2,                               // 14
    5, 149, 148, 106, 85, 29, 44, 26, 27, 28, -2,                               // 15
    5, 149, 148, 106, 85, 29, 45, 26, 27, 28, -2,                               // 16
    5, 150, 156, 86, 89, 87, 88, 175, 104, 106, 30, 31, 32, 33, -2,             // 17
    5, 106, 104, 30, 31, 32, 33, 63, 140, 112, 119, 108, -2,                    // 18
    5, 106, 104, 30, 31, 32, 33, 63, 140, 112, 119, 108, -2,                    // 19
    5, 144, 11, 140, 124, 112, 119, 120, 108, -2,                               // 20
    5, 30, 31, 32, 33, 38, 39, 40, 109, 146, -2,                                // 21
    5, 152, 153, 154, 179, 115, 33, 43, 30, 31, 32, 112, -2,                    // 22
    5, 152, 153, 154, 179, 115, 33, 44, 30, 31, 32, 112, -2,                    // 23
    5, 152, 153, 154, 179, 115, 33, 45, 30, 31, 32, 112, -2,                    // 24
    5, 152, 153, 154, 179, 115, 31, 51, 30, 32, 33, 112, -2,                    // 25
    5, 155, 32, 30, 31, 33, 112, -2,                                            // 26
    5, 155, 104, 32, 51, 30, 31, 33, 112, -2,                                   // 27
    5, 151, 114, 124, 140, 30, 31, 32, 33, 112, -2,                             // 28
    5, 155, 104, 32, 51, 30, 31, 33, 112, -2,                                   // 29
    5, 151, 114, 124, 140, 30, 31, 32, 33, 112, -2,                             // 30
    5, 32, 48, 30, 31, 33, 112, 124, -2,                                        // 31
    5, 106, 124, 140, 30, 31, 32, 33, 112, 114, -2,                             // 32
    5, 32, 71, 106, 64, 65, 70, -2,                                             // 33
    5, 33, 72, 106, 64, 65, 70, -2,                                             // 34
    5, 30, 73, 106, 64, 65, 70, -2,                                             // 35
    5, 152, 153, 154, 179, 115, 30, 31, 32, 33, 112, -2,                        // 36
    5, 64, 65, 70, 30, 31, 32, 33, -2,                                          // 37
    5, 157, 127, 112, 119, 128, -2,                                             // 38
    5, 124, 112, 30, 31, 32, 33, 114, 119, 128, -2,                             // 39
    5, 30, 31, 32, 33, 124, 112, 114, 119, 128, -2,                             // 40
    5, 128, 153, 124, 127, 30, 31, 32, 33, -2,                                  // 41
    5, 64, 70, 30, 31, 32, 33, 124, -2,                                         // 42
    5, 114, 30, 31, 32, 33, 145, 112, 124, -2,                                  // 43
    5, 145, 30, 31, 32, 33, 114, 112, 124, -2,                                  // 44
    5, 109, 119, 146, 30, 31, 32, 33, 112, 124, -2,                             // 45
    5, 85, 106, 112, 114, 140, 30, 31, 32, 33, -2,                              // 46
    5, 114, 124, 112, 30, 31, 32, 33, -2,                                       // 47
    5, 140, 124, 112, 30, 31, 32, 33, -2,                                       // 48
    5, 32, 50, -2,                                                              // 49
    5, 155, 32, 49, 50, 106, 153, 26, 27, 29, 124, 112, -2,                     // 50
    5, 32, 49, 50, 106, 153, 26, 27, 29, 124, 112, -2,                          // 51
    5, 153, 32, 49, 50, 106, 26, 27, 29, 124, 112, -2,                          // 52
    5, 171, 172, -2,                                                            // 53
    5, 30, 31, 32, 33, 18, 20, 11, 176, -2,                                     // 54
    5, 30, 31, 32, 33, 18, 20, 11, 177, -2,                                     // 55
};

using BushouPresetTable = std::array<std::array<std::int16_t, kIchiranColumnCount>, kBushouListTabPresets>;

constexpr BushouPresetTable BuildBushouPresets() {
    BushouPresetTable table{};
    // Places beyond a set's last id keep this -1, the same answer PresetColumn gives for an index
    // out of range.
    for (auto& row : table) row.fill(-1);
    std::size_t tab = 0;
    std::size_t at = 0;
    for (const std::int16_t id : kBushouPresetSource) {
        // The end mark is not stored; it moves on to the next tab and back to the first place. A
        // set's tab number is therefore just its position in the source, and leaving out one -2
        // would merge two sets and shift every later tab down by one.
        if (id == -2) {
            ++tab;
            at = 0;
            continue;
        }
        table[tab][at++] = id;
    }
    return table;
}

// Built at compile time, so a set too long for its row, or one set too many, writes out of bounds
// in a constant expression and stops the build.
constexpr BushouPresetTable kBushouPresets = BuildBushouPresets();
// Spot checks on the tab numbering: set 55 is 5, 30, 31, 32, 33, 18, 20, 11, 177, so place 8 holds
// 177. A set added or lost further up moves these values and fails here.
static_assert(kBushouPresets[55][8] == 177 && kBushouPresets[53][2] == 172);

constexpr int kBushouTabLabelTexts[11] = {793, 799, 795, 1096, 1097, 801, 802, 803, 804, 907, 805};

}  // namespace

// Tabs 0-10 have their own texts, and 20 shares the text of tab 0. All other numbers, such as
// 11-19 and 22-55, fall back to text 808.
const char* GetBushouTabLabel(int tab) {
    if (tab >= 0 && tab <= 10) return GetSystemText(kBushouTabLabelTexts[tab]);
    if (tab == 20) return GetSystemText(793);
    if (tab == 21) return GetSystemText(1062);
    return GetSystemText(808);
}

int SBushouListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kBushouListTabPresets || index < 0 || index >= kIchiranColumnCount) return -1;
    return kBushouPresets[static_cast<std::size_t>(tab)][static_cast<std::size_t>(index)];
}

const char* SBushouListTraits::Header(int column) {
    if (column == kBushouListValueColumn) return GetSystemText(1530);
    if (column == kBushouListMarkColumn) return GetSystemText(836);
    return GetBushouColumnHeader(column);
}

// The list's own two columns have no entry to ask for a width, so theirs is fixed. 52 is what the
// formula gives for a column of width 4: 12 + 10 * 4.
int SBushouListTraits::Width(int column) {
    if (column == kBushouListValueColumn || column == kBushouListMarkColumn) return 52;
    return 12 + 10 * GetBushouColumnWidth(column);
}

int SBushouListTraits::Anchor(int column) {
    if (column == kBushouListValueColumn) return 0;
    if (column == kBushouListMarkColumn) return 3;
    return GetBushouColumnAlign(column);
}

// Sees the officer but not the row, so the texts of columns 171 and 172 have to come from
// CellText; the line's callback and context are not applied here either.
const char* SBushouListTraits::Value(int column, const CBushou* officer) {
    return GetBushouColumnValue(column, officer, nullptr, nullptr, -1);
}

// SortRows reads a sort flag of 0 as descending, which puts the largest numbers and the marked
// rows on top.
int SBushouListTraits::DefaultDirection(int column) {
    if (column == kBushouListValueColumn || column == kBushouListMarkColumn) return 0;
    return GetBushouColumnDefaultSort(column);
}

int SBushouListTraits::RecordId(const CBushou* officer) { return officer != nullptr ? officer->id : -1; }

// ---------------------------------------------------------------------------------------------
// The line

const char* CIchiranBushouListLine::CellText(int column) {
    // Both of the row's own columns write into the line's single valueText buffer, so the returned
    // pointer holds its text only until the next such call on this line. With valueAsText set,
    // column 171 shows a fixed text instead of the number and column 172 shows its mark; otherwise
    // the mark is empty.
    if (column == kBushouListValueColumn) {
        if (row.valueAsText != 0) {
            std::snprintf(valueText, sizeof(valueText), "%s", GetSystemText(648));
        } else {
            std::snprintf(valueText, sizeof(valueText), "%u", row.value);
        }
        return valueText;
    }
    if (column == kBushouListMarkColumn) {
        std::snprintf(valueText, sizeof(valueText), "%s", row.valueAsText != 0 ? GetSystemText(996) : "");
        return valueText;
    }
    int key = 0;
    return GetBushouColumnValue(column, row.record, &key, cellTextFunction, cellContext);
}

// An empty line gets the ordinary colour 9, like an officer whose condition is 0.
int CIchiranBushouListLine::CellColour() const { return row.record != nullptr && row.record->condition != 0 ? 11 : 9; }

void CIchiranBushouListLine::SetHoverIds() {
    // Empty lines and ids outside 0-1299 both end as -1.
    const int id = row.record != nullptr ? row.record->id : -1;
    hoverBushouId = id >= 0 && id < 1300 ? id : -1;
}

// ---------------------------------------------------------------------------------------------
// The list

void CIchiranBushouList::Open() {
    CIchiranRecordList::Open();
    BuildBushouPlaceTables();
}

void CIchiranBushouList::Setup(const std::vector<CBushou*>& officers, int listMode, int firstTab, bool withDefaults,
                               BushouCellCallback cellText, int context) {
    SetRows(officers);
    SetMode(listMode);
    SetTabs(firstTab, withDefaults);
    // CellText reads the function and context from its own line, so every line object needs them
    // before the refresh, not just the lines that have a row now.
    for (CIchiranBushouListLine& line : lineObjects) {
        line.cellTextFunction = cellText;
        line.cellContext = context;
    }
    columnContext = context;
    RefreshLines();
    RefreshLines();
}

void CIchiranBushouList::SetRowsFromEntries(const std::vector<SBushouListEntry>& entries) {
    rows.clear();
    for (const SBushouListEntry& entry : entries) {
        // Skipped before the id is used as an index into bushous. The remaining entries keep their
        // order, so a ranking made by the caller is shown as it came until a sort is applied.
        if (entry.officerId < 0 || entry.officerId > 1299) continue;
        Row row{&GetGameData().bushous[static_cast<std::size_t>(entry.officerId)]};
        row.value = entry.value;
        row.valueAsText = entry.asText;
        rows.push_back(row);
    }
    ResetScroll();
}

void CIchiranBushouList::SetupFromEntries(const std::vector<SBushouListEntry>& entries) {
    SetRowsFromEntries(entries);
    SetMode(kIchiranModeView);
    // Tab 53 is the set 5, 171, 172, the one that shows the number and the mark carried by the
    // entries; the default tabs 0-10 follow it.
    SetTabs(kBushouListRankingTab, true);
    for (CIchiranBushouListLine& line : lineObjects) {
        line.cellTextFunction = &GetTopDlgParamText;
        line.cellContext = -1;
    }
    columnContext = -1;
    RefreshLines();
    RefreshLines();
}

// For 19 and 20 the tab list is fixed and withDefaults has no effect. Otherwise the first tab is
// put in front of the defaults without removing its double: 3 with defaults gives 3, 0, 1, 2, 3
// and so on up to 10. A first tab of -1 adds nothing, so without defaults the list of tabs is
// empty.
void CIchiranBushouList::SetTabs(int firstTab, bool withDefaults) {
    std::vector<int> tabs;
    if (firstTab == 20) {
        tabs = {20, 21, 3, 4, 5, 7, 8, 10};
    } else if (firstTab == 19) {
        tabs = {19, 20, 21, 3, 4, 5, 7, 8, 10};
    } else {
        if (firstTab >= 0 && firstTab < kBushouListTabPresets) tabs.push_back(firstTab);
        if (withDefaults)
            for (int t = 0; t <= 10; ++t) tabs.push_back(t);
    }
    SetTabList(tabs);
}

void CIchiranBushouList::SelectBushou(int officerId) {
    if (officerId < 0 || officerId >= 1300) return;
    ScrollToRecord(&GetGameData().bushous[static_cast<std::size_t>(officerId)]);
}

// Ticks the given officers in check mode; in the other modes it only scrolls to them. It adds to
// the ticks already held and does not clear them, so it belongs once after the rows and the mode
// are set.
void CIchiranBushouList::SetCheckedRows(const std::vector<CBushou*>& officers) {
    const CBushou* first = nullptr;
    for (Row& row : rows) {
        if (row.record == nullptr || std::find(officers.begin(), officers.end(), row.record) == officers.end()) continue;
        // The first match in row order, not in the order of officers, is the one scrolled to.
        if (first == nullptr) first = row.record;
        if (mode != kIchiranModeCheck) continue;
        checkedRecords.push_back(row.record);
        // Recorded as a starting tick as well, so that the pre-ticked state does not count as a
        // change made by the player.
        initialCheckedRecords.push_back(row.record);
        row.checked = 1;
    }
    if (first == nullptr) return;
    ScrollToRecord(first);
    // The rows changed after the lines were last filled, so the visible part is filled again from
    // the current top row.
    FillLines(topRow);
    RefreshLines();
}

// Changes only the enabled and locked flags. An officer ticked beforehand stays ticked and stays
// in checkedRecords, which lets a caller fix a tick in place by ticking first and locking
// afterwards.
void CIchiranBushouList::MarkRows(const std::vector<CBushou*>& officers) {
    bool changed = false;
    for (Row& row : rows) {
        if (std::find(officers.begin(), officers.end(), row.record) == officers.end()) continue;
        row.enabled = 0;
        row.locked = 1;
        changed = true;
    }
    if (!changed) return;
    FillLines(topRow);
    RefreshLines();
}

const char* CIchiranBushouList::HeaderText(int column) { return SBushouListTraits::Header(column); }

int CIchiranBushouList::DefaultDirection(int column) const { return SBushouListTraits::DefaultDirection(column); }

// The trait comparison receives two officers and cannot see a row's number or mark, so those two
// columns are compared here and the rest go to the base class.
void CIchiranBushouList::SortRows() {
    const bool up = sortAscending != 0;
    if (sortColumn == kBushouListValueColumn) {
        SortRecordList(rows, [up](const Row& a, const Row& b) { return up ? a.value < b.value : a.value > b.value; });
        return;
    }
    if (sortColumn == kBushouListMarkColumn) {
        // Ascending puts unmarked rows first: marks 0, 1, 0 become 0, 0, 1. Two rows with the same
        // state compare false both ways, so they count as equal.
        SortRecordList(rows, [up](const Row& a, const Row& b) {
            return up ? a.valueAsText == 0 && b.valueAsText != 0 : a.valueAsText != 0 && b.valueAsText == 0;
        });
        return;
    }
    CIchiranRecordList::SortRows();
}

// ---------------------------------------------------------------------------------------------
// The run

namespace {

BushouListDouble& BushouListAnswer() {
    static BushouListDouble answer = nullptr;
    return answer;
}

}  // namespace

void InstallBushouListDouble(BushouListDouble answer) { BushouListAnswer() = answer; }

BushouListDouble GetBushouListDouble() { return BushouListAnswer(); }

bool AnswerBushouListAsOpened(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    std::vector<CBushou*> answer;
    bool confirmed = true;
    if (request.mode == kIchiranModeSingle || request.mode == kIchiranModeSingleOk) {
        // An empty list or a null first officer counts as not confirmed, and the answer stays
        // empty.
        confirmed = !request.officers.empty() && request.officers.front() != nullptr;
        if (confirmed) answer.push_back(request.officers.front());
    } else {
        // The result follows the order of officers: {A, B, C} with {C, A} ticked gives {A, C}.
        // Ticked officers who are not in the list are dropped, and an empty result is still
        // confirmed.
        for (CBushou* officer : request.officers)
            if (officer != nullptr && std::find(request.ticked.begin(), request.ticked.end(), officer) != request.ticked.end())
                answer.push_back(officer);
    }
    if (chosen != nullptr) *chosen = answer;
    return confirmed;
}

int RunBushouListChoice(const SBushouListRequest& request) {
    std::vector<CBushou*> chosen;
    // Cancelling, confirming nothing and a null first entry all become -1, so a caller that must
    // tell them apart needs RunBushouList.
    if (!RunBushouList(request, &chosen) || chosen.empty() || chosen.front() == nullptr) return -1;
    return chosen.front()->id;
}

bool RunBushouList(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    if (BushouListDouble answer = BushouListAnswer(); answer != nullptr) return answer(request, chosen);
    CIchiranBushouList list;
    list.Open();
    if (request.caption != nullptr) {
        // The caption belongs to the filter window's manager, not to this list. It is cut to the
        // buffer's size, and without a manager it is left out.
        if (CFilterWinMgr* manager = GetFilterWinMgr())
            std::snprintf(manager->Caption().caption, sizeof(manager->Caption().caption), "%s", request.caption);
    }
    list.maxChecked = request.maxChecked;
    list.Setup(request.officers, request.mode, request.firstTab, request.withDefaults, request.cellText, request.context);
    // Ticks and locks come after Setup because they look up officers in the rows, and ticking also
    // depends on the mode.
    if (!request.ticked.empty()) list.SetCheckedRows(request.ticked);
    if (!request.locked.empty()) list.MarkRows(request.locked);
    const bool result = list.RunModal(true, true);
    list.Close();
    // Written after a cancelled run too, so only the return value tells whether the officers were
    // confirmed.
    if (chosen != nullptr) *chosen = list.checkedRecords;
    return result;
}
